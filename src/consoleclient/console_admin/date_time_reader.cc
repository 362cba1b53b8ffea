#include "consoleclient/console_admin/date_time_reader.h"

#include <fmt/format.h>

#include <array>
#include <cstddef>
#include <optional>

#include "common/go_format.h"
#include "consoleclient/readers/text_util.h"
#include "consoleclient/readers/time_cursor.h"

namespace vantrel::console {
namespace {

// "2024-03-15 14:05:09 ", leaving the cursor on the zone.
std::optional<CivilTime> readDateAndTime(TimeCursor& c) {
  CivilTime t;
  if (c.digits(4, t.year) && c.literal('-') && c.digits(2, t.month) && c.literal('-') &&
      c.digits(2, t.day) && c.literal(' ') && c.oneOrTwoDigits(t.hour) && c.literal(':') &&
      c.digits(2, t.minute) && c.literal(':') && c.digits(2, t.second) && c.literal(' ')) {
    return t;
  }
  return std::nullopt;
}

// The instant `t` names in a zone `offset` east of UTC; nullopt for a time or a date that
// does not exist (25:00, February 30th).
std::optional<std::chrono::sys_seconds> toInstant(CivilTime t, std::chrono::seconds offset) {
  t.offset = offset;
  return civilInstant(t);
}

struct DateTimeReaderZoneAbbreviation {
  std::string_view name;
  int minutes_east;
};

// Abbreviations that name one zone offset wherever a console is likely to stand. Others
// (IST, BST, CST in China ...) are ambiguous and read as UTC, like unknown ones.
constexpr std::array<DateTimeReaderZoneAbbreviation, 30> kDateTimeReaderZones = {{
    {"UTC", 0},        {"GMT", 0},        {"SAST", 120},     {"WET", 0},        {"WEST", 60},
    {"CET", 60},       {"CEST", 120},     {"MET", 60},       {"MEST", 120},     {"EET", 120},
    {"EEST", 180},     {"MSK", 180},      {"EST", -5 * 60},  {"EDT", -4 * 60},  {"CST", -6 * 60},
    {"CDT", -5 * 60},  {"MST", -7 * 60},  {"MDT", -6 * 60},  {"PST", -8 * 60},  {"PDT", -7 * 60},
    {"AKST", -9 * 60}, {"AKDT", -8 * 60}, {"HST", -10 * 60}, {"JST", 9 * 60},   {"KST", 9 * 60},
    {"AWST", 8 * 60},  {"AEST", 10 * 60}, {"AEDT", 11 * 60}, {"NZST", 12 * 60}, {"NZDT", 13 * 60},
}};

bool isCapital(char c) { return c >= 'A' && c <= 'Z'; }

// "+hh", "+hhmm" (or "-"), the whole of `c`'s rest; minutes east of UTC.
std::optional<int> signedOffset(TimeCursor c, bool minutes_required) {
  int sign = 0;
  int hours = 0;
  int minutes = 0;
  if (!c.sign(sign) || !c.digits(2, hours)) return std::nullopt;
  if ((minutes_required || !c.rest().empty()) && !c.digits(2, minutes)) return std::nullopt;
  if (!c.rest().empty() || hours > 23 || minutes > 59) return std::nullopt;
  return sign * (hours * 60 + minutes);
}

// The offset of a zone abbreviation that makes up the whole of `zone`.
std::optional<std::chrono::seconds> abbreviationOffset(std::string_view zone) {
  if (zone.starts_with("GMT") && zone.size() > 3) {  // GMT+3, GMT-10
    TimeCursor c(zone.substr(3));
    int sign = 0;
    int hours = 0;
    if (!c.sign(sign) || !c.oneOrTwoDigits(hours) || !c.rest().empty() || hours > 23) {
      return std::nullopt;
    }
    return std::chrono::hours{sign * hours};
  }
  if (const auto minutes = signedOffset(TimeCursor(zone), false)) {
    return std::chrono::minutes{*minutes};
  }
  if (zone.size() < 3 || zone.size() > 5) return std::nullopt;
  for (const char c : zone) {
    if (!isCapital(c)) return std::nullopt;
  }
  for (const DateTimeReaderZoneAbbreviation& known : kDateTimeReaderZones) {
    if (zone == known.name) return std::chrono::minutes{known.minutes_east};
  }
  return std::chrono::seconds{0};
}

}  // namespace

Result<std::chrono::sys_seconds> parseHMCDateTime(std::string_view output) {
  const std::string_view text = trimSpace(output);
  TimeCursor cursor(text);
  const std::optional<CivilTime> local = readDateAndTime(cursor);
  if (local) {
    if (const auto offset = abbreviationOffset(cursor.rest())) {
      if (const auto instant = toInstant(*local, *offset)) return *instant;
    }
    if (const auto minutes = signedOffset(cursor, true)) {
      if (const auto instant = toInstant(*local, std::chrono::minutes{*minutes})) return *instant;
    }
  }
  return std::unexpected(
      Error::New(fmt::format("cannot read {} as a date and time with a numeric zone offset "
                             "(YYYY-MM-DD hh:mm:ss +hhmm)",
                             GoQuote(text))));
}

}  // namespace vantrel::console
