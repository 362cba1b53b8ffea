// Environment requests on the SSH channel (what OpenSSH's SendEnv sends): accepted or refused
// as the server is set up, and the language the command then answers in.

#include <gtest/gtest.h>
#include <libssh/libssh.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "hmcsim/ssh/server.h"
#include "hmcsim/testing/test_client.h"
#include "hmcsim/testing/test_worlds.h"

namespace vantrel::hmcsim {
namespace {

using testing::ChannelHandle;
using testing::TestClient;

// The login every test here uses, set on the server by StartServer.
constexpr const char* kEnvRequestUser = "hscroot";
constexpr const char* kEnvRequestPassword = "Passw0rd!";
// This line fails with exit status 1, and its message shows which language the command answered
// in.
constexpr const char* kLine = "lssyscfg -r sys -m nosuch";
constexpr const char* kEnglish = "HSCL8012 The managed system nosuch was not found.\n";
constexpr const char* kPolish = "HSCL8012 Nie znaleziono systemu zarządzanego nosuch.\n";

// A failed start counts as a test failure and yields null, which callers check with ASSERT_TRUE.
std::unique_ptr<Server> StartServer(std::string locale, bool accept_env_requests) {
  ServerOptions options;
  options.user = kEnvRequestUser;
  options.password = kEnvRequestPassword;
  options.world_json = testing::kSystemsWorldJson;
  options.locale = std::move(locale);
  options.accept_env_requests = accept_env_requests;
  auto server = Server::Start(std::move(options));
  EXPECT_TRUE(server.has_value()) << server.error();
  return server ? std::move(*server) : nullptr;
}

TEST(EnvRequestTest, AcceptedLocaleChoosesTheLanguageRefusedOneLeavesTheChannelUsable) {
  struct Case {
    const char* locale;
    bool accept;
    std::vector<std::pair<const char*, const char*>> requests;
    const char* out;
  };
  // Each case gives the server locale, whether env requests are accepted, the requests sent before
  // exec, and the expected stdout. With locale pl, LC_ALL=en_US followed by LANG=pl_PL.UTF-8 still
  // answers English. With an empty server locale, even an accepted pl_PL LANG answers English.
  for (const Case& c : {
           Case{"pl", true, {}, kPolish},
           Case{"pl", true, {{"LANG", "en_US.UTF-8"}}, kEnglish},
           Case{"pl", true, {{"LANG", "pl_PL.UTF-8"}}, kPolish},
           Case{"pl", true, {{"LC_ALL", "en_US"}, {"LANG", "pl_PL.UTF-8"}}, kEnglish},
           // The last request for a name counts.
           Case{"pl", true, {{"LANG", "en_US"}, {"LANG", "pl_PL"}}, kPolish},
           Case{"pl", false, {{"LANG", "en_US.UTF-8"}}, kPolish},
           Case{"", true, {{"LANG", "pl_PL.UTF-8"}}, kEnglish},
           Case{"", false, {{"LANG", "en_US.UTF-8"}}, kEnglish},
       }) {
    // Names the case in failure messages; the requests are not part of it.
    const std::string label = std::string("locale ") + c.locale + (c.accept ? ", accepting" : "");
    const std::unique_ptr<Server> server = StartServer(c.locale, c.accept);
    ASSERT_TRUE(server) << label;
    auto client = TestClient::Connect(server->host(), server->port());
    ASSERT_TRUE(client.has_value()) << client.error();
    ASSERT_TRUE(client->LoginWithPassword(kEnvRequestUser, kEnvRequestPassword)) << label;
    ChannelHandle channel = client->OpenChannel();
    ASSERT_TRUE(channel) << label;
    // Each request's success must match the accept flag; refused requests must not stop the exec
    // that follows.
    for (const auto& [name, value] : c.requests) {
      EXPECT_EQ(ssh_channel_request_env(channel.get(), name, value) == SSH_OK, c.accept)
          << label << " " << name;
    }
    ASSERT_TRUE(TestClient::StartExec(channel.get(), kLine)) << label;
    auto result = TestClient::Finish(channel.get());
    ASSERT_TRUE(result.has_value()) << result.error();
    // The not-found message arrives on stdout with empty stderr and exit status 1 in every case.
    EXPECT_EQ(result->out, c.out) << label;
    EXPECT_EQ(result->err, "") << label;
    EXPECT_EQ(result->exit_status, 1) << label;
  }
}

// Another channel of the same connection starts without the first one's environment.
TEST(EnvRequestTest, EnvironmentBelongsToItsChannel) {
  // Locale pl with env requests accepted, so only the first channel's LANG request changes its
  // language.
  const std::unique_ptr<Server> server = StartServer("pl", true);
  ASSERT_TRUE(server);
  auto client = TestClient::Connect(server->host(), server->port());
  ASSERT_TRUE(client.has_value()) << client.error();
  ASSERT_TRUE(client->LoginWithPassword(kEnvRequestUser, kEnvRequestPassword));
  ChannelHandle english = client->OpenChannel();
  ASSERT_TRUE(english);
  ASSERT_EQ(ssh_channel_request_env(english.get(), "LANG", "en_US"), SSH_OK);
  ASSERT_TRUE(TestClient::StartExec(english.get(), kLine));
  auto first = TestClient::Finish(english.get());
  ASSERT_TRUE(first.has_value()) << first.error();
  EXPECT_EQ(first->out, kEnglish);
  // Runs on the same logged-in client with no env request, so it answers in the server's pl
  // locale.
  auto second = client->Run(kLine);
  ASSERT_TRUE(second.has_value()) << second.error();
  EXPECT_EQ(second->out, kPolish);
}

}  // namespace
}  // namespace vantrel::hmcsim
