/*
 * Implements the cached partition object. Getters copy one field under a shared lock, while
 * Refresh and updateFrom overwrite the whole snapshot under an exclusive lock. Operations forward
 * to client functions with the names taken through Names(). Console commands run with no lock
 * held, and only the storing of their result takes the data lock. The waits build on pollUntil:
 * each round reads the state or the full record, and the last reading is kept for the timeout
 * message.
 */
#include "consoleclient/objects/lpar_obj.h"

#include <fmt/format.h>

#include <mutex>
#include <utility>

#include "consoleclient/console/hmc.h"
#include "consoleclient/lpar/lpar_queries.h"
#include "consoleclient/lpar_changes/lpar_settings.h"
#include "consoleclient/mobility/lpm_migrate.h"
#include "consoleclient/mobility/lpm_validation.h"
#include "consoleclient/objects/managed_system_obj.h"
#include "consoleclient/objects/poll_wait.h"

namespace vantrel::console {

// The name is the only data at construction; id_ stays 0 and every string stays empty until
// updateFrom or a state read fills them.
LPARObj::LPARObj(ManagedSystemObj& system, Client& client, std::string name)
    : system_(system), client_(client), name_(std::move(name)) {}

// Each getter returns a copy taken under the shared lock, so a caller keeps a whole string even
// while updateFrom replaces the field.
std::string LPARObj::Name() const {
  const std::shared_lock lock(dataMutex_);
  return name_;
}

std::int64_t LPARObj::ID() const {
  const std::shared_lock lock(dataMutex_);
  return id_;
}

std::string LPARObj::State() const {
  const std::shared_lock lock(dataMutex_);
  return state_;
}

std::string LPARObj::RMCState() const {
  const std::shared_lock lock(dataMutex_);
  return rmcState_;
}

std::string LPARObj::RMCIPAddress() const {
  const std::shared_lock lock(dataMutex_);
  return rmcIPAddress_;
}

std::string LPARObj::OSVersion() const {
  const std::shared_lock lock(dataMutex_);
  return osVersion_;
}

std::string LPARObj::Environment() const {
  const std::shared_lock lock(dataMutex_);
  return environment_;
}

std::string LPARObj::DefaultProfile() const {
  const std::shared_lock lock(dataMutex_);
  return defaultProfile_;
}

std::string LPARObj::CurrentProfile() const {
  const std::shared_lock lock(dataMutex_);
  return currentProfile_;
}

std::string LPARObj::IPAddress() const {
  const std::shared_lock lock(dataMutex_);
  return ipAddress_;
}

std::string LPARObj::LogicalSerialNumber() const {
  const std::shared_lock lock(dataMutex_);
  return logicalSerialNumber_;
}

std::chrono::system_clock::time_point LPARObj::LastRefresh() const {
  const std::shared_lock lock(dataMutex_);
  return lastRefresh_;
}

HMC& LPARObj::GetHMC() const { return system_.GetHMC(); }

std::string LPARObj::SystemName() const { return system_.Name(); }

// The predicates read through the locked getters, so each sees one consistent field, but two calls
// in a row can see different refreshes.
bool LPARObj::IsRunning() const { return State() == "Running"; }
bool LPARObj::IsNotActivated() const { return State() == "Not Activated"; }
bool LPARObj::IsStarting() const { return State() == "Starting"; }
bool LPARObj::IsShuttingDown() const { return State() == "Shutting Down"; }
bool LPARObj::IsOpenFirmware() const { return State() == "Open Firmware"; }
bool LPARObj::IsError() const { return State() == "Error"; }
bool LPARObj::IsRMCActive() const { return RMCState() == "active"; }
bool LPARObj::IsVIOS() const { return Environment() == "vioserver"; }
bool LPARObj::IsAIXLinux() const { return Environment() == "aixlinux"; }

LPARObj::CommandNames LPARObj::Names() const {
  // The system's name is read first, before Name() takes this object's lock. This keeps the
  // class's lock order, in which the system's locks are never taken while this one is held.
  std::string system = system_.Name();
  return {.system = std::move(system), .lpar = Name()};
}

const Env& LPARObj::env() const { return system_.GetHMC().GetEnv(); }

Status LPARObj::Refresh() {
  const CommandNames names = Names();
  // The query runs unlocked, and only a successful record reaches updateFrom, so a failed read
  // leaves the cached data untouched.
  const Result<LPAR> record = GetLPAR(client_, names.system, names.lpar);
  if (!record) return std::unexpected(record.error());
  updateFrom(*record);
  return Ok();
}

Result<std::string> LPARObj::readAndStoreState() {
  const CommandNames names = Names();
  Result<std::string> state = GetLPARState(client_, names.system, names.lpar);
  if (!state) return std::unexpected(state.error());
  // The exclusive lock is taken only after the query returns, so readers are not blocked during
  // the console round trip.
  const std::unique_lock lock(dataMutex_);
  state_ = *state;
  return state;
}

Status LPARObj::RefreshState() {
  const Result<std::string> state = readAndStoreState();
  if (!state) return std::unexpected(state.error());
  return Ok();
}

void LPARObj::ClearCache() {
  {
    const std::unique_lock lock(dataMutex_);
    // Only the timestamp resets; every cached value stays, so the getters keep answering.
    lastRefresh_ = {};
  }
  const std::unique_lock lock(profilesMutex_);
  profiles_.clear();
}

void LPARObj::updateFrom(const LPAR& record) {
  // The time is read before locking, keeping the clock call outside the critical section. Every
  // field is then overwritten, including any empty value in the record.
  const auto now = env().WallNow();
  const std::unique_lock lock(dataMutex_);
  name_ = record.Name;
  id_ = record.ID;
  state_ = record.State;
  rmcState_ = record.RMCState;
  rmcIPAddress_ = record.RMCIPAddress;
  osVersion_ = record.OSVersion;
  logicalSerialNumber_ = record.LogicalSerialNumber;
  defaultProfile_ = record.DefaultProfile;
  currentProfile_ = record.CurrentProfile;
  environment_ = record.Environment;
  partitionType_ = record.PartitionType;
  bootMode_ = record.BootMode;
  keylockPosition_ = record.KeylockPosition;
  memoryMode_ = record.MemoryMode;
  workloadGroup_ = record.WorkloadGroup;
  ipAddress_ = record.IPAddress;
  lastRefresh_ = now;
}

Status LPARObj::Rename(std::string_view new_name) {
  const CommandNames names = Names();
  const Status renamed = RenameLPAR(client_, names.system, names.lpar, new_name);
  // On failure the cached name is left unchanged.
  if (!renamed) return renamed;
  const std::unique_lock lock(dataMutex_);
  name_ = new_name;
  return Ok();
}

Status LPARObj::CreateProfile(const CreateLPARProfileConfig& config) const {
  const CommandNames names = Names();
  // The caller's config is copied, so its LPARName is not changed; the copy carries this
  // partition's current name.
  CreateLPARProfileConfig for_this = config;
  for_this.LPARName = names.lpar;
  return CreateLPARProfile(client_, names.system, for_this);
}

Status LPARObj::MigrateToWithOptions(const LPMOperation& operation) const {
  const CommandNames names = Names();
  // The same copy-and-fill pattern: whatever LPARName and SourceSystem the caller set are
  // replaced.
  LPMOperation for_this = operation;
  for_this.LPARName = names.lpar;
  for_this.SourceSystem = names.system;
  return MigrateLPARWithOptions(client_, for_this);
}

LPMValidationResult LPARObj::ValidateMigration(std::string_view target_system) const {
  const CommandNames names = Names();
  return ValidateLPM(client_, names.system, target_system, names.lpar);
}

Status LPARObj::MigrateTo(std::string_view target_system) const {
  const CommandNames names = Names();
  return MigrateLPAR(client_, names.system, target_system, names.lpar);
}

Status LPARObj::MigrateInactive(std::string_view target_system) const {
  const CommandNames names = Names();
  return MigrateLPARInactive(client_, names.system, target_system, names.lpar);
}

Status LPARObj::WaitForState(std::string_view target, std::chrono::nanoseconds poll_interval,
                             std::chrono::nanoseconds time_limit) {
  std::string last_state;
  // The lambda returns true to stop, and an error from the read ends the poll and is returned as
  // it is. last_state keeps the latest reading for the message; for example, "Starting" when a
  // wait for "Running" times out.
  const Result<PollEnd> end = pollUntil(env(), poll_interval, time_limit, [&]() -> Result<bool> {
    Result<std::string> state = readAndStoreState();
    if (!state) return std::unexpected(state.error());
    last_state = std::move(*state);
    return last_state == target;
  });
  if (!end) return std::unexpected(end.error());
  // Any other end is a timeout. Name() is read again here, so a name stored during the wait shows
  // in the message.
  if (*end == PollEnd::kReached) return Ok();
  return std::unexpected(Error::New(fmt::format(
      "timeout waiting for LPAR {} to reach state {} (current: {})", Name(), target, last_state)));
}

Status LPARObj::WaitForRunning(std::chrono::nanoseconds time_limit) {
  return WaitForState("Running", kDefaultPollInterval, time_limit);
}

Status LPARObj::WaitForNotActivated(std::chrono::nanoseconds time_limit) {
  return WaitForState("Not Activated", kDefaultPollInterval, time_limit);
}

Status LPARObj::WaitForRMC(std::chrono::nanoseconds poll_interval,
                           std::chrono::nanoseconds time_limit) {
  const Result<PollEnd> end = pollUntil(env(), poll_interval, time_limit, [&]() -> Result<bool> {
    // Each round is a full Refresh, so the whole cached record is updated along the way, not just
    // the RMC state.
    if (Status refreshed = Refresh(); !refreshed) return std::unexpected(refreshed.error());
    return IsRMCActive();
  });
  if (!end) return std::unexpected(end.error());
  if (*end == PollEnd::kReached) return Ok();
  return std::unexpected(
      Error::New(fmt::format("timeout waiting for RMC to become active on LPAR {}", Name())));
}

LPAR LPARObj::ToLPAR() const {
  LPAR lpar;
  lpar.SystemName = system_.Name();
  const std::shared_lock lock(dataMutex_);
  lpar.Name = name_;
  lpar.ID = id_;
  lpar.State = state_;
  lpar.OSVersion = osVersion_;
  lpar.RMCState = rmcState_;
  lpar.RMCIPAddress = rmcIPAddress_;
  lpar.LogicalSerialNumber = logicalSerialNumber_;
  lpar.DefaultProfile = defaultProfile_;
  lpar.CurrentProfile = currentProfile_;
  // ProfileName takes the current profile too; the object keeps no separate profile name.
  lpar.ProfileName = currentProfile_;
  lpar.PartitionType = partitionType_;
  lpar.BootMode = bootMode_;
  lpar.KeylockPosition = keylockPosition_;
  lpar.MemoryMode = memoryMode_;
  lpar.WorkloadGroup = workloadGroup_;
  lpar.Environment = environment_;
  lpar.IPAddress = ipAddress_;
  return lpar;
}

std::string LPARObj::String() const {
  const std::string system = system_.Name();
  // The same order as ToLPAR: the system name first, then this object's lock, held for name, ID
  // and state together.
  const std::shared_lock lock(dataMutex_);
  return fmt::format("LPAR[{} (ID:{}) on {} - {}]", name_, id_, system, state_);
}

}  // namespace vantrel::console
