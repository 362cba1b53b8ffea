/*
 * Tests the parsers and the formatter behind the console's identity queries on fixed command
 * output, so no connection is needed. Most tests are tables of cases run in a loop, with the
 * case's name or input streamed into each expectation so that a failure says which case broke. The
 * inputs follow the shapes Run returns: quoted multi-line values whose first line carries the
 * opening quote and "<name>=", or plain attribute pairs.
 */
#include "consoleclient/console/hmc_identity.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <tuple>

namespace vantrel::console {
namespace {

// The fields of a version, for comparing whole records in one expectation.
auto Fields(const HMCVersion& v) {
  // std::tie gives a tuple of references, so one EXPECT_EQ compares all five fields and prints
  // them all on a mismatch.
  return std::tie(v.Version, v.Release, v.ServicePack, v.BuildLevel, v.BaseVersion);
}

// In the first case the line "\"version= Version: 7" loses its quote and "version=" and then
// matches "Version:", giving "7". In the one-line attribute case, unwrapping strips "version=", no
// label matches, and the "base_version=" search takes "V10R2,build_level=2203". Version is still
// empty, so the attribute pass runs and overwrites that with "V10R2".
TEST(ParseHMCVersionTest, ReadsLabelledLinesAndFallsBackToAttributes) {
  const struct {
    std::string_view name;
    std::string_view output;
    HMCVersion want;
  } cases[] = {
      {"console's multi-line value, as printed",
       "\"version= Version: 7\n Release: 7.9.0\n Service Pack: 3\nHMC Build level 20151216.1\n"
       "\",\"base_version=V7R7.9.0\n\"",
       {"7", "7.9.0", "3", "20151216.1", "V7R7.9.0"}},
      {"as Run returns it, trimmed",
       "\"version= Version: 10\n Release: 3\n Service Pack: 1050\nHMC Build level 2306080311\n"
       "\",\"base_version=V10R3",
       {"10", "3", "1050", "2306080311", "V10R3"}},
      {"installed fixes add lines to the value",
       "\"version= Version: 8\n Release: 8.2.0\n Service Pack: 0\nHMC Build level 20141105.1\n"
       "MH01454: Required fix for HMC V8R8.2.0 (11-05-2014)\n\",\"base_version=V8R8.2.0\n\"",
       {"8", "8.2.0", "0", "20141105.1", "V8R8.2.0"}},
      {"empty service pack",
       "\"version= Version: 9\n Release: 1.941.0\n Service Pack: \nHMC Build level 2003\n\"",
       {"9", "1.941.0", "", "2003", ""}},
      {"plain attributes on one line, base version not last",
       "version=10,release=2,service_pack=1020,base_version=V10R2,build_level=2203",
       {"10", "2", "1020", "2203", "V10R2"}},
      {"plain attributes one per line",
       "version=10\nrelease=3\n",
       {"10", "3", "", "", ""}},
      {"nothing readable", "HSCL0001 something else", {}},
      {"empty output", "", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Fields(parseHMCVersionFromOutput(c.output)), Fields(c.want)) << c.name;
  }
}

TEST(FormatHMCVersionStringTest, LeavesOutAnEmptyServicePack) {
  EXPECT_EQ(formatHMCVersionString({"10", "3", "1050", "x", "y"}), "V10 R3 SP1050");
  EXPECT_EQ(formatHMCVersionString({"9", "1.941.0", "", "x", "y"}), "V9 R1.941.0");
}

TEST(ParseHMCInfoTest, TakesTheFirstRealAddress) {
  const struct {
    std::string_view output;
    std::string_view want;
  } cases[] = {
      {"hostname=hmc1,\"ipaddr=0.0.0.0,192.168.1.5\"", "192.168.1.5"},
      {"hostname=hmc1,\"ipaddr= 0.0.0.0 , ,10.1.1.1 ,10.2.2.2\"", "10.1.1.1"},
      {"hostname=hmc1,ipaddr=10.0.0.1", "10.0.0.1"},
      // Nothing better to offer: the value stays as printed.
      {"hostname=hmc1,\"ipaddr=0.0.0.0,0.0.0.0\"", "0.0.0.0,0.0.0.0"},
      {"hostname=hmc1", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parseHMCInfoFromOutput(c.output).IPAddress, c.want) << c.output;
  }
}

// An empty "name=" counts as missing, so Name falls back to the description, and then to the host
// name.
TEST(ParseHMCInfoTest, FillsIdentityFieldsFromTheirAttributes) {
  const HMCInfo full = parseHMCInfoFromOutput(
      "name=hmc-a,description=unused,hostname=hmc1.example.com,serial_num=78A1234,"
      "type_model=7063-CR2,type_model_serial_num=7063-CR2*78A1234,version=ignored");
  EXPECT_EQ(full.Name, "hmc-a");
  EXPECT_EQ(full.Hostname, "hmc1.example.com");
  EXPECT_EQ(full.SerialNumber, "78A1234");
  EXPECT_EQ(full.HMCType, "7063-CR2");
  EXPECT_EQ(full.MTMS, "7063-CR2*78A1234");
  EXPECT_EQ(full.Version, "");  // the version comes from lshmc -V only

  EXPECT_EQ(parseHMCInfoFromOutput("name=,description=Console 2").Name, "Console 2");
  EXPECT_EQ(parseHMCInfoFromOutput("description=Console 2").Name, "Console 2");
  // As a real console prints it: the host name is all there is.
  EXPECT_EQ(parseHMCInfoFromOutput("hostname=hmc1,domain=example.com").Name, "hmc1");
}

// After a "*TM" or "*SE" has been taken, later keywords of the same kind are ignored, which keeps
// the third case on the first part's values.
TEST(ParseHMCVpdTest, ReadsTypeModelAndSerialFromTheQuotedValue) {
  // As `lshmc -v` prints it once Run has trimmed the last line end.
  constexpr std::string_view kConsoleVpd =
      "\"vpd=*FC ????????\n*VC 20.0\n*N2 Tue Apr 27 13:05:33 UTC 2021\n*FC ????????\n"
      "*DS Hardware Management Console\n*TM 7063-CR2\n*SE 78A1234\n*MN IBM\n*PN N/A\n"
      "*SZ 33464020992\n*OS Embedded Operating Systems\n*NA 192.168.100.10\n*FC ????????\n"
      "*DS Platform Firmware\n*RM V10R3M1050.2306080311\n\"";
  const struct {
    std::string_view name;
    std::string_view output;
    HMCVpd want;
  } cases[] = {
      {"console's VPD", kConsoleVpd, {"7063-CR2", "78A1234", "7063-CR2*78A1234"}},
      {"keyword on the value's first line", "\"vpd=*TM 7042-CR9\n*SE 21ABCDE\n\"",
       {"7042-CR9", "21ABCDE", "7042-CR9*21ABCDE"}},
      {"the console's own keywords come first",
       "\"vpd=*TM 7063-CR2\n*SE 78A1234\n*DS Other part\n*TM 1111-222\n*SE 9999999\n\"",
       {"7063-CR2", "78A1234", "7063-CR2*78A1234"}},
      {"no serial: no MTMS", "\"vpd=*TM 7063-CR2\n\"", {"7063-CR2", "", ""}},
      {"no type and model: no MTMS", "\"vpd=*SE 78A1234\n\"", {"", "78A1234", ""}},
      {"empty output", "", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parseHMCVpdFromOutput(c.output), c.want) << c.name;
  }
}

// trimSpace removes the trailing line end before counting, so "sys1\nsys2\nsys3\n" holds two '\n'
// and counts 2 + 1 = 3, and " \n " trims to empty and counts 0.
TEST(CountListedSystemsTest, CountsOneSystemPerLine) {
  const struct {
    std::string_view output;
    std::int64_t want;
  } cases[] = {
      {"", 0},
      {" \n ", 0},
      {"No results were found.", 0},
      {"No results were found.\n", 0},
      {"sys1", 1},
      {"sys1\nsys2\nsys3", 3},
      {"sys1\nsys2\nsys3\n", 3},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(countListedSystems(c.output), c.want) << c.output;
  }
}

}  // namespace
}  // namespace vantrel::console
