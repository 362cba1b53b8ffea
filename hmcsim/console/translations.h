#ifndef VANTREL_HMCSIM_CONSOLE_TRANSLATIONS_H_
#define VANTREL_HMCSIM_CONSOLE_TRANSLATIONS_H_

// The console's texts in the languages it answers in. Commands speak English; what they say
// is put into the command's language where it leaves them, from one table, as the console
// takes its texts from one message catalog per language. Texts the table lacks stay English.

#include <string>
#include <string_view>

#include "hmcsim/console/language.h"

namespace vantrel::hmcsim {

// `text` (a command's stdout or stderr) with every line that is one of the console's
// messages in `language`; the parts a message names (an attribute, a partition ...) are
// kept as they are.
[[nodiscard]] std::string LocalizedMessages(std::string_view text, Language language);

// A value the console translates in its listings (os_version "Unknown"), in `language`;
// any other value as it is.
[[nodiscard]] std::string LocalizedValue(std::string_view value, Language language);

}  // namespace vantrel::hmcsim

#endif  // VANTREL_HMCSIM_CONSOLE_TRANSLATIONS_H_
