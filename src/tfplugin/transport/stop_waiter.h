#ifndef VANTREL_TFPLUGIN_TRANSPORT_STOP_WAITER_H_
#define VANTREL_TFPLUGIN_TRANSPORT_STOP_WAITER_H_

// How a serving plugin process learns that it should stop, without signal handlers or global
// flags: the stop signals are blocked and read from a signalfd, and a request from another
// thread arrives through an eventfd, both by one waiting thread.

#include <memory>

#include "common/error.h"
#include "tfplugin/transport/unique_fd.h"

namespace vantrel::tf {

// What ended the wait.
enum class StopReason {
  kRequested,  // RequestStop(), e.g. from GRPCController.Shutdown
  kTerminate,  // SIGTERM
  kInterrupt,  // SIGINT, only when interrupts stop the server (debug mode)
};

// Waits for the first of SIGTERM, SIGINT (when `interrupt_stops`) or RequestStop().
class StopWaiter {
 public:
  // Blocks SIGTERM (and SIGINT when `interrupt_stops`) in the calling thread, so that threads
  // started afterwards inherit the mask and only Wait() ever takes those signals; call it
  // before any other thread exists. When `interrupt_stops` is false SIGINT is ignored
  // instead: Ctrl-C in Terraform's terminal reaches the plugin too, and Terraform answers it
  // with StopProvider, not by wanting the process gone. The mask stays after destruction, so
  // that a late SIGTERM cannot kill a process that is already on its way out.
  [[nodiscard]] static Result<std::unique_ptr<StopWaiter>> Create(bool interrupt_stops);

  // Wakes Wait() with kRequested. Safe from any thread, any number of times.
  void RequestStop() const;

  // Blocks until a stop signal arrives or RequestStop() was called.
  [[nodiscard]] Result<StopReason> Wait() const;

 private:
  StopWaiter(UniqueFd signals, UniqueFd requests)
      : signals_(std::move(signals)), requests_(std::move(requests)) {}

  UniqueFd signals_;
  UniqueFd requests_;
};

}  // namespace vantrel::tf

#endif  // VANTREL_TFPLUGIN_TRANSPORT_STOP_WAITER_H_
