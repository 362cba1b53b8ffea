/*
 * Builds StopWaiter's two descriptors and waits on them: Create blocks the stop signals and opens
 * a signalfd and an eventfd, RequestStop adds to the eventfd counter, and Wait polls both until
 * one is readable.
 */
#include "tfplugin/transport/stop_waiter.h"

#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdint>

#include "common/env.h"

namespace vantrel::tf {

Result<std::unique_ptr<StopWaiter>> StopWaiter::Create(bool interrupt_stops) {
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGTERM);
  if (interrupt_stops) {
    sigaddset(&stop_signals, SIGINT);
  } else {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    if (sigaction(SIGINT, &ignore, nullptr) != 0) {
      return std::unexpected(Error::New("ignoring SIGINT: " + ErrnoText(errno)));
    }
  }
  // pthread_sigmask reports failure as its return value and leaves errno alone, hence rc. The mask
  // must be in place before signalfd, or a signal arriving meanwhile would still take its default
  // action.
  if (const int rc = pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr); rc != 0) {
    return std::unexpected(Error::New("blocking the stop signals: " + ErrnoText(rc)));
  }
  UniqueFd signals(signalfd(-1, &stop_signals, SFD_CLOEXEC));
  if (!signals.valid()) {
    return std::unexpected(Error::New("creating the signal descriptor: " + ErrnoText(errno)));
  }
  UniqueFd requests(eventfd(0, EFD_CLOEXEC));
  if (!requests.valid()) {
    return std::unexpected(Error::New("creating the stop event: " + ErrnoText(errno)));
  }
  return std::unique_ptr<StopWaiter>(new StopWaiter(std::move(signals), std::move(requests)));
}

void StopWaiter::RequestStop() const {
  const std::uint64_t one = 1;
  // The counter cannot overflow in practice and a failed write leaves SIGTERM as the way out.
  [[maybe_unused]] const ssize_t written = ::write(requests_.get(), &one, sizeof one);
}

Result<StopReason> StopWaiter::Wait() const {
  std::array<pollfd, 2> fds = {pollfd{.fd = signals_.get(), .events = POLLIN, .revents = 0},
                               pollfd{.fd = requests_.get(), .events = POLLIN, .revents = 0}};
  while (true) {
    // A timeout of -1 waits without limit; EINTR only restarts the poll.
    if (::poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) continue;
      return std::unexpected(Error::New("waiting for a stop signal: " + ErrnoText(errno)));
    }
    if ((fds[0].revents & POLLIN) != 0) {
      signalfd_siginfo info{};
      // A short or failed read falls through and the loop polls again. When both descriptors are
      // ready, the signal wins.
      if (::read(signals_.get(), &info, sizeof info) == sizeof info) {
        return info.ssi_signo == SIGINT ? StopReason::kInterrupt : StopReason::kTerminate;
      }
    }
    // The eventfd is never read, so its counter stays above zero and a later Wait returns
    // kRequested at once.
    if ((fds[1].revents & POLLIN) != 0) return StopReason::kRequested;
  }
}

}  // namespace vantrel::tf
