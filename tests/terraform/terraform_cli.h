#ifndef VANTREL_TESTS_TERRAFORM_TERRAFORM_CLI_H_
#define VANTREL_TESTS_TERRAFORM_TERRAFORM_CLI_H_

// The real Terraform command line run against a working directory of its own, with a CLI
// configuration whose development override points at the built provider, so that no `init`
// runs and nothing is downloaded.

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "test_support.h"
#include "tfclient/child_process.h"

namespace vantrel::tftest {

// The `terraform` program on PATH, or nullopt when there is none.
[[nodiscard]] std::optional<std::string> FindTerraform();

// What one Terraform command did.
struct CommandOutcome {
  std::string command;  // "terraform plan ...", for failure messages
  int exit_code = -1;   // -1 when it did not end in time or could not start
  std::string out;
  std::string err;

  // The command, its exit code and everything it printed, for a failed expectation.
  [[nodiscard]] std::string Describe() const;
};

// A working directory for the configuration and the state, and a HOME of its own holding
// the CLI configuration; both temporary.
class Workspace {
 public:
  // `terraform` is the program to run; `provider_dir` the directory of the built provider.
  Workspace(std::string terraform, const std::string& provider_dir);

  // Writes (or replaces) one file of the configuration.
  void WriteFile(const std::string& name, const std::string& content) const;

  // Runs `terraform <args...>` in the working directory with the fixed environment plus
  // `extra_env`, always with -no-color and -input=false where the subcommand takes them.
  [[nodiscard]] CommandOutcome Run(const std::vector<std::string>& args,
                                   const std::map<std::string, std::string>& extra_env) const;

  // As Run, but presses Ctrl-C (SIGINT to Terraform) as soon as `interrupt_when` holds,
  // which is asked every 50 ms. `exit_after_interrupt` receives how long Terraform took
  // from the interrupt to its exit.
  [[nodiscard]] CommandOutcome RunInterrupted(
      const std::vector<std::string>& args, const std::map<std::string, std::string>& extra_env,
      const std::function<bool()>& interrupt_when,
      std::chrono::milliseconds& exit_after_interrupt) const;

 private:
  // Terraform started on `args` with the fixed environment plus `extra_env`; `outcome`
  // gets the command's text, and its error when it could not start.
  [[nodiscard]] std::unique_ptr<tfclient::ChildProcess> Start(
      const std::vector<std::string>& args, const std::map<std::string, std::string>& extra_env,
      CommandOutcome& outcome) const;
  // Waits for `child` within kCommandTimeout and fills `outcome`.
  static void Finish(tfclient::ChildProcess& child, CommandOutcome& outcome);

  std::string terraform_;
  vantrel::testing::TempDir dir_;
  vantrel::testing::TempDir home_;  // HOME and the CLI configuration live outside the config
  std::string cli_config_;
};

// How long one Terraform command may take before the test gives up on it.
inline constexpr std::chrono::minutes kCommandTimeout{10};

}  // namespace vantrel::tftest

#endif  // VANTREL_TESTS_TERRAFORM_TERRAFORM_CLI_H_
