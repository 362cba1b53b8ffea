#ifndef VANTREL_TESTS_TFCLIENT_CLIENT_CERTIFICATE_H_
#define VANTREL_TESTS_TFCLIENT_CLIENT_CERTIFICATE_H_

// The one-time client certificate Terraform (go-plugin's AutoMTLS) makes for every plugin it
// starts and passes in PLUGIN_CLIENT_CERT.

#include <string>

#include "common/error.h"

namespace vantrel::tfclient {

// A certificate and its private key, both PEM.
struct ClientCertificate {
  std::string cert_pem;
  std::string key_pem;
};

// Generates a certificate as go-plugin does: ECDSA P-521 signed with SHA-512, self-signed,
// O=HashiCorp CN=localhost, SAN DNS:localhost, CA:TRUE, key usages digitalSignature,
// keyEncipherment, keyAgreement and keyCertSign, EKU clientAuth and serverAuth, a random
// 128-bit serial, valid from 30 s ago for 262 980 hours.
[[nodiscard]] Result<ClientCertificate> GenerateClientCertificate();

}  // namespace vantrel::tfclient

#endif  // VANTREL_TESTS_TFCLIENT_CLIENT_CERTIFICATE_H_
