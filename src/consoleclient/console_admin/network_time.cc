/*
 * Reads the console's network settings, uptime, clock and time zone, each from a command run
 * through the client. Network attributes come from one attribute listing and map onto fields, with
 * lists split and flags read as booleans. Uptime is the first number of /proc/uptime, formatted as
 * days and h:mm:ss. The clock text goes to parseHMCDateTime. Command failures carry each query's
 * own message.
 */
#include "consoleclient/console_admin/network_time.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "consoleclient/session/run_or_wrap.h"
#include "consoleclient/readers/parser.h"
#include "consoleclient/readers/text_util.h"

namespace vantrel::console {
namespace {

// A console list attribute: empty for an empty value or "none".
std::vector<std::string> listAttribute(std::string_view value) {
  // An empty value and the literal "none" both mean no entries, so parseQuotedList never sees
  // "none".
  if (value.empty() || value == "none") return {};
  return parseQuotedList(value);
}

// A decimal floating-point number making up the whole of `text` (an optional "+" allowed).
std::optional<double> readSeconds(std::string_view text) {
  // One leading "+" is dropped because from_chars accepts no plus sign; any sign left after it, or
  // a leading "-", is refused, so "+-5" and "-5" fail.
  if (text.starts_with('+')) text.remove_prefix(1);
  if (text.empty() || text.front() == '+' || text.front() == '-') return std::nullopt;
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be used: "12.5x" stops early and is refused, and an out-of-range value
  // reports an error and is refused too.
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The first blank-separated field of `text`, or empty.
std::string_view firstField(std::string_view text) {
  // /proc/uptime prints two numbers, so only the first is taken: "93784.52 350000.10" gives
  // "93784.52".
  text = trimSpace(text);
  std::size_t end = 0;
  while (end < text.size() && !isAsciiSpace(text[end])) ++end;
  return text.substr(0, end);
}

}  // namespace

HMCNetworkInfo parseHMCNetworkInfo(std::string_view output) {
  const AttributeMap attributes = parseAttributes(output);
  HMCNetworkInfo info;
  info.Hostname = attributes.Get("hostname");
  info.DomainName = attributes.Get("domain");
  info.IPAddress = attributes.Get("ipaddr");
  info.SubnetMask = attributes.Get("networkmask");
  info.Gateway = attributes.Get("gateway");
  const std::string* dns = attributes.Find("dns");
  // Find tells a missing "dns" from an empty one, so even an empty "dns" wins over "nameserver".
  info.DNSServers = listAttribute(dns != nullptr ? *dns : attributes.Get("nameserver"));
  info.NTPServers = listAttribute(attributes.Get("ntpserver"));
  info.NTPEnabled = parseBool(attributes.Get("xntp"));
  info.IPv6Enabled = parseBool(attributes.Get("ipv6enabled"));
  info.IPv6Address = attributes.Get("ipv6addr");
  info.FirewallEnabled = parseBool(attributes.Get("firewall"));
  return info;
}

Result<std::string> formatHMCUptime(std::string_view output) {
  const std::optional<double> seconds = readSeconds(firstField(output));
  // Whole seconds must fit in 64 bits; a negative or endless uptime is no uptime.
  constexpr double kLimit = 9.2e18;
  // NaN and infinities fail isfinite; 9.2e18 lies below the largest std::int64_t (about 9.22e18),
  // so the cast below cannot overflow.
  if (!seconds || !std::isfinite(*seconds) || *seconds < 0 || *seconds >= kLimit) {
    return std::unexpected(Error::New(fmt::format("invalid uptime format: {}", output)));
  }
  // The cast drops the fraction: 93784.52 becomes 93784.
  const auto whole = static_cast<std::int64_t>(*seconds);
  // Worked example: 93784 s holds 1 day of 86400 s; the 7384 s left give 2 h, 3 min and 4 s,
  // printed "1 day, 2:03:04". Hours are not padded; minutes and seconds are.
  const std::int64_t days = whole / 86400;
  const std::int64_t hours = whole % 86400 / 3600;
  const std::int64_t minutes = whole % 3600 / 60;
  const std::int64_t secs = whole % 60;
  // days is never negative here, so this branch means under one day, e.g. "0:00:59".
  if (days <= 0) return fmt::format("{}:{:02}:{:02}", hours, minutes, secs);
  if (days == 1) return fmt::format("1 day, {}:{:02}:{:02}", hours, minutes, secs);
  return fmt::format("{} days, {}:{:02}:{:02}", days, hours, minutes, secs);
}

Result<HMCNetworkInfo> GetHMCNetworkInfo(const Client& client) {
  auto output = runOrWrap(client, "lshmc -n", "failed to get HMC network info");
  if (!output) return std::unexpected(output.error());
  return parseHMCNetworkInfo(*output);
}

Result<std::string> GetHMCUptime(const Client& client) {
  auto output = runOrWrap(client, "cat /proc/uptime", "failed to get HMC uptime");
  if (!output) return std::unexpected(output.error());
  return formatHMCUptime(*output);
}

Result<std::chrono::sys_seconds> GetHMCDateTime(const Client& client) {
  auto output = runOrWrap(client, "date '+%Y-%m-%d %H:%M:%S %Z'", "failed to get HMC date/time");
  if (!output) return std::unexpected(output.error());
  auto time = parseHMCDateTime(*output);
  // A parse error gets its own wrapping; a command error was already wrapped by runOrWrap.
  if (!time) return std::unexpected(Error::Wrap("failed to parse HMC date/time", time.error()));
  return *time;
}

Result<std::string> GetHMCTimeZone(const Client& client) {
  // Consoles that keep no time zone among their network settings refuse the attribute;
  // the shell still knows the zone's abbreviation.
  if (auto zone = client.Run("lshmc -n -F timezone")) return std::string(trimSpace(*zone));
  auto abbreviation = runOrWrap(client, "date '+%Z'", "failed to get HMC timezone");
  if (!abbreviation) return std::unexpected(abbreviation.error());
  return std::string(trimSpace(*abbreviation));
}

}  // namespace vantrel::console
