#include "consoleclient/session/errors.h"

namespace vantrel::console {

// Each sentinel is created once and handed out by reference, so that every wrap of it
// keeps the same identity for Is().

const Error& ErrNotConnected() {
  static const Error error = Error::New("not connected to HMC");
  return error;
}

const Error& ErrAlreadyConnected() {
  static const Error error = Error::New("already connected to HMC");
  return error;
}

const Error& ErrNoAuthMethod() {
  static const Error error =
      Error::New("no authentication method provided (password or private key required)");
  return error;
}

const Error& ErrInvalidConfig() {
  static const Error error = Error::New("invalid configuration");
  return error;
}

const Error& ErrCommandFailed() {
  static const Error error = Error::New("HMC command failed");
  return error;
}

const Error& ErrNotSupported() {
  static const Error error = Error::New("not supported by the HMC command line");
  return error;
}

const Error& ErrCommandOutcomeUnknown() {
  static const Error error = Error::New("HMC command outcome unknown");
  return error;
}

}  // namespace vantrel::console
