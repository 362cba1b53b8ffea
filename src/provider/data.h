#ifndef VANTREL_PROVIDER_DATA_H_
#define VANTREL_PROVIDER_DATA_H_

#include <memory>

#include "consoleclient/client.h"
#include "consoleclient/hmc.h"

namespace vantrel::provider {

// What a configured provider hands to every resource and data source: the console handle
// and its connected client. One per successful configuration, alive for the whole plugin
// process; resources and data sources keep a reference and never replace it.
struct Data {
  std::shared_ptr<console::HMC> HMC;
  console::Client* Client = nullptr;  // owned by HMC
};

}  // namespace vantrel::provider

#endif  // VANTREL_PROVIDER_DATA_H_
