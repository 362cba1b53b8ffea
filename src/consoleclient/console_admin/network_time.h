#ifndef VANTREL_CONSOLECLIENT_CONSOLE_ADMIN_NETWORK_TIME_H_
#define VANTREL_CONSOLECLIENT_CONSOLE_ADMIN_NETWORK_TIME_H_

// The console's network settings, its uptime, its clock and its time zone. Each query runs
// console or shell commands over the client's connection; the readers beside them are pure.

#include <chrono>
#include <string>
#include <string_view>

#include "common/error.h"
#include "consoleclient/console_admin/admin_types.h"
#include "consoleclient/console_admin/date_time_reader.h"
#include "consoleclient/session/client.h"

namespace vantrel::console {

// Runs `lshmc -n`. Errors: "failed to get HMC network info: <cause>".
[[nodiscard]] Result<HMCNetworkInfo> GetHMCNetworkInfo(const Client& client);

// Runs `cat /proc/uptime` and formats the seconds since boot as "H:MM:SS",
// "1 day, H:MM:SS" or "N days, H:MM:SS". Errors: "failed to get HMC uptime: <cause>", or
// "invalid uptime format: <output>" when the output holds no number of seconds.
[[nodiscard]] Result<std::string> GetHMCUptime(const Client& client);

// Runs `date '+%Y-%m-%d %H:%M:%S %Z'` and reads the console's current time (see
// date_time_reader.h). Errors: "failed to get HMC date/time: <cause>", or
// "failed to parse HMC date/time: <reason>" for output that is not such a time.
[[nodiscard]] Result<std::chrono::sys_seconds> GetHMCDateTime(const Client& client);

// The console's time zone: what `lshmc -n -F timezone` prints or, when that command fails,
// the zone abbreviation of `date '+%Z'`. Errors: "failed to get HMC timezone: <cause>",
// the cause being the failure of `date` (only when both commands fail).
[[nodiscard]] Result<std::string> GetHMCTimeZone(const Client& client);

// Reads the attributes of `lshmc -n`. "dns" and "ntpserver" are comma-separated lists
// ("none" for none); a console that prints no "dns" lists its name servers as
// "nameserver", which is read instead. Never fails: what is missing stays empty.
[[nodiscard]] HMCNetworkInfo parseHMCNetworkInfo(std::string_view output);

// The uptime text for the first field of /proc/uptime (seconds, a fraction dropped).
// Errors: "invalid uptime format: <output>" when that field is missing, is not a decimal
// number, or is negative or beyond what whole seconds can count.
[[nodiscard]] Result<std::string> formatHMCUptime(std::string_view output);

}  // namespace vantrel::console

#endif  // VANTREL_CONSOLECLIENT_CONSOLE_ADMIN_NETWORK_TIME_H_
