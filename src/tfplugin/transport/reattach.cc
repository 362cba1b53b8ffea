#include "tfplugin/transport/reattach.h"

#include <nlohmann/json.hpp>

#include "tfplugin/transport/handshake.h"

namespace vantrel::tf {

std::string ReattachJson(const ReattachTarget& target) {
  // Insertion order keeps the printed object in the order people know from other providers.
  nlohmann::ordered_json entry;
  entry["Protocol"] = "grpc";
  entry["ProtocolVersion"] = kAppProtocolVersion;
  entry["Pid"] = target.pid;
  entry["Test"] = true;
  entry["Addr"] = {{"Network", "unix"}, {"String", target.socket_path}};
  nlohmann::ordered_json root;
  root[target.provider_address] = std::move(entry);
  // Replacement keeps a stray invalid UTF-8 byte in a path from throwing.
  return root.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string ShellSingleQuote(std::string_view text) {
  std::string quoted = "'";
  for (const char c : text) {
    if (c == '\'') {
      quoted += R"('"'"')";
    } else {
      quoted += c;
    }
  }
  quoted += '\'';
  return quoted;
}

std::string DebugInstructions(const ReattachTarget& target) {
  return "Provider started in debug mode. To attach Terraform or OpenTofu to it, set "
         "TF_REATTACH_PROVIDERS in the shell that runs them:\n"
         "\n"
         "\tTF_REATTACH_PROVIDERS=" +
         ShellSingleQuote(ReattachJson(target)) +
         "\n"
         "\n"
         "Stop the provider with Ctrl-C (SIGINT) or SIGTERM.\n";
}

}  // namespace vantrel::tf
