#ifndef VANTREL_HMCSIM_TESTING_TEST_PROCESS_H_
#define VANTREL_HMCSIM_TESTING_TEST_PROCESS_H_

// Starting programs from tests (real bash, the vantrel-hmcsim program) with their output on
// pipes.

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "hmcsim/ssh/file_descriptor.h"

namespace vantrel::hmcsim::testing {

// What a finished program printed and its exit status (or -signal).
struct ProcessResult {
  std::string out;
  std::string err;
  int status = -1;
};

// Runs argv[0] (a path) with exactly `environment`, in `directory`, and waits for it.
[[nodiscard]] ProcessResult RunProcess(const std::vector<std::string>& argv,
                                       const std::vector<std::string>& environment,
                                       const std::string& directory);

// A program left running, for tests that talk to it while it runs.
class RunningProcess {
 public:
  [[nodiscard]] static std::optional<RunningProcess> Spawn(const std::vector<std::string>& argv);
  RunningProcess(RunningProcess&& other) noexcept;
  RunningProcess& operator=(RunningProcess&&) = delete;
  // Kills and reaps a program the test did not wait for.
  ~RunningProcess();

  // One line of stdout without its LF; empty when none came within the timeout.
  [[nodiscard]] std::optional<std::string> ReadLine(std::chrono::milliseconds timeout);
  void Signal(int signal) const;
  // The exit status (or -signal) once it ends; empty when it did not end in time.
  [[nodiscard]] std::optional<int> Wait(std::chrono::milliseconds timeout);
  // Everything on stderr so far (after the program ended: all of it).
  [[nodiscard]] std::string ReadAllStderr();

 private:
  RunningProcess(pid_t pid, FileDescriptor out, FileDescriptor err)
      : pid_(pid), out_(std::move(out)), err_(std::move(err)) {}

  pid_t pid_ = -1;
  FileDescriptor out_;
  FileDescriptor err_;
  std::string pending_;
};

// A fresh empty directory under /tmp, removed with its content at the end of the test.
class TempDir {
 public:
  TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir();
  [[nodiscard]] const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace vantrel::hmcsim::testing

#endif  // VANTREL_HMCSIM_TESTING_TEST_PROCESS_H_
