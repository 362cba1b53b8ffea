#include "hmcsim/commands/config_data.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include <fmt/format.h>

namespace vantrel::hmcsim::commands {
namespace {

bool ConfigDataIsNameChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

// Splits at the commas outside quotes. A quote opens or closes a quoted stretch; within one,
// `keep_doubled` turns a doubled quote into one kept quote character (the outer level),
// while otherwise every quote only toggles (the list level, whose doubled quotes the outer
// level already halved). nullopt when a quote stays open.
std::optional<std::vector<std::string>> SplitOutsideQuotes(std::string_view text,
                                                           bool keep_doubled) {
  std::vector<std::string> parts(1);
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') {
      if (quoted && keep_doubled && i + 1 < text.size() && text[i + 1] == '"') {
        parts.back() += '"';
        ++i;
      } else {
        quoted = !quoted;
      }
    } else if (c == ',' && !quoted) {
      parts.emplace_back();
    } else {
      parts.back() += c;
    }
  }
  if (quoted) return std::nullopt;
  return parts;
}

}  // namespace

std::expected<std::vector<ConfigAttribute>, std::string> ParseConfigData(std::string_view text) {
  const auto parts = SplitOutsideQuotes(text, /*keep_doubled=*/true);
  if (!parts) return std::unexpected(std::string(kConfigFormatInvalid));
  std::vector<ConfigAttribute> attributes;
  for (const std::string& part : *parts) {
    const std::size_t equals = part.find('=');
    // "attr+=value" and "attr-=value" keep their sign as the name's last character.
    const bool signed_name = equals != std::string::npos && equals > 1 &&
                             (part[equals - 1] == '+' || part[equals - 1] == '-');
    const std::size_t name_end = signed_name ? equals - 1 : equals;
    if (equals == std::string::npos || equals == 0 ||
        !std::all_of(part.begin(), part.begin() + static_cast<std::ptrdiff_t>(name_end),
                     ConfigDataIsNameChar)) {
      return std::unexpected(std::string(kConfigFormatInvalid));
    }
    ConfigAttribute attribute{.name = part.substr(0, equals), .value = part.substr(equals + 1)};
    if (std::ranges::find(attributes, attribute.name, &ConfigAttribute::name) != attributes.end()) {
      return std::unexpected(
          fmt::format("HSCL3409 The attribute {} was specified more than once.", attribute.name));
    }
    attributes.push_back(std::move(attribute));
  }
  return attributes;
}

std::expected<std::vector<std::string>, std::string> SplitConfigList(std::string_view value) {
  if (value.empty() || value == "none") return std::vector<std::string>{};
  auto elements = SplitOutsideQuotes(value, /*keep_doubled=*/false);
  if (!elements || std::ranges::any_of(*elements, &std::string::empty)) {
    return std::unexpected(std::string(kConfigFormatInvalid));
  }
  return std::move(*elements);
}

}  // namespace vantrel::hmcsim::commands
