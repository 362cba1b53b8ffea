#ifndef VANTREL_CONSOLECLIENT_CONSOLE_HMC_H_
#define VANTREL_CONSOLECLIENT_CONSOLE_HMC_H_

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <vector>

#include "common/env.h"
#include "common/error.h"
#include "consoleclient/session/client.h"
#include "consoleclient/session/config.h"
#include "consoleclient/console/hmc_info.h"
#include "consoleclient/console_admin/admin_types.h"
#include "consoleclient/console_admin/health_summary.h"
#include "consoleclient/readers/attribute_map.h"
#include "consoleclient/objects/managed_system_obj.h"

namespace vantrel::console {

// The handle for one Hardware Management Console: its Client plus caches of the console's
// identity and of managed-system objects. Shared by every operation of the provider.
//
// Two independent reader-writer locks guard the caches; they are never held together and
// no console command runs while either is held.
//
// Managed-system objects are made on first request and owned by the handle for its whole
// life; they are never removed, so the pointers and references it hands out stay valid as
// long as the handle lives, and the same name always gives the same object.
class HMC {
 public:
  HMC(const HMC&) = delete;
  HMC& operator=(const HMC&) = delete;

  // How long cached console data stays fresh. Changeable by the library's user.
  std::chrono::nanoseconds CacheDuration = std::chrono::minutes(5);

  [[nodiscard]] Status Connect() { return client_->Connect(); }
  [[nodiscard]] Status Disconnect() { return client_->Disconnect(); }
  [[nodiscard]] bool IsConnected() const { return client_->IsConnected(); }
  [[nodiscard]] Client& GetClient() const { return *client_; }
  // The clocks and sleeps the handle and its objects use.
  [[nodiscard]] const Env& GetEnv() const { return env_; }
  [[nodiscard]] const std::string& Host() const { return config_->Host; }
  [[nodiscard]] Result<std::string> Run(std::string_view command) const {
    return client_->Run(command);
  }

  // The console's identity (GetHMCInfo), cached for CacheDuration. The record is shared by
  // every caller and must not be changed. No console command runs under the cache's lock.
  [[nodiscard]] Result<std::shared_ptr<const HMCInfo>> Info();

  // The console's version (GetHMCVersion), cached; served from the cache only while the
  // identity stored by the last Info call is cached and fresh, so without a fresh Info
  // every call asks the console.
  [[nodiscard]] Result<std::shared_ptr<const HMCVersion>> Version();

  // GetHMCVersionString of the client; not cached.
  [[nodiscard]] Result<std::string> VersionString() const;

  // Every managed system (ListManagedSystems), each as its object updated from the listing,
  // in the console's order. A listing error is returned unchanged.
  [[nodiscard]] Result<std::vector<ManagedSystemObj*>> Systems();

  // The object for `name`, refreshed (ManagedSystemObj::Refresh); on error the refresh's
  // error, and the object stays in the map with the data it had (none, for a name the
  // console does not know).
  [[nodiscard]] Result<ManagedSystemObj*> System(std::string_view name);

  // The system with the given "<type>-<model>*<serial>" (GetManagedSystemByMTMS), as the
  // object for the name the console gave, updated from that read.
  [[nodiscard]] Result<ManagedSystemObj*> SystemByMTMS(std::string_view mtms);

  // How many systems the console manages (GetHMCSystemsCount).
  [[nodiscard]] Result<std::int64_t> SystemCount() const;

  // The object stored under `name`, or a new one with no data stored under it; reads
  // nothing from the console. Never fails.
  [[nodiscard]] ManagedSystemObj& getOrCreateSystem(std::string_view name);

  // The console's administration queries under short names, passed straight to the client
  // (GetHMCUptime, GetHMCDateTime, GetHMCTimeZone, ListHMCFixes, ListHMCUsers, GetHMCUser,
  // GetHMCNetworkInfo, GetHMCSecuritySettings, CheckHMCHealth, HMCSummary); nothing cached.
  [[nodiscard]] Result<std::string> Uptime() const;
  [[nodiscard]] Result<std::chrono::sys_seconds> DateTime() const;
  [[nodiscard]] Result<std::string> TimeZone() const;
  [[nodiscard]] Result<std::vector<HMCFix>> Fixes() const;
  [[nodiscard]] Result<std::vector<HMCUser>> Users() const;
  [[nodiscard]] Result<HMCUser> User(std::string_view name) const;
  [[nodiscard]] Result<HMCNetworkInfo> NetworkInfo() const;
  [[nodiscard]] Result<AttributeMap> SecuritySettings() const;
  [[nodiscard]] HMCHealth HealthCheck() const;
  [[nodiscard]] HMCSummaryMap Summary() const;

  // Drops the cached identity and version and clears every managed-system object's cache.
  // The objects themselves stay, with their data, so references handed out earlier remain
  // valid.
  void ClearCache();

  // "HMC[user@host (connected)]" or "... (disconnected)".
  [[nodiscard]] std::string String() const;

 private:
  friend Result<std::unique_ptr<HMC>> NewHMC(std::shared_ptr<Config> config, const Env& env);
  HMC(std::unique_ptr<Client> client, std::shared_ptr<Config> config, const Env& env);

  // Whether an identity is cached and younger than CacheDuration. Needs infoMutex_.
  [[nodiscard]] bool IdentityIsFresh() const;

  const std::unique_ptr<Client> client_;
  const std::shared_ptr<Config> config_;
  const Env& env_;

  mutable std::shared_mutex infoMutex_;  // guards info_, version_, infoCacheAge_
  std::shared_ptr<const HMCInfo> info_;
  std::shared_ptr<const HMCVersion> version_;
  std::chrono::steady_clock::time_point infoCacheAge_;

  mutable std::shared_mutex systemsMutex_;  // guards systems_
  // Keyed by the name each object was first asked for.
  std::map<std::string, std::unique_ptr<ManagedSystemObj>, std::less<>> systems_;
};

// Creates the handle and its Client (see NewClient); does not connect.
[[nodiscard]] Result<std::unique_ptr<HMC>> NewHMC(std::shared_ptr<Config> config,
                                                  const Env& env = Env::Default());

}  // namespace vantrel::console

#endif  // VANTREL_CONSOLECLIENT_CONSOLE_HMC_H_
