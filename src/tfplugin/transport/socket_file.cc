#include "tfplugin/transport/socket_file.h"

#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <utility>

#include "tfplugin/transport/unique_fd.h"

namespace vantrel::tf {
namespace {

// sun_path holds the path and its terminating NUL.
constexpr std::size_t kMaxSocketPath = sizeof(sockaddr_un::sun_path) - 1;

std::string SocketDirectory(const Env& env) {
  for (const char* name : {"PLUGIN_UNIX_SOCKET_DIR", "TMPDIR"}) {
    if (std::optional<std::string> dir = env.GetVariable(name); dir && !dir->empty()) return *dir;
  }
  return "/tmp";
}

}  // namespace

Result<SocketFile> SocketFile::Create(const Env& env) {
  std::error_code error;
  // Terraform may run in another directory than the plugin (debug mode always does).
  const std::filesystem::path dir = std::filesystem::absolute(SocketDirectory(env), error);
  if (error) {
    return std::unexpected(Error::New("cannot resolve the socket directory: " + error.message()));
  }
  std::string name = (dir / "pluginXXXXXX").string();
  if (name.find_first_of("|\n") != std::string::npos) {
    return std::unexpected(Error::New("the socket directory " + dir.string() +
                                      " contains '|' or a line break, which the handshake line "
                                      "cannot carry; set PLUGIN_UNIX_SOCKET_DIR or TMPDIR"));
  }
  if (name.size() > kMaxSocketPath) {
    return std::unexpected(Error::New(
        "the unix socket path " + name + " would be longer than " + std::to_string(kMaxSocketPath) +
        " bytes; point PLUGIN_UNIX_SOCKET_DIR or TMPDIR to a shorter directory"));
  }
  // Like go-plugin: reserve a unique name with a temporary file, then free it for the socket.
  const UniqueFd reserved(::mkstemp(name.data()));
  if (!reserved.valid()) {
    return std::unexpected(
        Error::New("cannot create a socket name in " + dir.string() + ": " + ErrnoText(errno)));
  }
  if (::unlink(name.c_str()) != 0) {
    return std::unexpected(
        Error::New("cannot free the socket name " + name + ": " + ErrnoText(errno)));
  }
  return SocketFile(std::move(name));
}

SocketFile::SocketFile(SocketFile&& other) noexcept : path_(std::exchange(other.path_, {})) {}

SocketFile::~SocketFile() {
  // gRPC 1.51 unlinks the socket when its server shuts down; this also covers the paths where
  // a server bound the socket but never got that far.
  if (!path_.empty()) ::unlink(path_.c_str());
}

}  // namespace vantrel::tf
