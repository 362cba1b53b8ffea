#ifndef VANTREL_TFPLUGIN_TRANSPORT_TLS_CERTIFICATE_H_
#define VANTREL_TFPLUGIN_TRANSPORT_TLS_CERTIFICATE_H_

// The server side of Terraform's automatic mutual TLS: a one-time certificate made at start-up,
// and the check of the client certificate Terraform hands over.

#include <string>

#include "common/error.h"

namespace vantrel::tf {

// A freshly generated self-signed certificate with its private key.
struct ServerCertificate {
  std::string cert_pem;
  std::string key_pem;   // PKCS#8, unencrypted: it never leaves the process
  std::string cert_der;  // what the handshake line carries, base64-encoded
};

// Generates the server certificate Go's TLS client accepts with this very certificate as its
// only root: ECDSA P-256 / SHA-256, random positive 127-bit serial, valid from 30 s ago for
// about 30 years, subject and issuer O=HashiCorp CN=localhost, SAN DNS:localhost, CA:TRUE,
// key usages as go-plugin sets them, EKU serverAuth and clientAuth.
[[nodiscard]] Result<ServerCertificate> GenerateServerCertificate();

// Succeeds when `pem` holds one or more PEM certificates and nothing unparseable, so that a
// broken PLUGIN_CLIENT_CERT stops the start instead of failing every TLS handshake later.
[[nodiscard]] Status CheckClientCertificatePem(const std::string& pem);

}  // namespace vantrel::tf

#endif  // VANTREL_TFPLUGIN_TRANSPORT_TLS_CERTIFICATE_H_
