// date and cat, as GNU coreutils on the console print them.

#include <chrono>
#include <ctime>

#include <fmt/format.h>

#include "hmcsim/commands/command_set.h"
#include "hmcsim/commands/shell/gnu_options.h"
#include "hmcsim/console/console_files.h"

namespace vantrel::hmcsim::commands {
namespace {

using shell::Outcome;

// Builds the usage error shared by date and cat: the message line plus the --help hint, with
// status 1.
Outcome SystemToolsUsageFailure(std::string_view program, const std::string& first_line) {
  return {.out = "",
          .err = fmt::format("{}\nTry '{} --help' for more information.\n", first_line, program),
          .status = 1};
}

// The console's local time (or UTC) in the given strftime form.
std::string FormatTime(std::chrono::system_clock::time_point now, const ConsoleClock& clock,
                       bool utc, const std::string& format) {
  // Shifts the instant by the console's offset and breaks it down with gmtime_r, so the fields
  // show console time whatever the host's zone is. For example, an offset of -300 minutes turns
  // 15:00 UTC into 10:00.
  const long offset = utc ? 0L : clock.utc_offset_minutes * 60L;
  const std::time_t local = std::chrono::system_clock::to_time_t(now) + offset;
  std::tm parts{};
  gmtime_r(&local, &parts);
  const std::string zone = utc ? "UTC" : clock.time_zone;
  // %z and %Z read tm_gmtoff and tm_zone. tm_zone points into zone, which stays alive until
  // strftime has run.
  parts.tm_gmtoff = offset;
  parts.tm_zone = zone.c_str();
  std::string out(256, '\0');
  // %s means seconds since the epoch, whatever the zone: strftime would apply the host's.
  std::string pattern;
  // Copies the format, replacing each %s with epoch seconds. Every other '%' is copied together
  // with the character after it, so "%%s" stays a literal "%s" and does not become seconds.
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 's') {
      pattern += std::to_string(std::chrono::system_clock::to_time_t(now));
      ++i;
    } else {
      pattern += format[i];
      if (format[i] == '%' && i + 1 < format.size()) pattern += format[++i];
    }
  }
  // An empty format prints an empty line without calling strftime.
  if (pattern.empty()) return "";
  // A result of 256 bytes or more does not fit the buffer; strftime then returns 0 and the output
  // is empty.
  const std::size_t length = std::strftime(out.data(), out.size(), pattern.c_str(), &parts);
  out.resize(length);
  return out;
}

Outcome Date(const CommandContext& context) {
  const auto& argv = context.invocation.argv;
  bool utc = false;
  // A "+FORMAT" argument replaces this default, and the last one given wins.
  std::string format = "%a %b %e %H:%M:%S %Z %Y";
  // Arguments are checked in order and the first bad one ends the command. Any operand that starts
  // with neither '+' nor '-' is reported as an invalid date.
  for (std::size_t i = 1; i < argv.size(); ++i) {
    const std::string& arg = argv[i];
    if (arg == "-u" || arg == "--utc" || arg == "--universal") {
      utc = true;
    } else if (arg.starts_with("+")) {
      format = arg.substr(1);
    } else if (arg.starts_with("--")) {
      return SystemToolsUsageFailure("date", fmt::format("date: unrecognized option '{}'", arg));
    } else if (arg.starts_with("-") && arg.size() > 1) {
      return SystemToolsUsageFailure("date", fmt::format("date: invalid option -- '{}'", arg[1]));
    } else {
      return {.out = "", .err = fmt::format("date: invalid date '{}'\n", arg), .status = 1};
    }
  }
  const ConsoleInfo console = context.world.Console();
  return {.out = FormatTime(context.world.Now(), console.clock, utc, format) + "\n",
          .err = "",
          .status = 0};
}

Outcome Cat(const CommandContext& context) {
  const auto& argv = context.invocation.argv;
  // Empty flag and value sets make every option an error, while "-" alone and "--" still pass
  // through as operands.
  auto args = ParseGnuArguments("cat", std::span(argv).subspan(1), "", "");
  if (!args) return SystemToolsUsageFailure("cat", args.error());
  if (args->operands.empty()) args->operands.push_back("-");
  Outcome outcome;
  // A missing file is reported and skipped; the other operands still print, in order, and the
  // status becomes 1.
  for (const std::string& path : args->operands) {
    if (path == "-") {
      outcome.out += context.invocation.input;
    } else if (auto content = ReadConsoleFile(path, context.world)) {
      outcome.out += *content;
    } else {
      outcome.err += fmt::format("cat: {}: No such file or directory\n", path);
      outcome.status = 1;
    }
  }
  return outcome;
}

}  // namespace

void AddSystemTools(CommandRegistry& registry) {
  registry.AddShellCommand("date", Date);
  registry.AddShellCommand("cat", Cat);
}

}  // namespace vantrel::hmcsim::commands
