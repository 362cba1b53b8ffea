/*
 * Runs a child program with stdin on /dev/null and stdout and stderr on two pipes, each drained by
 * its own thread into a mutex-guarded Capture. Spawn builds the pipes, spawn attributes and a
 * pidfd, then hands the read ends to the constructor, which starts the readers. ReadStdoutLine
 * takes stdout line by line under the Capture's condition variable. WaitForExit polls the pidfd,
 * reaps the child, stores status_ and joins the readers. Kill and the destructor go through
 * WaitForExit, so the child is reaped once and later calls return the stored status.
 */
#include "tfclient/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "common/env.h"

namespace vantrel::tfclient {
namespace {

// The pointers borrow the strings' buffers, so items must outlive the returned vector. The
// trailing null ends the array as posix_spawn expects.
std::vector<char*> CStrings(const std::vector<std::string>& items) {
  std::vector<char*> pointers;
  pointers.reserve(items.size() + 1);
  for (const std::string& item : items) pointers.push_back(const_cast<char*>(item.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

// A normal exit gives its code and a death by signal the negated signal number (SIGKILL gives -9).
// Anything else gives -1.
int DecodeStatus(int raw) {
  if (WIFEXITED(raw)) return WEXITSTATUS(raw);
  if (WIFSIGNALED(raw)) return -WTERMSIG(raw);
  return -1;
}

// Owns posix_spawn's attribute objects for the length of one spawn.
struct SpawnSetup {
  SpawnSetup() {
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;
  ~SpawnSetup() {
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
  }
  posix_spawn_file_actions_t actions{};
  posix_spawnattr_t attributes{};
};

}  // namespace

Result<std::unique_ptr<ChildProcess>> ChildProcess::Spawn(
    const std::string& path, const std::vector<std::string>& args,
    const std::vector<std::string>& environment) {
  std::array<int, 2> out{-1, -1};
  std::array<int, 2> err{-1, -1};
  // O_CLOEXEC keeps these ends out of other programs this process starts. The child's copies made
  // by dup2 do not carry the flag, so its stdout and stderr survive exec.
  if (::pipe2(out.data(), O_CLOEXEC) != 0) {
    return std::unexpected(Error::New("pipe: " + ErrnoText(errno)));
  }
  tf::UniqueFd out_read(out[0]);
  tf::UniqueFd out_write(out[1]);
  if (::pipe2(err.data(), O_CLOEXEC) != 0) {
    return std::unexpected(Error::New("pipe: " + ErrnoText(errno)));
  }
  tf::UniqueFd err_read(err[0]);
  tf::UniqueFd err_write(err[1]);

  SpawnSetup setup;
  posix_spawn_file_actions_addopen(&setup.actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&setup.actions, out_write.get(), 1);
  posix_spawn_file_actions_adddup2(&setup.actions, err_write.get(), 2);
  // Closing every descriptor from 3 up keeps the test process's other files and sockets out of the
  // child. The dup2 actions run first, so 1 and 2 are already in place.
  posix_spawn_file_actions_addclosefrom_np(&setup.actions, 3);
  // The test runner may block or ignore signals; a plugin starts with the defaults.
  sigset_t none;
  sigemptyset(&none);
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  sigaddset(&stop_signals, SIGPIPE);
  posix_spawnattr_setsigmask(&setup.attributes, &none);
  posix_spawnattr_setsigdefault(&setup.attributes, &stop_signals);
  // Without these flags the mask and the default set above are ignored.
  posix_spawnattr_setflags(&setup.attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  std::vector<std::string> argv = {path};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> argv_pointers = CStrings(argv);
  std::vector<char*> env_pointers = CStrings(environment);
  pid_t pid = -1;
  if (const int rc = posix_spawn(&pid, path.c_str(), &setup.actions, &setup.attributes,
                                 argv_pointers.data(), env_pointers.data());
      rc != 0) {
    return std::unexpected(Error::New("starting " + path + ": " + ErrnoText(rc)));
  }
  // glibc 2.36's <sys/pidfd.h> lacks C linkage for C++, so the system call is made directly.
  tf::UniqueFd pidfd(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));
  // If no pidfd can be had, the child is killed and reaped here so that no unreaped process is
  // left. errno is saved first because kill and waitpid may overwrite it.
  if (!pidfd.valid()) {
    const int saved = errno;
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    return std::unexpected(Error::New("pidfd_open: " + ErrnoText(saved)));
  }
  // Our copies of the write ends go, so that the readers see end-of-file when the child exits.
  out_write.Reset();
  err_write.Reset();
  return std::unique_ptr<ChildProcess>(
      new ChildProcess(pid, std::move(pidfd), std::move(out_read), std::move(err_read)));
}

ChildProcess::ChildProcess(pid_t pid, tf::UniqueFd pidfd, tf::UniqueFd out, tf::UniqueFd err)
    : pid_(pid), pidfd_(std::move(pidfd)) {
  // Each reader owns its descriptor and writes into a Capture member of this object, so the object
  // must outlive both threads. The destructor joins them.
  out_reader_ = std::thread(&ChildProcess::Collect, std::move(out), std::ref(out_));
  err_reader_ = std::thread(&ChildProcess::Collect, std::move(err), std::ref(err_));
}

ChildProcess::~ChildProcess() {
  // Kill normally joins the readers through WaitForExit. JoinReaders covers the case where waitpid
  // failed and they were not joined.
  static_cast<void>(Kill());
  JoinReaders();
}

void ChildProcess::Collect(tf::UniqueFd fd, Capture& capture) {
  std::array<char, 4096> buffer{};
  while (true) {
    const ssize_t n = ::read(fd.get(), buffer.data(), buffer.size());
    // A read interrupted by a signal is retried. Any other error ends the capture like
    // end-of-file.
    if (n < 0 && errno == EINTR) continue;
    const std::lock_guard lock(capture.mutex);
    // ended is set under the lock and waiters are woken, so ReadStdoutLine fails with the partial
    // text instead of waiting out its timeout.
    if (n <= 0) {
      capture.ended = true;
      capture.changed.notify_all();
      return;
    }
    capture.text.append(buffer.data(), static_cast<std::size_t>(n));
    capture.changed.notify_all();
  }
}

void ChildProcess::JoinReaders() {
  if (out_reader_.joinable()) out_reader_.join();
  if (err_reader_.joinable()) err_reader_.join();
}

Result<std::string> ChildProcess::ReadStdoutLine(std::chrono::milliseconds timeout) {
  std::unique_lock lock(out_.mutex);
  std::size_t newline = std::string::npos;
  // The predicate runs before the first wait and after each wake-up. It searches only past
  // consumed, so returned lines are never found again.
  const bool ready = out_.changed.wait_for(lock, timeout, [&] {
    newline = out_.text.find('\n', out_.consumed);
    return newline != std::string::npos || out_.ended;
  });
  // A complete line wins even if the stream has also ended. For example, text "a\nb" with consumed
  // 0 returns "a" and sets consumed to 2. Once ended, the next call fails with partial "b".
  if (newline != std::string::npos) {
    std::string line = out_.text.substr(out_.consumed, newline - out_.consumed);
    out_.consumed = newline + 1;
    return line;
  }
  const std::string partial = out_.text.substr(out_.consumed);
  // ready is false only when the timeout passed with neither a newline nor an end.
  if (!ready) {
    return std::unexpected(Error::New("no line on stdout within " +
                                      std::to_string(timeout.count()) + " ms (partial: \"" +
                                      partial + "\")"));
  }
  return std::unexpected(
      Error::New("stdout ended before a complete line (partial: \"" + partial + "\")"));
}

std::string ChildProcess::Stdout() const {
  const std::lock_guard lock(out_.mutex);
  return out_.text;
}

std::string ChildProcess::Stderr() const {
  const std::lock_guard lock(err_.mutex);
  return err_.text;
}

void ChildProcess::Signal(int signal) const {
  // After reaping, the pid may already name another process, so no signal is sent.
  if (!status_) ::kill(pid_, signal);
}

std::optional<int> ChildProcess::WaitForExit(std::chrono::milliseconds timeout) {
  if (status_) return status_;
  // The pidfd becomes readable when the child exits, which bounds the wait without reaping early.
  pollfd fd{.fd = pidfd_.get(), .events = POLLIN, .revents = 0};
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (true) {
    // The remaining time is recomputed after each EINTR, so retries do not lengthen the total
    // wait. A negative remainder becomes a zero-timeout poll.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    const int ready = ::poll(&fd, 1, static_cast<int>(std::max<long>(left.count(), 0)));
    if (ready > 0) break;
    if (ready < 0 && errno == EINTR) continue;
    // On a timeout or a poll error the child keeps running and status_ stays unset.
    return std::nullopt;
  }
  int raw = 0;
  // waitpid does not block here because the pidfd has already reported the exit.
  if (::waitpid(pid_, &raw, 0) != pid_) return std::nullopt;
  status_ = DecodeStatus(raw);
  // The child is gone, so both pipes reach end-of-file and the captures are complete.
  JoinReaders();
  return status_;
}

int ChildProcess::Kill() {
  // A reaped child is not signalled again; its stored status is returned.
  if (status_) return *status_;
  ::kill(pid_, SIGKILL);
  // SIGKILL cannot be caught, so waiting without a bound is safe.
  return WaitForExit(std::chrono::hours(24)).value_or(-SIGKILL);
}

}  // namespace vantrel::tfclient
