#ifndef VANTREL_HMCSIM_CONSOLE_LANGUAGE_H_
#define VANTREL_HMCSIM_CONSOLE_LANGUAGE_H_

// Which language a console answers a command in: its own, unless the command's environment
// names an English locale, as a console set up for another language still answers scripts
// that force English (LC_ALL=en_US ...).

#include <expected>
#include <string>
#include <string_view>

#include "hmcsim/shell/shell_expand.h"

namespace vantrel::hmcsim {

// The languages the simulated console answers in.
enum class Language { kEnglish, kPolish };

// The console's own language from its locale setting: empty or "en" for English, "pl" for
// Polish; anything else is refused with a reason.
[[nodiscard]] std::expected<Language, std::string> ConsoleLanguage(std::string_view locale);

// Whether a locale value (of LC_ALL or LANG) names English: C, POSIX, C.UTF-8, en, en_US,
// en_US.UTF-8, en_GB@euro ...
[[nodiscard]] bool IsEnglishLocale(std::string_view locale);

// The language of a command run with `environment` on a console whose own language is
// `console`. LC_ALL, when set and not empty, wins over LANG, as POSIX has it; a locale that
// is not English leaves the console's own language.
[[nodiscard]] Language CommandLanguage(Language console, const shell::Environment& environment);

}  // namespace vantrel::hmcsim

#endif  // VANTREL_HMCSIM_CONSOLE_LANGUAGE_H_
