#ifndef VANTREL_COMMON_ERROR_H_
#define VANTREL_COMMON_ERROR_H_

#include <expected>
#include <memory>
#include <string>
#include <string_view>

namespace vantrel {

// An error value in the style of Go's wrapped errors: a message and an optional cause.
//
// The message already holds the cause's text where the wrapping format put it
// ("failed to get LPAR x on y: <cause text>"), so `message()` is the whole text. Identity
// is kept through copies: `Is(err, sentinel)` is true when `sentinel` (or a copy of it) is
// `err` itself or anywhere in its cause chain. Errors are immutable and cheap to copy.
class [[nodiscard]] Error {
 public:
  // A new error with no cause (Go's errors.New).
  static Error New(std::string message);

  // An error whose full text is `message` and whose cause is `cause` (Go's fmt.Errorf with
  // one %w). The caller builds `message` so that it contains `cause.message()` where %w stood.
  static Error Wrapping(std::string message, const Error& cause);

  // "<prefix>: <cause text>" wrapping `cause`: the common "what failed: %w" form.
  static Error Wrap(std::string_view prefix, const Error& cause);

  [[nodiscard]] const std::string& message() const { return node_->message; }

  // The wrapped cause, or nullptr.
  [[nodiscard]] const Error* cause() const { return node_->cause.get(); }

  // True when `target` is this error or one of its causes.
  friend bool Is(const Error& err, const Error& target);

 private:
  struct Node {
    std::string message;
    std::unique_ptr<const Error> cause;
  };
  explicit Error(std::shared_ptr<const Node> node) : node_(std::move(node)) {}

  std::shared_ptr<const Node> node_;
};

// True when `target` is `err` itself or one of its causes (Go's errors.Is).
[[nodiscard]] bool Is(const Error& err, const Error& target);

// The result of an operation that yields a value or an error.
template <typename T>
using Result = std::expected<T, Error>;

// The result of an operation that yields only success or an error.
using Status = std::expected<void, Error>;

// The success value of a Status, for `return Ok();`.
[[nodiscard]] inline Status Ok() { return {}; }

}  // namespace vantrel

#endif  // VANTREL_COMMON_ERROR_H_
