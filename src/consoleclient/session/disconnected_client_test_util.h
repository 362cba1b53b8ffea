#ifndef VANTREL_CONSOLECLIENT_SESSION_DISCONNECTED_CLIENT_TEST_UTIL_H_
#define VANTREL_CONSOLECLIENT_SESSION_DISCONNECTED_CLIENT_TEST_UTIL_H_

// For unit tests of the console operations without a console.

#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "common/error.h"
#include "consoleclient/session/client.h"
#include "consoleclient/session/config.h"

namespace vantrel::console::test_util {

// A client that was never connected: every command fails with ErrNotConnected, so an
// error without it shows that no command was sent.
inline std::unique_ptr<Client> disconnectedClient() {
  auto config = std::make_shared<Config>();
  config->Host = "hmc1";
  config->Username = "hscroot";
  config->Password = "secret";
  Result<std::unique_ptr<Client>> client = NewClient(config);
  EXPECT_TRUE(client);
  return std::move(*client);
}

// The error of `result`, or a marker error when it unexpectedly succeeded.
template <typename T>
Error errorOf(const Result<T>& result) {
  return result ? Error::New("<succeeded>") : result.error();
}

}  // namespace vantrel::console::test_util

#endif  // VANTREL_CONSOLECLIENT_SESSION_DISCONNECTED_CLIENT_TEST_UTIL_H_
