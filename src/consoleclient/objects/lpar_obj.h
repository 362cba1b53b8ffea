#ifndef VANTREL_CONSOLECLIENT_OBJECTS_LPAR_OBJ_H_
#define VANTREL_CONSOLECLIENT_OBJECTS_LPAR_OBJ_H_

// A logical partition as the object layer hands it out: the last data read from the console,
// questions answered from it, and every partition operation of the client with the
// partition's and its system's names filled in.

#include <chrono>
#include <cstdint>
#include <map>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <vector>

#include "common/error.h"
#include "consoleclient/dlpar/dlpar_queries.h"
#include "consoleclient/lpar/lpar.h"
#include "consoleclient/lpar/lpar_profile.h"
#include "consoleclient/mobility/lpm_types.h"
#include "consoleclient/profile_changes/profile_lifecycle.h"
#include "consoleclient/readers/attribute_map.h"
#include "consoleclient/session/client.h"

namespace vantrel::console {

class HMC;
class ManagedSystemObj;

// One partition of a managed-system object, made on first request by that object
// (ManagedSystemObj::getOrCreateLPAR) and kept by it, under the name it was first asked
// for, as long as the console handle lives. References to it stay valid that long; it is
// never removed, so a partition that left the console keeps its last data.
//
// Thread-safe. Cached data is guarded by a reader-writer lock, the (always empty) profile
// cache by a second one; no console command runs while either is held. The system's name
// (String, ToLPAR, commands) is read under the system's data lock before this object's
// data lock is taken, never while holding it: the system's locks come first in the lock
// order (see ManagedSystemObj).
class LPARObj {
 public:
  // An object with no data but its name; getOrCreateLPAR makes them.
  LPARObj(ManagedSystemObj& system, Client& client, std::string name);
  LPARObj(const LPARObj&) = delete;
  LPARObj& operator=(const LPARObj&) = delete;

  // The cached values, each read under the data lock. Empty (0 for the ID) until the object
  // is refreshed or updated from a listing.
  [[nodiscard]] std::string Name() const;
  [[nodiscard]] std::int64_t ID() const;
  [[nodiscard]] std::string State() const;
  [[nodiscard]] std::string RMCState() const;
  [[nodiscard]] std::string RMCIPAddress() const;
  [[nodiscard]] std::string OSVersion() const;
  [[nodiscard]] std::string Environment() const;
  [[nodiscard]] std::string DefaultProfile() const;
  [[nodiscard]] std::string CurrentProfile() const;
  [[nodiscard]] std::string IPAddress() const;
  [[nodiscard]] std::string LogicalSerialNumber() const;
  // When the data was last filled from the console (the Env's wall clock); a
  // default-constructed time point before that and after ClearCache. Nothing consults it.
  [[nodiscard]] std::chrono::system_clock::time_point LastRefresh() const;

  // The owning system object, its console handle, and the shared client.
  [[nodiscard]] ManagedSystemObj& System() const { return system_; }
  [[nodiscard]] HMC& GetHMC() const;
  [[nodiscard]] Client& GetClient() const { return client_; }
  // The owning system's current name.
  [[nodiscard]] std::string SystemName() const;

  // Questions about the cached data: exact, case-sensitive comparisons with the console's
  // words.
  [[nodiscard]] bool IsRunning() const;       // state "Running"
  [[nodiscard]] bool IsNotActivated() const;  // state "Not Activated"
  [[nodiscard]] bool IsStarting() const;      // state "Starting"
  [[nodiscard]] bool IsShuttingDown() const;  // state "Shutting Down"
  [[nodiscard]] bool IsOpenFirmware() const;  // state "Open Firmware"
  [[nodiscard]] bool IsError() const;         // state "Error"
  [[nodiscard]] bool IsRMCActive() const;     // RMC state "active"
  [[nodiscard]] bool IsVIOS() const;          // environment "vioserver"
  [[nodiscard]] bool IsAIXLinux() const;      // environment "aixlinux"

  // Reads the partition (GetLPAR) and stores what the console printed. A failure returns
  // the query's error and leaves the data as it was.
  [[nodiscard]] Status Refresh();
  // Reads only the state word (GetLPARState) and stores it.
  [[nodiscard]] Status RefreshState();
  // Forgets when the data was read and empties the profile cache; the data stays readable.
  void ClearCache();
  // Stores a record's values, empty ones included, and the time. A listing's record
  // (ManagedSystemObj::LPARs) carries fewer values than a single read, so values such as
  // the boot mode that an earlier Refresh filled become empty.
  void updateFrom(const LPAR& record);

  // Renames the partition (RenameLPAR); on success the object takes the new name. Its key in
  // the system's map stays the old name, so asking the system for the new name makes a
  // second object for the same partition. A read of the partition (Refresh, a listing) that
  // another thread started before the rename may store the old name after it: reads and
  // changes are not atomic together.
  [[nodiscard]] Status Rename(std::string_view new_name);
  // Creates a profile (CreateLPARProfile) from `config` with this partition's name in place
  // of its LPARName.
  [[nodiscard]] Status CreateProfile(const CreateLPARProfileConfig& config) const;
  // Starts the move `operation` describes (MigrateLPARWithOptions), with this partition and
  // its system as LPARName and SourceSystem.
  [[nodiscard]] Status MigrateToWithOptions(const LPMOperation& operation) const;
  // Validates and starts moves to `target_system` (ValidateLPM, MigrateLPAR,
  // MigrateLPARInactive), with this partition's system as the source.
  [[nodiscard]] LPMValidationResult ValidateMigration(std::string_view target_system) const;
  [[nodiscard]] Status MigrateTo(std::string_view target_system) const;
  [[nodiscard]] Status MigrateInactive(std::string_view target_system) const;

  // Reads the state (RefreshState) at once and then every `poll_interval` on the handle's
  // clock until it is exactly `target`. Errors: the reading's, or "timeout waiting for LPAR
  // <name> to reach state <target> (current: <last state>)" once a reading that did not
  // match came `time_limit` or more after the start; a limit of zero or less gives one
  // reading. An interval of zero or less counts as kDefaultPollInterval (poll_wait.h).
  [[nodiscard]] Status WaitForState(std::string_view target, std::chrono::nanoseconds poll_interval,
                                    std::chrono::nanoseconds time_limit);
  // WaitForState for "Running", and for "Not Activated", polling every 10 seconds.
  [[nodiscard]] Status WaitForRunning(std::chrono::nanoseconds time_limit);
  [[nodiscard]] Status WaitForNotActivated(std::chrono::nanoseconds time_limit);
  // As WaitForState, but each reading is a full Refresh and the question IsRMCActive.
  // Errors: the reading's, or "timeout waiting for RMC to become active on LPAR <name>".
  [[nodiscard]] Status WaitForRMC(std::chrono::nanoseconds poll_interval,
                                  std::chrono::nanoseconds time_limit);

  // The cached data as a partition record; ProfileName and CurrentProfile are both the
  // current profile, SystemName the system's current name, PowerCtrlPartitions and
  // AllowPerfCollection empty.
  [[nodiscard]] LPAR ToLPAR() const;
  // "LPAR[<name> (ID:<id>) on <system> - <state>]".
  [[nodiscard]] std::string String() const;

  // The operations below forward to the client operation named beside each, with the
  // system's and the partition's current names first, and return its result unchanged.

  [[nodiscard]] Status Activate() const;  // ActivateLPAR
  // ActivateLPARWithProfile.
  [[nodiscard]] Status ActivateWithProfile(std::string_view profile) const;
  [[nodiscard]] Status ActivateToOpenFirmware() const;  // ActivateLPARToOpenFirmware
  [[nodiscard]] Status ActivateToSMS() const;           // ActivateLPARToSMS
  [[nodiscard]] Status Shutdown() const;                // ShutdownLPAR
  [[nodiscard]] Status ShutdownImmediate() const;       // ShutdownLPARImmediate
  [[nodiscard]] Status ShutdownAndRestart() const;      // ShutdownLPARAndRestart
  [[nodiscard]] Status PowerOff() const;                // PowerOffLPAR
  [[nodiscard]] Status Restart() const;                 // RestartLPAR
  [[nodiscard]] Status DumpRestart() const;             // DumpRestartLPAR
  [[nodiscard]] Status Delete() const;                  // DeleteLPAR

  [[nodiscard]] Status SetAutoStart(bool enabled) const;             // SetLPARAutoStart
  [[nodiscard]] Status SetKeylock(std::string_view position) const;  // SetLPARKeylock
  // SetLPARDefaultProfile.
  [[nodiscard]] Status SetDefaultProfile(std::string_view profile) const;
  [[nodiscard]] Status SetMemory(std::int64_t target_mb) const;  // SetLPARMemory
  [[nodiscard]] Status SetProcUnits(double target_units) const;  // SetLPARProcUnits

  [[nodiscard]] Result<AttributeMap> ProcessorAllocation() const;  // GetLPARProcessorAllocation
  [[nodiscard]] Result<AttributeMap> MemoryAllocation() const;     // GetLPARMemoryAllocation

  [[nodiscard]] Result<std::vector<LPARProfile>> Profiles() const;         // ListLPARProfiles
  [[nodiscard]] Result<LPARProfile> Profile(std::string_view name) const;  // GetLPARProfile
  [[nodiscard]] Status DeleteProfile(std::string_view name) const;         // DeleteLPARProfile
  [[nodiscard]] Status CopyProfile(std::string_view source,                // CopyLPARProfile
                                   std::string_view new_name) const;

  // GetRunningLPARResources, GetLPARDLPARCapability.
  [[nodiscard]] console::RunningResources RunningResources() const;
  [[nodiscard]] Result<console::DLPARCapability> DLPARCapability() const;

  [[nodiscard]] Status AddMemory(std::int64_t mb) const;              // DLPARAddMemory
  [[nodiscard]] Status RemoveMemory(std::int64_t mb) const;           // DLPARRemoveMemory
  [[nodiscard]] Status AddProcessor(std::int64_t count) const;        // DLPARAddProcessor
  [[nodiscard]] Status RemoveProcessor(std::int64_t count) const;     // DLPARRemoveProcessor
  [[nodiscard]] Status AddProcUnits(double units) const;              // DLPARAddProcUnits
  [[nodiscard]] Status RemoveProcUnits(double units) const;           // DLPARRemoveProcUnits
  [[nodiscard]] Status SetUncappedWeight(std::int64_t weight) const;  // DLPARSetUncappedWeight
  [[nodiscard]] Status SetSharingMode(std::string_view mode) const;   // DLPARSetSharingMode

  // DLPARAddVirtualEthAdapter, DLPARRemoveVirtualEthAdapter.
  [[nodiscard]] Status AddVirtualEthAdapter(std::int64_t slot, std::int64_t port_vlan_id,
                                            bool is_ieee) const;
  [[nodiscard]] Status RemoveVirtualEthAdapter(std::int64_t slot) const;
  // DLPARAddVirtualSCSIClientAdapter, DLPARRemoveVirtualSCSIAdapter.
  [[nodiscard]] Status AddVirtualSCSIClientAdapter(std::int64_t slot, std::int64_t remote_lpar_id,
                                                   std::int64_t remote_slot) const;
  [[nodiscard]] Status RemoveVirtualSCSIAdapter(std::int64_t slot) const;
  // DLPARAddVirtualFCClientAdapter, DLPARRemoveVirtualFCAdapter.
  [[nodiscard]] Status AddVirtualFCClientAdapter(std::int64_t slot, std::int64_t remote_lpar_id,
                                                 std::int64_t remote_slot) const;
  [[nodiscard]] Status RemoveVirtualFCAdapter(std::int64_t slot) const;
  // DLPARAddIOSlot, DLPARRemoveIOSlot.
  [[nodiscard]] Status AddIOSlot(std::string_view drc_index) const;
  [[nodiscard]] Status RemoveIOSlot(std::string_view drc_index) const;

  [[nodiscard]] Result<bool> IsMobileCapable() const;  // IsLPARMobileCapable
  // GetLPMStatus of this partition's move from its system to `target_system`.
  [[nodiscard]] Result<LPMStatus> MigrationStatus(std::string_view target_system) const;
  [[nodiscard]] Status CancelMigration() const;   // CancelLPM
  [[nodiscard]] Status RecoverMigration() const;  // RecoverLPM
  // GetLPMMigrationHistory.
  [[nodiscard]] Result<std::vector<AttributeMap>> MigrationHistory() const;
  [[nodiscard]] Status EnableSRR() const;   // EnableSimplifiedRemoteRestart
  [[nodiscard]] Status DisableSRR() const;  // DisableSimplifiedRemoteRestart
  [[nodiscard]] Result<std::map<std::string, bool>> SRRStatus() const;  // GetSRRStatus

  // Runs `command` as it is (Client::Run); no name is added.
  [[nodiscard]] Result<std::string> Run(std::string_view command) const;

 private:
  // The names a command addresses the partition by.
  struct CommandNames {
    std::string system;
    std::string lpar;
  };
  // The system's name under its data lock, then this object's under its own: never both
  // at once.
  [[nodiscard]] CommandNames Names() const;
  // RefreshState's work: the state word read and stored.
  [[nodiscard]] Result<std::string> readAndStoreState();
  // The handle's Env: its clocks and sleeps.
  [[nodiscard]] const Env& env() const;

  ManagedSystemObj& system_;
  Client& client_;

  mutable std::shared_mutex dataMutex_;  // guards every field below up to profilesMutex_
  std::string name_;
  std::int64_t id_ = 0;
  std::string logicalSerialNumber_;
  std::string state_;
  std::string rmcState_;
  std::string rmcIPAddress_;
  std::string osVersion_;
  std::string environment_;
  std::string partitionType_;
  std::string bootMode_;
  std::string keylockPosition_;
  std::string memoryMode_;
  std::string workloadGroup_;
  std::string defaultProfile_;
  std::string currentProfile_;
  std::string ipAddress_;
  std::chrono::system_clock::time_point lastRefresh_;

  mutable std::shared_mutex profilesMutex_;  // guards profiles_
  // Profiles are always read from the console; the cache is only ever replaced by an empty
  // one, by ClearCache.
  std::map<std::string, LPARProfile> profiles_;
};

}  // namespace vantrel::console

#endif  // VANTREL_CONSOLECLIENT_OBJECTS_LPAR_OBJ_H_
