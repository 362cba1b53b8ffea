/*
 * Carries out chhwres -r io on physical slots. ChangeIoSlots first turns away subtypes other than
 * slot and the s and c operations as not simulated. It then reads the request and the DRC index
 * and runs Apply inside the world's ChangeManagedSystem callback. Apply finds the slot, checks
 * that each partition involved answers over RMC and who owns the slot, and only then rewrites the
 * slot's assigned_to. A refusal comes back as the console's message text, and ChangeIoSlots turns
 * it into a console error.
 */
#include "hmcsim/commands/dlpar/chhwres_io.h"

#include <algorithm>
#include <cctype>
#include <string>

#include <fmt/format.h>

#include "hmcsim/commands/dlpar/dlpar_checks.h"
#include "hmcsim/commands/dlpar/dlpar_request.h"

namespace vantrel::hmcsim::commands {
namespace {

using shell::Outcome;
using Refusal = std::unexpected<std::string>;

// The DRC index -l names, upper-case as the console prints it. -s is the virtual slot option
// of -r virtualio, which a console refuses for physical slots.
std::expected<std::string, Outcome> ReadDrcIndex(const HmcArguments& arguments,
                                                 std::string_view usage) {
  // -s is checked before -l, so a line giving -s and no -l reports the invalid -s rather than the
  // missing -l.
  if (arguments.Value("-s")) {
    return std::unexpected(UsageError("An invalid option was entered: -s", usage));
  }
  const auto text = arguments.Value("-l");
  if (!text) return std::unexpected(UsageError("A required option is missing: -l", usage));
  // The index must be one to eight hex digits: "slot5" fails on the 's', an empty value fails, and
  // "2101ffff" passes.
  const bool hex = !text->empty() && text->size() <= 8 &&
                   std::ranges::all_of(*text, [](unsigned char c) { return std::isxdigit(c); });
  if (!hex) {
    return std::unexpected(
        UsageError(fmt::format("An invalid DRC index was entered: {}", *text), usage));
  }
  std::string drc_index = *text;
  // FindSlot compares strings exactly, so the case set here is the case it matches against;
  // "2101ffff" becomes "2101FFFF".
  std::ranges::transform(drc_index, drc_index.begin(),
                         [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return drc_index;
}

// The console's codes and wording for these refusals are not known from any capture; the
// slot messages follow those mksyscfg gives for the same slots.
std::expected<IoSlot*, std::string> FindSlot(ManagedSystem& system, const std::string& drc_index) {
  // Exact string match on each slot's drc_index; the first match wins.
  const auto slot = std::ranges::find(system.io_slots, drc_index, &IoSlot::drc_index);
  if (slot == system.io_slots.end()) {
    return Refusal(fmt::format("HSCL0599 The I/O slot {} was not found on managed system {}.",
                               drc_index, system.name));
  }
  // Points into system.io_slots, so it stays usable only while that vector is not resized, as
  // within one Apply.
  return &*slot;
}

std::expected<void, std::string> CheckOwner(const IoSlot& slot, const Partition& owner) {
  // Ownership is decided by partition id, not name, and a free slot belongs to no one.
  if (slot.assigned_to && slot.assigned_to->id == owner.id) return {};
  return Refusal(fmt::format("HSCL059C The I/O slot {} is not assigned to partition {}.",
                             slot.drc_index, owner.name));
}

std::expected<void, std::string> CheckFree(const IoSlot& slot) {
  if (!slot.assigned_to) return {};
  return Refusal(fmt::format("HSCL059A The I/O slot {} is assigned to partition {}.",
                             slot.drc_index, slot.assigned_to->name));
}

void Assign(IoSlot& slot, const Partition& partition) {
  // The name is copied as it is at the time of assignment, next to the id.
  slot.assigned_to = PartitionRef{.id = partition.id, .name = partition.name};
}

std::expected<void, std::string> Apply(ManagedSystem& system, const DlparRequest& request,
                                       const std::string& drc_index) {
  // The slot is looked up before any partition, so an unknown slot is reported even when the
  // partition would also be refused.
  auto slot = FindSlot(system, drc_index);
  if (!slot) return Refusal(slot.error());
  // A move checks RMC on both ends, then that the source owns the slot. Every check comes before
  // Assign, so a refusal leaves the slot as it was.
  if (request.operation == "m") {
    const auto partitions = FindMovePartitions(system, request);
    if (!partitions) return Refusal(partitions.error());
    const auto [from, to] = *partitions;
    if (auto ready = CheckDlparRmc(*from); !ready) return ready;
    if (auto ready = CheckDlparRmc(*to); !ready) return ready;
    if (auto owned = CheckOwner(**slot, *from); !owned) return owned;
    Assign(**slot, *to);
    return {};
  }
  // Every operation other than "m" reaches this point; those other than "a" take the remove path
  // below.
  auto partition = FindTarget(system, request.partition);
  if (!partition) return Refusal(partition.error());
  if (auto ready = CheckDlparRmc(**partition); !ready) return ready;
  if (request.operation == "a") {
    if (auto free = CheckFree(**slot); !free) return free;
    Assign(**slot, **partition);
    return {};
  }
  // A removal needs the named partition to own the slot; resetting assigned_to leaves it free,
  // which lshwres lists as "none".
  if (auto owned = CheckOwner(**slot, **partition); !owned) return owned;
  (*slot)->assigned_to.reset();
  return {};
}

}  // namespace

Outcome ChangeIoSlots(const CommandContext& context, const HmcArguments& arguments,
                      std::string_view usage) {
  // The slots are the only physical I/O this console moves; a subtype, when given, says so.
  if (const auto subtype = arguments.Value("--rsubtype"); subtype && *subtype != "slot") {
    return NotSimulated(fmt::format("chhwres -r io --rsubtype {}", *subtype));
  }
  // s and c are answered as not simulated before the request is read, so they never meet the
  // request's operation check.
  if (const auto operation = arguments.Value("-o"); operation == "s" || operation == "c") {
    return NotSimulated(fmt::format("chhwres -r io -o {}", *operation));
  }
  const auto request = ReadDlparRequest(arguments, "arm", usage);
  if (!request) return request.error();
  // Request errors come first: a move with -l but no -t reports the missing -t, and a line with no
  // -l reports the missing -l only once the request has been read.
  const auto drc_index = ReadDrcIndex(arguments, usage);
  if (!drc_index) return drc_index.error();

  const auto changed = context.world.ChangeManagedSystem(
      request->system, [&](ManagedSystem& system) { return Apply(system, *request, *drc_index); });
  // An unknown system is told apart from other refusals, e.g. -m sys9 gives "HSCL8012 The managed
  // system sys9 was not found."
  if (!changed && changed.error().no_such_system) return UnknownSystem(request->system);
  if (!changed) return ConsoleError(changed.error().message);
  return Done();
}

}  // namespace vantrel::hmcsim::commands
