#ifndef VANTREL_DATASOURCE_CONSOLE_DATA_SOURCE_H_
#define VANTREL_DATASOURCE_CONSOLE_DATA_SOURCE_H_

// What every data source of the provider shares: receiving the provider data in its
// configure step, refusing to read without it, and reporting "none" as a null list.

#include <memory>
#include <ranges>
#include <utility>
#include <vector>

#include "provider_data/data.h"
#include "tfplugin/framework/data_source.h"
#include "tfplugin/framework/diagnostics.h"
#include "tfplugin/framework/provider_data.h"
#include "tfplugin/values/typed_nested.h"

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

// One list element per console record, made by `make_entry`, in the console's order; a null
// list when there are no records, which is how these data sources say "none".
template <typename Entry, typename Records, typename MakeEntry>
[[nodiscard]] tf::NestedList<Entry> NestedListOrNull(const Records& records,
                                                     MakeEntry make_entry) {
  if (std::ranges::empty(records)) return tf::NestedList<Entry>::Null();
  std::vector<Entry> entries;
  entries.reserve(std::ranges::size(records));
  for (const auto& record : records) entries.push_back(make_entry(record));
  return tf::NestedList<Entry>::Known(std::move(entries));
}

}  // namespace vantrel::datasource

#endif  // VANTREL_DATASOURCE_CONSOLE_DATA_SOURCE_H_
