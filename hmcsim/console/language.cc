/*
 * Maps locale strings to the console's languages. ConsoleLanguage reads the console's own setting,
 * and CommandLanguage reads a command's LC_ALL or LANG. CommandLanguage then uses IsEnglishLocale
 * to decide whether the command forces English.
 */
#include "hmcsim/console/language.h"

#include <fmt/format.h>

#include <algorithm>

namespace vantrel::hmcsim {
namespace {

// The value of `name` in the environment, empty when unset.
std::string_view ValueOf(const shell::Environment& environment, std::string_view name) {
  // The first entry with that name wins if the environment lists it twice.
  const auto found = std::ranges::find(environment, name, &shell::Environment::value_type::first);
  return found == environment.end() ? std::string_view() : std::string_view(found->second);
}

}  // namespace

std::expected<Language, std::string> ConsoleLanguage(std::string_view locale) {
  if (locale.empty() || locale == "en") return Language::kEnglish;
  if (locale == "pl") return Language::kPolish;
  return std::unexpected(fmt::format("unknown locale {} (en or pl)", locale));
}

bool IsEnglishLocale(std::string_view locale) {
  if (locale == "C" || locale == "POSIX" || locale.starts_with("C.")) return true;
  // language[_territory][.codeset][@modifier]
  return locale.substr(0, locale.find_first_of("_.@")) == "en";
}

Language CommandLanguage(Language console, const shell::Environment& environment) {
  std::string_view locale = ValueOf(environment, "LC_ALL");
  // An empty LC_ALL counts as unset, so LANG decides.
  if (locale.empty()) locale = ValueOf(environment, "LANG");
  return IsEnglishLocale(locale) ? Language::kEnglish : console;
}

}  // namespace vantrel::hmcsim
