#ifndef VANTREL_CONSOLECLIENT_LPAR_CHANGES_LPAR_DLPAR_H_
#define VANTREL_CONSOLECLIENT_LPAR_CHANGES_LPAR_DLPAR_H_

// Memory and processing units of a running partition, changed by dynamic reconfiguration
// (`chhwres -r mem|proc`). The console runs one such change per partition at a time, and
// the Set... operations read the allocation and then change it in two commands without a
// lock: callers must not change one partition from two threads at once.

#include <cstdint>
#include <string_view>

#include "common/error.h"
#include "consoleclient/session/client.h"

namespace vantrel::console {

// Adds `quantity_mb` of memory to the running partition.
[[nodiscard]] Status DLPARAddMemory(const Client& client, std::string_view system_name,
                                    std::string_view lpar_name, std::int64_t quantity_mb);
// Takes `quantity_mb` of memory from the running partition.
[[nodiscard]] Status DLPARRemoveMemory(const Client& client, std::string_view system_name,
                                       std::string_view lpar_name, std::int64_t quantity_mb);
// Adds processing units (sent with two decimals) to the running partition.
[[nodiscard]] Status DLPARAddProcUnits(const Client& client, std::string_view system_name,
                                       std::string_view lpar_name, double units);
// Takes processing units (sent with two decimals) from the running partition.
[[nodiscard]] Status DLPARRemoveProcUnits(const Client& client, std::string_view system_name,
                                          std::string_view lpar_name, double units);

// Brings the running partition's memory to `target_mb` by adding or removing the
// difference; nothing when it is there already. A target of 0 or less counts as "not
// given" and changes nothing: sent as a difference it would take all of the partition's
// memory.
[[nodiscard]] Status SetLPARMemory(const Client& client, std::string_view system_name,
                                   std::string_view lpar_name, std::int64_t target_mb);
// Brings the running partition's processing units to `target_units` likewise; a target of 0
// or less changes nothing.
[[nodiscard]] Status SetLPARProcUnits(const Client& client, std::string_view system_name,
                                      std::string_view lpar_name, double target_units);

}  // namespace vantrel::console

#endif  // VANTREL_CONSOLECLIENT_LPAR_CHANGES_LPAR_DLPAR_H_
