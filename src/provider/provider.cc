/*
 * Builds the provider that Terraform sees. A schema built once binds each attribute of the
 * provider block to a model field. Configure decodes the block, connects to the console and passes
 * the result on as named provider data. The data source and resource factories come as fixed
 * lists. A failed Configure adds an error and returns empty provider data, which resources later
 * treat as not configured.
 */
#include "provider/provider.h"

#include "datasource/hmc_data_source.h"
#include "datasource/lpar_data_source.h"
#include "datasource/lpars_data_source.h"
#include "datasource/managed_system_data_source.h"
#include "datasource/managed_systems_data_source.h"
#include "datasource/vios_data_source.h"
#include "datasource/vios_list_data_source.h"
#include "provider/configure.h"
#include "provider_data/data.h"
#include "resource/lpar/lpar_resource.h"
#include "resource/lpar_action/lpar_action_resource.h"

namespace vantrel::provider {

const tf::ModelSchema<consoleProviderModel>& ProviderSchema() {
  using M = consoleProviderModel;
  // A function-local static, initialised once even under concurrent first calls and shared by
  // GetSchema and Configure. Its attribute names are the ones users write in the provider block.
  static const tf::ModelSchema<M> schema =
      tf::ModelSchema<M>()
          .Description("Terraform provider for IBM Power HMC (Hardware Management Console)")
          .Add("host", &M::Host,
               tf::Optional().Description(
                   "HMC hostname or IP address. Can also be set with HMC_HOST environment "
                   "variable."))
          .Add("port", &M::Port,
               tf::Optional().Description(
                   "SSH port for HMC connection. Can also be set with HMC_PORT environment "
                   "variable. Default: 22."))
          .Add("username", &M::Username,
               tf::Optional().Description(
                   "Username for HMC authentication. Can also be set with HMC_USERNAME "
                   "environment variable."))
          .Add("password", &M::Password,
               tf::Optional().Sensitive().Description(
                   "Password for HMC authentication. Can also be set with HMC_PASSWORD "
                   "environment variable."))
          .Add("private_key", &M::PrivateKey,
               tf::Optional().Sensitive().Description(
                   "Path to SSH private key for HMC authentication. Can also be set with "
                   "HMC_PRIVATE_KEY environment variable."))
          .Add("passphrase", &M::Passphrase,
               tf::Optional().Sensitive().Description(
                   "Passphrase for SSH private key. Can also be set with HMC_PASSPHRASE "
                   "environment variable."))
          .Add("insecure", &M::Insecure,
               tf::Optional().Description(
                   "Skip SSH host key verification. Can also be set with HMC_INSECURE "
                   "environment variable. Default: false."))
          .Add("known_hosts_file", &M::KnownHostsFile,
               tf::Optional().Description(
                   "Path to SSH known_hosts file. Can also be set with HMC_KNOWN_HOSTS_FILE "
                   "environment variable."))
          .Add("timeout", &M::Timeout,
               tf::Optional().Description(
                   "SSH connection timeout in seconds. Can also be set with HMC_TIMEOUT "
                   "environment variable. Default: 30."))
          .Add("command_timeout", &M::CommandTimeout,
               tf::Optional().Description(
                   "Longest time in seconds one console command may run before the provider "
                   "abandons it; a command that changes the console and is abandoned this way "
                   "fails as of unknown outcome and is never sent again. 0 means no limit. Can "
                   "also be set with HMC_COMMAND_TIMEOUT environment variable. Default: 1800."));
  // Returned by reference; the static lives until the process ends.
  return schema;
}

tf::ProviderData consoleProvider::Configure(const tf::ConfigureRequest& request,
                                            tf::Diagnostics& diagnostics) {
  // Decoding reports its own diagnostics, so an empty result returns at once without adding a
  // second error.
  const auto model = ProviderSchema().Decode(request.config, diagnostics);
  if (!model) return {};
  // The connection is made during configuration itself, so an unreachable console fails the
  // configure call rather than a later resource operation.
  auto connected = ConnectToConsole(*model, env_, log_);
  if (!connected) {
    diagnostics.AddError(connected.error().summary, connected.error().detail);
    // With empty provider data, DataFromProvider returns nullptr without a diagnostic, and
    // configuredData later reports Provider Not Configured.
    return {};
  }
  // Named as the framework's %T would name it, so resources' messages read the same.
  return tf::ProviderData::Of(std::move(*connected), kDataTypeName);
}

// The lists keep the order in which the provider offers its types.
std::vector<tf::DataSourceFactory> consoleProvider::DataSources() const {
  // Each entry is a factory function rather than a data source object.
  return {
      datasource::NewHMCDataSource,
      datasource::NewManagedSystemDataSource,
      datasource::NewManagedSystemsDataSource,
      datasource::NewLPARDataSource,
      datasource::NewLPARsDataSource,
      datasource::NewVIOSDataSource,
      datasource::NewVIOSListDataSource,
  };
}

std::vector<tf::ResourceFactory> consoleProvider::Resources() const {
  return {resource::NewLPARResource, resource::NewLPARActionResource};
}

// The provider keeps only a reference to env, so env must outlive it; Env::Default() does.
std::unique_ptr<tf::Provider> New(const Env& env, Logger log) {
  return std::make_unique<consoleProvider>(env, std::move(log));
}

}  // namespace vantrel::provider
