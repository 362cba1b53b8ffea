#include "tfplugin/framework/provider_data.h"

#include <cxxabi.h>

#include <cstdlib>

namespace vantrel::tf {

std::string DemangledTypeName(const std::type_info& type) {
  int status = 0;
  // The ABI hands back malloc'd memory; unique_ptr with free releases it on every path.
  std::unique_ptr<char, decltype(&std::free)> name(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
  return status == 0 && name != nullptr ? std::string(name.get()) : std::string(type.name());
}

}  // namespace vantrel::tf
