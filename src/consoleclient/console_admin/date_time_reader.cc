#include "consoleclient/console_admin/date_time_reader.h"

#include <fmt/format.h>

#include <array>
#include <cstddef>
#include <optional>

#include "common/go_format.h"
#include "consoleclient/readers/text_util.h"

namespace vantrel::console {
namespace {

// A date and a time of day as printed, before the zone is applied.
struct LocalTime {
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
};

// Reads from the front of `rest`; every read consumes only what it accepted.
class Cursor {
 public:
  explicit Cursor(std::string_view text) : rest_(text) {}

  [[nodiscard]] std::string_view rest() const { return rest_; }

  bool literal(char c) {
    if (rest_.empty() || rest_.front() != c) return false;
    rest_.remove_prefix(1);
    return true;
  }

  // Exactly `count` decimal digits.
  bool digits(std::size_t count, int& out) {
    if (rest_.size() < count) return false;
    int value = 0;
    for (std::size_t i = 0; i < count; ++i) {
      if (!isDigit(rest_[i])) return false;
      value = value * 10 + (rest_[i] - '0');
    }
    rest_.remove_prefix(count);
    out = value;
    return true;
  }

  // One or two decimal digits, as date may print an hour.
  bool oneOrTwoDigits(int& out) {
    return digits(rest_.size() >= 2 && isDigit(rest_[1]) ? 2 : 1, out);
  }

  // "+" or "-": +1 or -1 in `sign`.
  bool sign(int& out) {
    if (literal('+')) {
      out = 1;
      return true;
    }
    if (literal('-')) {
      out = -1;
      return true;
    }
    return false;
  }

 private:
  std::string_view rest_;
};

// "2024-03-15 14:05:09 ", leaving the cursor on the zone.
std::optional<LocalTime> readDateAndTime(Cursor& c) {
  LocalTime t;
  if (c.digits(4, t.year) && c.literal('-') && c.digits(2, t.month) && c.literal('-') &&
      c.digits(2, t.day) && c.literal(' ') && c.oneOrTwoDigits(t.hour) && c.literal(':') &&
      c.digits(2, t.minute) && c.literal(':') && c.digits(2, t.second) && c.literal(' ')) {
    return t;
  }
  return std::nullopt;
}

// The instant `t` names in a zone `offset` east of UTC; nullopt for a time or a date that
// does not exist (25:00, February 30th).
std::optional<std::chrono::sys_seconds> toInstant(const LocalTime& t, std::chrono::seconds offset) {
  if (t.hour > 23 || t.minute > 59 || t.second > 59) return std::nullopt;
  const std::chrono::year_month_day date{std::chrono::year{t.year},
                                         std::chrono::month{static_cast<unsigned>(t.month)},
                                         std::chrono::day{static_cast<unsigned>(t.day)}};
  if (!date.ok()) return std::nullopt;
  return std::chrono::sys_days{date} + std::chrono::hours{t.hour} + std::chrono::minutes{t.minute} +
         std::chrono::seconds{t.second} - offset;
}

struct ZoneAbbreviation {
  std::string_view name;
  int minutes_east;
};

// Abbreviations that name one zone offset wherever a console is likely to stand. Others
// (IST, BST, CST in China ...) are ambiguous and read as UTC, like unknown ones.
constexpr std::array<ZoneAbbreviation, 30> kZones = {{
    {"UTC", 0},        {"GMT", 0},        {"SAST", 120},     {"WET", 0},        {"WEST", 60},
    {"CET", 60},       {"CEST", 120},     {"MET", 60},       {"MEST", 120},     {"EET", 120},
    {"EEST", 180},     {"MSK", 180},      {"EST", -5 * 60},  {"EDT", -4 * 60},  {"CST", -6 * 60},
    {"CDT", -5 * 60},  {"MST", -7 * 60},  {"MDT", -6 * 60},  {"PST", -8 * 60},  {"PDT", -7 * 60},
    {"AKST", -9 * 60}, {"AKDT", -8 * 60}, {"HST", -10 * 60}, {"JST", 9 * 60},   {"KST", 9 * 60},
    {"AWST", 8 * 60},  {"AEST", 10 * 60}, {"AEDT", 11 * 60}, {"NZST", 12 * 60}, {"NZDT", 13 * 60},
}};

bool isCapital(char c) { return c >= 'A' && c <= 'Z'; }

// "+hh", "+hhmm" (or "-"), the whole of `c`'s rest; minutes east of UTC.
std::optional<int> signedOffset(Cursor c, bool minutes_required) {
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
    Cursor c(zone.substr(3));
    int sign = 0;
    int hours = 0;
    if (!c.sign(sign) || !c.oneOrTwoDigits(hours) || !c.rest().empty() || hours > 23) {
      return std::nullopt;
    }
    return std::chrono::hours{sign * hours};
  }
  if (const auto minutes = signedOffset(Cursor(zone), false)) {
    return std::chrono::minutes{*minutes};
  }
  if (zone.size() < 3 || zone.size() > 5) return std::nullopt;
  for (const char c : zone) {
    if (!isCapital(c)) return std::nullopt;
  }
  for (const ZoneAbbreviation& known : kZones) {
    if (zone == known.name) return std::chrono::minutes{known.minutes_east};
  }
  return std::chrono::seconds{0};
}

}  // namespace

Result<std::chrono::sys_seconds> parseHMCDateTime(std::string_view output) {
  const std::string_view text = trimSpace(output);
  Cursor cursor(text);
  const std::optional<LocalTime> local = readDateAndTime(cursor);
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
