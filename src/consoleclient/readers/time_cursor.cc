/*
 * Converts civil date and time parts with their UTC offset into a UTC instant, rejecting
 * impossible dates.
 */
#include "consoleclient/readers/time_cursor.h"

namespace vantrel::console {

std::optional<std::chrono::sys_seconds> civilInstant(const CivilTime& t) {
  if (t.hour > 23 || t.minute > 59 || t.second > 59) return std::nullopt;
  const std::chrono::year_month_day date{std::chrono::year{t.year},
                                         std::chrono::month{static_cast<unsigned>(t.month)},
                                         std::chrono::day{static_cast<unsigned>(t.day)}};
  if (!date.ok()) return std::nullopt;
  // The offset is east of UTC, so it is subtracted: 12:00 at +02:00 is 10:00 UTC.
  return std::chrono::sys_days{date} + std::chrono::hours{t.hour} +
         std::chrono::minutes{t.minute} + std::chrono::seconds{t.second} - t.offset;
}

}  // namespace vantrel::console
