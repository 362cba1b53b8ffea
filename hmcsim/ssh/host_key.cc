/*
 * Supplies the server's host key as a libssh key together with its "type base64" public line. An
 * empty path gives a fresh in-memory ed25519 key. A path that does not exist gets a new ed25519
 * key written to it (0600) and to path.pub (0644). Any other path is loaded as an unencrypted
 * private key. Every step reports failure as text through std::expected.
 */
#include "hmcsim/ssh/host_key.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include <fmt/format.h>

#include "hmcsim/ssh/file_descriptor.h"

namespace vantrel::hmcsim {
namespace {

// Joins the key type name and the base64 public blob with one space.
std::expected<std::string, std::string> PublicLine(ssh_key key) {
  char* raw = nullptr;
  if (ssh_pki_export_pubkey_base64(key, &raw) != SSH_OK) {
    return std::unexpected("cannot export the host public key");
  }
  const SshText base64(raw);
  return fmt::format("{} {}", ssh_key_type_to_char(ssh_key_type(key)), base64.get());
}

// Writes a new file only; an existing one is never overwritten.
std::expected<void, std::string> WriteNewFile(const std::string& path, std::string_view content,
                                              mode_t mode) {
  // O_EXCL makes open fail when the path already exists, so the error is returned instead of
  // overwriting.
  const FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
  if (!fd.valid()) return std::unexpected(fmt::format("{}: {}", path, std::strerror(errno)));
  // The umask may have taken bits away from `mode`; the key file must be exactly 0600.
  ::fchmod(fd.get(), mode);
  std::size_t written = 0;
  while (written < content.size()) {
    const ssize_t n = ::write(fd.get(), content.data() + written, content.size() - written);
    // Interrupted writes are retried, and short writes loop until every byte is out.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::unexpected(fmt::format("{}: {}", path, std::strerror(errno)));
    written += static_cast<std::size_t>(n);
  }
  return {};
}

std::expected<KeyHandle, std::string> GenerateKey() {
  ssh_key raw = nullptr;
  if (ssh_pki_generate(SSH_KEYTYPE_ED25519, 0, &raw) != SSH_OK) {
    return std::unexpected("cannot generate an ed25519 host key");
  }
  return KeyHandle(raw);
}

std::expected<HostKey, std::string> CreateKeyFile(const std::string& path) {
  auto key = GenerateKey();
  if (!key) return std::unexpected(key.error());
  char* raw = nullptr;
  // Exported with no passphrase; the load below also passes none, so a created file can be read
  // back.
  if (ssh_pki_export_privkey_base64(key->get(), nullptr, nullptr, nullptr, &raw) != SSH_OK) {
    return std::unexpected("cannot export the new host key");
  }
  const SshText private_text(raw);
  auto public_line = PublicLine(key->get());
  if (!public_line) return std::unexpected(public_line.error());

  std::string private_file = private_text.get();
  if (!private_file.ends_with('\n')) private_file += '\n';
  // If the .pub write then fails, the private file stays; a later call finds the path and loads
  // it.
  if (auto written = WriteNewFile(path, private_file, 0600); !written) {
    return std::unexpected(written.error());
  }
  // " hmcsim" is the key comment in path.pub only; the returned public_line lacks it.
  if (auto written = WriteNewFile(path + ".pub", *public_line + " hmcsim\n", 0644); !written) {
    return std::unexpected(written.error());
  }
  return HostKey{.key = std::move(*key), .public_line = std::move(*public_line)};
}

}  // namespace

std::expected<HostKey, std::string> LoadOrCreateHostKey(const std::string& path) {
  if (path.empty()) {
    auto key = GenerateKey();
    if (!key) return std::unexpected(key.error());
    auto public_line = PublicLine(key->get());
    if (!public_line) return std::unexpected(public_line.error());
    return HostKey{.key = std::move(*key), .public_line = std::move(*public_line)};
  }
  // Only existence is checked; an existing but unreadable file reaches the import and fails there.
  if (::access(path.c_str(), F_OK) != 0) return CreateKeyFile(path);

  ssh_key raw = nullptr;
  if (ssh_pki_import_privkey_file(path.c_str(), nullptr, nullptr, nullptr, &raw) != SSH_OK) {
    return std::unexpected(fmt::format("{}: not a readable unencrypted private key", path));
  }
  KeyHandle key(raw);
  auto public_line = PublicLine(key.get());
  if (!public_line) return std::unexpected(public_line.error());
  return HostKey{.key = std::move(key), .public_line = std::move(*public_line)};
}

}  // namespace vantrel::hmcsim
