#include "consoleclient/console/hmc.h"

#include <fmt/format.h>

#include <mutex>
#include <utility>

#include "consoleclient/console/hmc_identity.h"

namespace vantrel::console {

Result<std::unique_ptr<HMC>> NewHMC(std::shared_ptr<Config> config, const Env& env) {
  auto client = NewClient(config, env);
  if (!client) return std::unexpected(client.error());
  return std::unique_ptr<HMC>(new HMC(std::move(*client), std::move(config), env));
}

HMC::HMC(std::unique_ptr<Client> client, std::shared_ptr<Config> config, const Env& env)
    : client_(std::move(client)), config_(std::move(config)), env_(env) {}

bool HMC::IdentityIsFresh() const {
  return info_ != nullptr && env_.MonotonicNow() - infoCacheAge_ < CacheDuration;
}

Result<std::shared_ptr<const HMCInfo>> HMC::Info() {
  {
    const std::shared_lock lock(infoMutex_);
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

void HMC::ClearCache() {
  {
    const std::unique_lock lock(infoMutex_);
    info_.reset();
    version_.reset();
  }
  const std::unique_lock lock(systemsMutex_);
  for (const auto& [name, system] : systems_) system->ClearCache();
}

std::string HMC::String() const {
  return fmt::format("HMC[{}@{} ({})]", config_->Username, config_->Host,
                     client_->IsConnected() ? "connected" : "disconnected");
}

}  // namespace vantrel::console
