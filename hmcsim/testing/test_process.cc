/*
 * Starts child programs for tests with stdin on /dev/null and stdout and stderr on new pipes.
 * RunProcess runs a program to the end: it polls both pipes until each reports EOF, then reaps the
 * child and decodes its status. RunningProcess keeps a child alive so a test can read stdout line
 * by line against a deadline, send signals, wait with a timeout and drain stderr; its destructor
 * kills and reaps a child that Wait has not collected. TempDir makes a unique directory under /tmp
 * and deletes it recursively on destruction.
 */
#include "hmcsim/testing/test_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace vantrel::hmcsim::testing {
namespace {

// The pointers point into items, which must outlive the result; the trailing null ends the list as
// exec expects.
std::vector<char*> CStrings(const std::vector<std::string>& items) {
  std::vector<char*> pointers;
  for (const std::string& item : items) pointers.push_back(const_cast<char*>(item.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

// A normal exit gives its code; death by signal gives the negated signal number, so SIGKILL (9)
// becomes -9; anything else gives -1.
int DecodeStatus(int raw) {
  if (WIFEXITED(raw)) return WEXITSTATUS(raw);
  if (WIFSIGNALED(raw)) return -WTERMSIG(raw);
  return -1;
}

// Index 0 is the read end and 1 the write end; -1 marks a pipe not yet opened.
struct Pipes {
  std::array<int, 2> out{-1, -1};
  std::array<int, 2> err{-1, -1};
};

// Starts the program with stdout and stderr on new pipes; returns -1 on failure.
pid_t SpawnWithPipes(const std::vector<std::string>& argv, const std::vector<std::string>* env,
                     const std::string* directory, Pipes& pipes) {
  if (::pipe2(pipes.out.data(), O_CLOEXEC) != 0 || ::pipe2(pipes.err.data(), O_CLOEXEC) != 0) {
    return -1;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // A child that reads stdin sees EOF at once instead of waiting on the test's input.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipes.out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, pipes.err[1], 2);
  // Descriptors the test runner left open must not leak into the child (bash would see them).
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  if (directory != nullptr) posix_spawn_file_actions_addchdir_np(&actions, directory->c_str());
  // The child must not inherit the test's blocked signals.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
  pid_t pid = -1;
  std::vector<char*> args = CStrings(argv);
  std::vector<std::string> inherited;
  // With no environment given, the parent's is copied into strings that own the text until
  // posix_spawn returns.
  if (env == nullptr) {
    for (char** e = environ; *e != nullptr; ++e) inherited.emplace_back(*e);
  }
  std::vector<char*> envp = CStrings(env != nullptr ? *env : inherited);
  // posix_spawn takes argv[0] as a path without a PATH search, so argv must not be empty.
  const int rc = posix_spawn(&pid, argv[0].c_str(), &actions, &attributes, args.data(), envp.data());
  // The parent then closes its write ends, spawn failed or not; while it held them, the read ends
  // would never report EOF.
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  ::close(pipes.out[1]);
  ::close(pipes.err[1]);
  if (rc != 0) {
    ::close(pipes.out[0]);
    ::close(pipes.err[0]);
    return -1;
  }
  return pid;
}

}  // namespace

ProcessResult RunProcess(const std::vector<std::string>& argv,
                         const std::vector<std::string>& environment,
                         const std::string& directory) {
  Pipes pipes;
  const pid_t pid = SpawnWithPipes(argv, &environment, &directory, pipes);
  ProcessResult result;
  if (pid < 0) return result;
  const FileDescriptor out(pipes.out[0]);
  const FileDescriptor err(pipes.err[0]);
  std::array<pollfd, 2> fds = {pollfd{.fd = out.get(), .events = POLLIN, .revents = 0},
                               pollfd{.fd = err.get(), .events = POLLIN, .revents = 0}};
  // Counts pipes not yet at EOF or error; the loop ends when both are done.
  int open = 2;
  std::array<char, 4096> buffer{};
  while (open > 0) {
    ::poll(fds.data(), fds.size(), -1);
    for (std::size_t i = 0; i < fds.size(); ++i) {
      // At EOF poll reports the pipe, read returns 0, and the pipe is retired by setting its fd to
      // -1, which poll ignores.
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      const ssize_t n = ::read(fds[i].fd, buffer.data(), buffer.size());
      if (n <= 0) {
        fds[i].fd = -1;
        --open;
      } else {
        (i == 0 ? result.out : result.err).append(buffer.data(), static_cast<std::size_t>(n));
      }
    }
  }
  // The child is reaped only after both pipes close, so it cannot block on a full pipe while the
  // parent waits.
  int raw = 0;
  ::waitpid(pid, &raw, 0);
  result.status = DecodeStatus(raw);
  return result;
}

std::optional<RunningProcess> RunningProcess::Spawn(const std::vector<std::string>& argv) {
  Pipes pipes;
  const pid_t pid = SpawnWithPipes(argv, nullptr, nullptr, pipes);
  if (pid < 0) return std::nullopt;
  return RunningProcess(pid, FileDescriptor(pipes.out[0]), FileDescriptor(pipes.err[0]));
}

// Setting the moved-from pid to -1 keeps its destructor from killing the child.
RunningProcess::RunningProcess(RunningProcess&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)),
      out_(std::move(other.out_)),
      err_(std::move(other.err_)),
      pending_(std::move(other.pending_)) {}

RunningProcess::~RunningProcess() {
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
}

// Returns one line without its newline; bytes after it stay in pending_ for the next call. Timeout
// or EOF gives nullopt and leaves any partial line unread.
std::optional<std::string> RunningProcess::ReadLine(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (true) {
    if (const std::size_t newline = pending_.find('\n'); newline != std::string::npos) {
      std::string line = pending_.substr(0, newline);
      pending_.erase(0, newline + 1);
      return line;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // With a 100 ms timeout and 60 ms spent, poll waits at most the remaining 40 ms.
    if (left.count() <= 0) return std::nullopt;
    pollfd fd{.fd = out_.get(), .events = POLLIN, .revents = 0};
    if (::poll(&fd, 1, static_cast<int>(left.count())) <= 0) continue;
    std::array<char, 1024> buffer{};
    const ssize_t n = ::read(out_.get(), buffer.data(), buffer.size());
    if (n <= 0) return std::nullopt;
    pending_.append(buffer.data(), static_cast<std::size_t>(n));
  }
}

void RunningProcess::Signal(int signal) const { ::kill(pid_, signal); }

// Checks every 5 ms without blocking; a reaped child sets pid_ to -1, so the destructor leaves it
// alone. On timeout the child keeps running.
std::optional<int> RunningProcess::Wait(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    int raw = 0;
    if (::waitpid(pid_, &raw, WNOHANG) == pid_) {
      pid_ = -1;
      return DecodeStatus(raw);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return std::nullopt;
}

std::string RunningProcess::ReadAllStderr() {
  std::string text;
  std::array<char, 4096> buffer{};
  pollfd fd{.fd = err_.get(), .events = POLLIN, .revents = 0};
  // A zero poll timeout reads only what is already in the pipe and never waits for more.
  while (::poll(&fd, 1, 0) > 0) {
    const ssize_t n = ::read(err_.get(), buffer.data(), buffer.size());
    if (n <= 0) break;
    text.append(buffer.data(), static_cast<std::size_t>(n));
  }
  return text;
}

TempDir::TempDir() {
  std::string pattern = "/tmp/hmcsim-test-XXXXXX";
  // mkdtemp fills in the XXXXXX in place; on failure path_ stays empty and the destructor removes
  // nothing.
  if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  // The error_code overload keeps the destructor from throwing when removal fails.
  if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

}  // namespace vantrel::hmcsim::testing
