// The SSH command session against the simulated console over real SSH on loopback.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "consoleclient/session/client.h"
#include "consoleclient/session/errors.h"
#include "consoleclient/console/hmc.h"
#include "test_support.h"

namespace vantrel::console {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;
using vantrel::testing::ConfigFor;
using vantrel::testing::KeyFormat;
using vantrel::testing::MakeKey;
using vantrel::testing::SimOptions;
using vantrel::testing::StartSim;
using vantrel::testing::TempDir;

std::unique_ptr<Client> MustClient(std::shared_ptr<Config> config) {
  auto client = NewClient(std::move(config));
  EXPECT_TRUE(client.has_value()) << client.error().message();
  return client ? std::move(*client) : nullptr;
}

std::unique_ptr<Client> MustConnect(std::shared_ptr<Config> config) {
  auto client = MustClient(std::move(config));
  if (!client) return nullptr;
  const Status connected = client->Connect();
  EXPECT_TRUE(connected.has_value()) << connected.error().message();
  return client;
}

class SessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server_ = StartSim(SimOptions());
    ASSERT_NE(server_, nullptr);
  }
  void TearDown() override {
    if (server_) server_->Stop();
  }

  TempDir dir_;
  std::unique_ptr<hmcsim::Server> server_;
};

TEST_F(SessionTest, RunsCommandsAndTrimsTheirOutput) {
  auto client = MustConnect(ConfigFor(*server_, dir_));
  ASSERT_NE(client, nullptr);
  EXPECT_TRUE(client->IsConnected());

  auto echoed = client->Run("echo '  hello  ' world");
  ASSERT_TRUE(echoed) << echoed.error().message();
  EXPECT_EQ(*echoed, "hello   world");

  // Inner line ends stay, the final one goes.
  auto version = client->Run("lshmc -V");
  ASSERT_TRUE(version) << version.error().message();
  EXPECT_THAT(*version, StartsWith("\"version="));
  EXPECT_THAT(*version, HasSubstr("\n"));
  EXPECT_THAT(*version, Not(EndsWith("\n")));
}

TEST_F(SessionTest, FailedCommandsCarryCommandCauseAndOutput) {
  server_->AddForcedFailure({"fail-with-output", 1, "  HSCL8012 The partition was not found  \n", ""});
  server_->AddForcedFailure({"fail-silently", 1, "", ""});
  server_->AddForcedFailure({"fail-on-stderr", 2, "", "HSCLA4C0 denied\n"});
  auto client = MustConnect(ConfigFor(*server_, dir_));
  ASSERT_NE(client, nullptr);

  const struct {
    std::string command;
    std::string want_message;
  } cases[] = {
      {"fail-with-output now",
       "HMC command failed: fail-with-output now: Process exited with status 1: HSCL8012 The "
       "partition was not found"},
      {"fail-silently", "HMC command failed: fail-silently: Process exited with status 1"},
      {"fail-on-stderr", "HMC command failed: fail-on-stderr: Process exited with status 2: HSCLA4C0 denied"},
      {"nosuchcommand -x",
       "HMC command failed: nosuchcommand -x: Process exited with status 127: /bin/bash: "
       "nosuchcommand: command not found"},
  };
  for (const auto& c : cases) {
    auto ran = client->Run(c.command);
    ASSERT_FALSE(ran) << c.command;
    EXPECT_EQ(ran.error().message(), c.want_message);
    EXPECT_TRUE(Is(ran.error(), ErrCommandFailed())) << c.command;
  }
}

TEST_F(SessionTest, RunWithStderrKeepsStreamsApart) {
  server_->AddForcedFailure({"both-streams", 0, "out text\n", "err text\n"});
  server_->AddForcedFailure({"stdout-only-failure", 1, "only stdout\n", ""});
  server_->AddForcedFailure({"both-failure", 1, "the stdout\n", "the stderr\n"});
  auto client = MustConnect(ConfigFor(*server_, dir_));
  ASSERT_NE(client, nullptr);

  auto both = client->RunWithStderr("both-streams");
  ASSERT_TRUE(both) << both.error().message();
  EXPECT_EQ(both->Stdout, "out text");
  EXPECT_EQ(both->Stderr, "err text");

  auto stdout_only = client->RunWithStderr("stdout-only-failure");
  ASSERT_FALSE(stdout_only);
  EXPECT_EQ(stdout_only.error().message(),
            "HMC command failed: stdout-only-failure: Process exited with status 1: only stdout");

  auto both_failed = client->RunWithStderr("both-failure");
  ASSERT_FALSE(both_failed);
  EXPECT_THAT(both_failed.error().message(), EndsWith(": the stderr"));
}

TEST_F(SessionTest, ConnectionLifecycle) {
  auto client = MustConnect(ConfigFor(*server_, dir_));
  ASSERT_NE(client, nullptr);

  auto again = client->Connect();
  ASSERT_FALSE(again);
  EXPECT_TRUE(Is(again.error(), ErrAlreadyConnected()));
  // The first connection is intact.
  EXPECT_TRUE(client->Run("echo still here").has_value());

  ASSERT_TRUE(client->Disconnect().has_value());
  EXPECT_FALSE(client->IsConnected());
  auto after = client->Run("echo x");
  ASSERT_FALSE(after);
  EXPECT_TRUE(Is(after.error(), ErrNotConnected()));
  auto second_disconnect = client->Disconnect();
  ASSERT_FALSE(second_disconnect);
  EXPECT_TRUE(Is(second_disconnect.error(), ErrNotConnected()));

  // The same client connects again with the same settings.
  ASSERT_TRUE(client->Connect().has_value());
  EXPECT_EQ(client->Run("echo back").value_or("?"), "back");
}

TEST_F(SessionTest, HmcHandleReportsItsState) {
  auto config = ConfigFor(*server_, dir_);
  auto hmc = NewHMC(config);
  ASSERT_TRUE(hmc) << hmc.error().message();
  const std::string prefix = "HMC[hscroot@" + server_->host();
  EXPECT_EQ((*hmc)->String(), prefix + " (disconnected)]");
  ASSERT_TRUE((*hmc)->Connect().has_value());
  EXPECT_EQ((*hmc)->String(), prefix + " (connected)]");
  EXPECT_EQ((*hmc)->Run("echo via handle").value_or("?"), "via handle");
  ASSERT_TRUE((*hmc)->Disconnect().has_value());
  EXPECT_EQ((*hmc)->String(), prefix + " (disconnected)]");
}

TEST_F(SessionTest, HostKeyChecking) {
  TempDir other;
  auto stranger = StartSim(SimOptions());  // a different host key
  ASSERT_NE(stranger, nullptr);
  const std::string wrong_key_line = "[" + server_->host() + "]:" + std::to_string(server_->port()) +
                                     " " + stranger->HostPublicKey() + "\n";

  const struct {
    std::string name;
    std::string known_hosts;  // content; empty = use no file but insecure
    bool insecure;
    bool want_connected;
    std::string want_in_error;
  } cases[] = {
      {"listed", server_->KnownHostsLine() + "\n", false, true, ""},
      {"missing", "[otherhost]:22 " + server_->HostPublicKey() + "\n", false, false, "is not listed in"},
      {"different", wrong_key_line, false, false, "host key mismatch"},
      {"insecure accepts any key", wrong_key_line, true, true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto config = ConfigFor(*server_, dir_);
    config->KnownHostsFile = other.Write("kh-" + std::to_string(&c - cases), c.known_hosts);
    config->InsecureIgnoreHostKey = c.insecure;
    auto client = MustClient(config);
    ASSERT_NE(client, nullptr);
    const Status connected = client->Connect();
    EXPECT_EQ(connected.has_value(), c.want_connected);
    EXPECT_EQ(client->IsConnected(), c.want_connected);
    if (!connected) {
      EXPECT_THAT(connected.error().message(),
                  StartsWith("failed to connect to HMC at " + server_->host() + ":"));
      EXPECT_THAT(connected.error().message(), HasSubstr(c.want_in_error));
    }
  }
  // No password may reach a host whose key was refused.
  for (const auto& record : server_->ExecutedCommands()) ADD_FAILURE() << record.line;
  stranger->Stop();
}

TEST_F(SessionTest, KnownHostsFileUnreadable) {
  auto config = ConfigFor(*server_, dir_);
  config->KnownHostsFile = (dir_.path() / "absent").string();
  auto client = MustClient(config);
  const Status connected = client->Connect();
  ASSERT_FALSE(connected);
  EXPECT_EQ(connected.error().message(),
            "failed to build SSH config: open " + config->KnownHostsFile +
                ": no such file or directory");
}

TEST_F(SessionTest, LoginMethods) {
  TempDir keys;
  const auto ed25519 = MakeKey(keys, "ed", KeyFormat::kOpenSshEd25519);
  const auto ed25519_locked = MakeKey(keys, "edp", KeyFormat::kOpenSshEd25519, "s3cret phrase");
  const auto rsa_pem = MakeKey(keys, "rsa", KeyFormat::kPemRsa);
  const auto rsa_pem_locked = MakeKey(keys, "rsap", KeyFormat::kPemRsa, "pem-phrase");
  const auto ecdsa_pem = MakeKey(keys, "ec", KeyFormat::kPemEcdsa);
  const auto stranger_key = MakeKey(keys, "stranger", KeyFormat::kOpenSshEd25519);

  auto options = SimOptions("abc123");
  options.authorized_keys = ed25519.public_key_line + "\n" + ed25519_locked.public_key_line +
                            "\n" + rsa_pem.public_key_line + "\n" +
                            rsa_pem_locked.public_key_line + "\n" + ecdsa_pem.public_key_line + "\n";
  server_->Stop();
  server_ = StartSim(options);
  ASSERT_NE(server_, nullptr);

  const struct {
    std::string name;
    std::string key_path;
    bool inline_key;
    std::string passphrase;
    std::string password;
    bool want_connected;
  } cases[] = {
      {"password", "", false, "", "abc123", true},
      {"wrong password", "", false, "", "wrong", false},
      {"openssh ed25519", ed25519.private_key_path, false, "", "", true},
      {"openssh ed25519 with passphrase", ed25519_locked.private_key_path, false, "s3cret phrase", "", true},
      {"pem rsa", rsa_pem.private_key_path, false, "", "", true},
      {"pem rsa with passphrase", rsa_pem_locked.private_key_path, false, "pem-phrase", "", true},
      {"pem ecdsa", ecdsa_pem.private_key_path, false, "", "", true},
      {"inline key data", ed25519.private_key_path, true, "", "", true},
      {"key refused, password admitted", stranger_key.private_key_path, false, "", "abc123", true},
      {"key refused, no password", stranger_key.private_key_path, false, "", "", false},
      {"key refused, wrong password", stranger_key.private_key_path, false, "", "nope", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto config = ConfigFor(*server_, dir_, c.password);
    if (c.inline_key) {
      std::ifstream in(c.key_path);
      config->PrivateKeyData.assign(std::istreambuf_iterator<char>(in), {});
    } else {
      config->PrivateKey = c.key_path;
    }
    config->Passphrase = c.passphrase;
    auto client = MustClient(config);
    ASSERT_NE(client, nullptr);
    const Status connected = client->Connect();
    EXPECT_EQ(connected.has_value(), c.want_connected)
        << (connected ? "" : connected.error().message());
    if (connected) {
      EXPECT_EQ(client->Run("echo in").value_or("?"), "in");
    } else {
      EXPECT_THAT(connected.error().message(), HasSubstr("unable to authenticate as hscroot"));
    }
  }
}

TEST_F(SessionTest, KeyFileProblemsAreReportedInLayers) {
  TempDir keys;
  const auto locked = MakeKey(keys, "locked", KeyFormat::kPemRsa, "right-phrase");
  const std::string garbage = keys.Write("garbage", "-----BEGIN OPENSSH PRIVATE KEY-----\nnot a key\n");
  const std::string prefix = "failed to build SSH config: failed to load private key: ";

  const struct {
    std::string name;
    std::string key_path;
    std::string passphrase;
    std::string want_message;
  } cases[] = {
      {"missing file", (keys.path() / "absent").string(), "",
       prefix + "failed to read private key file: no such file or directory"},
      {"garbage", garbage, "", prefix + "failed to parse private key: the key is malformed, of an "
                                        "unsupported type, or protected by a passphrase"},
      {"encrypted without passphrase", locked.private_key_path, "",
       prefix + "failed to parse private key: the key is malformed, of an unsupported type, or "
                "protected by a passphrase"},
      {"wrong passphrase", locked.private_key_path, "wrong-phrase",
       prefix + "failed to parse private key: the key is malformed, of an unsupported type, or the "
                "passphrase is wrong"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto config = ConfigFor(*server_, dir_, "topsecret-pw");
    config->PrivateKey = c.key_path;
    config->Passphrase = c.passphrase;
    auto client = MustClient(config);
    const Status connected = client->Connect();
    ASSERT_FALSE(connected);
    EXPECT_EQ(connected.error().message(), c.want_message);
    EXPECT_FALSE(client->IsConnected());
  }
}

// The errors that could carry a secret never do.
TEST_F(SessionTest, NoSecretInAnyErrorText) {
  TempDir keys;
  const auto locked = MakeKey(keys, "locked", KeyFormat::kOpenSshEd25519, "Passphrase-XYZ-42");
  std::ifstream in(locked.private_key_path);
  const std::string key_material((std::istreambuf_iterator<char>(in)), {});
  const std::string password = "Pa55word-QQQ-77";

  std::vector<std::string> messages;
  {  // wrong passphrase and wrong password
    auto config = ConfigFor(*server_, dir_, password);
    config->PrivateKey = locked.private_key_path;
    config->Passphrase = "Passphrase-wrong";
    messages.push_back(MustClient(config)->Connect().error().message());
  }
  {  // inline key that cannot be parsed
    auto config = ConfigFor(*server_, dir_, password);
    config->PrivateKeyData = key_material;
    messages.push_back(MustClient(config)->Connect().error().message());
  }
  {  // password refused
    messages.push_back(MustClient(ConfigFor(*server_, dir_, password))->Connect().error().message());
  }
  {  // host key refused
    auto config = ConfigFor(*server_, dir_, password);
    config->KnownHostsFile = dir_.Write("empty_known_hosts", "");
    messages.push_back(MustClient(config)->Connect().error().message());
  }
  const std::string key_body = key_material.substr(key_material.find('\n') + 1, 40);
  for (const auto& message : messages) {
    EXPECT_THAT(message, Not(HasSubstr(password)));
    EXPECT_THAT(message, Not(HasSubstr("Passphrase")));
    EXPECT_THAT(message, Not(HasSubstr(key_body)));
  }
}

TEST_F(SessionTest, ManyCommandsAtOnceShareTheConnection) {
  server_->SetLatency(std::chrono::milliseconds(50));
  auto client = MustConnect(ConfigFor(*server_, dir_));
  ASSERT_NE(client, nullptr);

  std::vector<std::future<Result<std::string>>> runs;
  for (int i = 0; i < 32; ++i) {
    runs.push_back(std::async(std::launch::async,
                              [&client, i] { return client->Run("echo " + std::to_string(i)); }));
  }
  for (int i = 0; i < 32; ++i) {
    auto ran = runs[static_cast<size_t>(i)].get();
    ASSERT_TRUE(ran) << ran.error().message();
    EXPECT_EQ(*ran, std::to_string(i));
  }
  EXPECT_LE(server_->PeakChannelsPerConnection(), 10);
  EXPECT_GE(server_->PeakChannelsPerConnection(), 2);  // they did run side by side
}

TEST_F(SessionTest, LargeOutputArrivesWhole) {
  std::string big;
  for (int i = 0; big.size() < 4'000'000; ++i) big += "line " + std::to_string(i) + " of output\n";
  server_->AddForcedFailure({"big-listing", 0, big, ""});
  auto client = MustConnect(ConfigFor(*server_, dir_));
  ASSERT_NE(client, nullptr);
  auto ran = client->Run("big-listing");
  ASSERT_TRUE(ran) << ran.error().message().substr(0, 200);
  big.pop_back();  // the trimmed final line end
  EXPECT_EQ(ran->size(), big.size());
  EXPECT_TRUE(*ran == big);
}

TEST_F(SessionTest, RefusedChannelFailsTheCommandOnly) {
  auto client = MustConnect(ConfigFor(*server_, dir_));
  ASSERT_NE(client, nullptr);
  server_->SetRefuseChannels(true);
  auto refused = client->Run("echo x");
  ASSERT_FALSE(refused);
  EXPECT_THAT(refused.error().message(), StartsWith("failed to create SSH session: "));
  server_->SetRefuseChannels(false);
  EXPECT_EQ(client->Run("echo y").value_or("?"), "y");
}

// Commands under way when the connection is cut may have run: they fail as such and are
// not sent again. The next command finds a new connection.
TEST_F(SessionTest, DroppedConnectionFailsCommandsUnderWayAndLaterOnesReconnect) {
  server_->AddConnectionDropper("drop-now");
  server_->AddHangingCommand("wait-forever");
  auto client = MustConnect(ConfigFor(*server_, dir_));
  ASSERT_NE(client, nullptr);

  auto waiting = std::async(std::launch::async, [&] { return client->Run("wait-forever"); });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  auto dropped = client->Run("drop-now");
  ASSERT_FALSE(dropped);
  EXPECT_TRUE(Is(dropped.error(), ErrCommandOutcomeUnknown()));
  EXPECT_THAT(dropped.error().message(),
              StartsWith("HMC command outcome unknown: drop-now: connection to HMC lost"));
  EXPECT_THAT(dropped.error().message(), EndsWith("it was not sent again"));

  auto hung = waiting.get();
  ASSERT_FALSE(hung);
  EXPECT_TRUE(Is(hung.error(), ErrCommandOutcomeUnknown()));
  EXPECT_THAT(hung.error().message(),
              StartsWith("HMC command outcome unknown: wait-forever: connection to HMC lost"));

  server_->ClearRecord();
  EXPECT_EQ(client->Run("echo again").value_or("?"), "again");
  EXPECT_EQ(client->Run("echo and again").value_or("?"), "and again");
  EXPECT_TRUE(client->IsConnected());
  std::vector<std::string> lines;
  for (const auto& record : server_->ExecutedCommands()) lines.push_back(record.line);
  EXPECT_THAT(lines, ::testing::ElementsAre("echo again", "echo and again"));
}

// A query cut off after it ran is run once more on a new connection; a change is not.
TEST_F(SessionTest, OnlyQueriesRunAgainAfterTheConnectionIsLost) {
  using Moment = hmcsim::Server::DropMoment;
  const struct {
    std::string command;
    Moment moment;
    bool succeeds;
    int times_run;
  } cases[] = {
      {"lssyscfg -r sys -F name", Moment::kAfterRunning, true, 2},
      {"lssyscfg -r sys -F name", Moment::kBeforeRunning, true, 2},
      {"chsyscfg -r sys -m sys-a -i \"new_name=sys-b\"", Moment::kAfterRunning, false, 1},
      {"chsyscfg -r sys -m sys-a -i \"new_name=sys-b\"", Moment::kBeforeRunning, false, 1},
  };
  auto client = MustConnect(ConfigFor(*server_, dir_));
  ASSERT_NE(client, nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    server_->ClearRecord();
    server_->DropConnectionOnce(c.command.substr(0, 8), c.moment);
    auto ran = client->Run(c.command);
    EXPECT_EQ(ran.has_value(), c.succeeds) << (ran ? *ran : ran.error().message());
    if (!ran) {
      EXPECT_TRUE(Is(ran.error(), ErrCommandOutcomeUnknown())) << ran.error().message();
    }
    int times = 0;
    for (const auto& record : server_->ExecutedCommands()) times += record.line == c.command;
    EXPECT_EQ(times, c.times_run);
    // The client works on afterwards, on its new connection.
    EXPECT_EQ(client->Run("echo on").value_or("?"), "on");
  }
}

// A command still running at its time limit is abandoned on a connection that stays up: a
// query fails as a failed command, a change as of unknown outcome; neither is sent again,
// and a command that ends in time is not cut off.
TEST_F(SessionTest, CommandsPastTheirTimeLimitAreAbandonedNotResent) {
  const struct {
    std::string command;
    bool outcome_unknown;
    std::string message_start;
  } cases[] = {
      {"lssyscfg -r sys -F name", false,
       "HMC command failed: lssyscfg -r sys -F name: no answer within the command time limit "
       "of 300ms"},
      {"chsysstate -r lpar -m sys-a -o on -n lpar-1", true,
       "HMC command outcome unknown: chsysstate -r lpar -m sys-a -o on -n lpar-1: no answer "
       "within the command time limit of 300ms: the command may still be running"},
  };
  auto config = ConfigFor(*server_, dir_);
  config->CommandTimeout = std::chrono::milliseconds(300);
  auto client = MustConnect(config);
  ASSERT_NE(client, nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    server_->ClearKnobs();
    server_->ClearRecord();
    server_->AddHangingCommand(c.command.substr(0, 8));
    auto ran = client->Run(c.command);
    ASSERT_FALSE(ran);
    EXPECT_EQ(Is(ran.error(), ErrCommandOutcomeUnknown()), c.outcome_unknown);
    EXPECT_EQ(Is(ran.error(), ErrCommandFailed()), !c.outcome_unknown);
    EXPECT_THAT(ran.error().message(), StartsWith(c.message_start));
    int times = 0;
    for (const auto& record : server_->ExecutedCommands()) times += record.line == c.command;
    EXPECT_EQ(times, 1);
  }
  server_->ClearKnobs();
  server_->SetLatency(std::chrono::milliseconds(100));
  EXPECT_EQ(client->Run("echo in time").value_or("?"), "in time");
  server_->SetLatency(std::chrono::milliseconds(0));
  // The connection carries on.
  EXPECT_EQ(client->Run("echo on").value_or("?"), "on");
}

TEST_F(SessionTest, ReconnectToAConsoleThatIsGoneFailsWithinTheTimeout) {
  auto config = ConfigFor(*server_, dir_);
  config->Timeout = std::chrono::seconds(1);
  auto client = MustConnect(config);
  ASSERT_NE(client, nullptr);
  server_->Stop();
  auto later = client->Run("lshmc -V");
  ASSERT_FALSE(later);
  EXPECT_THAT(later.error().message(), StartsWith("failed to create SSH session: "));
  EXPECT_THAT(later.error().message(), HasSubstr("failed to reconnect to HMC at "));
}

TEST_F(SessionTest, SilentlyDeadConsoleIsDetectedByKeepAlive) {
  server_->AddHangingCommand("wait-forever");
  auto config = ConfigFor(*server_, dir_);
  config->KeepAliveInterval = std::chrono::milliseconds(200);
  auto client = MustConnect(config);
  ASSERT_NE(client, nullptr);

  // A command that merely runs long is not cut off while the console still answers.
  server_->SetLatency(std::chrono::milliseconds(1500));
  EXPECT_EQ(client->Run("echo slow").value_or("?"), "slow");
  server_->SetLatency(std::chrono::milliseconds(0));

  auto waiting = std::async(std::launch::async, [&] { return client->Run("wait-forever"); });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  server_->SetStalled(true);
  ASSERT_EQ(waiting.wait_for(std::chrono::seconds(20)), std::future_status::ready);
  auto hung = waiting.get();
  ASSERT_FALSE(hung);
  EXPECT_THAT(hung.error().message(), HasSubstr("connection to HMC lost"));
  server_->SetStalled(false);
}

// A listener that accepts and then never speaks: the handshake must not wait for ever.
TEST(SessionTimeoutTest, SilentServerTimesOutWithinTheLimit) {
  const int listener = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(listener, 4), 0);
  socklen_t length = sizeof address;
  ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);

  auto config = std::make_shared<Config>();
  config->Host = "127.0.0.1";
  config->Port = ntohs(address.sin_port);
  config->Username = "hscroot";
  config->Password = "abc123";
  config->InsecureIgnoreHostKey = true;
  config->Timeout = std::chrono::milliseconds(700);
  auto client = MustClient(config);
  const auto start = std::chrono::steady_clock::now();
  const Status connected = client->Connect();
  const auto took = std::chrono::steady_clock::now() - start;
  close(listener);
  ASSERT_FALSE(connected);
  EXPECT_EQ(connected.error().message(),
            "failed to connect to HMC at 127.0.0.1:" + std::to_string(config->Port) +
                ": timed out after 700ms while connecting and exchanging keys");
  EXPECT_LT(took, std::chrono::seconds(5));  // bounded, not a speed goal
}

TEST(SessionTimeoutTest, UnusablePortsFailToConnect) {
  for (const std::int64_t port : {std::int64_t{-1}, std::int64_t{70000}, std::int64_t{4294967318}}) {
    auto config = std::make_shared<Config>();
    config->Host = "127.0.0.1";
    config->Port = port;
    config->Username = "u";
    config->Password = "p";
    config->InsecureIgnoreHostKey = true;
    auto client = MustClient(config);
    const Status connected = client->Connect();
    ASSERT_FALSE(connected);
    EXPECT_EQ(connected.error().message(), "failed to connect to HMC at 127.0.0.1:" +
                                               std::to_string(port) + ": invalid port " +
                                               std::to_string(port));
  }
}

}  // namespace
}  // namespace vantrel::console
