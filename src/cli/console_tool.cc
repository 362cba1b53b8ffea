/*
 * Carries one run of the tool from arguments to exit status. The steps are: parse, find the
 * command, answer --help, check operands and --wait, read the settings, connect, run, disconnect
 * and print. Any failure stops the run with one line on err through Fail. Nothing before the
 * settings read needs settings or a console, so help and command-line mistakes work with no HMC_
 * variables set.
 */
#include "cli/console_tool.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "cli/cli_commands.h"
#include "cli/cli_invocation.h"
#include "cli/cli_settings.h"

namespace vantrel::cli {
namespace {

// Every error passes through oneLine, so a multi-line message still prints as a single line.
int Fail(std::FILE *err, int status, const std::string &message) {
  fmt::print(err, "vantrel-console: error: {}\n", oneLine(message));
  return status;
}

int UsageError(std::FILE *err, const std::string &message) {
  return Fail(err, kExitUsage, message + " (see vantrel-console --help)");
}

} // namespace

int RunConsoleTool(std::span<const std::string_view> arguments, const Env &env,
                   std::FILE *out, std::FILE *err) {
  const auto invocation = parseInvocation(arguments);
  if (!invocation)
    return UsageError(err, invocation.error().message());
  if (invocation->words.empty()) {
    if (invocation->help) {
      fmt::print(out, "{}", OverviewHelp());
      return kExitOk;
    }
    return UsageError(err, "no command given");
  }
  const Command *command = FindCommand(invocation->words);
  if (command == nullptr) {
    // Only the first word is named, so "lpm foo" reports unknown command 'lpm'.
    return UsageError(
        err, fmt::format("unknown command '{}'", invocation->words.front()));
  }
  if (invocation->help) {
    fmt::print(out, "{}", CommandHelp(*command));
    return kExitOk;
  }
  const std::vector<std::string> operands(invocation->words.begin() +
                                              command->path.size(),
                                          invocation->words.end());
  // This check is what guarantees each run function its exact operand count; "lpars" alone gives
  // "lpars takes 1 operand(s), 0 given".
  if (operands.size() != command->operands.size()) {
    return UsageError(err,
                      fmt::format("{} takes {} operand(s), {} given",
                                  fmt::join(command->path, " "),
                                  command->operands.size(), operands.size()));
  }
  // --wait is accepted only where the command's flags text contains it, which in kCommands is lpm
  // migrate alone.
  if (invocation->wait &&
      command->flags.find("--wait") == std::string_view::npos) {
    return UsageError(err, fmt::format("{} does not take --wait",
                                       fmt::join(command->path, " ")));
  }

  const auto config = configFromEnvironment(env);
  if (!config)
    return Fail(err, kExitFailed, config.error().message());
  (*config)->Log = Logger(
      invocation->log_level,
      [err](std::string_view line) {
        // Each log line is written and flushed at once, so nothing stays held in the stream's
        // buffer.
        std::fwrite(line.data(), 1, line.size(), err);
        std::fflush(err);
      },
      env);
  const auto client = console::NewClient(*config, env);
  if (!client)
    return Fail(err, kExitFailed, client.error().message());
  if (auto connected = (*client)->Connect(); !connected) {
    return Fail(err, kExitFailed, connected.error().message());
  }
  const CommandContext context{**client, env, *invocation};
  const auto output = command->run(context, operands);
  (void)(*client)->Disconnect();
  if (!output)
    return Fail(err, kExitFailed, output.error().message());
  fmt::print(out, "{}", invocation->json ? output->json : output->text);
  return kExitOk;
}

} // namespace vantrel::cli
