/*
 * Checks that ProviderData hands out its value only for the type stored, that an empty one reports
 * "<nil>", and that without a given name the type name is the demangled C++ name.
 */
#include "tfplugin/framework/provider_data.h"

#include <gtest/gtest.h>

namespace vantrel::tf {
namespace {

struct Record {
  int value = 0;
};

TEST(ProviderDataTest, HandsOutOnlyTheTypeItHolds) {
  const ProviderData empty;
  EXPECT_TRUE(empty.IsEmpty());
  EXPECT_EQ(empty.Get<Record>(), nullptr);
  EXPECT_EQ(empty.TypeName(), "<nil>");

  const ProviderData named =
      ProviderData::Of(std::make_shared<Record>(Record{7}), "*hmclient.Data");
  ASSERT_NE(named.Get<Record>(), nullptr);
  EXPECT_EQ(named.Get<Record>()->value, 7);
  EXPECT_EQ(named.Get<int>(), nullptr);
  EXPECT_EQ(named.TypeName(), "*hmclient.Data");

  const ProviderData unnamed = ProviderData::Of(std::make_shared<const Record>());
  // The anonymous namespace appears in the demangled name. typeid drops the top-level const, so
  // const Record matches.
  EXPECT_EQ(unnamed.TypeName(), "vantrel::tf::(anonymous namespace)::Record");
  EXPECT_NE(unnamed.Get<const Record>(), nullptr);
  EXPECT_EQ(ProviderData::Of(std::make_shared<int>(1)).TypeName(), "int");
}

}  // namespace
}  // namespace vantrel::tf
