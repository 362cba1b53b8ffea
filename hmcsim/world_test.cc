// Reading world files.

#include <gtest/gtest.h>

#include "hmcsim/test_worlds.h"
#include "hmcsim/world.h"

namespace vantrel::hmcsim {
namespace {

// The example world must parse with its console and both systems in file order, and with no fixed
// clock.
TEST(WorldTest, ExampleWorldHasTheConsoleAndTwoSystems) {
  auto world = ParseWorld(testing::ExampleWorldJson());
  ASSERT_TRUE(world.has_value()) << world.error();
  EXPECT_EQ(world->console.hostname, "hmc01");
  ASSERT_EQ(world->managed_systems.size(), 2U);
  EXPECT_EQ(world->managed_systems[0].name, "Server-9009-22A-SN78C3200");
  EXPECT_EQ(world->managed_systems[1].type_model, "9105-42A");
  EXPECT_FALSE(world->console.clock.fixed_time.has_value());
}

// A bare system gets its defaults from the parser: Operating state, a two-decimal processor count,
// firmware memory taken out of what is available, a split slot location, an unassigned slot and
// the default switch.
TEST(WorldTest, ShortSystemEntriesGetDefaults) {
  auto world = ParseWorld(R"({"console": {"hostname": "h", "serial_num": "s", "type_model": "t",
      "version": {"version": "1", "release": "2", "build_level": "3", "base_version": "V1R2"}},
    "managed_systems": [{"name": "s1", "type_model": "9009-22A", "serial_num": "1",
      "processors": {"installed_units": 8.333},
      "memory": {"installed_mb": 65536, "firmware_mb": 2048},
      "io_slots": [{"drc_index": "21010010", "drc_name": "U78D2.001.WZS0A1B-P1-C2"}]}]})");
  ASSERT_TRUE(world.has_value()) << world.error();
  const ManagedSystem& system = world->managed_systems.at(0);
  EXPECT_EQ(system.state, "Operating");
  // type_model and serial_num joined by '*'.
  EXPECT_EQ(system.Mtms(), "9009-22A*1");
  EXPECT_EQ(system.processors.installed_units, 8.33);
  EXPECT_EQ(system.processors.available_units, 8.33);
  EXPECT_EQ(system.memory.configurable_mb, 65536);
  // 65536 MB installed less 2048 MB of firmware.
  EXPECT_EQ(system.memory.available_mb, 63488);
  ASSERT_EQ(system.io_slots.size(), 1U);
  EXPECT_EQ(system.io_slots[0].unit_phys_loc, "U78D2.001.WZS0A1B");
  EXPECT_EQ(system.io_slots[0].phys_loc, "C2");
  // No lpar_id in the slot entry means no owner.
  EXPECT_FALSE(system.io_slots[0].assigned_to.has_value());
  // Every system has the default switch.
  ASSERT_EQ(system.virtual_switches.size(), 1U);
  EXPECT_EQ(system.virtual_switches[0].name, "ETHERNET0");
  EXPECT_TRUE(system.virtual_switches[0].is_default);
  EXPECT_EQ(system.Capability("virtual_io_server_capable"), "1");
}

// The callback edits the state and then refuses; the edit must not survive, and the refusal must
// not be mistaken for an unknown system.
TEST(WorldTest, RefusedChangeLeavesTheSystemAsItWas) {
  auto data = ParseWorld(testing::ExampleWorldJson());
  ASSERT_TRUE(data.has_value()) << data.error();
  World world(std::move(*data));
  auto refused = world.ChangeManagedSystem("9009-22A*78C3200", [](ManagedSystem& system) {
    system.state = "Power Off";
    return std::expected<void, std::string>(std::unexpected("no"));
  });
  ASSERT_FALSE(refused.has_value());
  EXPECT_FALSE(refused.error().no_such_system);
  EXPECT_EQ(refused.error().message, "no");
  EXPECT_EQ(world.FindManagedSystem("Server-9009-22A-SN78C3200")->state, "Operating");
  // A key that matches no system reports no_such_system.
  EXPECT_TRUE(world.ChangeManagedSystem("nosuch", [](ManagedSystem&) {
                     return std::expected<void, std::string>();
                   }).error().no_such_system);
}

// Each broken file must be refused with an error that contains the case's reason.
TEST(WorldTest, RejectsBrokenFilesWithAReason) {
  struct Case {
    const char* json;
    const char* reason;
  };
  for (const Case& c : {
           // The first case is not JSON at all; the last names a capability the parser does not
           // know.
           Case{"{", "world: "},
           Case{"{}", "console"},
           Case{R"({"console": {"hostname": "h"}})", "serial_num"},
           Case{R"({"console": {"hostname": 5, "serial_num": "s", "type_model": "t"}})", "string"},
           Case{R"({"console": {"hostname": "h", "serial_num": "s", "type_model": "t",
                 "version": {"version": "1", "release": "2", "build_level": "3",
                             "base_version": "V1R2"},
                 "clock": {"fixed_time": "yesterday"}}})",
                "fixed_time"},
           Case{R"({"console": {"hostname": "h", "serial_num": "s", "type_model": "t",
                 "version": {"version": "1", "release": "2", "build_level": "3",
                             "base_version": "V1R2"}},
                 "managed_systems": [{"name": "s1", "type_model": "t", "serial_num": "1",
                                      "capabilities": {"teleport_capable": 1}}]})",
                "unknown capability teleport_capable"},
       }) {
    auto world = ParseWorld(c.json);
    ASSERT_FALSE(world.has_value()) << c.json;
    EXPECT_NE(world.error().find(c.reason), std::string::npos) << world.error();
  }
}

}  // namespace
}  // namespace vantrel::hmcsim
