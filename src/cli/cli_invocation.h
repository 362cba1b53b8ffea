#ifndef VANTREL_CLI_CLI_INVOCATION_H_
#define VANTREL_CLI_CLI_INVOCATION_H_

// The command line of vantrel-console, read into words and flags before any
// command runs.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/error.h"
#include "common/log.h"

namespace vantrel::cli {

// What the command line asked for.
struct Invocation {
  // The command, its sub-command and its operands, in order: {"lpm", "status",
  // "sys", "lp"}.
  std::vector<std::string> words;
  bool json = false; // --json: print JSON instead of text
  bool help = false; // --help or -h anywhere, or the command `help`
  bool wait = false; // --wait: lpm migrate waits until the move has ended
  // --verbose (DEBUG) or --verbose=LEVEL: the client's log on standard error,
  // as the provider writes it for Terraform.
  LogLevel log_level = LogLevel::kOff;
};

// Reads the arguments after the program name. Flags may stand anywhere; "--"
// ends them, so that an operand may begin with a hyphen. An unknown flag is an
// error.
[[nodiscard]] Result<Invocation>
parseInvocation(std::span<const std::string_view> arguments);

} // namespace vantrel::cli

#endif // VANTREL_CLI_CLI_INVOCATION_H_
