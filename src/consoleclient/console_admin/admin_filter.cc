#include "consoleclient/console_admin/admin_filter.h"

#include <fmt/format.h>

#include "consoleclient/readers/quote.h"

namespace vantrel::console::admin {

Result<std::string> filterArgument(std::string_view attribute, std::string_view what,
                                   std::string_view value) {
  // The reasons must not contain "not found": callers take those words to mean absence.
  if (value.find(',') != std::string_view::npos) {
    return std::unexpected(Error::New(fmt::format(
        "{} holds a comma, which a console filter reads as a separator between names", what)));
  }
  if (value.find('"') != std::string_view::npos) {
    return std::unexpected(Error::New(
        fmt::format("{} holds a double quote, which would end the console filter", what)));
  }
  return fmt::format("--filter \"{}={}\"", attribute, escapeForDoubleQuotes(value));
}

}  // namespace vantrel::console::admin
