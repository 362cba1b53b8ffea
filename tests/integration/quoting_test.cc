// Names with shell characters reach the console as exactly the words we meant: the
// project's main defence against command injection.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "consoleclient/session/client.h"
#include "consoleclient/readers/quote.h"
#include "test_support.h"

namespace vantrel::console {
namespace {

using vantrel::testing::ConfigFor;
using vantrel::testing::SimOptions;
using vantrel::testing::StartSim;
using vantrel::testing::TempDir;

const std::vector<std::string>& TrickyNames() {
  static const std::vector<std::string> names = {
      "plain-name_1.2",
      "with blank",
      "  leading and trailing  ",
      "double\"quote",
      "single'quote",
      "back\\slash",
      "trailing backslash\\",
      "dollar $HOME and ${PATH}",
      "back `id` quote",
      "semi;colon; rm -rf /",
      "pipe | grep x",
      "amp && echo pwned",
      "redirect > /tmp/x",
      "sub $(id)",
      "tab\there",
      "comma,separated",
      "glob * ? [a]",
      "hash # comment",
      "",
      "ünïcødé name",
  };
  return names;
}

class QuotingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server_ = StartSim(SimOptions());
    ASSERT_NE(server_, nullptr);
    auto client = NewClient(ConfigFor(*server_, dir_));
    ASSERT_TRUE(client);
    client_ = std::move(*client);
    ASSERT_TRUE(client_->Connect().has_value());
  }
  void TearDown() override {
    if (server_) server_->Stop();
  }

  // The words of the last command the console ran.
  std::vector<std::string> LastWords() const {
    const auto record = server_->ExecutedCommands();
    return record.empty() ? std::vector<std::string>{} : record.back().words;
  }

  TempDir dir_;
  std::unique_ptr<hmcsim::Server> server_;
  std::unique_ptr<Client> client_;
};

TEST_F(QuotingTest, QuotedArgumentIsOneLiteralWord) {
  for (const auto& name : TrickyNames()) {
    SCOPED_TRACE(name);
    const std::string line = "echo -m " + quoteArg(name) + " -r lpar";
    ASSERT_TRUE(client_->Run(line).has_value()) << line;
    EXPECT_EQ(LastWords(), (std::vector<std::string>{"echo", "-m", name, "-r", "lpar"}));
  }
}

TEST_F(QuotingTest, EscapedValueStaysLiteralInsideDoubleQuotes) {
  for (const auto& name : TrickyNames()) {
    SCOPED_TRACE(name);
    const std::string line = "echo --filter \"lpar_names=" + escapeForDoubleQuotes(name) + "\"";
    ASSERT_TRUE(client_->Run(line).has_value()) << line;
    EXPECT_EQ(LastWords(), (std::vector<std::string>{"echo", "--filter", "lpar_names=" + name}));
  }
}

}  // namespace
}  // namespace vantrel::console
