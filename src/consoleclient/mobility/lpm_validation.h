#ifndef VANTREL_CONSOLECLIENT_MOBILITY_LPM_VALIDATION_H_
#define VANTREL_CONSOLECLIENT_MOBILITY_LPM_VALIDATION_H_

// Validating a move (`migrlpar -o v`) before starting it. A validation never fails as an
// operation: whatever the console answers, or a refusal before anything is sent, becomes an
// LPMValidationResult whose Errors say why the move cannot be made.

#include <optional>
#include <string>
#include <string_view>

#include "common/error.h"
#include "consoleclient/mobility/lpm_types.h"
#include "consoleclient/session/client.h"

namespace vantrel::console {

// Validates moving `lpar_name` from `source_system` to `target_system` with the console's
// defaults.
[[nodiscard]] LPMValidationResult ValidateLPM(const Client& client, std::string_view source_system,
                                              std::string_view target_system,
                                              std::string_view lpar_name);

// Validates the move `lpm` describes (its line from buildLPMCommand). The result also carries
// the operation's TargetVIOS. A name the command line cannot carry, or a request it has no
// option for, is an error of the result, and then nothing is sent.
[[nodiscard]] LPMValidationResult ValidateLPMWithOptions(const Client& client,
                                                         const LPMOperation& lpm);

// IsValid, Errors and Warnings from a validation's output; `failure` is the command's error
// when it failed. Each line is trimmed; one containing "error" in any letter case is an
// error, else one containing "warning" a warning. A failed command is invalid, and when it
// printed no error line its error text is the one error. The names are left empty.
[[nodiscard]] LPMValidationResult readLPMValidation(std::string_view output,
                                                    const std::optional<Error>& failure);

// The console's output at the end of the text of `error`, the runner's error for `command`
// ("HMC command failed: <command>: <cause>: <output>"); empty when `error` is no such error
// or carries no output.
[[nodiscard]] std::string failedCommandOutput(const Error& error, std::string_view command);

}  // namespace vantrel::console

#endif  // VANTREL_CONSOLECLIENT_MOBILITY_LPM_VALIDATION_H_
