#ifndef VANTREL_TESTS_TERRAFORM_TERRAFORM_FIXTURE_H_
#define VANTREL_TESTS_TERRAFORM_TERRAFORM_FIXTURE_H_

// What every test of the provider under the real Terraform starts: a simulated console
// serving a world of the test's choosing, a working directory with a provider block for
// that console, and the Terraform command line with a development override pointing at the
// built provider (PROVIDER_BINARY). Tests fail when `terraform` is not on PATH.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "console_view.h"
#include "hmcsim/ssh/server.h"
#include "terraform_cli.h"
#include "terraform_json.h"
#include "test_support.h"

namespace vantrel::tftest {

// The managed system of the example world whose two Virtual I/O Servers (vios1 with ID 1,
// vios2 with ID 2) serve the partitions the tests create.
inline constexpr const char* kSystem = "Server-9009-22A-SN78C3200";

// A throwaway password of these tests' console; Terraform gets it through HMC_PASSWORD, so
// that it is never written into the configuration.
inline constexpr const char* kConsolePassword = "tf-e2e-secret";

// The example world with `partitions` added to the partitions of kSystem.
[[nodiscard]] std::string ExampleWorldWith(const std::vector<nlohmann::json>& partitions);

// The word after `flag` in a command's words ("--id" in "... --id 2 ..." gives "2").
[[nodiscard]] std::optional<std::string> OptionValue(const std::vector<std::string>& words,
                                                     const std::string& flag);

class TerraformTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts the console serving `world_json`; a test that cannot start one fails. Partitions
  // take `state_change` to start and to shut down.
  void StartConsole(const std::string& world_json,
                    std::chrono::milliseconds state_change = std::chrono::milliseconds(500));
  // Replaces the running console by one serving `world_json`, as if the console had been
  // changed by someone else between two Terraform commands.
  void RestartConsole(const std::string& world_json);

  // Writes (or replaces) the configuration's main.tf. The terraform and provider blocks live
  // in provider.tf, which every Terraform command rewrites for the running console.
  void WriteConfig(const std::string& resources) const;

  // Runs `terraform <args...>` against the running console (its password in HMC_PASSWORD),
  // with `environment` added to Terraform's (and so the provider's) environment.
  [[nodiscard]] CommandOutcome Terraform(
      const std::vector<std::string>& args,
      const std::map<std::string, std::string>& environment = {}) const;
  // The same, pressing Ctrl-C once `interrupt_when` holds; `exit_after_interrupt` receives
  // how long Terraform then took to exit.
  [[nodiscard]] CommandOutcome TerraformInterrupted(
      const std::vector<std::string>& args, const std::function<bool()>& interrupt_when,
      std::chrono::milliseconds& exit_after_interrupt) const;

  // `terraform show -json` of the state; a null value (and a failure) when it cannot be read.
  [[nodiscard]] nlohmann::json State() const;
  // `terraform show -json FILE` of a saved plan, likewise.
  [[nodiscard]] nlohmann::json SavedPlan(const std::string& file) const;

  // Runs `terraform plan -detailed-exitcode`: success when the plan is empty, else a failure
  // naming every attribute the plan would change.
  [[nodiscard]] ::testing::AssertionResult PlanIsEmpty() const;

  // The commands the console received whose program is `program`.
  [[nodiscard]] std::vector<hmcsim::CommandRecord> CommandsOf(const std::string& program) const;
  // Their whole lines, which print well in a failed expectation.
  [[nodiscard]] std::vector<std::string> LinesOf(const std::string& program) const;

  // A fresh SSH session to read the console; nullptr (and a failure) when it cannot connect.
  [[nodiscard]] std::unique_ptr<ConsoleView> View() const;

  hmcsim::Server& console() const { return *server_; }

 private:
  // The parsed output of `terraform show -json ...`.
  [[nodiscard]] nlohmann::json ShowJson(const std::vector<std::string>& args) const;
  // The terraform block and the provider block (without password) for the running console.
  [[nodiscard]] std::string ProviderBlock() const;

  vantrel::testing::TempDir console_files_;  // known_hosts of Terraform and of the views
  std::unique_ptr<hmcsim::Server> server_;
  std::optional<Workspace> workspace_;
};

}  // namespace vantrel::tftest

#endif  // VANTREL_TESTS_TERRAFORM_TERRAFORM_FIXTURE_H_
