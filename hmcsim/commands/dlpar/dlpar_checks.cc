/*
 * Guards for dynamic changes, plus the stderr answer for refused virtual adapters. CheckDlparRmc
 * runs CheckDlparActive first, so a stopped partition gets the "must be active" HSCL2957 text and
 * a running one without RMC gets the RMC text. DlparCapable is that same check reduced to yes or
 * no.
 */
#include "hmcsim/commands/dlpar/dlpar_checks.h"

#include <fmt/format.h>

namespace vantrel::hmcsim::commands {

std::expected<void, std::string> CheckDlparActive(const Partition& partition) {
  if (partition.IsActive()) return {};
  return std::unexpected(fmt::format(
      "HSCL2957 There is currently no RMC connection between the management console and the "
      "partition {}. The partition must be active for dynamic changes.",
      partition.name));
}

std::expected<void, std::string> CheckDlparRmc(const Partition& partition) {
  if (auto active = CheckDlparActive(partition); !active) return active;
  // Only the exact rmc_state "active" passes; any other value is refused with the RMC text below.
  if (partition.rmc_state == "active") return {};
  // Only the code is known for a running partition without RMC; the second sentence is ours.
  return std::unexpected(fmt::format(
      "HSCL2957 There is currently no RMC connection between the management console and the "
      "partition {}. The operating system must answer over RMC for dynamic changes.",
      partition.name));
}

bool DlparCapable(const Partition& partition) { return CheckDlparRmc(partition).has_value(); }

shell::Outcome DlparFailure(bool add, std::string_view reason) {
  const std::string_view head = add ? "HSCL294C DLPAR ADD" : "HSCL294D DLPAR REMOVE";
  // With add and the reason "r", stderr reads "HSCL294C DLPAR ADD Virtual I/O resources failed: \n
  // r\n", including the space before the first newline.
  return {.out = "",
          .err = fmt::format("{} Virtual I/O resources failed: \n {}\n", head, reason),
          .status = 1};
}

}  // namespace vantrel::hmcsim::commands
