/*
 * Holds the tool's command table and derives the lookup and all help text from it. kCommands fixes
 * each command's words, operands, extra flags, help and run function, and AllCommands exposes it
 * as a span. FindCommand matches the leading words of a parsed command line against each path; the
 * caller then treats the words after the matched path as operands. Usage, CommandHelp and
 * OverviewHelp read only the table, so a command added here is reachable and documented at once.
 */
#include "cli/cli_commands.h"

#include <algorithm>
#include <array>

#include <fmt/format.h>

namespace vantrel::cli {
namespace {

// The element type is deduced from the initialisers. Array order is both the order OverviewHelp
// lists and the order FindCommand tries. Each run function gets exactly as many operands as its
// operands list names, because RunConsoleTool checks the count first. Only lpm migrate lists
// --wait in its flags, and that flags text is what lets --wait through.
const std::array kCommands = {
    Command{{"summary"},
            {},
            "",
            "Summarise the console: version, identity, network, uptime, systems and fixes.",
            "Parts the console does not answer are left out.",
            RunSummary},
    Command{{"health"},
            {},
            "",
            "Check that the console answers, and read its version, uptime and system count.",
            "Exits with status 1 when the console does not answer; a figure it cannot read "
            "shows as UNKNOWN.",
            RunHealth},
    Command{{"firmware"},
            {"SYSTEM"},
            "",
            "Report a managed system's firmware and adapter microcode, with recommendations.",
            "The report names IBM Fix Central search addresses; nothing is fetched from them.",
            RunFirmware},
    Command{{"systems"},
            {},
            "",
            "List the managed systems of the console.",
            "",
            RunSystems},
    Command{{"lpars"},
            {"SYSTEM"},
            "",
            "List the partitions of a managed system.",
            "",
            RunLPARs},
    Command{{"lpm", "validate"},
            {"SYSTEM", "LPAR", "TARGET"},
            "",
            "Check whether a partition can move to another managed system.",
            "Exits with status 1 when the console finds errors; its messages "
            "are listed.",
            RunLPMValidate},
    Command{{"lpm", "migrate"},
            {"SYSTEM", "LPAR", "TARGET"},
            "[--wait]",
            "Move a running partition to another managed system.",
            "With --wait, reads the partition's state every 10 seconds until "
            "it is on TARGET,\nor back on SYSTEM without moving (at most 24 "
            "hours).",
            RunLPMMigrate},
    Command{{"lpm", "status"},
            {"SYSTEM", "LPAR", "TARGET"},
            "",
            "Show where a partition's move from SYSTEM to TARGET stands.",
            "Reads the partition's state on SYSTEM (Migrating - ... while it "
            "moves) and,\nonce it has left, whether TARGET lists it; the move is "
            "not disturbed.",
            RunLPMStatus},
};

// Builds the line from the path, then the operands, then any extra flags, then the common --json.
// For lpm migrate it gives "vantrel-console lpm migrate SYSTEM LPAR TARGET [--wait] [--json]".
std::string Usage(const Command &command) {
  std::string usage = "vantrel-console";
  for (const auto word : command.path)
    usage += fmt::format(" {}", word);
  for (const auto operand : command.operands)
    usage += fmt::format(" {}", operand);
  if (!command.flags.empty())
    usage += fmt::format(" {}", command.flags);
  return usage + " [--json]";
}

} // namespace

std::span<const Command> AllCommands() { return kCommands; }

// Picks the longest path that is a prefix of words, so {"lpm", "status", "a", "b", "c"} finds lpm
// status. A bare "lpm" matches no path and yields nullptr. Because the comparison is strict, a tie
// keeps the earlier command.
const Command *FindCommand(const std::vector<std::string> &words) {
  const Command *found = nullptr;
  for (const Command &command : kCommands) {
    // Skips paths longer than words, which also keeps std::equal from reading past the end of
    // words.
    if (words.size() < command.path.size())
      continue;
    if (!std::equal(command.path.begin(), command.path.end(), words.begin()))
      continue;
    if (found == nullptr || command.path.size() > found->path.size())
      found = &command;
  }
  return found;
}

// Gives the usage line, the summary, the optional details, then the paragraph on the flags every
// command shares.
std::string CommandHelp(const Command &command) {
  std::string help =
      fmt::format("Usage: {}\n\n{}\n", Usage(command), command.summary);
  if (!command.details.empty())
    help += fmt::format("\n{}\n", command.details);
  help += "\n--json prints JSON instead of text. The console is the one the "
          "HMC_ variables "
          "name (see vantrel-console --help).\n"
          "--verbose[=LEVEL] writes the client's log to standard error: each "
          "console command\n"
          "at debug (the default LEVEL), its output at trace; info, warn and "
          "error say less.\n";
  return help;
}

std::string OverviewHelp() {
  std::string help = "Usage: vantrel-console COMMAND [OPERANDS] [--json] "
                     "[--verbose[=LEVEL]]\n\n"
                     "Reads an IBM Hardware Management Console over SSH and "
                     "prints what it finds, as text or,\n"
                     "with --json, as JSON.\n\nCommands:\n";
  std::vector<std::string> rows;
  std::size_t width = 0;
  // Builds each name column as path then operands, joined by single blanks, and tracks the widest.
  // The widest, "lpm validate SYSTEM LPAR TARGET", is 31 characters.
  for (const Command &command : kCommands) {
    std::string name;
    for (const auto word : command.path)
      name += fmt::format("{} ", word);
    for (const auto operand : command.operands)
      name += fmt::format("{} ", operand);
    // Drops the blank left after the last word.
    if (!name.empty())
      name.pop_back();
    width = std::max(width, name.size());
    rows.push_back(std::move(name));
  }
  // rows[i] was built from kCommands[i], so the shared index pairs each name with its own summary.
  for (std::size_t i = 0; i < rows.size(); ++i) {
    help += fmt::format("  {:<{}}  {}\n", rows[i], width, kCommands[i].summary);
  }
  help += "\nThe console connection comes from the environment, as for the "
          "provider:\n"
          "  HMC_HOST, HMC_PORT (22), HMC_USERNAME, HMC_PASSWORD or "
          "HMC_PRIVATE_KEY (with\n"
          "  HMC_PASSPHRASE), HMC_KNOWN_HOSTS_FILE (~/.ssh/known_hosts), "
          "HMC_INSECURE (false),\n"
          "  HMC_TIMEOUT (30 seconds to connect), HMC_COMMAND_TIMEOUT (no "
          "limit per command).\n\n"
          "Exit status: 0 on success, 1 when the console or the connection "
          "fails, 2 for a wrong\n"
          "command line. Errors are printed on one line of standard error.\n"
          "Run 'vantrel-console COMMAND --help' for the help of one command.\n";
  return help;
}

} // namespace vantrel::cli
