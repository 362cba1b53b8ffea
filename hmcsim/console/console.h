#ifndef VANTREL_HMCSIM_CONSOLE_CONSOLE_H_
#define VANTREL_HMCSIM_CONSOLE_CONSOLE_H_

// The console as one exec request meets it: the login shell over the console's commands and
// its world. Safe to use from many threads at once.

#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "hmcsim/world/busy_partitions.h"
#include "hmcsim/console/command_registry.h"
#include "hmcsim/console/language.h"
#include "hmcsim/shell/shell_run.h"
#include "hmcsim/world/world.h"

namespace vantrel::hmcsim {

// The shell and commands of one simulated console, over a shared world. A line runs with the
// environment its session passed (the accepted environment requests of its channel), which
// the login's own variables do not override.
class Console final : public shell::ShellHost {
 public:
  // `world` must outlive the console; `language` is the one it answers in unless a command's
  // environment asks for English.
  Console(World& world, std::string user, Language language = Language::kEnglish);

  // Runs an exec line as the console's login shell would, with the partitions it
  // reconfigures marked busy while it runs (see MarkBusy).
  [[nodiscard]] shell::Outcome Execute(std::string_view line,
                                       const shell::Environment& session = {}) const;

  // Marks busy the partitions the line's commands would reconfigure (chhwres on a partition,
  // a profile save, a Virtual I/O Server command that changes devices), for as long as the
  // mark lives. When another command holds one of them, the line gets the console's refusal
  // instead and must not run: a console runs one such operation per partition at a time.
  [[nodiscard]] std::expected<BusyMark, shell::Outcome> MarkBusy(
      std::string_view line, const shell::Environment& session = {}) const;

  // Runs a line whose partitions `held` (from MarkBusy) holds; the caller keeps the mark
  // until the line's answer is complete, delays included.
  [[nodiscard]] shell::Outcome Execute(std::string_view line, const BusyMark& held,
                                       const shell::Environment& session = {}) const;

  // The simple commands (as words) the line would run, without running any. Every command
  // the console knows counts as succeeding, for && and ||.
  [[nodiscard]] std::vector<std::vector<std::string>> Preview(
      std::string_view line, const shell::Environment& session = {}) const;

  // ShellHost: the console's commands and files, for the shell.
  [[nodiscard]] bool HasCommand(std::string_view name) const override;
  [[nodiscard]] shell::Outcome RunCommand(const shell::Invocation& invocation) const override;
  [[nodiscard]] std::optional<std::string> ReadFile(std::string_view path) const override;

 private:
  [[nodiscard]] shell::Variables LoginVariables(const shell::Environment& session) const;

  World& world_;
  const std::string user_;
  const Language language_;
  const CommandRegistry registry_;
};

}  // namespace vantrel::hmcsim

#endif  // VANTREL_HMCSIM_CONSOLE_CONSOLE_H_
