#ifndef VANTREL_TESTS_TFCLIENT_CLIENT_SCHEMA_H_
#define VANTREL_TESTS_TFCLIENT_CLIENT_SCHEMA_H_

// A resource or data source schema as Terraform holds it after GetProviderSchema: only what
// Terraform's own checks read (types, nesting and the required/optional/computed flags), not
// the provider's plan modifiers or defaults, which Terraform never sees.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tfplugin/values/type.h"

namespace vantrel::tfclient {

// How the objects of a nested attribute are grouped (the protocol's Object.NestingMode).
enum class Nesting : std::uint8_t { kSingle, kList, kSet, kMap };

struct ClientAttribute;

// The objects inside a nested attribute: their attributes and how they are grouped.
struct ClientNestedType {
  // How the objects are grouped, and the attributes of each object.
  Nesting nesting = Nesting::kList;
  std::vector<ClientAttribute> attributes;

  // The type of one nested object: one attribute per nested attribute.
  [[nodiscard]] tf::Type ObjectType() const;
  // The type of the whole attribute: the object, or a list, set or map of it.
  [[nodiscard]] tf::Type ImpliedType() const;
  // The nested attribute `name`, or nullptr.
  [[nodiscard]] const ClientAttribute* Find(std::string_view name) const;
};

// One attribute: of a plain type, or holding nested attributes.
struct ClientAttribute {
  // The name in the configuration and in every object value.
  std::string name;
  // Set for attributes of a plain type.
  std::optional<tf::Type> type;
  // Set for nested attributes.
  std::optional<ClientNestedType> nested;
  // The mode flags as the provider declared them (optional+computed is the only pair).
  bool required = false;
  bool optional = false;
  bool computed = false;
  // Terraform keeps the value out of its messages.
  bool sensitive = false;
  // Terraform requires these to be null in every plan and state.
  bool write_only = false;
  // What documentation and `terraform providers schema` show.
  std::string description;

  // `type`, or the type the nested attributes imply.
  [[nodiscard]] tf::Type ImpliedType() const;
  // True when this attribute or any attribute nested in it is sensitive, which is when
  // Terraform hides the values of the whole attribute in apply-time messages.
  [[nodiscard]] bool SensitiveAnywhere() const;
};

// The schema of one resource type or data source (nested blocks are not supported: our
// provider declares none, and FromProto refuses them).
struct ClientSchema {
  // The state version UpgradeResourceState upgrades to.
  std::int64_t version = 0;
  // The root attributes, in the order the provider declared them.
  std::vector<ClientAttribute> attributes;
  // The block's description.
  std::string description;

  // The object type of every configuration, plan and state of this schema.
  [[nodiscard]] tf::Type ImpliedType() const;
  // The root attribute `name`, or nullptr.
  [[nodiscard]] const ClientAttribute* Find(std::string_view name) const;
};

// The usual combinations of required/optional/computed.
enum class Mode : std::uint8_t { kRequired, kOptional, kComputed, kOptionalComputed };

// Shorthands for building schemas in tests.
[[nodiscard]] ClientAttribute PlainAttribute(std::string name, tf::Type type, Mode mode);
[[nodiscard]] ClientAttribute NestedAttribute(std::string name, Nesting nesting,
                                              std::vector<ClientAttribute> attributes, Mode mode);

}  // namespace vantrel::tfclient

#endif  // VANTREL_TESTS_TFCLIENT_CLIENT_SCHEMA_H_
