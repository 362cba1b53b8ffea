/*
 * Carries out chsysstate -r lpar once chsysstate.cc has parsed the line. It first checks -m and
 * -o, answers the console's partition operations that it lacks with NotSimulated, reads the
 * partition target, and rejects options that do not belong to the operation; none of these steps
 * touches a system. Then, inside ChangeManagedSystem, it finds the partition and passes it to
 * Activate, DumpRestart or ShutDown with a timing taken at that moment. Errors from the callback
 * come back as console errors, and an unknown system comes back as UnknownSystem.
 */
#include "hmcsim/commands/lifecycle/chsysstate_lpar.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <string>

#include <fmt/format.h>

#include "hmcsim/commands/lifecycle/partition_power.h"
#include "hmcsim/commands/partition_target.h"

namespace vantrel::hmcsim::commands {
namespace {

using shell::Outcome;

constexpr std::array<std::string_view, 4> kChsysstateLparOperations = {"on", "shutdown",
                                                                       "osshutdown", "dumprestart"};
// Partition operations of the real console that this one does not have.
constexpr std::array<std::string_view, 5> kOtherOperations = {"retrydump", "dston", "remotedstoff",
                                                              "remotedston", "chkey"};

// Linear search; the arrays hold four and five names.
template <std::size_t N>
bool OneOf(const std::array<std::string_view, N>& choices, std::string_view value) {
  return std::ranges::find(choices, value) != choices.end();
}

// The options that belong to some operations only, checked before anything is looked up.
std::expected<void, Outcome> CheckOperationOptions(const HmcArguments& arguments,
                                                   std::string_view operation,
                                                   std::string_view usage) {
  // Only -o on takes a profile or a boot mode; for example, "-o shutdown -f normal" is a usage
  // error here.
  if (operation != "on" && (arguments.Value("-f") || arguments.Value("-b"))) {
    return std::unexpected(UsageError("The -f and -b options are only valid with -o on.", usage));
  }
  // stop covers only shutdown and osshutdown, so dumprestart with --immed is refused like on.
  const bool stop = operation == "shutdown" || operation == "osshutdown";
  const bool immediate = arguments.Has("--immed");
  const bool restart = arguments.Has("--restart");
  if (!stop && (immediate || restart)) {
    return std::unexpected(UsageError(
        "The --immed and --restart options are only valid with -o shutdown or -o osshutdown.",
        usage));
  }
  // As for a whole system, the console restarts a partition it powers off only at once; an
  // operating system may restart itself either way.
  if (operation == "shutdown" && restart && !immediate) {
    return std::unexpected(
        UsageError("The --restart option is only valid with the --immed option.", usage));
  }
  // The boot mode is checked only when -b is given; without it the mode stays nullopt and is
  // passed to Activate that way.
  if (const auto mode = arguments.Value("-b"); mode && !IsBootMode(*mode)) {
    return std::unexpected(UsageError(
        fmt::format("An invalid boot mode was entered: {}. Valid boot modes are norm, dd, ds, "
                    "of and sms.",
                    *mode),
        usage));
  }
  return {};
}

}  // namespace

Outcome ChangePartitionState(const CommandContext& context, const HmcArguments& arguments,
                             std::string_view usage) {
  const auto system_name = arguments.Value("-m");
  if (!system_name) return UsageError("A required option is missing: -m", usage);
  const auto operation = arguments.Value("-o");
  if (!operation) return UsageError("A required option is missing: -o", usage);
  // Tested before the list of valid operations, so "-o chkey" is answered as not simulated rather
  // than as an invalid operation.
  if (OneOf(kOtherOperations, *operation)) {
    return NotSimulated(fmt::format("chsysstate -r lpar -o {}", *operation));
  }
  if (!OneOf(kChsysstateLparOperations, *operation)) {
    return UsageError(fmt::format("An invalid operation was entered: {}", *operation), usage);
  }
  // The target is read before the option checks, so a missing -n/--id is reported ahead of a
  // misplaced -f or --immed.
  const auto target = ReadPartitionTarget(arguments, "-n", usage);
  if (!target) return target.error();
  if (auto checked = CheckOperationOptions(arguments, *operation, usage); !checked) {
    return checked.error();
  }

  const auto changed = context.world.ChangeManagedSystem(
      *system_name, [&](ManagedSystem& system) -> std::expected<void, std::string> {
        auto partition = FindTarget(system, *target);
        if (!partition) return std::unexpected(partition.error());
        // The timing is taken inside the callback, after the partition is found, and is the same
        // for whichever power operation follows.
        const PowerTiming timing{.now = std::chrono::steady_clock::now(),
                                 .durations = context.world.Durations()};
        if (*operation == "on") {
          return Activate(system, **partition,
                          {.profile = arguments.Value("-f"), .boot_mode = arguments.Value("-b")},
                          timing);
        }
        if (*operation == "dumprestart") return DumpRestart(system, **partition, timing);
        // By now only shutdown and osshutdown remain; through_os tells them apart, and --restart
        // has already been checked against --immed.
        return ShutDown(
            system, **partition,
            {.through_os = *operation == "osshutdown", .restart = arguments.Has("--restart")},
            timing);
      });
  if (!changed && changed.error().no_such_system) return UnknownSystem(*system_name);
  if (!changed) return ConsoleError(changed.error().message);
  return Done();
}

}  // namespace vantrel::hmcsim::commands
