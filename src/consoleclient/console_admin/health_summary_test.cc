// The health check and summary without a console, the summary's sections, and the errors
// of every administration query, all on a client that was never connected.

#include "consoleclient/console_admin/health_summary.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "consoleclient/console_admin/fixes.h"
#include "consoleclient/console_admin/network_time.h"
#include "consoleclient/console_admin/users_security.h"
#include "consoleclient/session/disconnected_client_test_util.h"
#include "consoleclient/session/errors.h"

namespace vantrel::console {
namespace {

using test_util::disconnectedClient;
using test_util::errorOf;

// A never-connected client makes the echo probe fail, so only "connectivity" is recorded and no
// later query adds a key.
TEST(CheckHMCHealthTest, AFailedProbeIsReportedInTheMapAndAsTheRunnersError) {
  const std::unique_ptr<Client> client = disconnectedClient();
  const HMCHealth health = CheckHMCHealth(*client);
  EXPECT_EQ(health.Checks, (std::map<std::string, std::string>{{"connectivity", "FAILED"}}));
  ASSERT_FALSE(health.Probe);
  // Unwrapped: the probe's own error, not a message about it.
  EXPECT_EQ(health.Probe.error().message(), "not connected to HMC");
  // Beyond its text, the error must still be recognisable as ErrNotConnected, so callers can test
  // its kind.
  EXPECT_TRUE(Is(health.Probe.error(), ErrNotConnected()));
}

// Every summary query fails on a disconnected client, and each failure leaves its entry out, so
// the map is empty rather than partial.
TEST(HMCSummaryTest, LeavesOutEveryPartWhoseQueryFailed) {
  const std::unique_ptr<Client> client = disconnectedClient();
  EXPECT_TRUE(HMCSummary(*client).empty());
}

// Sections are checked on records built by hand; IPv6Address and HMCType are set only to show that
// the summary does not copy them.
TEST(HMCSummaryTest, SectionsHoldTheirFieldsWithTheirKinds) {
  const HMCSummarySection network = networkSummary({.Hostname = "hmc01",
                                                    .DomainName = "example.com",
                                                    .IPAddress = "10.0.0.5",
                                                    .SubnetMask = "255.0.0.0",
                                                    .Gateway = "10.0.0.1",
                                                    .DNSServers = {"10.0.0.2"},
                                                    .NTPServers = {"ntp1", "ntp2"},
                                                    .NTPEnabled = true,
                                                    .IPv6Address = "not summarised"});
  // Each value is spelled as its exact alternative (std::string, std::vector<std::string>, bool),
  // so the comparison checks each field's kind as well as its value.
  const HMCSummarySection want_network = {
      {"hostname", std::string("hmc01")},
      {"domain", std::string("example.com")},
      {"ip_address", std::string("10.0.0.5")},
      {"subnet_mask", std::string("255.0.0.0")},
      {"gateway", std::string("10.0.0.1")},
      {"dns_servers", std::vector<std::string>{"10.0.0.2"}},
      {"ntp_enabled", true},
      {"ntp_servers", std::vector<std::string>{"ntp1", "ntp2"}},
  };
  EXPECT_EQ(network, want_network);

  // Built from five values in member order; "V10R3", the fifth, is not among the section's four
  // fields.
  const HMCSummarySection version = versionSummary({"10", "3", "1050", "2306080311", "V10R3"});
  const HMCSummarySection want_version = {
      {"version", std::string("10")},
      {"release", std::string("3")},
      {"service_pack", std::string("1050")},
      {"build_level", std::string("2306080311")},
  };
  EXPECT_EQ(version, want_version);

  HMCInfo info;
  info.Name = "hmc-a";
  info.Hostname = "hmc01";
  info.IPAddress = "10.0.0.5";
  info.SerialNumber = "78A1234";
  info.MTMS = "7063-CR2*78A1234";
  info.HMCType = "not summarised";
  const HMCSummarySection want_info = {
      {"name", std::string("hmc-a")},
      {"hostname", std::string("hmc01")},
      {"ip_address", std::string("10.0.0.5")},
      {"serial_number", std::string("78A1234")},
      {"mtms", std::string("7063-CR2*78A1234")},
  };
  EXPECT_EQ(infoSummary(info), want_info);
}

// Each query, run on a disconnected client, must put its own message before the runner's error and
// keep that error recognisable as ErrNotConnected.
TEST(ConsoleAdminQueriesTest, WrapCommandErrorsInTheirOwnMessage) {
  const std::unique_ptr<Client> client = disconnectedClient();
  const struct {
    std::string name;
    Error error;
    std::string want;
  } cases[] = {
      {"GetHMCNetworkInfo", errorOf(GetHMCNetworkInfo(*client)), "failed to get HMC network info"},
      {"ListHMCFixes", errorOf(ListHMCFixes(*client)), "failed to list HMC fixes"},
      {"GetHMCFix", errorOf(GetHMCFix(*client, "MF 1")), "failed to get fix MF 1"},
      {"GetHMCFixLevel", errorOf(GetHMCFixLevel(*client)), "failed to get HMC fix level"},
      {"GetHMCBuildLevel", errorOf(GetHMCBuildLevel(*client)), "failed to get HMC version"},
      {"ListInstalledCorrectiveServicePackages",
       errorOf(ListInstalledCorrectiveServicePackages(*client)),
       "failed to list installed corrective service"},
      {"GetHMCUptime", errorOf(GetHMCUptime(*client)), "failed to get HMC uptime"},
      {"GetHMCDateTime", errorOf(GetHMCDateTime(*client)), "failed to get HMC date/time"},
      {"GetHMCTimeZone", errorOf(GetHMCTimeZone(*client)), "failed to get HMC timezone"},
      {"ListHMCUsers", errorOf(ListHMCUsers(*client)), "failed to list HMC users"},
      {"GetHMCUser", errorOf(GetHMCUser(*client, "op 1")), "failed to get HMC user op 1"},
      {"GetHMCLicenseInfo", errorOf(GetHMCLicenseInfo(*client)), "failed to get HMC license info"},
      {"GetHMCSecuritySettings", errorOf(GetHMCSecuritySettings(*client)),
       "failed to get HMC security settings"},
      {"GetHMCRemoteAccessConfig", errorOf(GetHMCRemoteAccessConfig(*client)),
       "failed to get HMC remote access config"},
      {"GetHMCSSHKeys", errorOf(GetHMCSSHKeys(*client)), "failed to get HMC SSH keys"},
  };
  // SCOPED_TRACE names the query in any failure from the loop body.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Messages join with ": ", e.g. "failed to list HMC fixes: not connected to HMC";
    // GetHMCBuildLevel shows GetHMCVersion's message because it passes that error on unchanged.
    EXPECT_EQ(c.error.message(), c.want + ": not connected to HMC");
    EXPECT_TRUE(Is(c.error, ErrNotConnected()));
  }
}

// Names holding a comma or a double quote must be refused by the filter check before any command
// runs. The message names the query, the kind of name and the reason.
TEST(ConsoleAdminQueriesTest, RefuseNamesAFilterCannotCarryBeforeSendingAnything) {
  const std::unique_ptr<Client> client = disconnectedClient();
  const std::string comma =
      "holds a comma, which a console filter reads as a separator "
      "between names";
  const std::string quote = "holds a double quote, which would end the console filter";
  const struct {
    std::string name;
    Error error;
    std::string want;
  } cases[] = {
      {"user with a comma", errorOf(GetHMCUser(*client, "a,b")),
       "failed to get HMC user a,b: user name " + comma},
      {"user with a quote", errorOf(GetHMCUser(*client, R"(a"b)")),
       R"(failed to get HMC user a"b: user name )" + quote},
      {"fix with a comma", errorOf(GetHMCFix(*client, "MF1,MF2")),
       "failed to get fix MF1,MF2: fix label " + comma},
      {"fix with a quote", errorOf(GetHMCFix(*client, R"(MF")")),
       R"(failed to get fix MF": fix label )" + quote},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The message is the query's prefix followed by the filter's reason, with no runner error
    // after it.
    EXPECT_EQ(c.error.message(), c.want);
    // Refused here: the disconnected client was never asked.
    EXPECT_FALSE(Is(c.error, ErrNotConnected()));
  }
}

}  // namespace
}  // namespace vantrel::console
