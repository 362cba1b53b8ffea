/*
 * Parses the first stdout line of a go-plugin plugin into a Handshake, with the checks and error
 * texts of Terraform's plugin client. ParseHandshakeLine trims and splits the line. It then checks
 * each field in order (core version, protocol version, network, protocol, certificate) and returns
 * at the first failure, so that order decides which error a caller sees. A certificate field
 * longer than 50 characters goes through DecodeBase64RawStd, and then OpenSSL must parse it as
 * exactly one DER certificate.
 */
#include "tfclient/handshake_parse.h"

#include <openssl/x509.h>

#include <charconv>
#include <vector>

#include "tfplugin/transport/openssl_handles.h"

namespace vantrel::tfclient {
namespace {

std::string_view TrimSpace(std::string_view text) {
  constexpr std::string_view kSpace = " \t\r\n\v\f";
  const auto first = text.find_first_not_of(kSpace);
  // Empty or all-whitespace input yields an empty view, so no length is computed from npos.
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

// Always yields at least one part: "a||b" gives "a", "", "b", and text without the separator gives
// one part holding all of it.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  while (true) {
    const std::size_t at = text.find(separator);
    parts.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return parts;
    text.remove_prefix(at + 1);
  }
}

// Go's strconv.Atoi: optional sign, decimal digits, nothing else.
Result<int> Atoi(std::string_view text) {
  int value = 0;
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  // from_chars accepts a leading '-' but not '+', so the plus is skipped by hand and "+7" parses
  // as 7.
  if (begin != end && *begin == '+') ++begin;
  const auto [stop, error] = std::from_chars(begin, end, value);
  // Out-of-range values fail through the error code and trailing characters such as "5x" fail
  // through stop != end. The message quotes the whole input as Go does.
  if (error != std::errc() || stop != end || text.empty()) {
    return std::unexpected(
        Error::New("strconv.Atoi: parsing \"" + std::string(text) + "\": invalid syntax"));
  }
  return value;
}

// Maps a character of the standard base64 alphabet to its 6-bit value, and everything else,
// including '=', '-' and '_', to -1.
int Base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

Status CheckCertificate(const std::string& der) {
  const auto* data = reinterpret_cast<const unsigned char*>(der.data());
  const unsigned char* cursor = data;
  // d2i_X509 advances cursor past the bytes it consumed, and the trailing-data check below relies
  // on that.
  const tf::ssl::Certificate cert(d2i_X509(nullptr, &cursor, static_cast<long>(der.size())));
  // A failed parse reports OpenSSL's queued error text.
  if (!cert) return std::unexpected(Error::New("x509: " + tf::ssl::TakeErrorText()));
  // Bytes left after one complete certificate are rejected, so the field must hold exactly one DER
  // structure.
  if (cursor != data + der.size()) return std::unexpected(Error::New("x509: trailing data"));
  return Ok();
}

}  // namespace

Result<std::string> DecodeBase64RawStd(std::string_view text) {
  std::string decoded;
  // bits collects symbols 6 bits at a time. High bits shifted out of the unsigned int are lost
  // without effect, because only the low bit_count + 8 bits are ever read.
  unsigned int bits = 0;
  int bit_count = 0;
  std::size_t symbols = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // CR and LF are not counted as symbols, but error positions still index the raw text, line
    // breaks included.
    if (c == '\r' || c == '\n') continue;
    const int value = Base64Value(c);
    if (value < 0) {
      return std::unexpected(Error::New("illegal base64 data at input byte " + std::to_string(i)));
    }
    ++symbols;
    bits = (bits << 6) | static_cast<unsigned int>(value);
    bit_count += 6;
    // Whenever 8 or more bits are pending, the top 8 go out. For "TWFu": T leaves 6 bits, W makes
    // 12 and emits 'M', F makes 10 and emits 'a', u makes 8 and emits 'n'.
    if (bit_count >= 8) {
      bit_count -= 8;
      decoded.push_back(static_cast<char>((bits >> bit_count) & 0xFF));
    }
  }
  // One symbol alone carries only 6 bits: not a whole byte.
  if (symbols % 4 == 1) {
    // Remainders 2 and 3 end on 1 or 2 whole bytes and are accepted, and their leftover bits are
    // dropped. For remainder 1 the reported position is the length of the raw text.
    return std::unexpected(
        Error::New("illegal base64 data at input byte " + std::to_string(text.size())));
  }
  return decoded;
}

Result<Handshake> ParseHandshakeLine(std::string_view raw_line) {
  const std::string_view line = TrimSpace(raw_line);
  // Fewer than four fields means the line is not a handshake at all, such as a log line printed
  // first.
  const std::vector<std::string_view> parts = Split(line, '|');
  if (parts.size() < 4) {
    return std::unexpected(Error::New("Unrecognized remote plugin message: " + std::string(line)));
  }
  Handshake handshake;
  auto core = Atoi(parts[0]);
  if (!core)
    return std::unexpected(Error::Wrap("Error parsing core protocol version", core.error()));
  // The message echoes the field as printed, not the parsed number.
  if (*core != 1) {
    return std::unexpected(Error::New(
        "Incompatible core API version with plugin. Plugin version: " + std::string(parts[0]) +
        ", Core version: 1"));
  }
  handshake.core_version = *core;
  auto version = Atoi(parts[1]);
  if (!version) {
    return std::unexpected(Error::Wrap("Error parsing protocol version", version.error()));
  }
  if (*version != 5 && *version != 6) {
    return std::unexpected(Error::New("Incompatible API version with plugin. Plugin version: " +
                                      std::to_string(*version) + ", Client versions: [5 6]"));
  }
  handshake.protocol_version = *version;
  if (parts[2] != "unix" && parts[2] != "tcp") {
    return std::unexpected(Error::New("Unknown address type: " + std::string(parts[2])));
  }
  // Network and address are kept as printed; the address is not checked here.
  handshake.network = parts[2];
  handshake.address = parts[3];
  // A line without the protocol field means go-plugin's legacy net/rpc.
  handshake.protocol = parts.size() >= 5 ? std::string(parts[4]) : "netrpc";
  // A missing protocol field therefore fails here, with "netrpc" in the message.
  if (handshake.protocol != "grpc") {
    return std::unexpected(Error::New("Unsupported plugin protocol \"" + handshake.protocol +
                                      "\". Supported: [grpc]"));
  }
  // Fields after the sixth are ignored.
  if (parts.size() >= 6) handshake.server_cert_base64 = parts[5];
  // Values of 50 characters or fewer, the empty field included, stay as text and are never
  // decoded, which leaves server_cert_der empty.
  if (handshake.server_cert_base64.size() > 50) {
    auto der = DecodeBase64RawStd(handshake.server_cert_base64);
    if (!der) return std::unexpected(Error::Wrap("error parsing server cert", der.error()));
    if (auto status = CheckCertificate(*der); !status) {
      return std::unexpected(Error::Wrap("error parsing server cert", status.error()));
    }
    handshake.server_cert_der = std::move(*der);
  }
  return handshake;
}

}  // namespace vantrel::tfclient
