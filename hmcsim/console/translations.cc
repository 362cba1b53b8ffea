#include "hmcsim/console/translations.h"

#include <optional>
#include <vector>

namespace vantrel::hmcsim {
namespace {

// One text in each language. "{}" stands for a part the message names, in the same order
// in every language.
struct Translation {
  std::string_view english;
  std::string_view polish;
};

// Whole lines. A message whose English starts like another's comes first.
constexpr Translation kMessages[] = {
    {"No results were found.", "Nie znaleziono wyników."},
    {"An invalid attribute was entered.  The invalid attribute is {}.  Please correct your "
     "entry and retry the command.",
     "Wprowadzono niepoprawny atrybut.  Niepoprawnym atrybutem jest {}.  Popraw wpis i ponów "
     "próbę wykonania komendy."},
    {"HSCL8012 The managed system {} was not found.",
     "HSCL8012 Nie znaleziono systemu zarządzanego {}."},
    {"HSCL8012 The partition named {} with ID {} was not found.",
     "HSCL8012 Nie znaleziono partycji o nazwie {} i identyfikatorze {}."},
    {"HSCL8012 The partition named {} was not found.",
     "HSCL8012 Nie znaleziono partycji o nazwie {}."},
    {"HSCL8012 The partition with ID {} was not found.",
     "HSCL8012 Nie znaleziono partycji o identyfikatorze {}."},
    {"HSCL8012 The profile named {} of partition {} was not found.",
     "HSCL8012 Nie znaleziono profilu {} partycji {}."},
};

// Values inside listings.
constexpr Translation kValues[] = {
    {"Unknown", "Nieznane"},
};

constexpr std::string_view kHole = "{}";

std::string_view In(const Translation& translation, Language language) {
  return language == Language::kPolish ? translation.polish : translation.english;
}

// The parts of `line` that stand where the pattern has "{}", or nothing when the line is not
// that message. An earlier part takes as much as it can, so a name that contains the text
// after it still reads whole (the later parts are numbers or names without it).
std::optional<std::vector<std::string_view>> Match(std::string_view pattern,
                                                   std::string_view line) {
  std::vector<std::string_view> pieces;
  for (std::size_t start = 0;;) {
    const std::size_t hole = pattern.find(kHole, start);
    pieces.push_back(pattern.substr(start, hole - start));
    if (hole == std::string_view::npos) break;
    start = hole + kHole.size();
  }
  if (pieces.size() == 1) {
    if (line != pattern) return std::nullopt;
    return std::vector<std::string_view>{};
  }
  if (line.size() < pieces.front().size() + pieces.back().size() ||
      !line.starts_with(pieces.front()) || !line.ends_with(pieces.back())) {
    return std::nullopt;
  }
  std::string_view rest = line.substr(pieces.front().size(),
                                      line.size() - pieces.front().size() - pieces.back().size());
  std::vector<std::string_view> parts(pieces.size() - 1);
  for (std::size_t i = pieces.size() - 2; i > 0; --i) {
    const std::size_t at = rest.rfind(pieces[i]);
    if (at == std::string_view::npos) return std::nullopt;
    parts[i] = rest.substr(at + pieces[i].size());
    rest = rest.substr(0, at);
  }
  parts[0] = rest;
  return parts;
}

std::string Fill(std::string_view pattern, const std::vector<std::string_view>& parts) {
  std::string text;
  std::size_t start = 0;
  for (const std::string_view part : parts) {
    const std::size_t hole = pattern.find(kHole, start);
    text.append(pattern.substr(start, hole - start)).append(part);
    start = hole + kHole.size();
  }
  return text.append(pattern.substr(start));
}

std::string LocalizedLine(std::string_view line, Language language) {
  for (const Translation& message : kMessages) {
    if (const auto parts = Match(message.english, line)) {
      return Fill(In(message, language), *parts);
    }
  }
  return std::string(line);
}

}  // namespace

std::string LocalizedMessages(std::string_view text, Language language) {
  if (language == Language::kEnglish) return std::string(text);
  std::string localized;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    localized += LocalizedLine(text.substr(0, end), language);
    if (end == std::string_view::npos) break;
    localized += '\n';
    text.remove_prefix(end + 1);
  }
  return localized;
}

std::string LocalizedValue(std::string_view value, Language language) {
  for (const Translation& translation : kValues) {
    if (translation.english == value) return std::string(In(translation, language));
  }
  return std::string(value);
}

}  // namespace vantrel::hmcsim
