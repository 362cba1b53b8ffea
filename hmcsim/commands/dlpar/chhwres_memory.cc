#include "hmcsim/commands/dlpar/chhwres_memory.h"

#include <fmt/format.h>

namespace vantrel::hmcsim::commands {
namespace {

// The console's codes and wording for these refusals are not known from any capture; they
// are ours, in the console's style.
std::expected<void, std::string> CheckHeld(const Partition& partition, std::int64_t result) {
  const MemorySettings& memory = partition.memory;
  if (result > memory.max_mb) {
    return std::unexpected(fmt::format(
        "HSCL2935 Partition {} would have {} MB of memory, more than its current maximum of {} "
        "MB.",
        partition.name, result, memory.max_mb));
  }
  if (result < memory.min_mb) {
    return std::unexpected(fmt::format(
        "HSCL2936 Partition {} would have {} MB of memory, less than its current minimum of {} "
        "MB.",
        partition.name, result, memory.min_mb));
  }
  return {};
}

}  // namespace

std::expected<void, std::string> AddMemory(ManagedSystem& system, Partition& partition,
                                           std::int64_t mb) {
  if (system.memory.available_mb < mb) {
    return std::unexpected(
        fmt::format("HSCL2930 Managed system {} does not have enough memory available: {} MB were "
                    "requested and {} MB are available.",
                    system.name, mb, system.memory.available_mb));
  }
  const std::int64_t result = partition.memory.desired_mb + mb;
  if (auto held = CheckHeld(partition, result); !held) return held;
  system.memory.available_mb -= mb;
  partition.memory.desired_mb = result;
  return {};
}

std::expected<void, std::string> RemoveMemory(ManagedSystem& system, Partition& partition,
                                              std::int64_t mb) {
  const std::int64_t result = partition.memory.desired_mb - mb;
  if (auto held = CheckHeld(partition, result); !held) return held;
  system.memory.available_mb += mb;
  partition.memory.desired_mb = result;
  return {};
}

std::expected<void, std::string> MoveMemory(ManagedSystem& system, Partition& from, Partition& to,
                                            std::int64_t mb) {
  // What the source gives up passes through the free pool on its way, so a move needs no
  // free memory of its own.
  if (auto removed = RemoveMemory(system, from, mb); !removed) return removed;
  return AddMemory(system, to, mb);
}

}  // namespace vantrel::hmcsim::commands
