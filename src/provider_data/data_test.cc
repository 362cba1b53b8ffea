/*
 * Checks DataFromProvider's three outcomes (no data, a Data, another type) and the wording chosen
 * by each consumer.
 */
#include "provider_data/data.h"

#include <gtest/gtest.h>

#include <string>

namespace vantrel::provider {
namespace {

TEST(DataFromProviderTest, ConfigureContract) {
  const auto data = std::make_shared<Data>();
  const struct {
    std::string name;
    // Provider data as the framework would pass it. The int case is stored without a type name,
    // yet the expected detail shows "int" is reported all the same.
    tf::ProviderData given;
    Consumer consumer;
    bool want_data;
    std::string want_summary;  // empty: no diagnostic
    std::string want_detail;
  } cases[] = {
      {"not configured yet", tf::ProviderData(), Consumer::kResource, false, "", ""},
      {"data", tf::ProviderData::Of(data, kDataTypeName), Consumer::kDataSource, true, "", ""},
      {"other type for a data source",
       tf::ProviderData::Of(std::make_shared<std::string>("x"), "string"), Consumer::kDataSource,
       false, "Unexpected Data Source Configure Type", "Expected *hmclient.Data, got: string"},
      {"other type for a resource", tf::ProviderData::Of(std::make_shared<int>(1)),
       Consumer::kResource, false, "Unexpected Resource Configure Type",
       "Expected *hmclient.Data, got: int"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    tf::Diagnostics diagnostics;
    const auto got = DataFromProvider(c.given, c.consumer, diagnostics);
    EXPECT_EQ(got != nullptr, c.want_data);
    if (c.want_summary.empty()) {
      EXPECT_FALSE(diagnostics.HasError());
      continue;
    }
    ASSERT_TRUE(diagnostics.HasError());
    // Only the first diagnostic is compared, which is enough since DataFromProvider adds at most
    // one.
    const auto& diagnostic = *diagnostics.begin();
    EXPECT_EQ(diagnostic.summary, c.want_summary);
    EXPECT_EQ(diagnostic.detail, c.want_detail);
  }
}

}  // namespace
}  // namespace vantrel::provider
