#include "consoleclient/session/client.h"

#include <gtest/gtest.h>

#include "consoleclient/session/errors.h"

namespace vantrel::console {
namespace {

Config Valid() {
  Config config;
  config.Host = "hmc1";
  config.Username = "hscroot";
  config.Password = "abc123";
  return config;
}

TEST(NewClientTest, ChecksSettingsInOrder) {
  const struct {
    std::string name;
    void (*change)(Config&);
    std::string want_message;  // empty: success
    const Error* want_sentinel;
  } cases[] = {
      {"valid", [](Config&) {}, "", nullptr},
      {"no host", [](Config& c) { c.Host.clear(); },
       "invalid configuration: host is required", &ErrInvalidConfig()},
      {"no host is reported before no user",
       [](Config& c) {
         c.Host.clear();
         c.Username.clear();
         c.Password.clear();
       },
       "invalid configuration: host is required", &ErrInvalidConfig()},
      {"no user before no authentication",
       [](Config& c) {
         c.Username.clear();
         c.Password.clear();
       },
       "invalid configuration: username is required", &ErrInvalidConfig()},
      {"no authentication", [](Config& c) { c.Password.clear(); },
       "no authentication method provided (password or private key required)", &ErrNoAuthMethod()},
      {"key path only",
       [](Config& c) {
         c.Password.clear();
         c.PrivateKey = "/some/key";
       },
       "", nullptr},
      {"inline key only",
       [](Config& c) {
         c.Password.clear();
         c.PrivateKeyData = "-----BEGIN OPENSSH PRIVATE KEY-----";
       },
       "", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto config = std::make_shared<Config>(Valid());
    c.change(*config);
    auto client = NewClient(config);
    if (c.want_message.empty()) {
      ASSERT_TRUE(client) << client.error().message();
      EXPECT_FALSE((*client)->IsConnected());
      continue;
    }
    ASSERT_FALSE(client);
    EXPECT_EQ(client.error().message(), c.want_message);
    EXPECT_TRUE(Is(client.error(), *c.want_sentinel));
  }
}

TEST(NewClientTest, NoConfigIsInvalid) {
  auto client = NewClient(nullptr);
  ASSERT_FALSE(client);
  EXPECT_TRUE(Is(client.error(), ErrInvalidConfig()));
  EXPECT_EQ(client.error().message(), "invalid configuration");
}

TEST(NewClientTest, WritesDefaultsIntoTheCallersConfig) {
  auto config = std::make_shared<Config>(Valid());
  ASSERT_TRUE(NewClient(config));
  EXPECT_EQ(config->Port, 22);
  EXPECT_EQ(config->Timeout, std::chrono::seconds(30));

  auto custom = std::make_shared<Config>(Valid());
  custom->Port = -5;  // kept: connecting reports it
  custom->Timeout = std::chrono::seconds(-1);
  ASSERT_TRUE(NewClient(custom));
  EXPECT_EQ(custom->Port, -5);
  EXPECT_EQ(custom->Timeout, std::chrono::seconds(-1));
}

TEST(ClientTest, CommandsNeedAConnection) {
  auto client = NewClient(std::make_shared<Config>(Valid()));
  ASSERT_TRUE(client);
  EXPECT_EQ((*client)->Host(), "hmc1");
  EXPECT_EQ((*client)->Username(), "hscroot");
  auto ran = (*client)->Run("lshmc -V");
  ASSERT_FALSE(ran);
  EXPECT_TRUE(Is(ran.error(), ErrNotConnected()));
  auto ran_separately = (*client)->RunWithStderr("lshmc -V");
  ASSERT_FALSE(ran_separately);
  EXPECT_TRUE(Is(ran_separately.error(), ErrNotConnected()));
  auto disconnected = (*client)->Disconnect();
  ASSERT_FALSE(disconnected);
  EXPECT_TRUE(Is(disconnected.error(), ErrNotConnected()));
}

TEST(ClientTest, NegativeTimeoutFailsAtOnce) {
  auto config = std::make_shared<Config>(Valid());
  config->Host = "127.0.0.1";
  config->Port = 9;  // discard: nothing listens there in a test sandbox
  config->InsecureIgnoreHostKey = true;
  config->Timeout = std::chrono::seconds(-1);
  auto client = NewClient(config);
  ASSERT_TRUE(client);
  const Status connected = (*client)->Connect();
  ASSERT_FALSE(connected);
  EXPECT_EQ(connected.error().message().rfind("failed to connect to HMC at 127.0.0.1:9: ", 0), 0u)
      << connected.error().message();
}

}  // namespace
}  // namespace vantrel::console
