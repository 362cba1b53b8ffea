/*
 * Builds the Terraform types that a client schema implies and looks up attributes by name. A
 * schema and each nested type turn their attribute list into an object type. Each attribute in
 * that list recurses through its own nested type, so the types of deep nesting are built
 * bottom-up. PlainAttribute and NestedAttribute build attributes for tests, deriving the three
 * mode flags from a single Mode.
 */
#include "tfclient/client_schema.h"

#include <algorithm>
#include <utility>

namespace vantrel::tfclient {
namespace {

// Each attribute adds one entry under its name, holding whatever its ImpliedType gives, so nested
// attributes recurse here again.
tf::Type ClientSchemaObjectOf(const std::vector<ClientAttribute>& attributes) {
  tf::Type::AttributeMap types;
  for (const ClientAttribute& attribute : attributes) {
    types.emplace(attribute.name, attribute.ImpliedType());
  }
  return tf::Type::Object(std::move(types));
}

const ClientAttribute* FindIn(const std::vector<ClientAttribute>& attributes,
                              std::string_view name) {
  // The projection compares each element's name with `name`; the first match wins, and the
  // returned pointer points into the vector.
  const auto it = std::ranges::find(attributes, name, &ClientAttribute::name);
  return it == attributes.end() ? nullptr : &*it;
}

// Each Mode sets exactly one flag combination: kOptionalComputed gives optional and computed,
// kComputed gives computed only, and required is true only for kRequired.
void SetMode(ClientAttribute& attribute, Mode mode) {
  attribute.required = mode == Mode::kRequired;
  attribute.optional = mode == Mode::kOptional || mode == Mode::kOptionalComputed;
  attribute.computed = mode == Mode::kComputed || mode == Mode::kOptionalComputed;
}

}  // namespace

tf::Type ClientNestedType::ObjectType() const { return ClientSchemaObjectOf(attributes); }

// The object type comes from ObjectType in every case; only the collection wrapped around it
// differs.
tf::Type ClientNestedType::ImpliedType() const {
  switch (nesting) {
    case Nesting::kSingle:
      return ObjectType();
    case Nesting::kList:
      return tf::Type::List(ObjectType());
    case Nesting::kSet:
      return tf::Type::Set(ObjectType());
    case Nesting::kMap:
      return tf::Type::Map(ObjectType());
  }
  // Reached only for a `nesting` value outside the four enumerators; it is then treated like
  // kSingle.
  return ObjectType();
}

const ClientAttribute* ClientNestedType::Find(std::string_view name) const {
  return FindIn(attributes, name);
}

tf::Type ClientAttribute::ImpliedType() const {
  // A nested type takes precedence over `type` if both are set; with neither set, the result is
  // Dynamic.
  if (nested) return nested->ImpliedType();
  return type.value_or(tf::Type::Dynamic());
}

bool ClientAttribute::SensitiveAnywhere() const {
  if (sensitive) return true;
  // Recurses to any depth, so a sensitive attribute two levels down makes every enclosing
  // attribute report true.
  return nested && std::ranges::any_of(nested->attributes, &ClientAttribute::SensitiveAnywhere);
}

tf::Type ClientSchema::ImpliedType() const { return ClientSchemaObjectOf(attributes); }

const ClientAttribute* ClientSchema::Find(std::string_view name) const {
  return FindIn(attributes, name);
}

ClientAttribute PlainAttribute(std::string name, tf::Type type, Mode mode) {
  ClientAttribute attribute;
  attribute.name = std::move(name);
  attribute.type = std::move(type);
  SetMode(attribute, mode);
  return attribute;
}

ClientAttribute NestedAttribute(std::string name, Nesting nesting,
                                std::vector<ClientAttribute> attributes, Mode mode) {
  ClientAttribute attribute;
  attribute.name = std::move(name);
  // `type` stays empty, so ImpliedType goes through the nested objects.
  attribute.nested = ClientNestedType{.nesting = nesting, .attributes = std::move(attributes)};
  SetMode(attribute, mode);
  return attribute;
}

}  // namespace vantrel::tfclient
