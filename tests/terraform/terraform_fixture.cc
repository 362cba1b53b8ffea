/*
 * Implements the fixture that pairs a simulated console with a Terraform Workspace. SetUp finds
 * terraform and creates the workspace. StartConsole must run before ProviderBlock, Terraform,
 * CommandsOf or View, all of which read server_. Every Terraform call rewrites provider.tf for the
 * current console's host and port, and it passes the password only through HMC_PASSWORD. State,
 * SavedPlan and PlanIsEmpty parse `terraform show -json` output, and CommandsOf filters the
 * commands the simulator recorded.
 */
#include "terraform_fixture.h"

#include <filesystem>

namespace vantrel::tftest {

// Parsing without exceptions gives a discarded value on bad input, which the contains check
// catches. Partitions are appended to each managed system named kSystem; if none has that name,
// the world comes back unchanged.
std::string ExampleWorldWith(const std::vector<nlohmann::json>& partitions) {
  nlohmann::json world = nlohmann::json::parse(vantrel::testing::ExampleWorldJson(), nullptr,
                                               /*allow_exceptions=*/false);
  if (!world.contains("managed_systems")) {
    ADD_FAILURE() << "the example world is not readable";
    return "";
  }
  for (nlohmann::json& system : world.at("managed_systems")) {
    if (system.at("name") != kSystem) continue;
    for (const nlohmann::json& partition : partitions) system["partitions"].push_back(partition);
  }
  return world.dump(2);
}

std::optional<std::string> OptionValue(const std::vector<std::string>& words,
                                       const std::string& flag) {
  // Because of the bound i + 1 < size, a flag that is the last word gives nullopt. The first
  // occurrence wins, so {"--id", "2", "--id", "3"} gives "2".
  for (std::size_t i = 0; i + 1 < words.size(); ++i) {
    if (words[i] == flag) return words[i + 1];
  }
  return std::nullopt;
}

void TerraformTest::SetUp() {
  const auto terraform = FindTerraform();
  // A missing Terraform fails the tests rather than skipping them, so that a machine without
  // it cannot pass them unseen; leave them out with `ctest -LE terraform` instead.
  if (!terraform) {
    // GTEST_FAIL returns from SetUp with a fatal failure, so workspace_ is never set and the test
    // body does not run.
    GTEST_FAIL() << "terraform is not on PATH; these tests need Terraform 1.x (leave them out "
                    "with ctest -LE terraform)";
  }
  // The provider directory is the parent of PROVIDER_BINARY, which is where the dev override must
  // point.
  workspace_.emplace(*terraform,
                     std::filesystem::path(PROVIDER_BINARY).parent_path().string());
}

void TerraformTest::TearDown() {
  if (server_) server_->Stop();
}

void TerraformTest::StartConsole(const std::string& world_json,
                                 std::chrono::milliseconds state_change) {
  // Both activation and shutdown take state_change. If the start fails, ASSERT_NE returns early
  // and no known_hosts file is written, so callers check with ASSERT_NO_FATAL_FAILURE or
  // HasFatalFailure.
  auto options = vantrel::testing::SimOptions(kConsolePassword);
  options.world_json = world_json;
  options.activation_duration = state_change;
  options.shutdown_duration = state_change;
  server_ = vantrel::testing::StartSim(std::move(options));
  ASSERT_NE(server_, nullptr);
  (void)console_files_.Write("known_hosts", server_->KnownHostsLine() + "\n");
}

// The old console is stopped and released before the new one starts, so the two never run side by
// side.
void TerraformTest::RestartConsole(const std::string& world_json) {
  if (server_) server_->Stop();
  server_.reset();
  StartConsole(world_json);
}

std::string TerraformTest::ProviderBlock() const {
  return "terraform {\n"
         "  required_providers {\n"
         "    vantrel = {\n"
         "      source = \"registry.terraform.io/vantrel/vantrel\"\n"
         "    }\n"
         "  }\n"
         "}\n\n"
         "provider \"vantrel\" {\n"
         "  host             = \"" + server_->host() + "\"\n"
         "  port             = " + std::to_string(server_->port()) + "\n"
         "  username         = \"hscroot\"\n"
         "  known_hosts_file = \"" + (console_files_.path() / "known_hosts").string() + "\"\n"
         "}\n\n";
}

void TerraformTest::WriteConfig(const std::string& resources) const {
  workspace_->WriteFile("main.tf", resources);
}

CommandOutcome TerraformTest::Terraform(const std::vector<std::string>& args,
                                        const std::map<std::string, std::string>& environment) const {
  // Written before every command: the console may have been restarted on another port.
  workspace_->WriteFile("provider.tf", ProviderBlock());
  // The password is set after copying environment, so any HMC_PASSWORD a caller passes is
  // overwritten.
  std::map<std::string, std::string> variables = environment;
  variables["HMC_PASSWORD"] = kConsolePassword;
  return workspace_->Run(args, variables);
}

CommandOutcome TerraformTest::TerraformInterrupted(
    const std::vector<std::string>& args, const std::function<bool()>& interrupt_when,
    std::chrono::milliseconds& exit_after_interrupt) const {
  workspace_->WriteFile("provider.tf", ProviderBlock());
  return workspace_->RunInterrupted(args, {{"HMC_PASSWORD", kConsolePassword}}, interrupt_when,
                                    exit_after_interrupt);
}

nlohmann::json TerraformTest::ShowJson(const std::vector<std::string>& args) const {
  const CommandOutcome shown = Terraform(args);
  // The exit code and the parse are checked together, and either failure reports the command's
  // whole output.
  nlohmann::json parsed = nlohmann::json::parse(shown.out, nullptr, /*allow_exceptions=*/false);
  if (shown.exit_code != 0 || parsed.is_discarded()) {
    ADD_FAILURE() << "no JSON from terraform show\n" << shown.Describe();
    return nullptr;
  }
  return parsed;
}

nlohmann::json TerraformTest::State() const { return ShowJson({"show", "-json"}); }

nlohmann::json TerraformTest::SavedPlan(const std::string& file) const {
  return ShowJson({"show", "-json", file});
}

::testing::AssertionResult TerraformTest::PlanIsEmpty() const {
  // With -detailed-exitcode, 0 means no changes, 2 means changes and 1 means an error. Only exit
  // code 2 reads the saved plan, skipping no-op entries, so a failed run reports just the
  // command's output.
  const CommandOutcome planned = Terraform({"plan", "-detailed-exitcode", "-out=check.tfplan"});
  if (planned.exit_code == 0) return ::testing::AssertionSuccess();
  std::string changes;
  if (planned.exit_code == 2) {
    const nlohmann::json plan = SavedPlan("check.tfplan");
    for (const nlohmann::json& change : plan.value("resource_changes", nlohmann::json::array())) {
      if (change.at(nlohmann::json::json_pointer("/change/actions")) == nlohmann::json({"no-op"})) {
        continue;
      }
      changes += change.value("address", "?") + ": " + DescribeChange(change);
    }
  }
  return ::testing::AssertionFailure() << "the plan is not empty\n"
                                       << changes << planned.Describe();
}

std::vector<hmcsim::CommandRecord> TerraformTest::CommandsOf(const std::string& program) const {
  std::vector<hmcsim::CommandRecord> matching;
  for (hmcsim::CommandRecord& record : server_->ExecutedCommands()) {
    // Records with no words are skipped before front() is read.
    if (!record.words.empty() && record.words.front() == program) {
      matching.push_back(std::move(record));
    }
  }
  return matching;
}

std::vector<std::string> TerraformTest::LinesOf(const std::string& program) const {
  std::vector<std::string> lines;
  for (const hmcsim::CommandRecord& record : CommandsOf(program)) lines.push_back(record.line);
  return lines;
}

std::unique_ptr<ConsoleView> TerraformTest::View() const {
  auto view = ConsoleView::Connect(*server_, console_files_, kConsolePassword);
  if (!view) {
    ADD_FAILURE() << "cannot read the console: " << view.error().message();
    return nullptr;
  }
  return std::move(*view);
}

}  // namespace vantrel::tftest
