/*
 * Tests the debug-mode reattach output by running it through a real POSIX shell with
 * testing::RunShell and by parsing the JSON, so they check what the shell and Terraform actually
 * receive rather than an exact layout.
 */
#include "tfplugin/transport/reattach.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "tfplugin/transport/transport_test_support.h"

namespace vantrel::tf {
namespace {

TEST(ShellSingleQuoteTest, RealShellGetsTheTextBack) {
  // Covers the empty string, lone and adjacent single quotes, and characters a shell would
  // otherwise expand or split on.
  const std::string texts[] = {
      "",          "plain",      "it's",      "''",    "a'b'c", "$HOME `id` $(id)", "back\\slash",
      "new\nline", "\"double\"", "tab\there", "!bang",
  };
  for (const std::string& text : texts) {
    // printf %s prints its argument unchanged with no added newline, so any quoting error shows as
    // a difference.
    EXPECT_EQ(testing::RunShell("printf %s " + ShellSingleQuote(text)), text) << text;
  }
}

TEST(ReattachJsonTest, DescribesAPlainGrpcProtocol6TestProvider) {
  const std::string json = ReattachJson({.provider_address = "registry.terraform.io/acme/power",
                                         .pid = 4242,
                                         .socket_path = "/tmp/plugin99"});
  const nlohmann::json parsed = nlohmann::json::parse(json);
  ASSERT_EQ(parsed.size(), 1U);
  const nlohmann::json& entry = parsed.at("registry.terraform.io/acme/power");
  EXPECT_EQ(entry.at("Protocol"), "grpc");
  // 0 or missing would make Terraform speak protocol 5.
  EXPECT_EQ(entry.at("ProtocolVersion"), 6);
  EXPECT_EQ(entry.at("Pid"), 4242);
  // Without Test, Terraform would shut the process down after its first run.
  EXPECT_EQ(entry.at("Test"), true);
  EXPECT_EQ(entry.at("Addr"), (nlohmann::json{{"Network", "unix"}, {"String", "/tmp/plugin99"}}));
}

TEST(DebugInstructionsTest, ShellLineSetsTheVariableToTheJson) {
  // A path with a single quote and a backslash exercises both the shell and the JSON quoting.
  const ReattachTarget target{.provider_address = "registry.terraform.io/acme/power",
                              .pid = 7,
                              .socket_path = "/tmp/it's \\ here/plugin1"};
  const std::string text = DebugInstructions(target);
  const std::size_t start = text.find("TF_REATTACH_PROVIDERS=");
  ASSERT_NE(start, std::string::npos) << text;
  // Cuts from the variable name to the end of that line, leaving out the leading tab and the blank
  // lines around it.
  const std::string line = text.substr(start, text.find('\n', start) - start);
  const std::string value = testing::RunShell(line + "\nprintf %s \"$TF_REATTACH_PROVIDERS\"");
  // The shell must hand back the JSON byte for byte; the next check shows the odd path also
  // survived JSON escaping.
  EXPECT_EQ(value, ReattachJson(target));
  EXPECT_EQ(
      nlohmann::json::parse(value).at("registry.terraform.io/acme/power").at("Addr").at("String"),
      target.socket_path);
}

}  // namespace
}  // namespace vantrel::tf
