#ifndef VANTREL_TFPLUGIN_FRAMEWORK_PROVIDER_DATA_H_
#define VANTREL_TFPLUGIN_FRAMEWORK_PROVIDER_DATA_H_

#include <memory>
#include <string>
#include <typeinfo>
#include <utility>

namespace vantrel::tf {

// A readable name of a C++ type ("vantrel::provider::Data"), for messages that say which
// type a value had.
[[nodiscard]] std::string DemangledTypeName(const std::type_info& type);

// What a provider's Configure hands to its resources and data sources, as the framework's
// `any` ProviderData: a shared value of any type plus the name of that type.
//
// A resource asks `Get<T>()` for the type it expects; on a mismatch it reports
// "Expected *hmclient.Data, got: " + TypeName(). An empty ProviderData means the provider has
// not been configured yet, which the framework treats as "no data" rather than an error.
// Instances are immutable, so they can be shared between threads freely.
class ProviderData {
 public:
  // No data: the provider is not configured (yet).
  ProviderData() = default;

  // Holds `value`, naming its type `type_name` (Go-style names such as "*hmclient.Data"
  // keep messages identical to the framework's %T); by default the demangled C++ name.
  template <typename T>
  [[nodiscard]] static ProviderData Of(std::shared_ptr<T> value, std::string type_name = "") {
    if (type_name.empty()) type_name = DemangledTypeName(typeid(T));
    return ProviderData(std::move(value), &typeid(T), std::move(type_name));
  }

  // True when no value is held.
  [[nodiscard]] bool IsEmpty() const { return value_ == nullptr; }
  // The held value when it is exactly a T; nullptr otherwise (and when empty). The value is
  // shared read-only: a record such as {HMC, Client} holds pointers to what it lets callers
  // change.
  template <typename T>
  [[nodiscard]] std::shared_ptr<const T> Get() const {
    if (value_ == nullptr || *type_ != typeid(T)) return nullptr;
    return std::static_pointer_cast<const T>(value_);
  }
  // The name of the held value's type, as given to Of; "<nil>" when empty, as Go prints %T
  // of a nil interface.
  [[nodiscard]] const std::string& TypeName() const { return type_name_; }

 private:
  ProviderData(std::shared_ptr<const void> value, const std::type_info* type, std::string type_name)
      : value_(std::move(value)), type_(type), type_name_(std::move(type_name)) {}

  std::shared_ptr<const void> value_;
  const std::type_info* type_ = nullptr;
  std::string type_name_ = "<nil>";
};

}  // namespace vantrel::tf

#endif  // VANTREL_TFPLUGIN_FRAMEWORK_PROVIDER_DATA_H_
