#ifndef VANTREL_HMCSIM_SSH_KNOBS_H_
#define VANTREL_HMCSIM_SSH_KNOBS_H_

// The faults and delays tests ask the server for. Set from the test's thread, read by the
// connection threads.

#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "hmcsim/ssh/server.h"

namespace vantrel::hmcsim {

// What the knobs decide for one exec line when it arrives.
struct LinePlan {
  std::chrono::milliseconds latency{0};
  bool drop_connection = false;
  bool drop_after_running = false;  // run the line, then cut the connection unanswered
  bool hang = false;
  std::optional<ForcedFailure> failure;
};

// Every knob of Server, behind one lock.
class Knobs {
 public:
  void SetLatency(std::chrono::milliseconds latency);
  void AddForcedFailure(ForcedFailure failure);
  void AddHangingCommand(std::string line_prefix);
  void AddConnectionDropper(std::string line_prefix);
  void DropConnectionOnce(std::string line_prefix, Server::DropMoment moment);
  void SetRefuseChannels(bool refuse);
  void SetStalled(bool stalled);
  void Clear();

  // What happens to an exec line arriving now; uses up a one-shot dropper it matches.
  [[nodiscard]] LinePlan PlanFor(std::string_view line);
  // Whether a channel opening now is refused.
  [[nodiscard]] bool RefuseChannels() const;
  // Whether connections must stop reading and answering.
  [[nodiscard]] bool Stalled() const;

 private:
  mutable std::mutex mutex_;
  std::chrono::milliseconds latency_{0};
  std::vector<ForcedFailure> failures_;
  std::vector<std::string> hanging_;
  std::vector<std::string> droppers_;
  std::vector<std::pair<std::string, Server::DropMoment>> one_shot_droppers_;
  bool refuse_channels_ = false;
  bool stalled_ = false;
};

}  // namespace vantrel::hmcsim

#endif  // VANTREL_HMCSIM_SSH_KNOBS_H_
