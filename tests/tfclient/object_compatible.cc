// Terraform's rule for a value that completes a plan (objchange.AssertObjectCompatible):
// everything known in the plan stays as planned, unknowns may become anything of their type.

#include "tfclient/check_internal.h"

#include <cstdint>
#include <string>
#include <vector>

#include "common/go_format.h"
#include "tfclient/cty_format.h"

namespace vantrel::tfclient::detail {
namespace {

// Declared ahead because SetCompatible and ValueCompatible call each other.
void ValueCompatible(const tf::Value& planned_value, const tf::Value& actual_value,
                     const std::string& path, PathErrors& errors);

// Path step for a list or tuple position, built from the index as a number value so that it prints
// like any other index step.
std::string ObjectCompatibleIndexText(std::size_t index) {
  return IndexStepText(tf::Value::Int64(static_cast<std::int64_t>(index)));
}

// Set elements have no identity apart from their value, so each element on either side only
// has to be a valid completion of (or completed by) some element on the other side.
void SetCompatible(const tf::Value& planned, const tf::Value& actual, const std::string& path,
                   PathErrors& errors) {
  const std::vector<tf::Value>& planned_elements = planned.Elements();
  const std::vector<tf::Value>& actual_elements = actual.Elements();
  std::vector<bool> planned_matched(planned_elements.size(), false);
  std::vector<bool> actual_matched(actual_elements.size(), false);
  for (std::size_t p = 0; p < planned_elements.size(); ++p) {
    for (std::size_t a = 0; a < actual_elements.size(); ++a) {
      // A pair is skipped only when both sides are already matched. An element matched once is
      // still tried against the others, so every element on both sides gets a chance to find a
      // partner.
      if (planned_matched[p] && actual_matched[a]) continue;
      // Each trial gets its own error list, which is then dropped, so failed pairings never reach
      // the caller's errors.
      PathErrors element_errors;
      ValueCompatible(planned_elements[p], actual_elements[a],
                      path + IndexStepText(actual_elements[a]), element_errors);
      if (element_errors.empty()) planned_matched[p] = actual_matched[a] = true;
    }
  }
  const std::size_t before = errors.size();
  for (std::size_t p = 0; p < planned_elements.size(); ++p) {
    if (!planned_matched[p]) {
      errors.push_back({path, "planned set element " + CtyGoString(planned_elements[p]) +
                                  " does not correlate with any element in actual"});
    }
  }
  // Unmatched actual elements are reported only when every planned element found a match, so one
  // failure yields planned-side messages alone.
  if (errors.size() != before) return;
  for (std::size_t a = 0; a < actual_elements.size(); ++a) {
    if (!actual_matched[a]) {
      errors.push_back({path, "actual set element " + CtyGoString(actual_elements[a]) +
                                  " does not correlate with any element in plan"});
    }
  }
}

void ValueCompatible(const tf::Value& planned_value, const tf::Value& actual_value,
                     const std::string& path, PathErrors& errors) {
  const tf::Value& planned = planned_value.Unwrap();
  const tf::Value& actual = actual_value.Unwrap();
  if (planned.type().IsDynamic()) return;  // an untyped placeholder: anything goes
  // On a type mismatch only the first conformance error is kept and the check stops at this path.
  if (const PathErrors mismatch = TypeConformance(actual.type(), planned.type());
      !mismatch.empty()) {
    errors.push_back({path, "wrong final value type: " + FormatError(mismatch.front())});
    return;
  }
  // A planned unknown may be completed by any value of the right type, null included.
  if (planned.IsUnknown()) return;
  if (actual.IsNull()) {
    if (!planned.IsNull())
      errors.push_back({path, "was " + CtyGoString(planned) + ", but now null"});
    return;
  }
  if (planned.IsNull()) {
    errors.push_back({path, "was null, but now " + CtyGoString(actual)});
    return;
  }
  // Reached only with both sides non-null and the planned value known.
  if (actual.IsUnknown()) {
    errors.push_back({path, "was known, but now unknown"});
    return;
  }
  switch (planned.type().kind()) {
    case tf::Type::Kind::kList:
    case tf::Type::Kind::kTuple: {
      const std::vector<tf::Value>& planned_elements = planned.Elements();
      const std::vector<tf::Value>& actual_elements = actual.Elements();
      // With planned [a, b, c] and actual [a, b], element 2 is reported as vanished; with actual
      // [a, b, c, d], element 3 is reported as new.
      for (std::size_t i = 0; i < planned_elements.size(); ++i) {
        if (i >= actual_elements.size()) {
          errors.push_back({path, "element " + std::to_string(i) + " has vanished"});
          continue;
        }
        ValueCompatible(planned_elements[i], actual_elements[i],
                        path + ObjectCompatibleIndexText(i), errors);
      }
      for (std::size_t i = planned_elements.size(); i < actual_elements.size(); ++i) {
        errors.push_back({path, "new element " + std::to_string(i) + " has appeared"});
      }
      return;
    }
    case tf::Type::Kind::kMap:
      // Keys present on only one side are each reported, and shared keys recurse with a string
      // index step.
      for (const auto& [key, planned_entry] : planned.Entries()) {
        if (!actual.HasAttribute(key)) {
          errors.push_back({path, "element " + GoQuote(key) + " has vanished"});
          continue;
        }
        ValueCompatible(planned_entry, actual.Attribute(key),
                        path + IndexStepText(tf::Value::String(key)), errors);
      }
      for (const auto& [key, actual_entry] : actual.Entries()) {
        if (!planned.HasAttribute(key)) {
          errors.push_back({path, "new element " + GoQuote(key) + " has appeared"});
        }
      }
      return;
    case tf::Type::Kind::kObject:
      // Only planned attribute names are walked, so the lookup in actual depends on the type check
      // above.
      for (const auto& [name, planned_attribute] : planned.Entries()) {
        ValueCompatible(planned_attribute, actual.Attribute(name), path + "." + name, errors);
      }
      return;
    case tf::Type::Kind::kSet:
      SetCompatible(planned, actual, path, errors);
      // Unknown elements may coalesce once known, so a set may shrink but never grow.
      if (planned.Elements().size() < actual.Elements().size()) {
        // Planned {a, unknown} may become {a} but not {a, b, c}. The length error comes on top of
        // any correlation errors.
        errors.push_back({path, "length changed from " + std::to_string(planned.Elements().size()) +
                                    " to " + std::to_string(actual.Elements().size())});
      }
      return;
    default:
      // Primitive kinds compare by value equality.
      if (!(actual == planned)) {
        errors.push_back(
            {path, "was " + CtyGoString(planned) + ", but now " + CtyGoString(actual)});
      }
      return;
  }
}

}  // namespace

PathErrors AssertObjectCompatible(const ClientSchema& schema, const tf::Value& planned,
                                  const tf::Value& actual) {
  PathErrors errors;
  // Root-level absence changes are reported with an empty path and end the check.
  if (planned.IsNull() && !actual.IsNull()) {
    errors.push_back({"", "Root object was absent, but now present"});
    return errors;
  }
  if (actual.IsNull() && !planned.IsNull()) {
    errors.push_back({"", "Root object was present, but now absent"});
    return errors;
  }
  // Both null: nothing to compare.
  if (planned.IsNull()) return errors;
  for (const ClientAttribute& attribute : schema.attributes) {
    const tf::Type type = attribute.ImpliedType();
    const std::string path = "." + attribute.name;
    // Each attribute collects its errors separately, so they can be replaced before they are
    // merged.
    PathErrors attribute_errors;
    ValueCompatible(AttributeOf(planned, attribute.name, type),
                    AttributeOf(actual, attribute.name, type), path, attribute_errors);
    if (attribute_errors.empty()) continue;
    // Any number of errors inside a sensitive attribute becomes one message at the attribute's
    // path.
    if (attribute.SensitiveAnywhere()) {
      // Terraform does not disclose sensitive values, not even nested ones.
      errors.push_back({path, "inconsistent values for sensitive attribute"});
    } else {
      errors.insert(errors.end(), attribute_errors.begin(), attribute_errors.end());
    }
  }
  return errors;
}

}  // namespace vantrel::tfclient::detail
