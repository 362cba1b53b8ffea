// Configuring the provider: settings from the configuration and HMC_ variables, the three
// checks, and connecting to the simulated console.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include "fake_env.h"
#include "provider/configure.h"
#include "test_support.h"

namespace vantrel::provider {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using vantrel::testing::FakeEnv;
using vantrel::testing::KeyFormat;
using vantrel::testing::MakeKey;
using vantrel::testing::SimOptions;
using vantrel::testing::StartSim;
using vantrel::testing::TempDir;

consoleProviderModel EmptyHostModel() {
  consoleProviderModel model;
  model.Host = tf::String::Known("");
  return model;
}

class ProviderConfigureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    key_ = MakeKey(dir_, "client_key", KeyFormat::kOpenSshEd25519, "the-passphrase");
    auto options = SimOptions("the-password");
    options.authorized_keys = key_.public_key_line + "\n";
    server_ = StartSim(options);
    ASSERT_NE(server_, nullptr);
    known_hosts_ = dir_.Write("known_hosts", server_->KnownHostsLine() + "\n");
  }
  void TearDown() override {
    if (server_) server_->Stop();
  }

  // Everything through the environment, nothing in the configuration.
  std::map<std::string, std::string> EnvForSim() const {
    return {{"HMC_HOST", server_->host()},
            {"HMC_PORT", std::to_string(server_->port())},
            {"HMC_USERNAME", "hscroot"},
            {"HMC_PASSWORD", "the-password"},
            {"HMC_KNOWN_HOSTS_FILE", known_hosts_}};
  }

  TempDir dir_;
  vantrel::testing::KeyPair key_;
  std::string known_hosts_;
  std::unique_ptr<hmcsim::Server> server_;
};

TEST_F(ProviderConfigureTest, ConnectsWithPasswordOrKey) {
  const FakeEnv password_env(EnvForSim());
  auto with_password = ConnectToConsole(consoleProviderModel{}, password_env);
  ASSERT_TRUE(with_password) << with_password.error().detail;
  EXPECT_TRUE((*with_password)->HMC->IsConnected());
  EXPECT_EQ((*with_password)->Client, &(*with_password)->HMC->GetClient());
  EXPECT_EQ((*with_password)->Client->Run("echo ok").value_or("?"), "ok");

  auto key_variables = EnvForSim();
  key_variables.erase("HMC_PASSWORD");
  key_variables["HMC_PRIVATE_KEY"] = key_.private_key_path;
  key_variables["HMC_PASSPHRASE"] = "the-passphrase";
  const FakeEnv key_env(key_variables);
  auto with_key = ConnectToConsole(consoleProviderModel{}, key_env);
  ASSERT_TRUE(with_key) << with_key.error().detail;

  // The configuration wins over the environment.
  consoleProviderModel model;
  model.Port = tf::Int64::Known(1);  // nothing listens there
  model.Timeout = tf::Int64::Known(2);
  auto configured_port = ConnectToConsole(model, password_env);
  ASSERT_FALSE(configured_port);
  EXPECT_THAT(configured_port.error().detail, HasSubstr(server_->host() + ":1"));
}

TEST_F(ProviderConfigureTest, ChecksAndTheirDiagnostics) {
  const std::string key_dir = (dir_.path() / "secret-dir").string();
  const struct {
    std::string name;
    std::map<std::string, std::string> changes;  // "" value removes the variable
    consoleProviderModel model;
    std::string summary;
    std::string detail;
  } cases[] = {
      {"no host", {{"HMC_HOST", ""}}, {}, "Missing HMC Host",
       "The provider requires a host to be set either in the configuration or via the HMC_HOST "
       "environment variable."},
      {"empty configured host does not fall back", {}, EmptyHostModel(),
       "Missing HMC Host",
       "The provider requires a host to be set either in the configuration or via the HMC_HOST "
       "environment variable."},
      {"no user", {{"HMC_USERNAME", ""}}, {}, "Missing HMC Username",
       "The provider requires a username to be set either in the configuration or via the "
       "HMC_USERNAME environment variable."},
      {"host is checked before user", {{"HMC_HOST", ""}, {"HMC_USERNAME", ""}, {"HMC_PASSWORD", ""}},
       {}, "Missing HMC Host",
       "The provider requires a host to be set either in the configuration or via the HMC_HOST "
       "environment variable."},
      {"no authentication", {{"HMC_PASSWORD", ""}}, {}, "Missing HMC Authentication",
       "Either password or private_key must be set for HMC authentication."},
      {"key file missing", {{"HMC_PRIVATE_KEY", key_dir + "/absent_key"}, {"HMC_PASSPHRASE", "pp-secret"}},
       {}, "Failed to connect to HMC",
       "failed to build SSH config: failed to load private key: failed to read private key "
       "file: no such file or directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto variables = EnvForSim();
    for (const auto& [name, value] : c.changes) {
      if (value.empty()) {
        variables.erase(name);
      } else {
        variables[name] = value;
      }
    }
    const FakeEnv env(variables);
    auto configured = ConnectToConsole(c.model, env);
    ASSERT_FALSE(configured);
    EXPECT_EQ(configured.error().summary, c.summary);
    EXPECT_EQ(configured.error().detail, c.detail);
    for (const std::string secret : {"the-password", "pp-secret", "secret-dir"}) {
      EXPECT_THAT(configured.error().detail, Not(HasSubstr(secret)));
    }
  }
}

// The command time limit comes from the configuration, else HMC_COMMAND_TIMEOUT; 0 means
// none.
TEST_F(ProviderConfigureTest, CommandTimeLimitReachesTheConnection) {
  server_->AddHangingCommand("lssyscfg");
  const struct {
    std::string name;
    std::string variable;
    tf::Int64 configured;
    std::string message;  // empty: the command still runs when the test gives up on it
  } cases[] = {
      {"from the environment", "1", tf::Int64{}, "no answer within the command time limit of 1s"},
      {"configuration wins", "0", tf::Int64::Known(1),
       "no answer within the command time limit of 1s"},
      {"zero is no limit", "1", tf::Int64::Known(0), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto variables = EnvForSim();
    variables["HMC_COMMAND_TIMEOUT"] = c.variable;
    const FakeEnv env(variables);
    consoleProviderModel model;
    model.CommandTimeout = c.configured;
    auto configured = ConnectToConsole(model, env);
    ASSERT_TRUE(configured) << configured.error().detail;
    auto running = std::async(std::launch::async, [client = (*configured)->Client] {
      return client->Run("lssyscfg -r sys -F name");
    });
    if (c.message.empty()) {
      EXPECT_EQ(running.wait_for(std::chrono::seconds(2)), std::future_status::timeout);
      server_->Stop();  // ends the hanging command
      server_.reset();
      (void)running.get();
      break;  // the last case: the console is gone
    }
    auto ran = running.get();
    ASSERT_FALSE(ran);
    EXPECT_THAT(ran.error().message(), HasSubstr(c.message));
  }
}

TEST_F(ProviderConfigureTest, UnparsableVariablesFallBackSilently) {
  auto variables = EnvForSim();
  variables["HMC_TIMEOUT"] = "soon";
  variables["HMC_INSECURE"] = "yes please";  // not a truth value: host keys stay checked
  variables["HMC_KNOWN_HOSTS_FILE"] = dir_.Write("other_known_hosts", "");
  const FakeEnv env(variables);
  auto configured = ConnectToConsole(consoleProviderModel{}, env);
  ASSERT_FALSE(configured);
  EXPECT_EQ(configured.error().summary, "Failed to connect to HMC");
  EXPECT_THAT(configured.error().detail, HasSubstr("is not listed in"));
}

}  // namespace
}  // namespace vantrel::provider
