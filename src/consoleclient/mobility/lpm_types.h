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
// one included, leaves the kind to the console, which moves a partition that is not
// activated inactive and a running one live.
using LPMType = std::string;

// A move of a partition that is not running: the move is started only once the partition is
// read to be Not Activated. Compared exactly: "Inactive" asks for nothing.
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

// Where a client's virtual SCSI adapter is served on the target system. The console finds
// the source side itself: the source fields are carried only.
struct LPMSCSIMapping {
  std::int64_t ClientSlot = 0;      // the client adapter's virtual slot
  std::string SourceVIOSName;       // carried only
  std::int64_t SourceVIOSSlot = 0;  // carried only
  std::string TargetVIOSName;       // required
  std::int64_t TargetVIOSSlot = 0;  // 0 or less: the console chooses
  std::string TargetBackingDev;     // must be empty: the console's mapping has no such field

  bool operator==(const LPMSCSIMapping&) const = default;
};

// Where a client's virtual Fibre Channel adapter is served on the target system. The source
// fields are carried only.
struct LPMFCMapping {
  std::int64_t ClientSlot = 0;
  std::string SourceVIOSName;       // carried only
  std::int64_t SourceVIOSSlot = 0;  // carried only
  std::string TargetVIOSName;       // required
  std::int64_t TargetVIOSSlot = 0;  // 0 or less: the console chooses
  std::string TargetPhysFCPort;     // physical port on the target server; may be empty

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
// give no option on the command line; those marked "refused" have no console option, and a
// move or validation that sets them fails with ErrNotSupported before anything is sent.
struct LPMOperation {
  std::string LPARName;
  std::string SourceSystem;
  std::string TargetSystem;
  std::string TargetHMC;          // another console that manages the target (--ip); empty: this one
  console::LPMType LPMType;       // the field is named like its type
  std::string TargetLPARName;     // refused unless empty or the partition's name: a move keeps it
  std::string TargetProfileName;  // -n: the profile to create on the target; empty: none
  std::vector<LPMSCSIMapping> VirtualSCSIMappings;
  std::vector<LPMFCMapping> VirtualFCMappings;
  std::vector<LPMEthMapping> VirtualEthMappings;  // carried only
  std::vector<std::string> SourceVIOS;            // carried only
  std::vector<std::string> TargetVIOS;            // refused: name them in the mappings
  bool AllowSameSystemMigration = false;          // carried only
  bool AutoPriority = false;                      // carried only
  std::int64_t OperationTimeout = 0;  // seconds; -w in whole minutes, rounded up; 0 or less: none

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
