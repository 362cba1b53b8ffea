// Terraform's rules for a planned value, attribute by attribute (objchange.AssertPlanValid):
// a provider may only fill in what the configuration leaves to it.

#include "tfclient/check_internal.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/go_format.h"
#include "tfclient/cty_format.h"

namespace vantrel::tfclient::detail {
namespace {

// Path step for a list position, built from the index as a number value.
std::string PlanValidIndexText(std::size_t index) {
  return IndexStepText(tf::Value::Int64(static_cast<std::int64_t>(index)));
}

// cty's Length of a known collection as Go's %#v prints it.
std::string LengthGoString(std::optional<std::size_t> length) {
  // An unknown length prints as cty's unknown number, and a known one prints as that number's
  // value.
  if (!length) return "cty.UnknownVal(cty.Number)";
  return CtyGoString(tf::Value::Int64(static_cast<std::int64_t>(*length)));
}

// Walks a schema's attributes over three parallel values (prior, config and planned) and appends
// one entry per violation to the caller's list. It holds that list by reference, so the list must
// outlive the validator.
class PlanValidator {
 public:
  explicit PlanValidator(PathErrors& errors) : errors_(errors) {}

  // Reads each attribute from all three values with the same implied type, under a path extended
  // by ".name". Single nested objects and map entries call back into this method.
  void Attributes(const std::vector<ClientAttribute>& attributes, const tf::Value& prior,
                  const tf::Value& config, const tf::Value& planned, const std::string& path) {
    for (const ClientAttribute& attribute : attributes) {
      const tf::Type type = attribute.ImpliedType();
      AttributeValue(attribute, AttributeOf(prior, attribute.name, type),
                     AttributeOf(config, attribute.name, type),
                     AttributeOf(planned, attribute.name, type), path + "." + attribute.name);
    }
  }

 private:
  void Add(const std::string& path, std::string message) {
    errors_.push_back({path, std::move(message)});
  }

  void AttributeValue(const ClientAttribute& attribute, const tf::Value& prior,
                      const tf::Value& config, const tf::Value& planned, const std::string& path) {
    // A plan equal to the config always passes, before any other rule, even for write-only or
    // non-computed attributes.
    if (planned == config) return;
    // A provider may keep the prior form of a value it considers equivalent to the config.
    if (planned == prior && !prior.IsNull() && !config.IsNull()) return;
    // Write-only values that did not match the config must plan as null.
    if (attribute.write_only) {
      if (!planned.IsNull()) Add(path, "planned value for write-only attribute is not null");
      return;
    }
    // Computed-only attributes are the provider's to fill, so any planned value is accepted.
    if (attribute.computed && !attribute.optional) return;
    // An optional computed attribute left out of the config may take whatever the provider
    // chooses.
    if (config.IsNull() && attribute.computed) return;
    // Any other attribute with a null config must plan as null; sensitive values are left out of
    // the message.
    if (config.IsNull() && !planned.IsNull()) {
      Add(path, attribute.sensitive
                    ? "sensitive planned value for a non-computed attribute"
                    : "planned value " + CtyGoString(planned) + " for a non-computed attribute");
      return;
    }
    // Nested attributes are checked element by element rather than compared as one value.
    if (attribute.nested) {
      NestedValue(*attribute.nested, prior, config, planned, path);
      return;
    }
    // The two wordings differ only in whether a prior value is cited.
    if (prior.IsNull()) {
      Add(path, attribute.sensitive ? "sensitive planned value does not match config value"
                                    : "planned value " + CtyGoString(planned) +
                                          " does not match config value " + CtyGoString(config));
      return;
    }
    Add(path, attribute.sensitive
                  ? "sensitive planned value does not match config value nor prior value"
                  : "planned value " + CtyGoString(planned) + " does not match config value " +
                        CtyGoString(config) + " nor prior value " + CtyGoString(prior));
  }

  void NestedValue(const ClientNestedType& nested, const tf::Value& prior, const tf::Value& config,
                   const tf::Value& planned, const std::string& path) {
    if (planned.IsNull() && !config.IsNull()) {
      Add(path, "planned for absence but config wants existence");
      return;
    }
    if (config.IsNull() && !planned.IsNull()) {
      Add(path, "planned for existence but config wants absence");
      return;
    }
    // A configured nested value must be planned as known, so the checks below can read its
    // elements.
    if (!config.IsNull() && planned.IsUnknown()) {
      Add(path, "planned unknown for configured value");
      return;
    }
    // Both are null at this point.
    if (planned.IsNull()) return;
    switch (nested.nesting) {
      case Nesting::kSingle:
        // Single nesting recurses with the same three values, which are objects here.
        Attributes(nested.attributes, prior, config, planned, path);
        return;
      case Nesting::kList:
        ListElements(nested, prior, config, planned, path);
        return;
      case Nesting::kMap:
        MapEntries(nested, prior, config, planned, path);
        return;
      case Nesting::kSet:
        SetCount(config, planned, path);
        return;
    }
  }

  // Checks that the configured and planned counts are known to agree.
  bool CountsAgree(const tf::Value& config, std::size_t planned_count, const std::string& path) {
    // An unknown config count never equals the planned count. For example, an unknown config with
    // 2 planned elements reports 2 against cty's unknown number.
    const std::optional<std::size_t> config_count =
        config.IsUnknown() ? std::nullopt : std::optional(CountOf(config));
    if (config_count == planned_count) return true;
    Add(path, "count in plan (" + LengthGoString(planned_count) +
                  ") disagrees with count in config (" + LengthGoString(config_count) + ")");
    return false;
  }

  static std::size_t CountOf(const tf::Value& collection) {
    // Maps count entries; lists and sets count elements.
    return collection.type().kind() == tf::Type::Kind::kMap ? collection.Entries().size()
                                                            : collection.Elements().size();
  }

  void ListElements(const ClientNestedType& nested, const tf::Value& prior, const tf::Value& config,
                    const tf::Value& planned, const std::string& path) {
    const std::vector<tf::Value>& elements = planned.Elements();
    // After this check the config is known and as long as the plan, so config.Elements()[i] below
    // stays in range.
    if (!CountsAgree(config, elements.size(), path)) return;
    const tf::Type object_type = nested.ObjectType();
    for (std::size_t i = 0; i < elements.size(); ++i) {
      // Prior may be unknown or shorter, as when a list grows from 1 to 3 elements. Missing prior
      // elements become typed nulls, so the attribute rules see no prior.
      const bool has_prior = prior.IsKnown() && i < prior.Elements().size();
      Attributes(nested.attributes, has_prior ? prior.Elements()[i] : tf::Value::Null(object_type),
                 config.Elements()[i], elements[i], path + PlanValidIndexText(i));
    }
  }

  void MapEntries(const ClientNestedType& nested, const tf::Value& prior, const tf::Value& config,
                  const tf::Value& planned, const std::string& path) {
    if (!CountsAgree(config, planned.Entries().size(), path)) return;
    const tf::Type object_type = nested.ObjectType();
    for (const auto& [key, planned_entry] : planned.Entries()) {
      // Plan-only keys are reported and skipped, and config-only keys are reported by the second
      // loop.
      if (!config.HasAttribute(key)) {
        Add(path, "map key " + GoQuote(key) + " from plan is not present in config");
        continue;
      }
      const tf::Value prior_entry =
          prior.HasAttribute(key) ? prior.Attribute(key) : tf::Value::Null(object_type);
      // Terraform steps into map entries as if they were attributes here.
      Attributes(nested.attributes, prior_entry, config.Attribute(key), planned_entry,
                 path + "." + key);
    }
    for (const auto& [key, config_entry] : config.Entries()) {
      if (!planned.HasAttribute(key)) {
        Add(path, "map key " + GoQuote(key) + " from config is not present in plan");
      }
    }
  }

  // Set elements cannot be correlated, so Terraform only compares counts, and only where
  // unknown elements (which may coalesce) leave them certain.
  void SetCount(const tf::Value& config, const tf::Value& planned, const std::string& path) {
    // An unknown config set leaves nothing to compare.
    if (config.IsUnknown()) return;
    const std::size_t planned_count = planned.Elements().size();
    const std::size_t config_count = config.Elements().size();
    // A config of other than one element that holds unknowns has an uncertain final count, so it
    // is not checked.
    if (config_count != 1 && !config.IsWhollyKnown()) return;
    // A plan of one element, or one that is wholly known, has an exact count. Otherwise its
    // unknown elements may coalesce, down to 1.
    const bool planned_exact = planned_count == 1 || planned.IsWhollyKnown();
    const std::size_t lowest = planned_exact ? planned_count : 1;
    // Take a plan of 3 with one unknown against a known config of 2: lowest is 1, and 1 ≤ 2 ≤ 3
    // passes. A wholly known plan of 3 has lowest 3 and fails against 2.
    if (config_count >= lowest && config_count <= planned_count) return;
    Add(path, "count in plan (" +
                  LengthGoString(planned_exact ? std::optional(planned_count) : std::nullopt) +
                  ") disagrees with count in config (" + LengthGoString(config_count) + ")");
  }

  PathErrors& errors_;
};

}  // namespace

PathErrors AssertPlanValid(const ClientSchema& schema, const tf::Value& prior,
                           const tf::Value& config, const tf::Value& planned) {
  PathErrors errors;
  // Root-level absence changes are reported with an empty path and end the check.
  if (planned.IsNull() && !config.IsNull()) {
    errors.push_back({"", "planned for absence but config wants existence"});
    return errors;
  }
  if (config.IsNull() && !planned.IsNull()) {
    errors.push_back({"", "planned for existence but config wants absence"});
    return errors;
  }
  if (planned.IsNull()) return errors;
  // The path starts empty, so top-level attribute paths begin with ".".
  PlanValidator(errors).Attributes(schema.attributes, prior, config, planned, "");
  return errors;
}

}  // namespace vantrel::tfclient::detail
