/*
 * Tests ParseHandshakeLine against a table of lines that Terraform's client accepts or rejects. It
 * also checks that an accepted line keeps its fields and the decoded certificate. CertificateField
 * turns a freshly generated certificate's PEM into the unpadded base64 a plugin prints in field 6,
 * so the certificate cases decode real DER.
 */
#include "tfclient/handshake_parse.h"

#include <gtest/gtest.h>

#include <string>

#include "tfclient/client_certificate.h"

namespace vantrel::tfclient {
namespace {

// A real certificate's DER as unpadded standard base64, to build handshake lines from.
std::string CertificateField() {
  auto certificate = GenerateClientCertificate();
  EXPECT_TRUE(certificate);
  std::string body;
  std::string_view pem = certificate->cert_pem;
  // Starts after the first newline to skip the PEM header line and stops at the footer line. The
  // base64 body lines are joined without their newlines.
  for (std::size_t start = pem.find('\n') + 1; start < pem.size();) {
    const std::size_t end = pem.find('\n', start);
    const std::string_view line = pem.substr(start, end - start);
    if (line.starts_with("-----")) break;
    body += line;
    start = end + 1;
  }
  while (body.ends_with("=")) body.pop_back();
  return body;
}

TEST(ParseHandshakeLineTest, RejectsWhatTerraformRejects) {
  const std::string cert = CertificateField();
  // Swaps '+' and '/' for the URL-safe '-' and '_'. If the certificate contains neither, the copy
  // equals the original and the check at the end is skipped.
  std::string url_alphabet = cert;
  for (char& c : url_alphabet) c = c == '+' ? '-' : (c == '/' ? '_' : c);
  const bool has_url_only_characters = url_alphabet != cert;
  struct Case {
    std::string line;
    const char* error;  // nullptr: accepted
  };
  // Sixty '*' characters fail inside the decoder. Sixty 'A' characters decode to 45 zero bytes and
  // fail as DER instead. Both are over the 50-character threshold.
  const Case cases[] = {
      {"1|6|unix|/tmp/plugin1|grpc|" + cert, nullptr},
      {"1|6|unix|/tmp/plugin1|grpc|" + cert + "\r\n", nullptr},  // trimmed
      {"1|5|unix|/tmp/plugin1|grpc|" + cert, nullptr},           // protocol 5 is offered too
      {"1|6|unix|/tmp/plugin1|grpc|", nullptr},                  // plain text
      {"1|6|unix|/tmp/plugin1|grpc|shortgarbage", nullptr},      // 50 characters or fewer: ignored
      {"1|6|unix|/tmp/plugin1|grpc|" + cert + "==", "illegal base64 data"},
      {"1|6|unix|/tmp/plugin1|grpc|" + std::string(60, '*'), "illegal base64 data"},
      {"1|6|unix|/tmp/plugin1|grpc|" + std::string(60, 'A'), "error parsing server cert"},
      {"hello from the plugin", "Unrecognized remote plugin message"},
      {"1|6|unix", "Unrecognized remote plugin message"},
      {"2|6|unix|/tmp/plugin1|grpc|", "Incompatible core API version"},
      {"x|6|unix|/tmp/plugin1|grpc|", "Error parsing core protocol version"},
      {"1|4|unix|/tmp/plugin1|grpc|", "Incompatible API version"},
      {"1|6|udp|/tmp/plugin1|grpc|", "Unknown address type"},
      {"1|6|unix|/tmp/plugin1", "Unsupported plugin protocol \"netrpc\""},
      {"1|6|unix|/tmp/plugin1|netrpc|", "Unsupported plugin protocol"},
  };
  for (const Case& c : cases) {
    const Result<Handshake> parsed = ParseHandshakeLine(c.line);
    if (c.error == nullptr) {
      // gtest evaluates the streamed operands only when the expectation fails, so error() is read
      // only from a failed result.
      EXPECT_TRUE(parsed) << c.line << ": " << parsed.error().message();
    } else {
      ASSERT_FALSE(parsed) << c.line;
      // Matching is by substring, so each entry gives only a distinctive part of the message.
      EXPECT_NE(parsed.error().message().find(c.error), std::string::npos)
          << c.line << ": " << parsed.error().message();
    }
  }
  if (has_url_only_characters) {
    EXPECT_FALSE(ParseHandshakeLine("1|6|unix|/tmp/plugin1|grpc|" + url_alphabet));
  }
}

TEST(ParseHandshakeLineTest, KeepsTheFieldsAndTheDecodedCertificate) {
  const std::string cert = CertificateField();
  const Result<Handshake> parsed = ParseHandshakeLine("1|6|unix|/tmp/plugin1|grpc|" + cert);
  ASSERT_TRUE(parsed) << parsed.error().message();
  EXPECT_EQ(parsed->network, "unix");
  EXPECT_EQ(parsed->address, "/tmp/plugin1");
  EXPECT_EQ(parsed->server_cert_base64, cert);
  // Unpadded base64 of n symbols decodes to floor(n*3/4) bytes: 6 symbols give 4 bytes.
  EXPECT_EQ(parsed->server_cert_der.size(), cert.size() * 3 / 4);
}

}  // namespace
}  // namespace vantrel::tfclient
