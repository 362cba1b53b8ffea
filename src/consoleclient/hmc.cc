/*
 * Creates the console handle and clears its caches. NewHMC builds the client first and returns
 * that error unchanged, so an HMC is only made once a client exists.
 */
#include "consoleclient/hmc.h"

#include <fmt/format.h>

#include <mutex>

namespace vantrel::console {

Result<std::unique_ptr<HMC>> NewHMC(std::shared_ptr<Config> config, const Env& env) {
  auto client = NewClient(config, env);
  if (!client) return std::unexpected(client.error());
  return std::unique_ptr<HMC>(new HMC(std::move(*client), std::move(config), env));
}

HMC::HMC(std::unique_ptr<Client> client, std::shared_ptr<Config> config, const Env& env)
    : client_(std::move(client)), config_(std::move(config)), env_(env) {}

void HMC::ClearCache() {
  {
    const std::unique_lock lock(infoMutex_);
    info_.reset();
    version_.reset();
  }
  const std::unique_lock lock(systemsMutex_);
  // Each cached system clears its own cache, but its entry stays in systems_.
  for (const auto& [name, system] : systems_) system->ClearCache();
}

std::string HMC::String() const {
  return fmt::format("HMC[{}@{} ({})]", config_->Username, config_->Host,
                     client_->IsConnected() ? "connected" : "disconnected");
}

}  // namespace vantrel::console
