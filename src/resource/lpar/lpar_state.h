#ifndef VANTREL_RESOURCE_LPAR_LPAR_STATE_H_
#define VANTREL_RESOURCE_LPAR_LPAR_STATE_H_

// The resource identifier "system_name/lpar_name" and the copy of what the console reports
// about a partition into the resource record, shared by every operation of `vantrel_lpar`.

#include <string>
#include <string_view>

#include "common/error.h"
#include "consoleclient/lpar/lpar.h"
#include "resource/lpar/lpar_model.h"

namespace vantrel::resource {

// The two halves of a resource identifier.
struct LPARResourceID {
  std::string SystemName;
  std::string LPARName;
};

// Splits `id` at its first "/"; the partition name keeps any later "/". Both halves must be
// non-empty, else "expected format: system_name/lpar_name, got: <id>".
[[nodiscard]] Result<LPARResourceID> parseID(std::string_view id);

// Overwrites the identifier, system and partition names, the partition ID and the twelve
// read-only attributes of `model` with the console's values (empty strings stay known).
void mapLPARToState(lparResourceModel& model, const console::LPAR& lpar,
                    std::string_view system_name);

// Whether a failed read of partition `lpar_name` says that the partition does not exist:
// the client found no record of it, or the console refused the query with its "not found"
// error (HSCL8012) for the partition, in English or in the console's own language. A lost
// connection, a time-out, a missing managed system, a shell's "command not found" or any
// other failure is not a missing partition.
[[nodiscard]] bool partitionIsGone(const Error& error, std::string_view system_name,
                                   std::string_view lpar_name);

}  // namespace vantrel::resource

#endif  // VANTREL_RESOURCE_LPAR_LPAR_STATE_H_
