/*
 * Tests the two pure readers of network_time.h, parseHMCNetworkInfo and formatHMCUptime, on
 * literal command output, so no client is needed. Most tests walk a table of cases and tag each
 * failure with the case's name or input.
 */
#include "consoleclient/console_admin/network_time.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantrel::console {
namespace {

TEST(ParseHMCNetworkInfoTest, ReadsEveryFieldFromItsAttribute) {
  const HMCNetworkInfo got = parseHMCNetworkInfo(
      "hostname=hmc01,domain=example.com,\"ipaddr=192.168.100.10,10.20.0.5\","
      "\"networkmask=255.255.255.0,255.255.0.0\",gateway=192.168.100.1,"
      "\"dns=192.168.100.2, 192.168.100.3\",nameserver=10.0.0.1,ntpserver=ntp1.example.com,"
      "xntp=enabled,ipv6enabled=1,ipv6addr=fe80::1,firewall=Enabled");
  const HMCNetworkInfo want = {
      .Hostname = "hmc01",
      .DomainName = "example.com",
      .IPAddress = "192.168.100.10,10.20.0.5",  // every interface, unlike the identity
      .SubnetMask = "255.255.255.0,255.255.0.0",
      .Gateway = "192.168.100.1",
      .DNSServers = {"192.168.100.2", "192.168.100.3"},
      .NTPServers = {"ntp1.example.com"},
      .NTPEnabled = true,
      .IPv6Enabled = true,
      .IPv6Address = "fe80::1",
      .FirewallEnabled = true,
  };
  EXPECT_EQ(got, want);
}

TEST(ParseHMCNetworkInfoTest, ReadsServerListsAndFlags) {
  const struct {
    std::string name;
    std::string output;
    std::vector<std::string> dns;
    std::vector<std::string> ntp;
    bool ntp_enabled;
  } cases[] = {
      {"none", "dns=none,ntpserver=none,xntp=disabled", {}, {}, false},
      {"empty", "dns=,ntpserver=,xntp=0", {}, {}, false},
      {"quoted items are trimmed and empty ones dropped",
       "\"dns=10.0.0.1 , ,10.0.0.2\",\"ntpserver=a,b\",xntp=1",
       {"10.0.0.1", "10.0.0.2"},
       {"a", "b"},
       true},
      // A console that prints no "dns" lists its name servers as "nameserver".
      {"nameserver when dns is absent",
       "\"nameserver=10.1.1.1,10.1.1.2\"",
       {"10.1.1.1", "10.1.1.2"},
       {},
       false},
      {"dns wins, even when it says none", "dns=none,nameserver=10.1.1.1", {}, {}, false},
      {"nothing", "", {}, {}, false},
  };
  // Each case checks only the two server lists and the NTP flag. The later cases pin down that
  // dns, once present at all, hides nameserver.
  for (const auto& c : cases) {
    const HMCNetworkInfo got = parseHMCNetworkInfo(c.output);
    EXPECT_EQ(got.DNSServers, c.dns) << c.name;
    EXPECT_EQ(got.NTPServers, c.ntp) << c.name;
    EXPECT_EQ(got.NTPEnabled, c.ntp_enabled) << c.name;
  }
}

// The fraction is dropped before formatting: 90061.9 becomes 90061 = 86400 + 3661, "1 day,
// 1:01:01". 1e6 is 11 days of 86400 plus 49600 seconds, giving "11 days, 13:46:40". Only the first
// field counts, and surrounding blanks and a leading plus are accepted.
TEST(FormatHMCUptimeTest, FormatsWholeSecondsAsDaysAndClock) {
  const struct {
    std::string output;
    std::string want;
  } cases[] = {
      {"59.00 100.00", "0:00:59"},
      {"0", "0:00:00"},
      {"3599.99 1", "0:59:59"},
      {"3600", "1:00:00"},
      {"86399.9", "23:59:59"},
      {"86400", "1 day, 0:00:00"},
      {"90061.9 12.5", "1 day, 1:01:01"},
      {"180000 1", "2 days, 2:00:00"},
      {"  12345.67 23456.78\n", "3:25:45"},
      {"+61", "0:01:01"},
      {"1e6", "11 days, 13:46:40"},
  };
  for (const auto& c : cases) {
    const auto got = formatHMCUptime(c.output);
    // ASSERT stops at the first refused case and prints its error, so the next line never
    // dereferences an error.
    ASSERT_TRUE(got) << c.output << ": " << got.error().message();
    EXPECT_EQ(*got, c.want) << c.output;
  }
}

// Refused are blank output, trailing letters, negative, infinite or not-a-number values, 1e300
// (too large for whole seconds), doubled signs and hexadecimal. The message repeats the output
// exactly, blanks included.
TEST(FormatHMCUptimeTest, RefusesOutputWithoutSeconds) {
  const std::string cases[] = {
      "", "   ", "abc 12", "12abc 1", "-5 10", "nan", "inf 1", "1e300", "++1", "+-1", "0x10",
  };
  for (const std::string& output : cases) {
    const auto got = formatHMCUptime(output);
    ASSERT_FALSE(got) << output;
    EXPECT_EQ(got.error().message(), "invalid uptime format: " + output);
  }
}

}  // namespace
}  // namespace vantrel::console
