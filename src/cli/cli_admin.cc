// summary and health: what the console reports about itself.

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "cli/cli_commands.h"
#include "consoleclient/console_admin/health_summary.h"

namespace vantrel::cli {
namespace {

// The JSON and the text of one summary value; a section's fields go on lines of
// their own.
struct Rendered {
  // The value as JSON, keeping its type: string lists stay arrays and booleans stay booleans.
  nlohmann::ordered_json json;
  // The value as text; for a section it starts with a newline.
  std::string text;
};

// Chooses the text by type: booleans read yes or no, string lists are joined with ", ", 64-bit
// integers print in decimal, and any other type goes unchanged into both the JSON and the text.
template <typename Field> Rendered RenderScalar(const Field &field) {
  using T = std::decay_t<decltype(field)>;
  if constexpr (std::is_same_v<T, bool>) {
    return {field, field ? "yes" : "no"};
  } else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
    return {field, fmt::format("{}", fmt::join(field, ", "))};
  } else if constexpr (std::is_same_v<T, std::int64_t>) {
    return {field, std::to_string(field)};
  } else {
    return {field, field};
  }
}

// A section becomes a JSON object plus one indented text line per field, each starting with a
// newline; any other value is rendered as a scalar.
Rendered RenderValue(const console::HMCSummaryValue &value) {
  return std::visit(
      [](const auto &held) -> Rendered {
        using T = std::decay_t<decltype(held)>;
        if constexpr (std::is_same_v<T, console::HMCSummarySection>) {
          Rendered section{nlohmann::ordered_json::object(), ""};
          for (const auto &[name, field] : held) {
            const Rendered rendered = std::visit(
                [](const auto &f) { return RenderScalar(f); }, field);
            section.json[name] = rendered.json;
            section.text += fmt::format("\n  {}: {}", name, rendered.text);
          }
          return section;
        } else {
          return RenderScalar(held);
        }
      },
      value);
}

} // namespace

// Renders each summary entry; ordered_json keeps the entries in the order the map yields them. A
// scalar follows its name after one space, while a section's text already begins with a newline,
// so its fields appear on the lines below the name.
Result<Output> RunSummary(const CommandContext &context,
                          const std::vector<std::string> &) {
  const console::HMCSummaryMap summary = console::HMCSummary(context.client);
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  std::string text;
  for (const auto &[name, value] : summary) {
    const Rendered rendered = RenderValue(value);
    json[name] = rendered.json;
    text +=
        fmt::format("{}:{}{}\n", name,
                    rendered.text.starts_with('\n') ? "" : " ", rendered.text);
  }
  // An empty summary still returns {} as JSON but explains itself in the text.
  if (summary.empty())
    text = "the console answered none of the summary's queries\n";
  return Output{text, json.dump(2) + "\n"};
}

Result<Output> RunHealth(const CommandContext &context,
                         const std::vector<std::string> &) {
  const console::HMCHealth health = console::CheckHMCHealth(context.client);
  // A failed probe makes the whole command fail with the probe's error; only after a successful
  // probe are the checks listed.
  if (!health.Probe)
    return std::unexpected(health.Probe.error());
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  std::string text;
  for (const auto &[check, result] : health.Checks) {
    json[check] = result;
    text += fmt::format("{}: {}\n", check, result);
  }
  return Output{text, json.dump(2) + "\n"};
}

} // namespace vantrel::cli
