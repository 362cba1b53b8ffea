#ifndef VANTREL_CONSOLECLIENT_SESSION_ERRORS_H_
#define VANTREL_CONSOLECLIENT_SESSION_ERRORS_H_

#include "common/error.h"

namespace vantrel::console {

// The library's sentinel errors. Other errors wrap them; test with Is(err, ErrX()).

// A command or Disconnect on a client that is not connected.
[[nodiscard]] const Error& ErrNotConnected();
// Connect on a client that is already connected.
[[nodiscard]] const Error& ErrAlreadyConnected();
// Neither a password nor a private key was configured.
[[nodiscard]] const Error& ErrNoAuthMethod();
// The settings lack something required (wrapped with what is missing).
[[nodiscard]] const Error& ErrInvalidConfig();
// A console command failed (wrapped with the command line, the cause and the output).
[[nodiscard]] const Error& ErrCommandFailed();
// An operation that the console's command line has no command or option for; nothing was
// sent (wrapped with what was asked).
[[nodiscard]] const Error& ErrNotSupported();
// The connection was lost after a command that changes the console was sent: it may have
// run. It is not sent again (wrapped with the command line and how the connection ended).
[[nodiscard]] const Error& ErrCommandOutcomeUnknown();

}  // namespace vantrel::console

#endif  // VANTREL_CONSOLECLIENT_SESSION_ERRORS_H_
