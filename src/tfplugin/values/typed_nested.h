#ifndef VANTREL_TFPLUGIN_VALUES_TYPED_NESTED_H_
#define VANTREL_TFPLUGIN_VALUES_TYPED_NESTED_H_

// Model fields for nested attributes: a list of nested objects and a single nested object,
// each null, unknown or known like the other typed fields. Unlike those, their Terraform
// type depends on the nested model's declaration, so ModelSchema converts them (see
// model_schema.h) instead of the fields converting themselves.

#include <vector>

#include "tfplugin/values/typed.h"

namespace vantrel::tf {

// A list nested attribute read into models of type N. Null (the attribute left out) and a
// known empty list (`[]`) are different values, as they are to Terraform.
template <typename N>
class NestedList : public detail::TypedField<NestedList<N>, std::vector<N>> {
  using Base = detail::TypedField<NestedList<N>, std::vector<N>>;

 public:
  // The elements, or none when null or unknown.
  [[nodiscard]] const std::vector<N>& Elements() const { return Base::Get(); }
};

// A single nested attribute read into a model of type N.
template <typename N>
class NestedObject : public detail::TypedField<NestedObject<N>, N> {
  using Base = detail::TypedField<NestedObject<N>, N>;

 public:
  // The object, or a default-constructed N when null or unknown.
  [[nodiscard]] const N& ValueObject() const { return Base::Get(); }
};

}  // namespace vantrel::tf

#endif  // VANTREL_TFPLUGIN_VALUES_TYPED_NESTED_H_
