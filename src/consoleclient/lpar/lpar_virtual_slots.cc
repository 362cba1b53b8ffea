#include "consoleclient/lpar/lpar_virtual_slots.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <limits>
#include <unordered_set>

#include "consoleclient/lpar/lpar_filter.h"
#include "consoleclient/lpar/lpar_profiles.h"
#include "consoleclient/lpar/lpar_queries.h"
#include "consoleclient/readers/quote.h"
#include "consoleclient/readers/scalar_parse.h"
#include "consoleclient/readers/text_util.h"

namespace vantrel::console {

std::vector<std::int64_t> collectUsedSlots(std::span<const std::string> outputs) {
  std::vector<std::int64_t> slots;
  std::unordered_set<std::int64_t> seen;
  for (const std::string& output : outputs) {
    for (const std::string_view line : splitAll(trimSpace(output), '\n')) {
      // Anything that is no slot number (a notice such as "No results were found.") reads
      // as 0 and is skipped with it.
      const std::int64_t slot = parseInt(line);
      if (slot > 0 && seen.insert(slot).second) slots.push_back(slot);
    }
  }
  return slots;
}

Result<std::int64_t> nextVirtualSlotAfter(std::span<const std::int64_t> used,
                                          std::int64_t max_virtual_slots) {
  const std::int64_t limit = max_virtual_slots == 0 ? kDefaultMaxVirtualSlots : max_virtual_slots;
  // The used slots are read from console output, where a number too long for 64 bits reads
  // as the largest one; nothing follows it, so it stays the candidate and is refused below.
  const auto after = [](std::int64_t slot) {
    return slot == std::numeric_limits<std::int64_t>::max() ? slot : slot + 1;
  };
  const std::int64_t candidate = used.empty() ? 2 : after(std::ranges::max(used));
  // Slots are numbered from 0, so the highest one a partition can have is one below its
  // maximum: the maximum itself is no slot.
  if (candidate >= limit) {
    return std::unexpected(Error::New(fmt::format(
        "no available virtual slots: next slot {} exceeds max_virtual_slots {}", candidate,
        limit)));
  }
  return candidate;
}

std::string slotLimitProfileName(const LPAR& lpar) {
  return lpar.DefaultProfile.empty() ? lpar.Name : lpar.DefaultProfile;
}

Result<std::vector<std::int64_t>> GetLPARUsedVirtualSlots(const Client& client,
                                                          std::string_view system_name,
                                                          std::string_view lpar_name) {
  const Result<std::string> filter = lparFilter(lpar_name);
  if (!filter) {
    return std::unexpected(Error::Wrap(
        fmt::format("failed to get used virtual slots for LPAR {} on {}", lpar_name,
                    system_name),
        filter.error()));
  }
  // "virtualopti" is the console's own spelling of the virtual optical subtype.
  constexpr std::array<std::string_view, 6> kSubtypes = {"eth",    "fc",     "virtualopti",
                                                         "scsi",   "serial", "vnic"};
  std::vector<std::string> outputs;
  for (const std::string_view subtype : kSubtypes) {
    Result<std::string> output =
        client.Run(fmt::format("lshwres -r virtualio --rsubtype {} -m {} {} -F slot_num",
                               subtype, quoteArg(system_name), *filter));
    // A subtype the partition or the console does not support fails; it holds no slot.
    if (output) outputs.push_back(std::move(*output));
  }
  return collectUsedSlots(outputs);
}

Result<std::int64_t> calculateNextVirtualSlot(const Client& client, std::string_view system_name,
                                              std::string_view lpar_name) {
  const Result<std::vector<std::int64_t>> used =
      GetLPARUsedVirtualSlots(client, system_name, lpar_name);
  if (!used) return std::unexpected(used.error());
  const Result<LPAR> lpar = GetLPAR(client, system_name, lpar_name);
  if (!lpar) return std::unexpected(Error::Wrap("failed to get LPAR info", lpar.error()));
  const Result<LPARProfile> profile =
      GetLPARProfile(client, system_name, lpar_name, slotLimitProfileName(*lpar));
  if (!profile) return std::unexpected(Error::Wrap("failed to get LPAR profile", profile.error()));
  return nextVirtualSlotAfter(*used, profile->MaxVirtualSlots);
}

Result<std::int64_t> GetLPARNextVirtualSlot(const Client& client, std::string_view system_name,
                                            std::string_view lpar_name) {
  // A name that cannot be filtered on is left to the calculation, which reports it.
  if (const Result<std::string> filter = lparFilter(lpar_name)) {
    const Result<std::string> output = client.Run(fmt::format(
        "lshwres -r virtualio --rsubtype slot -m {} {} --level lpar -F next_avail_virtual_slot",
        quoteArg(system_name), *filter));
    // Older consoles lack the attribute or print 0; the calculation covers them.
    if (output) {
      if (const std::int64_t slot = parseInt(*output); slot > 0) return slot;
    }
  }
  return calculateNextVirtualSlot(client, system_name, lpar_name);
}

}  // namespace vantrel::console
