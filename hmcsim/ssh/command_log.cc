/*
 * A mutex-guarded record list: Add appends, All copies under the lock, Clear empties; any thread
 * may call each.
 */
#include "hmcsim/ssh/command_log.h"

#include <utility>

namespace vantrel::hmcsim {

void CommandLog::Add(CommandRecord record) {
  const std::scoped_lock lock(mutex_);
  records_.push_back(std::move(record));
}

std::vector<CommandRecord> CommandLog::All() const {
  const std::scoped_lock lock(mutex_);
  return records_;
}

void CommandLog::Clear() {
  const std::scoped_lock lock(mutex_);
  records_.clear();
}

}  // namespace vantrel::hmcsim
