#ifndef VANTREL_CONSOLECLIENT_FIRMWARE_REPORT_TIME_H_
#define VANTREL_CONSOLECLIENT_FIRMWARE_REPORT_TIME_H_

// The text forms of times in the firmware report. Internal to this folder.

#include <chrono>
#include <string>

namespace vantrel::console {

// RFC 3339 in UTC with as many fraction digits as the time has (up to nine, trailing zeros
// dropped, no dot when there is no fraction): "2024-05-01T10:00:00.25Z".
[[nodiscard]] std::string formatRFC3339(std::chrono::system_clock::time_point time);

// The same for a whole second; also reaches the zero time, 0001-01-01T00:00:00Z, which a
// system clock's nanoseconds cannot.
[[nodiscard]] std::string formatRFC3339(std::chrono::sys_seconds time);

// RFC 1123 in UTC, with the zone abbreviation: "Wed, 01 May 2024 10:00:00 UTC".
[[nodiscard]] std::string formatRFC1123(std::chrono::system_clock::time_point time);

}  // namespace vantrel::console

#endif  // VANTREL_CONSOLECLIENT_FIRMWARE_REPORT_TIME_H_
