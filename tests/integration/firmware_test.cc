// Firmware and microcode reporting over SSH against the simulated console: the exact command
// line of every query, the console's refusal surfacing with its text, and whole reports,
// complete and with their best-effort parts missing, rendered as text and as JSON.

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "common/env.h"
#include "consoleclient/firmware/firmware_queries.h"
#include "consoleclient/firmware/firmware_report.h"
#include "consoleclient/session/client.h"
#include "consoleclient/session/errors.h"
#include "hmcsim/ssh/server.h"
#include "connected_sim_test.h"
#include "test_support.h"

namespace vantrel::console {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;

// fw1 has an accepted level behind the activated one, a flash under way, power firmware,
// three adapters (a description with a comma, one without a CCIN) and two past updates;
// "fw two" (a name with a blank) has the simulated console's default levels and nothing
// else.
constexpr const char* kFirmwareWorldJson = R"json({
  "console": {
    "hostname": "hmc9", "serial_num": "ABC1234", "type_model": "7063-CR1",
    "version": {"version": "10", "release": "3", "service_pack": "1050",
                "build_level": "2306080311", "base_version": "V10R3"}
  },
  "managed_systems": [
    {"name": "fw1", "type_model": "9080-M9S", "serial_num": "7899999", "ipaddr": "10.1.2.41",
     "io_slots": [{"drc_index": "21010010", "drc_name": "U78D2.001.WZS0A1B-P1-C2",
                   "description": "PCIe3 4-Port 16Gb FC Adapter"}],
     "firmware": {
       "ecnumber": "01VH950", "activated_level": "170", "activated_spname": "FW950.B0",
       "accepted_level": "150", "flash_state": "in progress",
       "power": [{"ecnumber": "01EM950", "activated_level": "20", "accepted_level": "20"}],
       "adapters": [
         {"type": "fc", "drc_name": "U78D2.001.WZS0A1B-P1-C2",
          "description": "PCIe3 4-Port 16Gb FC Adapter", "ccin": "577F",
          "part_num": "00E9267", "fru_num": "00E9282", "curr_level": "0320080004"},
         {"type": "eth", "drc_name": "U78D2.001.WZS0A1B-P1-C5",
          "description": "PCIe3 4-port 10GbE SR Adapter, Ethernet", "ccin": "2CE3",
          "curr_level": "0001070102"},
         {"drc_name": "U78D2.001.WZS0A1B-P1-T1", "description": "Integrated USB",
          "curr_level": "1.0"}],
       "history": [
         {"time": "03/15/2024 14:05:09", "action": "install", "level": "170",
          "sp_name": "FW950.B0"},
         {"time": "03/15/2024 14:35:00", "action": "activate", "level": "170",
          "sp_name": "FW950.B0"}]}},
    {"name": "fw two", "type_model": "9009-22A", "serial_num": "78C3200"}
  ]
})json";

// The column list the detailed system-level query must request, in exactly this order; the table
// test compares the recorded command text with it character for character, so any change to the
// query's columns must be mirrored here.
constexpr std::string_view kDetailedLine =
    "lslic -m fw1 -t sys -F ecnumber,activated_level,accepted_level,installed_level,"
    "curr_ecnumber,curr_level,perm_ecnumber,perm_level,temp_ecnumber,temp_level,power_on_side,"
    "sp_name,flash_state";
// The slot listing that the adapter VPD query sends; it is kept as a constant because it appears
// twice: as the expected command line and inside the expected error text, which repeats the whole
// failing command.
constexpr std::string_view kIOAdapterVPDLine =
    "lshwres -r io -m fw1 --rsubtype slot -F drc_name,drc_index,description,phys_loc,ccin,"
    "part_num,fru_num,serial_num,feature_codes";

// The real environment with a wall clock that stands still, so a report's date is known.
class StoppedWallClock final : public Env {
 public:
  // Holds the instant that WallNow hands back on every call; nothing advances it, so two reads
  // during one report agree.
  explicit StoppedWallClock(std::chrono::system_clock::time_point now) : now_(now) {}

  // Every member except WallNow delegates to the default environment, so file reads, variables,
  // the monotonic clock and sleeping behave as in a normal run.
  Result<std::string> ReadFile(const std::string& path) const override {
    return Env::Default().ReadFile(path);
  }
  std::optional<std::string> GetVariable(const std::string& name) const override {
    return Env::Default().GetVariable(name);
  }
  std::string HomeDirectory() const override { return Env::Default().HomeDirectory(); }
  // The only member that does not delegate: a report built with this environment stamps exactly
  // `now_`, which lets the test compare the Generated line and GeneratedAt with fixed strings.
  std::chrono::system_clock::time_point WallNow() const override { return now_; }
  std::chrono::steady_clock::time_point MonotonicNow() const override {
    return Env::Default().MonotonicNow();
  }
  // Waits still run on the real monotonic clock and honour the stop token, so only the calendar
  // time seen by the code under test is frozen.
  bool SleepUntil(std::chrono::steady_clock::time_point deadline,
                  const std::stop_token& stop) const override {
    return Env::Default().SleepUntil(deadline, stop);
  }

 private:
  const std::chrono::system_clock::time_point now_;
};

// The text of a command failure as an operation reports it: its own words, then the
// client's account of the command with the console's message at the end.
std::string FirmwareCommandFailure(std::string_view failure, std::string_view line,
                                   std::string_view console_message) {
  // Builds the full expected message; for example ("failed to get firmware history", "lsupgdata -m
  // nosuch", m) gives "failed to get firmware history: HMC command failed: lsupgdata -m nosuch:
  // Process exited with status 1: " followed by m.
  return fmt::format("{}: HMC command failed: {}: Process exited with status 1: {}", failure, line,
                     console_message);
}

// Seeds the simulated console with kFirmwareWorldJson through the ConnectedSimTest base, which the
// tests reach through client() and server_.
class FirmwareTest : public ConnectedSimTest {
 protected:
  FirmwareTest() : ConnectedSimTest(kFirmwareWorldJson) {}
};

// Reading the level takes two commands, in this order: the sys licence listing for the levels,
// then the managed-system record for identity, where type_model "9080-M9S" and serial "7899999"
// give the MTMS "9080-M9S*7899999" and its three parts.
TEST_F(FirmwareTest, GetSystemFirmwareLevelReadsTheLevelsAndTheSystemsIdentity) {
  auto level = GetSystemFirmwareLevel(client(), "fw1");
  ASSERT_TRUE(level) << level.error().message();
  EXPECT_THAT(Lines(), ElementsAre("lslic -m fw1 -t sys", "lssyscfg -r sys -m fw1"));
  FirmwareLevel want;
  want.SystemName = "fw1";
  want.MTMS = "9080-M9S*7899999";
  want.MachineType = "9080";
  want.Model = "M9S";
  want.SerialNumber = "7899999";
  want.CurrentLevel = "170";
  want.ActivatedLevel = "170";
  want.AcceptedLevel = "150";
  // InstalledLevel and TemporarySide echo the activated level 170 and PermanentSide the accepted
  // 150; EcoMode and PowerOnSide appear nowhere in the world, so they come from the simulated
  // console itself.
  want.InstalledLevel = "170";
  want.EcoMode = "disabled";
  want.PowerOnSide = "temp";
  want.TemporarySide = "170";
  want.PermanentSide = "150";
  want.FlashState = "in progress";
  want.ServicePackName = "FW950.B0";
  want.ActivatedSPName = "FW950.B0";
  want.ECNumber = "01VH950";
  EXPECT_EQ(*level, want);
  // Here the service pack name is followed by the EC number without its first two characters and
  // the activated level: "FW950.B0", "01VH950" and "170" give "FW950.B0 (VH950_170)".
  EXPECT_EQ(level->FormattedVersion(), "FW950.B0 (VH950_170)");

  // A name with a blank reaches the console as one word.
  server_->ClearRecord();
  auto quoted = GetSystemFirmwareLevel(client(), "fw two");
  ASSERT_TRUE(quoted) << quoted.error().message();
  // Both commands carry the name in double quotes, so the console reads it as one argument rather
  // than two.
  EXPECT_THAT(Lines(), ElementsAre("lslic -m \"fw two\" -t sys", "lssyscfg -r sys -m \"fw two\""));
  EXPECT_EQ(quoted->SystemName, "fw two");
  EXPECT_EQ(quoted->MTMS, "9009-22A*78C3200");
  // fw two has no firmware block in the world, so this version is built from the simulated
  // console's default levels.
  EXPECT_EQ(quoted->FormattedVersion(), "FW950.A0 (VL950_161)");
}

// Each case runs one query from a cleared record and checks both its reduced result and that
// exactly one command, the expected one, reached the console; the fc and eth listings count one
// adapter each, while the ioc listing also includes the USB adapter that has no type.
TEST_F(FirmwareTest, EveryQuerySendsItsExactCommandLine) {
  // How many maps a listing query read, for the table below.
  const auto count = [](const Result<std::vector<AttributeMap>>& maps) {
    // On failure the error message is returned in place of the count, so an unexpected error shows
    // up as a mismatch in the table instead of aborting the loop.
    return maps ? fmt::format("{} records", maps->size()) : "error: " + maps.error().message();
  };
  const auto attribute = [](const Result<AttributeMap>& map, std::string_view name) {
    // One named attribute of a single-record result, or the error text prefixed with "error: ".
    return map ? std::string(map->Get(name)) : "error: " + map.error().message();
  };
  // name labels the trace, run performs the query and reduces its result to a string, line is the
  // only command expected, and want is the expected reduced result.
  const struct {
    std::string name;
    std::function<std::string()> run;
    std::string line;
    std::string want;
  } cases[] = {
      {"detailed",
       [&] { return attribute(GetSystemFirmwareLevelDetailed(client(), "fw1"), "perm_level"); },
       std::string(kDetailedLine), "150"},
      {"service processor",
       [&] { return attribute(GetServiceProcessorFirmware(client(), "fw1"), "lic_type"); },
       "lslic -m fw1 -t sp", "Service Processor"},
      {"power", [&] { return count(GetPowerFirmware(client(), "fw1")); }, "lslic -m fw1 -t power",
       "1 records"},
      {"SAS, none listed", [&] { return count(GetSASFirmware(client(), "fw1")); },
       "lslic -m fw1 -t sas", "0 records"},
      {"I/O adapters", [&] { return count(GetIOAdapterMicrocode(client(), "fw1")); },
       "lslic -m fw1 -t ioc", "3 records"},
      {"Fibre Channel", [&] { return count(GetFibreChannelAdapterMicrocode(client(), "fw1")); },
       "lslic -m fw1 -t fc", "1 records"},
      {"Ethernet", [&] { return count(GetEthernetAdapterMicrocode(client(), "fw1")); },
       "lslic -m fw1 -t eth", "1 records"},
      {"all levels", [&] { return count(GetAllMicrocodeLevels(client(), "fw1")); }, "lslic -m fw1",
       "6 records"},
      {"update status",
       [&] {
         // The update status is a plain string, so it is compared without reduction.
         auto status = GetFirmwareUpdateStatus(client(), "fw1");
         return status ? *status : "error: " + status.error().message();
       },
       "lslic -m fw1 -t sys -F flash_state", "in progress"},
      {"history", [&] { return count(GetFirmwareHistory(client(), "fw1")); }, "lsupgdata -m fw1",
       "2 records"},
      {"system VPD", [&] { return attribute(GetSystemVPD(client(), "fw1"), "type_model"); },
       "lssyscfg -r sys -m fw1", "9080-M9S"},
      // The console's slot listing has no CCIN, part, FRU or serial number, so it refuses
      // the whole list.
      {"I/O adapter VPD", [&] { return count(GetIOAdapterVPD(client(), "fw1")); },
       std::string(kIOAdapterVPDLine),
       "error: " +
           FirmwareCommandFailure("failed to get I/O adapter VPD", kIOAdapterVPDLine,
                                  "An invalid attribute was entered.  The invalid attribute "
                                  "is ccin.  Please correct your entry and retry the "
                                  "command.")},
  };
  // SCOPED_TRACE tags each failure with the case name; clearing the record before each run keeps
  // one case's commands out of the next case's Lines() check.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server_->ClearRecord();
    EXPECT_EQ(c.run(), c.want);
    EXPECT_THAT(Lines(), ElementsAre(c.line));
  }
}

TEST_F(FirmwareTest, ListingsKeepTheConsolesValues) {
  auto adapters = GetIOAdapterMicrocode(client(), "fw1");
  ASSERT_TRUE(adapters) << adapters.error().message();
  ASSERT_EQ(adapters->size(), 3u);
  // Index 1 is the Ethernet adapter because the listing keeps the world's order; the comma inside
  // its description stays part of the field and does not split it.
  EXPECT_EQ((*adapters)[1].Get("description"), "PCIe3 4-port 10GbE SR Adapter, Ethernet");
  EXPECT_EQ((*adapters)[1].Get("ccin"), "2CE3");
  auto history = GetFirmwareHistory(client(), "fw1");
  ASSERT_TRUE(history) << history.error().message();
  ASSERT_EQ(history->size(), 2u);
  // The history time comes back in the console's own text form, not reparsed.
  EXPECT_EQ((*history)[0].Get("time"), "03/15/2024 14:05:09");
  EXPECT_EQ((*history)[1].Get("action"), "activate");
}

TEST_F(FirmwareTest, AnUnknownSystemFailsWithTheConsolesMessage) {
  // The simulated console's message for an unknown system, expected to surface verbatim behind
  // each operation's own prefix.
  const std::string message = "HSCL8012 The managed system nosuch was not found.";
  auto level = GetSystemFirmwareLevel(client(), "nosuch");
  ASSERT_FALSE(level);
  EXPECT_EQ(level.error().message(),
            FirmwareCommandFailure("failed to get firmware level for nosuch",
                                   "lslic -m nosuch -t sys", message));
  // The prefixes wrap the underlying error without replacing its kind, so callers can still test
  // for ErrCommandFailed.
  EXPECT_TRUE(Is(level.error(), ErrCommandFailed()));
  // Only one command ran: the level query stops at the failed licence listing and never asks for
  // the system record.
  EXPECT_THAT(Lines(), ElementsAre("lslic -m nosuch -t sys"));

  auto history = GetFirmwareHistory(client(), "nosuch");
  ASSERT_FALSE(history);
  EXPECT_EQ(history.error().message(), FirmwareCommandFailure("failed to get firmware history",
                                                              "lsupgdata -m nosuch", message));

  auto report = GenerateFirmwareReport(client(), "nosuch");
  ASSERT_FALSE(report);
  // The report adds one more prefix and fails as a whole: unlike the parts left out in the last
  // test, the system firmware cannot be missing.
  EXPECT_EQ(report.error().message(),
            "failed to get system firmware: " +
                FirmwareCommandFailure("failed to get firmware level for nosuch",
                                       "lslic -m nosuch -t sys", message));
  EXPECT_TRUE(Is(report.error(), ErrCommandFailed()));
}

TEST_F(FirmwareTest, AWholeReportRendersAsTextAndJSON) {
  // A fixed instant, so the summary's Generated line and the JSON's GeneratedAt are known strings.
  const StoppedWallClock clock(std::chrono::sys_days{std::chrono::year{2024} / 5 / 1} + 10h + 3min +
                               4s);
  auto report = GenerateFirmwareReport(client(), "fw1", clock);
  ASSERT_TRUE(report) << report.error().message();
  // The report issues exactly these four queries, in this order; the power, history and
  // type-specific listings are not part of it.
  EXPECT_THAT(Lines(), ElementsAre("lslic -m fw1 -t sys", "lssyscfg -r sys -m fw1",
                                   "lslic -m fw1 -t sp", "lslic -m fw1 -t ioc"));

  // Two recommendations follow from fw1's data, the temporary side 170 differing from the
  // permanent 150 and the flash state 'in progress'; the adapter without a CCIN still gets a line,
  // with nothing after "CCIN: ".
  EXPECT_EQ(report->PrintSummary(),
            "Firmware Report for fw1 (9080-M9S*7899999)\n"
            "Generated: Wed, 01 May 2024 10:03:04 UTC\n"
            "============================================================\n"
            "\n"
            "SYSTEM FIRMWARE:\n"
            "  Firmware Version: FW950.B0 (VH950_170)\n"
            "  Activated Level:  170\n"
            "  Current Level:    170\n"
            "  Temporary Side:   170\n"
            "  Permanent Side:   150\n"
            "\n"
            "I/O ADAPTER MICROCODE:\n"
            "  PCIe3 4-Port 16Gb FC Adapter (CCIN: 577F): 0320080004\n"
            "  PCIe3 4-port 10GbE SR Adapter, Ethernet (CCIN: 2CE3): 0001070102\n"
            "  Integrated USB (CCIN: ): 1.0\n"
            "\n"
            "IBM FIX CENTRAL URLS:\n"
            "  fix_central_search:\n"
            "    https://www.ibm.com/support/fixcentral/swg/selectFixes?function=all&"
            "parent=Power&platform=All&product=ibm%2Fsystemp%2F9080-M9S&release=All\n"
            "  system_firmware:\n"
            "    https://www.ibm.com/support/fixcentral/swg/quickorder?parent=Power&"
            "product=ibm/systemp/machine_type_9080&release=All&platform=All&function=fixId&"
            "fixids=*firmware*\n"
            "\n"
            "RECOMMENDATIONS:\n"
            "  - Temporary and permanent firmware levels differ. Consider accepting temporary "
            "level to permanent after validation.\n"
            "  - Flash state is 'in progress'. Verify firmware update status.\n"
            "  - Visit IBM Fix Central regularly to check for firmware updates and security "
            "patches.\n");

  const Result<std::string> text = report->ToJSON();
  ASSERT_TRUE(text) << text.error().message();
  // The addresses contain '&', so its absence from the raw text shows the serializer writes it
  // escaped; the parse below turns it back into '&', as the adapter address check expects.
  EXPECT_EQ(text->find('&'), std::string::npos) << *text;
  const nlohmann::json json = nlohmann::json::parse(*text);
  EXPECT_EQ(json["GeneratedAt"], "2024-05-01T10:03:04Z");
  EXPECT_EQ(json["MTMS"], "9080-M9S*7899999");
  EXPECT_EQ(json["SystemFirmware"]["ECNumber"], "01VH950");
  // Nothing in the world feeds LastUpdated, so it serializes as the zero time point shown.
  EXPECT_EQ(json["SystemFirmware"]["LastUpdated"], "0001-01-01T00:00:00Z");
  EXPECT_EQ(json["ServiceProcessor"]["lic_type"], "Service Processor");
  // The service processor section also carries the managed system's ipaddr from the world.
  EXPECT_EQ(json["ServiceProcessor"]["ipaddr"], "10.1.2.41");
  ASSERT_EQ(json["IOAdapters"].size(), 3u);
  EXPECT_EQ(json["IOAdapters"][0]["FixCentralURL"],
            "https://www.ibm.com/support/fixcentral/swg/quickorder?parent=Power&"
            "product=ibm/systemp/io_adapters&release=All&platform=All&function=fixId&"
            "fixids=*577F*");
  // The adapter without a CCIN gets an empty string for its address, not a missing key.
  EXPECT_EQ(json["IOAdapters"][2]["FixCentralURL"], "");
  EXPECT_EQ(json["FixCentralURLs"].size(), 2u);
  EXPECT_EQ(json["Recommendations"].size(), 3u);
}

TEST_F(FirmwareTest, AReportLeavesOutThePartsWhoseQueriesFailed) {
  // Without the managed-system record there is no machine type, hence no address; without
  // the service processor and adapter listings those parts are absent.
  server_->AddForcedFailure({"lssyscfg -r sys -m fw1", 1, "HSCL0001 busy\n", ""});
  server_->AddForcedFailure({"lslic -m fw1 -t sp", 1, "HSCL0001 busy\n", ""});
  server_->AddForcedFailure({"lslic -m fw1 -t ioc", 1, "HSCL0001 busy\n", ""});
  auto report = GenerateFirmwareReport(client(), "fw1");
  ASSERT_TRUE(report) << report.error().message();
  ASSERT_TRUE(report->SystemFirmware);
  EXPECT_EQ(report->SystemFirmware->ActivatedLevel, "170");
  // The level query tolerates the failed system record: the levels arrive while the identity stays
  // empty.
  EXPECT_EQ(report->MTMS, "");
  EXPECT_FALSE(report->ServiceProcessor);
  EXPECT_FALSE(report->IOAdapters);
  // With no machine type there is nothing to build a lookup address from, so the map stays empty.
  EXPECT_TRUE(report->FixCentralURLs.empty());

  const std::string summary = report->PrintSummary();
  // An empty MTMS still prints, as empty parentheses, while whole sections with no data are left
  // out of the summary.
  EXPECT_TRUE(summary.starts_with("Firmware Report for fw1 ()\n")) << summary;
  EXPECT_EQ(summary.find("I/O ADAPTER MICROCODE:"), std::string::npos) << summary;
  EXPECT_EQ(summary.find("IBM FIX CENTRAL URLS:"), std::string::npos) << summary;

  const Result<std::string> text = report->ToJSON();
  ASSERT_TRUE(text) << text.error().message();
  const nlohmann::json json = nlohmann::json::parse(*text);
  // Absent parts serialize as null, while the empty address map serializes as an empty object.
  EXPECT_TRUE(json["ServiceProcessor"].is_null());
  EXPECT_TRUE(json["IOAdapters"].is_null());
  EXPECT_EQ(json["FixCentralURLs"], nlohmann::json::object());
}

}  // namespace
}  // namespace vantrel::console
