#ifndef VANTREL_CONSOLECLIENT_MOBILITY_LPM_QUERIES_H_
#define VANTREL_CONSOLECLIENT_MOBILITY_LPM_QUERIES_H_

// What the console knows about moving partitions: which partitions can move, and a system's
// mobility figures, read from the attributes consoles print (a system's
// active_lpar_mobility_capable and inactive_lpar_mobility_capable, a partition's lpar_env
// and msp); past moves and suggested Virtual I/O Servers, for which the console has no
// query. The readers of the outputs are pure.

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

// Whether the partition can move: it is no Virtual I/O Server (`lssyscfg -r lpar -m <system>
// --filter "lpar_names=<lpar>" -F lpar_env`) and its system moves active or inactive
// partitions (`lssyscfg -r sys -m <system> -F
// active_lpar_mobility_capable,inactive_lpar_mobility_capable`, asked only for other
// partitions). A name that a console filter cannot carry (a comma, a double quote) is
// refused before anything is sent.
[[nodiscard]] Result<bool> IsLPARMobileCapable(const Client& client, std::string_view system_name,
                                               std::string_view lpar_name);

// The names of the system's partitions that can move, in the console's order: none when the
// system moves no partitions (its capabilities, as above), else every partition that is no
// Virtual I/O Server (`lssyscfg -r lpar -m <system> -F name,lpar_env`).
[[nodiscard]] Result<std::vector<std::string>> ListMobileCapableLPARs(const Client& client,
                                                                      std::string_view system_name);

// The system's mobility figures: `name`, `active_lpar_mobility_capable` and
// `inactive_lpar_mobility_capable` as `lssyscfg -r sys -m <system> -F ...` prints them,
// `mobility_capable` ("1" when either capability is, else "0") and `mover_service_lpar`, the
// Virtual I/O Servers whose msp is 1, comma-separated in the console's order, or "none"
// (`lssyscfg -r lpar -m <system> -F name,lpar_env,msp`). Consoles print no figure of how many
// partitions move at once.
[[nodiscard]] Result<AttributeMap> GetSystemMobilityInfo(const Client& client,
                                                         std::string_view system_name);

// The partition names of an output: its trimmed, non-empty lines, without the console's
// notice of an empty listing.
[[nodiscard]] std::vector<std::string> readPartitionNames(std::string_view output);

// Whether the first line of `-F active_lpar_mobility_capable,inactive_lpar_mobility_capable`
// says that the system moves partitions of either kind ("unavailable" of a system that is
// off says not).
[[nodiscard]] bool readSystemMovesPartitions(std::string_view output);

// The names of the partitions of `-F name,lpar_env` that are no Virtual I/O Server.
[[nodiscard]] std::vector<std::string> readMovablePartitions(std::string_view output);

// GetSystemMobilityInfo's map from the system's `-F
// name,active_lpar_mobility_capable,inactive_lpar_mobility_capable` and its partitions'
// `-F name,lpar_env,msp`; only the two derived entries when the first printed no line.
[[nodiscard]] AttributeMap readSystemMobilityInfo(std::string_view system_output,
                                                  std::string_view partitions_output);

}  // namespace vantrel::console

#endif  // VANTREL_CONSOLECLIENT_MOBILITY_LPM_QUERIES_H_
