// The test server started as Terraform starts a plugin: what it refuses before the handshake,
// and the handshake line it prints when it serves.

#include <gtest/gtest.h>
#include <openssl/x509v3.h>

#include <ctime>
#include <string>
#include <vector>

#include "tfclient/child_process.h"
#include "tfclient/client_certificate.h"
#include "tfclient/plugin_process.h"
#include "tfplugin/transport/transport_test_support.h"

namespace vantrel::tf {
namespace {

using std::chrono::seconds;
using tfclient::ChildProcess;
using tfclient::EnvOverrides;
using tfclient::PluginProcess;

// Empty fields are kept. For "1|6", the first find is at 1 and pushes "1", then the find from 2
// returns npos and substr(2, npos - 2) is clamped to the end, pushing "6". A trailing separator
// yields a final empty string.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = text.find(separator, start);
    parts.push_back(text.substr(start, at - start));
    if (at == std::string::npos) return parts;
    start = at + 1;
  }
}

TEST(TransportLaunchTest, RefusesToServeWithAReasonOnStderrAndNothingOnStdout) {
  auto certificate = tfclient::GenerateClientCertificate();
  ASSERT_TRUE(certificate);
  // Used only as a parent for paths that do not exist or that contain '|'.
  const testing::TempDir empty_dir;
  // "/tmp/" plus 110 characters is 115 bytes before the socket's file name is added, more than the
  // 108-byte sun_path of a Linux unix socket address.
  const std::string long_dir = "/tmp/" + std::string(110, 'd');
  struct Case {
    const char* name;
    std::vector<std::string> environment;
    const char* stderr_text;
  };
  // With PATH as its only variable, this environment has neither the cookie nor a client
  // certificate.
  const Case cases[] = {
      {"started by hand", {"PATH=/usr/bin:/bin"}, "not meant to be run by hand"},
      {"cookie of another program",
       tfclient::TerraformEnvironment(certificate->cert_pem, {{"TF_PLUGIN_MAGIC_COOKIE", "nope"}}),
       "not meant to be run by hand"},
      {"client offers protocol 5 only",
       tfclient::TerraformEnvironment(certificate->cert_pem, {{"PLUGIN_PROTOCOL_VERSIONS", "5"}}),
       "speaks only protocol 6"},
      {"client certificate is not PEM", tfclient::TerraformEnvironment("not a certificate"),
       "PLUGIN_CLIENT_CERT"},
      {"client certificate is a key", tfclient::TerraformEnvironment(certificate->key_pem),
       "PLUGIN_CLIENT_CERT"},
      {"socket directory too long for a unix socket",
       tfclient::TerraformEnvironment(certificate->cert_pem,
                                      {{"PLUGIN_UNIX_SOCKET_DIR", long_dir}}),
       "PLUGIN_UNIX_SOCKET_DIR"},
      {"socket directory that would break the handshake line",
       tfclient::TerraformEnvironment(certificate->cert_pem,
                                      {{"PLUGIN_UNIX_SOCKET_DIR", empty_dir.path() + "/a|b"}}),
       "handshake line"},
      {"socket directory missing",
       tfclient::TerraformEnvironment(certificate->cert_pem,
                                      {{"PLUGIN_UNIX_SOCKET_DIR", empty_dir.path() + "/gone"}}),
       "cannot create a socket name"},
  };
  // Each case must exit with 1, print nothing on stdout (which Terraform reads only for the
  // handshake line) and name the problem on stderr.
  for (const Case& c : cases) {
    auto child = ChildProcess::Spawn(testing::TestServerPath(), {}, c.environment);
    ASSERT_TRUE(child) << child.error().message();
    // WaitForExit yields no value on timeout, and that also fails this comparison.
    EXPECT_EQ((*child)->WaitForExit(seconds(60)), 1) << c.name;
    EXPECT_EQ((*child)->Stdout(), "") << c.name;
    EXPECT_NE((*child)->Stderr().find(c.stderr_text), std::string::npos)
        << c.name << ": " << (*child)->Stderr();
  }
}

TEST(TransportLaunchTest, HandshakeLineCarriesACertificateGoAccepts) {
  auto plugin = PluginProcess::Start(testing::TestServerPath());
  ASSERT_TRUE(plugin) << plugin.error().message();
  // Stdout here holds only the handshake line that Start has already read.
  const std::string printed = (*plugin)->process().Stdout();
  ASSERT_TRUE(printed.ends_with("\n")) << printed;
  // The trailing newline is dropped before splitting so it cannot end up in the certificate field.
  // The six fields are the go-plugin core version, the protocol version, the network, the address,
  // the protocol and the base64 certificate.
  const std::vector<std::string> fields = Split(printed.substr(0, printed.size() - 1), '|');
  ASSERT_EQ(fields.size(), 6U) << printed;
  EXPECT_EQ(fields[0], "1");
  EXPECT_EQ(fields[1], "6");
  EXPECT_EQ(fields[2], "unix");
  EXPECT_TRUE(fields[3].starts_with("/")) << fields[3];
  EXPECT_EQ(fields[4], "grpc");
  // A loose lower bound; any DER certificate encodes to far more than 50 characters.
  EXPECT_GT(fields[5].size(), 50U);
  // The URL-safe '-' and '_' and the padding '=' all fail this check.
  EXPECT_EQ(fields[5].find_first_not_of(
                "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"),
            std::string::npos)
      << "only the standard alphabet, no padding: " << fields[5];

  // server_cert_der is the handshake's decoded last field; ParseDer gives null when it is not a
  // DER certificate.
  const ssl::Certificate cert = testing::ParseDer((*plugin)->handshake().server_cert_der);
  ASSERT_TRUE(cert);
  EXPECT_EQ(X509_get_version(cert.get()), X509_VERSION_3);
  // Go matches the host name against the SAN only, never the CN.
  EXPECT_EQ(
      X509_check_host(cert.get(), "localhost", 0, X509_CHECK_FLAG_NEVER_CHECK_SUBJECT, nullptr), 1);
  // An EKU without serverAuth makes Go fail with "incompatible key usage".
  EXPECT_NE(X509_get_extended_key_usage(cert.get()) & XKU_SSL_SERVER, 0U);
  // Go 1.23 and later reject negative serials; 16 bytes at most, like go-plugin's own.
  const ASN1_INTEGER* serial = X509_get0_serialNumber(cert.get());
  // OpenSSL tags a negative integer as V_ASN1_NEG_INTEGER, so the plain type means the serial is
  // not negative.
  EXPECT_EQ(ASN1_STRING_type(serial), V_ASN1_INTEGER) << "serial is negative";
  // The length counts content bytes. A positive 127-bit serial has its top bit clear in 16 bytes,
  // so it needs no extra leading zero byte and fits this limit.
  EXPECT_LE(ASN1_STRING_length(serial), 16);
  std::time_t now = std::time(nullptr);
  // notBefore must not lie after now, and notAfter must not lie before it.
  EXPECT_LE(X509_cmp_time(X509_get0_notBefore(cert.get()), &now), 0);
  EXPECT_GE(X509_cmp_time(X509_get0_notAfter(cert.get()), &now), 0);
  // Self-signed: the certificate is its own root in Terraform's trust pool.
  EXPECT_EQ(X509_verify(cert.get(), X509_get0_pubkey(cert.get())), 1);
  // X509_verify checks the signature with the certificate's own key; this call also requires the
  // issuer name to match the subject.
  EXPECT_EQ(X509_check_issued(cert.get(), cert.get()), X509_V_OK);
}

TEST(TransportLaunchTest, SocketGoesWhereTheEnvironmentSays) {
  const testing::TempDir socket_dir;
  const testing::TempDir tmp_dir;
  struct Case {
    const char* name;
    EnvOverrides environment;
    std::string directory;
  };
  // The lookup order is PLUGIN_UNIX_SOCKET_DIR, then TMPDIR, then /tmp. An empty
  // PLUGIN_UNIX_SOCKET_DIR counts as unset.
  const Case cases[] = {
      {"PLUGIN_UNIX_SOCKET_DIR wins over TMPDIR",
       {{"PLUGIN_UNIX_SOCKET_DIR", socket_dir.path()}, {"TMPDIR", tmp_dir.path()}},
       socket_dir.path()},
      {"TMPDIR when PLUGIN_UNIX_SOCKET_DIR is empty",
       {{"PLUGIN_UNIX_SOCKET_DIR", ""}, {"TMPDIR", tmp_dir.path()}},
       tmp_dir.path()},
      {"/tmp when neither is set",
       {{"PLUGIN_UNIX_SOCKET_DIR", std::nullopt}, {"TMPDIR", std::nullopt}},
       "/tmp"},
  };
  for (const Case& c : cases) {
    auto plugin = PluginProcess::Start(testing::TestServerPath(), c.environment);
    ASSERT_TRUE(plugin) << c.name << ": " << plugin.error().message();
    const std::string& address = (*plugin)->handshake().address;
    // The socket's file name starts with "plugin" directly inside the chosen directory.
    EXPECT_TRUE(address.starts_with(c.directory + "/plugin")) << c.name << ": " << address;
    EXPECT_TRUE(testing::IsSocket(address)) << c.name;
  }
}

TEST(TransportLaunchTest, WithoutClientCertificateServesPlainText) {
  // What Terraform does with TF_DISABLE_PLUGIN_TLS set.
  auto plugin =
      PluginProcess::Start(testing::TestServerPath(), {{"PLUGIN_CLIENT_CERT", std::nullopt}});
  ASSERT_TRUE(plugin) << plugin.error().message();
  // With no client certificate, the handshake line's certificate field is empty, so the line ends
  // right after "grpc|".
  EXPECT_TRUE((*plugin)->process().Stdout().ends_with("|grpc|\n")) << (*plugin)->process().Stdout();
  {
    grpc::ClientContext context;
    tfplugin6::GetProviderSchema::Response response;
    const grpc::Status status = (*plugin)->provider().GetProviderSchema(&context, {}, &response);
    EXPECT_TRUE(status.ok()) << status.error_message();
  }
  testing::ExpectCleanShutdown(**plugin);
}

}  // namespace
}  // namespace vantrel::tf
