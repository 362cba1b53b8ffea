#include "consoleclient/readers/hmc_time.h"

#include <array>
#include <cstddef>
#include <optional>

#include "consoleclient/readers/text_util.h"
#include "consoleclient/readers/time_cursor.h"

namespace vantrel::console {
namespace {

constexpr std::array<std::string_view, 7> kWeekdays = {"Sun", "Mon", "Tue", "Wed",
                                                       "Thu", "Fri", "Sat"};
constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

struct HmcTimeZoneAbbreviation {
  std::string_view name;
  int hours_east;
};

// The zone names the Unix date form is likely to carry on a console. Abbreviations are
// ambiguous world-wide (CST is also China Standard Time), so only these are given offsets;
// any other abbreviation is taken as UTC, as if the console had printed UTC.
constexpr std::array<HmcTimeZoneAbbreviation, 13> kHmcTimeZones = {{
    {"UTC", 0},
    {"GMT", 0},
    {"Z", 0},
    {"EST", -5},
    {"EDT", -4},
    {"CST", -6},
    {"CDT", -5},
    {"MST", -7},
    {"MDT", -6},
    {"PST", -8},
    {"PDT", -7},
    {"CET", 1},
    {"CEST", 2},
}};

std::chrono::seconds zoneOffset(std::string_view abbreviation) {
  for (const HmcTimeZoneAbbreviation& zone : kHmcTimeZones) {
    if (equalsIgnoringCase(abbreviation, zone.name)) return std::chrono::hours{zone.hours_east};
  }
  return std::chrono::seconds{0};
}

bool readSlashDate(TimeCursor& c, CivilTime& t) {  // 03/15/2024
  return c.digits(2, t.month) && c.literal('/') && c.digits(2, t.day) && c.literal('/') &&
         c.digits(4, t.year);
}

bool readDashDate(TimeCursor& c, CivilTime& t) {  // 2024-03-15
  return c.digits(4, t.year) && c.literal('-') && c.digits(2, t.month) && c.literal('-') &&
         c.digits(2, t.day);
}

bool readClock24(TimeCursor& c, CivilTime& t) {  // 14:05:09 (or 4:05:09)
  return c.oneOrTwoDigits(t.hour) && c.literal(':') && c.digits(2, t.minute) && c.literal(':') &&
         c.digits(2, t.second);
}

// 03/15/2024 14:05:09
std::optional<std::chrono::sys_seconds> slashDate24(std::string_view text) {
  TimeCursor c(text);
  CivilTime t;
  if (!(readSlashDate(c, t) && c.literal(' ') && readClock24(c, t) && c.done())) {
    return std::nullopt;
  }
  return civilInstant(t);
}

// 2024-03-15 14:05:09 and, with separator 'T', 2024-03-15T14:05:09
std::optional<std::chrono::sys_seconds> dashDate(std::string_view text, char separator) {
  TimeCursor c(text);
  CivilTime t;
  if (!(readDashDate(c, t) && c.literal(separator) && readClock24(c, t) && c.done())) {
    return std::nullopt;
  }
  return civilInstant(t);
}

std::optional<std::chrono::sys_seconds> dashDateBlank(std::string_view text) {
  return dashDate(text, ' ');
}

std::optional<std::chrono::sys_seconds> dashDateT(std::string_view text) {
  return dashDate(text, 'T');
}

// 03/15/2024 02:05:09 PM
std::optional<std::chrono::sys_seconds> slashDate12(std::string_view text) {
  TimeCursor c(text);
  CivilTime t;
  if (!(readSlashDate(c, t) && c.literal(' ') && c.digits(2, t.hour) && c.literal(':') &&
        c.digits(2, t.minute) && c.literal(':') && c.digits(2, t.second) && c.literal(' '))) {
    return std::nullopt;
  }
  // Capitals only, as the console prints them.
  const bool pm = c.word("PM");
  if (!(pm || c.word("AM")) || !c.done()) return std::nullopt;
  if (t.hour < 1 || t.hour > 12) return std::nullopt;
  t.hour = t.hour % 12 + (pm ? 12 : 0);
  return civilInstant(t);
}

// Fri Mar 15 14:05:09 UTC 2024; the day may be padded with a blank (Mar  5) as date(1) does.
// The weekday is read but not checked against the date.
std::optional<std::chrono::sys_seconds> unixDate(std::string_view text) {
  TimeCursor c(text);
  CivilTime t;
  int weekday = 0;
  int month_index = 0;
  std::string_view zone;
  if (!(c.oneOf(kWeekdays, weekday) && c.literal(' ') && c.oneOf(kMonths, month_index) &&
        c.literal(' '))) {
    return std::nullopt;
  }
  c.literal(' ');
  if (!(c.oneOrTwoDigits(t.day) && c.literal(' ') && readClock24(c, t) && c.literal(' ') &&
        c.letters(zone) && c.literal(' ') && c.digits(4, t.year) && c.done())) {
    return std::nullopt;
  }
  t.month = month_index + 1;
  t.offset = zoneOffset(zone);
  return civilInstant(t);
}

// 2024-03-15T14:05:09Z or 2024-03-15T14:05:09+01:00
std::optional<std::chrono::sys_seconds> hmcTimeRfc3339(std::string_view text) {
  TimeCursor c(text);
  CivilTime t;
  if (!(readDashDate(c, t) && c.literal('T') && readClock24(c, t))) return std::nullopt;
  if (!c.literal('Z')) {
    const bool east = c.literal('+');
    if (!east && !c.literal('-')) return std::nullopt;
    int hours = 0;
    int minutes = 0;
    if (!(c.digits(2, hours) && c.literal(':') && c.digits(2, minutes))) return std::nullopt;
    if (hours > 23 || minutes > 59) return std::nullopt;
    const std::chrono::seconds offset = std::chrono::hours{hours} + std::chrono::minutes{minutes};
    t.offset = east ? offset : -offset;
  }
  if (!c.done()) return std::nullopt;
  return civilInstant(t);
}

}  // namespace

std::chrono::sys_seconds parseHMCTime(std::string_view text) {
  // Tried in this order; the first layout that takes the whole text wins.
  constexpr std::array kLayouts = {&slashDate24, &dashDateBlank, &slashDate12,
                                   &dashDateT,   &unixDate,      &hmcTimeRfc3339};
  for (const auto layout : kLayouts) {
    if (const auto time = layout(text)) return *time;
  }
  return kZeroTime;
}

}  // namespace vantrel::console
