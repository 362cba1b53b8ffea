#ifndef VANTREL_TFPLUGIN_TRANSPORT_HANDSHAKE_H_
#define VANTREL_TFPLUGIN_TRANSPORT_HANDSHAKE_H_

// The go-plugin launch contract between Terraform and a plugin process: what the environment
// must hold and the one line the plugin answers with on stdout.

#include <optional>
#include <string>
#include <string_view>

#include "common/error.h"

namespace vantrel::tf {

// Terraform sets this variable to kMagicCookieValue; anyone else starting the binary does not.
inline constexpr std::string_view kMagicCookieKey = "TF_PLUGIN_MAGIC_COOKIE";
// The value Terraform's provider plugins (protocol 5 and 6) agree on.
inline constexpr std::string_view kMagicCookieValue =
    "d602bf8f470bc67ca7faa0386276bbdd4330efaf76d1a219cb4d6991ca9872b2";
// go-plugin's own protocol version, the first handshake field.
inline constexpr int kCoreProtocolVersion = 1;
// The Terraform plugin protocol this server speaks, the second handshake field.
inline constexpr int kAppProtocolVersion = 6;

// Fails, with text meant for a person at a terminal, unless `cookie` (the value of
// TF_PLUGIN_MAGIC_COOKIE) is exactly kMagicCookieValue.
[[nodiscard]] Status CheckMagicCookie(const std::optional<std::string>& cookie);

// Fails unless `versions` (the value of PLUGIN_PROTOCOL_VERSIONS: comma-separated integers in
// any order) offers kAppProtocolVersion. An absent or empty list passes, as with go-plugin,
// which then answers with its only version; entries that are not integers are skipped.
[[nodiscard]] Status CheckProtocolVersions(const std::optional<std::string>& versions);

// Base64 with the standard alphabet, no padding and no line breaks: what Go's
// base64.RawStdEncoding decodes (padding makes Terraform fail with "illegal base64 data").
[[nodiscard]] std::string EncodeBase64RawStd(std::string_view bytes);

// "1|6|unix|<socket_path>|grpc|<base64 cert>\n"; the last field is empty for plain text
// (`cert_der` empty), but its separator stays, as go-plugin prints it.
[[nodiscard]] std::string HandshakeLine(std::string_view socket_path, std::string_view cert_der);

}  // namespace vantrel::tf

#endif  // VANTREL_TFPLUGIN_TRANSPORT_HANDSHAKE_H_
