#ifndef VANTREL_CONSOLECLIENT_SESSION_SECRET_MASK_H_
#define VANTREL_CONSOLECLIENT_SESSION_SECRET_MASK_H_

// Keeping a secret that was part of a command line out of the errors returned to callers
// and out of the log. The runner's error and its log lines repeat the whole command line, so
// a password passed to the console as an option would otherwise reach logs and Terraform
// diagnostics.

#include <string>
#include <string_view>

#include "common/error.h"

namespace vantrel::console {

// What stands where a secret was.
inline constexpr std::string_view kSecretMask = "********";

// `error` with every form in which a command line or the shell can carry `secret` (as it is,
// as quoteArg writes it, and as escapeForDoubleQuotes writes it) replaced by kSecretMask, in
// its own text and in every message of its cause chain. Links that hold no trace of the
// secret are kept as they are, so the sentinels stay detectable with Is(). An empty secret
// changes nothing.
[[nodiscard]] Error maskSecret(const Error& error, std::string_view secret);

// `text` with every form of `secret` (as for maskSecret) replaced by kSecretMask: for log
// lines that repeat a command line or its output.
[[nodiscard]] std::string maskSecretInText(std::string_view text, std::string_view secret);

}  // namespace vantrel::console

#endif  // VANTREL_CONSOLECLIENT_SESSION_SECRET_MASK_H_
