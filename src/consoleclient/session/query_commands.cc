#include "consoleclient/session/query_commands.h"

#include <algorithm>

namespace vantrel::console {
namespace {

// The next blank-separated word of `text` from `position`, moving `position` past it.
std::string_view nextWord(std::string_view text, std::size_t& position) {
  const std::size_t start = text.find_first_not_of(' ', position);
  if (start == std::string_view::npos) {
    position = text.size();
    return {};
  }
  const std::size_t end = std::min(text.find(' ', start), text.size());
  position = end;
  return text.substr(start, end - start);
}

}  // namespace

bool isQueryCommand(std::string_view command) {
  std::size_t position = 0;
  const std::string_view name = nextWord(command, position);
  if (name.starts_with("ls")) return true;
  if (name != "migrlpar") return false;
  // Only a validation reads: the console's -o s stops a move, -o m and -o r change it.
  for (std::string_view word = nextWord(command, position); !word.empty();
       word = nextWord(command, position)) {
    if (word == "-o") return nextWord(command, position) == "v";
  }
  return false;
}

}  // namespace vantrel::console
