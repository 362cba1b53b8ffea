/*
 * Generates a self-signed client certificate for mutual TLS: a fresh P-521 key, a random 128-bit
 * serial and one name as both subject and issuer, with common name localhost. It adds CA and
 * client-and-server-auth extensions and signs with SHA-512. Each step fills the one X509 object in
 * turn, and signing comes last because it covers everything set before it. The certificate and key
 * are returned as PEM text. Any OpenSSL failure is reported with the step's name and OpenSSL's
 * queued error text.
 */
#include "tfclient/client_certificate.h"

#include <openssl/pem.h>

#include <array>
#include <string_view>
#include <utility>

#include "tfplugin/transport/openssl_handles.h"

namespace vantrel::tfclient {
namespace {

namespace ssl = tf::ssl;

// Builds messages of the form "<step>: <OpenSSL error text>".
Error Failed(std::string_view what) {
  return Error::New(std::string(what) + ": " + ssl::TakeErrorText());
}

// Go draws the serial below 2^128, so unlike the server's it may use the top bit; OpenSSL
// then adds a leading zero byte to keep the DER integer positive.
Status SetSerial(X509* cert) {
  const ssl::BigNum number(BN_new());
  if (!number || BN_rand(number.get(), 128, BN_RAND_TOP_ANY, BN_RAND_BOTTOM_ANY) != 1) {
    return std::unexpected(Failed("serial"));
  }
  const ssl::Asn1Integer serial(BN_to_ASN1_INTEGER(number.get(), nullptr));
  if (!serial || X509_set_serialNumber(cert, serial.get()) != 1) {
    return std::unexpected(Failed("serial"));
  }
  return Ok();
}

Status SetNames(X509* cert) {
  const ssl::Name name(X509_NAME_new());
  // The same name object serves as subject and issuer, which makes the certificate self-signed. A
  // length of -1 lets OpenSSL measure each string.
  for (const auto& [field, value] : {std::pair{"O", "HashiCorp"}, std::pair{"CN", "localhost"}}) {
    if (!name ||
        X509_NAME_add_entry_by_txt(name.get(), field, MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>(value), -1, -1, 0) != 1) {
      return std::unexpected(Failed("subject"));
    }
  }
  if (X509_set_subject_name(cert, name.get()) != 1 || X509_set_issuer_name(cert, name.get()) != 1) {
    return std::unexpected(Failed("subject"));
  }
  return Ok();
}

Status AddExtensions(X509* cert) {
  X509V3_CTX context;
  // Issuer and subject are both this certificate, so extensions that refer to the issuer resolve
  // to itself. The context must be set before the extensions are built.
  X509V3_set_ctx(&context, cert, cert, nullptr, nullptr, 0);
  const std::array<std::pair<int, const char*>, 4> extensions = {{
      {NID_basic_constraints, "critical,CA:TRUE"},
      {NID_key_usage, "critical,digitalSignature,keyEncipherment,keyAgreement,keyCertSign"},
      {NID_ext_key_usage, "clientAuth,serverAuth"},
      {NID_subject_alt_name, "DNS:localhost"},
  }};
  for (const auto& [nid, value] : extensions) {
    // Each extension is parsed from its configuration text and appended at the end (-1). A parse
    // failure gives null and stops generation.
    const ssl::Extension extension(X509V3_EXT_conf_nid(nullptr, &context, nid, value));
    if (!extension || X509_add_ext(cert, extension.get(), -1) != 1) {
      return std::unexpected(Failed("extension"));
    }
  }
  return Ok();
}

// write is any callable that writes into the memory BIO and returns 1 on success.
Result<std::string> Pem(auto write) {
  const ssl::Bio bio(BIO_new(BIO_s_mem()));
  if (!bio || write(bio.get()) != 1) return std::unexpected(Failed("PEM"));
  return ssl::MemoryBioText(bio.get());
}

}  // namespace

Result<ClientCertificate> GenerateClientCertificate() {
  const ssl::PKey key(EVP_EC_gen("P-521"));
  const ssl::Certificate cert(X509_new());
  if (!key || !cert || X509_set_version(cert.get(), X509_VERSION_3) != 1) {
    return std::unexpected(Failed("key"));
  }
  if (auto s = SetSerial(cert.get()); !s) return std::unexpected(s.error());
  // notBefore is 30 seconds in the past and notAfter 262980 hours ahead, which is 30 years of 8766
  // hours.
  if (X509_gmtime_adj(X509_getm_notBefore(cert.get()), -30) == nullptr ||
      X509_gmtime_adj(X509_getm_notAfter(cert.get()), 262980L * 3600) == nullptr) {
    return std::unexpected(Failed("validity"));
  }
  if (auto s = SetNames(cert.get()); !s) return std::unexpected(s.error());
  if (X509_set_pubkey(cert.get(), key.get()) != 1) return std::unexpected(Failed("public key"));
  if (auto s = AddExtensions(cert.get()); !s) return std::unexpected(s.error());
  // X509_sign returns the signature's size, so only zero or less means failure.
  if (X509_sign(cert.get(), key.get(), EVP_sha512()) <= 0) return std::unexpected(Failed("sign"));
  auto cert_pem = Pem([&](BIO* bio) { return PEM_write_bio_X509(bio, cert.get()); });
  auto key_pem = Pem([&](BIO* bio) {
    return PEM_write_bio_PrivateKey(bio, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
  });
  // Both PEM texts are made before either is checked. If both failed, the certificate's error is
  // the one reported.
  if (!cert_pem) return std::unexpected(cert_pem.error());
  if (!key_pem) return std::unexpected(key_pem.error());
  return ClientCertificate{.cert_pem = std::move(*cert_pem), .key_pem = std::move(*key_pem)};
}

}  // namespace vantrel::tfclient
