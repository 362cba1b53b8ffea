#ifndef VANTREL_CLI_CONSOLE_TOOL_H_
#define VANTREL_CLI_CONSOLE_TOOL_H_

// vantrel-console from its arguments to its exit status.

#include <cstdio>
#include <span>
#include <string_view>

#include "common/env.h"

namespace vantrel::cli {

// Exit statuses of the tool.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed =
    1; // the console, the connection or the settings failed
inline constexpr int kExitUsage = 2; // the command line is wrong

// Reads the command line, connects with the HMC_ settings of `env`, runs the
// command and prints its result on `out`, or one line "vantrel-console: error:
// ..." on `err`.
[[nodiscard]] int RunConsoleTool(std::span<const std::string_view> arguments,
                                 const Env &env, std::FILE *out,
                                 std::FILE *err);

} // namespace vantrel::cli

#endif // VANTREL_CLI_CONSOLE_TOOL_H_
