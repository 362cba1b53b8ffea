// The reader sources compiled into console_readers_fuzz also hold the queries that run the
// commands whose output they read, through a Client. The fuzzer calls none of them; this
// definition satisfies the linker in place of the session layer, so that the fuzzer needs
// neither libssh nor the session sources.

#include <cstdlib>
#include <string>
#include <string_view>

#include "consoleclient/session/client.h"

namespace vantrel::console {

Result<std::string> Client::Run(std::string_view /*command*/, std::string_view /*secret*/) const {
  std::abort();
}

}  // namespace vantrel::console
