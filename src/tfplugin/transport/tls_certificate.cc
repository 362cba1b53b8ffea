/*
 * Builds the server's self-signed TLS certificate and checks the client's.
 * GenerateServerCertificate makes a P-256 key, BuildCertificate fills and signs an X.509 v3
 * certificate with it, and the encoders turn the result into certificate PEM, unencrypted key PEM
 * and certificate DER. Each failing OpenSSL step becomes an Error carrying OpenSSL's error text
 * through OpenSslError. CheckClientCertificatePem only parses a PEM bundle; it verifies no
 * signature or date.
 */
#include "tfplugin/transport/tls_certificate.h"

#include <openssl/pem.h>

#include <array>
#include <string_view>
#include <utility>

#include "tfplugin/transport/openssl_handles.h"

namespace vantrel::tf {
namespace {

// go-plugin's validity: 262 980 hours, split into whole days and seconds for OpenSSL.
constexpr int kValidDays = 10957;
// 10957 days × 24 = 262 968 hours, plus these 12 hours gives 262 980.
constexpr long kValidExtraSeconds = 12 * 3600;
// Go clients compare against their own clock; backdating absorbs small clock differences.
constexpr long kBackdateSeconds = 30;

Error OpenSslError(std::string_view what) {
  return Error::New(std::string(what) + ": " + ssl::TakeErrorText());
}

// A random serial in [1, 2^127): positive and at most 16 DER bytes, as Go requires.
Status SetRandomSerial(X509* cert) {
  const ssl::BigNum number(BN_new());
  if (!number) return std::unexpected(OpenSslError("allocating the serial"));
  // 127 random bits with any top bit give [0, 2^127), and redrawing on zero removes 0. With at
  // most 127 bits, the high bit of a 16-byte encoding stays clear, so DER needs no extra sign
  // byte.
  do {
    if (BN_rand(number.get(), 127, BN_RAND_TOP_ANY, BN_RAND_BOTTOM_ANY) != 1) {
      return std::unexpected(OpenSslError("drawing the serial"));
    }
  } while (BN_is_zero(number.get()));
  const ssl::Asn1Integer serial(BN_to_ASN1_INTEGER(number.get(), nullptr));
  if (!serial || X509_set_serialNumber(cert, serial.get()) != 1) {
    return std::unexpected(OpenSslError("setting the serial"));
  }
  return Ok();
}

Status SetSubjectAndIssuer(X509* cert) {
  const ssl::Name name(X509_NAME_new());
  const auto add = [&](const char* field, const char* value) {
    return X509_NAME_add_entry_by_txt(name.get(), field, MBSTRING_ASC,
                                      reinterpret_cast<const unsigned char*>(value), -1, -1,
                                      0) == 1;
  };
  // The same name is both subject and issuer, making the certificate self-issued. If allocation
  // failed, the short-circuit skips every use of the null name.
  if (!name || !add("O", "HashiCorp") || !add("CN", "localhost") ||
      X509_set_subject_name(cert, name.get()) != 1 || X509_set_issuer_name(cert, name.get()) != 1) {
    return std::unexpected(OpenSslError("setting the subject"));
  }
  return Ok();
}

Status AddExtensions(X509* cert) {
  X509V3_CTX context;
  X509V3_set_ctx(&context, cert, cert, nullptr, nullptr, 0);
  // Go checks only the SAN and that the EKU allows serverAuth; the rest mirrors go-plugin's own
  // certificate so that no stricter client is surprised.
  const std::array<std::pair<int, const char*>, 4> extensions = {{
      {NID_basic_constraints, "critical,CA:TRUE"},
      {NID_key_usage, "critical,digitalSignature,keyEncipherment,keyAgreement,keyCertSign"},
      {NID_ext_key_usage, "serverAuth,clientAuth"},
      {NID_subject_alt_name, "DNS:localhost"},
  }};
  for (const auto& [nid, value] : extensions) {
    const ssl::Extension extension(X509V3_EXT_conf_nid(nullptr, &context, nid, value));
    if (!extension || X509_add_ext(cert, extension.get(), -1) != 1) {
      return std::unexpected(OpenSslError(std::string("adding extension ") + OBJ_nid2sn(nid)));
    }
  }
  return Ok();
}

Result<ssl::Certificate> BuildCertificate(EVP_PKEY* key) {
  ssl::Certificate cert(X509_new());
  if (!cert || X509_set_version(cert.get(), X509_VERSION_3) != 1) {
    return std::unexpected(OpenSslError("creating the certificate"));
  }
  if (auto status = SetRandomSerial(cert.get()); !status) return std::unexpected(status.error());
  // notBefore is now minus 30 s and notAfter is now plus 10957 days and 43 200 s; a null time
  // argument means the current time.
  if (X509_gmtime_adj(X509_getm_notBefore(cert.get()), -kBackdateSeconds) == nullptr ||
      X509_time_adj_ex(X509_getm_notAfter(cert.get()), kValidDays, kValidExtraSeconds, nullptr) ==
          nullptr) {
    return std::unexpected(OpenSslError("setting the validity"));
  }
  if (auto status = SetSubjectAndIssuer(cert.get()); !status)
    return std::unexpected(status.error());
  // The key and extensions must be set before X509_sign, since the signature covers them and a
  // later edit would break it. Signing with the certificate's own key completes the
  // self-signature.
  if (X509_set_pubkey(cert.get(), key) != 1) {
    return std::unexpected(OpenSslError("setting the public key"));
  }
  if (auto status = AddExtensions(cert.get()); !status) return std::unexpected(status.error());
  if (X509_sign(cert.get(), key, EVP_sha256()) <= 0) {
    return std::unexpected(OpenSslError("signing the certificate"));
  }
  return cert;
}

Result<std::string> CertificatePem(X509* cert) {
  const ssl::Bio bio(BIO_new(BIO_s_mem()));
  if (!bio || PEM_write_bio_X509(bio.get(), cert) != 1) {
    return std::unexpected(OpenSslError("writing the certificate PEM"));
  }
  return ssl::MemoryBioText(bio.get());
}

Result<std::string> PrivateKeyPem(EVP_PKEY* key) {
  const ssl::Bio bio(BIO_new(BIO_s_mem()));
  if (!bio ||
      PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr) != 1) {
    return std::unexpected(OpenSslError("writing the private key PEM"));
  }
  return ssl::MemoryBioText(bio.get());
}

Result<std::string> CertificateDer(X509* cert) {
  // A null output pointer only asks for the length. The second call advances out past what it
  // wrote, so it gets a copy of the buffer pointer rather than der itself.
  const int size = i2d_X509(cert, nullptr);
  if (size <= 0) return std::unexpected(OpenSslError("encoding the certificate"));
  std::string der(static_cast<std::size_t>(size), '\0');
  auto* out = reinterpret_cast<unsigned char*>(der.data());
  if (i2d_X509(cert, &out) != size) {
    return std::unexpected(OpenSslError("encoding the certificate"));
  }
  return der;
}

}  // namespace

Result<ServerCertificate> GenerateServerCertificate() {
  const ssl::PKey key(EVP_EC_gen("P-256"));
  if (!key) return std::unexpected(OpenSslError("generating the P-256 key"));
  auto cert = BuildCertificate(key.get());
  if (!cert) return std::unexpected(cert.error());
  auto cert_pem = CertificatePem(cert->get());
  if (!cert_pem) return std::unexpected(cert_pem.error());
  auto key_pem = PrivateKeyPem(key.get());
  if (!key_pem) return std::unexpected(key_pem.error());
  auto der = CertificateDer(cert->get());
  if (!der) return std::unexpected(der.error());
  return ServerCertificate{.cert_pem = std::move(*cert_pem),
                           .key_pem = std::move(*key_pem),
                           .cert_der = std::move(*der)};
}

Status CheckClientCertificatePem(const std::string& pem) {
  const ssl::Bio bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
  if (!bio) return std::unexpected(OpenSslError("reading the certificate"));
  int count = 0;
  while (true) {
    // Each pass reads the next block and frees the certificate at once; only the count matters.
    // The reader skips text outside BEGIN/END lines.
    const ssl::Certificate cert(PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr));
    if (cert) {
      ++count;
      continue;
    }
    // Running out of PEM blocks is how the loop ends; anything else is a broken block.
    const unsigned long code = ERR_peek_last_error();
    // For example, two good blocks and then end of input give NO_START_LINE with count 2 and
    // succeed; an empty string gives it with count 0 and fails.
    const bool no_more_blocks =
        ERR_GET_LIB(code) == ERR_LIB_PEM && ERR_GET_REASON(code) == PEM_R_NO_START_LINE;
    if (no_more_blocks) {
      // Drops the expected error so it does not show up in later OpenSSL error text on this
      // thread.
      ERR_clear_error();
      if (count > 0) return Ok();
      return std::unexpected(Error::New("no PEM certificate found"));
    }
    // count + 1 is the failing block's position, e.g. 2 when the second block is broken.
    return std::unexpected(Error::New("PEM certificate " + std::to_string(count + 1) +
                                      " does not parse: " + ssl::TakeErrorText()));
  }
}

}  // namespace vantrel::tf
