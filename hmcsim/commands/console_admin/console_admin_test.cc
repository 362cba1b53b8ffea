// The console's administration listings: lshmc's network services, locale, security,
// remote access and keys, the fixes of lshmc -V and lshmcfs, lshmcusr and lslicense.

#include <gtest/gtest.h>

#include <string>

#include "hmcsim/commands/console_test_fixture.h"

namespace vantrel::hmcsim {
namespace {

using testing::ConsoleTest;

// A frozen console two hours east of UTC with two fixes, time servers, IPv6 and two users.
constexpr const char* kAdminWorldJson = R"json({
  "console": {
    "hostname": "hmc9",
    "domain": "lab.example",
    "interfaces": [{"name": "eth0", "ipaddr": "10.1.2.3", "netmask": "255.255.255.0"}],
    "nameservers": ["10.1.2.53", "10.1.2.54"],
    "ntp_servers": ["ntp1.lab.example"],
    "ntp_enabled": true,
    "ipv6_enabled": true,
    "ipv6_address": "fd00::3",
    "firewall_enabled": false,
    "locale": "pl_PL.UTF-8",
    "serial_num": "ABC1234",
    "type_model": "7063-CR1",
    "version": {"version": "10", "release": "3", "service_pack": "1050",
                "build_level": "2306080311", "base_version": "V10R3",
                "fixes": [{"label": "MF70432", "description": "HMC V10R3 M1050",
                           "installed": "2024-04-30T22:30:00Z"},
                          {"label": "MF70535", "description": "iFix for HMC V10R3 M1050",
                           "prereqs": ["MF70432", "MF70400"]},
                          "MH01454: Required fix for HMC V8R8.2.0 (11-05-2014)"]},
    "clock": {"time_zone": "CEST", "timezone": "Europe/Warsaw", "utc_offset_minutes": 120,
              "fixed_time": "2024-05-01T08:03:04Z"},
    "uptime_seconds": 90061.9,
    "users": [{"name": "hscroot", "taskrole": "hmcsuperadmin",
               "description": "HMC Super User"},
              {"name": "op 1", "taskrole": "hmcoperator", "resourcerole": "sys1res",
               "description": "Operator, night shift", "authentication_type": "ldap",
               "passwd_expires": true, "session_timeout": 30, "min_pwdage": 7,
               "remote_access": false, "locked": true}]
  },
  "managed_systems": []
})json";

// Every test here sees the two fixes, the two users, one time server and the 120-minute offset of
// kAdminWorldJson.
class AdminConsoleTest : public ConsoleTest {
 protected:
  AdminConsoleTest() : ConsoleTest(kAdminWorldJson) {}
};

// A console whose world file names none of the administration settings.
class DefaultAdminConsoleTest : public ConsoleTest {};

// The name-server list holds commas, so both the name=value record and the -F output quote it; a
// single -F attribute prints its bare value with no name.
TEST_F(AdminConsoleTest, NetworkSettingsNameTheServicesAndTheZone) {
  const std::string network = Out("lshmc -n");
  EXPECT_NE(network.find(",\"dns=10.1.2.53,10.1.2.54\",ntpserver=ntp1.lab.example,xntp=enabled,"
                         "timezone=Europe/Warsaw,ipv6enabled=1,ipv6addr=fd00::3,"
                         "firewall=disabled,"),
            std::string::npos)
      << network;
  EXPECT_EQ(Out("lshmc -n -F timezone"), "Europe/Warsaw\n");
  EXPECT_EQ(Out("lshmc -n -F dns,xntp"), "\"10.1.2.53,10.1.2.54\",enabled\n");
}

// With nothing configured, empty server lists print "none", the time daemon is disabled, IPv6 is 0
// with an empty address, the firewall is enabled, the locale is en_US.UTF-8, a single built-in
// user is listed, and lshmcfs finds no fixes.
TEST_F(DefaultAdminConsoleTest, NetworkServicesDefaultToNoneAndTheZoneToItsAbbreviation) {
  EXPECT_EQ(Out("lshmc -n -F dns,ntpserver,xntp,timezone,ipv6enabled,ipv6addr,firewall"),
            "none,none,disabled,CEST,0,,enabled\n");
  EXPECT_EQ(Out("lshmc -l"), "locale=en_US.UTF-8\n");
  EXPECT_EQ(Out("lshmcusr -F name,taskrole,description"), "hscroot,hmcsuperadmin,HMC Super User\n");
  EXPECT_EQ(Out("lshmcfs"), "No results were found.\n");
}

// One quoted value spans several lines. An object fix prints as its label, " - " and its
// description, while a fix given as a plain string prints exactly as written.
TEST_F(AdminConsoleTest, VersionListsEveryFixLineAsItsConsolePrintsIt) {
  EXPECT_EQ(Out("lshmc -V"),
            "\"version= Version: 10\n Release: 3\n Service Pack: 1050\n"
            "HMC Build level 2306080311\n"
            "MF70432 - HMC V10R3 M1050\n"
            "MF70535 - iFix for HMC V10R3 M1050\n"
            "MH01454: Required fix for HMC V8R8.2.0 (11-05-2014)\n"
            "\",\"base_version=V10R3\n\"\n");
}

// The -r record says enable/disable where -n says enabled/disabled, every key line ends with root@
// and the hostname, and -k refuses -F with status 1.
TEST_F(AdminConsoleTest, LshmcListsLocaleSecurityRemoteAccessAndKeys) {
  EXPECT_EQ(Out("lshmc -l"), "locale=pl_PL.UTF-8\n");
  EXPECT_EQ(Out("lshmc -S"),
            "security_mode=legacy,min_tls_version=TLSv1.2,ssh_protocol=2,firewall=disabled\n");
  EXPECT_EQ(Out("lshmc -r"),
            "ssh=enable,sshprotocol=,remotewebui=enable,xntp=enable,"
            "xntpserver=ntp1.lab.example,syslogserver=,netboot=disable,altdiskboot=disable,"
            "ldap=disable,kerberos=disable\n");
  EXPECT_EQ(Out("lshmc -r -F xntp"), "enable\n");
  const std::string keys = Out("lshmc -k");
  EXPECT_TRUE(keys.starts_with("ssh-rsa AAAA")) << keys;
  EXPECT_NE(keys.find("\nssh-ed25519 AAAA"), std::string::npos) << keys;
  EXPECT_TRUE(keys.ends_with(" root@hmc9\n")) << keys;

  const shell::Outcome fields = Run("lshmc -k -F type");
  EXPECT_EQ(fields.status, 1);
  EXPECT_TRUE(fields.err.starts_with("The -F option is not valid with the -k option.\n"))
      << fields.err;
}

// The install time 22:30:00 UTC plus 120 minutes prints as 00:30:00 on the next day. Fixes without
// a time print "unavailable", and two prerequisites are quoted because they hold a comma. A
// two-label filter lists its matches in the world's order, not the filter's.
TEST_F(AdminConsoleTest, LshmcfsListsFixesWithLocalInstallTimesAndPrerequisites) {
  constexpr const char* kFields = "lshmcfs -F label,instdate,status,type,desc,prereq";
  EXPECT_EQ(Out(kFields),
            "MF70432,05/01/2024 00:30:00,installed,ServicePack,HMC V10R3 M1050,none\n"
            "MF70535,unavailable,installed,iFix,iFix for HMC V10R3 M1050,\"MF70432,MF70400\"\n"
            "MH01454,unavailable,installed,ServicePack,"
            "Required fix for HMC V8R8.2.0 (11-05-2014),none\n");
  EXPECT_EQ(Out(std::string(kFields) + " --filter \"label=MF70535\""),
            "MF70535,unavailable,installed,iFix,iFix for HMC V10R3 M1050,\"MF70432,MF70400\"\n");
  EXPECT_EQ(Out("lshmcfs -F label --filter label=MH01454,MF70432"), "MF70432\nMH01454\n");
  EXPECT_EQ(Out(std::string(kFields) + " --filter \"label=MF99999\""), "No results were found.\n");
  EXPECT_EQ(Out("lshmcfs --filter label=MF70432"),
            "label=MF70432,instdate=05/01/2024 00:30:00,status=installed,type=ServicePack,"
            "desc=HMC V10R3 M1050,prereq=none\n");
}

// The user with no settings gets local authentication, resource role "ALL:", zero timeouts and
// remote access 1. Filters on different keys must all match, so names=op 1 with resourceroles=ALL:
// finds nobody, and an unknown name in a list is ignored.
TEST_F(AdminConsoleTest, LshmcusrListsUsersAndFiltersByNameAndRole) {
  constexpr const char* kFields =
      "lshmcusr -F name,taskrole,resourcerole,description,authentication_type,passwd_expires,"
      "session_timeout,min_pwdage,remote_access,locked";
  EXPECT_EQ(Out(kFields),
            "hscroot,hmcsuperadmin,ALL:,HMC Super User,local,0,0,0,1,0\n"
            "op 1,hmcoperator,sys1res,\"Operator, night shift\",ldap,1,30,7,0,1\n");
  EXPECT_EQ(Out(std::string(kFields) + " --filter \"names=op 1\""),
            "op 1,hmcoperator,sys1res,\"Operator, night shift\",ldap,1,30,7,0,1\n");
  EXPECT_EQ(Out("lshmcusr -F name --filter names=nobody,hscroot"), "hscroot\n");
  EXPECT_EQ(Out("lshmcusr -F name --filter taskroles=hmcoperator"), "op 1\n");
  EXPECT_EQ(Out("lshmcusr -F name --filter \"names=op 1,resourceroles=ALL:\""),
            "No results were found.\n");
  EXPECT_EQ(Out("lshmcusr -t user -F name --filter names=nobody"), "No results were found.\n");
  EXPECT_TRUE(
      Out("lshmcusr")
          .starts_with(
              "name=hscroot,taskrole=hmcsuperadmin,description=HMC Super User,pwage=99999,"));
}

// Each bad line exits with status 1, prints nothing on stdout, and puts the reason on stderr
// directly followed by the command's usage.
TEST_F(AdminConsoleTest, ListingsRefuseBadLinesWithTheirUsage) {
  struct Case {
    const char* line;
    const char* reason;
    const char* usage;
  };
  for (const Case& c : {
           Case{"lshmcusr --filter name=hscroot", "An invalid filter was entered: name\n",
                "Usage: lshmcusr"},
           Case{"lshmcusr --filter hscroot", "The filter data is not valid: hscroot\n",
                "Usage: lshmcusr"},
           Case{"lshmcusr -t admins", "An invalid type was entered: admins\n", "Usage: lshmcusr"},
           Case{"lshmcfs --filter names=x", "An invalid filter was entered: names\n",
                "Usage: lshmcfs"},
           Case{"lshmcfs extra", "An invalid parameter was entered: extra\n", "Usage: lshmcfs"},
           Case{"lslicense -m sys1", "An invalid option was entered: -m\n", "Usage: lslicense"},
       }) {
    const shell::Outcome outcome = Run(c.line);
    EXPECT_EQ(outcome.status, 1) << c.line;
    EXPECT_EQ(outcome.out, "") << c.line;
    EXPECT_TRUE(outcome.err.starts_with(std::string(c.reason) + c.usage)) << c.line << "\n"
                                                                          << outcome.err;
  }
  // An unknown -F attribute also exits with status 1, but its message appears on stdout.
  const shell::Outcome attribute = Run("lshmcusr -F name,bogus");
  EXPECT_EQ(attribute.status, 1);
  EXPECT_EQ(attribute.out,
            "An invalid attribute was entered.  The invalid attribute is bogus.  Please correct "
            "your entry and retry the command.\n");
}

// A single record whose version comes from the world's base_version and whose acceptance is always
// 1.
TEST_F(AdminConsoleTest, LslicenseNamesTheProductAndTheMachine) {
  EXPECT_EQ(Out("lslicense"),
            "product=Hardware Management Console,version=V10R3,type_model=7063-CR1,"
            "serial_num=ABC1234,license_accepted=1\n");
  EXPECT_EQ(Out("lslicense -F license_accepted"), "1\n");
}

// The frozen 08:03:04 UTC plus the 120-minute offset prints as 10:03:04 with the zone's
// abbreviation; uptime's first field is the world's seconds to two decimals.
TEST_F(AdminConsoleTest, ShellAnswersTheClockAndUptimeInTheFormsAsked) {
  EXPECT_EQ(Out("date '+%Y-%m-%d %H:%M:%S %Z'"), "2024-05-01 10:03:04 CEST\n");
  EXPECT_EQ(Out("date '+%Z'"), "CEST\n");
  EXPECT_EQ(Out("cat /proc/uptime"), "90061.90 171117.61\n");
}

// ParseWorld refuses the whole world, and its error names each level from the world down to the
// installed field.
TEST(ConsoleWorldTest, RefusesAFixWithAnUnreadableInstallTime) {
  const auto world = ParseWorld(R"json({
    "console": {"hostname": "h", "serial_num": "s", "type_model": "t",
                "version": {"version": "1", "release": "2", "build_level": "3",
                            "base_version": "V1R2",
                            "fixes": [{"label": "MF1", "installed": "yesterday"}]}}
  })json");
  ASSERT_FALSE(world);
  EXPECT_EQ(world.error(),
            "world: console.version.fixes: fix MF1: installed: time \"yesterday\" is not of the "
            "form 2024-05-01T10:00:00Z");
}

}  // namespace
}  // namespace vantrel::hmcsim
