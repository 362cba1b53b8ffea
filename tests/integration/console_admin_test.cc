// The console administration queries against the simulated console over real SSH: the exact
// command lines, the values read back, empty answers, console errors, the time-zone
// fallback, the health check and the summary. The world is defined here, so every expected
// value below is exact.

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "consoleclient/console_admin/fixes.h"
#include "consoleclient/console_admin/health_summary.h"
#include "consoleclient/console_admin/network_time.h"
#include "consoleclient/console_admin/users_security.h"
#include "consoleclient/session/client.h"
#include "consoleclient/session/errors.h"
#include "connected_sim_test.h"
#include "test_support.h"

namespace vantrel::console {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// A frozen console two hours east of UTC, up for a day, an hour, a minute and 1.9 seconds,
// with two current fixes and an old-style one, time servers and two users; it manages one
// system.
constexpr const char* kConsoleAdminWorldJson = R"json({
  "console": {
    "hostname": "hmc9",
    "domain": "lab.example",
    "interfaces": [{"name": "eth0", "ipaddr": "0.0.0.0", "netmask": "255.255.255.0"},
                   {"name": "eth1", "ipaddr": "10.1.2.3", "netmask": "255.255.0.0",
                    "lpar_communication": true}],
    "gateway": "10.1.0.1",
    "nameservers": ["10.1.2.53", "10.1.2.54"],
    "ntp_servers": ["ntp1.lab.example", "ntp2.lab.example"],
    "ntp_enabled": true,
    "serial_num": "ABC1234",
    "type_model": "7063-CR1",
    "version": {"version": "10", "release": "3", "service_pack": "1050",
                "build_level": "2306080311", "base_version": "V10R3",
                "fixes": [{"label": "MF70432", "description": "HMC V10R3 M1050",
                           "installed": "2024-04-30T22:30:00Z"},
                          {"label": "MF70535", "description": "iFix for HMC V10R3 M1050",
                           "prereqs": ["MF70432"]},
                          "MH01454: Required fix for HMC V8R8.2.0 (11-05-2014)"]},
    "clock": {"time_zone": "CEST", "timezone": "Europe/Warsaw", "utc_offset_minutes": 120,
              "fixed_time": "2024-05-01T08:03:04Z"},
    "uptime_seconds": 90061.9,
    "users": [{"name": "hscroot", "taskrole": "hmcsuperadmin",
               "description": "HMC Super User"},
              {"name": "op $1", "taskrole": "hmcoperator", "resourcerole": "sys1res",
               "description": "Operator, night shift", "authentication_type": "ldap",
               "passwd_expires": true, "session_timeout": 30, "min_pwdage": 7,
               "remote_access": false, "locked": true}]
  },
  "managed_systems": [{"name": "sys1", "type_model": "9009-22A", "serial_num": "78C3200"}]
})json";

// Checks the console administration queries against a console simulated from the world defined in
// this file, connected over SSH by ConnectedSimTest, which clears the command record before each
// test. Each test calls the query functions with client(), then compares what they return or the
// exact command lines from Lines() or ExecutedCommands(). Answer stages a forced reply for command
// lines starting with a prefix, held until the knobs are cleared, so one command can fail or
// answer empty while the rest of the world answers as defined. Error texts are compared in full,
// with ConsoleAdminCommandFailure building those of commands that exit with status 1.
constexpr std::string_view kUserFields =
    "name,taskrole,resourcerole,description,authentication_type,passwd_expires,"
    "session_timeout,min_pwdage,remote_access,locked";

// The error of a failed call, or nullopt when it succeeded.
template <typename T>
std::optional<Error> ConsoleAdminErrorOf(const Result<T>& result) {
  // Success gives nullopt, so the table in ConsoleErrorsSurfaceWithTheirText can hold each call's
  // outcome and ASSERT_TRUE on it means the call failed.
  if (result) return std::nullopt;
  return result.error();
}

std::chrono::sys_seconds utc(int y, unsigned mo, unsigned d, int h, int mi, int s) {
  // For example utc(2024, 5, 1, 8, 3, 4) is the world's fixed time, which reads 10:03:04 at the
  // console's offset of 120 minutes.
  return std::chrono::sys_days{std::chrono::year{y} / mo / d} + std::chrono::hours{h} +
         std::chrono::minutes{mi} + std::chrono::seconds{s};
}

// The text of a command failure as the operation reports it: its own words, then the
// client's account of the command with the console's message at the end.
std::string ConsoleAdminCommandFailure(std::string_view failure, std::string_view line,
                                       std::string_view console_message) {
  // For example a failed date read gives "failed to get HMC timezone: HMC command failed: date
  // '+%Z': Process exited with status 1: date: cannot read the clock"; the status is fixed at 1
  // because every caller stages its failure with 1.
  return fmt::format("{}: HMC command failed: {}: Process exited with status 1: {}", failure, line,
                     console_message);
}

class ConsoleAdminTest : public ConnectedSimTest {
 protected:
  // Every test in this fixture runs on the world above.
  ConsoleAdminTest() : ConnectedSimTest(kConsoleAdminWorldJson) {}

  // The console's answer to lines starting with `prefix`, until the knobs are cleared.
  void Answer(std::string prefix, int status, std::string out) {
    // Only stdout carries text, so staged console messages arrive on standard output; the same
    // knob serves failing answers and empty successful ones.
    server_->AddForcedFailure({.line_prefix = std::move(prefix),
                               .exit_status = status,
                               .stdout_text = std::move(out),
                               .stderr_text = ""});
  }
};

// Checks the command lines each query sends, not the values it returns.
TEST_F(ConsoleAdminTest, EachQuerySendsItsExactCommandLine) {
  const struct {
    std::string name;
    std::function<bool()> call;
    std::vector<std::string> lines;
  } cases[] = {
      {"GetHMCNetworkInfo", [&] { return GetHMCNetworkInfo(client()).has_value(); }, {"lshmc -n"}},
      {"ListHMCFixes", [&] { return ListHMCFixes(client()).has_value(); }, {"lshmc -V"}},
      {"GetHMCFix",
       [&] { return GetHMCFix(client(), "MF70535").has_value(); },
       {"lshmcfs -F label,instdate,status,type,desc,prereq --filter \"label=MF70535\""}},
      {"GetHMCFixLevel", [&] { return GetHMCFixLevel(client()).has_value(); }, {"lshmc -v"}},
      {"GetHMCBuildLevel", [&] { return GetHMCBuildLevel(client()).has_value(); }, {"lshmc -V"}},
      {"ListInstalledCorrectiveServicePackages",
       [&] { return ListInstalledCorrectiveServicePackages(client()).has_value(); },
       {"lshmc -l"}},
      {"GetHMCUptime", [&] { return GetHMCUptime(client()).has_value(); }, {"cat /proc/uptime"}},
      {"GetHMCDateTime",
       [&] { return GetHMCDateTime(client()).has_value(); },
       {"date '+%Y-%m-%d %H:%M:%S %Z'"}},
      {"GetHMCTimeZone",
       [&] { return GetHMCTimeZone(client()).has_value(); },
       {"lshmc -n -F timezone"}},
      {"ListHMCUsers",
       [&] { return ListHMCUsers(client()).has_value(); },
       {"lshmcusr -F name,taskrole,resourcerole,description,authentication_type,"
        "passwd_expires,session_timeout,remote_access"}},
      {"GetHMCUser",
       [&] { return GetHMCUser(client(), "op $1").has_value(); },
       {fmt::format("lshmcusr -F {} --filter \"names=op \\$1\"", kUserFields)}},
      {"GetHMCLicenseInfo", [&] { return GetHMCLicenseInfo(client()).has_value(); }, {"lslicense"}},
      {"GetHMCSecuritySettings",
       [&] { return GetHMCSecuritySettings(client()).has_value(); },
       {"lshmc -S"}},
      {"GetHMCRemoteAccessConfig",
       [&] { return GetHMCRemoteAccessConfig(client()).has_value(); },
       {"lshmc -r"}},
      {"GetHMCSSHKeys", [&] { return GetHMCSSHKeys(client()).has_value(); }, {"lshmc -k"}},
      {"CheckHMCHealth",
       [&] { return CheckHMCHealth(client()).Probe.has_value(); },
       {"echo OK", "lshmc -V", "cat /proc/uptime", "lssyscfg -r sys -F name"}},
      // The identity reads the machine from the VPD, as lshmc -n does not name it.
      {"HMCSummary",
       [&] { return !HMCSummary(client()).empty(); },
       {"lshmc -V", "lshmc -n", "lshmc -v", "lshmc -V", "lshmc -n", "cat /proc/uptime",
        "lssyscfg -r sys -F name", "lshmc -V"}},
  };
  // The expected lines are compared as a whole sequence with repeats, such as the three lshmc -V
  // of HMCSummary, so a reordered or dropped query fails the test.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared before each call so Lines() holds only that call's commands, in the order sent.
    server_->ClearRecord();
    EXPECT_TRUE(c.call());
    EXPECT_EQ(Lines(), c.lines);
  }
}

TEST_F(ConsoleAdminTest, NetworkInfoListsEveryInterfaceAndTheServers) {
  auto network = GetHMCNetworkInfo(client());
  ASSERT_TRUE(network) << network.error().message();
  const HMCNetworkInfo want = {.Hostname = "hmc9",
                               .DomainName = "lab.example",
                               .IPAddress = "0.0.0.0,10.1.2.3",
                               .SubnetMask = "255.255.255.0,255.255.0.0",
                               .Gateway = "10.1.0.1",
                               .DNSServers = {"10.1.2.53", "10.1.2.54"},
                               .NTPServers = {"ntp1.lab.example", "ntp2.lab.example"},
                               .NTPEnabled = true,
                               .IPv6Enabled = false,
                               .IPv6Address = "",
                               .FirewallEnabled = true};
  EXPECT_EQ(*network, want);
}

TEST_F(ConsoleAdminTest, FixesComeFromTheVersionAndTheFixListing) {
  // The world lists three entries, and only the two labelled MF70432 and MF70535 come back.
  auto fixes = ListHMCFixes(client());
  ASSERT_TRUE(fixes) << fixes.error().message();
  // The old-style "MH01454: ..." line has no " - " and is not read.
  ASSERT_EQ(fixes->size(), 2u);
  EXPECT_EQ((*fixes)[0].Label, "MF70432");
  EXPECT_EQ((*fixes)[0].Type, "ServicePack");
  EXPECT_EQ((*fixes)[1].Label, "MF70535");
  EXPECT_EQ((*fixes)[1].Description, "iFix for HMC V10R3 M1050");
  EXPECT_EQ((*fixes)[1].Type, "iFix");
  EXPECT_EQ((*fixes)[1].Status, "installed");

  // The single lookup reads the listing's label, date, status, type, description and prerequisite
  // fields.
  auto fix = GetHMCFix(client(), "MF70535");
  ASSERT_TRUE(fix) << fix.error().message();
  EXPECT_EQ(fix->Label, "MF70535");
  EXPECT_EQ(fix->Type, "iFix");
  EXPECT_EQ(fix->InstallDate, kZeroTime);  // the console cannot say when
  EXPECT_THAT(fix->Prereqs, ElementsAre("MF70432"));

  // The world installed MF70432 at 22:30 UTC on April 30; at +120 minutes that is 00:30 on May 1,
  // and that wall-clock time is expected as if it were UTC, two hours late.
  auto dated = GetHMCFix(client(), "MF70432");
  ASSERT_TRUE(dated) << dated.error().message();
  // Printed in the console's local time without a zone, which reads as UTC.
  EXPECT_EQ(dated->InstallDate, utc(2024, 5, 1, 0, 30, 0));
  EXPECT_THAT(dated->Prereqs, IsEmpty());

  // The build level is the world's build_level string unchanged.
  auto build = GetHMCBuildLevel(client());
  ASSERT_TRUE(build) << build.error().message();
  EXPECT_EQ(*build, "2306080311");
}

TEST_F(ConsoleAdminTest, NamesThatMatchNothingAreNotFound) {
  // The shell's special characters reach the console as given, and nothing matches them.
  auto fix = GetHMCFix(client(), "MF`x` $y");
  // The lookup reaches the console and comes back not found rather than failing on the special
  // characters.
  ASSERT_FALSE(fix);
  EXPECT_EQ(fix.error().message(), "fix MF`x` $y not found");
  // A double quote is refused before anything is sent, which is why the record below holds two
  // commands for three lookups.
  auto user = GetHMCUser(client(), "nobody \\ \"");
  ASSERT_FALSE(user);
  EXPECT_EQ(user.error().message(),
            "failed to get HMC user nobody \\ \": user name holds a double quote, which would "
            "end the console filter");
  auto absent = GetHMCUser(client(), "nobody $HOME");
  ASSERT_FALSE(absent);
  EXPECT_EQ(absent.error().message(), "HMC user nobody $HOME not found");
  // words holds each command's arguments as the console received them.
  const auto commands = server_->ExecutedCommands();
  ASSERT_EQ(commands.size(), 2u);
  // The backticks and the dollar sign arrive unexpanded inside the filter argument.
  EXPECT_EQ(commands[0].words.back(), "label=MF`x` $y");
  // GetHMCUser sends the dollar sign escaped, as "names=op \$1" in the command-line table shows,
  // yet the console receives plain "$HOME".
  EXPECT_EQ(commands[1].words.back(), "names=nobody $HOME");
}

TEST_F(ConsoleAdminTest, UsersAreReadWithTheirRolesAndSettings) {
  // The listing asks for eight fields, kUserFields without min_pwdage and locked.
  auto users = ListHMCUsers(client());
  ASSERT_TRUE(users) << users.error().message();
  ASSERT_EQ(users->size(), 2u);
  EXPECT_EQ((*users)[0].Name, "hscroot");
  EXPECT_THAT((*users)[0].TaskRoles, ElementsAre("hmcsuperadmin"));
  // hscroot has no resourcerole in the world, yet its resource roles read back as "ALL:".
  EXPECT_THAT((*users)[0].ResourceRoles, ElementsAre("ALL:"));
  EXPECT_TRUE((*users)[0].RemoteAccess);
  // The list asks for neither age nor lock.
  EXPECT_EQ((*users)[1].MinPwdAge, 0);
  EXPECT_FALSE((*users)[1].Locked);

  // The single-user query asks for all ten fields of kUserFields, so the same user now shows age 7
  // and the lock.
  auto user = GetHMCUser(client(), "op $1");
  ASSERT_TRUE(user) << user.error().message();
  EXPECT_EQ(user->Name, "op $1");
  EXPECT_EQ(user->Description, "Operator, night shift");
  EXPECT_THAT(user->TaskRoles, ElementsAre("hmcoperator"));
  EXPECT_THAT(user->ResourceRoles, ElementsAre("sys1res"));
  EXPECT_EQ(user->AuthenticationMode, "ldap");
  EXPECT_TRUE(user->PasswordExpires);
  EXPECT_EQ(user->SessionTimeout, 30);
  EXPECT_EQ(user->MinPwdAge, 7);
  EXPECT_TRUE(user->Locked);
  EXPECT_FALSE(user->RemoteAccess);
}

TEST_F(ConsoleAdminTest, TimeUptimeAndSettingsAreRead) {
  auto uptime = GetHMCUptime(client());
  ASSERT_TRUE(uptime) << uptime.error().message();
  // 90061.9 seconds is one day of 86400 plus 3661 seconds, printed as 1:01:01; the 0.9 is dropped
  // rather than rounded up.
  EXPECT_EQ(*uptime, "1 day, 1:01:01");

  auto now = GetHMCDateTime(client());
  ASSERT_TRUE(now) << now.error().message();
  EXPECT_EQ(*now, utc(2024, 5, 1, 8, 3, 4));  // 10:03:04 CEST

  auto license = GetHMCLicenseInfo(client());
  ASSERT_TRUE(license) << license.error().message();
  // License, security and remote access settings come back as keyed values, each checked here
  // through one key.
  EXPECT_EQ(license->Get("type_model"), "7063-CR1");
  auto security = GetHMCSecuritySettings(client());
  ASSERT_TRUE(security) << security.error().message();
  EXPECT_EQ(security->Get("firewall"), "enabled");
  auto remote = GetHMCRemoteAccessConfig(client());
  ASSERT_TRUE(remote) << remote.error().message();
  EXPECT_EQ(remote->Get("xntpserver"), "ntp1.lab.example,ntp2.lab.example");

  auto keys = GetHMCSSHKeys(client());
  ASSERT_TRUE(keys) << keys.error().message();
  // Three key types are listed although the world names no keys, and the ed25519 entry holds a
  // full key line starting with its type.
  ASSERT_EQ(keys->size(), 3u);
  EXPECT_THAT(keys->at("ssh-ed25519"), StartsWith("ssh-ed25519 AAAA"));

  // A console lists its locale for -l.
  auto corrective = ListInstalledCorrectiveServicePackages(client());
  ASSERT_TRUE(corrective) << corrective.error().message();
  EXPECT_THAT(*corrective, ElementsAre("locale=en_US.UTF-8"));
}

TEST_F(ConsoleAdminTest, TimeZoneFallsBackToTheShellsAbbreviation) {
  auto zone = GetHMCTimeZone(client());
  ASSERT_TRUE(zone) << zone.error().message();
  // With the timezone field answered, the world's Europe/Warsaw is returned and the abbreviation
  // is not used.
  EXPECT_EQ(*zone, "Europe/Warsaw");

  const std::string refused =
      "An invalid attribute was entered.  The invalid attribute is timezone.  Please correct "
      "your entry and retry the command.";
  // With the timezone field refused by a status-1 answer, the query runs date '+%Z' next and
  // returns CEST from the world's clock.
  Answer("lshmc -n -F timezone", 1, refused + "\n");
  // Cleared after staging and before the call so the record holds only the two lines of the
  // fallback.
  server_->ClearRecord();
  auto fallback = GetHMCTimeZone(client());
  ASSERT_TRUE(fallback) << fallback.error().message();
  EXPECT_EQ(*fallback, "CEST");
  EXPECT_EQ(Lines(), (std::vector<std::string>{"lshmc -n -F timezone", "date '+%Z'"}));

  // The prefix "date" also matches date '+%Z', so now both steps fail; the error names only the
  // second command, with no trace of the first refusal.
  Answer("date", 1, "date: cannot read the clock\n");
  auto failed = GetHMCTimeZone(client());
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error().message(),
            ConsoleAdminCommandFailure("failed to get HMC timezone", "date '+%Z'",
                                       "date: cannot read the clock"));
  // Is matches the error's kind beyond its text; the wrapping with the operation's wording keeps
  // the ErrCommandFailed kind.
  EXPECT_TRUE(Is(failed.error(), ErrCommandFailed()));
}

TEST_F(ConsoleAdminTest, ConsoleErrorsSurfaceWithTheirText) {
  const std::string message = "HSCL350B The user does not have the appropriate authority.";
  // Three prefixes cover four calls, since both user queries start with lshmcusr.
  Answer("lshmcusr", 1, message + "\n");
  Answer("lshmc -S", 1, message + "\n");
  // "date" here also catches the longer line of GetHMCDateTime.
  Answer("date", 1, message + "\n");
  const struct {
    std::string name;
    std::optional<Error> error;
    std::string want;
  } cases[] = {
      {"ListHMCUsers", ConsoleAdminErrorOf(ListHMCUsers(client())),
       ConsoleAdminCommandFailure(
           "failed to list HMC users",
           "lshmcusr -F name,taskrole,resourcerole,description,authentication_type,"
           "passwd_expires,session_timeout,remote_access",
           message)},
      {"GetHMCUser", ConsoleAdminErrorOf(GetHMCUser(client(), "hscroot")),
       ConsoleAdminCommandFailure(
           "failed to get HMC user hscroot",
           fmt::format("lshmcusr -F {} --filter \"names=hscroot\"", kUserFields), message)},
      {"GetHMCSecuritySettings", ConsoleAdminErrorOf(GetHMCSecuritySettings(client())),
       ConsoleAdminCommandFailure("failed to get HMC security settings", "lshmc -S", message)},
      {"GetHMCDateTime", ConsoleAdminErrorOf(GetHMCDateTime(client())),
       ConsoleAdminCommandFailure("failed to get HMC date/time", "date '+%Y-%m-%d %H:%M:%S %Z'",
                                  message)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.error);
    // Each error is the operation's wording, the full command line, then the console's message
    // without its trailing newline.
    EXPECT_EQ(c.error->message(), c.want);
    EXPECT_TRUE(Is(*c.error, ErrCommandFailed()));
  }
}

TEST_F(ConsoleAdminTest, EmptyAnswersGiveEmptyListsOrTheirOwnErrors) {
  // "No results were found." with status 0 counts as an empty listing, not as one user named by
  // that text.
  Answer("lshmcusr", 0, "No results were found.\n");
  Answer("lshmc -V", 0, "");
  Answer("lshmc -k", 0, "");
  Answer("cat /proc/uptime", 0, "");
  // A lone newline from date parses as empty text, as the expected message quotes an empty value.
  Answer("date", 0, "\n");
  Answer("lshmcfs", 0, "");

  auto users = ListHMCUsers(client());
  ASSERT_TRUE(users) << users.error().message();
  EXPECT_THAT(*users, IsEmpty());
  auto user = GetHMCUser(client(), "hscroot");
  // An empty listing under a filter is a not-found, worded without the "failed to" prefix, rather
  // than a command error.
  ASSERT_FALSE(user);
  EXPECT_EQ(user.error().message(), "HMC user hscroot not found");
  auto fix = GetHMCFix(client(), "MF70432");
  ASSERT_FALSE(fix);
  EXPECT_EQ(fix.error().message(), "fix MF70432 not found");
  auto fixes = ListHMCFixes(client());
  ASSERT_TRUE(fixes) << fixes.error().message();
  EXPECT_THAT(*fixes, IsEmpty());
  auto keys = GetHMCSSHKeys(client());
  ASSERT_TRUE(keys) << keys.error().message();
  EXPECT_THAT(*keys, IsEmpty());

  // Uptime and date have no empty form: their parsers reject the empty answers with their own
  // messages, the uptime one ending with nothing after the colon.
  auto uptime = GetHMCUptime(client());
  ASSERT_FALSE(uptime);
  EXPECT_EQ(uptime.error().message(), "invalid uptime format: ");
  auto now = GetHMCDateTime(client());
  ASSERT_FALSE(now);
  EXPECT_THAT(now.error().message(), StartsWith("failed to parse HMC date/time: cannot read \"\""));
}

TEST_F(ConsoleAdminTest, HealthCheckReportsEachPartAndFailsOnlyWithoutConnectivity) {
  const HMCHealth healthy = CheckHMCHealth(client());
  ASSERT_TRUE(healthy.Probe) << healthy.Probe.error().message();
  // The version check renders version 10, release 3 and service pack 1050 as "V10 R3 SP1050";
  // managed_systems counts the world's one system.
  EXPECT_EQ(healthy.Checks, (std::map<std::string, std::string>{
                                {"connectivity", "OK"},
                                {"version", "V10 R3 SP1050"},
                                {"uptime", "1 day, 1:01:01"},
                                {"managed_systems", "1"},
                            }));

  // A failing version command turns only that check into UNKNOWN; the probe still succeeds and the
  // other checks keep their values.
  Answer("lshmc -V", 1, "HSCL0001 busy\n");
  const HMCHealth no_version = CheckHMCHealth(client());
  ASSERT_TRUE(no_version.Probe) << no_version.Probe.error().message();
  EXPECT_EQ(no_version.Checks.at("version"), "UNKNOWN");
  EXPECT_EQ(no_version.Checks.at("uptime"), "1 day, 1:01:01");

  // The lshmc -V answer is still staged; once echo OK fails, the check sends no other command, as
  // the single recorded line shows.
  Answer("echo OK", 1, "HSCL0001 busy\n");
  server_->ClearRecord();
  const HMCHealth offline = CheckHMCHealth(client());
  EXPECT_EQ(offline.Checks, (std::map<std::string, std::string>{{"connectivity", "FAILED"}}));
  ASSERT_FALSE(offline.Probe);
  // The probe error is the client's command failure alone, with no operation wording in front.
  EXPECT_EQ(offline.Probe.error().message(),
            "HMC command failed: echo OK: Process exited with status 1: HSCL0001 busy");
  EXPECT_TRUE(Is(offline.Probe.error(), ErrCommandFailed()));
  EXPECT_EQ(Lines(), std::vector<std::string>{"echo OK"});
}

TEST_F(ConsoleAdminTest, SummaryCollectsWhatTheConsoleAnswers) {
  const HMCSummaryMap summary = HMCSummary(client());
  const HMCSummaryMap want = {
      {"version", HMCSummarySection{{"version", std::string("10")},
                                    {"release", std::string("3")},
                                    {"service_pack", std::string("1050")},
                                    {"build_level", std::string("2306080311")}}},
      {"info", HMCSummarySection{{"name", std::string("hmc9")},
                                 {"hostname", std::string("hmc9")},
                                 {"ip_address", std::string("10.1.2.3")},
                                 {"serial_number", std::string("ABC1234")},
                                 {"mtms", std::string("7063-CR1*ABC1234")}}},
      {"network",
       HMCSummarySection{
           {"hostname", std::string("hmc9")},
           {"domain", std::string("lab.example")},
           {"ip_address", std::string("0.0.0.0,10.1.2.3")},
           {"subnet_mask", std::string("255.255.255.0,255.255.0.0")},
           {"gateway", std::string("10.1.0.1")},
           {"dns_servers", std::vector<std::string>{"10.1.2.53", "10.1.2.54"}},
           {"ntp_enabled", true},
           {"ntp_servers", std::vector<std::string>{"ntp1.lab.example", "ntp2.lab.example"}}}},
      {"uptime", std::string("1 day, 1:01:01")},
      {"managed_systems_count", std::int64_t{1}},
      {"installed_fixes_count", std::int64_t{2}},
  };
  EXPECT_EQ(summary, want);
}

TEST_F(ConsoleAdminTest, SummaryLeavesOutWhatFailed) {
  // A failing lshmc -V drops both version and the fix count, which also reads lshmc -V; uptime
  // goes because "garbage" does not parse.
  Answer("lshmc -V", 1, "HSCL0001 busy\n");
  Answer("cat /proc/uptime", 0, "garbage");
  const HMCSummaryMap summary = HMCSummary(client());
  EXPECT_FALSE(summary.contains("version"));
  EXPECT_FALSE(summary.contains("installed_fixes_count"));
  EXPECT_FALSE(summary.contains("uptime"));
  // The identity does without its version.
  EXPECT_TRUE(summary.contains("info"));
  EXPECT_TRUE(summary.contains("network"));
  // lssyscfg is untouched by the staged answers, so the count still holds int64 1.
  EXPECT_EQ(summary.at("managed_systems_count"), HMCSummaryValue{std::int64_t{1}});
}

}  // namespace
}  // namespace vantrel::console
