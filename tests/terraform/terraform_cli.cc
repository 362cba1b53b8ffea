/*
 * Runs the real terraform binary as a child process in a Workspace's temporary directory. Start
 * turns the caller's words into an argument list and a fixed environment, spawns the child and
 * records the command text. Finish then waits within kCommandTimeout and copies the exit code and
 * output. Run joins the two, while RunInterrupted polls a predicate between them and sends SIGINT.
 * The constructor writes the CliConfig text into the workspace's own HOME, so every command reads
 * it through TF_CLI_CONFIG_FILE.
 */
#include "terraform_cli.h"

#include <unistd.h>

#include <csignal>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string_view>

#include "tfclient/child_process.h"

namespace vantrel::tftest {
namespace {

// Subcommands that ask questions unless told not to.
const std::set<std::string, std::less<>> kInteractive = {"plan", "apply", "import", "refresh"};
// Subcommands that otherwise colour their output.
const std::set<std::string, std::less<>> kColoured = {"plan", "apply", "import", "refresh", "show"};

// provider_dir goes between the quotes as it stands, with no escaping.
std::string CliConfig(const std::string& provider_dir) {
  // Without `direct {}` Terraform installs nothing but the overridden provider, so no
  // command of the tests can reach a registry.
  return "provider_installation {\n"
         "  dev_overrides {\n"
         "    \"registry.terraform.io/vantrel/vantrel\" = \"" +
         provider_dir +
         "\"\n"
         "  }\n"
         "}\n";
}

}  // namespace

// Returns the first PATH entry, in order, that holds an executable terraform, so an earlier entry
// shadows a later one. Empty entries are skipped rather than read as the current directory.
std::optional<std::string> FindTerraform() {
  const char* path = std::getenv("PATH");  // NOLINT(concurrency-mt-unsafe)
  if (path == nullptr) return std::nullopt;
  std::istringstream dirs{std::string(path)};
  for (std::string dir; std::getline(dirs, dir, ':');) {
    if (dir.empty()) continue;
    const std::filesystem::path candidate = std::filesystem::path(dir) / "terraform";
    if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return std::nullopt;
}

std::string CommandOutcome::Describe() const {
  std::ostringstream text;
  text << "$ " << command << "\nexit code: " << exit_code << "\n--- stdout ---\n"
       << out << "\n--- stderr ---\n"
       << err;
  return text.str();
}

// home_ is declared before cli_config_, so it is already constructed when this initializer writes
// the file into it; swapping those two fields would write through an unconstructed TempDir.
Workspace::Workspace(std::string terraform, const std::string& provider_dir)
    : terraform_(std::move(terraform)),
      cli_config_(home_.Write("vantrel-dev.tfrc", CliConfig(provider_dir))) {}

void Workspace::WriteFile(const std::string& name, const std::string& content) const {
  (void)dir_.Write(name, content);
}

std::unique_ptr<tfclient::ChildProcess> Workspace::Start(
    const std::vector<std::string>& args, const std::map<std::string, std::string>& extra_env,
    CommandOutcome& outcome) const {
  // -chdir must come before the subcommand. -no-color and -input=false follow args[0] only, so
  // {"plan", "-refresh-only"} becomes -chdir=DIR plan -no-color -input=false -refresh-only, while
  // shown keeps just the caller's words.
  std::vector<std::string> argv = {"-chdir=" + dir_.path().string()};
  std::string shown = "terraform";
  for (std::size_t i = 0; i < args.size(); ++i) {
    argv.push_back(args[i]);
    shown += " " + args[i];
    if (i != 0) continue;
    if (kColoured.contains(args[i])) argv.emplace_back("-no-color");
    if (kInteractive.contains(args[i])) argv.emplace_back("-input=false");
  }

  // Exactly these variables: nothing of the caller's environment (HMC_ settings, TF_LOG,
  // another CLI configuration, proxies) can change what Terraform or the provider does.
  std::map<std::string, std::string> env = {
      {"HOME", home_.path().string()},
      {"TF_CLI_CONFIG_FILE", cli_config_},
      {"TF_IN_AUTOMATION", "1"},
      {"CHECKPOINT_DISABLE", "1"},
  };
  // Only PATH and TMPDIR come from the caller. extra_env is applied last with insert_or_assign, so
  // it can replace even HOME or TF_CLI_CONFIG_FILE.
  if (const char* path = std::getenv("PATH")) env.emplace("PATH", path);  // NOLINT
  if (const char* tmp = std::getenv("TMPDIR")) env.emplace("TMPDIR", tmp);  // NOLINT
  for (const auto& [name, value] : extra_env) env.insert_or_assign(name, value);
  std::vector<std::string> environment;
  for (const auto& [name, value] : env) environment.push_back(name + "=" + value);

  outcome.command = shown;
  auto child = tfclient::ChildProcess::Spawn(terraform_, argv, environment);
  // When spawning fails, the outcome keeps exit_code -1 and an empty out, with the reason in err.
  if (!child) {
    outcome.err = "could not start terraform: " + child.error().message();
    return nullptr;
  }
  return std::move(*child);
}

// On timeout the child is killed, exit_code stays -1, and the output gathered so far is kept, with
// a note ahead of stderr.
void Workspace::Finish(tfclient::ChildProcess& child, CommandOutcome& outcome) {
  const auto status =
      child.WaitForExit(std::chrono::duration_cast<std::chrono::milliseconds>(kCommandTimeout));
  if (!status) {
    (void)child.Kill();
    outcome.err = "terraform did not finish in time\n" + child.Stderr();
    outcome.out = child.Stdout();
    return;
  }
  outcome.exit_code = *status;
  outcome.out = child.Stdout();
  outcome.err = child.Stderr();
}

CommandOutcome Workspace::Run(const std::vector<std::string>& args,
                              const std::map<std::string, std::string>& extra_env) const {
  CommandOutcome outcome;
  const auto child = Start(args, extra_env, outcome);
  if (child) Finish(*child, outcome);
  return outcome;
}

CommandOutcome Workspace::RunInterrupted(const std::vector<std::string>& args,
                                         const std::map<std::string, std::string>& extra_env,
                                         const std::function<bool()>& interrupt_when,
                                         std::chrono::milliseconds& exit_after_interrupt) const {
  CommandOutcome outcome;
  const auto child = Start(args, extra_env, outcome);
  if (!child) return outcome;
  const auto give_up = std::chrono::steady_clock::now() + kCommandTimeout;
  // Polling stops when the predicate holds, when the child exits on its own within a 50 ms wait,
  // or at kCommandTimeout. SIGINT is sent in every case, and the measured time runs from the
  // signal to the end of Finish.
  while (!interrupt_when() && std::chrono::steady_clock::now() < give_up) {
    if (child->WaitForExit(std::chrono::milliseconds(50))) break;  // ended on its own
  }
  const auto interrupted = std::chrono::steady_clock::now();
  child->Signal(SIGINT);
  Finish(*child, outcome);
  exit_after_interrupt = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - interrupted);
  return outcome;
}

}  // namespace vantrel::tftest
