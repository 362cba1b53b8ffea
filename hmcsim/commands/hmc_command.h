#ifndef VANTREL_HMCSIM_COMMANDS_HMC_COMMAND_H_
#define VANTREL_HMCSIM_COMMANDS_HMC_COMMAND_H_

// What the console's own commands (lssyscfg, lshwres, chsysstate, chhwres ...) share: how
// they read their options, and the shapes of their answers (listings, "No results were
// found.", HSCL errors, usage errors).

#include <expected>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "hmcsim/console/record_format.h"
#include "hmcsim/shell/shell_run.h"

namespace vantrel::hmcsim::commands {

// The options one command knows.
struct HmcOptionSpec {
  std::string_view usage;                  // printed after every usage error, and for --help
  std::vector<std::string_view> valued;    // options that take a value: "-r", "-m", ...
  std::vector<std::string_view> flags;     // options without one: "--immed", ...
  bool field_list = false;                 // -F [names] and --header
};

// A command line as read against its spec.
struct HmcArguments {
  std::map<std::string, std::string, std::less<>> values;  // "-m" -> "sys1"
  std::set<std::string, std::less<>> flags;
  std::optional<FieldSelection> fields;  // -F, with --header folded in
  bool help = false;

  // The value given to `option`, or nullopt when the option is absent.
  [[nodiscard]] std::optional<std::string> Value(std::string_view option) const;
  [[nodiscard]] bool Has(std::string_view flag) const { return flags.contains(flag); }
};

// Reads argv (argv[0] is the command) as the console does; a bad line gives the usage
// error the command must answer with.
[[nodiscard]] std::expected<HmcArguments, shell::Outcome> ParseHmcArguments(
    const std::vector<std::string>& argv, const HmcOptionSpec& spec);

// The usage error: the reason and the usage on stderr, exit 1 (as lshmc answers).
[[nodiscard]] shell::Outcome UsageError(std::string_view reason, std::string_view usage);

// A console error ("HSCLxxxx text"): one line on stdout, exit 1.
[[nodiscard]] shell::Outcome ConsoleError(std::string_view message);

// The console's answer for a managed system it does not manage.
[[nodiscard]] shell::Outcome UnknownSystem(std::string_view name);

// A part of the real console that this simulated one does not have yet.
[[nodiscard]] shell::Outcome NotSimulated(std::string_view what);

// The success of a change command: no output, exit 0.
[[nodiscard]] shell::Outcome Done();

// Prints a listing: attribute pairs, or with -F bare values (`valid_names` are the
// attributes the listing knows, in print order). Nothing to list prints "No results were
// found." with exit 0, -F or not.
[[nodiscard]] shell::Outcome PrintListing(const std::vector<Record>& records,
                                          const std::optional<FieldSelection>& fields,
                                          const std::vector<std::string>& valid_names);

// The attribute names of a record, in print order.
[[nodiscard]] std::vector<std::string> AttributeNames(const Record& record);

// Processing units as the console prints them: at least one decimal ("2.0", "0.05").
[[nodiscard]] std::string FormatUnits(double units);

}  // namespace vantrel::hmcsim::commands

#endif  // VANTREL_HMCSIM_COMMANDS_HMC_COMMAND_H_
