/*
 * Keeps the provider data handed over at configure time and gives it to reads, or reports an error
 * diagnostic when a read comes first.
 */
#include "datasource/console_data_source.h"

namespace vantrel::datasource {

void ConsoleDataSource::Configure(const tf::ProviderData& data, tf::Diagnostics& diagnostics) {
  data_ = provider::DataFromProvider(data, provider::Consumer::kDataSource, diagnostics);
}

const provider::Data* ConsoleDataSource::ConfiguredData(tf::Diagnostics& diagnostics) const {
  // A null `data_` means Configure never stored data; callers stop on the nullptr.
  if (data_ != nullptr) return data_.get();
  diagnostics.AddError(
      "Provider Not Configured",
      "The data source was read before the vantrel provider was configured, so there is no "
      "connection to the HMC. Configure the provider (host, username, and password or "
      "private_key) before reading data sources.");
  return nullptr;
}

}  // namespace vantrel::datasource
