/*
 * Tests the two certificate routines declared in tls_certificate.h. CheckClientCertificatePem is
 * run over a table of PEM inputs built from client certificates that tfclient generates.
 * GenerateServerCertificate is called twice to show that each start gets a distinct key and
 * serial. Every check, whether it accepts or rejects, must also leave OpenSSL's error queue for
 * this thread empty.
 */
#include "tfplugin/transport/tls_certificate.h"

#include <gtest/gtest.h>
#include <openssl/err.h>

#include <string>

#include "tfclient/client_certificate.h"
#include "tfplugin/transport/transport_test_support.h"

namespace vantrel::tf {
namespace {

TEST(ClientCertificatePemTest, AcceptsCertificatesAndRejectsAnythingElse) {
  auto first = tfclient::GenerateClientCertificate();
  auto second = tfclient::GenerateClientCertificate();
  ASSERT_TRUE(first && second);
  const std::string& cert = first->cert_pem;
  std::string corrupted_body = cert;
  // A character outside the base64 alphabet in the middle of the body leaves both PEM markers
  // intact, so only decoding the certificate itself can reject this input.
  corrupted_body[cert.size() / 2] = '*';
  struct Case {
    const char* name;
    std::string pem;
    bool accepted;
  };
  const Case cases[] = {
      {"one certificate (what Terraform sends)", cert, true},
      {"two certificates", cert + second->cert_pem, true},
      // gRPC's and Go's PEM readers skip text outside PEM blocks, so this check does too.
      {"text around the block", "comment\n" + cert + "trailer\n", true},
      {"empty", "", false},
      {"not PEM at all", "garbage", false},
      {"a private key, no certificate", first->key_pem, false},
      {"truncated", cert.substr(0, cert.size() / 2), false},
      {"corrupted body", corrupted_body, false},
      {"good certificate followed by a broken one", cert + cert.substr(0, cert.size() - 30), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CheckClientCertificatePem(c.pem).has_value(), c.accepted) << c.name;
    // gRPC reads this thread's OpenSSL error queue after its own calls; we must leave it empty.
    EXPECT_EQ(ERR_peek_error(), 0UL) << c.name;
  }
}

TEST(ServerCertificateTest, EveryStartGetsItsOwnKeyAndSerial) {
  auto first = GenerateServerCertificate();
  auto second = GenerateServerCertificate();
  ASSERT_TRUE(first && second);
  EXPECT_NE(first->key_pem, second->key_pem);
  const ssl::Certificate a = testing::ParseDer(first->cert_der);
  const ssl::Certificate b = testing::ParseDer(second->cert_der);
  ASSERT_TRUE(a && b);
  // The serials are compared as ASN.1 integers read from each parsed DER, not as text.
  EXPECT_NE(ASN1_INTEGER_cmp(X509_get0_serialNumber(a.get()), X509_get0_serialNumber(b.get())), 0);
}

}  // namespace
}  // namespace vantrel::tf
