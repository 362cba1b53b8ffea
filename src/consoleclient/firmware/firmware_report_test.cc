// The pure parts of the firmware report: the display form of a level, the Fix Central
// addresses, the adapter entries, the recommendations and the text summary.

#include "consoleclient/firmware/firmware_report.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "consoleclient/session/disconnected_client_test_util.h"
#include "consoleclient/session/errors.h"

namespace vantrel::console {
namespace {

using namespace std::chrono_literals;

// Must match firmwareRecommendations word for word, because the tests compare whole vectors.
constexpr std::string_view kReminder =
    "Visit IBM Fix Central regularly to check for firmware updates and security patches.";
constexpr std::string_view kSidesDiffer =
    "Temporary and permanent firmware levels differ. Consider accepting temporary level to "
    "permanent after validation.";

// Sets only the five fields the FormattedVersion cases vary; the sides and flash state stay empty.
FirmwareLevel level(std::string activated_spname, std::string sp_name, std::string ecnumber,
                    std::string activated, std::string current) {
  FirmwareLevel l;
  l.ActivatedSPName = std::move(activated_spname);
  l.ServicePackName = std::move(sp_name);
  l.ECNumber = std::move(ecnumber);
  l.ActivatedLevel = std::move(activated);
  l.CurrentLevel = std::move(current);
  return l;
}

// The cases fix the precedence. An activated service pack name with a level comes first,
// uppercased, with the version in parentheses. Then comes the service pack name, then the EC
// number joined to a level by an underscore. In these combined forms the level is the activated
// one (161, not 150). Leading digits of the EC number are dropped (01VL950 gives VL950), unless it
// is all digits or two characters long. Standing alone, the current level wins over the activated
// one; "-" means nothing fits.
TEST(FormattedVersionTest, TakesTheFirstFormItsFieldsAllow) {
  const struct {
    std::string name;
    FirmwareLevel level;
    std::string want;
  } cases[] = {
      {"activated service pack, EC number and level",
       level("fw950.a0", "FW940.00", "01VL950", "161", "150"), "FW950.A0 (VL950_161)"},
      {"activated service pack and level", level("FW950.A0", "FW940.00", "", "161", "150"),
       "FW950.A0 (161)"},
      {"service pack name and level", level("", "fw950.10", "01VL950", "161", "150"),
       "FW950.10 (161)"},
      {"EC number and level", level("", "", "01VL950", "161", "150"), "VL950_161"},
      {"an EC number of digits only stays whole", level("", "", "0123", "161", ""), "0123_161"},
      {"a two-character EC number stays whole", level("", "", "1A", "161", ""), "1A_161"},
      {"an EC number that begins with a letter stays whole", level("", "", "VL950", "161", ""),
       "VL950_161"},
      {"all leading digits go", level("", "", "0012AB3", "7", ""), "AB3_7"},
      {"current level before activated level", level("", "", "", "161", "150"), "150"},
      {"current level alone", level("", "", "", "", "150"), "150"},
      {"activated level alone", level("", "", "", "161", ""), "161"},
      {"service pack name alone", level("", "fw950.a0", "", "", ""), "FW950.A0"},
      {"an activated service pack name needs a level", level("FW950.A0", "", "", "", ""), "-"},
      {"an EC number needs a level", level("", "", "01VL950", "", ""), "-"},
      {"nothing", level("", "", "", "", ""), "-"},
  };
  // The case name is streamed into the failure message to tell the cases apart.
  for (const auto& c : cases) EXPECT_EQ(c.level.FormattedVersion(), c.want) << c.name;
}

TEST(FixCentralClientTest, ComposesTheThreeAddresses) {
  const IBMFixCentralClient fix_central;
  // Pins each address whole, parameter order included: selectFixes comes out sorted by name, while
  // the quick-order addresses keep their literal order.
  EXPECT_EQ(fix_central.GetFixCentralURL("9009", "22A"),
            "https://www.ibm.com/support/fixcentral/swg/selectFixes?function=all&parent=Power&"
            "platform=All&product=ibm%2Fsystemp%2F9009-22A&release=All");
  EXPECT_EQ(fix_central.SystemFirmwareURL("9009"),
            "https://www.ibm.com/support/fixcentral/swg/quickorder?parent=Power&"
            "product=ibm/systemp/machine_type_9009&release=All&platform=All&function=fixId&"
            "fixids=*firmware*");
  EXPECT_EQ(fix_central.AdapterMicrocodeURL("577F"),
            "https://www.ibm.com/support/fixcentral/swg/quickorder?parent=Power&"
            "product=ibm/systemp/io_adapters&release=All&platform=All&function=fixId&"
            "fixids=*577F*");
}

TEST(FixCentralClientTest, InsertedValuesCannotChangeTheQuery) {
  const IBMFixCentralClient fix_central;
  // Written as they stand, these would add a parameter or cut the query at a fragment.
  EXPECT_TRUE(
      fix_central.AdapterMicrocodeURL("57&release=x#").ends_with("&fixids=*57%26release%3Dx%23*"));
  EXPECT_TRUE(fix_central.SystemFirmwareURL("90 09&a").find(
                  "product=ibm/systemp/machine_type_90+09%26a&release=All") != std::string::npos);
  EXPECT_TRUE(fix_central.GetFixCentralURL("9009&x=1", "22A")
                  .find("product=ibm%2Fsystemp%2F9009%26x%3D1-22A&release=All") !=
              std::string::npos);
}

TEST(IOMicrocodeFromRecordsTest, MakesOneEntryPerRecordInOrder) {
  // One record has every attribute, including a CCIN; the other has only a description and a
  // level.
  const std::vector<IOMicrocodeInfo> adapters = ioMicrocodeFromRecords(
      {AttributeMap{{"description", "PCIe3 4-Port 16Gb FC Adapter"},
                    {"ccin", "577F"},
                    {"part_num", "00E9267"},
                    {"fru_num", "00E9282"},
                    {"curr_level", "0320080004"}},
       AttributeMap{{"description", "Integrated USB"}, {"curr_level", "1.0"}}},
      IBMFixCentralClient{});
  ASSERT_EQ(adapters.size(), 2u);
  IOMicrocodeInfo want;
  want.AdapterName = "PCIe3 4-Port 16Gb FC Adapter";
  want.Description = "PCIe3 4-Port 16Gb FC Adapter";
  want.CCIN = "577F";
  want.PartNumber = "00E9267";
  want.FRU = "00E9282";
  want.CurrentLevel = "0320080004";
  // The expected address comes from the client itself, so this checks that the address is
  // attached, not its text.
  want.FixCentralURL = IBMFixCentralClient{}.AdapterMicrocodeURL("577F");
  EXPECT_EQ(adapters[0], want);
  // Without a CCIN there is nothing to search for.
  EXPECT_EQ(adapters[1].AdapterName, "Integrated USB");
  EXPECT_EQ(adapters[1].CurrentLevel, "1.0");
  EXPECT_EQ(adapters[1].FixCentralURL, "");
  // Nothing from the records sets ReleaseDate, so it stays at kZeroTime.
  EXPECT_EQ(adapters[1].ReleaseDate, kZeroTime);
}

TEST(FirmwareRecommendationsTest, AdviseOnSidesAndFlashStateThenRemind) {
  // Sets only the three fields the recommendations read.
  const auto firmware = [](std::string temp, std::string perm, std::string flash) {
    FirmwareLevel l;
    l.TemporarySide = std::move(temp);
    l.PermanentSide = std::move(perm);
    l.FlashState = std::move(flash);
    return std::optional<FirmwareLevel>(l);
  };
  const std::string flash_in_progress =
      "Flash state is 'in progress'. Verify firmware update status.";
  // Covers the no-firmware case, each advice on its own, exact comparisons, and the order when
  // both apply: sides first, then flash state, then the reminder.
  const struct {
    std::string name;
    std::optional<FirmwareLevel> firmware;
    std::vector<std::string> want;
  } cases[] = {
      {"no firmware", std::nullopt, {std::string(kReminder)}},
      {"equal sides, flash complete", firmware("161", "161", "complete"), {std::string(kReminder)}},
      {"no flash state", firmware("", "", ""), {std::string(kReminder)}},
      {"sides differ",
       firmware("161", "146", "complete"),
       {std::string(kSidesDiffer), std::string(kReminder)}},
      {"sides compared exactly",
       firmware("161", "161 ", "complete"),
       {std::string(kSidesDiffer), std::string(kReminder)}},
      {"flash under way",
       firmware("161", "161", "in progress"),
       {flash_in_progress, std::string(kReminder)}},
      {"flash state compared exactly",
       firmware("161", "161", "Complete"),
       {"Flash state is 'Complete'. Verify firmware update status.", std::string(kReminder)}},
      {"both, in order",
       firmware("161", "146", "in progress"),
       {std::string(kSidesDiffer), flash_in_progress, std::string(kReminder)}},
  };
  // The whole vector is compared, so order and count matter as well as text.
  for (const auto& c : cases) EXPECT_EQ(firmwareRecommendations(c.firmware), c.want) << c.name;
}

// A report as GenerateFirmwareReport would make it for a system with two adapters.
FirmwareReport fullReport() {
  FirmwareReport report;
  // The 250 ms do not show in the expected summary, which prints whole seconds.
  report.GeneratedAt =
      std::chrono::sys_days{std::chrono::year{2024} / 5 / 1} + 10h + 3min + 4s + 250ms;
  report.SystemName = "sys1";
  report.MTMS = "9009-22A*78C3200";
  // Both service pack names and the EC number are set, so the version reads FW950.A0 (VL950_161).
  FirmwareLevel firmware = level("FW950.A0", "FW950.A0", "01VL950", "161", "161");
  firmware.TemporarySide = "161";
  // The sides differ, 161 against 146, so kSidesDiffer comes before the reminder.
  firmware.PermanentSide = "146";
  firmware.FlashState = "complete";
  report.SystemFirmware = firmware;
  report.ServiceProcessor = AttributeMap{{"sp_level", "FW950.A0"}};
  IOMicrocodeInfo fc;
  fc.AdapterName = "PCIe3 4-Port 16Gb FC Adapter";
  fc.CCIN = "577F";
  fc.CurrentLevel = "0320080004";
  IOMicrocodeInfo usb;
  usb.AdapterName = "Integrated USB";
  usb.CurrentLevel = "1.0";
  // The USB adapter has no CCIN, which the summary prints as an empty "(CCIN: )".
  report.IOAdapters = std::vector<IOMicrocodeInfo>{fc, usb};
  // The expected summary lists these by key, fix_central_search first, with each address printed
  // unchanged on its own line.
  report.FixCentralURLs = {{"system_firmware", "https://a.example/q?x=1&y=2"},
                           {"fix_central_search", "https://a.example/s"}};
  report.Recommendations = firmwareRecommendations(report.SystemFirmware);
  return report;
}

TEST(PrintSummaryTest, PrintsEverySectionOfAFullReport) {
  // Pins the exact layout: a heading with the MTMS in parentheses, a date line in UTC, a rule of
  // '=' characters, then sections separated by blank lines.
  EXPECT_EQ(fullReport().PrintSummary(),
            "Firmware Report for sys1 (9009-22A*78C3200)\n"
            "Generated: Wed, 01 May 2024 10:03:04 UTC\n"
            "============================================================\n"
            "\n"
            "SYSTEM FIRMWARE:\n"
            "  Firmware Version: FW950.A0 (VL950_161)\n"
            "  Activated Level:  161\n"
            "  Current Level:    161\n"
            "  Temporary Side:   161\n"
            "  Permanent Side:   146\n"
            "\n"
            "I/O ADAPTER MICROCODE:\n"
            "  PCIe3 4-Port 16Gb FC Adapter (CCIN: 577F): 0320080004\n"
            "  Integrated USB (CCIN: ): 1.0\n"
            "\n"
            "IBM FIX CENTRAL URLS:\n"
            "  fix_central_search:\n"
            "    https://a.example/s\n"
            "  system_firmware:\n"
            "    https://a.example/q?x=1&y=2\n"
            "\n"
            "RECOMMENDATIONS:\n"
            "  - " +
                std::string(kSidesDiffer) + "\n  - " + std::string(kReminder) + "\n");
}

TEST(PrintSummaryTest, LeavesOutWhatTheReportLacks) {
  // No current level, no adapters (their query failed), no addresses (no machine type).
  FirmwareReport report = fullReport();
  // A cleared current level drops its line, while the other firmware lines remain.
  report.SystemFirmware->CurrentLevel.clear();
  // reset marks the adapter part as absent, as when its query failed.
  report.IOAdapters.reset();
  report.FixCentralURLs.clear();
  // An empty MTMS still prints its parentheses in the heading.
  report.MTMS.clear();
  // Equal sides remove kSidesDiffer, so only the reminder is left.
  report.SystemFirmware->PermanentSide = "161";
  report.Recommendations = firmwareRecommendations(report.SystemFirmware);
  EXPECT_EQ(report.PrintSummary(),
            "Firmware Report for sys1 ()\n"
            "Generated: Wed, 01 May 2024 10:03:04 UTC\n"
            "============================================================\n"
            "\n"
            "SYSTEM FIRMWARE:\n"
            "  Firmware Version: FW950.A0 (VL950_161)\n"
            "  Activated Level:  161\n"
            "  Temporary Side:   161\n"
            "  Permanent Side:   161\n"
            "\n"
            "RECOMMENDATIONS:\n"
            "  - " +
                std::string(kReminder) + "\n");

  // An empty adapter list prints no section either; a report without firmware (made by
  // hand) prints only its heading and what it has.
  report.IOAdapters = std::vector<IOMicrocodeInfo>{};
  // A report without firmware prints no firmware section; with no recommendations either, only the
  // heading block is left.
  report.SystemFirmware.reset();
  report.Recommendations.clear();
  EXPECT_EQ(report.PrintSummary(),
            "Firmware Report for sys1 ()\n"
            "Generated: Wed, 01 May 2024 10:03:04 UTC\n"
            "============================================================\n"
            "\n");
}

TEST(GenerateFirmwareReportTest, FailsOnlyWithTheFirmwareLevelsError) {
  const std::unique_ptr<Client> client = test_util::disconnectedClient();
  // A disconnected client makes the first, required query fail, so no report is built.
  const Result<FirmwareReport> report = GenerateFirmwareReport(*client, "sys 1");
  ASSERT_FALSE(report);
  EXPECT_EQ(report.error().message(),
            "failed to get system firmware: failed to get firmware level for sys 1: not "
            "connected to HMC");
  // The cause is still found through both layers of wrapping.
  EXPECT_TRUE(Is(report.error(), ErrNotConnected()));

  const FirmwareLookupService lookup(*client);
  // The lookup alone passes on GetIOAdapterMicrocode's error unwrapped, without the report's
  // prefix.
  const auto adapters = lookup.GetIOAdapterFirmwareInfo("sys1");
  ASSERT_FALSE(adapters);
  EXPECT_EQ(adapters.error().message(),
            "failed to get I/O adapter microcode for sys1: not connected to HMC");
}

}  // namespace
}  // namespace vantrel::console
