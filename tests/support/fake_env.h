/*
 * Provides an Env whose environment variables come only from the map given at construction. Files,
 * both clocks and sleeping are passed on to Env::Default(), and the home directory is a fixed path
 * rather than the real one. Tests can then set exactly the variables the code under test reads.
 */
#ifndef VANTREL_TESTS_SUPPORT_FAKE_ENV_H_
#define VANTREL_TESTS_SUPPORT_FAKE_ENV_H_

#include <map>
#include <string>

#include "common/env.h"

namespace vantrel::testing {

// The real files and clocks, but exactly the environment variables a test gives.
class FakeEnv final : public Env {
 public:
  explicit FakeEnv(std::map<std::string, std::string> variables = {})
      : variables_(std::move(variables)) {}

  Result<std::string> ReadFile(const std::string& path) const override {
    return Env::Default().ReadFile(path);
  }
  std::optional<std::string> GetVariable(const std::string& name) const override {
    const auto it = variables_.find(name);
    // A name missing from the map is absent here even when the real process environment sets it.
    if (it == variables_.end()) return std::nullopt;
    return it->second;
  }
  std::string HomeDirectory() const override { return "/nonexistent-home"; }
  std::chrono::system_clock::time_point WallNow() const override {
    return Env::Default().WallNow();
  }
  std::chrono::steady_clock::time_point MonotonicNow() const override {
    return Env::Default().MonotonicNow();
  }
  bool SleepUntil(std::chrono::steady_clock::time_point deadline,
                  const std::stop_token& stop) const override {
    return Env::Default().SleepUntil(deadline, stop);
  }

 private:
  std::map<std::string, std::string> variables_;
};

}  // namespace vantrel::testing

#endif  // VANTREL_TESTS_SUPPORT_FAKE_ENV_H_
