#ifndef VANTREL_PROVIDER_PROVIDER_MODEL_H_
#define VANTREL_PROVIDER_PROVIDER_MODEL_H_

#include "tfplugin/values/typed.h"

namespace vantrel::provider {

// The provider block as read from the configuration; every field may be null or unknown.
struct consoleProviderModel {
  tf::String Host;
  tf::Int64 Port;
  tf::String Username;
  tf::String Password;
  tf::String PrivateKey;
  tf::String Passphrase;
  tf::Bool Insecure;
  tf::String KnownHostsFile;
  tf::Int64 Timeout;
  tf::Int64 CommandTimeout;
};

}  // namespace vantrel::provider

#endif  // VANTREL_PROVIDER_PROVIDER_MODEL_H_
