#ifndef VANTREL_DATASOURCE_CONSOLE_DATA_SOURCE_H_
#define VANTREL_DATASOURCE_CONSOLE_DATA_SOURCE_H_

// What every data source of the provider shares: receiving the provider data in its
// configure step, and refusing to read without it.

#include <memory>

#include "provider/data.h"
#include "tfplugin/data_source.h"
#include "tfplugin/diagnostics.h"
#include "tfplugin/provider_data.h"

namespace vantrel::datasource {

// A data source that reads from the console of the configured provider. Subclasses
// implement TypeName, GetSchema and Read, and get the console through ConfiguredData.
class ConsoleDataSource : public tf::DataSource {
 public:
  // Keeps the provider's Data; reports provider data of any other type as an error.
  void Configure(const tf::ProviderData& data, tf::Diagnostics& diagnostics) override;

 protected:
  // The provider's Data; nullptr with an error diagnostic when the provider has not been
  // configured. Terraform configures the provider before reading, so this only guards
  // against callers that skip that step.
  [[nodiscard]] const provider::Data* ConfiguredData(tf::Diagnostics& diagnostics) const;

 private:
  std::shared_ptr<const provider::Data> data_;
};

}  // namespace vantrel::datasource

#endif  // VANTREL_DATASOURCE_CONSOLE_DATA_SOURCE_H_
