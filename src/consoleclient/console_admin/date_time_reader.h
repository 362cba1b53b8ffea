#ifndef VANTREL_CONSOLECLIENT_CONSOLE_ADMIN_DATE_TIME_READER_H_
#define VANTREL_CONSOLECLIENT_CONSOLE_ADMIN_DATE_TIME_READER_H_

// Reading the console's clock as `date '+%Y-%m-%d %H:%M:%S %Z'` prints it.

#include <chrono>
#include <string_view>

#include "common/error.h"

namespace vantrel::console {

// Reads "2024-03-15 14:05:09 CET" or "2024-03-15 14:05:09 +0100" (white space around it is
// ignored). A zone abbreviation is one of: three to five capital letters, given its offset
// when it is a common one (UTC, GMT, CET, CEST, EST, PDT ...) and taken as UTC otherwise,
// since abbreviations are ambiguous; "GMT+3" or "GMT-5"; or a numeric one such as "+04" or
// "-0330", as date prints zones that have no letters. Errors name the text and the numeric
// form, the last one tried.
[[nodiscard]] Result<std::chrono::sys_seconds> parseHMCDateTime(std::string_view output);

}  // namespace vantrel::console

#endif  // VANTREL_CONSOLECLIENT_CONSOLE_ADMIN_DATE_TIME_READER_H_
