/*
 * Runs exec lines through the restricted shell over a shared world, in two passes. MarkBusy first
 * calls Preview, which runs the line against PreviewHost and collects each simple command's words.
 * The registry maps those words to the partitions they would change, and the world marks those
 * partitions busy. Execute then runs the line for real with this console as host while the
 * BusyMark is held. Both passes build the same login variables from the user, the world's console
 * hostname and the session environment, and RunCommand localizes console commands' output per
 * invocation.
 */
#include "hmcsim/console/console.h"

#include <utility>

#include <fmt/format.h>

#include "hmcsim/commands/command_set.h"
#include "hmcsim/console/console_files.h"
#include "hmcsim/console/translations.h"

namespace vantrel::hmcsim {
namespace {

// Runs nothing: answers every known command with success, so a line can be looked at.
class PreviewHost final : public shell::ShellHost {
 public:
  // Borrows the console only for HasCommand, so the preview knows exactly the command names a real
  // run would find.
  explicit PreviewHost(const Console& console) : console_(console) {}

  [[nodiscard]] bool HasCommand(std::string_view name) const override {
    return console_.HasCommand(name);
  }
  // The default Outcome is the success the preview gives every known command, so && and || branch
  // as if each one succeeded.
  [[nodiscard]] shell::Outcome RunCommand(const shell::Invocation&) const override { return {}; }
  // Any path reads as present with empty content, so no file read stops the preview, whatever
  // ReadConsoleFile would give.
  [[nodiscard]] std::optional<std::string> ReadFile(std::string_view) const override {
    return std::string();
  }

 private:
  const Console& console_;
};

}  // namespace

// The registry is built once here and only read afterwards; the world is held by reference and
// must outlive the console.
Console::Console(World& world, std::string user, Language language)
    : world_(world),
      user_(std::move(user)),
      language_(language),
      registry_(commands::StandardCommands()) {}

shell::Variables Console::LoginVariables(const shell::Environment& session) const {
  shell::Variables variables = shell::Variables::ForLogin(user_, world_.Console().hostname);
  // The restricted shell sets these itself once the session's environment is in place.
  for (const auto& [name, value] : session) {
    // Names ForLogin treats as read-only are skipped, so a channel's environment request cannot
    // replace the login's own values; every other name is exported on top.
    if (!shell::Variables::IsReadOnly(name)) variables.Export(name, value);
  }
  return variables;
}

shell::Outcome Console::Execute(std::string_view line, const shell::Environment& session) const {
  // On refusal the console's message becomes the line's whole answer and nothing runs; on success
  // the mark lives until the real run returns.
  const auto mark = MarkBusy(line, session);
  if (!mark) return mark.error();
  return Execute(line, *mark, session);
}

std::expected<BusyMark, shell::Outcome> Console::MarkBusy(std::string_view line,
                                                          const shell::Environment& session) const {
  std::vector<NamedPartition> changed;
  for (const std::vector<std::string>& words : Preview(line, session)) {
    // The registry alone decides which command words change a partition; commands that change none
    // add nothing.
    if (auto partition = registry_.ChangedPartition(words)) {
      changed.push_back(std::move(*partition));
    }
  }
  // When nothing would change, the world is not consulted and no partition is held.
  if (changed.empty()) return BusyMark();  // most lines only look
  // The world is asked for all changed partitions at once; if any is already held it names that
  // partition.
  auto mark = world_.MarkBusy(changed);
  if (!mark) {
    // The refusal goes to stdout with status 1 and an empty stderr.
    return std::unexpected(shell::Outcome{
        .out = fmt::format("HSCL2934 A dynamic logical partitioning operation is already in "
                           "progress for partition {}. Wait for it to complete and retry.\n",
                           mark.error().partition_name),
        .err = "",
        .status = 1});
  }
  return std::move(*mark);
}

// The mark is only a token here: requiring it ties each real run to a mark obtained from MarkBusy.
shell::Outcome Console::Execute(std::string_view line, const BusyMark& /*held*/,
                                const shell::Environment& session) const {
  // Fresh variables per call, so nothing a line exports carries over into another line.
  shell::Variables variables = LoginVariables(session);
  return shell::RunLine(line, variables, *this);
}

std::vector<std::vector<std::string>> Console::Preview(std::string_view line,
                                                       const shell::Environment& session) const {
  std::vector<std::vector<std::string>> commands;
  shell::Variables variables = LoginVariables(session);
  const PreviewHost host(*this);
  (void)shell::RunLine(line, variables, host,
                       [&](const std::vector<std::string>& words) { commands.push_back(words); });
  return commands;
}

bool Console::HasCommand(std::string_view name) const { return registry_.Find(name) != nullptr; }

shell::Outcome Console::RunCommand(const shell::Invocation& invocation) const {
  // Assumes argv holds at least the command name.
  const std::string& name = invocation.argv.front();
  const CommandHandler* handler = registry_.Find(name);
  // Status 127 is the shell's usual "command not found" code.
  if (handler == nullptr) return {.out = "", .err = "", .status = 127};
  // The language is chosen per invocation from its own LC_ALL or LANG, so one console can answer
  // two commands in different languages.
  const Language language = CommandLanguage(language_, invocation.environment);
  shell::Outcome outcome =
      (*handler)({.invocation = invocation, .world = world_, .language = language});
  // Only commands the registry marks as console commands have their output translated; others pass
  // through unchanged.
  if (!registry_.IsConsoleCommand(name)) return outcome;
  outcome.out = LocalizedMessages(outcome.out, language);
  outcome.err = LocalizedMessages(outcome.err, language);
  return outcome;
}

std::optional<std::string> Console::ReadFile(std::string_view path) const {
  return ReadConsoleFile(path, world_);
}

}  // namespace vantrel::hmcsim
