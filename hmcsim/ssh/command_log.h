#ifndef VANTREL_HMCSIM_SSH_COMMAND_LOG_H_
#define VANTREL_HMCSIM_SSH_COMMAND_LOG_H_

// Every simple command that reached the console, in arrival order, for tests to inspect.

#include <mutex>
#include <vector>

#include "hmcsim/ssh/server.h"

namespace vantrel::hmcsim {

class CommandLog {
 public:
  // Appends one simple command.
  void Add(CommandRecord record);
  // A copy of everything recorded so far.
  [[nodiscard]] std::vector<CommandRecord> All() const;
  // Forgets everything recorded so far.
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<CommandRecord> records_;
};

}  // namespace vantrel::hmcsim

#endif  // VANTREL_HMCSIM_SSH_COMMAND_LOG_H_
