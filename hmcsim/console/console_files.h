#ifndef VANTREL_HMCSIM_CONSOLE_CONSOLE_FILES_H_
#define VANTREL_HMCSIM_CONSOLE_CONSOLE_FILES_H_

// The few files a user of the console's restricted shell can read.

#include <optional>
#include <string>
#include <string_view>

#include "hmcsim/world/world.h"

namespace vantrel::hmcsim {

// The file's content, or nothing when the console has no such file.
[[nodiscard]] std::optional<std::string> ReadConsoleFile(std::string_view path,
                                                         const World& world);

}  // namespace vantrel::hmcsim

#endif  // VANTREL_HMCSIM_CONSOLE_CONSOLE_FILES_H_
