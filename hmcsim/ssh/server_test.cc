// The SSH front end, driven by a real libssh client over loopback.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <future>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <libssh/callbacks.h>

#include "hmcsim/ssh/server.h"
#include "hmcsim/testing/test_client.h"
#include "hmcsim/testing/test_process.h"
#include "hmcsim/testing/test_worlds.h"

namespace vantrel::hmcsim {
namespace {

using namespace std::chrono_literals;
using testing::ChannelHandle;
using testing::TestClient;

// These are the credentials every fixture server accepts, and RefusesWrongCredentials varies each
// part of them.
constexpr const char* kServerUser = "hscroot";
constexpr const char* kServerPassword = "Passw0rd!";

// Starts a fresh server for each test on a free loopback port, accepting both the fixed password
// and the fixture's own client key.
class ServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ServerOptions options;
    options.user = kServerUser;
    options.password = kServerPassword;
    // The comment line ahead of the key must be skipped for key login to work.
    options.authorized_keys = "# the test's key\n" + key_.authorized_line + "\n";
    options.world_json = testing::ExampleWorldJson();
    auto server = Server::Start(std::move(options));
    ASSERT_TRUE(server.has_value()) << server.error();
    server_ = std::move(*server);
  }

  // A failure is recorded with ADD_FAILURE and an empty optional is returned, so each caller
  // decides with ASSERT_TRUE whether to go on.
  [[nodiscard]] std::optional<TestClient> Connect() const {
    auto client = TestClient::Connect(server_->host(), server_->port());
    if (!client) {
      ADD_FAILURE() << client.error();
      return std::nullopt;
    }
    return std::move(*client);
  }

  [[nodiscard]] std::optional<TestClient> Login() const {
    std::optional<TestClient> client = Connect();
    if (client && !client->LoginWithPassword(kServerUser, kServerPassword)) {
      ADD_FAILURE() << "password login refused";
      return std::nullopt;
    }
    return client;
  }

  // Polls a server count that changes once the server has handled what the client sent.
  template <typename Condition>
  static bool Eventually(Condition condition) {
    // Waits up to five seconds in 5 ms steps, then checks once more after the deadline, so a
    // condition that turns true at the last moment still counts.
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (std::chrono::steady_clock::now() < deadline) {
      if (condition()) return true;
      std::this_thread::sleep_for(5ms);
    }
    return condition();
  }

  testing::ClientKey key_ = testing::MakeClientKey();
  std::unique_ptr<Server> server_;
};

// An answered command and an unknown one both go through the simulated shell. "last" is not a
// console command, so the answer copies bash's not-found text and exit status 127.
TEST_F(ServerTest, PasswordLoginRunsCommands) {
  std::optional<TestClient> client = Login();
  ASSERT_TRUE(client);
  auto result = client->Run("lshmc -V");
  ASSERT_TRUE(result.has_value()) << result.error();
  EXPECT_EQ(result->out,
            "\"version= Version: 10\n Release: 3\n Service Pack: 1050\nHMC Build level "
            "2306080311\n\",\"base_version=V10R3\n\"\n");
  EXPECT_EQ(result->err, "");
  EXPECT_EQ(result->exit_status, 0);

  result = client->Run("last -b");
  ASSERT_TRUE(result.has_value()) << result.error();
  EXPECT_EQ(result->err, "/bin/bash: last: command not found\n");
  EXPECT_EQ(result->exit_status, 127);
}

TEST_F(ServerTest, KeyLoginRunsCommands) {
  std::optional<TestClient> client = Connect();
  ASSERT_TRUE(client);
  ASSERT_TRUE(client->LoginWithKey(kServerUser, key_.key.get()));
  auto result = client->Run("echo \"key works\"");
  ASSERT_TRUE(result.has_value()) << result.error();
  EXPECT_EQ(result->out, "key works\n");
}

// Each case uses a fresh connection, so one refused attempt cannot affect the next. The cases vary
// the password (letter case, a longer tail, empty), the user (with otherwise right credentials)
// and the key.
TEST_F(ServerTest, RefusesWrongCredentials) {
  const testing::ClientKey stranger = testing::MakeClientKey();
  struct Case {
    const char* what;
    const char* user;
    const char* password;  // null: log in with `key`
    ssh_key key;
  };
  for (const Case& c : {
           Case{"wrong password", kServerUser, "passw0rd!", nullptr},
           Case{"password with a longer tail", kServerUser, "Passw0rd!!", nullptr},
           Case{"empty password", kServerUser, "", nullptr},
           Case{"unknown user, right password", "root", kServerPassword, nullptr},
           Case{"unknown user, listed key", "root", nullptr, key_.key.get()},
           Case{"key not listed", kServerUser, nullptr, stranger.key.get()},
       }) {
    std::optional<TestClient> client = Connect();
    ASSERT_TRUE(client);
    const bool accepted = c.password != nullptr ? client->LoginWithPassword(c.user, c.password)
                                                : client->LoginWithKey(c.user, c.key);
    EXPECT_FALSE(accepted) << c.what;
  }
}

// Fetches the key the client actually received during key exchange and compares its base64 form
// with what the server reports.
TEST_F(ServerTest, AdvertisesItsHostKey) {
  std::optional<TestClient> client = Connect();
  ASSERT_TRUE(client);
  ssh_key raw = nullptr;
  ASSERT_EQ(ssh_get_server_publickey(client->session(), &raw), SSH_OK);
  const KeyHandle key(raw);
  char* base64 = nullptr;
  ASSERT_EQ(ssh_pki_export_pubkey_base64(key.get(), &base64), SSH_OK);
  const SshText text(base64);
  EXPECT_EQ(server_->HostPublicKey(), std::string("ssh-ed25519 ") + text.get());
  EXPECT_EQ(server_->KnownHostsLine(), "[127.0.0.1]:" + std::to_string(server_->port()) + " " +
                                           server_->HostPublicKey());
}

// Starts twice from the same key file. The first start creates it with mode 0600 and a .pub line
// ending in " hmcsim", and the second must reuse it and present the same public key.
TEST(ServerHostKeyTest, CreatesAPrivateKeyFileAndReusesIt) {
  const testing::TempDir directory;
  ServerOptions options;
  options.user = kServerUser;
  options.world_json = testing::ExampleWorldJson();
  options.host_key_file = directory.path() + "/host_key";

  auto first = Server::Start(options);
  ASSERT_TRUE(first.has_value()) << first.error();
  const std::string public_key = (*first)->HostPublicKey();
  (*first)->Stop();

  struct stat info {};
  ASSERT_EQ(::stat(options.host_key_file.c_str(), &info), 0);
  // Only the permission bits are compared, and 0600 means the owner alone can read and write.
  EXPECT_EQ(info.st_mode & 0777, 0600U);
  std::ifstream pub(options.host_key_file + ".pub");
  std::string pub_line;
  std::getline(pub, pub_line);
  EXPECT_EQ(pub_line, public_key + " hmcsim");
  EXPECT_TRUE(public_key.starts_with("ssh-ed25519 AAAA")) << public_key;

  auto second = Server::Start(options);
  ASSERT_TRUE(second.has_value()) << second.error();
  EXPECT_EQ((*second)->HostPublicKey(), public_key);
}

// The default limit of 10 channels applies per connection. The 11th open fails, a second
// connection can still open one, and closing one channel on the first connection makes room again.
TEST_F(ServerTest, RefusesTheChannelPastTheLimit) {
  std::optional<TestClient> client = Login();
  ASSERT_TRUE(client);
  std::vector<ChannelHandle> channels;
  for (int i = 0; i < 10; ++i) {
    channels.push_back(client->OpenChannel());
    ASSERT_TRUE(channels.back()) << "channel " << i + 1;
  }
  EXPECT_FALSE(client->OpenChannel()) << "the 11th channel";
  EXPECT_EQ(server_->OpenChannels(), 10);
  EXPECT_EQ(server_->PeakChannelsPerConnection(), 10);

  // Another connection has a limit of its own.
  std::optional<TestClient> other = Login();
  ASSERT_TRUE(other);
  EXPECT_TRUE(other->OpenChannel());

  channels.pop_back();  // closing one makes room again
  // The reopened channel must also run a command, not merely open.
  ChannelHandle again = client->OpenChannel();
  ASSERT_TRUE(again);
  ASSERT_TRUE(TestClient::StartExec(again.get(), "echo room"));
  auto result = TestClient::Finish(again.get());
  ASSERT_TRUE(result.has_value()) << result.error();
  EXPECT_EQ(result->out, "room\n");
}

// Eight channels each start a command before any answer is read. The run must take at least one
// latency and less than eight of them, which holds only if the answers wait side by side.
TEST_F(ServerTest, LatencyDelaysEachAnswerButChannelsRunSideBySide) {
  constexpr auto kLatency = 100ms;
  server_->SetLatency(kLatency);
  std::optional<TestClient> client = Login();
  ASSERT_TRUE(client);
  std::vector<ChannelHandle> channels;
  const auto start = std::chrono::steady_clock::now();
  constexpr int kCommands = 8;
  for (int i = 0; i < kCommands; ++i) {
    channels.push_back(client->OpenChannel());
    ASSERT_TRUE(channels.back());
    ASSERT_TRUE(TestClient::StartExec(channels.back().get(), "echo " + std::to_string(i)));
  }
  for (int i = 0; i < kCommands; ++i) {
    auto result = TestClient::Finish(channels[static_cast<std::size_t>(i)].get());
    ASSERT_TRUE(result.has_value()) << result.error();
    EXPECT_EQ(result->out, std::to_string(i) + "\n");
  }
  const auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_GE(elapsed, kLatency);
  // Answers one after the other would take a latency each.
  EXPECT_LT(elapsed, kCommands * kLatency);
}

// A command held in its latency keeps its partition busy. A second add to vios1 is refused with
// HSCL2934 and changes nothing, while vios2 is unaffected. Once the client closes the first
// channel, the command ends and the add succeeds.
TEST_F(ServerTest, PartitionStaysBusyThroughItsLatency) {
  const std::string add = "chhwres -r virtualio -m Server-9009-22A-SN78C3200 -o a --rsubtype scsi ";
  // The first add waits out its latency for as long as the test needs.
  server_->SetLatency(std::chrono::hours(1));
  std::optional<TestClient> first_client = Login();
  ASSERT_TRUE(first_client);
  ChannelHandle first = first_client->OpenChannel();
  ASSERT_TRUE(first);
  ASSERT_TRUE(TestClient::StartExec(first.get(), add + "-p vios1 -s 150 -a adapter_type=server"));
  // Waiting for the record ensures the first command has reached the server and taken its
  // hour-long latency before the latency is lowered for everything after it.
  ASSERT_TRUE(Eventually([&] { return server_->ExecutedCommands().size() == 1; }));
  server_->SetLatency(0ms);

  std::optional<TestClient> client = Login();
  ASSERT_TRUE(client);
  const std::string vios1_slots =
      "lshwres -r virtualio --rsubtype scsi -m Server-9009-22A-SN78C3200 "
      "--filter lpar_names=vios1 -F slot_num";
  auto listed = client->Run(vios1_slots);
  ASSERT_TRUE(listed.has_value()) << listed.error();
  ASSERT_EQ(listed->exit_status, 0);

  // --id 1 names the same partition as -p vios1, as the refusal message shows.
  auto refused = client->Run(add + "--id 1 -s 151 -a adapter_type=server");
  ASSERT_TRUE(refused.has_value()) << refused.error();
  EXPECT_EQ(refused->out,
            "HSCL2934 A dynamic logical partitioning operation is already in progress for "
            "partition vios1. Wait for it to complete and retry.\n");
  EXPECT_EQ(refused->err, "");
  EXPECT_EQ(refused->exit_status, 1);
  auto other = client->Run(add + "-p vios2 -s 150 -a adapter_type=server");
  ASSERT_TRUE(other.has_value()) << other.error();
  EXPECT_EQ(other->exit_status, 0) << other->out << other->err;
  auto unchanged = client->Run(vios1_slots);
  ASSERT_TRUE(unchanged.has_value()) << unchanged.error();
  // The refused add must leave vios1's slot list exactly as it was.
  EXPECT_EQ(unchanged->out, listed->out);

  // The first client gives up; its command ends and lets the partition go.
  first.reset();
  // No open channel left means the hanging command has ended and released the partition.
  ASSERT_TRUE(Eventually([&] { return server_->OpenChannels() == 0; }));
  auto after = client->Run(add + "--id 1 -s 151 -a adapter_type=server");
  ASSERT_TRUE(after.has_value()) << after.error();
  EXPECT_EQ(after->exit_status, 0) << after->out << after->err;
}

// A forced outcome replaces the whole answer for lines starting with its prefix. Other lines, and
// a line with a leading space, run normally, and ClearKnobs removes the forced outcomes.
TEST_F(ServerTest, ForcedFailureReplacesTheAnswer) {
  server_->AddForcedFailure({.line_prefix = "lshmc -n",
                             .exit_status = 3,
                             .stdout_text = "partial\n",
                             .stderr_text = "HSCL1234 The console is busy\n"});
  server_->AddForcedFailure({.line_prefix = "date", .exit_status = 1, .stdout_text = "",
                             .stderr_text = ""});
  std::optional<TestClient> client = Login();
  ASSERT_TRUE(client);
  struct Case {
    const char* line;
    const char* out;
    const char* err;
    int status;
  };
  for (const Case& c : {
           Case{"lshmc -n -F hostname", "partial\n", "HSCL1234 The console is busy\n", 3},
           Case{"date -u", "", "", 1},
           Case{"lshmc -V | grep -c Release", "1\n", "", 0},
           Case{" lshmc -n -F hostname", "hmc01\n", "", 0},  // the prefix is literal
       }) {
    auto result = client->Run(c.line);
    ASSERT_TRUE(result.has_value()) << result.error();
    EXPECT_EQ(result->out, c.out) << c.line;
    EXPECT_EQ(result->err, c.err) << c.line;
    EXPECT_EQ(result->exit_status, c.status) << c.line;
  }
  server_->ClearKnobs();
  auto cleared = client->Run("date -u +%Y");
  ASSERT_TRUE(cleared.has_value()) << cleared.error();
  EXPECT_EQ(cleared->exit_status, 0);
}

// A hanging command must neither block other channels on the same connection nor keep its channel
// open once the client drops it.
TEST_F(ServerTest, HangingCommandBlocksOnlyItsOwnChannel) {
  server_->AddHangingCommand("lshmc -V");
  std::optional<TestClient> client = Login();
  ASSERT_TRUE(client);
  ChannelHandle hanging = client->OpenChannel();
  ASSERT_TRUE(hanging);
  ASSERT_TRUE(TestClient::StartExec(hanging.get(), "lshmc -V"));

  auto other = client->Run("echo meanwhile");
  ASSERT_TRUE(other.has_value()) << other.error();
  EXPECT_EQ(other->out, "meanwhile\n");

  // Nothing arrives within 100 ms and no EOF is seen, so the command is still hanging.
  EXPECT_EQ(ssh_channel_poll_timeout(hanging.get(), 100, 0), 0);
  EXPECT_EQ(ssh_channel_is_eof(hanging.get()), 0);
  hanging.reset();  // the client gives up; the server lets the command go
  EXPECT_TRUE(Eventually([&] { return server_->OpenChannels() == 0; }));
}

// Three hanging commands on one connection must not delay Stop, and the open channel count must be
// back to zero afterwards.
TEST_F(ServerTest, StopEndsHangingCommandsAndConnections) {
  server_->AddHangingCommand("lshmc");
  std::optional<TestClient> client = Login();
  ASSERT_TRUE(client);
  std::vector<ChannelHandle> channels;
  for (int i = 0; i < 3; ++i) {
    channels.push_back(client->OpenChannel());
    ASSERT_TRUE(channels.back());
    ASSERT_TRUE(TestClient::StartExec(channels.back().get(), "lshmc -n"));
  }
  // All three commands must have reached the server before Stop, or the test would not cover
  // hanging commands.
  ASSERT_TRUE(Eventually([&] { return server_->ExecutedCommands().size() == 3; }));
  const auto start = std::chrono::steady_clock::now();
  server_->Stop();
  // Stop must not wait for commands that never end; a generous bound catches that.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
  EXPECT_EQ(server_->OpenChannels(), 0);
  server_->Stop();  // a second Stop is harmless
}

// A dropper closes the whole TCP connection with no exit status. If Finish still returns, the
// status is -1 and no output came, and new connections are still served.
TEST_F(ServerTest, DropperCutsTheConnectionWithoutAnExitStatus) {
  server_->AddConnectionDropper("chsysstate");
  std::optional<TestClient> client = Login();
  ASSERT_TRUE(client);
  ChannelHandle channel = client->OpenChannel();
  ASSERT_TRUE(channel);
  // The exec request itself may or may not be answered before the cut.
  (void)TestClient::StartExec(channel.get(), "chsysstate -r lpar -o on -n lpar1");
  auto result = TestClient::Finish(channel.get());
  if (result.has_value()) {
    EXPECT_EQ(result->out, "");
    EXPECT_EQ(result->exit_status, -1);
  }
  EXPECT_EQ(ssh_is_connected(client->session()), 0);

  std::optional<TestClient> next = Login();  // the server itself goes on
  ASSERT_TRUE(next);
  auto after = next->Run("echo still here");
  ASSERT_TRUE(after.has_value()) << after.error();
  EXPECT_EQ(after->out, "still here\n");
}

// A refused channel open leaves the session connected, and clearing the knob lets the same session
// open channels again.
TEST_F(ServerTest, RefusedChannelsUntilTheKnobIsCleared) {
  std::optional<TestClient> client = Login();
  ASSERT_TRUE(client);
  server_->SetRefuseChannels(true);
  EXPECT_FALSE(client->OpenChannel());
  EXPECT_EQ(ssh_is_connected(client->session()), 1);
  server_->SetRefuseChannels(false);
  auto result = client->Run("echo open");
  ASSERT_TRUE(result.has_value()) << result.error();
  EXPECT_EQ(result->out, "open\n");
}

// The command is sent from another thread, because Run blocks while the server is stalled. After
// 200 ms it must still be waiting and unrecorded, and clearing the stall must deliver its answer.
TEST_F(ServerTest, StalledServerAnswersNothingUntilItResumes) {
  std::optional<TestClient> client = Login();
  ASSERT_TRUE(client);
  server_->SetStalled(true);
  std::future<std::expected<testing::ExecResult, std::string>> answer =
      std::async(std::launch::async, [&] { return client->Run("echo resumed"); });
  EXPECT_EQ(answer.wait_for(200ms), std::future_status::timeout);
  EXPECT_TRUE(server_->ExecutedCommands().empty()) << "a stalled server reads nothing";
  server_->SetStalled(false);
  auto result = answer.get();
  ASSERT_TRUE(result.has_value()) << result.error();
  EXPECT_EQ(result->out, "resumed\n");
}

// libssh logs per thread; this collects the client thread's packet log.
void CollectLog(int, const char*, const char* message, void* userdata) {
  // userdata is the vector the test registers with ssh_set_log_userdata.
  static_cast<std::vector<std::string>*>(userdata)->emplace_back(message);
}

// The server must answer the client's keepalive request with SSH_REQUEST_FAILURE, as seen in the
// client's packet log, and the session must stay usable afterwards.
TEST_F(ServerTest, AnswersKeepAliveWithFailureAsOpenSsh) {
  std::optional<TestClient> client = Login();
  ASSERT_TRUE(client);
  std::vector<std::string> log;
  ssh_set_log_userdata(&log);
  ssh_set_log_callback(&CollectLog);
  ssh_set_log_level(SSH_LOG_PACKET);
  // Packet logging is on only around the keepalive, so the log holds just its exchange.
  ssh_send_keepalive(client->session());  // waits for the answer
  ssh_set_log_level(SSH_LOG_NOLOG);
  ssh_set_log_callback(nullptr);
  const bool failure = std::ranges::any_of(log, [](const std::string& line) {
    return line.find("SSH_REQUEST_FAILURE") != std::string::npos;
  });
  std::string all;
  for (const std::string& line : log) all += line + "\n";
  EXPECT_TRUE(failure) << "no REQUEST_FAILURE came back:\n" << all;
  auto result = client->Run("echo alive");
  ASSERT_TRUE(result.has_value()) << result.error();
  EXPECT_EQ(result->out, "alive\n");
}

// Each simple command is recorded with its words after quoting, escaping and expansion. A pipeline
// gives two records with the same line, a forced failure is still recorded, and an unknown command
// and the other part of a ; list are each recorded.
TEST_F(ServerTest, RecordsEverySimpleCommandWithItsWords) {
  server_->AddForcedFailure({.line_prefix = "chsysstate", .exit_status = 1, .stdout_text = "",
                             .stderr_text = ""});
  std::optional<TestClient> client = Login();
  ASSERT_TRUE(client);
  server_->ClearRecord();
  const std::string pipeline = R"(lshmc -n -F "host name" | grep -i 'a b')";
  const std::string forced = R"(chsysstate -m "Server 1" -n my\ lpar)";
  ASSERT_TRUE(client->Run(pipeline).has_value());
  ASSERT_TRUE(client->Run(forced).has_value());
  ASSERT_TRUE(client->Run("nosuch x; echo $HOME").has_value());

  const std::vector<CommandRecord> records = server_->ExecutedCommands();
  // Three lines give five records: two from the pipeline, one forced, and two from the ; list.
  ASSERT_EQ(records.size(), 5U);
  EXPECT_EQ(records[0].line, pipeline);
  EXPECT_EQ(records[0].words, (std::vector<std::string>{"lshmc", "-n", "-F", "host name"}));
  EXPECT_EQ(records[1].line, pipeline);
  EXPECT_EQ(records[1].words, (std::vector<std::string>{"grep", "-i", "a b"}));
  EXPECT_EQ(records[2].words,
            (std::vector<std::string>{"chsysstate", "-m", "Server 1", "-n", "my lpar"}));
  EXPECT_EQ(records[3].words, (std::vector<std::string>{"nosuch", "x"}));
  // $HOME expands to /home/ followed by the login name.
  EXPECT_EQ(records[4].words, (std::vector<std::string>{"echo", "/home/hscroot"}));
  server_->ClearRecord();
  EXPECT_TRUE(server_->ExecutedCommands().empty());
}

// A 4 MiB stdout and a 1 MiB stderr must arrive complete and unchanged.
TEST_F(ServerTest, DeliversLargeOutputsCompletely) {
  // A repeating a to z pattern makes any lost, repeated or reordered chunk show up as a
  // difference.
  std::string big_out(4 * 1024 * 1024, '\0');
  for (std::size_t i = 0; i < big_out.size(); ++i) {
    big_out[i] = static_cast<char>('a' + static_cast<char>(i % 26));
  }
  const std::string big_err(1024 * 1024, 'e');
  server_->AddForcedFailure(
      {.line_prefix = "big", .exit_status = 0, .stdout_text = big_out, .stderr_text = big_err});
  std::optional<TestClient> client = Login();
  ASSERT_TRUE(client);
  auto result = client->Run("big");
  ASSERT_TRUE(result.has_value()) << result.error();
  EXPECT_EQ(result->out.size(), big_out.size());
  EXPECT_TRUE(result->out == big_out) << "stdout differs";
  EXPECT_TRUE(result->err == big_err) << "stderr differs";
  EXPECT_EQ(result->exit_status, 0);
}

// pty and shell requests are refused, an env request is accepted, and a second exec on a channel
// that already runs one is refused.
TEST_F(ServerTest, OffersExecOnlyNoTerminalOrShell) {
  std::optional<TestClient> client = Login();
  ASSERT_TRUE(client);
  ChannelHandle pty = client->OpenChannel();
  ASSERT_TRUE(pty);
  EXPECT_NE(ssh_channel_request_pty(pty.get()), SSH_OK);
  ChannelHandle shell = client->OpenChannel();
  ASSERT_TRUE(shell);
  EXPECT_NE(ssh_channel_request_shell(shell.get()), SSH_OK);
  ChannelHandle exec = client->OpenChannel();
  ASSERT_TRUE(exec);
  EXPECT_EQ(ssh_channel_request_env(exec.get(), "LANG", "en_US"), SSH_OK);
  ASSERT_TRUE(TestClient::StartExec(exec.get(), "echo after env"));
  EXPECT_FALSE(TestClient::StartExec(exec.get(), "echo twice")) << "one exec per channel";
  auto result = TestClient::Finish(exec.get());
  ASSERT_TRUE(result.has_value()) << result.error();
  EXPECT_EQ(result->out, "after env\n");
}

// Each case breaks one option of a working base and checks that the error names the cause.
TEST(ServerStartTest, ReportsWhatStopsItFromStarting) {
  struct Case {
    const char* what;
    ServerOptions options;
    const char* reason;
  };
  ServerOptions base;
  base.user = kServerUser;
  base.world_json = testing::ExampleWorldJson();
  ServerOptions no_user = base;
  no_user.user.clear();
  ServerOptions bad_world = base;
  bad_world.world_json = "{}";
  ServerOptions bad_host = base;
  bad_host.listen_host = "not-an-address";
  ServerOptions bad_key = base;
  // A file that exists but holds no key must be rejected.
  bad_key.host_key_file = HMCSIM_EXAMPLE_WORLD;  // exists, but is no key
  ServerOptions bad_duration = base;
  bad_duration.shutdown_duration = std::chrono::milliseconds(-1);
  ServerOptions bad_locale = base;
  bad_locale.locale = "de";
  for (const Case& c : {Case{"no user", no_user, "user"}, Case{"bad world", bad_world, "world"},
                        Case{"bad host", bad_host, "not-an-address"},
                        Case{"bad key", bad_key, "private key"},
                        Case{"bad duration", bad_duration, "durations"},
                        Case{"bad locale", bad_locale, "locale de"}}) {
    auto server = Server::Start(c.options);
    ASSERT_FALSE(server.has_value()) << c.what;
    EXPECT_NE(server.error().find(c.reason), std::string::npos) << c.what << ": " << server.error();
  }
}

// The test is skipped, not failed, where no IPv6 loopback is available, and the known_hosts line
// must bracket the address as [::1]:PORT.
TEST(ServerIpv6Test, ListensOnIpv6Loopback) {
  ServerOptions options;
  options.listen_host = "::1";
  options.user = kServerUser;
  options.password = kServerPassword;
  options.world_json = testing::ExampleWorldJson();
  auto server = Server::Start(std::move(options));
  if (!server) GTEST_SKIP() << "no IPv6 loopback here: " << server.error();
  EXPECT_EQ((*server)->KnownHostsLine().rfind("[::1]:", 0), 0U);
  auto client = TestClient::Connect("::1", (*server)->port());
  ASSERT_TRUE(client.has_value()) << client.error();
  ASSERT_TRUE(client->LoginWithPassword(kServerUser, kServerPassword));
  auto result = client->Run("echo v6");
  ASSERT_TRUE(result.has_value()) << result.error();
  EXPECT_EQ(result->out, "v6\n");
}

}  // namespace
}  // namespace vantrel::hmcsim
