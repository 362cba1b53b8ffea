/*
 * Shapes command results for the terminal. renderTable lays rows out in aligned columns, and
 * oneLine flattens a message so the tool's error stays on one line of standard error.
 */
#include "cli/cli_output.h"

#include <algorithm>

namespace vantrel::cli {

std::string renderTable(const std::vector<std::string> &headers,
                        const std::vector<std::vector<std::string>> &rows) {
  // Widths come from the headers and every row; cells past the header count are ignored, and
  // missing cells print empty. Headers {"NAME", "ID"} and row {"web 01", "2"} give widths {6, 2}
  // and the lines "NAME    ID" and "web 01  2".
  std::vector<std::size_t> widths(headers.size(), 0);
  const auto measure = [&](const std::vector<std::string> &row) {
    for (std::size_t i = 0; i < row.size() && i < widths.size(); ++i) {
      widths[i] = std::max(widths[i], row[i].size());
    }
  };
  measure(headers);
  for (const auto &row : rows)
    measure(row);

  std::string table;
  const auto append = [&](const std::vector<std::string> &row) {
    std::string line;
    for (std::size_t i = 0; i < widths.size(); ++i) {
      const std::string &cell = i < row.size() ? row[i] : std::string();
      line += cell;
      if (i + 1 < widths.size())
        line.append(widths[i] - cell.size() + 2, ' ');
    }
    // Trims the blanks left by empty trailing cells. A line of blanks only becomes empty, since
    // npos + 1 wraps to 0.
    line.erase(line.find_last_not_of(' ') + 1);
    table += line + "\n";
  };
  append(headers);
  for (const auto &row : rows)
    append(row);
  return table;
}

std::string oneLine(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
    text.pop_back();
  std::string line;
  line.reserve(text.size());
  // Each CR, LF or CRLF pair becomes "; ", so "a\r\nb\n" gives "a; b" and "a\n\nb" gives "a; ; b".
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
        ++i;
      line += "; ";
    } else {
      line += text[i];
    }
  }
  return line;
}

} // namespace vantrel::cli
