/*
 * Builds hclog-style JSON lines and parses the Terraform log-level variables. Log first checks
 * Enabled. It then builds the whole line outside any lock: fixed keys, strings escaped by
 * AppendJSONString, a UTC microsecond timestamp from the env's wall clock, and then each field
 * through LogField::AppendValue. Only the hand-off to the sink runs under the mutex in the Shared
 * block, which every copy and Named child share.
 */
#include "common/log.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <ctime>

#include "common/go_format.h"

namespace vantrel {
namespace {

// Indexed by the LogLevel value, so its order must match the enum from kTrace to kError. kOff has
// no entry.
constexpr std::string_view kLevelNames[] = {"trace", "debug", "info", "warn", "error"};

void AppendJSONString(std::string& out, std::string_view text) {
  out.push_back('"');
  for (const char c : text) {
    switch (c) {
      case '"':
        out.append("\\\"");
        break;
      case '\\':
        out.append("\\\\");
        break;
      case '\n':
        out.append("\\n");
        break;
      case '\r':
        out.append("\\r");
        break;
      case '\t':
        out.append("\\t");
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          fmt::format_to(std::back_inserter(out), "\\u{:04x}", static_cast<unsigned>(c));
        } else {
          out.push_back(c);
        }
    }
  }
  out.push_back('"');
}

// The layout Terraform parses "@timestamp" with: 2006-01-02T15:04:05.000000Z07:00, in UTC.
void AppendTimestamp(std::string& out, std::chrono::system_clock::time_point now) {
  // Whole microseconds since the epoch. For example, 1'700'000'000'123'456 splits into
  // 1'700'000'000 seconds for gmtime_r and the fraction ".123456".
  const auto micros =
      std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count();
  const std::time_t seconds = static_cast<std::time_t>(micros / 1'000'000);
  std::tm civil{};
  // gmtime_r gives UTC fields with years counted from 1900 and months from 0, hence the +1900 and
  // +1 below.
  gmtime_r(&seconds, &civil);
  fmt::format_to(std::back_inserter(out), "{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:06}Z",
                 civil.tm_year + 1900, civil.tm_mon + 1, civil.tm_mday, civil.tm_hour, civil.tm_min,
                 civil.tm_sec, micros % 1'000'000);
}

}  // namespace

LogLevel ParseLogLevel(std::string_view text) {
  // Upper-cased copy, so "Info", "info" and "INFO" all match.
  std::string upper(text);
  std::ranges::transform(upper, upper.begin(),
                         [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  if (upper.empty() || upper == "OFF") return LogLevel::kOff;
  if (upper == "DEBUG") return LogLevel::kDebug;
  if (upper == "INFO") return LogLevel::kInfo;
  if (upper == "WARN") return LogLevel::kWarn;
  if (upper == "ERROR") return LogLevel::kError;
  // "TRACE", "JSON" and any unknown word land here.
  return LogLevel::kTrace;  // TRACE, JSON, and what Terraform does not know
}

LogLevel LogLevelFromEnvironment(const Env& env) {
  // A TF_LOG_PROVIDER that is set but empty does not count, so TF_LOG decides. A non-empty "off"
  // silences the provider even when TF_LOG asks for trace.
  if (auto provider = env.GetVariable("TF_LOG_PROVIDER"); provider && !provider->empty()) {
    return ParseLogLevel(*provider);
  }
  // An unset TF_LOG reads as "", which means kOff.
  return ParseLogLevel(env.GetVariable("TF_LOG").value_or(""));
}

void LogField::AppendValue(std::string& out) const {
  std::visit(
      [&out](const auto& value) {
        using T = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<T, std::string_view>) {
          AppendJSONString(out, value);
        } else if constexpr (std::is_same_v<T, bool>) {
          out.append(value ? "true" : "false");
        } else if constexpr (std::is_same_v<T, double>) {
          // JSON has no literal for infinity or NaN, so those are written as quoted strings.
          // Finite values use fmt's shortest form, e.g. 0.25.
          if (std::isfinite(value)) {
            fmt::format_to(std::back_inserter(out), "{}", value);
          } else {
            AppendJSONString(out, fmt::format("{}", value));
          }
        } else if constexpr (std::is_same_v<T, std::chrono::nanoseconds>) {
          // Durations go out as Go-style strings: 1500ms becomes "1.5s".
          AppendJSONString(out, GoDuration(value));
        } else {
          // The only remaining alternative is int64, written as a bare number.
          fmt::format_to(std::back_inserter(out), "{}", value);
        }
      },
      value_);
}

Logger::Logger(LogLevel level, LogSink sink, const Env& env, std::string module)
    : module_(std::move(module)) {
  // A kOff level or an empty sink leaves shared_ null. Enabled is then false for every level, and
  // each Log call returns after one test.
  if (level == LogLevel::kOff || !sink) return;
  shared_ = std::make_shared<Shared>(level, std::move(sink), &env);
}

Logger Logger::ToStandardError(LogLevel level, const Env& env) {
  // The lambda keeps a reference to env, so env must outlive every copy of this logger.
  return Logger(
      level, [&env](std::string_view line) { env.WriteStandardError(line); }, env);
}

Logger Logger::Named(std::string_view name) const {
  Logger child = *this;
  // Copies shared_, so the child writes to the same sink at the same level. "vantrel" plus
  // "console" gives "vantrel.console"; an empty module takes the name alone.
  child.module_ = module_.empty() ? std::string(name) : fmt::format("{}.{}", module_, name);
  return child;
}

void Logger::Log(LogLevel level, std::string_view message,
                 std::initializer_list<LogField> fields) const {
  // Enabled is true for kOff on any active logger, since kOff is the highest value. Without the
  // second test, kOff would index past the end of kLevelNames.
  if (!Enabled(level) || level == LogLevel::kOff) return;
  std::string line;
  line.reserve(160 + message.size());
  line.append(R"({"@level":")")
      .append(kLevelNames[static_cast<int>(level)])
      .append(R"(","@message":)");
  AppendJSONString(line, message);
  line.append(R"(,"@module":)");
  AppendJSONString(line, module_);
  line.append(R"(,"@timestamp":")");
  // shared_ is non-null here because Enabled returned true.
  AppendTimestamp(line, shared_->env->WallNow());
  line.push_back('"');
  for (const LogField& field : fields) {
    line.push_back(',');
    AppendJSONString(line, field.key());
    line.push_back(':');
    field.AppendValue(line);
  }
  line.append("}\n");
  // Only the sink call is serialised; formatting happens outside the lock.
  const std::lock_guard lock(shared_->mutex);
  shared_->sink(line);
}

std::string CappedForLog(std::string_view text, std::size_t limit) {
  if (text.size() <= limit) return std::string(text);
  std::size_t cut = limit;
  // Back off to the start of a UTF-8 sequence: continuation bytes are 10xxxxxx.
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  // The result is the kept bytes plus the note, so it can be longer than limit.
  return fmt::format("{}… ({} more bytes)", text.substr(0, cut), text.size() - cut);
}

}  // namespace vantrel
