#ifndef VANTREL_CONSOLECLIENT_DLPAR_DLPAR_RESOURCES_H_
#define VANTREL_CONSOLECLIENT_DLPAR_DLPAR_RESOURCES_H_

// Memory and processors of running partitions, changed by dynamic reconfiguration
// (`chhwres -r mem|proc`): moves between two partitions, dedicated and virtual processors,
// processing units, the uncapped weight and the sharing mode. Adding and removing memory and
// processing units of one partition are in lpar_changes/lpar_dlpar.h.
//
// Each operation runs one command and keeps nothing. The console refuses a change of a
// partition that is not running, has no RMC connection, or would leave its minimum or
// maximum; that refusal comes back wrapped, with the console's text at its end. The console
// runs one reconfiguration per partition at a time: callers serialise their own changes.

#include <cstdint>
#include <string>
#include <string_view>

#include "common/error.h"
#include "consoleclient/session/client.h"

namespace vantrel::console {

// The `-o` letter of a chhwres operation, passed to the console as it is. The console's
// letters are a (add), r (remove), m (move) and s (set).
using DLPAROperation = std::string;

// Moves `quantity_mb` of memory from `source_lpar` to `target_lpar`.
[[nodiscard]] Status DLPARMoveMemory(const Client& client, std::string_view system_name,
                                     std::string_view source_lpar, std::string_view target_lpar,
                                     std::int64_t quantity_mb);

// Adds `quantity` dedicated processors to the partition.
[[nodiscard]] Status DLPARAddProcessor(const Client& client, std::string_view system_name,
                                       std::string_view lpar_name, std::int64_t quantity);
// Takes `quantity` dedicated processors from the partition.
[[nodiscard]] Status DLPARRemoveProcessor(const Client& client, std::string_view system_name,
                                          std::string_view lpar_name, std::int64_t quantity);
// Moves `quantity` dedicated processors from `source_lpar` to `target_lpar`.
[[nodiscard]] Status DLPARMoveProcessor(const Client& client, std::string_view system_name,
                                        std::string_view source_lpar, std::string_view target_lpar,
                                        std::int64_t quantity);
// Moves processing units (sent with two decimals) from `source_lpar` to `target_lpar`.
[[nodiscard]] Status DLPARMoveProcUnits(const Client& client, std::string_view system_name,
                                        std::string_view source_lpar, std::string_view target_lpar,
                                        double units);

// Adds `quantity` virtual processors to the shared-processor partition.
[[nodiscard]] Status DLPARAddVirtualProcs(const Client& client, std::string_view system_name,
                                          std::string_view lpar_name, std::int64_t quantity);
// Takes `quantity` virtual processors from the shared-processor partition.
[[nodiscard]] Status DLPARRemoveVirtualProcs(const Client& client, std::string_view system_name,
                                             std::string_view lpar_name, std::int64_t quantity);
// Changes processing units and virtual processors in one command, with the `operation`
// letter given (add or remove both).
[[nodiscard]] Status DLPARModifyProcConfig(const Client& client, std::string_view system_name,
                                           std::string_view lpar_name,
                                           const DLPAROperation& operation, double proc_units,
                                           std::int64_t virtual_procs);

// Sets the uncapped weight, 0 to 255; other values are refused before anything is sent.
[[nodiscard]] Status DLPARSetUncappedWeight(const Client& client, std::string_view system_name,
                                            std::string_view lpar_name, std::int64_t weight);
// Sets the sharing mode ("cap", "uncap", or a dedicated partition's "share_idle_procs" ...).
[[nodiscard]] Status DLPARSetSharingMode(const Client& client, std::string_view system_name,
                                         std::string_view lpar_name, std::string_view sharing_mode);

}  // namespace vantrel::console

#endif  // VANTREL_CONSOLECLIENT_DLPAR_DLPAR_RESOURCES_H_
