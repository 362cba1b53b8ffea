#ifndef VANTREL_CONSOLECLIENT_LPAR_LPAR_QUERIES_H_
#define VANTREL_CONSOLECLIENT_LPAR_LPAR_QUERIES_H_

// Reads of logical partitions: listing, one partition by name or ID, its state, profile
// synchronisation, processor and memory allocation, and its virtual slots. Each runs
// console commands through the client and caches nothing. The system name is quoted for
// the console's shell; a partition name goes into a --filter, and one holding a comma or a
// double quote is refused before any command is sent (see lpar_filter.h). Error texts carry
// the names as the caller gave them and wrap the command's error.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/error.h"
#include "consoleclient/readers/attribute_map.h"
#include "consoleclient/session/client.h"
#include "consoleclient/lpar/lpar.h"

namespace vantrel::console {

// The partitions of a system, in the console's order, with the fields of the listing
// (name, ID, state, default and current profile, environment, RMC state and address, OS
// version). Errors: "failed to list LPARs on <system>: <cause>".
[[nodiscard]] Result<std::vector<LPAR>> ListLPARs(const Client& client,
                                                  std::string_view system_name);

// One partition with all its attributes. Errors: "failed to get LPAR <lpar> on <system>:
// <cause>", or "LPAR <lpar> not found on <system>" when the console prints no attribute.
[[nodiscard]] Result<LPAR> GetLPAR(const Client& client, std::string_view system_name,
                                   std::string_view lpar_name);

// One partition by ID: looks its name up, then reads it with GetLPAR, whose errors pass
// through. Errors: "failed to get LPAR ID <id> on <system>: <cause>", or "LPAR ID <id> not
// found on <system>".
[[nodiscard]] Result<LPAR> GetLPARByID(const Client& client, std::string_view system_name,
                                       std::int64_t lpar_id);

// The partition's state as printed ("Running", ...); empty when the console lists nothing.
// Errors: "failed to get LPAR state for <lpar> on <system>: <cause>".
[[nodiscard]] Result<std::string> GetLPARState(const Client& client,
                                               std::string_view system_name,
                                               std::string_view lpar_name);

// Whether the current profile follows the running configuration. Errors: "failed to get
// LPAR sync profile for <lpar> on <system>: <cause>", or "unexpected output format:
// <output>" when the console prints fewer than two values.
[[nodiscard]] Result<LPARProfileSync> GetLPARProfileSync(const Client& client,
                                                         std::string_view system_name,
                                                         std::string_view lpar_name);

// The virtual slot numbers the partition occupies (Ethernet, Fibre Channel, optical,
// SCSI, serial and vNIC adapters), each once, in order of first appearance. A subtype whose
// listing fails contributes nothing. Errors: only a partition name that cannot stand in a
// filter, "failed to get used virtual slots for LPAR <lpar> on <system>: <reason>".
[[nodiscard]] Result<std::vector<std::int64_t>> GetLPARUsedVirtualSlots(
    const Client& client, std::string_view system_name, std::string_view lpar_name);

// The console's next free virtual slot number for the partition; when the console names
// none, the slot after the highest used one, within the profile's max_virtual_slots (10
// when unset). Errors: those of the used-slot listing, "failed to get LPAR info: <cause>",
// "failed to get LPAR profile: <cause>", or "no available virtual slots: next slot <n>
// exceeds max_virtual_slots <limit>".
[[nodiscard]] Result<std::int64_t> GetLPARNextVirtualSlot(const Client& client,
                                                          std::string_view system_name,
                                                          std::string_view lpar_name);

// The partition's processor attributes as printed (curr_proc_units, run_proc_units, ...).
// Errors: "failed to get processor allocation for LPAR <lpar> on <system>: <cause>".
[[nodiscard]] Result<AttributeMap> GetLPARProcessorAllocation(const Client& client,
                                                              std::string_view system_name,
                                                              std::string_view lpar_name);

// The partition's memory attributes as printed (curr_mem, run_mem, ...).
// Errors: "failed to get memory allocation for LPAR <lpar> on <system>: <cause>".
[[nodiscard]] Result<AttributeMap> GetLPARMemoryAllocation(const Client& client,
                                                           std::string_view system_name,
                                                           std::string_view lpar_name);

// The partitions of a listing's output (the field list of ListLPARs), one per line.
[[nodiscard]] std::vector<LPAR> parseLPARsFromOutput(std::string_view output,
                                                     std::string_view system_name);

// The partition a single-partition read printed (all attributes, no field list). Errors:
// "LPAR <lpar> not found on <system>" when the output holds no attribute.
[[nodiscard]] Result<LPAR> parseLPARFromOutput(std::string_view output,
                                               std::string_view system_name,
                                               std::string_view lpar_name);

// A partition from all its printed attributes, as a single-partition read fills it.
[[nodiscard]] LPAR lparFromAttributes(const AttributeMap& attributes,
                                      std::string_view system_name);

// Reads "<sync_curr_profile>,<curr_profile>". Errors: "unexpected output format: <output>"
// with fewer than two values.
[[nodiscard]] Result<LPARProfileSync> parseLPARProfileSync(std::string_view output);

}  // namespace vantrel::console

#endif  // VANTREL_CONSOLECLIENT_LPAR_LPAR_QUERIES_H_
