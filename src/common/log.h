#ifndef VANTREL_COMMON_LOG_H_
#define VANTREL_COMMON_LOG_H_

// Logs in the form Terraform's plugin client reads from a provider's standard error: one
// JSON object per line with "@level", "@message", "@module", "@timestamp" and key/value
// fields (hclog's JSON format). Terraform re-emits each line at its level under the
// provider's name, and shows it only when the user asks for logs (TF_LOG, TF_LOG_PROVIDER).
//
// A Logger is a value passed to whoever logs; there is no global logger. A default-made
// Logger writes nothing, and asking it costs one pointer test, so code logs freely.

#include <chrono>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "common/env.h"

namespace vantrel {

// hclog's levels, least severe first; kOff writes nothing.
enum class LogLevel : std::uint8_t { kTrace, kDebug, kInfo, kWarn, kError, kOff };

// The level a TF_LOG-style value asks for, as Terraform reads it: empty means kOff, "JSON"
// means kTrace, the level names in any case mean themselves, and anything else means kTrace.
[[nodiscard]] LogLevel ParseLogLevel(std::string_view text);

// The level Terraform gives the provider's log: TF_LOG_PROVIDER when set and not empty,
// else TF_LOG. Both are inherited from the user's environment by the plugin process.
[[nodiscard]] LogLevel LogLevelFromEnvironment(const Env& env);

// One key/value pair of a log line. It only refers to its value, which must outlive the
// logging call (temporaries in the call's arguments do); the value is written out only when
// the line is.
class LogField {
 public:
  LogField(std::string_view key, std::string_view value) : key_(key), value_(value) {}
  LogField(std::string_view key, const char* value) : key_(key), value_(std::string_view(value)) {}
  LogField(std::string_view key, const std::string& value)
      : key_(key), value_(std::string_view(value)) {}
  LogField(std::string_view key, bool value) : key_(key), value_(value) {}
  template <typename Integer>
  requires(std::is_integral_v<Integer> && !std::is_same_v<Integer, bool>)
      LogField(std::string_view key, Integer value)
      : key_(key), value_(static_cast<std::int64_t>(value)) {}
  LogField(std::string_view key, double value) : key_(key), value_(value) {}
  // Written as Go prints a duration ("1.5s", "300ms").
  template <typename Rep, typename Period>
  LogField(std::string_view key, std::chrono::duration<Rep, Period> value)
      : key_(key), value_(std::chrono::duration_cast<std::chrono::nanoseconds>(value)) {}

  [[nodiscard]] std::string_view key() const { return key_; }
  // Appends the value as JSON to `out`.
  void AppendValue(std::string& out) const;

 private:
  std::string_view key_;
  std::variant<std::string_view, std::int64_t, double, bool, std::chrono::nanoseconds> value_;
};

// Where finished lines go, each whole with its newline. Called under the logger's lock, so
// lines never interleave.
using LogSink = std::function<void(std::string_view line)>;

class Logger {
 public:
  // Writes nothing.
  Logger() = default;
  // Writes lines at `level` and above to `sink`, stamped with `env`'s wall clock, which must
  // outlive every copy of the logger.
  Logger(LogLevel level, LogSink sink, const Env& env, std::string module = "vantrel");
  // Writes to `env`'s standard error.
  static Logger ToStandardError(LogLevel level, const Env& env);

  // Whether a line at `level` would be written; check it before building costly fields.
  [[nodiscard]] bool Enabled(LogLevel level) const {
    return shared_ != nullptr && level >= shared_->level;
  }
  // A logger for a part of the program: the same sink and level, "@module" MODULE.name.
  [[nodiscard]] Logger Named(std::string_view name) const;

  void Log(LogLevel level, std::string_view message,
           std::initializer_list<LogField> fields = {}) const;
  void Trace(std::string_view message, std::initializer_list<LogField> fields = {}) const {
    Log(LogLevel::kTrace, message, fields);
  }
  void Debug(std::string_view message, std::initializer_list<LogField> fields = {}) const {
    Log(LogLevel::kDebug, message, fields);
  }
  void Info(std::string_view message, std::initializer_list<LogField> fields = {}) const {
    Log(LogLevel::kInfo, message, fields);
  }
  void Warn(std::string_view message, std::initializer_list<LogField> fields = {}) const {
    Log(LogLevel::kWarn, message, fields);
  }
  void Error(std::string_view message, std::initializer_list<LogField> fields = {}) const {
    Log(LogLevel::kError, message, fields);
  }

 private:
  // What every copy and Named() child shares: the lock keeps lines whole.
  struct Shared {
    LogLevel level;
    LogSink sink;
    const Env* env;
    std::mutex mutex;
  };
  std::shared_ptr<Shared> shared_;
  std::string module_;
};

// `text` cut to at most `limit` bytes (never inside a UTF-8 sequence), with a note of how
// much was left out: console listings can run to megabytes.
[[nodiscard]] std::string CappedForLog(std::string_view text, std::size_t limit);

}  // namespace vantrel

#endif  // VANTREL_COMMON_LOG_H_
