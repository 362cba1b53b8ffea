#ifndef VANTREL_CLI_CLI_COMMANDS_H_
#define VANTREL_CLI_CLI_COMMANDS_H_

// The commands of vantrel-console: their names, operands, help and what runs
// them.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli_invocation.h"
#include "cli/cli_output.h"
#include "common/env.h"
#include "common/error.h"
#include "consoleclient/session/client.h"

namespace vantrel::cli {

// What a command runs with: the connected console and the process's
// environment.
struct CommandContext {
  const console::Client &client;
  const Env &env;
  const Invocation &invocation;
};

// One command of the tool.
struct Command {
  std::vector<std::string_view> path;     // {"lpm", "validate"}
  std::vector<std::string_view> operands; // {"SYSTEM", "LPAR", "TARGET"}
  std::string_view flags;   // the flags it takes besides --json and --help
  std::string_view summary; // one line for the overview
  std::string_view details; // the rest of its help, may be empty
  // Runs it with exactly `operands.size()` operands.
  Result<Output> (*run)(const CommandContext &context,
                        const std::vector<std::string> &operands);
};

// Every command, in the order the overview lists them.
[[nodiscard]] std::span<const Command> AllCommands();

// The command whose path starts `words` (the longest such), or nullptr.
[[nodiscard]] const Command *FindCommand(const std::vector<std::string> &words);

// The help of one command, and of the whole tool.
[[nodiscard]] std::string CommandHelp(const Command &command);
[[nodiscard]] std::string OverviewHelp();

// The commands of each area, defined beside their code.
[[nodiscard]] Result<Output> RunSummary(const CommandContext&, const std::vector<std::string>&);
[[nodiscard]] Result<Output> RunHealth(const CommandContext&, const std::vector<std::string>&);
[[nodiscard]] Result<Output> RunFirmware(const CommandContext&, const std::vector<std::string>&);
[[nodiscard]] Result<Output> RunSystems(const CommandContext &,
                                        const std::vector<std::string> &);
[[nodiscard]] Result<Output> RunLPARs(const CommandContext &,
                                      const std::vector<std::string> &);
[[nodiscard]] Result<Output> RunLPMValidate(const CommandContext &,
                                            const std::vector<std::string> &);
[[nodiscard]] Result<Output> RunLPMMigrate(const CommandContext &,
                                           const std::vector<std::string> &);
[[nodiscard]] Result<Output> RunLPMStatus(const CommandContext &,
                                          const std::vector<std::string> &);

} // namespace vantrel::cli

#endif // VANTREL_CLI_CLI_COMMANDS_H_
