#include "consoleclient/session/secret_mask.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "consoleclient/readers/quote.h"
#include "consoleclient/session/errors.h"

namespace vantrel::console {
namespace {

// The forms of `secret`, longest first, so that a quoted form is masked whole before the
// bare secret inside it.
std::vector<std::string> secretForms(std::string_view secret) {
  std::vector<std::string> forms = {quoteArg(secret), escapeForDoubleQuotes(secret),
                                    std::string(secret)};
  std::ranges::sort(forms,
                    [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
  const auto [first, last] = std::ranges::unique(forms);
  forms.erase(first, last);
  return forms;
}

// `text` with every occurrence of each form replaced by the mask.
std::string masked(std::string text, const std::vector<std::string>& forms) {
  for (const std::string& form : forms) {
    for (std::size_t at = text.find(form); at != std::string::npos;
         at = text.find(form, at + kSecretMask.size())) {
      text.replace(at, form.size(), kSecretMask);
    }
  }
  return text;
}

bool isSentinel(const Error& error) {
  for (const Error* sentinel :
       {&ErrNotConnected(), &ErrAlreadyConnected(), &ErrNoAuthMethod(), &ErrInvalidConfig(),
        &ErrCommandFailed(), &ErrCommandOutcomeUnknown()}) {
    if (error.cause() == nullptr && Is(error, *sentinel)) return true;
  }
  return false;
}

// The masked copy of `error`, or nullopt when no link of its chain holds a form of the
// secret. Untouched links below a changed one are shared, so they keep their identity and
// every sentinel among them stays detectable.
std::optional<Error> maskChain(const Error& error, const std::vector<std::string>& forms) {
  // A sentinel's text is the library's own, fixed and public: it is kept whatever it holds,
  // so that Is() still finds it.
  if (isSentinel(error)) return std::nullopt;
  std::string text = masked(error.message(), forms);
  const Error* cause = error.cause();
  std::optional<Error> new_cause = cause == nullptr ? std::nullopt : maskChain(*cause, forms);
  if (text == error.message() && !new_cause) return std::nullopt;
  if (cause == nullptr) return Error::New(std::move(text));
  return Error::Wrapping(std::move(text), new_cause ? *new_cause : *cause);
}

}  // namespace

Error maskSecret(const Error& error, std::string_view secret) {
  if (secret.empty()) return error;
  return maskChain(error, secretForms(secret)).value_or(error);
}

std::string maskSecretInText(std::string_view text, std::string_view secret) {
  if (secret.empty()) return std::string(text);
  return masked(std::string(text), secretForms(secret));
}

}  // namespace vantrel::console
