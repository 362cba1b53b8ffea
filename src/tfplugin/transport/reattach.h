#ifndef VANTREL_TFPLUGIN_TRANSPORT_REATTACH_H_
#define VANTREL_TFPLUGIN_TRANSPORT_REATTACH_H_

// Debug mode's hand-over to Terraform: instead of Terraform starting the provider, a person
// starts it with -debug and tells Terraform where it listens through TF_REATTACH_PROVIDERS.

#include <string>
#include <string_view>

namespace vantrel::tf {

// Where a debug-mode provider serves, as TF_REATTACH_PROVIDERS describes it.
struct ReattachTarget {
  std::string provider_address;  // the required_providers source, e.g. registry.terraform.io/a/b
  int pid = 0;
  std::string socket_path;
};

// The JSON object Terraform reads from TF_REATTACH_PROVIDERS: plain gRPC, protocol 6 and
// Test=true, so that Terraform never shuts the process down or kills it.
[[nodiscard]] std::string ReattachJson(const ReattachTarget& target);

// `text` as one single-quoted POSIX shell word; a quote inside becomes '"'"'.
[[nodiscard]] std::string ShellSingleQuote(std::string_view text);

// The text printed on stdout in debug mode, with the shell line
// TF_REATTACH_PROVIDERS='<json>' on a line of its own.
[[nodiscard]] std::string DebugInstructions(const ReattachTarget& target);

}  // namespace vantrel::tf

#endif  // VANTREL_TFPLUGIN_TRANSPORT_REATTACH_H_
