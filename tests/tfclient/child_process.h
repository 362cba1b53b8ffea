#ifndef VANTREL_TESTS_TFCLIENT_CHILD_PROCESS_H_
#define VANTREL_TESTS_TFCLIENT_CHILD_PROCESS_H_

// A program started the way Terraform starts a plugin: stdin from /dev/null, stdout and
// stderr on pipes that are read continuously, so that a chatty child never blocks on a full
// pipe and everything it wrote can be inspected.

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "common/error.h"
#include "tfplugin/transport/unique_fd.h"

namespace vantrel::tfclient {

// A running (or finished) child process; destruction kills it if needed and reaps it.
class ChildProcess {
 public:
  // Starts `path` with `args` (argv[1..]) and exactly `environment` ("NAME=value" entries),
  // with default signal dispositions and an empty signal mask.
  [[nodiscard]] static Result<std::unique_ptr<ChildProcess>> Spawn(
      const std::string& path, const std::vector<std::string>& args,
      const std::vector<std::string>& environment);

  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess();

  [[nodiscard]] pid_t pid() const { return pid_; }

  // The next line of stdout without its "\n". Fails when stdout ends first (the text so far is
  // in the error) or nothing complete arrives within `timeout`.
  [[nodiscard]] Result<std::string> ReadStdoutLine(std::chrono::milliseconds timeout);

  // Everything the child wrote to stdout / stderr so far (after exit: all of it, once the
  // pipes are drained, which WaitForExit ensures).
  [[nodiscard]] std::string Stdout() const;
  [[nodiscard]] std::string Stderr() const;

  // Sends `signal` unless the child was already reaped.
  void Signal(int signal) const;

  // The exit status (or -signal number) once the child ended; nullopt if it still runs after
  // `timeout`. Once it returned a status it returns the same status at once.
  [[nodiscard]] std::optional<int> WaitForExit(std::chrono::milliseconds timeout);

  // SIGKILL if still running, then the final status as WaitForExit reports it.
  int Kill();

 private:
  // One pipe's reader thread and the text it collected.
  struct Capture {
    mutable std::mutex mutex;
    std::condition_variable changed;
    std::string text;
    std::size_t consumed = 0;  // stdout only: bytes already returned as lines
    bool ended = false;
  };

  ChildProcess(pid_t pid, tf::UniqueFd pidfd, tf::UniqueFd out, tf::UniqueFd err);
  static void Collect(tf::UniqueFd fd, Capture& capture);
  void JoinReaders();

  pid_t pid_;
  tf::UniqueFd pidfd_;
  std::optional<int> status_;
  Capture out_;
  Capture err_;
  std::thread out_reader_;
  std::thread err_reader_;
};

}  // namespace vantrel::tfclient

#endif  // VANTREL_TESTS_TFCLIENT_CHILD_PROCESS_H_
