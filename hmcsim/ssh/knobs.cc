/*
 * Holds the faults and delays set from a test's thread behind one mutex, and folds them into a
 * LinePlan for each exec line that a connection thread asks about. The setters append to prefix
 * lists or overwrite flags, and Clear puts every knob back to its default. Every prefix is matched
 * with starts_with against the raw line, so it matches only from the line's first byte. PlanFor is
 * the only reader that changes state, because it uses up a matching one-shot dropper.
 */
#include "hmcsim/ssh/knobs.h"

#include <algorithm>
#include <utility>

namespace vantrel::hmcsim {
namespace {

// An empty list gives false, and an empty prefix matches every line, including an empty one.
bool AnyPrefixOf(const std::vector<std::string>& prefixes, std::string_view line) {
  return std::ranges::any_of(prefixes,
                             [&](const std::string& prefix) { return line.starts_with(prefix); });
}

}  // namespace

void Knobs::SetLatency(std::chrono::milliseconds latency) {
  const std::scoped_lock lock(mutex_);
  latency_ = latency;
}

void Knobs::AddForcedFailure(ForcedFailure failure) {
  const std::scoped_lock lock(mutex_);
  failures_.push_back(std::move(failure));
}

void Knobs::AddHangingCommand(std::string line_prefix) {
  const std::scoped_lock lock(mutex_);
  hanging_.push_back(std::move(line_prefix));
}

void Knobs::AddConnectionDropper(std::string line_prefix) {
  const std::scoped_lock lock(mutex_);
  droppers_.push_back(std::move(line_prefix));
}

void Knobs::DropConnectionOnce(std::string line_prefix, Server::DropMoment moment) {
  const std::scoped_lock lock(mutex_);
  one_shot_droppers_.emplace_back(std::move(line_prefix), moment);
}

void Knobs::SetRefuseChannels(bool refuse) {
  const std::scoped_lock lock(mutex_);
  refuse_channels_ = refuse;
}

void Knobs::SetStalled(bool stalled) {
  const std::scoped_lock lock(mutex_);
  stalled_ = stalled;
}

void Knobs::Clear() {
  const std::scoped_lock lock(mutex_);
  latency_ = std::chrono::milliseconds(0);
  failures_.clear();
  hanging_.clear();
  droppers_.clear();
  one_shot_droppers_.clear();
  refuse_channels_ = false;
  stalled_ = false;
}

LinePlan Knobs::PlanFor(std::string_view line) {
  const std::scoped_lock lock(mutex_);
  // Latency applies to every line alike, while the permanent dropper and hang lists set their flag
  // only when one of their prefixes matches.
  LinePlan plan{.latency = latency_,
                .drop_connection = AnyPrefixOf(droppers_, line),
                .drop_after_running = false,
                .hang = AnyPrefixOf(hanging_, line),
                .failure = std::nullopt};
  // Only the first matching one-shot entry is used up per line, so two DropConnectionOnce calls
  // with prefix "ch" drop two successive lines that start with "ch".
  const auto once = std::ranges::find_if(
      one_shot_droppers_, [&](const auto& dropper) { return line.starts_with(dropper.first); });
  if (once != one_shot_droppers_.end()) {
    (once->second == Server::DropMoment::kBeforeRunning ? plan.drop_connection
                                                        : plan.drop_after_running) = true;
    one_shot_droppers_.erase(once);
  }
  // The earliest added matching failure wins: with "lshmc" added before "lshmc -n", the line
  // "lshmc -n x" gets the "lshmc" outcome.
  for (const ForcedFailure& failure : failures_) {
    if (line.starts_with(failure.line_prefix)) {
      plan.failure = failure;
      break;
    }
  }
  return plan;
}

bool Knobs::RefuseChannels() const {
  const std::scoped_lock lock(mutex_);
  return refuse_channels_;
}

bool Knobs::Stalled() const {
  const std::scoped_lock lock(mutex_);
  return stalled_;
}

}  // namespace vantrel::hmcsim
