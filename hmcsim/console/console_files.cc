/*
 * Supplies the files the restricted shell can read; only /proc/uptime exists, built from the
 * world's uptime and idle seconds.
 */
#include "hmcsim/console/console_files.h"

#include <fmt/format.h>

namespace vantrel::hmcsim {

std::optional<std::string> ReadConsoleFile(std::string_view path, const World& world) {
  if (path == "/proc/uptime") {
    return fmt::format("{:.2f} {:.2f}\n", world.UptimeSeconds(), world.IdleSeconds());
  }
  return std::nullopt;
}

}  // namespace vantrel::hmcsim
