/*
 * Checks the two environment variables that go-plugin's client sets before a plugin may serve, and
 * builds the single stdout line that tells Terraform where to connect. The two checks return a
 * Status for the caller to act on. HandshakeLine calls EncodeBase64RawStd to fill its last field
 * with the server certificate. None of the functions keep state.
 */
#include "tfplugin/transport/handshake.h"

#include <openssl/evp.h>

#include <charconv>

namespace vantrel::tf {
namespace {

// Strips only spaces and tabs from both ends. An all-blank entry such as " " becomes empty, and
// from_chars then rejects it.
std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

}  // namespace

Status CheckMagicCookie(const std::optional<std::string>& cookie) {
  if (cookie && *cookie == kMagicCookieValue) return Ok();
  return std::unexpected(Error::New(
      "This binary is a plugin for Terraform (and OpenTofu). It is not meant to be run by hand:\n"
      "run terraform or tofu, which start it when a configuration needs it.\n"
      "To debug the provider, run it with the -debug option and follow the instructions it "
      "prints."));
}

Status CheckProtocolVersions(const std::optional<std::string>& versions) {
  if (!versions || versions->empty()) return Ok();
  std::string_view rest = *versions;
  // Walks the entries left to right and returns at the first match. For "x,6", "x" fails to parse,
  // rest becomes "6", and that entry parses and matches.
  while (true) {
    const std::size_t comma = rest.find(',');
    const std::string_view entry = Trim(rest.substr(0, comma));
    int version = 0;
    // Requiring end to reach the entry's end rejects partial parses: "6.0" stops at '.'. "56"
    // parses whole but as 56, and "-6" parses as -6, so both fail the comparison.
    const auto [end, error] = std::from_chars(entry.data(), entry.data() + entry.size(), version);
    if (error == std::errc() && end == entry.data() + entry.size() &&
        version == kAppProtocolVersion) {
      return Ok();
    }
    // An npos comma means this was the last entry, since substr(0, npos) already took the rest of
    // the string.
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return std::unexpected(Error::New("the plugin client offers protocol versions \"" + *versions +
                                    "\", but this provider speaks only protocol " +
                                    std::to_string(kAppProtocolVersion) +
                                    " (Terraform 1.0 or later, OpenTofu)"));
}

std::string EncodeBase64RawStd(std::string_view bytes) {
  // EVP_EncodeBlock writes 4 characters per started 3 bytes plus a terminating NUL.
  std::string encoded(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(encoded.data()),
                                     reinterpret_cast<const unsigned char*>(bytes.data()),
                                     static_cast<int>(bytes.size()));
  // EVP_EncodeBlock returns the length without the NUL, so resizing drops it. The loop after this
  // then strips the one or two '=' pads; "f" gives "Zg==", then "Zg".
  encoded.resize(static_cast<std::size_t>(length));
  while (!encoded.empty() && encoded.back() == '=') encoded.pop_back();
  return encoded;
}

std::string HandshakeLine(std::string_view socket_path, std::string_view cert_der) {
  std::string line =
      std::to_string(kCoreProtocolVersion) + "|" + std::to_string(kAppProtocolVersion) + "|unix|";
  line += socket_path;
  line += "|grpc|";
  if (!cert_der.empty()) line += EncodeBase64RawStd(cert_der);
  line += '\n';
  return line;
}

}  // namespace vantrel::tf
