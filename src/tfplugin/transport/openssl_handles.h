#ifndef VANTREL_TFPLUGIN_TRANSPORT_OPENSSL_HANDLES_H_
#define VANTREL_TFPLUGIN_TRANSPORT_OPENSSL_HANDLES_H_

// Owning handles for the OpenSSL objects the plugin transport (and its test client) create,
// so that no early return can leak one.

#include <openssl/asn1.h>
#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>
#include <string>

namespace vantrel::tf::ssl {

// Calls an OpenSSL free function; a type per function so that unique_ptr stays one pointer wide.
template <auto FreeFunction>
struct Deleter {
  template <typename T>
  void operator()(T* object) const {
    FreeFunction(object);
  }
};

// An owned EVP_PKEY.
using PKey = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY_free>>;
// An owned X509 certificate.
using Certificate = std::unique_ptr<X509, Deleter<X509_free>>;
// An owned X509_NAME.
using Name = std::unique_ptr<X509_NAME, Deleter<X509_NAME_free>>;
// An owned X509_EXTENSION.
using Extension = std::unique_ptr<X509_EXTENSION, Deleter<X509_EXTENSION_free>>;
// An owned BIO (the whole chain).
using Bio = std::unique_ptr<BIO, Deleter<BIO_free_all>>;
// An owned BIGNUM.
using BigNum = std::unique_ptr<BIGNUM, Deleter<BN_free>>;
// An owned ASN1_INTEGER.
using Asn1Integer = std::unique_ptr<ASN1_INTEGER, Deleter<ASN1_INTEGER_free>>;

// The text of the oldest error in this thread's OpenSSL error queue ("unknown error" when the
// queue is empty), and an empty queue afterwards. OpenSSL's queue is per thread and gRPC reads
// it after its own TLS calls, so every failure path of ours drains it.
[[nodiscard]] inline std::string TakeErrorText() {
  const unsigned long code = ERR_get_error();
  ERR_clear_error();
  if (code == 0) return "unknown error";
  std::string text(256, '\0');
  ERR_error_string_n(code, text.data(), text.size());
  text.resize(text.find('\0'));
  return text;
}

// Everything written to a memory BIO so far.
[[nodiscard]] inline std::string MemoryBioText(BIO* bio) {
  char* data = nullptr;
  const long size = BIO_get_mem_data(bio, &data);
  if (size <= 0 || data == nullptr) return {};
  return std::string(data, static_cast<std::size_t>(size));
}

}  // namespace vantrel::tf::ssl

#endif  // VANTREL_TFPLUGIN_TRANSPORT_OPENSSL_HANDLES_H_
