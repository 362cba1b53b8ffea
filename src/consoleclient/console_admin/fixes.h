#ifndef VANTREL_CONSOLECLIENT_CONSOLE_ADMIN_FIXES_H_
#define VANTREL_CONSOLECLIENT_CONSOLE_ADMIN_FIXES_H_

// The fixes and service packs installed on the console and its fix and build level. Each
// query runs one console command; the readers beside them are pure.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/error.h"
#include "consoleclient/console_admin/admin_types.h"
#include "consoleclient/session/client.h"

namespace vantrel::console {

// The fields GetHMCFix asks `lshmcfs` for, in the order of its -F list.
inline constexpr std::string_view kHMCFixFields = "label,instdate,status,type,desc,prereq";

// Runs `lshmc -V` and lists the fix lines of the version ("MF70432 - HMC V10R3 M1050").
// Errors: "failed to list HMC fixes: <cause>".
[[nodiscard]] Result<std::vector<HMCFix>> ListHMCFixes(const Client& client);

// Runs `lshmcfs -F label,instdate,status,type,desc,prereq --filter "label=<label>"`.
// Errors: "failed to get fix <label>: <cause>"; "fix <label> not found" when nothing is
// listed. A label holding a comma or a double quote cannot stand in the console's filter
// and is refused before anything is sent.
[[nodiscard]] Result<HMCFix> GetHMCFix(const Client& client, std::string_view label);

// Runs `lshmc -v` and returns the first line naming an iFix, a PTF or an MH fix, or the
// whole output when none does. Errors: "failed to get HMC fix level: <cause>".
[[nodiscard]] Result<std::string> GetHMCFixLevel(const Client& client);

// The build level of GetHMCVersion ("2306080311"); its errors unchanged.
[[nodiscard]] Result<std::string> GetHMCBuildLevel(const Client& client);

// Runs `lshmc -l` and returns its lines, without empty lines and "#" comments.
// Errors: "failed to list installed corrective service: <cause>".
[[nodiscard]] Result<std::vector<std::string>> ListInstalledCorrectiveServicePackages(
    const Client& client);

// The fix lines of `lshmc -V`: lines starting with "MF" or "MH" (once the quotes of the
// multi-line value are stripped) that hold " - " between label and description, in output
// order. Each is "installed"; its type is "iFix" when the description says so, else
// "ServicePack".
[[nodiscard]] std::vector<HMCFix> parseHMCFixes(std::string_view output);

// The first fix of an `lshmcfs` listing in the field order of kHMCFixFields, or nullopt
// when the listing is empty. An unreadable install date reads as kZeroTime.
[[nodiscard]] std::optional<HMCFix> hmcFixFromListing(std::string_view output);

// The fix level line of `lshmc -v` (see GetHMCFixLevel).
[[nodiscard]] std::string fixLevelFromOutput(std::string_view output);

// The non-empty lines of `lshmc -l` that are not "#" comments, trimmed, in output order.
[[nodiscard]] std::vector<std::string> correctiveServiceFromOutput(std::string_view output);

}  // namespace vantrel::console

#endif  // VANTREL_CONSOLECLIENT_CONSOLE_ADMIN_FIXES_H_
