#ifndef VANTREL_CONSOLECLIENT_CONSOLE_HMC_H_
#define VANTREL_CONSOLECLIENT_CONSOLE_HMC_H_

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <string>

#include "common/env.h"
#include "common/error.h"
#include "consoleclient/session/client.h"
#include "consoleclient/session/config.h"
#include "consoleclient/console/hmc_info.h"
#include "consoleclient/console/managed_system_object.h"

namespace vantrel::console {

// The handle for one Hardware Management Console: its Client plus caches of the console's
// identity and of managed-system objects. Shared by every operation of the provider.
//
// Two independent reader-writer locks guard the caches; they are never held together and
// no console command runs while either is held.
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

  // Drops the cached identity and version and clears every managed-system object's cache.
  // The objects themselves stay, so references handed out earlier remain valid.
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
  std::map<std::string, std::shared_ptr<ManagedSystemObj>> systems_;
};

// Creates the handle and its Client (see NewClient); does not connect.
[[nodiscard]] Result<std::unique_ptr<HMC>> NewHMC(std::shared_ptr<Config> config,
                                                  const Env& env = Env::Default());

}  // namespace vantrel::console

#endif  // VANTREL_CONSOLECLIENT_CONSOLE_HMC_H_
