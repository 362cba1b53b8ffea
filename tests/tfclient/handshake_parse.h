#ifndef VANTREL_TESTS_TFCLIENT_HANDSHAKE_PARSE_H_
#define VANTREL_TESTS_TFCLIENT_HANDSHAKE_PARSE_H_

// The client half of the go-plugin handshake: reading the plugin's first stdout line the way
// Terraform's plugin client does, with its error texts.

#include <string>
#include <string_view>

#include "common/error.h"

namespace vantrel::tfclient {

// The accepted contents of a handshake line.
struct Handshake {
  int core_version = 0;
  int protocol_version = 0;
  std::string network;             // "unix" or "tcp"
  std::string address;             // socket path or host:port
  std::string protocol;            // "grpc" (Terraform allows nothing else)
  std::string server_cert_base64;  // field 5 as printed; empty when absent
  std::string server_cert_der;     // decoded; empty unless field 5 is longer than 50 characters
};

// Parses `line` as go-plugin's client does: whitespace trimmed, split on '|', at least four
// fields, core version 1, protocol version one Terraform offers (5 or 6), network unix or tcp,
// protocol grpc, and field 5 (when longer than 50 characters) decoding as unpadded standard
// base64 to one DER certificate with nothing after it.
[[nodiscard]] Result<Handshake> ParseHandshakeLine(std::string_view line);

// Go's base64.RawStdEncoding: standard alphabet, no '=' padding (which is an error, as are
// other characters); CR and LF are skipped.
[[nodiscard]] Result<std::string> DecodeBase64RawStd(std::string_view text);

}  // namespace vantrel::tfclient

#endif  // VANTREL_TESTS_TFCLIENT_HANDSHAKE_PARSE_H_
