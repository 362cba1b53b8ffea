#ifndef VANTREL_CONSOLECLIENT_MOBILITY_REMOTE_RESTART_H_
#define VANTREL_CONSOLECLIENT_MOBILITY_REMOTE_RESTART_H_

// Simplified remote restart (SRR): whether a partition can be restarted on another system
// when its own fails. The console changes the setting only while the partition is not
// activated and answers with its refusal otherwise.

#include <map>
#include <string>
#include <string_view>

#include "common/error.h"
#include "consoleclient/session/client.h"

namespace vantrel::console {

// Switches simplified remote restart on for the partition. A name that the console's
// attribute list cannot carry (a comma, a double quote) is refused before anything is sent.
[[nodiscard]] Status EnableSimplifiedRemoteRestart(const Client& client,
                                                   std::string_view system_name,
                                                   std::string_view lpar_name);
// Switches it off, with the same refusals.
[[nodiscard]] Status DisableSimplifiedRemoteRestart(const Client& client,
                                                    std::string_view system_name,
                                                    std::string_view lpar_name);

// "simplified_remote_restart_capable" and "remote_restart_capable" of the partition, each
// true when the console printed 1 (or true, yes, enabled).
[[nodiscard]] Result<std::map<std::string, bool>> GetSRRStatus(const Client& client,
                                                               std::string_view system_name,
                                                               std::string_view lpar_name);

// The two flags of GetSRRStatus from its output's first line; a missing value, or an output
// without a line, reads as false.
[[nodiscard]] std::map<std::string, bool> readSRRStatus(std::string_view output);

}  // namespace vantrel::console

#endif  // VANTREL_CONSOLECLIENT_MOBILITY_REMOTE_RESTART_H_
