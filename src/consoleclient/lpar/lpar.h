#ifndef VANTREL_CONSOLECLIENT_LPAR_LPAR_H_
#define VANTREL_CONSOLECLIENT_LPAR_LPAR_H_

// Records describing a logical partition, as the partition queries (lpar_queries.h) return
// them. Attributes the console does not print leave their fields empty or 0.

#include <cstdint>
#include <string>

namespace vantrel::console {

// One logical partition as `lssyscfg -r lpar` prints it. A listing fills only the fields
// its field list names; a single-partition read fills all but PowerCtrlPartitions.
struct LPAR {
  std::string Name;
  std::int64_t ID = 0;
  std::string State;        // as printed: "Running", "Not Activated", ...
  std::string ProfileName;  // the profile it runs with (curr_profile); empty in listings
  std::string SystemName;   // the managed system as the caller named it
  std::string OSVersion;
  std::string RMCState;
  std::string RMCIPAddress;
  std::string LogicalSerialNumber;
  std::string DefaultProfile;
  std::string CurrentProfile;
  std::string PartitionType;
  std::string BootMode;
  std::string KeylockPosition;
  std::string PowerCtrlPartitions;  // no query reads it
  std::string MemoryMode;
  std::string WorkloadGroup;
  std::string Environment;  // "aixlinux", "vioserver", "os400"
  std::string IPAddress;    // the RMC address again, under the name callers look for
  std::string AllowPerfCollection;  // "1" or "0" as printed; empty when not printed

  bool operator==(const LPAR&) const = default;
};

// Whether a partition's current profile is kept in step with its running configuration.
struct LPARProfileSync {
  bool SyncEnabled = false;  // the console printed exactly "1"
  std::string CurrentProfile;

  bool operator==(const LPARProfileSync&) const = default;
};

}  // namespace vantrel::console

#endif  // VANTREL_CONSOLECLIENT_LPAR_LPAR_H_
