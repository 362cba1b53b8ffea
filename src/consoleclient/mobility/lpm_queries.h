#ifndef VANTREL_CONSOLECLIENT_MOBILITY_LPM_QUERIES_H_
#define VANTREL_CONSOLECLIENT_MOBILITY_LPM_QUERIES_H_

// What the console knows about moving partitions: past moves of a partition, the Virtual
// I/O Servers it suggests on a target, which partitions can move, and a system's mobility
// figures. Each runs one command; the readers of their outputs are pure.

#include <string>
#include <string_view>
#include <vector>

#include "common/error.h"
#include "consoleclient/readers/attribute_map.h"
#include "consoleclient/session/client.h"

namespace vantrel::console {

// The partition's past moves. The console's command line has no such query: fails with
// ErrNotSupported ("failed to get LPM history for <lpar>: the history of moves: not supported
// by the HMC command line") and sends nothing.
[[nodiscard]] Result<std::vector<AttributeMap>> GetLPMMigrationHistory(const Client& client,
                                                                       std::string_view system_name,
                                                                       std::string_view lpar_name);

// The Virtual I/O Servers the console would suggest on `target_system` for moving the
// partition. The console's command line has no such query: fails with ErrNotSupported
// ("failed to get suggested VIOS for <lpar>: suggested target VIOS: not supported by the HMC
// command line") and sends nothing.
[[nodiscard]] Result<std::vector<std::string>> GetRecommendedTargetVIOS(
    const Client& client, std::string_view source_system, std::string_view target_system,
    std::string_view lpar_name);

// Whether the console reports the partition as able to move. A name that a console filter
// cannot carry (a comma, a double quote) is refused before anything is sent.
[[nodiscard]] Result<bool> IsLPARMobileCapable(const Client& client, std::string_view system_name,
                                               std::string_view lpar_name);

// The names of the system's partitions that can move, in the console's order.
[[nodiscard]] Result<std::vector<std::string>> ListMobileCapableLPARs(const Client& client,
                                                                      std::string_view system_name);

// The system's name, max_lpars_per_migrate, mobility_capable and mover_service_lpar as the
// console prints them; empty when it printed no line.
[[nodiscard]] Result<AttributeMap> GetSystemMobilityInfo(const Client& client,
                                                         std::string_view system_name);

// The partition names of an output: its trimmed, non-empty lines, without the console's
// notice of an empty listing.
[[nodiscard]] std::vector<std::string> readPartitionNames(std::string_view output);

// The map of the first line of a system's mobility figures (see GetSystemMobilityInfo).
[[nodiscard]] AttributeMap readSystemMobilityInfo(std::string_view output);

}  // namespace vantrel::console

#endif  // VANTREL_CONSOLECLIENT_MOBILITY_LPM_QUERIES_H_
