#include "consoleclient/lpar/lpar_filter.h"

#include <fmt/format.h>

#include "consoleclient/readers/quote.h"

namespace vantrel::console {
namespace {

// `name` escaped for the filter's double quotes, or why it cannot stand in a filter.
// `what` names the kind of name in the error ("partition name").
Result<std::string> filterValue(std::string_view what, std::string_view name) {
  // The reasons must not contain "not found": callers take those words to mean absence.
  if (name.find(',') != std::string_view::npos) {
    return std::unexpected(Error::New(fmt::format(
        "{} holds a comma, which a console filter reads as a separator between names", what)));
  }
  if (name.find('"') != std::string_view::npos) {
    return std::unexpected(Error::New(
        fmt::format("{} holds a double quote, which would end the console filter", what)));
  }
  return escapeForDoubleQuotes(name);
}

}  // namespace

Result<std::string> lparFilter(std::string_view lpar_name) {
  const Result<std::string> lpar = filterValue("partition name", lpar_name);
  if (!lpar) return std::unexpected(lpar.error());
  return fmt::format("--filter \"lpar_names={}\"", *lpar);
}

Result<std::string> profileFilter(std::string_view lpar_name, std::string_view profile_name) {
  const Result<std::string> lpar = filterValue("partition name", lpar_name);
  if (!lpar) return std::unexpected(lpar.error());
  const Result<std::string> profile = filterValue("profile name", profile_name);
  if (!profile) return std::unexpected(profile.error());
  return fmt::format("--filter \"lpar_names={},profile_names={}\"", *lpar, *profile);
}

}  // namespace vantrel::console
