// The vantrel-hmcsim program: arguments, the "listening on" line, and a clean stop.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "hmcsim/testing/test_client.h"
#include "hmcsim/testing/test_process.h"

namespace vantrel::hmcsim {
namespace {

using namespace std::chrono_literals;
using testing::RunningProcess;
using testing::TempDir;

// Creates or truncates the file and writes the content exactly as given.
void WriteFile(const std::string& path, const std::string& content) {
  std::ofstream(path) << content;
}

// The parameter is the signal number used to stop the program, so the same scenario runs once per
// stop signal.
class ProgramTest : public ::testing::TestWithParam<int> {};

TEST_P(ProgramTest, ServesUntilSignalledThenExitsCleanly) {
  const TempDir directory;
  const std::string password_file = directory.path() + "/password";
  const std::string host_key = directory.path() + "/host_key";
  // The second line checks that only the first line of the file is taken as the password; the
  // login below uses "s3cret" alone.
  WriteFile(password_file, "s3cret\nthe second line is not part of it\n");

  // Port 0 lets the OS pick a free port, which the program must report. The host key file does not
  // exist yet; the program is expected to create it.
  std::optional<RunningProcess> program = RunningProcess::Spawn(
      {HMCSIM_PROGRAM, "--listen", "127.0.0.1:0", "--world", HMCSIM_EXAMPLE_WORLD, "--user",
       "hscroot", "--password-file", password_file, "--host-key", host_key});
  ASSERT_TRUE(program);
  const std::optional<std::string> line = program->ReadLine(10s);
  ASSERT_TRUE(line) << "no listening line; stderr: " << program->ReadAllStderr();
  const std::string prefix = "listening on 127.0.0.1:";
  ASSERT_TRUE(line->starts_with(prefix)) << *line;
  const std::string port_text = line->substr(prefix.size());
  ASSERT_FALSE(port_text.empty());
  ASSERT_EQ(port_text.find_first_not_of("0123456789"), std::string::npos) << *line;
  const int port = std::stoi(port_text);
  // A non-zero port shows the printed port is the one actually bound, not the requested 0.
  EXPECT_NE(port, 0);

  auto client = testing::TestClient::Connect("127.0.0.1", port);
  ASSERT_TRUE(client.has_value()) << client.error();
  ASSERT_TRUE(client->LoginWithPassword("hscroot", "s3cret"));
  // A command round trip shows the server both authenticates the password and runs console
  // commands.
  auto result = client->Run("lshmc -n -F hostname");
  ASSERT_TRUE(result.has_value()) << result.error();
  EXPECT_EQ(result->out, "hmc01\n");

  struct stat info {};
  ASSERT_EQ(::stat(host_key.c_str(), &info), 0);
  // Only the permission bits are compared: the created key must be readable and writable by its
  // owner alone.
  EXPECT_EQ(info.st_mode & 0777, 0600U);

  program->Signal(GetParam());
  // Exit status 0 within 10 seconds shows the signal leads to an orderly stop rather than a kill.
  EXPECT_EQ(program->Wait(10s), std::optional<int>(0));
}

INSTANTIATE_TEST_SUITE_P(StopSignals, ProgramTest, ::testing::Values(SIGTERM, SIGINT));

TEST(ProgramArgumentsTest, BadArgumentsGiveUsageAndStatus2) {
  const TempDir directory;
  // Each case is wrong in one way: no arguments, no --user, no port, port 99999 out of range, an
  // unaccepted --password option, option values that are missing or non-numeric or negative, an
  // unsupported locale, a unit suffix on milliseconds, and a value after --refuse-env, which the
  // Polish test passes with no value.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"--listen", "127.0.0.1:0", "--world", HMCSIM_EXAMPLE_WORLD},
      {"--listen", "127.0.0.1", "--world", HMCSIM_EXAMPLE_WORLD, "--user", "u"},
      {"--listen", "127.0.0.1:99999", "--world", HMCSIM_EXAMPLE_WORLD, "--user", "u"},
      {"--listen", "127.0.0.1:0", "--world", HMCSIM_EXAMPLE_WORLD, "--user", "u", "--password",
       "x"},
      {"--listen", "127.0.0.1:0", "--world", HMCSIM_EXAMPLE_WORLD, "--user"},
      {"--listen", "127.0.0.1:0", "--world", "/nonexistent/world.json", "--user", "u"},
      {"--listen", "127.0.0.1:0", "--world", HMCSIM_EXAMPLE_WORLD, "--user", "u",
       "--activation-ms", "soon"},
      {"--listen", "127.0.0.1:0", "--world", HMCSIM_EXAMPLE_WORLD, "--user", "u",
       "--shutdown-ms", "-1"},
      {"--listen", "127.0.0.1:0", "--world", HMCSIM_EXAMPLE_WORLD, "--user", "u", "--locale",
       "de"},
      {"--listen", "127.0.0.1:0", "--world", HMCSIM_EXAMPLE_WORLD, "--user", "u",
       "--latency-ms", "50ms"},
      {"--listen", "127.0.0.1:0", "--world", HMCSIM_EXAMPLE_WORLD, "--user", "u", "--locale"},
      {"--listen", "127.0.0.1:0", "--world", HMCSIM_EXAMPLE_WORLD, "--user", "u", "--refuse-env",
       "yes"},
  };
  for (const std::vector<std::string>& args : cases) {
    std::vector<std::string> argv = {HMCSIM_PROGRAM};
    argv.insert(argv.end(), args.begin(), args.end());
    // Each case runs to completion in the temporary directory; only its status and output streams
    // are checked.
    const testing::ProcessResult result = testing::RunProcess(argv, {}, directory.path());
    std::string joined;
    // The joined arguments label any failing case in the assertion messages.
    for (const std::string& arg : args) joined += arg + " ";
    EXPECT_EQ(result.status, 2) << joined;
    EXPECT_NE(result.err.find("usage: vantrel-hmcsim --listen HOST:PORT"), std::string::npos)
        << joined << "\n" << result.err;
    // Bad arguments must put the usage text on stderr alone and leave stdout empty.
    EXPECT_EQ(result.out, "") << joined;
  }
}

// A start that is over at once and a stop that never ends tell the two options apart.
TEST(ProgramArgumentsTest, PartitionsTakeTheDurationsTheOptionsGive) {
  const TempDir directory;
  const std::string password_file = directory.path() + "/password";
  WriteFile(password_file, "s3cret\n");
  std::optional<RunningProcess> program =
      RunningProcess::Spawn({HMCSIM_PROGRAM, "--listen", "127.0.0.1:0", "--world",
                             HMCSIM_EXAMPLE_WORLD, "--user", "hscroot", "--password-file",
                             password_file, "--activation-ms", "0", "--shutdown-ms", "3600000"});
  ASSERT_TRUE(program);
  const std::optional<std::string> line = program->ReadLine(10s);
  ASSERT_TRUE(line) << "no listening line; stderr: " << program->ReadAllStderr();
  // The port is taken after the last colon, the same parse the IPv6 test relies on.
  const int port = std::stoi(line->substr(line->rfind(':') + 1));
  auto client = testing::TestClient::Connect("127.0.0.1", port);
  ASSERT_TRUE(client.has_value()) << client.error();
  ASSERT_TRUE(client->LoginWithPassword("hscroot", "s3cret"));
  const std::string system = "Server-9105-42A-SN7812345";
  // On failure the lambda returns the error text, so a mismatch in the loop shows why the query
  // failed.
  const auto state = [&] {
    auto result =
        client->Run("lssyscfg -r lpar -m " + system + " --filter lpar_names=app-01 -F state");
    return result ? result->out : result.error();
  };
  // With activation at 0 ms, "on" must already read Running; with shutdown at an hour, the
  // shutdown must still read Shutting Down.
  for (const std::string change :
       {"-o on -n app-01 -f default", "-o shutdown --immed -n app-01"}) {
    auto result = client->Run("chsysstate -r lpar -m " + system + " " + change);
    ASSERT_TRUE(result.has_value()) << result.error();
    EXPECT_EQ(result->exit_status, 0) << change << "\n" << result->out << result->err;
    EXPECT_EQ(state(), change.starts_with("-o on") ? "Running\n" : "Shutting Down\n") << change;
  }
  program->Signal(SIGTERM);
  EXPECT_EQ(program->Wait(10s), std::optional<int>(0));
}

TEST(ProgramArgumentsTest, AnswersInPolishAndRefusesEnvironmentRequests) {
  const TempDir directory;
  const std::string password_file = directory.path() + "/password";
  WriteFile(password_file, "s3cret\n");
  std::optional<RunningProcess> program = RunningProcess::Spawn(
      {HMCSIM_PROGRAM, "--refuse-env", "--listen", "127.0.0.1:0", "--world", HMCSIM_EXAMPLE_WORLD,
       "--user", "hscroot", "--password-file", password_file, "--locale", "pl"});
  ASSERT_TRUE(program);
  const std::optional<std::string> line = program->ReadLine(10s);
  ASSERT_TRUE(line) << "no listening line; stderr: " << program->ReadAllStderr();
  const int port = std::stoi(line->substr(line->rfind(':') + 1));
  auto client = testing::TestClient::Connect("127.0.0.1", port);
  ASSERT_TRUE(client.has_value()) << client.error();
  ASSERT_TRUE(client->LoginWithPassword("hscroot", "s3cret"));
  testing::ChannelHandle channel = client->OpenChannel();
  ASSERT_TRUE(channel);
  // Any result other than SSH_OK counts as refusal of the environment request.
  EXPECT_NE(ssh_channel_request_env(channel.get(), "LANG", "en_US.UTF-8"), SSH_OK);
  ASSERT_TRUE(testing::TestClient::StartExec(channel.get(), "lssyscfg -r sys -m nosuch"));
  auto result = testing::TestClient::Finish(channel.get());
  ASSERT_TRUE(result.has_value()) << result.error();
  // The message and its exit status 1 come from the pl locale, even though the client asked for an
  // English LANG.
  EXPECT_EQ(result->out, "HSCL8012 Nie znaleziono systemu zarządzanego nosuch.\n");
  EXPECT_EQ(result->exit_status, 1);
  program->Signal(SIGTERM);
  EXPECT_EQ(program->Wait(10s), std::optional<int>(0));
}

TEST(ProgramArgumentsTest, ListensOnIpv6WithBrackets) {
  std::optional<RunningProcess> program = RunningProcess::Spawn(
      {HMCSIM_PROGRAM, "--listen", "[::1]:0", "--world", HMCSIM_EXAMPLE_WORLD, "--user", "u"});
  ASSERT_TRUE(program);
  const std::optional<std::string> line = program->ReadLine(10s);
  // Hosts without an IPv6 loopback cannot bind [::1], so the test is skipped instead of failed.
  if (!line) GTEST_SKIP() << "no IPv6 loopback here: " << program->ReadAllStderr();
  EXPECT_TRUE(line->starts_with("listening on [::1]:")) << *line;
  // The address itself contains colons, so rfind finds the separator before the port, and the port
  // must not be 0.
  EXPECT_NE(line->substr(line->rfind(':') + 1), "0") << *line;
  program->Signal(SIGTERM);
  EXPECT_EQ(program->Wait(10s), std::optional<int>(0));
}

}  // namespace
}  // namespace vantrel::hmcsim
