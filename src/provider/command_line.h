#ifndef VANTREL_PROVIDER_COMMAND_LINE_H_
#define VANTREL_PROVIDER_COMMAND_LINE_H_

#include <string>
#include <variant>
#include <vector>

namespace vantrel::provider {

// The plugin binary's options: only -debug, parsed as Go's flag package parses a bool
// flag, so that the binary behaves like providers written in Go.
struct CommandLine {
  bool debug = false;
};

// Asked for help: print `text` on stderr and exit 0.
struct HelpRequested {
  std::string text;
};

// A bad command line: print `text` on stderr and exit 2.
struct UsageError {
  std::string text;
};

// Reads the arguments after the program name. "-debug", "--debug" and "-debug=<bool>" set
// the option; "--" or the first argument that is not an option ends the options.
[[nodiscard]] std::variant<CommandLine, HelpRequested, UsageError> ParseCommandLine(
    const std::string& program, const std::vector<std::string>& arguments);

}  // namespace vantrel::provider

#endif  // VANTREL_PROVIDER_COMMAND_LINE_H_
