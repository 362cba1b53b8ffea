// lslic and lsupgdata: a system's firmware and microcode levels and its past updates.

#include <gtest/gtest.h>

#include <string>

#include "hmcsim/commands/console_test_fixture.h"

namespace vantrel::hmcsim {
namespace {

// fw1 states its firmware: an accepted level behind the activated one, a flash under way,
// power firmware, three adapters and two updates; plain has the defaults and nothing more.
constexpr const char* kFirmwareWorldJson = R"json({
  "console": {
    "hostname": "hmc9", "serial_num": "ABC1234", "type_model": "7063-CR1",
    "version": {"version": "10", "release": "3", "service_pack": "1050",
                "build_level": "2306080311", "base_version": "V10R3"}
  },
  "managed_systems": [
    {"name": "fw1", "type_model": "9080-M9S", "serial_num": "7899999", "ipaddr": "10.1.2.41",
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
         {"drc_name": "U78D2.001.WZS0A1B-P1-T1", "description": "Integrated USB"}],
       "history": [
         {"time": "03/15/2024 14:05:09", "action": "install", "level": "170",
          "sp_name": "FW950.B0"},
         {"time": "03/15/2024 14:35:00", "action": "activate", "level": "170",
          "sp_name": "FW950.B0"}]}},
    {"name": "plain", "type_model": "9009-22A", "serial_num": "78C3200"}
  ]
})json";

// Each test runs a command line against a console built from kFirmwareWorldJson. Out gives its
// stdout and Run gives the whole Outcome.
class FirmwareCommandsTest : public testing::ConsoleTest {
 protected:
  FirmwareCommandsTest() : ConsoleTest(kFirmwareWorldJson) {}
};

TEST_F(FirmwareCommandsTest, LslicPrintsTheSystemFirmwareWithDefaultsFollowingTheLevels) {
  // plain states no firmware, so the levels 161, FW950.A0 and 01VL950 expected here come from the
  // world's defaults. The attributes must appear in exactly this order.
  EXPECT_EQ(Out("lslic -m plain -t sys"),
            "lic_type=Managed System,management_status=Enabled,disabled_reason=,"
            "activated_level=161,activated_spname=FW950.A0,installed_level=161,"
            "accepted_level=161,ecnumber=01VL950,mtms=9009-22A*78C3200,deferred_level=None,"
            "curr_ecnumber=01VL950,curr_level=161,temp_ecnumber=01VL950,temp_level=161,"
            "perm_ecnumber=01VL950,perm_level=161,power_on_side=temp,sp_name=FW950.A0,"
            "flash_state=complete,eco_mode=disabled\n");
  // The temporary side runs the activated level and the permanent side keeps the accepted
  // one; the system is also found by its MTMS.
  EXPECT_EQ(Out("lslic -m 9080-M9S*7899999 -t sys -F "
                "ecnumber,activated_level,accepted_level,installed_level,curr_ecnumber,"
                "curr_level,perm_ecnumber,perm_level,temp_ecnumber,temp_level,power_on_side,"
                "sp_name,flash_state"),
            "01VH950,170,150,170,01VH950,170,01VH950,150,01VH950,170,temp,FW950.B0,"
            "in progress\n");
  // A value with a space but no comma is printed bare.
  EXPECT_EQ(Out("lslic -m fw1 -t sys -F flash_state"), "in progress\n");
}

TEST_F(FirmwareCommandsTest, LslicListsEachKindOfMicrocode) {
  const std::string fc =
      "lic_type=Adapter,adapter_type=fc,drc_name=U78D2.001.WZS0A1B-P1-C2,"
      "description=PCIe3 4-Port 16Gb FC Adapter,ccin=577F,part_num=00E9267,fru_num=00E9282,"
      "curr_level=0320080004\n";
  // A description with a comma is quoted whole, name included.
  const std::string eth =
      "lic_type=Adapter,adapter_type=eth,drc_name=U78D2.001.WZS0A1B-P1-C5,"
      "\"description=PCIe3 4-port 10GbE SR Adapter, Ethernet\",ccin=2CE3,part_num=,fru_num=,"
      "curr_level=0001070102\n";
  // This adapter states no type in the world, yet it lists as adapter_type=ioc with empty ccin,
  // part and FRU fields. It appears under -t ioc but not under -t fc or -t eth.
  const std::string usb =
      "lic_type=Adapter,adapter_type=ioc,drc_name=U78D2.001.WZS0A1B-P1-T1,"
      "description=Integrated USB,ccin=,part_num=,fru_num=,curr_level=\n";
  // ipaddr comes from fw1's own address. ipaddr_secondary is empty because the world gives none.
  const std::string sp =
      "lic_type=Service Processor,ecnumber=01VH950,activated_level=170,"
      "activated_spname=FW950.B0,accepted_level=150,ipaddr=10.1.2.41,ipaddr_secondary=\n";
  const std::string power =
      "lic_type=Power,ecnumber=01EM950,activated_level=20,accepted_level=20\n";
  // Each line is paired with its exact stdout. A kind with nothing to list, as sas on fw1 or power
  // and ioc on plain, prints the no-results line even when -F names a valid attribute.
  const struct {
    const char* line;
    std::string out;
  } cases[] = {
      {"lslic -m fw1 -t ioc", fc + eth + usb},
      {"lslic -m fw1 -t fc", fc},
      {"lslic -m fw1 -t eth", eth},
      {"lslic -m fw1 -t sas", "No results were found.\n"},
      {"lslic -m fw1 -t sp", sp},
      {"lslic -m fw1 -t power", power},
      {"lslic -m plain -t power", "No results were found.\n"},
      {"lslic -m plain -t ioc -F ccin", "No results were found.\n"},
      {"lslic -m fw1 -t fc -F ccin,curr_level", "577F,0320080004\n"},
  };
  // The command line is streamed into the failure message so a failing case can be identified.
  for (const auto& c : cases) EXPECT_EQ(Out(c.line), c.out) << c.line;

  // Without -t: everything, the system first; -F prints null where a record lacks a name.
  const std::string all = Out("lslic -m fw1");
  // Only the first record's kind is checked here, because the full system record is checked in the
  // test above.
  EXPECT_TRUE(all.starts_with("lic_type=Managed System,")) << all;
  // The expected order after the system record is service processor, power, then the adapters in
  // world order.
  EXPECT_TRUE(all.ends_with(sp + power + fc + eth + usb)) << all;
  // A record without a ccin attribute prints null, while the integrated USB adapter, which has the
  // attribute but an empty value, prints nothing.
  EXPECT_EQ(Out("lslic -m fw1 -F lic_type,ccin"),
            "Managed System,null\nService Processor,null\nPower,null\nAdapter,577F\n"
            "Adapter,2CE3\nAdapter,\n");
}

TEST_F(FirmwareCommandsTest, LsupgdataListsPastUpdates) {
  // Updates print in world order. Their JSON entries give no ecnumber, yet each line shows the
  // system's 01VH950.
  EXPECT_EQ(Out("lsupgdata -m fw1"),
            "time=03/15/2024 14:05:09,action=install,ecnumber=01VH950,level=170,"
            "sp_name=FW950.B0\n"
            "time=03/15/2024 14:35:00,action=activate,ecnumber=01VH950,level=170,"
            "sp_name=FW950.B0\n");
  EXPECT_EQ(Out("lsupgdata -m fw1 -F action,level"), "install,170\nactivate,170\n");
  // A system with no updates prints the no-results line on stdout.
  EXPECT_EQ(Out("lsupgdata -m plain"), "No results were found.\n");
}

// Every refusal must exit with status 1. HSCL messages and bad -F names go to stdout, while usage
// errors leave stdout empty and write the usage text to stderr.
TEST_F(FirmwareCommandsTest, RefusalsAreTheConsoles) {
  const struct {
    const char* line;
    std::string out;
    bool usage;  // a usage error on stderr rather than a message on stdout
  } cases[] = {
      {"lslic -m nosuch -t sys", "HSCL8012 The managed system nosuch was not found.\n", false},
      {"lsupgdata -m nosuch", "HSCL8012 The managed system nosuch was not found.\n", false},
      {"lslic -m plain -t power -F level",
       "An invalid attribute was entered.  The invalid attribute is level.  Please correct "
       "your entry and retry the command.\n",
       false},
      {"lslic -m plain -t disk", "", true},
      {"lslic -t sys", "", true},
      {"lsupgdata", "", true},
  };
  // "level" is refused for -t power even on plain, which has no power records, because the names
  // are checked before emptiness.
  for (const auto& c : cases) {
    const shell::Outcome outcome = Run(c.line);
    EXPECT_EQ(outcome.status, 1) << c.line;
    EXPECT_EQ(outcome.out, c.out) << c.line;
    if (c.usage) {
      // Only the presence of the usage text is checked, not the exact reason line.
      EXPECT_NE(outcome.err.find("Usage: "), std::string::npos) << c.line << "\n" << outcome.err;
    }
  }
}

}  // namespace
}  // namespace vantrel::hmcsim
