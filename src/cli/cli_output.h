#ifndef VANTREL_CLI_CLI_OUTPUT_H_
#define VANTREL_CLI_CLI_OUTPUT_H_

// What a command of vantrel-console prints, in its two forms.

#include <string>
#include <vector>

namespace vantrel::cli {

// A command's result: `text` for the terminal, `json` for scripts (--json).
// Both end with a line feed.
struct Output {
  std::string text;
  std::string json;
};

// Columns padded to their widest cell, two blanks apart, headers first; no
// trailing blanks.
[[nodiscard]] std::string
renderTable(const std::vector<std::string> &headers,
            const std::vector<std::vector<std::string>> &rows);

// One line: line feeds and carriage returns of a multi-line error become "; ",
// so that the message a script reads from standard error is a single line.
[[nodiscard]] std::string oneLine(std::string text);

} // namespace vantrel::cli

#endif // VANTREL_CLI_CLI_OUTPUT_H_
