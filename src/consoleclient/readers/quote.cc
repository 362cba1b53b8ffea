#include "consoleclient/readers/quote.h"

#include <algorithm>

namespace vantrel::console {
namespace {

// Characters that mean nothing to bash in a word. "," and "=" are included because the
// console's own attribute lists are built from them.
constexpr bool isShellSafe(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         c == '-' || c == '_' || c == '.' || c == ':' || c == '/' || c == '+' || c == ',' ||
         c == '=';
}

constexpr bool needsBackslash(char c) { return c == '\\' || c == '"' || c == '$' || c == '`'; }

void appendEscaped(std::string_view value, std::string& out) {
  for (const char c : value) {
    if (needsBackslash(c)) out.push_back('\\');
    out.push_back(c);
  }
}

}  // namespace

std::string quoteArg(std::string_view arg) {
  if (!arg.empty() && std::ranges::all_of(arg, isShellSafe)) return std::string(arg);
  std::string quoted;
  quoted.reserve(arg.size() + 8);
  quoted.push_back('"');
  appendEscaped(arg, quoted);
  quoted.push_back('"');
  return quoted;
}

std::string escapeForDoubleQuotes(std::string_view value) {
  std::string escaped;
  escaped.reserve(value.size() + 8);
  appendEscaped(value, escaped);
  return escaped;
}

}  // namespace vantrel::console
