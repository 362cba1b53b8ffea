// The JSON form of the firmware report, read back with a JSON parser.

#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "consoleclient/firmware/firmware_report.h"
#include "consoleclient/firmware/firmware_types.h"

namespace vantrel::console {
namespace {

using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;

// The member names of `object`, in the order the text gave them.
std::vector<std::string> keys(const Json& object) {
  std::vector<std::string> names;
  // ordered_json keeps members in the order of the parsed text, so this reports the order in which
  // ToJSON wrote them.
  for (const auto& [name, value] : object.items()) names.push_back(name);
  return names;
}

// Several names hold <, > or & so that the escaping is exercised. LastUpdated and ReleaseDate stay
// at their defaults so that the output of an unset time can be checked.
FirmwareReport sampleReport() {
  FirmwareReport report;
  report.GeneratedAt =
      std::chrono::sys_days{std::chrono::year{2024} / 5 / 1} + 10h + 3min + 4s + 250ms;
  report.SystemName = "sys <1>";
  report.MTMS = "9009-22A*78C3200";
  FirmwareLevel firmware;
  firmware.SystemName = "sys <1>";
  firmware.MachineType = "9009";
  firmware.ActivatedLevel = "161";
  firmware.FlashState = "a&b";
  report.SystemFirmware = firmware;
  // The entries are written out of key order, so the test below checks that the output is sorted.
  report.ServiceProcessor = AttributeMap{{"z_last", "1"}, {"a_first", "2"}, {"m&m", "<x>"}};
  IOMicrocodeInfo adapter;
  adapter.AdapterName = "FC";
  adapter.CCIN = "577F";
  // The URLs come from IBMFixCentralClient itself, so the test compares against whatever it
  // produces. One of them holds an '&', which the escaping test looks for.
  adapter.FixCentralURL = IBMFixCentralClient{}.AdapterMicrocodeURL("577F");
  report.IOAdapters = std::vector<IOMicrocodeInfo>{adapter};
  report.FixCentralURLs = {
      {"system_firmware", IBMFixCentralClient{}.SystemFirmwareURL("9009")},
      {"fix_central_search", IBMFixCentralClient{}.GetFixCentralURL("9009", "22A")}};
  report.Recommendations = {"one", "two"};
  return report;
}

TEST(FirmwareReportJSONTest, WritesEveryFieldInDeclaredOrder) {
  const Result<std::string> text = sampleReport().ToJSON();
  ASSERT_TRUE(text) << text.error().message();
  // Parsing the text back shows that it is still valid JSON after the HTML escaping.
  const Json json = Json::parse(*text);
  EXPECT_EQ(keys(json),
            (std::vector<std::string>{"GeneratedAt", "SystemName", "MTMS", "SystemFirmware",
                                      "ServiceProcessor", "IOAdapters", "FixCentralURLs",
                                      "Recommendations"}));
  EXPECT_EQ(keys(json["SystemFirmware"]),
            (std::vector<std::string>{"SystemName", "MTMS", "MachineType", "Model", "SerialNumber",
                                      "CurrentLevel", "ActivatedLevel", "AcceptedLevel",
                                      "InstalledLevel", "EcoMode", "PowerOnSide", "TemporarySide",
                                      "PermanentSide", "FlashState", "ServicePackName",
                                      "ActivatedSPName", "ECNumber", "LastUpdated"}));
  EXPECT_EQ(keys(json["IOAdapters"][0]),
            (std::vector<std::string>{"AdapterName", "PartNumber", "CCIN", "FRU", "CurrentLevel",
                                      "LatestLevel", "DownloadURL", "Description", "FixCentralURL",
                                      "ReleaseDate"}));
  // Maps come out sorted by key, whatever order they were filled in.
  EXPECT_EQ(keys(json["ServiceProcessor"]), (std::vector<std::string>{"a_first", "m&m", "z_last"}));
  EXPECT_EQ(keys(json["FixCentralURLs"]),
            (std::vector<std::string>{"fix_central_search", "system_firmware"}));

  // The time is written in UTC with a Z; the 250 ms appear as ".25", with no trailing zero.
  EXPECT_EQ(json["GeneratedAt"], "2024-05-01T10:03:04.25Z");
  EXPECT_EQ(json["SystemName"], "sys <1>");
  EXPECT_EQ(json["SystemFirmware"]["FlashState"], "a&b");
  // An unset LastUpdated is written as year 1, whereas an unset GeneratedAt is written as 1970, as
  // the third test shows.
  EXPECT_EQ(json["SystemFirmware"]["LastUpdated"], "0001-01-01T00:00:00Z");
  EXPECT_EQ(json["IOAdapters"][0]["ReleaseDate"], "0001-01-01T00:00:00Z");
  EXPECT_EQ(json["IOAdapters"][0]["FixCentralURL"], sampleReport().IOAdapters->at(0).FixCentralURL);
  EXPECT_EQ(json["ServiceProcessor"]["m&m"], "<x>");
  EXPECT_EQ(json["Recommendations"], Json::array({"one", "two"}));
}

TEST(FirmwareReportJSONTest, EscapesHTMLCharactersAndIndentsByTwo) {
  const Result<std::string> text = sampleReport().ToJSON();
  ASSERT_TRUE(text) << text.error().message();
  // No raw &, < or > remains anywhere in the text, including keys and URLs.
  EXPECT_EQ(text->find_first_of("&<>"), std::string::npos) << *text;
  EXPECT_NE(text->find(R"("SystemName": "sys \u003c1\u003e")"), std::string::npos) << *text;
  EXPECT_NE(text->find(R"("m\u0026m": "\u003cx\u003e")"), std::string::npos) << *text;
  EXPECT_NE(text->find("quickorder?parent=Power\\u0026product=ibm/systemp/machine_type_9009"),
            std::string::npos)
      << *text;
  // Each member is on its own line, indented two spaces per level of nesting.
  EXPECT_TRUE(text->starts_with("{\n  \"GeneratedAt\": \"2024-05-01T10:03:04.25Z\",\n  ")) << *text;
  EXPECT_NE(text->find("\n  \"SystemFirmware\": {\n    \"SystemName\": "), std::string::npos)
      << *text;
  EXPECT_NE(text->find("\n  \"Recommendations\": [\n    \"one\",\n    \"two\"\n  ]\n}"),
            std::string::npos)
      << *text;
  // The text ends at the closing brace, with no newline after it.
  EXPECT_FALSE(text->ends_with("\n"));
}

TEST(FirmwareReportJSONTest, WritesAbsentPartsAsNullAndEmptyOnesEmpty) {
  FirmwareReport report;
  report.SystemName = "sys1";
  // An empty vector is present but empty. It must be written as [], whereas an absent one is
  // written as null.
  report.IOAdapters = std::vector<IOMicrocodeInfo>{};
  const Result<std::string> text = report.ToJSON();
  ASSERT_TRUE(text) << text.error().message();
  const Json json = Json::parse(*text);
  EXPECT_TRUE(json["SystemFirmware"].is_null());
  EXPECT_TRUE(json["ServiceProcessor"].is_null());
  EXPECT_EQ(json["IOAdapters"], Json::array());
  // FixCentralURLs is written even when it is empty, as {}.
  EXPECT_EQ(json["FixCentralURLs"], Json::object());
  EXPECT_EQ(json["GeneratedAt"], "1970-01-01T00:00:00Z");
  EXPECT_NE(text->find("\"FixCentralURLs\": {},"), std::string::npos) << *text;

  // reset makes IOAdapters absent, so the same report now writes null for it.
  report.IOAdapters.reset();
  const Result<std::string> without = report.ToJSON();
  ASSERT_TRUE(without) << without.error().message();
  EXPECT_TRUE(Json::parse(*without)["IOAdapters"].is_null());
}

TEST(FirmwareReportJSONTest, KeepsControlAndNonASCIICharactersReadable) {
  FirmwareReport report;
  // The name holds a tab, quotes, a backslash, a two-byte UTF-8 letter, the three-byte line
  // separator and a lone 0xFF byte that is not valid UTF-8.
  report.SystemName = "tab\there \"q\" \\ \xC3\xA9 \xE2\x80\xA8 bad\xFF";
  const Result<std::string> text = report.ToJSON();
  ASSERT_TRUE(text) << text.error().message();
  // The tab, the quotes and the backslash get JSON's usual escapes, while the non-ASCII letter
  // stays as raw bytes.
  EXPECT_NE(text->find(R"("tab\there \"q\" \\ )"), std::string::npos) << *text;
  // A line separator would end a line in JavaScript, so it is escaped too.
  EXPECT_NE(text->find("\xC3\xA9 \\u2028 bad"), std::string::npos) << *text;
  // Reading the text back returns the input, except that the 0xFF byte has become the three bytes
  // of U+FFFD. This comes from the replace error handler that ToJSON passes to dump.
  EXPECT_EQ(Json::parse(*text)["SystemName"],
            "tab\there \"q\" \\ \xC3\xA9 \xE2\x80\xA8 bad\xEF\xBF\xBD");
}

}  // namespace
}  // namespace vantrel::console
