/*
 * Turns OpenSSH authorized_keys text into a list of libssh public keys and answers whether an
 * offered key is among them. Parse splits the text into lines and each line into blank-separated
 * fields that keep quoted blanks together. It then imports the first key type and base64 pair it
 * finds in the first two fields. Allows compares only the public parts.
 */
#include "hmcsim/ssh/authorized_keys.h"

#include <string>

namespace vantrel::hmcsim {
namespace {

std::vector<std::string> Fields(std::string_view line) {
  std::vector<std::string> fields;
  std::string current;
  bool in_quotes = false;  // options such as from="a,b" may hold blanks inside quotes
  for (const char c : line) {
    // The quote itself stays in the field; an unmatched quote keeps the rest of the line in one
    // field.
    if (c == '"') in_quotes = !in_quotes;
    if ((c == ' ' || c == '\t') && !in_quotes) {
      if (!current.empty()) fields.push_back(std::move(current));
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) fields.push_back(std::move(current));
  return fields;
}

}  // namespace

AuthorizedKeys AuthorizedKeys::Parse(std::string_view content) {
  AuthorizedKeys result;
  std::size_t start = 0;
  while (start < content.size()) {
    std::size_t end = content.find('\n', start);
    if (end == std::string_view::npos) end = content.size();
    const std::vector<std::string> fields = Fields(content.substr(start, end - start));
    start = end + 1;
    // Blank lines and lines starting with '#' hold no key.
    if (fields.empty() || fields[0].starts_with("#")) continue;
    // The key type is the first field, or the second after an options field.
    for (std::size_t i = 0; i + 1 < fields.size() && i < 2; ++i) {
      // fields[0] is tried first, then fields[1]; for 'from="x" ssh-ed25519 BLOB' the type matches
      // at index 1 and BLOB is fields[2].
      const ssh_keytypes_e type = ssh_key_type_from_name(fields[i].c_str());
      if (type == SSH_KEYTYPE_UNKNOWN) continue;
      ssh_key key = nullptr;
      if (ssh_pki_import_pubkey_base64(fields[i + 1].c_str(), type, &key) == SSH_OK) {
        result.keys_.emplace_back(key);
      }
      // Stops at the first recognised type even when its base64 fails to import, so that line adds
      // no key.
      break;
    }
  }
  return result;
}

bool AuthorizedKeys::Allows(ssh_key offered) const {
  for (const KeyHandle& key : keys_) {
    if (ssh_key_cmp(key.get(), offered, SSH_KEY_CMP_PUBLIC) == 0) return true;
  }
  return false;
}

}  // namespace vantrel::hmcsim
