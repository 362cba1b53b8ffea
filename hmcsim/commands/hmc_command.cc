/*
 * Provides the argument parsing and Outcome builders that the HMC command handlers share.
 * ParseHmcArguments walks argv against an HmcOptionSpec and returns a usage error on the first
 * problem. A handler then reads values through HmcArguments::Value and answers with UsageError
 * (stderr), ConsoleError or UnknownSystem (stdout), NotSimulated, Done or PrintListing. Every
 * refusal here has status 1, and every success has status 0.
 */
#include "hmcsim/commands/hmc_command.h"

#include <algorithm>

#include <fmt/format.h>

namespace vantrel::hmcsim::commands {
namespace {

using shell::Outcome;

bool HmcCommandContains(const std::vector<std::string_view>& options, std::string_view option) {
  return std::ranges::find(options, option) != options.end();
}

}  // namespace

// This returns a copy of the value, or nothing when the option was not given.
std::optional<std::string> HmcArguments::Value(std::string_view option) const {
  const auto found = values.find(option);
  if (found == values.end()) return std::nullopt;
  return found->second;
}

std::expected<HmcArguments, Outcome> ParseHmcArguments(const std::vector<std::string>& argv,
                                                       const HmcOptionSpec& spec) {
  HmcArguments arguments;
  bool header = false;
  // The scan starts at 1, which skips the command name in argv[0].
  for (std::size_t i = 1; i < argv.size(); ++i) {
    const std::string& arg = argv[i];
    // --help only sets a flag, so a later bad argument on the same line is still refused.
    if (arg == "--help") {
      arguments.help = true;
    } else if (HmcCommandContains(spec.valued, arg)) {
      // A repeated valued option is refused rather than overwritten.
      if (arguments.values.contains(arg)) {
        return std::unexpected(
            UsageError(fmt::format("The {} option was specified more than once.", arg),
                       spec.usage));
      }
      // The value is whatever comes next, even text starting with "-", so "-m -t" gives -m the
      // value "-t".
      if (i + 1 >= argv.size()) {
        return std::unexpected(
            UsageError(fmt::format("The {} option requires a value.", arg), spec.usage));
      }
      arguments.values.emplace(arg, argv[++i]);
    } else if (HmcCommandContains(spec.flags, arg)) {
      arguments.flags.insert(arg);
    } else if (spec.field_list && arg == "-F") {
      if (arguments.fields) {
        return std::unexpected(UsageError("The -F option was specified more than once.",
                                          spec.usage));
      }
      // -F followed by nothing or by another option gives an empty selection, as in "-F --header".
      // Otherwise the next argument, such as "a,b", is parsed as the name list.
      arguments.fields = FieldSelection{};
      if (i + 1 < argv.size() && !argv[i + 1].starts_with("-")) {
        arguments.fields = ParseFieldList(argv[++i]);
      }
    } else if (spec.field_list && arg == "--header") {
      // --header is only remembered here, because -F may come after it on the line.
      header = true;
    } else if (arg.starts_with("-")) {
      return std::unexpected(
          UsageError(fmt::format("An invalid option was entered: {}", arg), spec.usage));
    } else {
      return std::unexpected(
          UsageError(fmt::format("An invalid parameter was entered: {}", arg), spec.usage));
    }
  }
  if (header && !arguments.fields) {
    return std::unexpected(
        UsageError("The --header option is only valid with the -F option.", spec.usage));
  }
  // The header flag is applied once the loop ends, whichever of -F or --header came first.
  if (arguments.fields) arguments.fields->header = header;
  return arguments;
}

Outcome UsageError(std::string_view reason, std::string_view usage) {
  return {.out = "", .err = fmt::format("{}\n{}", reason, usage), .status = 1};
}

Outcome ConsoleError(std::string_view message) {
  return {.out = fmt::format("{}\n", message), .err = "", .status = 1};
}

Outcome UnknownSystem(std::string_view name) {
  return ConsoleError(fmt::format("HSCL8012 The managed system {} was not found.", name));
}

Outcome NotSimulated(std::string_view what) {
  return {.out = "",
          .err = fmt::format("{}: not available on this simulated console\n", what),
          .status = 1};
}

Outcome Done() { return {.out = "", .err = "", .status = 0}; }

Outcome PrintListing(const std::vector<Record>& records,
                     const std::optional<FieldSelection>& fields,
                     const std::vector<std::string>& valid_names) {
  // The console checks the -F names before it looks for anything to list.
  std::string out;
  // Because the names are checked first, a bad -F name is refused even when there is nothing to
  // list.
  if (fields) {
    auto formatted = FormatFields(records, *fields, valid_names);
    // A bad -F name produces the console's message on stdout with status 1.
    if (!formatted) return {.out = formatted.error(), .err = "", .status = 1};
    out = std::move(*formatted);
  } else {
    for (const Record& record : records) out += FormatAttributes(record) + "\n";
  }
  // An empty listing always prints the no-results line with status 0, and any header that was
  // formatted is dropped.
  if (records.empty()) return {.out = "No results were found.\n", .err = "", .status = 0};
  return {.out = std::move(out), .err = "", .status = 0};
}

// The names are returned in record order, and repeats are kept.
std::vector<std::string> AttributeNames(const Record& record) {
  std::vector<std::string> names;
  names.reserve(record.size());
  for (const Attribute& attribute : record) names.push_back(attribute.name);
  return names;
}

std::string FormatUnits(double units) {
  // The value is rounded to two places and then trailing zeros are trimmed, keeping at least one
  // decimal. For example, 1.5 becomes "1.50" and then "1.5", 2 becomes "2.00", then "2.", then
  // "2.0", and 0.25 stays "0.25".
  std::string text = fmt::format("{:.2f}", units);
  while (text.ends_with('0')) text.pop_back();
  if (text.ends_with('.')) text += '0';
  return text;
}

}  // namespace vantrel::hmcsim::commands
