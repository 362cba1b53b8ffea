/*
 * Fronts one console connection. Identity and version replies are cached under infoMutex_ with a
 * single monotonic age. Each managed system gets one ManagedSystemObj per name, kept in systems_
 * under systemsMutex_ and reused across calls. Most other queries pass the client to a free
 * function and return its Result unchanged.
 */
#include "consoleclient/console/hmc.h"

#include <fmt/format.h>

#include <mutex>
#include <utility>

#include "consoleclient/console/hmc_identity.h"
#include "consoleclient/console_admin/fixes.h"
#include "consoleclient/console_admin/network_time.h"
#include "consoleclient/console_admin/users_security.h"
#include "consoleclient/system/managed_systems.h"

namespace vantrel::console {

Result<std::unique_ptr<HMC>> NewHMC(std::shared_ptr<Config> config, const Env& env) {
  auto client = NewClient(config, env);
  // A failed connection setup returns its error, and no HMC is made.
  if (!client) return std::unexpected(client.error());
  return std::unique_ptr<HMC>(new HMC(std::move(*client), std::move(config), env));
}

HMC::HMC(std::unique_ptr<Client> client, std::shared_ptr<Config> config, const Env& env)
    : client_(std::move(client)), config_(std::move(config)), env_(env) {}

// Callers must hold infoMutex_. Fresh means a cached identity that is younger than CacheDuration
// on the monotonic clock.
bool HMC::IdentityIsFresh() const {
  return info_ != nullptr && env_.MonotonicNow() - infoCacheAge_ < CacheDuration;
}

Result<std::shared_ptr<const HMCInfo>> HMC::Info() {
  {
    const std::shared_lock lock(infoMutex_);
    // Several readers can share this lock while the cache is fresh.
    if (IdentityIsFresh()) return info_;
  }
  // Queried without the lock, so that a slow console holds up no reader of the cache; two
  // callers that both found it stale both query, and the later store wins.
  auto info = GetHMCInfo(*client_);
  if (!info) return std::unexpected(info.error());
  auto stored = std::make_shared<const HMCInfo>(std::move(*info));
  const std::unique_lock lock(infoMutex_);
  info_ = stored;
  infoCacheAge_ = env_.MonotonicNow();
  return stored;
}

Result<std::shared_ptr<const HMCVersion>> HMC::Version() {
  {
    const std::shared_lock lock(infoMutex_);
    // The version has no age of its own: it is reused only while the identity is fresh and is
    // re-queried once the identity goes stale.
    if (version_ != nullptr && IdentityIsFresh()) return version_;
  }
  auto version = GetHMCVersion(*client_);
  if (!version) return std::unexpected(version.error());
  auto stored = std::make_shared<const HMCVersion>(std::move(*version));
  const std::unique_lock lock(infoMutex_);
  version_ = stored;  // the age stays that of the identity: see Version's contract
  return stored;
}

Result<std::string> HMC::VersionString() const { return GetHMCVersionString(*client_); }

// Each listed system is found or created by name and updated in place. The returned pointers point
// into systems_, which nothing here ever erases from.
Result<std::vector<ManagedSystemObj*>> HMC::Systems() {
  const Result<std::vector<ManagedSystem>> records = ListManagedSystems(*client_);
  if (!records) return std::unexpected(records.error());
  std::vector<ManagedSystemObj*> systems;
  systems.reserve(records->size());
  for (const ManagedSystem& record : *records) {
    ManagedSystemObj& system = getOrCreateSystem(record.Name);
    system.updateFrom(record);
    systems.push_back(&system);
  }
  return systems;
}

Result<ManagedSystemObj*> HMC::System(std::string_view name) {
  ManagedSystemObj& system = getOrCreateSystem(name);
  // On a failed refresh, the object made for the name stays in systems_.
  if (Status refreshed = system.Refresh(); !refreshed) return std::unexpected(refreshed.error());
  return &system;
}

Result<ManagedSystemObj*> HMC::SystemByMTMS(std::string_view mtms) {
  const Result<ManagedSystem> record = GetManagedSystemByMTMS(*client_, mtms);
  if (!record) return std::unexpected(record.error());
  // The object is keyed by the name the console reports, not by the MTMS asked for.
  ManagedSystemObj& system = getOrCreateSystem(record->Name);
  system.updateFrom(*record);
  return &system;
}

Result<std::int64_t> HMC::SystemCount() const { return GetHMCSystemsCount(*client_); }

ManagedSystemObj& HMC::getOrCreateSystem(std::string_view name) {
  // find and emplace run under one lock, so two callers asking for a new name get the same object.
  const std::unique_lock lock(systemsMutex_);
  auto found = systems_.find(name);
  if (found == systems_.end()) {
    auto created = std::make_unique<ManagedSystemObj>(*this, *client_, std::string(name));
    found = systems_.emplace(name, std::move(created)).first;
  }
  return *found->second;
}

// The two locks are taken one after the other, never both at once.
void HMC::ClearCache() {
  {
    const std::unique_lock lock(infoMutex_);
    info_.reset();
    version_.reset();
  }
  const std::unique_lock lock(systemsMutex_);
  // systemsMutex_ stays held while each system clears its own cache.
  for (const auto& [name, system] : systems_) system->ClearCache();
}

std::string HMC::String() const {
  // Shows only the user, the host and whether the client is connected.
  return fmt::format("HMC[{}@{} ({})]", config_->Username, config_->Host,
                     client_->IsConnected() ? "connected" : "disconnected");
}

Result<std::string> HMC::Uptime() const { return GetHMCUptime(*client_); }

Result<std::chrono::sys_seconds> HMC::DateTime() const { return GetHMCDateTime(*client_); }

Result<std::string> HMC::TimeZone() const { return GetHMCTimeZone(*client_); }

Result<std::vector<HMCFix>> HMC::Fixes() const { return ListHMCFixes(*client_); }

Result<std::vector<HMCUser>> HMC::Users() const { return ListHMCUsers(*client_); }

Result<HMCUser> HMC::User(std::string_view name) const { return GetHMCUser(*client_, name); }

Result<HMCNetworkInfo> HMC::NetworkInfo() const { return GetHMCNetworkInfo(*client_); }

Result<AttributeMap> HMC::SecuritySettings() const { return GetHMCSecuritySettings(*client_); }

// Health and summary return plain values rather than a Result.
HMCHealth HMC::HealthCheck() const { return CheckHMCHealth(*client_); }

HMCSummaryMap HMC::Summary() const { return HMCSummary(*client_); }

}  // namespace vantrel::console
