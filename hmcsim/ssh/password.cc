#include "hmcsim/ssh/password.h"

#include <algorithm>

namespace vantrel::hmcsim {

bool PasswordMatches(std::string_view expected, std::string_view offered) {
  // Every byte is looked at, and differences are gathered without branching, so the time
  // taken tells nothing about how much of the password was right.
  const std::size_t length = std::max(expected.size(), offered.size());
  volatile unsigned char difference = expected.size() == offered.size() ? 0 : 1;
  for (std::size_t i = 0; i < length; ++i) {
    const auto a = static_cast<unsigned char>(i < expected.size() ? expected[i] : 0);
    const auto b = static_cast<unsigned char>(i < offered.size() ? offered[i] : 0);
    difference = static_cast<unsigned char>(difference | (a ^ b));
  }
  return difference == 0;
}

}  // namespace vantrel::hmcsim
