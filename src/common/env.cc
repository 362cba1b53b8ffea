/*
 * Implements the Env that Default() hands out as a single function-local PosixEnv, along with the
 * shared standard-error writer and the errno text helper. File reads go through ifstream,
 * variables through getenv, and the home directory comes from HOME or else the password database.
 * Sleeping waits on a stop token until a monotonic deadline.
 */
#include "common/env.h"

#include <pwd.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <vector>

namespace vantrel {
namespace {

class PosixEnv final : public Env {
 public:
  Result<std::string> ReadFile(const std::string& path) const override {
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    // errno is cleared first because ifstream may fail without setting it, so a zero here is
    // reported as ENOENT rather than as a stale earlier error.
    if (!in) return std::unexpected(Error::New(ErrnoText(errno != 0 ? errno : ENOENT)));
    std::ostringstream content;
    content << in.rdbuf();
    // bad() marks a failed read; EIO is reported when errno holds nothing.
    if (in.bad()) return std::unexpected(Error::New(ErrnoText(errno != 0 ? errno : EIO)));
    // A directory opens fine with ifstream but reads nothing and sets failbit.
    if (content.str().empty() && in.fail() && !in.eof()) {
      return std::unexpected(Error::New(ErrnoText(EISDIR)));
    }
    return content.str();
  }

  std::optional<std::string> GetVariable(const std::string& name) const override {
    const char* value = std::getenv(name.c_str());  // NOLINT(concurrency-mt-unsafe)
    if (value == nullptr) return std::nullopt;
    return std::string(value);
  }

  std::string HomeDirectory() const override {
    // An unset or empty HOME falls through to the password database.
    if (auto home = GetVariable("HOME"); home && !home->empty()) return *home;
    // If the entry's strings do not fit this fixed buffer, getpwuid_r fails and the empty string
    // is returned.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr && found->pw_dir != nullptr) {
      return found->pw_dir;
    }
    return {};
  }

  std::chrono::system_clock::time_point WallNow() const override {
    return std::chrono::system_clock::now();
  }
  std::chrono::steady_clock::time_point MonotonicNow() const override {
    return std::chrono::steady_clock::now();
  }

  bool SleepUntil(std::chrono::steady_clock::time_point deadline,
                  const std::stop_token& stop) const override {
    // A private mutex and condition: nothing notifies them but the stop request, which
    // condition_variable_any registers for while it waits.
    std::mutex mutex;
    std::condition_variable_any woken;
    std::unique_lock lock(mutex);
    (void)woken.wait_until(lock, stop, deadline, [] { return false; });
    return !stop.stop_requested();
  }
};

}  // namespace

void Env::WriteStandardError(std::string_view text) const {
  while (!text.empty()) {
    const ssize_t written = ::write(STDERR_FILENO, text.data(), text.size());
    // An interrupted write is retried. Any other failure, or a zero-byte write, ends the loop
    // silently with the rest unwritten.
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(written));
  }
}

const Env& Env::Default() {
  static const PosixEnv env;
  return env;
}

std::string ErrnoText(int errno_value) {
  std::string text = std::strerror(errno_value);  // NOLINT(concurrency-mt-unsafe)
  // Only the first byte is lowered, so "Permission denied" becomes "permission denied".
  if (!text.empty()) text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
  return text;
}

}  // namespace vantrel
