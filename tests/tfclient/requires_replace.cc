// What Terraform makes of requires_replace: which paths are valid, which changed, and the
// action that follows.

#include "tfclient/terraform_checks.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <system_error>
#include <variant>
#include <vector>

#include "common/go_format.h"
#include "tfclient/cty_format.h"

namespace vantrel::tfclient {
namespace {

using Step = tf::AttributePath::Step;

// An index written as a string converts to a number as HCL converts it ("2" → 2).
std::optional<std::int64_t> NumericKey(const Step& step) {
  // An ElementIndex is used as it is; an ElementKey counts only when from_chars reads every one of
  // its characters, so "2" gives 2 while "2a" or " 2" give nullopt, and an AttributeName never
  // gives a number.
  if (const auto* index = std::get_if<tf::AttributePath::ElementIndex>(&step)) return index->index;
  const auto* key = std::get_if<tf::AttributePath::ElementKey>(&step);
  if (key == nullptr) return std::nullopt;
  std::int64_t number = 0;
  const char* end = key->key.data() + key->key.size();
  const auto [ptr, ec] = std::from_chars(key->key.data(), end, number);
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return number;
}

// A name or key is used as text and an index as its decimal digits, so index 0 looks up the object
// attribute or map key "0".
std::string StringKey(const Step& step) {
  if (const auto* name = std::get_if<tf::AttributePath::AttributeName>(&step)) return name->name;
  if (const auto* key = std::get_if<tf::AttributePath::ElementKey>(&step)) return key->key;
  return std::to_string(std::get<tf::AttributePath::ElementIndex>(step).index);
}

// One step of hcl.ApplyPath: nullopt where HCL reports an error (a null value, an attribute
// the type lacks, an index out of range, a missing map key, any index into a set).
std::optional<tf::Value> ApplyStep(const tf::Value& value, const Step& step) {
  const tf::Value& v = value.Unwrap();
  if (v.IsNull()) return std::nullopt;
  const tf::Type& type = v.type();
  // Nothing is known about a dynamic value's shape, so the step succeeds with an unknown value and
  // the path counts as existing.
  if (type.IsDynamic()) return tf::Value::Unknown(tf::Type::Dynamic());
  // An attribute-name step may select a map entry or object attribute, but ApplyStep rejects it
  // below for lists and tuples even when the name is all digits.
  const bool by_name = std::holds_alternative<tf::AttributePath::AttributeName>(step);
  switch (type.kind()) {
    case tf::Type::Kind::kObject: {
      const std::string name = StringKey(step);
      const tf::Type* attribute_type = type.AttributeType(name);
      if (attribute_type == nullptr) return std::nullopt;
      // An unknown object still yields a value of the attribute's declared type, so paths through
      // it stay valid.
      if (v.IsUnknown()) return tf::Value::Unknown(*attribute_type);
      return v.Attribute(name);
    }
    case tf::Type::Kind::kMap: {
      if (v.IsUnknown()) return tf::Value::Unknown(type.ElementType());
      const std::string key = StringKey(step);
      if (!v.HasAttribute(key)) return std::nullopt;
      return v.Attribute(key);
    }
    case tf::Type::Kind::kList:
    case tf::Type::Kind::kTuple: {
      const std::optional<std::int64_t> index = NumericKey(step);
      if (by_name || !index) return std::nullopt;
      if (v.IsUnknown()) {
        // A tuple's element types differ by position, so an unknown tuple gives an unknown dynamic
        // value for any index.
        return tf::Value::Unknown(type.kind() == tf::Type::Kind::kList ? type.ElementType()
                                                                       : tf::Type::Dynamic());
      }
      // The sign is checked before the cast so that a negative index cannot wrap around to a huge
      // size_t.
      if (*index < 0 || static_cast<std::size_t>(*index) >= v.Elements().size())
        return std::nullopt;
      return v.Elements()[static_cast<std::size_t>(*index)];
    }
    default:
      // Sets, primitives and any other kind cannot be stepped into.
      return std::nullopt;
  }
}

// An empty path yields the root itself; the walk stops at the first step that fails.
std::optional<tf::Value> ApplyPath(const tf::Value& root, const tf::AttributePath& path) {
  std::optional<tf::Value> current = root;
  for (const Step& step : path.steps()) {
    current = ApplyStep(*current, step);
    if (!current) return std::nullopt;
  }
  return current;
}

// cty's Equals answering true: both wholly known and equal (nulls are equal to each other).
bool KnownEqual(const tf::Value& a, const tf::Value& b) {
  // An unknown anywhere on either side makes this false, so an unknown value always counts as
  // different.
  return a.IsWhollyKnown() && b.IsWhollyKnown() && a == b;
}

}  // namespace

TerraformErrors CheckRequiresReplace(const Subject& subject, const tf::Value& prior,
                                     const tf::Value& planned,
                                     const std::vector<tf::AttributePath>& paths) {
  TerraformErrors errors;
  // Without a prior object the resource is being created and no path is checked.
  if (prior.IsNull()) return errors;
  for (const tf::AttributePath& path : paths) {
    // A path is invalid only when it reaches neither the prior nor the planned value.
    if (ApplyPath(prior, path) || ApplyPath(planned, path)) continue;
    errors.push_back(
        {"Provider produced invalid plan",
         "Provider " + GoQuote(subject.provider_source) +
             " has indicated \"requires replacement\" on " + subject.address +
             " for a non-existent attribute path " + CtyPathGoString(path) +
             ".\n\nThis is a bug in the provider, which should be reported in the provider's own "
             "issue tracker."});
  }
  return errors;
}

std::vector<tf::AttributePath> ReplacePathsThatChanged(
    const tf::Value& prior, const tf::Value& planned, const std::vector<tf::AttributePath>& paths) {
  std::vector<tf::AttributePath> changed;
  // A null prior means a create, which has nothing to replace.
  if (prior.IsNull()) return changed;
  for (const tf::AttributePath& path : paths) {
    std::optional<tf::Value> before = ApplyPath(prior, path);
    std::optional<tf::Value> after = ApplyPath(planned, path);
    // Paths reaching neither side are left to CheckRequiresReplace.
    if (!before && !after) continue;
    // A side the path does not reach counts as null there.
    if (!before) before = tf::Value::Null(after->type());
    if (!after) after = tf::Value::Null(before->type());
    if (!KnownEqual(*before, *after)) changed.push_back(path);
  }
  return changed;
}

Action PlannedAction(const tf::Value& prior, const tf::Value& planned,
                     const std::vector<tf::AttributePath>& changed_replace_paths,
                     bool create_before_destroy) {
  // Planned null is tested first, so it yields kDelete even when the prior is also null.
  if (planned.IsNull()) return Action::kDelete;
  if (prior.IsNull()) return Action::kCreate;
  // create_before_destroy only picks the order of the two halves of a replacement.
  if (!changed_replace_paths.empty()) {
    return create_before_destroy ? Action::kCreateThenDelete : Action::kDeleteThenCreate;
  }
  // With no replace path changed, any difference, including any unknown value, makes an update.
  return KnownEqual(prior, planned) ? Action::kNoOp : Action::kUpdate;
}

}  // namespace vantrel::tfclient
