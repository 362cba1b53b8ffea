// vantrel-console end to end against the simulated console over real SSH: each
// command's text and JSON, a wrong password, an unknown system, an unreachable
// host, command-line mistakes, and no secret in anything it prints.

#include "cli/console_tool.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fmt/ranges.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli/cli_commands.h"
#include "fake_env.h"
#include "hmcsim/testing/test_process.h"
#include "manual_clock_env.h"
#include "test_support.h"

namespace vantrel::cli {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;
using vantrel::testing::StartSim;
using vantrel::testing::TempDir;

// This is the password the simulated console accepts. Run checks after every call, failures
// included, that neither stream contains it.
constexpr const char *kPassword = "s3cret pa$$";

// Two systems: "web 01" on sys-a can move to sys-b; "idle" is not running; the Virtual I/O
// Server vios1 cannot move.
constexpr const char *kWorldJson = R"json({
  "console": {
    "hostname": "hmc9", "serial_num": "ABC1234", "type_model": "7063-CR1",
    "version": {"version": "10", "release": "3", "service_pack": "1050",
                "build_level": "2306080311", "base_version": "V10R3"}
  },
  "managed_systems": [
    {"name": "sys-a", "type_model": "9009-22A", "serial_num": "78C3200",
     "memory": {"installed_mb": 65536, "available_mb": 32768},
     "processors": {"installed_units": 16, "available_units": 8},
     "partitions": [
       {"name": "vios1", "lpar_id": 1, "lpar_env": "vioserver", "state": "Running",
        "rmc_ipaddr": "10.0.0.1", "profiles": [{"name": "default"}]},
       {"name": "web 01", "lpar_id": 2, "state": "Running", "rmc_ipaddr": "10.0.0.2",
        "os_version": "AIX 7.3", "profiles": [{"name": "normal"}]},
       {"name": "idle", "lpar_id": 3, "profiles": [{"name": "default"}]}
     ]},
    {"name": "sys-b", "type_model": "9105-42A", "serial_num": "7812345",
     "memory": {"installed_mb": 65536, "available_mb": 32768},
     "processors": {"installed_units": 16, "available_units": 8},
     "partitions": [
       {"name": "vios2", "lpar_id": 1, "lpar_env": "vioserver", "state": "Running",
        "rmc_ipaddr": "10.0.1.1", "profiles": [{"name": "default"}]}
     ]}
  ]
})json";

// The variables the tool reads, and a clock that sleeps without taking time.
class ToolEnv final : public Env {
public:
  // Answers variable, file and home lookups from the given map through FakeEnv, and all time
  // questions from the manual clock. The tool under test sees only what each case sets.
  explicit ToolEnv(std::map<std::string, std::string> variables)
      : variables_(std::move(variables)) {}
  Result<std::string> ReadFile(const std::string &path) const override {
    return variables_.ReadFile(path);
  }
  std::optional<std::string>
  GetVariable(const std::string &name) const override {
    return variables_.GetVariable(name);
  }
  std::string HomeDirectory() const override {
    return variables_.HomeDirectory();
  }
  std::chrono::system_clock::time_point WallNow() const override {
    return clock_.WallNow();
  }
  std::chrono::steady_clock::time_point MonotonicNow() const override {
    return clock_.MonotonicNow();
  }
  // Sleeps go to the manual clock, which lets lpm migrate --wait pass its 10-second polls without
  // waiting them out.
  bool SleepUntil(std::chrono::steady_clock::time_point deadline,
                  const std::stop_token &stop) const override {
    return clock_.SleepUntil(deadline, stop);
  }

private:
  vantrel::testing::FakeEnv variables_;
  // Each sleep also waits a little real time, so that a move on the console
  // progresses.
  vantrel::testing::ManualClockEnv clock_{std::chrono::milliseconds(20)};
};

// What one run of the tool printed.
struct Ran {
  // Stays -1 until RunConsoleTool returns; Run overwrites it with the returned status.
  int status = -1;
  std::string out;
  std::string err;
};

// Rewinds first because the tool left the position at the end of what it wrote. It then reads 4096
// bytes at a time until fread returns 0.
std::string ReadBack(std::FILE *file) {
  std::rewind(file);
  std::string text;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
    text.append(buffer, n);
  return text;
}

class ConsoleToolTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Each test gets its own simulated console holding kWorldJson. A move lasts 100 ms, so a
    // --wait run ends after a few polls.
    auto options = vantrel::testing::SimOptions(kPassword);
    options.world_json = kWorldJson;
    options.migration_duration = std::chrono::milliseconds(100);
    server_ = StartSim(options);
    ASSERT_NE(server_, nullptr);
    // Writes the server's own host key line so host-key checking passes; the unknown-host-key case
    // swaps in an empty file.
    known_hosts_ = dir_.Write("known_hosts", server_->KnownHostsLine() + "\n");
  }
  void TearDown() override {
    // server_ stays null if the assertion in SetUp failed, so Stop is called only on a started
    // server.
    if (server_)
      server_->Stop();
  }

  // Gives the minimal working settings: the simulator's host and port, the user, kPassword and the
  // known_hosts file. HMC_INSECURE is absent, so the host key is checked. Failure cases copy this
  // map and change one entry.
  std::map<std::string, std::string> Variables() const {
    return {{"HMC_HOST", server_->host()},
            {"HMC_PORT", std::to_string(server_->port())},
            {"HMC_USERNAME", "hscroot"},
            {"HMC_PASSWORD", kPassword},
            {"HMC_KNOWN_HOSTS_FILE", known_hosts_}};
  }

  // Static so that callers can pass any variables, including none. Each run gets fresh temporary
  // files and a fresh ToolEnv, and both streams are read back before they are closed.
  static Ran Run(const std::vector<std::string_view> &arguments,
                 const std::map<std::string, std::string> &variables) {
    std::FILE *out = std::tmpfile();
    std::FILE *err = std::tmpfile();
    const ToolEnv env(variables);
    Ran ran;
    ran.status = RunConsoleTool(arguments, env, out, err);
    ran.out = ReadBack(out);
    ran.err = ReadBack(err);
    std::fclose(out);
    std::fclose(err);
    // Whatever happened, the password is in nothing the tool printed.
    EXPECT_THAT(ran.out, Not(HasSubstr(kPassword)));
    EXPECT_THAT(ran.err, Not(HasSubstr(kPassword)));
    return ran;
  }
  Ran Run(const std::vector<std::string_view> &arguments) const {
    return Run(arguments, Variables());
  }

  // Members are destroyed in reverse order, so server_ goes first and dir_, which holds the
  // known_hosts file, goes last.
  TempDir dir_;
  std::string known_hosts_;
  std::unique_ptr<hmcsim::Server> server_;
};

// The column gaps follow renderTable: "sys-a" is five wide, so "NAME" gets three blanks. The JSON
// keeps the world's partition order, and "idle", which has no state in kWorldJson, reads Not
// Activated.
TEST_F(ConsoleToolTest, ListsSystemsAndPartitionsAsTextAndJson) {
  const Ran systems = Run({"systems"});
  ASSERT_EQ(systems.status, kExitOk) << systems.err;
  EXPECT_THAT(systems.out, StartsWith("NAME   STATE      MTMS"));
  EXPECT_THAT(systems.out, HasSubstr("\nsys-a  Operating  9009-22A*78C3200"));

  const Ran lpars = Run({"lpars", "sys-a", "--json"});
  ASSERT_EQ(lpars.status, kExitOk) << lpars.err;
  const auto json = nlohmann::json::parse(lpars.out);
  ASSERT_EQ(json.size(), 3u);
  EXPECT_EQ(json[1]["name"], "web 01");
  EXPECT_EQ(json[1]["id"], 2);
  EXPECT_EQ(json[1]["state"], "Running");
  EXPECT_EQ(json[2]["state"], "Not Activated");
}

// health and summary report the two systems and the release given in kWorldJson's console entry;
// summary is checked in both forms.
TEST_F(ConsoleToolTest, ChecksAndSummarisesTheConsole) {
  const Ran health = Run({"health"});
  ASSERT_EQ(health.status, kExitOk) << health.err;
  EXPECT_THAT(health.out, HasSubstr("connectivity: OK\n"));
  EXPECT_THAT(health.out, HasSubstr("managed_systems: 2\n"));

  const Ran summary = Run({"summary", "--json"});
  ASSERT_EQ(summary.status, kExitOk) << summary.err;
  const auto json = nlohmann::json::parse(summary.out);
  EXPECT_EQ(json["managed_systems_count"], 2);
  EXPECT_EQ(json["version"]["release"], "3");
  EXPECT_THAT(Run({"summary"}).out, HasSubstr("managed_systems_count: 2\n"));
}

// The JSON form keeps the report's own field names. MachineType is the part of type_model
// "9009-22A" before the hyphen.
TEST_F(ConsoleToolTest, ReportsASystemsFirmware) {
  const Ran text = Run({"firmware", "sys-a"});
  ASSERT_EQ(text.status, kExitOk) << text.err;
  EXPECT_THAT(text.out, StartsWith("Firmware Report for sys-a (9009-22A*78C3200)\n"));
  EXPECT_THAT(text.out, HasSubstr("RECOMMENDATIONS:\n"));

  const Ran json = Run({"firmware", "sys-a", "--json"});
  ASSERT_EQ(json.status, kExitOk) << json.err;
  const auto report = nlohmann::json::parse(json.out);
  EXPECT_EQ(report["SystemName"], "sys-a");
  EXPECT_EQ(report["SystemFirmware"]["MachineType"], "9009");
  EXPECT_THAT(json.out, HasSubstr("\\u0026"));  // the Fix Central queries' ampersands
}

// Validates, moves with --wait, checks the partition on sys-b, then reads the finished state.
// Exactly two migrlpar lines ran across the validate, migrate and listing runs, and the name with
// a blank appears quoted in both.
TEST_F(ConsoleToolTest, MovesAPartitionAndFollowsIt) {
  const Ran valid = Run({"lpm", "validate", "sys-a", "web 01", "sys-b"});
  ASSERT_EQ(valid.status, kExitOk) << valid.err;
  EXPECT_THAT(valid.out, StartsWith("web 01 can move from sys-a to sys-b\n"));

  const Ran moved =
      Run({"lpm", "migrate", "sys-a", "web 01", "sys-b", "--wait", "--json"});
  ASSERT_EQ(moved.status, kExitOk) << moved.err;
  EXPECT_EQ(nlohmann::json::parse(moved.out)["completed"], true);

  const Ran on_target = Run({"lpars", "sys-b"});
  // The leading line feed and trailing blank show the name starts a row of the table, in the name
  // column.
  EXPECT_THAT(on_target.out, HasSubstr("\nweb 01 "));
  // The wait only read listings: nothing stopped the move it followed.
  std::vector<std::string> moves;
  for (const auto &command : server_->ExecutedCommands()) {
    if (command.line.starts_with("migrlpar"))
      moves.push_back(command.line);
  }
  EXPECT_THAT(moves,
              ElementsAre("migrlpar -o v -m sys-a -t sys-b -p \"web 01\"",
                          "migrlpar -o m -m sys-a -t sys-b -p \"web 01\""));

  const Ran status = Run({"lpm", "status", "sys-a", "web 01", "sys-b"});
  ASSERT_EQ(status.status, kExitOk) << status.err;
  // This is the completed form from StatusText, which prints no state word.
  EXPECT_EQ(status.out, "web 01 has moved from sys-a to sys-b\n");
  const Ran json = Run({"lpm", "status", "sys-a", "web 01", "sys-b", "--json"});
  EXPECT_EQ(nlohmann::json::parse(json.out)["state"], "Completed");
}

TEST_F(ConsoleToolTest, FailuresPrintOneLineAndExitNonZero) {
  auto wrong_password = Variables();
  wrong_password["HMC_PASSWORD"] = "not it";
  auto no_host_key = Variables();
  no_host_key["HMC_KNOWN_HOSTS_FILE"] = dir_.Write("empty_known_hosts", "");
  auto unreachable = Variables();
  // Port 1 with a 2-second connection timeout keeps the failed connect short.
  unreachable["HMC_PORT"] = "1"; // nothing listens there
  unreachable["HMC_TIMEOUT"] = "2";
  auto no_user = Variables();
  no_user.erase("HMC_USERNAME");
  auto bad_port = Variables();
  bad_port["HMC_PORT"] = "twenty-two";

  // Each case names the expected exit status and a fragment of the message. Command-line mistakes
  // expect status 2; settings, connection and console failures, a missing HMC_USERNAME among them,
  // expect 1.
  const struct {
    std::string name;
    std::vector<std::string_view> arguments;
    std::map<std::string, std::string> variables;
    int status;
    std::string message_part;
  } cases[] = {
      {"wrong password",
       {"systems"},
       wrong_password,
       kExitFailed,
       "unable to authenticate"},
      {"unknown host key",
       {"systems"},
       no_host_key,
       kExitFailed,
       "is not listed in"},
      {"unreachable host",
       {"systems"},
       unreachable,
       kExitFailed,
       "failed to connect to HMC"},
      {"unknown system",
       {"lpars", "no-such-system"},
       Variables(),
       kExitFailed,
       "no-such-system"},
      {"firmware of an unknown system",
       {"firmware", "no-such-system"},
       Variables(),
       kExitFailed,
       "failed to get system firmware"},
      {"partition that cannot move",
       {"lpm", "validate", "sys-a", "vios1", "sys-b"},
       Variables(),
       kExitFailed,
       "vios1 cannot move from sys-a to sys-b"},
      {"no user", {"systems"}, no_user, kExitFailed, "HMC_USERNAME is not set"},
      {"unreadable port",
       {"systems"},
       bad_port,
       kExitFailed,
       "HMC_PORT is not a whole number"},
      {"no command", {}, Variables(), kExitUsage, "no command given"},
      {"unknown command",
       {"reboot-everything"},
       Variables(),
       kExitUsage,
       "unknown command 'reboot-everything'"},
      {"missing operand",
       {"lpars"},
       Variables(),
       kExitUsage,
       "lpars takes 1 operand(s), 0 given"},
      {"unknown flag",
       {"systems", "--force"},
       Variables(),
       kExitUsage,
       "unknown flag --force"},
      {"flag of another command",
       {"systems", "--wait"},
       Variables(),
       kExitUsage,
       "systems does not take --wait"},
      {"unknown log level",
       {"systems", "--verbose=loud"},
       Variables(),
       kExitUsage,
       "unknown log level \"loud\" for --verbose"},
  };
  // For every case, standard output is empty and standard error holds exactly one line with the
  // tool's prefix, as Fail and oneLine produce.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const Ran ran = Run(c.arguments, c.variables);
    EXPECT_EQ(ran.status, c.status);
    EXPECT_EQ(ran.out, "");
    EXPECT_THAT(ran.err, StartsWith("vantrel-console: error: "));
    EXPECT_THAT(ran.err, HasSubstr(c.message_part));
    EXPECT_EQ(std::count(ran.err.begin(), ran.err.end(), '\n'), 1) << ran.err;
  }
}

// --verbose writes the client's log to standard error, one JSON line each, beside the normal
// output; the password (checked by Run) is in none of them.
TEST_F(ConsoleToolTest, VerboseWritesTheClientsLogToStandardError) {
  // Without --verbose the log level stays off, so a successful run leaves err empty.
  const Ran quiet = Run({"systems"});
  ASSERT_EQ(quiet.status, kExitOk) << quiet.err;
  EXPECT_EQ(quiet.err, "");

  // Every line on err must parse as JSON, and standard output must match the quiet run. The
  // console command is logged at debug and its output only at trace, so plain --verbose shows no
  // console output entry.
  for (const std::string_view flag : {"--verbose", "--verbose=trace"}) {
    SCOPED_TRACE(flag);
    const Ran verbose = Run({"systems", flag});
    ASSERT_EQ(verbose.status, kExitOk) << verbose.err;
    EXPECT_EQ(verbose.out, quiet.out);
    std::vector<nlohmann::json> lines;
    std::istringstream stream(verbose.err);
    for (std::string line; std::getline(stream, line);) {
      lines.push_back(nlohmann::json::parse(line));
    }
    // Finds the entry for the console command; its exit_status of 0 belongs to the listing the
    // systems command ran.
    const auto command = std::ranges::find_if(lines, [](const nlohmann::json &line) {
      return line["@message"] == "console command";
    });
    ASSERT_NE(command, lines.end()) << verbose.err;
    EXPECT_EQ((*command)["@level"], "debug");
    EXPECT_EQ((*command)["@module"], "vantrel.console");
    EXPECT_EQ((*command)["exit_status"], 0);
    const bool has_output = std::ranges::any_of(lines, [](const nlohmann::json &line) {
      return line["@message"] == "console output";
    });
    EXPECT_EQ(has_output, flag == "--verbose=trace");
  }
}

TEST_F(ConsoleToolTest, EveryCommandHasHelp) {
  // With no variables at all, a settings read would fail with status 1, so status 0 shows the
  // overview is printed before settings are read.
  const Ran overview = Run({"--help"}, {});
  ASSERT_EQ(overview.status, kExitOk);
  // Every summary in the table must appear in the overview, and each command's own --help must
  // start with its usage line.
  for (const Command &command : AllCommands()) {
    std::vector<std::string_view> arguments(command.path.begin(),
                                            command.path.end());
    SCOPED_TRACE(fmt::format("{}", fmt::join(arguments, " ")));
    EXPECT_THAT(overview.out, HasSubstr(std::string(command.summary)));
    arguments.push_back("--help");
    const Ran help = Run(arguments, {}); // help needs no console
    EXPECT_EQ(help.status, kExitOk);
    EXPECT_THAT(help.out, StartsWith("Usage: vantrel-console " +
                                     std::string(command.path[0])));
  }
}

// The installed program itself: exit status and standard error as a script sees
// them.
TEST_F(ConsoleToolTest, TheProgramExitsWithTheToolsStatus) {
  // Runs the built binary as a child process with the test's variables as its environment, so the
  // exit status and standard error checked are the ones a script gets.
  std::vector<std::string> environment;
  for (const auto &[name, value] : Variables())
    environment.push_back(name + "=" + value);
  const auto listed = hmcsim::testing::RunProcess(
      {VANTREL_CONSOLE_BINARY, "systems", "--json"}, environment, "/");
  EXPECT_EQ(listed.status, kExitOk) << listed.err;
  EXPECT_EQ(nlohmann::json::parse(listed.out).size(), 2u);
  const auto failed = hmcsim::testing::RunProcess(
      {VANTREL_CONSOLE_BINARY, "lpars"}, environment, "/");
  // A missing operand ends the process with status 2 before any connection is made.
  EXPECT_EQ(failed.status, kExitUsage);
  EXPECT_THAT(failed.err,
              StartsWith("vantrel-console: error: lpars takes 1 operand(s)"));
}

} // namespace
} // namespace vantrel::cli
