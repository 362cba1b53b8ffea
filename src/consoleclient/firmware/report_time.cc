/*
 * Turns system-clock times into RFC 3339 and RFC 1123 text in UTC. Every form first splits a whole
 * second into a civil date, weekday and time of day through civil(). The RFC 3339 forms add a
 * fraction from the sub-second remainder, and RFC 1123 drops it. Weekday and month names come from
 * fixed English tables, whatever the locale.
 */
#include "consoleclient/firmware/report_time.h"

#include <fmt/format.h>

#include <array>
#include <string_view>

namespace vantrel::console {
namespace {

// Date and time of day of a second, in UTC.
struct Civil {
  std::chrono::year_month_day date;
  std::chrono::weekday weekday;
  std::chrono::hh_mm_ss<std::chrono::seconds> time;
};

Civil civil(std::chrono::sys_seconds time) {
  // Flooring rounds toward the past, so times before 1970 still leave a time of day in [0, 24h).
  // For example, one second before the epoch gives the previous day and 23:59:59.
  const auto day = std::chrono::floor<std::chrono::days>(time);
  return {.date = std::chrono::year_month_day(day),
          .weekday = std::chrono::weekday(day),
          .time = std::chrono::hh_mm_ss<std::chrono::seconds>(time - day)};
}

// "2024-05-01T10:00:00" followed by `fraction` and "Z".
std::string reportTimeRfc3339(std::chrono::sys_seconds seconds, std::chrono::nanoseconds fraction) {
  const Civil c = civil(seconds);
  std::string digits;
  if (fraction.count() > 0) {
    // Nine padded digits, then trailing zeros trimmed: 250000000 ns gives ".250000000" and then
    // ".25". A zero fraction leaves digits empty, so no dot is printed.
    digits = fmt::format(".{:09d}", fraction.count());
    while (digits.ends_with('0')) digits.pop_back();
  }
  // The year is padded to four digits, so year 1 prints as "0001".
  return fmt::format("{:04d}-{:02d}-{:02d}T{:02d}:{:02d}:{:02d}{}Z", int(c.date.year()),
                     unsigned(c.date.month()), unsigned(c.date.day()), c.time.hours().count(),
                     c.time.minutes().count(), c.time.seconds().count(), digits);
}

}  // namespace

std::string formatRFC3339(std::chrono::system_clock::time_point time) {
  const auto seconds = std::chrono::floor<std::chrono::seconds>(time);
  // Flooring, not truncating, keeps the remainder passed as the fraction non-negative for times
  // before the epoch.
  return reportTimeRfc3339(seconds, time - seconds);
}

std::string formatRFC3339(std::chrono::sys_seconds time) {
  return reportTimeRfc3339(time, std::chrono::nanoseconds(0));
}

std::string formatRFC1123(std::chrono::system_clock::time_point time) {
  static constexpr std::array<std::string_view, 7> kWeekdays = {"Sun", "Mon", "Tue", "Wed",
                                                                "Thu", "Fri", "Sat"};
  static constexpr std::array<std::string_view, 12> kMonths = {
      "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const Civil c = civil(std::chrono::floor<std::chrono::seconds>(time));
  // c_encoding counts Sunday as 0 to Saturday as 6, matching kWeekdays. The month, 1 to 12, minus
  // 1 indexes kMonths.
  return fmt::format("{}, {:02d} {} {:04d} {:02d}:{:02d}:{:02d} UTC",
                     kWeekdays[c.weekday.c_encoding()], unsigned(c.date.day()),
                     kMonths[unsigned(c.date.month()) - 1], int(c.date.year()),
                     c.time.hours().count(), c.time.minutes().count(), c.time.seconds().count());
}

}  // namespace vantrel::console
