#ifndef VANTREL_TFPLUGIN_FRAMEWORK_MODEL_SCHEMA_H_
#define VANTREL_TFPLUGIN_FRAMEWORK_MODEL_SCHEMA_H_

// One declaration per model that yields both the schema and the binding of each attribute
// to a model field, so the two cannot drift apart:
//
//   struct ViosModel { tf::String Name; tf::Int64 Id; };
//   struct HostModel { tf::String Host; tf::NestedList<ViosModel> Vios; };
//
//   const tf::ModelSchema<ViosModel> vios = tf::ModelSchema<ViosModel>()
//       .Add("name", &ViosModel::Name, tf::Required().Description("VIOS name."))
//       .Add("id", &ViosModel::Id, tf::Computed());
//   const tf::ModelSchema<HostModel> host = tf::ModelSchema<HostModel>()
//       .Description("A host.")
//       .Add("host", &HostModel::Host, tf::Optional().Description("Host name."))
//       .AddNestedList("vios", &HostModel::Vios, vios, tf::Optional());
//
//   host.schema()          -> the Schema Terraform sees
//   host.Decode(value)     -> Result<HostModel>; errors name the attribute ("vios[1].id: ...")
//   host.Encode(model)     -> the object value, every attribute present

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/error.h"
#include "tfplugin/values/attribute_path.h"
#include "tfplugin/framework/diagnostics.h"
#include "tfplugin/framework/schema.h"
#include "tfplugin/values/typed.h"
#include "tfplugin/values/typed_nested.h"
#include "tfplugin/values/value.h"

namespace vantrel::tf {

namespace detail {

// `cause` prefixed with the path it happened at ("vios[0].name: ..."); bare at the root.
[[nodiscard]] Error ErrorAt(const AttributePath& path, const Error& cause);
// The error for a value whose kind or type is not the one a slot needs.
[[nodiscard]] Error WrongType(const AttributePath& path, const Type& want, const Value& got);

}  // namespace detail

// The schema of a model type M together with the conversion of its fields; see the file
// comment. Build it once (e.g. a function-local static) and share it: every method is const
// after building and safe to call from several threads.
template <typename M>
class ModelSchema {
 public:
  // The schema's description and state version (resources only).
  ModelSchema& Description(std::string text) {
    schema_.description = std::move(text);
    return *this;
  }
  ModelSchema& Version(std::int64_t version) {
    schema_.version = version;
    return *this;
  }

  // Appends `sentence(name)` (when not empty) to the description of each root attribute, for
  // a sentence that a table outside the schema decides.
  template <typename SentenceFor>
  ModelSchema& AppendToDescriptions(const SentenceFor& sentence) {
    for (Attribute& attribute : schema_.attributes) {
      const std::string extra = sentence(std::string_view(attribute.name));
      if (extra.empty()) continue;
      attribute.description += attribute.description.empty() ? extra : " " + extra;
    }
    return *this;
  }

  // An attribute of plain type held in a typed field (String, Int64, Float64, Bool, List<T>).
  template <TypedElement F>
  ModelSchema& Add(std::string name, F M::*field, const AttributeOptions& options) {
    schema_.attributes.push_back(options.Build(name, F::TfType()));
    bindings_.push_back(
        Binding{std::move(name),
                [field](const Value& value, const AttributePath& path, M& model) -> Status {
                  auto converted = F::FromValue(value);
                  if (!converted) return std::unexpected(detail::ErrorAt(path, converted.error()));
                  model.*field = std::move(*converted);
                  return Ok();
                },
                [field](const M& model) { return (model.*field).ToValue(); }});
    return *this;
  }

  // A list nested attribute whose objects are models of type N declared by `nested`.
  template <typename N>
  ModelSchema& AddNestedList(std::string name, NestedList<N> M::*field,
                             const ModelSchema<N>& nested, const AttributeOptions& options) {
    auto shared = std::make_shared<const ModelSchema<N>>(nested);
    schema_.attributes.push_back(options.BuildNested(
        name, NestedAttributes{NestingMode::kList, nested.schema().attributes}));
    const Type list_type = Type::List(nested.ObjectType());
    bindings_.push_back(
        Binding{std::move(name),
                [field, shared, list_type](const Value& value, const AttributePath& path,
                                           M& model) -> Status {
                  auto converted = DecodeNestedList(*shared, list_type, value, path);
                  if (!converted) return std::unexpected(converted.error());
                  model.*field = std::move(*converted);
                  return Ok();
                },
                [field, shared, list_type](const M& model) {
                  return EncodeNestedList(*shared, list_type, model.*field);
                }});
    return *this;
  }

  // A single nested attribute whose object is a model of type N declared by `nested`.
  template <typename N>
  ModelSchema& AddNestedObject(std::string name, NestedObject<N> M::*field,
                               const ModelSchema<N>& nested, const AttributeOptions& options) {
    auto shared = std::make_shared<const ModelSchema<N>>(nested);
    schema_.attributes.push_back(options.BuildNested(
        name, NestedAttributes{NestingMode::kSingle, nested.schema().attributes}));
    bindings_.push_back(Binding{
        std::move(name),
        [field, shared](const Value& value, const AttributePath& path, M& model) -> Status {
          if (!value.type().IsObject()) {
            return std::unexpected(detail::WrongType(path, shared->ObjectType(), value));
          }
          if (value.IsNull() || value.IsUnknown()) {
            if (!(value.type() == shared->ObjectType())) {
              return std::unexpected(detail::WrongType(path, shared->ObjectType(), value));
            }
            model.*field = value.IsNull() ? NestedObject<N>::Null() : NestedObject<N>::Unknown();
            return Ok();
          }
          auto object = shared->DecodeAt(value, path);
          if (!object) return std::unexpected(object.error());
          model.*field = NestedObject<N>::Known(std::move(*object));
          return Ok();
        },
        [field, shared](const M& model) {
          const NestedObject<N>& object = model.*field;
          if (object.IsNull()) return Value::Null(shared->ObjectType());
          if (object.IsUnknown()) return Value::Unknown(shared->ObjectType());
          return shared->Encode(object.ValueObject());
        }});
    return *this;
  }

  // The schema this declaration describes.
  [[nodiscard]] const Schema& schema() const { return schema_; }
  // The object type of the values this model converts.
  [[nodiscard]] Type ObjectType() const { return schema_.ImpliedType(); }

  // Reads a known object of ObjectType() into a model. A null or unknown object, a missing
  // or extra attribute, and a value of the wrong type are errors naming the attribute.
  [[nodiscard]] Result<M> Decode(const Value& object) const {
    return DecodeAt(object, AttributePath());
  }

  // Decode, reporting a failure as the framework's "Value Conversion Error" diagnostic.
  [[nodiscard]] std::optional<M> Decode(const Value& object, Diagnostics& diagnostics) const {
    auto model = Decode(object);
    if (model) return std::move(*model);
    diagnostics.AddError(
        "Value Conversion Error",
        "An unexpected error was encountered trying to convert the Terraform value. This is "
        "always an error in the provider. Please report the following to the provider "
        "developer:\n\n" +
            model.error().message());
    return std::nullopt;
  }

  // Decode for an object found at `path` inside a larger value; errors name the full path.
  [[nodiscard]] Result<M> DecodeAt(const Value& object, const AttributePath& path) const {
    if (!object.type().IsObject())
      return std::unexpected(detail::WrongType(path, ObjectType(), object));
    if (object.IsNull() || object.IsUnknown()) {
      return std::unexpected(
          detail::ErrorAt(path, Error::New(std::string("a known object is required, got ") +
                                           (object.IsNull() ? "null" : "an unknown value"))));
    }
    M model{};
    for (const Binding& binding : bindings_) {
      const AttributePath at = path.Attribute(binding.name);
      if (!object.HasAttribute(binding.name)) {
        return std::unexpected(detail::ErrorAt(at, Error::New("attribute missing from the value")));
      }
      if (auto status = binding.decode(object.Attribute(binding.name), at, model); !status) {
        return std::unexpected(status.error());
      }
    }
    if (object.Entries().size() != bindings_.size()) {
      for (const auto& [name, value] : object.Entries()) {
        if (schema_.FindAttribute(name) == nullptr) {
          return std::unexpected(
              detail::ErrorAt(path.Attribute(name), Error::New("attribute not in the schema")));
        }
      }
    }
    return model;
  }

  // The model as an object value of ObjectType(), every attribute present.
  [[nodiscard]] Value Encode(const M& model) const {
    Value::NamedValues attributes;
    for (const Binding& binding : bindings_)
      attributes.emplace(binding.name, binding.encode(model));
    return Value::Object(std::move(attributes));
  }

 private:
  struct Binding {
    std::string name;
    std::function<Status(const Value&, const AttributePath&, M&)> decode;
    std::function<Value(const M&)> encode;
  };

  template <typename N>
  static Result<NestedList<N>> DecodeNestedList(const ModelSchema<N>& nested, const Type& list_type,
                                                const Value& value, const AttributePath& path) {
    if (value.type().kind() != Type::Kind::kList) {
      return std::unexpected(detail::WrongType(path, list_type, value));
    }
    if (value.IsNull() || value.IsUnknown()) {
      if (!(value.type() == list_type)) {
        return std::unexpected(detail::WrongType(path, list_type, value));
      }
      return value.IsNull() ? NestedList<N>::Null() : NestedList<N>::Unknown();
    }
    std::vector<N> elements;
    elements.reserve(value.Elements().size());
    for (std::size_t i = 0; i < value.Elements().size(); ++i) {
      auto element = nested.DecodeAt(value.Elements()[i], path.Index(static_cast<std::int64_t>(i)));
      if (!element) return std::unexpected(element.error());
      elements.push_back(std::move(*element));
    }
    return NestedList<N>::Known(std::move(elements));
  }

  // A list the nested model cannot build (a bug) becomes unknown, which Terraform refuses
  // in any state, so the mistake surfaces instead of being stored.
  template <typename N>
  static Value EncodeNestedList(const ModelSchema<N>& nested, const Type& list_type,
                                const NestedList<N>& field) {
    if (field.IsNull()) return Value::Null(list_type);
    if (field.IsUnknown()) return Value::Unknown(list_type);
    std::vector<Value> elements;
    elements.reserve(field.Elements().size());
    for (const N& element : field.Elements()) elements.push_back(nested.Encode(element));
    auto list = Value::List(list_type.ElementType(), std::move(elements));
    return list ? std::move(*list) : Value::Unknown(list_type);
  }

  Schema schema_;
  std::vector<Binding> bindings_;
};

}  // namespace vantrel::tf

#endif  // VANTREL_TFPLUGIN_FRAMEWORK_MODEL_SCHEMA_H_
