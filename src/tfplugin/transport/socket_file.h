#ifndef VANTREL_TFPLUGIN_TRANSPORT_SOCKET_FILE_H_
#define VANTREL_TFPLUGIN_TRANSPORT_SOCKET_FILE_H_

// The path of the unix socket the plugin listens on, chosen the way go-plugin chooses it, and
// removed again when the plugin stops.

#include <string>

#include "common/env.h"
#include "common/error.h"

namespace vantrel::tf {

// Owns a fresh unix socket path "<dir>/pluginNNNNNN"; whatever file is at the path when the
// object goes (the socket, once bound) is removed.
class SocketFile {
 public:
  // Picks a fresh, absolute path in $PLUGIN_UNIX_SOCKET_DIR, else $TMPDIR, else /tmp (empty
  // values count as unset). No file exists at the path on return: the listener creates it.
  [[nodiscard]] static Result<SocketFile> Create(const Env& env);

  SocketFile(SocketFile&& other) noexcept;
  SocketFile& operator=(SocketFile&&) = delete;
  SocketFile(const SocketFile&) = delete;
  SocketFile& operator=(const SocketFile&) = delete;
  ~SocketFile();

  // The absolute socket path, as printed in the handshake line.
  [[nodiscard]] const std::string& path() const { return path_; }

 private:
  explicit SocketFile(std::string path) : path_(std::move(path)) {}

  std::string path_;
};

}  // namespace vantrel::tf

#endif  // VANTREL_TFPLUGIN_TRANSPORT_SOCKET_FILE_H_
