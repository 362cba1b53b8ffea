/*
 * Holds the cached data of one managed system and the partition objects under it. Reads such as
 * Refresh run the console query first with no lock held, then store the result under the data lock
 * through updateFrom; the getters and String take the same lock shared. Partition lookups go
 * through getOrCreateLPAR under the separate map lock, then update or refresh the object after
 * that lock is released, so the two locks are never held at once.
 */
#include "consoleclient/objects/managed_system_obj.h"

#include <fmt/format.h>

#include <mutex>
#include <utility>

#include "consoleclient/console/hmc.h"
#include "consoleclient/lpar/lpar_queries.h"

namespace vantrel::console {

ManagedSystemObj::ManagedSystemObj(HMC& hmc, Client& client, std::string name)
    : hmc_(hmc), client_(client), name_(std::move(name)) {}

std::string ManagedSystemObj::Name() const {
  const std::shared_lock lock(dataMutex_);
  return name_;
}

std::string ManagedSystemObj::MTMS() const {
  const std::shared_lock lock(dataMutex_);
  return mtms_;
}

std::string ManagedSystemObj::MachineType() const {
  const std::shared_lock lock(dataMutex_);
  return machineType_;
}

std::string ManagedSystemObj::Model() const {
  const std::shared_lock lock(dataMutex_);
  return model_;
}

std::string ManagedSystemObj::SerialNumber() const {
  const std::shared_lock lock(dataMutex_);
  return serialNumber_;
}

std::string ManagedSystemObj::State() const {
  const std::shared_lock lock(dataMutex_);
  return state_;
}

std::string ManagedSystemObj::RMCState() const {
  const std::shared_lock lock(dataMutex_);
  return rmcState_;
}

std::string ManagedSystemObj::RMCIPAddress() const {
  const std::shared_lock lock(dataMutex_);
  return rmcIPAddr_;
}

std::string ManagedSystemObj::IPAddress() const {
  const std::shared_lock lock(dataMutex_);
  return ipAddress_;
}

std::string ManagedSystemObj::PrimaryIPAddress() const {
  const std::shared_lock lock(dataMutex_);
  return primaryIPAddress_;
}

std::string ManagedSystemObj::SecondaryIPAddress() const {
  const std::shared_lock lock(dataMutex_);
  return secondaryIPAddress_;
}

std::string ManagedSystemObj::ServicePartition() const {
  const std::shared_lock lock(dataMutex_);
  return servicePartition_;
}

std::chrono::system_clock::time_point ManagedSystemObj::LastRefresh() const {
  const std::shared_lock lock(dataMutex_);
  return lastRefresh_;
}

bool ManagedSystemObj::IsOperating() const { return State() == "Operating"; }
bool ManagedSystemObj::IsStandby() const { return State() == "Standby"; }
bool ManagedSystemObj::IsRMCActive() const { return RMCState() == "active"; }

bool ManagedSystemObj::IsPoweredOff() const {
  const std::string state = State();
  return state == "Power Off" || state == "No Power";
}

Status ManagedSystemObj::Refresh() {
  // Queries by the current name from Name(), which a listing may have changed, not by the key the
  // handle stores the object under.
  const Result<ManagedSystem> record = GetManagedSystem(client_, Name());
  if (!record) return std::unexpected(record.error());
  updateFrom(*record);
  return Ok();
}

Status ManagedSystemObj::RefreshState() {
  Result<std::string> state = GetManagedSystemState(client_, Name());
  if (!state) return std::unexpected(state.error());
  // The lock is taken only after the query returns, so a slow console command never blocks
  // readers.
  const std::unique_lock lock(dataMutex_);
  state_ = std::move(*state);
  return Ok();
}

void ManagedSystemObj::ClearCache() {
  {
    const std::unique_lock lock(dataMutex_);
    lastRefresh_ = {};
  }
  // The data lock was released first, so the data lock and the map lock are never held together.
  const std::unique_lock lock(lparsMutex_);
  for (const auto& [key, lpar] : lpars_) lpar->ClearCache();
}

void ManagedSystemObj::updateFrom(const ManagedSystem& record) {
  // The time is read before locking so the clock call stays outside the lock; every field is then
  // overwritten, empty ones included.
  const auto now = hmc_.GetEnv().WallNow();
  const std::unique_lock lock(dataMutex_);
  name_ = record.Name;
  mtms_ = record.MTMS;
  machineType_ = record.MachineType;
  model_ = record.Model;
  serialNumber_ = record.SerialNumber;
  state_ = record.State;
  ipAddress_ = record.IPAddress;
  primaryIPAddress_ = record.PrimaryIPAddress;
  secondaryIPAddress_ = record.SecondaryIPAddress;
  rmcState_ = record.RMCState;
  rmcIPAddr_ = record.RMCIPAddress;
  servicePartition_ = record.ServicePartition;
  lastRefresh_ = now;
}

LPARObj& ManagedSystemObj::getOrCreateLPAR(std::string_view name) {
  // Exclusive even on a hit, since the same lock covers the insert; std::less<> lets find take the
  // string_view without building a string. Each object lives behind a unique_ptr, so the returned
  // reference stays valid after later inserts.
  const std::unique_lock lock(lparsMutex_);
  auto found = lpars_.find(name);
  if (found == lpars_.end()) {
    found =
        lpars_.emplace(name, std::make_unique<LPARObj>(*this, client_, std::string(name))).first;
  }
  return *found->second;
}

std::vector<LPARObj*> ManagedSystemObj::objectsFor(const std::vector<console::LPAR>& records) {
  std::vector<LPARObj*> objects;
  objects.reserve(records.size());
  // A name listed twice maps to one object, which is updated twice and pushed twice.
  for (const console::LPAR& record : records) {
    LPARObj& lpar = getOrCreateLPAR(record.Name);
    lpar.updateFrom(record);
    objects.push_back(&lpar);
  }
  return objects;
}

Result<std::vector<LPARObj*>> ManagedSystemObj::LPARs() {
  const Result<std::vector<console::LPAR>> records = ListLPARs(client_, Name());
  if (!records) return std::unexpected(records.error());
  return objectsFor(*records);
}

Result<LPARObj*> ManagedSystemObj::LPAR(std::string_view name) {
  LPARObj& lpar = getOrCreateLPAR(name);
  // The refresh runs after getOrCreateLPAR has released the map lock; on failure a newly made
  // object stays in the map with no data.
  if (Status refreshed = lpar.Refresh(); !refreshed) return std::unexpected(refreshed.error());
  return &lpar;
}

Result<LPARObj*> ManagedSystemObj::LPARByID(std::int64_t id) {
  const Result<console::LPAR> record = GetLPARByID(client_, Name(), id);
  if (!record) return std::unexpected(record.error());
  // Keyed by the name the console reported, so reading ID 3 when the console names it lp1 reuses
  // the object already stored under lp1.
  LPARObj& lpar = getOrCreateLPAR(record->Name);
  lpar.updateFrom(*record);
  return &lpar;
}

Result<std::int64_t> ManagedSystemObj::LPARCount() const {
  // Lists every partition only to count them; no object is made or updated.
  const Result<std::vector<console::LPAR>> records = ListLPARs(client_, Name());
  if (!records) return std::unexpected(records.error());
  return static_cast<std::int64_t>(records->size());
}

Result<std::vector<LPARObj*>> ManagedSystemObj::RunningLPARs() {
  Result<std::vector<LPARObj*>> all = LPARs();
  if (!all) return all;
  // IsRunning reads the data just stored from the listing, so the filter uses the listing's state
  // words.
  std::erase_if(*all, [](const LPARObj* lpar) { return !lpar->IsRunning(); });
  return all;
}

Result<LPARObj*> ManagedSystemObj::CreateLPAR(const CreateLPARConfig& config) {
  // console:: picks the free function; unqualified, the name would find this member.
  if (Status created = console::CreateLPAR(client_, Name(), config); !created) {
    return std::unexpected(created.error());
  }
  return LPAR(config.Name);
}

std::string ManagedSystemObj::String() const {
  // The fields are read directly because the shared lock is already held here; calling the getters
  // would lock again.
  const std::shared_lock lock(dataMutex_);
  return fmt::format("ManagedSystem[{} ({}) - {}]", name_, mtms_, state_);
}

}  // namespace vantrel::console
