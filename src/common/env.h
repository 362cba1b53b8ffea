#ifndef VANTREL_COMMON_ENV_H_
#define VANTREL_COMMON_ENV_H_

#include <chrono>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

#include "common/error.h"

namespace vantrel {

// The one seam through which our code reaches the operating system (files, environment
// variables, clocks, sleeping). Tests substitute their own; production code uses Default().
// Sockets are the exception: they belong to the SSH library.
class Env {
 public:
  virtual ~Env() = default;

  // The process's real environment. Stateless, so sharing it is safe.
  [[nodiscard]] static const Env& Default();

  // The whole content of a file. The error names the reason only ("no such file or
  // directory"), never the path, so that callers decide whether a path may be shown.
  [[nodiscard]] virtual Result<std::string> ReadFile(const std::string& path) const = 0;

  // An environment variable's value, or nullopt when it is not set.
  [[nodiscard]] virtual std::optional<std::string> GetVariable(const std::string& name) const = 0;

  // The current user's home directory, or empty when it cannot be found.
  [[nodiscard]] virtual std::string HomeDirectory() const = 0;

  [[nodiscard]] virtual std::chrono::system_clock::time_point WallNow() const = 0;
  [[nodiscard]] virtual std::chrono::steady_clock::time_point MonotonicNow() const = 0;

  // Blocks until MonotonicNow() reaches `deadline` or `stop` is requested, whichever comes
  // first; false when it woke because of `stop`. Waits for a console to change a partition
  // sleep here, so that a test can pass time without spending it and Terraform's stop
  // request ends them at once.
  [[nodiscard]] virtual bool SleepUntil(std::chrono::steady_clock::time_point deadline,
                                        const std::stop_token& stop) const = 0;

  // Writes `text` to the process's standard error, whole, retrying short writes; errors
  // are dropped (there is nowhere left to report them). Logs go here.
  virtual void WriteStandardError(std::string_view text) const;
};

// The text of an errno value as Go prints it: lower-case first letter ("permission denied").
[[nodiscard]] std::string ErrnoText(int errno_value);

}  // namespace vantrel

#endif  // VANTREL_COMMON_ENV_H_
