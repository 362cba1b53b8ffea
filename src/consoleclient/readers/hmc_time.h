#ifndef VANTREL_CONSOLECLIENT_READERS_HMC_TIME_H_
#define VANTREL_CONSOLECLIENT_READERS_HMC_TIME_H_

// Reading the times consoles print in their listings.

#include <chrono>
#include <string_view>

namespace vantrel::console {

// The time parseHMCTime returns for text it cannot read: 0001-01-01T00:00:00Z, the zero
// time of the console tools this library mirrors.
inline constexpr std::chrono::sys_seconds kZeroTime{
    std::chrono::sys_days{std::chrono::year{1} / std::chrono::January / 1}};

// A time in one of the layouts consoles print, tried in this order on the untrimmed text:
// "03/15/2024 14:05:09", "2024-03-15 14:05:09", "03/15/2024 02:05:09 PM",
// "2024-03-15T14:05:09", "Fri Mar 15 14:05:09 UTC 2024", "2024-03-15T14:05:09+01:00" (or Z).
// Layouts without a zone are UTC. kZeroTime when the whole text matches none of them.
[[nodiscard]] std::chrono::sys_seconds parseHMCTime(std::string_view text);

}  // namespace vantrel::console

#endif  // VANTREL_CONSOLECLIENT_READERS_HMC_TIME_H_
