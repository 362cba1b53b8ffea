#ifndef VANTREL_TFPLUGIN_VALUES_TYPED_H_
#define VANTREL_TFPLUGIN_VALUES_TYPED_H_

// Typed fields for provider models, in the manner of terraform-plugin-framework's
// types.String, types.Int64, ...: each is null, unknown or known, reads as a zero value
// ("", 0, false, no elements) when not known, and converts to and from tf::Value.

#include <concepts>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "common/error.h"
#include "tfplugin/values/type.h"
#include "tfplugin/values/value.h"

namespace vantrel::tf {

namespace detail {

// The null / unknown / known state that every typed field shares. `Self` is the field type
// (so the factories return it), `T` what a known field holds.
template <typename Self, typename T>
class TypedField {
 public:
  // The three states; a default-constructed field is null, as in the framework.
  [[nodiscard]] static Self Null() { return Self(); }
  [[nodiscard]] static Self Unknown() {
    Self field;
    field.state_ = State::kUnknown;
    return field;
  }
  [[nodiscard]] static Self Known(T value) {
    Self field;
    field.state_ = State::kKnown;
    field.value_ = std::move(value);
    return field;
  }

  [[nodiscard]] bool IsNull() const { return state_ == State::kNull; }
  [[nodiscard]] bool IsUnknown() const { return state_ == State::kUnknown; }
  [[nodiscard]] bool IsKnown() const { return state_ == State::kKnown; }

  // Equal when in the same state and, if known, holding the same contents.
  friend bool operator==(const TypedField&, const TypedField&) = default;

 protected:
  // The known contents; T's zero value otherwise.
  [[nodiscard]] const T& Get() const { return value_; }

  // Null and unknown values map to the matching field; known ones go through `convert`.
  template <typename Convert>
  static Result<Self> FromValueWith(const Value& value, const Type& type, Convert convert) {
    if (!(value.type() == type)) {
      return std::unexpected(Error::New(type.FriendlyName() + " is required, got " +
                                        value.type().FriendlyName()));
    }
    if (value.IsNull()) return Null();
    if (value.IsUnknown()) return Unknown();
    auto contents = convert(value);
    if (!contents) return std::unexpected(contents.error());
    return Known(std::move(*contents));
  }

  // Null and unknown fields map to the matching value; known ones go through `convert`.
  template <typename Convert>
  Value ToValueWith(const Type& type, Convert convert) const {
    if (IsNull()) return Value::Null(type);
    if (IsUnknown()) return Value::Unknown(type);
    return convert(value_);
  }

 private:
  enum class State : std::uint8_t { kNull, kUnknown, kKnown };
  State state_ = State::kNull;
  T value_{};
};

}  // namespace detail

// A string attribute.
class String : public detail::TypedField<String, std::string> {
 public:
  // The Terraform type of this field (each field type has one).
  [[nodiscard]] static Type TfType() { return Type::String(); }
  // Fails when `value` is not of type string.
  [[nodiscard]] static Result<String> FromValue(const Value& value);
  // The field as a value of type TfType() (likewise for the other fields).
  [[nodiscard]] Value ToValue() const;
  // The string, or "" when null or unknown.
  [[nodiscard]] const std::string& ValueString() const { return Get(); }
};

// A number attribute that holds whole numbers of 64 bits.
class Int64 : public detail::TypedField<Int64, std::int64_t> {
 public:
  [[nodiscard]] static Type TfType() { return Type::Number(); }
  // Fails when `value` is not a number, or is a fraction or outside the int64 range.
  [[nodiscard]] static Result<Int64> FromValue(const Value& value);
  [[nodiscard]] Value ToValue() const;
  // The integer, or 0 when null or unknown.
  [[nodiscard]] std::int64_t ValueInt64() const { return Get(); }
};

// A number attribute read as the nearest double.
class Float64 : public detail::TypedField<Float64, double> {
 public:
  [[nodiscard]] static Type TfType() { return Type::Number(); }
  // Fails when `value` is not a number, or (as the framework) when it is infinite, beyond the
  // double range, or so small that it would read as zero.
  [[nodiscard]] static Result<Float64> FromValue(const Value& value);
  // A known NaN has no Terraform form and becomes an unknown value, which Terraform refuses in
  // any state, so the mistake surfaces instead of being stored.
  [[nodiscard]] Value ToValue() const;
  // The double, or 0 when null or unknown.
  [[nodiscard]] double ValueFloat64() const { return Get(); }
};

// A bool attribute.
class Bool : public detail::TypedField<Bool, bool> {
 public:
  [[nodiscard]] static Type TfType() { return Type::Bool(); }
  // Fails when `value` is not of type bool.
  [[nodiscard]] static Result<Bool> FromValue(const Value& value);
  [[nodiscard]] Value ToValue() const;
  // The bool, or false when null or unknown.
  [[nodiscard]] bool ValueBool() const { return Get(); }
};

// What List<T> needs of its element field type.
template <typename T>
concept TypedElement = requires(const T& field, const Value& value) {
  { T::TfType() } -> std::same_as<Type>;
  { T::FromValue(value) } -> std::same_as<Result<T>>;
  { field.ToValue() } -> std::same_as<Value>;
};

// A list attribute whose elements are typed fields, e.g. List<String>.
template <TypedElement T>
class List : public detail::TypedField<List<T>, std::vector<T>> {
  using Base = detail::TypedField<List<T>, std::vector<T>>;

 public:
  [[nodiscard]] static Type TfType() { return Type::List(T::TfType()); }

  // Fails when `value` is not a list of T's type or an element does not convert; the error
  // names the element.
  [[nodiscard]] static Result<List> FromValue(const Value& value) {
    return Base::FromValueWith(value, TfType(), [](const Value& list) -> Result<std::vector<T>> {
      std::vector<T> elements;
      elements.reserve(list.Elements().size());
      for (std::size_t i = 0; i < list.Elements().size(); ++i) {
        auto element = T::FromValue(list.Elements()[i]);
        if (!element) return std::unexpected(Error::Wrap("element " + std::to_string(i), element.error()));
        elements.push_back(std::move(*element));
      }
      return elements;
    });
  }

  // An element whose ToValue breaks its own TfType makes the whole list unknown, which
  // Terraform refuses in any state, so the bug surfaces instead of being stored.
  [[nodiscard]] Value ToValue() const {
    return Base::ToValueWith(TfType(), [](const std::vector<T>& fields) {
      std::vector<Value> elements;
      elements.reserve(fields.size());
      for (const T& field : fields) elements.push_back(field.ToValue());
      auto list = Value::List(T::TfType(), std::move(elements));
      return list ? std::move(*list) : Value::Unknown(TfType());
    });
  }

  // The elements, or none when null or unknown.
  [[nodiscard]] const std::vector<T>& Elements() const { return Base::Get(); }
};

}  // namespace vantrel::tf

#endif  // VANTREL_TFPLUGIN_VALUES_TYPED_H_
