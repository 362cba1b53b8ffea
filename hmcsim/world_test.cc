// Reading world files.

#include <gtest/gtest.h>

#include "hmcsim/test_worlds.h"
#include "hmcsim/world.h"

namespace vantrel::hmcsim {
namespace {

TEST(WorldTest, ExampleWorldHasTheConsoleAndTwoSystems) {
  auto world = ParseWorld(testing::ExampleWorldJson());
  ASSERT_TRUE(world.has_value()) << world.error();
  EXPECT_EQ(world->console.hostname, "hmc01");
  ASSERT_EQ(world->managed_systems.size(), 2U);
  EXPECT_EQ(world->managed_systems[0].name, "Server-9009-22A-SN78C3200");
  EXPECT_EQ(world->managed_systems[1].type_model, "9080-M9S");
  EXPECT_FALSE(world->console.clock.fixed_time.has_value());
}

TEST(WorldTest, RejectsBrokenFilesWithAReason) {
  struct Case {
    const char* json;
    const char* reason;
  };
  for (const Case& c : {
           Case{"{", "world: "},
           Case{"{}", "console"},
           Case{R"({"console": {"hostname": "h"}})", "serial_num"},
           Case{R"({"console": {"hostname": 5, "serial_num": "s", "type_model": "t"}})", "string"},
           Case{R"({"console": {"hostname": "h", "serial_num": "s", "type_model": "t",
                 "version": {"version": "1", "release": "2", "build_level": "3",
                             "base_version": "V1R2"},
                 "clock": {"fixed_time": "yesterday"}}})",
                "fixed_time"},
       }) {
    auto world = ParseWorld(c.json);
    ASSERT_FALSE(world.has_value()) << c.json;
    EXPECT_NE(world.error().find(c.reason), std::string::npos) << world.error();
  }
}

}  // namespace
}  // namespace vantrel::hmcsim
