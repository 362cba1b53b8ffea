/*
 * Reads the JSON that Terraform prints: the diagnostics of a -json run, the resources of a shown
 * state, and the entries of a shown plan. Lookups return a null value when nothing matches, so
 * callers test is_object() before calling at(). EntryAt serves both plan lists. DescribeChange
 * turns one plan entry into the text that PlanIsEmpty prints.
 */
#include "terraform_json.h"

#include <sstream>

namespace vantrel::tftest {
namespace {

// A plan without the list gives null, as does an absent address. The first entry with the address
// wins.
nlohmann::json EntryAt(const nlohmann::json& plan, const char* list, const std::string& address) {
  if (!plan.contains(list)) return nullptr;
  for (const nlohmann::json& entry : plan.at(list)) {
    if (entry.value("address", "") == address) return entry;
  }
  return nullptr;
}

}  // namespace

std::vector<Diagnostic> StreamedDiagnostics(const std::string& output) {
  std::vector<Diagnostic> diagnostics;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    // Lines that are not JSON objects, or whose type is not diagnostic, are skipped, so plain text
    // mixed into the stream is ignored. A diagnostic line without a diagnostic body throws from
    // at().
    const nlohmann::json message = nlohmann::json::parse(line, nullptr, /*allow_exceptions=*/false);
    if (!message.is_object() || message.value("type", "") != "diagnostic") continue;
    const nlohmann::json& body = message.at("diagnostic");
    diagnostics.push_back(Diagnostic{.severity = body.value("severity", ""),
                                     .summary = body.value("summary", ""),
                                     .detail = body.value("detail", "")});
  }
  return diagnostics;
}

bool HasError(const std::vector<Diagnostic>& diagnostics, const std::string& summary,
              const std::vector<std::string>& parts) {
  for (const Diagnostic& diagnostic : diagnostics) {
    if (diagnostic.severity != "error" || diagnostic.summary != summary) continue;
    bool all = true;
    // Every part must occur in the same diagnostic's detail. An empty parts list matches any error
    // with that summary.
    for (const std::string& part : parts) all = all && diagnostic.detail.contains(part);
    if (all) return true;
  }
  return false;
}

std::vector<nlohmann::json> StateResources(const nlohmann::json& state) {
  const nlohmann::json::json_pointer pointer("/values/root_module/resources");
  // A state with no resources lacks this path, which gives an empty list rather than an exception.
  if (!state.contains(pointer)) return {};
  return state.at(pointer).get<std::vector<nlohmann::json>>();
}

nlohmann::json StateResource(const std::vector<nlohmann::json>& resources,
                             const std::string& address) {
  for (const nlohmann::json& resource : resources) {
    if (resource.value("address", "") == address) return resource;
  }
  return nullptr;
}

nlohmann::json PlannedChange(const nlohmann::json& plan, const std::string& address) {
  return EntryAt(plan, "resource_changes", address);
}

nlohmann::json PlannedDrift(const nlohmann::json& plan, const std::string& address) {
  return EntryAt(plan, "resource_drift", address);
}

std::string DescribeChange(const nlohmann::json& resource_change) {
  if (!resource_change.contains("change")) return "(no change entry)";
  const nlohmann::json& change = resource_change.at("change");
  const nlohmann::json before = change.value("before", nlohmann::json::object());
  const nlohmann::json after = change.value("after", nlohmann::json::object());
  const nlohmann::json unknown = change.value("after_unknown", nlohmann::json::object());
  std::ostringstream text;
  text << "actions " << change.value("actions", nlohmann::json::array()).dump() << "\n";
  nlohmann::json names = nlohmann::json::object();
  // Names are gathered from before, after and after_unknown, so an attribute present on only one
  // side is still compared, and a missing side reads as null. A JSON object serves as the set,
  // which keeps the names in sorted order.
  for (const auto* side : {&before, &after, &unknown}) {
    if (!side->is_object()) continue;
    for (const auto& entry : side->items()) names[entry.key()] = true;
  }
  const auto value_in = [](const nlohmann::json& side, const std::string& name) {
    return side.is_object() ? side.value(name, nlohmann::json()) : nlohmann::json();
  };
  for (const auto& entry : names.items()) {
    const std::string& name = entry.key();
    const nlohmann::json old_value = value_in(before, name);
    const bool later = value_in(unknown, name) == true;
    const nlohmann::json new_value = value_in(after, name);
    // An attribute is listed when it is unknown after apply or when its values differ. For
    // example, before 4096 and after 8192 print `mem: 4096 -> 8192`, while an unknown attribute
    // prints (known after apply) whatever after holds.
    if (!later && old_value == new_value) continue;
    text << "  " << name << ": " << old_value.dump() << " -> "
         << (later ? std::string("(known after apply)") : new_value.dump()) << "\n";
  }
  return text.str();
}

}  // namespace vantrel::tftest
