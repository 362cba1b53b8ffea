#ifndef VANTREL_CONSOLECLIENT_LPAR_LPAR_PROFILE_H_
#define VANTREL_CONSOLECLIENT_LPAR_LPAR_PROFILE_H_

// The record of a partition profile, as the profile reads (lpar_profiles.h) return it.

#include <cstdint>
#include <string>
#include <vector>

#include "consoleclient/system/managed_system.h"
#include "consoleclient/readers/types.h"

namespace vantrel::console {

// One partition profile: the stored configuration a partition is activated with. A
// listing fills neither ProfileType, AllResources nor the adapter lists; no read fills
// IOSlots. Memory is in megabytes.
struct LPARProfile {
  std::string Name;
  std::string LPARName;
  std::string ProfileType;
  std::string AllResources;  // as printed
  std::int64_t MinMem = 0;
  std::int64_t DesiredMem = 0;
  std::int64_t MaxMem = 0;
  double MinProcs = 0;
  double DesiredProcs = 0;
  double MaxProcs = 0;
  double MinProcUnits = 0;
  double DesiredProcUnits = 0;
  double MaxProcUnits = 0;
  std::string SharingMode;  // "cap", "uncap", "share_idle_procs", ...
  std::int64_t UncappedWeight = 0;
  std::vector<IOSlot> IOSlots;
  std::vector<VirtualEthAdapter> VirtualEthAdapters;
  std::vector<VirtualSCSIAdapter> VirtualSCSIAdapters;
  std::vector<VirtualFCAdapter> VirtualFCAdapters;
  std::string BootMode;
  bool ConnMonitorEnabled = false;
  bool AutoStart = false;
  std::int64_t MaxVirtualSlots = 0;
  std::string LPAREnv;

  bool operator==(const LPARProfile&) const = default;
};

}  // namespace vantrel::console

#endif  // VANTREL_CONSOLECLIENT_LPAR_LPAR_PROFILE_H_
