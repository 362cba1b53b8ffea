/*
 * Parses the plugin's arguments the way Go's flag package parses a single bool flag. Each leading
 * option loses one or two dashes and is split at '='. It then asks for help, fails with usage
 * text, or sets debug. The first non-option argument or "--" stops the scan.
 */
#include "provider/command_line.h"

#include <string_view>

#include "provider/settings.h"

namespace vantrel::provider {
namespace {

std::string Usage(const std::string& program) {
  return "Usage of " + program +
         ":\n  -debug\n    \tset to true to run the provider with support for debuggers like "
         "delve\n";
}

}  // namespace

std::variant<CommandLine, HelpRequested, UsageError> ParseCommandLine(
    const std::string& program, const std::vector<std::string>& arguments) {
  CommandLine result;
  for (const std::string& argument : arguments) {
    std::string_view flag = argument;
    // A lone "-" is shorter than two characters, so it ends the options like any plain argument.
    if (flag == "--" || flag.size() < 2 || flag.front() != '-') break;
    flag.remove_prefix(flag.starts_with("--") ? 2 : 1);
    std::string_view value;
    bool has_value = false;
    if (const auto equals = flag.find('='); equals != std::string_view::npos) {
      value = flag.substr(equals + 1);
      flag = flag.substr(0, equals);
      has_value = true;
    }
    // Help wins even when a value is attached: "-h=1" still returns HelpRequested.
    if (flag == "h" || flag == "help") return HelpRequested{Usage(program)};
    if (flag != "debug") {
      return UsageError{"flag provided but not defined: -" + std::string(flag) + "\n" +
                        Usage(program)};
    }
    if (!has_value) {
      result.debug = true;
      continue;
    }
    const auto parsed = ParseGoBool(value);
    if (!parsed) {
      return UsageError{"invalid boolean value \"" + std::string(value) + "\" for -debug: parse error\n" +
                        Usage(program)};
    }
    // A later -debug overrides an earlier one, so "-debug -debug=F" ends false.
    result.debug = *parsed;
  }
  return result;
}

}  // namespace vantrel::provider
