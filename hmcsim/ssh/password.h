#ifndef VANTREL_HMCSIM_SSH_PASSWORD_H_
#define VANTREL_HMCSIM_SSH_PASSWORD_H_

// Password checking that takes the same time wherever the first difference is.

#include <string_view>

namespace vantrel::hmcsim {

[[nodiscard]] bool PasswordMatches(std::string_view expected, std::string_view offered);

}  // namespace vantrel::hmcsim

#endif  // VANTREL_HMCSIM_SSH_PASSWORD_H_
