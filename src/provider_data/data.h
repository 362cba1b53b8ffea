#ifndef VANTREL_PROVIDER_DATA_DATA_H_
#define VANTREL_PROVIDER_DATA_DATA_H_

#include <memory>

#include "common/env.h"
#include "common/keyed_mutex.h"
#include "consoleclient/console/hmc.h"
#include "consoleclient/session/client.h"
#include "tfplugin/framework/diagnostics.h"
#include "tfplugin/framework/provider_data.h"

namespace vantrel::provider {

// What a configured provider hands to every resource and data source: the console handle
// and its connected client. One per successful configuration, alive for the whole plugin
// process; resources and data sources keep a reference and never replace it.
struct Data {
  std::shared_ptr<console::HMC> HMC;
  console::Client* Client = nullptr;  // owned by HMC
  // Changes to one Virtual I/O Server (adding server adapters, saving its profile, device
  // discovery and mapping) run one at a time: the console runs one reconfiguration per
  // partition at a time, and a profile save must see every adapter added before it.
  // Keyed by system and VIOS partition ID.
  std::shared_ptr<KeyedMutex> VIOSLocks = std::make_shared<KeyedMutex>();
  // The clock and the sleeps of waits for a partition's state; outlives the record.
  const vantrel::Env* Environment = &vantrel::Env::Default();
};

// The type name under which Data travels as provider data (what Go's %T would print).
inline constexpr const char* kDataTypeName = "*hmclient.Data";

// Who asks for the provider data, which decides the wording of a type mismatch.
enum class Consumer { kDataSource, kResource };

// The configure step every resource and data source shares: nothing received (the
// provider is not configured yet) gives nullptr without a diagnostic; a Data is returned;
// anything else adds "Unexpected ... Configure Type" and gives nullptr.
[[nodiscard]] std::shared_ptr<const Data> DataFromProvider(const tf::ProviderData& provider_data,
                                                           Consumer consumer,
                                                           tf::Diagnostics& diagnostics);

}  // namespace vantrel::provider

#endif  // VANTREL_PROVIDER_DATA_DATA_H_
