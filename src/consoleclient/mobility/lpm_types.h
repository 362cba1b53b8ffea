#ifndef VANTREL_CONSOLECLIENT_MOBILITY_LPM_TYPES_H_
#define VANTREL_CONSOLECLIENT_MOBILITY_LPM_TYPES_H_

// Records of live partition mobility: the description of a move of a partition from one
// managed system to another (`migrlpar`), its progress as the console reports it, and the
// outcome of a validation.

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "consoleclient/readers/hmc_time.h"

namespace vantrel::console {

// The kind of a move. Only kLPMTypeInactive means anything: every other value, the empty
// one included, asks for a move of a running partition.
using LPMType = std::string;

// A move of a partition that is not running (`--inactive`). Compared exactly: "Inactive" is
// a live move.
inline constexpr std::string_view kLPMTypeInactive = "inactive";

// Where a move stands, as a status reading gives it: kLPMStateCompleted once the partition
// has left its source system for the target, otherwise the partition's state on the source
// as the console prints it ("Migrating - Running" while it moves, "Running" when it does not).
using LPMState = std::string;

// The move finished: the partition is on the target system and no longer on the source.
inline constexpr std::string_view kLPMStateCompleted = "Completed";

// Whether `state`, a partition's state on its source system, is one the console shows while
// the partition moves: "Migrating - Running" or "Migrating - Not Activated".
[[nodiscard]] constexpr bool isLPMMoving(std::string_view state) {
  return state.starts_with("Migrating - ");
}

// Where a client's virtual SCSI adapter is served on the target system.
struct LPMSCSIMapping {
  std::int64_t ClientSlot = 0;  // the client adapter's virtual slot
  std::string SourceVIOSName;
  std::int64_t SourceVIOSSlot = 0;
  std::string TargetVIOSName;
  std::int64_t TargetVIOSSlot = 0;
  std::string TargetBackingDev;  // backing device on the target server; may be empty

  bool operator==(const LPMSCSIMapping&) const = default;
};

// Where a client's virtual Fibre Channel adapter is served on the target system.
struct LPMFCMapping {
  std::int64_t ClientSlot = 0;
  std::string SourceVIOSName;
  std::int64_t SourceVIOSSlot = 0;
  std::string TargetVIOSName;
  std::int64_t TargetVIOSSlot = 0;
  std::string TargetPhysFCPort;  // physical port on the target server; may be empty

  bool operator==(const LPMFCMapping&) const = default;
};

// The virtual switch a virtual Ethernet adapter is placed on. Carried only: no command
// line has an option for it.
struct LPMEthMapping {
  std::int64_t ClientSlot = 0;
  std::int64_t SourceVSwitchID = 0;
  std::int64_t TargetVSwitchID = 0;

  bool operator==(const LPMEthMapping&) const = default;
};

// Everything a move can be told. The fields marked "carried only" are kept for callers but
// give no option on the command line.
struct LPMOperation {
  std::string LPARName;
  std::string SourceSystem;
  std::string TargetSystem;
  std::string TargetHMC;          // another console that manages the target; empty: this one
  console::LPMType LPMType;       // the field is named like its type
  std::string TargetLPARName;     // the partition's name on the target; empty: unchanged
  std::string TargetProfileName;  // profile to create on the target; empty: the console's
  std::vector<LPMSCSIMapping> VirtualSCSIMappings;
  std::vector<LPMFCMapping> VirtualFCMappings;
  std::vector<LPMEthMapping> VirtualEthMappings;  // carried only
  std::vector<std::string> SourceVIOS;            // carried only
  std::vector<std::string> TargetVIOS;
  bool AllowSameSystemMigration = false;  // carried only
  bool AutoPriority = false;              // carried only
  std::int64_t OperationTimeout = 0;      // --timeout; 0 or less leaves it out

  bool operator==(const LPMOperation&) const = default;
};

// One reading of a move. A reading fills the state, the names it was given and, once the
// move has completed, PercentComplete (100); the console prints nothing else about a move
// that can be read without changing it, so the other fields stay empty.
struct LPMStatus {
  LPMState State;
  std::int64_t PercentComplete = 0;
  std::string RemainingTime;
  std::string SourceSystem;
  std::string TargetSystem;
  std::string LPARName;
  std::chrono::sys_seconds StartTime = kZeroTime;
  std::chrono::sys_seconds EndTime = kZeroTime;
  std::string ErrorMessage;
  std::string CurrentPhase;
  std::int64_t BytesTransferred = 0;
  std::int64_t TotalBytes = 0;

  bool operator==(const LPMStatus&) const = default;
};

// What a validation found. Errors and Warnings hold the console's lines that name them.
struct LPMValidationResult {
  bool IsValid = false;
  std::vector<std::string> Errors;
  std::vector<std::string> Warnings;
  std::string SourceSystem;
  std::string TargetSystem;
  std::string LPARName;
  std::vector<std::string> TargetVIOS;  // only from a validation with options

  bool operator==(const LPMValidationResult&) const = default;
};

}  // namespace vantrel::console

#endif  // VANTREL_CONSOLECLIENT_MOBILITY_LPM_TYPES_H_
