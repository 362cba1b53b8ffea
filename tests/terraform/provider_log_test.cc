// The provider's log as Terraform shows it: nothing unless the user asks (TF_LOG,
// TF_LOG_PROVIDER), each console command at DEBUG, RPCs and console output at TRACE, and no
// password at any level.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "terraform_fixture.h"

namespace vantrel::tftest {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

inline constexpr const char* kSmallConfig = R"(
resource "vantrel_lpar" "logged" {
  system_name   = "Server-9009-22A-SN78C3200"
  name          = "tf-logged-01"
  mem           = 4096
  desired_procs = 1
  virtual_eth_adapters = [{ virtual_slot_number = 2, port_vlan_id = 100, is_required = true }]
}
)";

// The same partition, started and waited for, so that the apply and the destroy both wait.
inline constexpr const char* kStartedConfig = R"(
resource "vantrel_lpar_action" "start" {
  system_name    = vantrel_lpar.logged.system_name
  name           = vantrel_lpar.logged.name
  action         = "start"
  wait_for_state = "Running"
}
)";

class ProviderLogTest : public TerraformTest {
 protected:
  // The whole log Terraform wrote for `args` run at the given levels (empty: not set).
  std::string LoggedRun(const std::vector<std::string>& args, const std::string& tf_log,
                        const std::string& tf_log_provider) {
    const std::string path = (logs_.path() / ("run" + std::to_string(++runs_) + ".log")).string();
    std::map<std::string, std::string> environment = {{"TF_LOG_PATH", path}};
    if (!tf_log.empty()) environment["TF_LOG"] = tf_log;
    if (!tf_log_provider.empty()) environment["TF_LOG_PROVIDER"] = tf_log_provider;
    const CommandOutcome outcome = Terraform(args, environment);
    EXPECT_EQ(outcome.exit_code, 0) << outcome.Describe();
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  vantrel::testing::TempDir logs_;
  int runs_ = 0;
};

// The log's lines that hold every one of `parts`.
std::vector<std::string> LinesWith(const std::string& log, const std::vector<std::string>& parts) {
  std::vector<std::string> found;
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) {
    bool all = true;
    for (const std::string& part : parts) all = all && line.find(part) != std::string::npos;
    if (all) found.push_back(line);
  }
  return found;
}

TEST_F(ProviderLogTest, DebugShowsEachConsoleCommandAndTheProviderLevelCanHideThem) {
  ASSERT_NO_FATAL_FAILURE(StartConsole(vantrel::testing::ExampleWorldJson()));
  WriteConfig(kSmallConfig);

  const std::string apply = LoggedRun({"apply", "-auto-approve"}, "DEBUG", "");
  // Terraform re-emits the provider's JSON lines in its own layout, under the plugin's name.
  const auto creates = LinesWith(apply, {"[DEBUG]", "console command", "mksyscfg -r lpar"});
  ASSERT_EQ(creates.size(), 1u) << apply;
  EXPECT_THAT(creates[0], HasSubstr("exit_status=0"));
  EXPECT_THAT(creates[0], HasSubstr("outcome=ok"));
  EXPECT_THAT(creates[0], HasSubstr("channel="));
  EXPECT_THAT(creates[0], HasSubstr("duration="));
  EXPECT_THAT(LinesWith(apply, {"[INFO]", "connected to the console"}), Not(IsEmpty())) << apply;
  // Console output and RPCs are TRACE.
  EXPECT_THAT(LinesWith(apply, {": console output:"}), IsEmpty());
  EXPECT_THAT(LinesWith(apply, {"plugin RPC"}), IsEmpty());

  // TF_LOG_PROVIDER wins over TF_LOG for the provider: at ERROR its DEBUG lines are gone
  // while Terraform's own remain.
  const std::string quiet = LoggedRun({"plan"}, "DEBUG", "ERROR");
  EXPECT_THAT(LinesWith(quiet, {"[DEBUG]"}), Not(IsEmpty()));
  EXPECT_THAT(LinesWith(quiet, {"console command"}), IsEmpty()) << quiet;
  EXPECT_THAT(LinesWith(quiet, {"connected to the console"}), IsEmpty()) << quiet;

  // TF_LOG_PROVIDER alone turns the provider's log on.
  const std::string provider_only = LoggedRun({"plan"}, "", "DEBUG");
  EXPECT_THAT(LinesWith(provider_only, {"console command", "lssyscfg"}), Not(IsEmpty()))
      << provider_only;

  const CommandOutcome destroyed = Terraform({"destroy", "-auto-approve"});
  ASSERT_EQ(destroyed.exit_code, 0) << destroyed.Describe();
}

TEST_F(ProviderLogTest, TraceShowsRPCsAndOutputButNoPassword) {
  ASSERT_NO_FATAL_FAILURE(StartConsole(vantrel::testing::ExampleWorldJson()));
  WriteConfig(std::string(kSmallConfig) + kStartedConfig);
  std::string log = LoggedRun({"apply", "-auto-approve"}, "TRACE", "");
  log += LoggedRun({"destroy", "-auto-approve"}, "TRACE", "");

  EXPECT_THAT(LinesWith(log, {"[TRACE]", "plugin RPC", "rpc=ConfigureProvider"}), Not(IsEmpty()));
  EXPECT_THAT(LinesWith(log, {"[TRACE]", "plugin RPC", "rpc=ApplyResourceChange"}), Not(IsEmpty()));
  EXPECT_THAT(LinesWith(log, {"[TRACE]", "console output", "rmsyscfg"}), Not(IsEmpty()));
  EXPECT_THAT(LinesWith(log, {"[DEBUG]", "waiting for a partition's state"}), Not(IsEmpty()))
      << "the start and the destroy wait for the partition's state";
  EXPECT_THAT(log, Not(HasSubstr(kConsolePassword)));
}

}  // namespace
}  // namespace vantrel::tftest
