// The SSH client against a real OpenSSH sshd, started by the test on a free loopback port,
// so that our client is not only tested against our own server.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <vector>
#include <string>
#include <thread>

#include "consoleclient/session/client.h"
#include "test_support.h"

namespace vantrel::console {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using vantrel::testing::KeyFormat;
using vantrel::testing::KeyPair;
using vantrel::testing::MakeKey;
using vantrel::testing::TempDir;

// Absolute path that SetUp checks for execute permission and that the child process execs, so a
// missing server fails early with an install hint.
constexpr const char* kSshd = "/usr/sbin/sshd";

// Lets the kernel pick an unused loopback port: sin_port stays zero from the value-initialised
// address, bind picks a free port and getsockname reads it back. The socket is closed so sshd can
// bind the same port, and -1 means bind or getsockname failed.
int FreeLoopbackPort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    close(fd);
    return -1;
  }
  close(fd);
  return ntohs(address.sin_port);
}

bool PortAccepts(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return ok;
}

// The login name sshd must accept, taken from the password database for the real user ID, with
// "root" when there is no entry.
std::string CurrentUser() {
  const passwd* entry = getpwuid(getuid());
  return entry != nullptr ? entry->pw_name : "root";
}

// An sshd in the foreground, stopped with the object.
class SshdProcess {
 public:
  // Writes a host key, an authorized_keys file and a config into dir, then forks sshd and waits
  // for it to listen. StrictModes no stops sshd from checking the ownership and mode of the
  // temporary directory, and password and keyboard-interactive logins are off, so only key login
  // can succeed. Nothing is reported here; callers check PortAccepts afterwards.
  SshdProcess(const TempDir& dir, const std::string& authorized_keys) {
    host_key_ = MakeKey(dir, "sshd_host_key", KeyFormat::kOpenSshEd25519);
    port_ = FreeLoopbackPort();
    const std::string keys_file = dir.Write("authorized_keys", authorized_keys);
    chmod(keys_file.c_str(), 0600);
    const std::string config = dir.Write(
        "sshd_config", "Port " + std::to_string(port_) + "\nListenAddress 127.0.0.1\nHostKey " +
                           host_key_.private_key_path + "\nPidFile " +
                           (dir.path() / "sshd.pid").string() + "\nAuthorizedKeysFile " +
                           keys_file +
                           "\nStrictModes no\nPasswordAuthentication no\n"
                           "KbdInteractiveAuthentication no\nUsePAM no\nPermitRootLogin "
                           "prohibit-password\nLogLevel FATAL\n");
    // sshd started as root insists on its privilege-separation directory.
    if (getuid() == 0) std::filesystem::create_directories("/run/sshd");
    // -D keeps sshd in the foreground, so pid_ is the server itself and the destructor can stop
    // it. If execl returns, the child leaves with 127 through _exit.
    pid_ = fork();
    if (pid_ == 0) {
      execl(kSshd, kSshd, "-D", "-e", "-f", config.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    // Polls at most 200 times 25 ms, about five seconds; if sshd never listens, the loop just
    // ends.
    for (int i = 0; i < 200 && !PortAccepts(port_); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
  }
  // Copies would each signal and reap the same child.
  SshdProcess(const SshdProcess&) = delete;
  SshdProcess& operator=(const SshdProcess&) = delete;
  // waitpid reaps the stopped server so no zombie is left behind; a failed fork leaves pid_ at -1
  // and skips both calls.
  ~SshdProcess() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }

  [[nodiscard]] int port() const { return port_; }
  [[nodiscard]] std::string KnownHostsLine() const {
    // "ssh-ed25519 AAAA... test" -> drop the comment.
    const std::string& line = host_key_.public_key_line;
    return "[127.0.0.1]:" + std::to_string(port_) + " " + line.substr(0, line.rfind(' '));
  }

 private:
  KeyPair host_key_;
  int port_ = -1;
  pid_t pid_ = -1;
};

class SshdTest : public ::testing::Test {
 protected:
  // The client key must exist before sshd starts, because its public line becomes the only
  // authorized key.
  void SetUp() override {
    ASSERT_EQ(access(kSshd, X_OK), 0) << "OpenSSH server missing: run scripts/install-deps.sh";
    client_key_ = MakeKey(dir_, "client_key", KeyFormat::kOpenSshEd25519, "client phrase");
    sshd_ = std::make_unique<SshdProcess>(dir_, client_key_.public_key_line + "\n");
    ASSERT_TRUE(PortAccepts(sshd_->port())) << "sshd did not start";
  }

  // Each call rewrites known_hosts with the single given line, so a test chooses which host key
  // the client accepts.
  std::shared_ptr<Config> ConfigWithKnownHosts(const std::string& known_hosts_line) {
    auto config = std::make_shared<Config>();
    config->Host = "127.0.0.1";
    config->Port = sshd_->port();
    config->Username = CurrentUser();
    config->PrivateKey = client_key_.private_key_path;
    config->Passphrase = "client phrase";
    config->KnownHostsFile = dir_.Write("known_hosts", known_hosts_line + "\n");
    config->Timeout = std::chrono::seconds(10);
    return config;
  }

  TempDir dir_;
  KeyPair client_key_;
  std::unique_ptr<SshdProcess> sshd_;
};

TEST_F(SshdTest, KeyLoginRunsCommands) {
  auto client = NewClient(ConfigWithKnownHosts(sshd_->KnownHostsLine()));
  ASSERT_TRUE(client);
  const Status connected = (*client)->Connect();
  ASSERT_TRUE(connected) << connected.error().message();
  // The login shell's start-up files of the machine may print before our output.
  EXPECT_THAT((*client)->Run("echo hello from sshd").value_or("?"), EndsWith("hello from sshd"));
  // A failing command yields an error whose message names the command and exit status and ends
  // with what the command wrote to stderr.
  auto failed = (*client)->Run("echo oops >&2; exit 3");
  ASSERT_FALSE(failed);
  EXPECT_THAT(failed.error().message(),
              StartsWith("HMC command failed: echo oops >&2; exit 3: Process exited with status 3: "));
  EXPECT_THAT(failed.error().message(), EndsWith("oops"));
  ASSERT_TRUE((*client)->Disconnect().has_value());
}

// sshd refuses an eleventh channel on one connection (MaxSessions 10); commands beyond that
// must wait for a free channel instead of failing.
TEST_F(SshdTest, MoreCommandsThanSshdAllowsChannels) {
  auto client = NewClient(ConfigWithKnownHosts(sshd_->KnownHostsLine()));
  ASSERT_TRUE(client);
  ASSERT_TRUE((*client)->Connect().has_value());
  std::vector<std::future<Result<std::string>>> runs;
  for (int i = 0; i < 24; ++i) {
    // The tasks capture client by reference; runs is destroyed before client and a std::async
    // future waits for its task, so a failed ASSERT cannot leave a task using a destroyed client.
    runs.push_back(std::async(std::launch::async, [&client, i] {
      return (*client)->Run("sleep 0.2; echo result-" + std::to_string(i));
    }));
  }
  for (int i = 0; i < 24; ++i) {
    // Each result must end with its own index, so replies were not mixed between channels.
    auto ran = runs[static_cast<size_t>(i)].get();
    ASSERT_TRUE(ran) << ran.error().message();
    EXPECT_THAT(*ran, EndsWith("result-" + std::to_string(i)));
  }
}

TEST_F(SshdTest, KnownHostsMismatchIsRefused) {
  // A fresh key that is not sshd's is pinned for the server's exact host and port, so the real
  // host key must be rejected.
  const KeyPair impostor = MakeKey(dir_, "impostor", KeyFormat::kOpenSshEd25519);
  const std::string& line = impostor.public_key_line;
  auto client = NewClient(ConfigWithKnownHosts("[127.0.0.1]:" + std::to_string(sshd_->port()) +
                                               " " + line.substr(0, line.rfind(' '))));
  ASSERT_TRUE(client);
  const Status connected = (*client)->Connect();
  ASSERT_FALSE(connected);
  EXPECT_THAT(connected.error().message(), HasSubstr("host key mismatch"));
  EXPECT_FALSE((*client)->IsConnected());
}

}  // namespace
}  // namespace vantrel::console
