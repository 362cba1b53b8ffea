#include "resource/lpar/lpar_state.h"

#include <fmt/format.h>

namespace vantrel::resource {

Result<LPARResourceID> parseID(std::string_view id) {
  const std::size_t slash = id.find('/');
  if (slash == std::string_view::npos || slash == 0 || slash + 1 == id.size()) {
    return std::unexpected(
        Error::New(fmt::format("expected format: system_name/lpar_name, got: {}", id)));
  }
  return LPARResourceID{std::string(id.substr(0, slash)), std::string(id.substr(slash + 1))};
}

void mapLPARToState(lparResourceModel& model, const console::LPAR& lpar,
                    std::string_view system_name) {
  model.ID = tf::String::Known(fmt::format("{}/{}", system_name, lpar.Name));
  model.SystemName = tf::String::Known(std::string(system_name));
  model.Name = tf::String::Known(lpar.Name);
  model.LparID = tf::Int64::Known(lpar.ID);
  model.State = tf::String::Known(lpar.State);
  model.OSVersion = tf::String::Known(lpar.OSVersion);
  model.RMCState = tf::String::Known(lpar.RMCState);
  model.RMCIPAddress = tf::String::Known(lpar.RMCIPAddress);
  model.LogicalSerialNumber = tf::String::Known(lpar.LogicalSerialNumber);
  model.DefaultProfile = tf::String::Known(lpar.DefaultProfile);
  model.CurrentProfile = tf::String::Known(lpar.CurrentProfile);
  model.PartitionType = tf::String::Known(lpar.PartitionType);
  model.KeylockPosition = tf::String::Known(lpar.KeylockPosition);
  model.MemoryMode = tf::String::Known(lpar.MemoryMode);
  model.Environment = tf::String::Known(lpar.Environment);
  model.IPAddress = tf::String::Known(lpar.IPAddress);
}

bool partitionIsGone(const Error& error, std::string_view system_name, std::string_view lpar_name) {
  const std::string& text = error.message();
  // The client's own message when the console listed no partition of that name.
  if (text == fmt::format("LPAR {} not found on {}", lpar_name, system_name)) return true;
  if (text.find("command not found") != std::string::npos) return false;
  // The console's refusal of a filter naming an object it lacks: the partition, or the
  // managed system of -m.
  const std::size_t code = text.find("HSCL8012");
  if (code == std::string::npos) {
    return text.find("not found") != std::string::npos &&
           text.find("partition") != std::string::npos &&
           text.find("managed system") == std::string::npos;
  }
  // The message after the code; the command line before it names both objects.
  const std::string_view message = std::string_view(text).substr(code);
  if (message.find("managed system") != std::string_view::npos) return false;
  if (message.find("partition") != std::string_view::npos) return true;
  // A console answering in its own language keeps the code and names the missing object:
  // the partition, unless the name it gives is the system's (the partition's name may hold
  // the system's).
  const bool names_partition = message.find(lpar_name) != std::string_view::npos;
  const bool names_system = message.find(system_name) != std::string_view::npos &&
                            lpar_name.find(system_name) == std::string_view::npos;
  return names_partition && !names_system;
}

}  // namespace vantrel::resource
