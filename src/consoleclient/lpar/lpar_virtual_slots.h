#ifndef VANTREL_CONSOLECLIENT_LPAR_LPAR_VIRTUAL_SLOTS_H_
#define VANTREL_CONSOLECLIENT_LPAR_LPAR_VIRTUAL_SLOTS_H_

// Internal to this library: the pieces of the virtual slot queries of lpar_queries.h that
// are worked out without the console, and the fallback that computes a free slot.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/error.h"
#include "consoleclient/session/client.h"
#include "consoleclient/lpar/lpar.h"

namespace vantrel::console {

// The slot limit when a profile sets no max_virtual_slots.
inline constexpr std::int64_t kDefaultMaxVirtualSlots = 10;

// The slot numbers in the outputs of the per-subtype slot listings (one number per line),
// each once, in order of first appearance. Lines that are not numbers above 0 are skipped.
[[nodiscard]] std::vector<std::int64_t> collectUsedSlots(std::span<const std::string> outputs);

// The slot after the highest used one (2 when none is used, since slots 0 and 1 belong to
// the console), as long as it stays below `max_virtual_slots` (0: the default limit), since
// slots are numbered from 0.
// Free slots below the highest used one are not offered. Errors: "no available virtual
// slots: next slot <n> exceeds max_virtual_slots <limit>".
[[nodiscard]] Result<std::int64_t> nextVirtualSlotAfter(std::span<const std::int64_t> used,
                                                        std::int64_t max_virtual_slots);

// The profile whose max_virtual_slots bounds the partition's slots: its default profile,
// or the profile named like the partition when it has none.
[[nodiscard]] std::string slotLimitProfileName(const LPAR& lpar);

// The next free slot worked out from the used slots and the partition's profile, for when
// the console does not name one. Errors: those of GetLPARUsedVirtualSlots, "failed to get
// LPAR info: <cause>", "failed to get LPAR profile: <cause>", and nextVirtualSlotAfter's.
[[nodiscard]] Result<std::int64_t> calculateNextVirtualSlot(const Client& client,
                                                            std::string_view system_name,
                                                            std::string_view lpar_name);

}  // namespace vantrel::console

#endif  // VANTREL_CONSOLECLIENT_LPAR_LPAR_VIRTUAL_SLOTS_H_
