/*
 * Builds immutable Error nodes shared through shared_ptr, each holding its message and a heap copy
 * of its cause. Is walks that chain by node pointer.
 */
#include "common/error.h"

#include <utility>

namespace vantrel {

Error Error::New(std::string message) {
  return Error(std::make_shared<const Node>(Node{std::move(message), nullptr}));
}

Error Error::Wrapping(std::string message, const Error& cause) {
  return Error(std::make_shared<const Node>(
      Node{std::move(message), std::make_unique<const Error>(cause)}));
}

Error Error::Wrap(std::string_view prefix, const Error& cause) {
  std::string message;
  // The 2 is the ": " separator.
  message.reserve(prefix.size() + 2 + cause.message().size());
  message.append(prefix).append(": ").append(cause.message());
  return Wrapping(std::move(message), cause);
}

bool Is(const Error& err, const Error& target) {
  for (const Error* current = &err; current != nullptr; current = current->cause()) {
    // Node pointers are compared, not text, so copies match but equal messages do not.
    if (current->node_ == target.node_) return true;
  }
  return false;
}

}  // namespace vantrel
