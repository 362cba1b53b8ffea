#ifndef VANTREL_CONSOLECLIENT_SESSION_RUN_OR_WRAP_H_
#define VANTREL_CONSOLECLIENT_SESSION_RUN_OR_WRAP_H_

// The run of one query whose failure names what was asked, shared by the query families.

#include <string>
#include <string_view>

#include "common/error.h"
#include "consoleclient/session/client.h"

namespace vantrel::console {

// Runs `command`; a failure comes back as "<failure>: <the command's error>", which keeps
// the runner's sentinel errors detectable.
[[nodiscard]] inline Result<std::string> runOrWrap(const Client& client, std::string_view command,
                                                   std::string_view failure) {
  auto output = client.Run(command);
  if (!output) return std::unexpected(Error::Wrap(failure, output.error()));
  return output;
}

}  // namespace vantrel::console

#endif  // VANTREL_CONSOLECLIENT_SESSION_RUN_OR_WRAP_H_
