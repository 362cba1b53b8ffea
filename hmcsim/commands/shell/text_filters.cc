// cut, head, tail, wc and sort: the GNU filters a console's restricted shell lets a pipeline
// end in.

#include <algorithm>
#include <charconv>
#include <cstdlib>

#include <fmt/format.h>

#include "hmcsim/commands/command_set.h"
#include "hmcsim/commands/shell/gnu_options.h"
#include "hmcsim/console/console_files.h"

namespace vantrel::hmcsim::commands {
namespace {

using shell::Outcome;

// Builds a usage error with the --help hint. sort passes status 2; the other filters use the
// default of 1.
Outcome TextFiltersUsageFailure(std::string_view program, std::string_view first_line,
                                int status = 1) {
  return {.out = "",
          .err = fmt::format("{}\nTry '{} --help' for more information.\n", first_line, program),
          .status = status};
}

// The text a filter reads: its files, or its standard input when it names none.
std::expected<std::string, Outcome> ReadInputs(std::string_view program,
                                               const std::vector<std::string>& files,
                                               const CommandContext& context) {
  // With no operands the filter reads standard input. Otherwise the files are joined in order, and
  // a "-" inserts standard input at its place.
  if (files.empty()) return std::string(context.invocation.input);
  std::string text;
  for (const std::string& file : files) {
    if (file == "-") {
      text += context.invocation.input;
    } else if (auto content = ReadConsoleFile(file, context.world)) {
      text += *content;
    } else {
      // Unlike cat, the first missing file fails the whole filter and nothing is printed.
      return std::unexpected(Outcome{
          .out = "",
          .err = fmt::format("{}: {}: No such file or directory\n", program, file),
          .status = 1});
    }
  }
  return text;
}

// Accepts only a whole, non-negative decimal: "12" gives 12, while "", "+3", "1x" and "-1" give
// nothing.
std::optional<long> ParseCount(std::string_view text) {
  long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
  return value;
}

// head -5 and tail -5 mean -n 5.
std::vector<std::string> NumberOptionToN(std::span<const std::string> args) {
  std::vector<std::string> out;
  for (const std::string& arg : args) {
    // Rewrites "-5" as "-n" "5" before parsing; without this the parser would report '5' as an
    // invalid option.
    if (arg.size() > 1 && arg[0] == '-' && ParseCount(std::string_view(arg).substr(1))) {
      out.push_back("-n");
      out.push_back(arg.substr(1));
    } else {
      out.push_back(arg);
    }
  }
  return out;
}

// A cut list such as 1,3-4,6-: which positions (from 1) are selected.
class PositionList {
 public:
  // Splits on commas and reads each item as N, N-M, N- or -M, with an open end reaching kOpenEnd.
  // An empty item, a zero or a bare "-" rejects the whole list. For example, "1,3-4,6-" gives
  // [1,1], [3,4] and [6,open].
  static std::optional<PositionList> Parse(std::string_view text) {
    PositionList list;
    std::size_t start = 0;
    // The test uses <= so that a list ending in a comma still reads its empty last item, which
    // rejects the list.
    while (start <= text.size()) {
      const std::size_t comma = std::min(text.find(',', start), text.size());
      const std::string_view item = text.substr(start, comma - start);
      const std::size_t dash = item.find('-');
      long low = 1;
      long high = kOpenEnd;
      if (dash == std::string_view::npos) {
        const auto value = ParseCount(item);
        if (!value || *value == 0) return std::nullopt;
        low = high = *value;
      } else {
        const std::string_view left = item.substr(0, dash);
        const std::string_view right = item.substr(dash + 1);
        if (left.empty() && right.empty()) return std::nullopt;
        if (!left.empty()) {
          const auto value = ParseCount(left);
          if (!value || *value == 0) return std::nullopt;
          low = *value;
        }
        if (!right.empty()) {
          const auto value = ParseCount(right);
          if (!value || *value == 0) return std::nullopt;
          high = *value;
        }
      }
      list.ranges_.emplace_back(low, high);
      start = comma + 1;
    }
    return list;
  }

  // Ranges are neither merged nor sorted, and a position is selected if any range holds it.
  // Overlapping ranges are allowed, and a reversed range such as 5-3 selects nothing.
  [[nodiscard]] bool Contains(long position) const {
    return std::ranges::any_of(ranges_, [&](const auto& range) {
      return position >= range.first && position <= range.second;
    });
  }

 private:
  // Upper bound of an open range such as "6-"; every real line position is below it.
  static constexpr long kOpenEnd = 1L << 40;
  std::vector<std::pair<long, long>> ranges_;
};

Outcome Cut(const CommandContext& context) {
  const auto& argv = context.invocation.argv;
  // -n is accepted but changes nothing, because the option loop below never reads it.
  auto args = ParseGnuArguments("cut", std::span(argv).subspan(1), "sn", "dfcb");
  if (!args) return TextFiltersUsageFailure("cut", args.error());
  std::optional<std::string> delimiter;
  std::optional<std::string> list_text;
  bool by_field = false;
  bool only_delimited = false;
  for (const auto& [letter, value] : args->options) {
    if (letter == 'd') delimiter = value;
    if (letter == 's') only_delimited = true;
    // Only one list may be given, even when the same letter is repeated. -c and -b both select
    // single bytes.
    if (letter == 'f' || letter == 'c' || letter == 'b') {
      if (list_text)
        return TextFiltersUsageFailure("cut", "cut: only one type of list may be specified");
      list_text = value;
      by_field = letter == 'f';
    }
  }
  if (!list_text) {
    return TextFiltersUsageFailure("cut",
                                   "cut: you must specify a list of bytes, characters, or fields");
  }
  if (delimiter && delimiter->size() != 1) {
    return TextFiltersUsageFailure("cut", "cut: the delimiter must be a single character");
  }
  if (delimiter && !by_field) {
    return TextFiltersUsageFailure(
        "cut", "cut: an input delimiter may be specified only when operating on fields");
  }
  const std::optional<PositionList> list = PositionList::Parse(*list_text);
  if (!list)
    return TextFiltersUsageFailure("cut", fmt::format("cut: invalid field value '{}'", *list_text));
  auto text = ReadInputs("cut", args->operands, context);
  if (!text) return text.error();

  // Fields are split on TAB unless -d gives a single character.
  const char separator = delimiter ? (*delimiter)[0] : '\t';
  Outcome outcome;
  for (const std::string_view line : SplitLines(*text)) {
    std::string selected;
    if (!by_field) {
      for (std::size_t i = 0; i < line.size(); ++i) {
        // Positions count bytes from 1, so a multibyte character can be cut in two.
        if (list->Contains(static_cast<long>(i) + 1)) selected += line[i];
      }
    } else if (line.find(separator) == std::string_view::npos) {
      if (only_delimited) continue;
      selected = line;
    } else {
      long field = 1;
      bool first = true;
      std::size_t start = 0;
      while (true) {
        // Walks the fields from left to right and rejoins the selected ones with the delimiter in
        // input order, whatever order the list names them in: -f 3,1 on "a:b:c" gives "a:c".
        const std::size_t end = std::min(line.find(separator, start), line.size());
        if (list->Contains(field)) {
          if (!first) selected += separator;
          selected += line.substr(start, end - start);
          first = false;
        }
        if (end == line.size()) break;
        start = end + 1;
        ++field;
      }
    }
    outcome.out += selected + "\n";
  }
  return outcome;
}

// head and tail share their arguments: -n COUNT (tail also -n +FROM).
Outcome HeadOrTail(const CommandContext& context, bool head) {
  const std::string_view program = head ? "head" : "tail";
  const std::vector<std::string> args_in =
      NumberOptionToN(std::span(context.invocation.argv).subspan(1));
  auto args = ParseGnuArguments(program, args_in, "qv", "n");
  if (!args) return TextFiltersUsageFailure(program, args.error());
  long count = 10;
  bool from_start = false;
  for (const auto& [letter, value] : args->options) {
    if (letter != 'n') continue;
    std::string_view number = value;
    // Only tail honours a leading '+'. A leading '-' is dropped for both head and tail, so -n -3
    // means the same as -n 3. The last -n given wins.
    from_start = !head && number.starts_with("+");
    if (from_start || number.starts_with("-")) number.remove_prefix(1);
    const auto parsed = ParseCount(number);
    if (!parsed) {
      return {.out = "",
              .err = fmt::format("{}: invalid number of lines: '{}'\n", program, value),
              .status = 1};
    }
    count = *parsed;
  }
  auto text = ReadInputs(program, args->operands, context);
  if (!text) return text.error();
  const std::vector<std::string_view> lines = SplitLines(*text);
  const auto total = static_cast<long>(lines.size());
  long first = 0;
  long last = total;
  if (head) {
    last = std::min(count, total);
  } else if (from_start) {
    // tail -n +N starts at line N counted from 1, so +0 and +1 both print everything, and +5 on 3
    // lines prints nothing.
    first = std::min(std::max(count - 1, 0L), total);
  } else {
    first = std::max(total - count, 0L);
  }
  Outcome outcome;
  for (long i = first; i < last; ++i) {
    // Every printed line ends in an LF, including a last line that had none in the input.
    outcome.out += lines[static_cast<std::size_t>(i)];
    outcome.out += '\n';
  }
  return outcome;
}

Outcome Wc(const CommandContext& context) {
  const auto& argv = context.invocation.argv;
  auto args = ParseGnuArguments("wc", std::span(argv).subspan(1), "lwcm", "");
  if (!args) return TextFiltersUsageFailure("wc", args.error());
  bool lines = false;
  bool words = false;
  bool bytes = false;
  for (const auto& [letter, value] : args->options) {
    lines |= letter == 'l';
    words |= letter == 'w';
    // -m counts bytes, the same as -c.
    bytes |= letter == 'c' || letter == 'm';
  }
  // With no options all three counts print, in the order lines, words, bytes.
  if (!lines && !words && !bytes) lines = words = bytes = true;
  auto text = ReadInputs("wc", args->operands, context);
  if (!text) return text.error();

  std::vector<std::size_t> counts;
  // Lines are counted as LF characters, so a last line without LF is not counted: "a\nb" gives 1.
  if (lines) counts.push_back(static_cast<std::size_t>(std::ranges::count(*text, '\n')));
  if (words) {
    std::size_t total = 0;
    bool in_word = false;
    for (const char c : *text) {
      // A word is a run of characters other than these six blanks; total grows at each change from
      // blank to non-blank.
      const bool blank = c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
      if (!blank && !in_word) ++total;
      in_word = !blank;
    }
    counts.push_back(total);
  }
  if (bytes) counts.push_back(text->size());
  // GNU wc pads to a common width only when it prints several counts.
  std::string out;
  for (const std::size_t count : counts) {
    if (!out.empty()) out += ' ';
    // A single count prints bare. Several counts are each right-aligned to width 7 and joined by
    // spaces, e.g. "      2       3      12".
    out += counts.size() == 1 ? fmt::format("{}", count) : fmt::format("{:7}", count);
  }
  // The file name follows the counts only when there is exactly one operand. Text from several
  // operands is counted together on one line with no name.
  if (args->operands.size() == 1) out += " " + args->operands.front();
  return {.out = out + "\n", .err = "", .status = 0};
}

Outcome Sort(const CommandContext& context) {
  const auto& argv = context.invocation.argv;
  auto args = ParseGnuArguments("sort", std::span(argv).subspan(1), "runf", "");
  // Unlike the other filters, sort reports usage errors with status 2.
  if (!args) return TextFiltersUsageFailure("sort", args.error(), 2);
  bool reverse = false;
  bool unique = false;
  bool numeric = false;
  bool fold = false;
  for (const auto& [letter, value] : args->options) {
    reverse |= letter == 'r';
    unique |= letter == 'u';
    numeric |= letter == 'n';
    fold |= letter == 'f';
  }
  auto text = ReadInputs("sort", args->operands, context);
  if (!text) return text.error();
  std::vector<std::string> lines;
  for (const std::string_view line : SplitLines(*text)) lines.emplace_back(line);

  // -f compares upper-cased copies, so "apple" and "Apple" compare equal and keep their input
  // order under the stable sort.
  const auto key = [&](const std::string& line) {
    std::string folded = line;
    if (fold) std::ranges::transform(folded, folded.begin(), [](unsigned char c) {
      return static_cast<char>(std::toupper(c));
    });
    return folded;
  };
  const auto compare = [&](const std::string& a, const std::string& b) {
    // -n compares the leading number that strtod reads, which is 0 when a line has none, so "9"
    // sorts before "10". Lines with equal numbers fall back to comparing text.
    if (numeric) {
      const double x = std::strtod(a.c_str(), nullptr);
      const double y = std::strtod(b.c_str(), nullptr);
      if (x != y) return x < y;
    }
    return key(a) < key(b);
  };
  std::ranges::stable_sort(lines, compare);
  // -r reverses the list after the stable sort, so lines that compare equal also come out in
  // reverse input order.
  if (reverse) std::ranges::reverse(lines);
  if (unique) {
    // -u drops lines that are equal under the active comparison and keeps the first of each run,
    // so with -f the lines "a" and "A" count as duplicates.
    const auto equal = [&](const std::string& a, const std::string& b) {
      return !compare(a, b) && !compare(b, a);
    };
    lines.erase(std::unique(lines.begin(), lines.end(), equal), lines.end());
  }
  Outcome outcome;
  for (const std::string& line : lines) outcome.out += line + "\n";
  return outcome;
}

}  // namespace

void AddTextFilters(CommandRegistry& registry) {
  registry.AddShellCommand("cut", Cut);
  registry.AddShellCommand("head", [](const CommandContext& context) {
    return HeadOrTail(context, true);
  });
  registry.AddShellCommand("tail", [](const CommandContext& context) {
    return HeadOrTail(context, false);
  });
  registry.AddShellCommand("wc", Wc);
  registry.AddShellCommand("sort", Sort);
}

}  // namespace vantrel::hmcsim::commands
