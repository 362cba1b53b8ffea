#ifndef VANTREL_CONSOLECLIENT_CONSOLE_HMC_INFO_H_
#define VANTREL_CONSOLECLIENT_CONSOLE_HMC_INFO_H_

#include <cstdint>
#include <string>
#include <vector>

namespace vantrel::console {

// The console's software level, as `lshmc -V` prints it.
struct HMCVersion {
  std::string Version;
  std::string Release;
  std::string ServicePack;
  std::string BuildLevel;
  std::string BaseVersion;
};

// The console's identity (`lshmc -n`) together with its software level.
struct HMCInfo {
  std::string Name;
  std::string Version;
  std::string Release;
  std::string ServicePack;
  std::string BuildLevel;
  std::string BaseVersion;
  std::int64_t ManagedSystems = 0;
  std::string Hostname;
  std::string IPAddress;
  std::string SerialNumber;
  std::string MTMS;
  std::string BPEVersion;
  std::string HMCType;
  std::string WebVersion;
  std::string TimeZone;
  bool NTPEnabled = false;
  std::vector<std::string> NTPServers;
};

}  // namespace vantrel::console

#endif  // VANTREL_CONSOLECLIENT_CONSOLE_HMC_INFO_H_
