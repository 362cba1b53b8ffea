// Reading world files.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "hmcsim/testing/test_worlds.h"
#include "hmcsim/world/world.h"
#include "hmcsim/world/world_generator.h"

namespace vantrel::hmcsim {
namespace {

// The shared example world must parse with its console and both systems in file order.
TEST(WorldTest, ExampleWorldHasTheConsoleAndTwoSystems) {
  auto world = ParseWorld(testing::ExampleWorldJson());
  ASSERT_TRUE(world.has_value()) << world.error();
  EXPECT_EQ(world->console.hostname, "hmc01");
  ASSERT_EQ(world->managed_systems.size(), 2U);
  EXPECT_EQ(world->managed_systems[0].name, "Server-9009-22A-SN78C3200");
  EXPECT_EQ(world->managed_systems[1].type_model, "9105-42A");
  // With no clock entry in the example, no fixed time is set.
  EXPECT_FALSE(world->console.clock.fixed_time.has_value());
}

// A system given only its identity, processors, memory and one I/O slot must come out with every
// other checked field filled in by the parser.
TEST(WorldTest, ShortSystemEntriesGetDefaults) {
  auto world = ParseWorld(R"({"console": {"hostname": "h", "serial_num": "s", "type_model": "t",
      "version": {"version": "1", "release": "2", "build_level": "3", "base_version": "V1R2"}},
    "managed_systems": [{"name": "s1", "type_model": "9009-22A", "serial_num": "1",
      "processors": {"installed_units": 8.333},
      "memory": {"installed_mb": 65536, "firmware_mb": 2048},
      "io_slots": [{"drc_index": "21010010", "drc_name": "U78D2.001.WZS0A1B-P1-C2"}]}]})");
  ASSERT_TRUE(world.has_value()) << world.error();
  const ManagedSystem& system = world->managed_systems.at(0);
  // No state in the file yields Operating.
  EXPECT_EQ(system.state, "Operating");
  // MTMS is type_model, '*', serial_num: 9009-22A and 1 give 9009-22A*1.
  EXPECT_EQ(system.Mtms(), "9009-22A*1");
  // 8.333 installed units come back as exactly 8.33, so the parser keeps two decimals.
  EXPECT_EQ(system.processors.installed_units, 8.33);
  // With no partitions using processors, all installed units are available.
  EXPECT_EQ(system.processors.available_units, 8.33);
  EXPECT_EQ(system.memory.configurable_mb, 65536);
  // Configurable memory is the full 65536 MB, while available memory leaves out the firmware:
  // 65536 - 2048 = 63488.
  EXPECT_EQ(system.memory.available_mb, 63488);
  ASSERT_EQ(system.io_slots.size(), 1U);
  // From drc_name U78D2.001.WZS0A1B-P1-C2 the unit becomes U78D2.001.WZS0A1B and the location C2,
  // with P1 in neither.
  EXPECT_EQ(system.io_slots[0].unit_phys_loc, "U78D2.001.WZS0A1B");
  EXPECT_EQ(system.io_slots[0].phys_loc, "C2");
  // A slot entry without lpar_id belongs to no partition.
  EXPECT_FALSE(system.io_slots[0].assigned_to.has_value());
  // Every system has the default switch.
  ASSERT_EQ(system.virtual_switches.size(), 1U);
  EXPECT_EQ(system.virtual_switches[0].name, "ETHERNET0");
  EXPECT_TRUE(system.virtual_switches[0].is_default);
  // Capabilities the file leaves out still answer; this one reads 1.
  EXPECT_EQ(system.Capability("virtual_io_server_capable"), "1");
  // With neither second-address field present, the secondary address is an empty string.
  EXPECT_EQ(system.ipaddr_secondary, "");
}

// Both spellings of the second service processor address must land in ipaddr_secondary.
TEST(WorldTest, SecondServiceProcessorUnderEitherName) {
  for (const char* field : {"ipaddr_secondary", "secondary_ipaddr"}) {
    // In fmt::format the doubled braces become literal JSON braces, and the lone {} takes this
    // round's field name.
    auto world = ParseWorld(fmt::format(
        R"({{"console": {{"hostname": "h", "serial_num": "s", "type_model": "t",
                        "version": {{"version": "1", "release": "2", "build_level": "3",
                                    "base_version": "V1R2"}}}},
            "managed_systems": [{{"name": "s1", "type_model": "9009-22A", "serial_num": "1",
                                  "ipaddr": "10.0.0.1", "{}": "10.0.0.2"}}]}})",
        field));
    ASSERT_TRUE(world.has_value()) << field << ": " << world.error();
    EXPECT_EQ(world->managed_systems.at(0).ipaddr_secondary, "10.0.0.2") << field;
  }
}

// ChangeManagedSystem runs the callback on a system found by key; when the callback returns an
// error, its edits must not remain.
TEST(WorldTest, RefusedChangeLeavesTheSystemAsItWas) {
  auto data = ParseWorld(testing::ExampleWorldJson());
  ASSERT_TRUE(data.has_value()) << data.error();
  World world(std::move(*data));
  // The callback sets a new state before refusing, so the later lookup shows whether that change
  // was dropped.
  auto refused = world.ChangeManagedSystem("9009-22A*78C3200", [](ManagedSystem& system) {
    system.state = "Power Off";
    return std::expected<void, std::string>(std::unexpected("no"));
  });
  ASSERT_FALSE(refused.has_value());
  // A refusal by the callback is told apart from a missing system and carries the callback's own
  // message.
  EXPECT_FALSE(refused.error().no_such_system);
  EXPECT_EQ(refused.error().message, "no");
  EXPECT_EQ(world.FindManagedSystem("Server-9009-22A-SN78C3200")->state, "Operating");
  // A key matching no system yields no_such_system, whatever the callback would return.
  EXPECT_TRUE(world.ChangeManagedSystem("nosuch", [](ManagedSystem&) {
                     return std::expected<void, std::string>();
                   }).error().no_such_system);
}

// Each broken file must be refused, and the error must contain the case's reason text somewhere in
// it.
TEST(WorldTest, RejectsBrokenFilesWithAReason) {
  struct Case {
    const char* json;
    const char* reason;
  };
  for (const Case& c : {
           // The cases run from text that is not JSON at all, through a missing console, a missing
           // console field, a wrong field type and an unparseable fixed_time, to a capability name
           // the parser does not know.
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

// A world file with one system holding `partitions` (JSON array text) and `slots`.
std::string OneSystemWorld(const std::string& partitions, const std::string& extra = "") {
  // extra is spliced verbatim just before the partitions key, so it must be zero or more JSON
  // members each ending in a comma and space; the serial 78C3200 and mac_prefix 0x8a5e12 feed the
  // derived serials and MACs checked below.
  return R"({"console": {"hostname": "h", "serial_num": "s", "type_model": "t",
      "version": {"version": "1", "release": "2", "build_level": "3", "base_version": "V1R2"}},
    "managed_systems": [{"name": "s1", "type_model": "9009-22A", "serial_num": "78C3200",
      "virtual_io": {"mac_prefix": "0x8a5e12"}, )" +
         extra + R"("partitions": )" + partitions + "}]}";
}

// Two sparse partitions, one running with two profiles and one with no state and no profiles, show
// which values the parser derives.
TEST(WorldTest, ShortPartitionEntriesGetDefaults) {
  auto world = ParseWorld(OneSystemWorld(R"([
      {"name": "run", "lpar_id": 5, "state": "Running", "rmc_ipaddr": "10.0.0.5",
       "profiles": [{"name": "p1", "memory": {"desired_mb": 2048},
                     "virtual_adapters": {"eth": [{"slot": 4}]}},
                    {"name": "p2"}]},
      {"name": "off", "lpar_id": 40, "lpar_env": "vioserver"}])"));
  ASSERT_TRUE(world.has_value()) << world.error();
  const std::vector<Partition>& partitions = world->managed_systems.at(0).partitions;
  ASSERT_EQ(partitions.size(), 2U);
  const Partition& run = partitions[0];
  // A running partition runs its first profile, with that profile's resources and adapters.
  EXPECT_EQ(run.default_profile, "p1");
  EXPECT_EQ(run.curr_profile, "p1");
  EXPECT_EQ(run.memory.desired_mb, 2048);
  // Slots 0 and 1 count as used even with no adapter there; the profile's Ethernet adapter adds
  // slot 4.
  EXPECT_EQ(run.adapters.UsedSlots(), (std::vector<int>{0, 1, 4}));
  // The MAC is the system prefix, uppercased to 8A5E12, followed by 005004, which holds lpar_id 5
  // and slot 4.
  EXPECT_EQ(run.adapters.eth.at(0).mac_addr, "8A5E12005004");
  EXPECT_EQ(run.rmc_state, "active");
  // The logical serial is the system serial 78C3200 followed by the ID in base 36; 5 stays 5.
  EXPECT_EQ(run.logical_serial_num, "78C32005");
  // The lowest unused slot is chosen: 0, 1 and 4 are taken, so 2.
  EXPECT_EQ(run.NextAvailableVirtualSlot(), 2);
  const Partition& off = partitions[1];
  // A partition without state is Not Activated, and with no profiles both profile names stay
  // empty.
  EXPECT_EQ(off.state, "Not Activated");
  EXPECT_EQ(off.default_profile, "");
  EXPECT_EQ(off.curr_profile, "");
  EXPECT_EQ(off.rmc_state, "inactive");
  EXPECT_EQ(off.logical_serial_num, "78C3200" "14");  // 40 in base 36
  EXPECT_EQ(off.max_virtual_slots, 200);               // a Virtual I/O Server's default
  EXPECT_EQ(off.adapters.UsedSlots(), (std::vector<int>{0, 1}));
}

// A running Virtual I/O Server comes up with a device for each server adapter; its FC ports
// sit on the first physical slot it owns unless the file places them.
TEST(WorldTest, VirtualIoServersHaveDevicesAndPorts) {
  // This slot is owned by vios1 (ID 1), so its drc_name is what unplaced FC ports build their
  // locations on.
  const std::string slot = R"("io_slots": [{"drc_index": "21010010",
      "drc_name": "U78D2.001.WZS0A1B-P1-C2", "lpar_id": 1, "lpar_name": "vios1"}], )";
  // vios1 runs and owns scsi and fc server adapters listed out of slot order; vios2 has no state,
  // so it stays unconfigured.
  auto world = ParseWorld(OneSystemWorld(R"([
      {"name": "vios1", "lpar_id": 1, "lpar_env": "vioserver", "state": "Running",
       "fc_ports": ["fcs0", {"name": "fcs1"}, {"name": "fcs2", "loc_code": "U1-P1-C9-T1"}],
       "npiv_mappings": [{"slot": 30, "fc_port": "fcs2"}],
       "virtual_adapters": {"scsi": [{"slot": 12, "adapter_type": "server"},
                                     {"slot": 11, "adapter_type": "server"}],
                            "fc": [{"slot": 30, "adapter_type": "server",
                                    "remote_lpar_id": 1, "remote_slot": 4},
                                   {"slot": 20, "adapter_type": "server",
                                    "remote_lpar_id": 1, "remote_slot": 5}]}},
      {"name": "vios2", "lpar_id": 2, "lpar_env": "vioserver",
       "virtual_adapters": {"scsi": [{"slot": 11, "adapter_type": "server"}]}}])",
                                         slot));
  ASSERT_TRUE(world.has_value()) << world.error();
  const auto& partitions = world->managed_systems.at(0).partitions;
  // Flattens a partition to name@location for each FC port, then slot:device>port for each device,
  // where an unmapped device ends with a bare >.
  const auto describe = [](const Partition& partition) {
    std::string text;
    for (const FcPort& port : partition.fc_ports) text += port.name + "@" + port.loc_code + " ";
    for (const ViosDevice& device : partition.vios_devices) {
      text += fmt::format("{}:{}>{} ", device.slot, device.name, device.mapped_port);
    }
    return text;
  };
  // fcs0 and fcs1 take the owned slot's drc_name plus -T1 and -T2 in list order, while fcs2 keeps
  // its own loc_code; devices are sorted by slot and numbered per kind, so slot 11 becomes vhost0
  // though listed second, and only slot 30 maps to a port, as npiv_mappings says.
  EXPECT_EQ(describe(partitions[0]),
            "fcs0@U78D2.001.WZS0A1B-P1-C2-T1 fcs1@U78D2.001.WZS0A1B-P1-C2-T2 fcs2@U1-P1-C9-T1 "
            "11:vhost0> 12:vhost1> 20:vfchost0> 30:vfchost1>fcs2 ");
  // Not running: nothing configured yet.
  EXPECT_EQ(describe(partitions[1]), "");
}

// Each end of a pair may name its partner by name or by ID, and the parser fills in the other:
// vios1 named c1, which has ID 2, and c1 gave ID 1, which belongs to vios1.
TEST(WorldTest, AdapterPartnersAreResolvedByNameOrId) {
  auto world = ParseWorld(OneSystemWorld(R"([
      {"name": "vios1", "lpar_id": 1, "lpar_env": "vioserver",
       "virtual_adapters": {"scsi": [{"slot": 11, "adapter_type": "server",
                                      "remote_lpar_name": "c1", "remote_slot": 3}]}},
      {"name": "c1", "lpar_id": 2,
       "virtual_adapters": {"fc": [{"slot": 3, "remote_lpar_id": 1, "remote_slot": 11}]}}])"));
  ASSERT_TRUE(world.has_value()) << world.error();
  const auto& partitions = world->managed_systems.at(0).partitions;
  EXPECT_EQ(partitions[0].adapters.scsi.at(0).remote_lpar_id, 2);
  EXPECT_EQ(partitions[1].adapters.fc.at(0).remote_lpar_name, "vios1");
}

// Each case breaks one cross-check between partitions and their system, and the error must contain
// the given reason.
TEST(WorldTest, RefusesPartitionsThatDisagreeWithTheSystem) {
  struct Case {
    std::string partitions;
    std::string extra;
    const char* reason;
  };
  // This slot claims ID 1 under the name other, while ID 1 belongs to partition a, so the pair
  // matches no partition.
  const std::string slot = R"("io_slots": [{"drc_index": "21010010",
      "drc_name": "U78D2.001.WZS0A1B-P1-C2", "lpar_id": 1, "lpar_name": "other"}], )";
  for (const Case& c : {
           // A repeated ID is reported against the later partition b; the service partition case
           // gives ID 1 though only ID 2 exists; slot numbers are shared across adapter kinds, so
           // eth and scsi both in slot 2 clash; an NPIV mapping needs a Fibre Channel server
           // adapter on a running server and an FC port of that name.
           Case{R"([{"name": "a", "lpar_id": 1}, {"name": "b", "lpar_id": 1}])", "",
                "partition b: lpar_id is used twice"},
           Case{R"([{"name": "a", "lpar_id": 1}, {"name": "a", "lpar_id": 2}])", "",
                "partition a: the name is used twice"},
           Case{R"([{"name": "a", "lpar_id": 1}])", slot,
                "I/O slot 21010010 names partition other (ID 1), which does not exist"},
           Case{R"([{"name": "a", "lpar_id": 2}])",
                R"("service_lpar_id": 1, "service_lpar_name": "vios1", )",
                "the service partition names partition vios1 (ID 1)"},
           Case{R"([{"name": "a", "lpar_id": 1, "virtual_adapters":
                     {"eth": [{"slot": 2}], "scsi": [{"slot": 2, "adapter_type": "server"}]}}])",
                "", "partition a: slot 2 is used twice"},
           Case{R"([{"name": "a", "lpar_id": 1, "virtual_adapters":
                     {"scsi": [{"slot": 3, "remote_lpar_name": "vios9", "remote_slot": 11}]}}])",
                "", "partition a: slot 3 names partition vios9, which does not exist"},
           Case{R"([{"name": "a", "lpar_id": 1, "profiles": [{"name": "p",
                     "io_slots": [{"drc_index": "2101FFFF"}]}]}])",
                "", "profile p: the system has no I/O slot 2101FFFF"},
           // Only a configured vfchost maps to a port, and only to a port the server has.
           Case{R"([{"name": "v", "lpar_id": 1, "lpar_env": "vioserver", "state": "Running",
                     "fc_ports": ["fcs0"], "npiv_mappings": [{"slot": 21, "fc_port": "fcs0"}],
                     "virtual_adapters": {"scsi": [{"slot": 21, "adapter_type": "server"}]}}])",
                "", "partition v: npiv_mappings: slot 21 holds no configured Fibre Channel"},
           Case{R"([{"name": "v", "lpar_id": 1, "lpar_env": "vioserver",
                     "fc_ports": ["fcs0"], "npiv_mappings": [{"slot": 21, "fc_port": "fcs0"}],
                     "virtual_adapters": {"fc": [{"slot": 21, "adapter_type": "server"}]}}])",
                "", "partition v: npiv_mappings: slot 21 holds no configured Fibre Channel"},
           Case{R"([{"name": "v", "lpar_id": 1, "lpar_env": "vioserver", "state": "Running",
                     "fc_ports": ["fcs0"], "npiv_mappings": [{"slot": 21, "fc_port": "fcs1"}],
                     "virtual_adapters": {"fc": [{"slot": 21, "adapter_type": "server"}]}}])",
                "", "partition v: npiv_mappings: there is no FC port fcs1"},
       }) {
    auto world = ParseWorld(OneSystemWorld(c.partitions, c.extra));
    ASSERT_FALSE(world.has_value()) << c.partitions;
    EXPECT_NE(world.error().find(c.reason), std::string::npos) << world.error();
  }
}

// Every client adapter of the example world has its server end on the partition it names,
// pointing back; so do the Fibre Channel pairs.
TEST(WorldTest, ExampleWorldAdapterPairsMatch) {
  // Walks every client storage adapter in the example world and checks its partner.
  auto world = ParseWorld(testing::ExampleWorldJson());
  ASSERT_TRUE(world.has_value()) << world.error();
  int pairs = 0;
  for (const ManagedSystem& system : world->managed_systems) {
    ASSERT_FALSE(system.partitions.empty()) << system.name;
    for (const Partition& client : system.partitions) {
      // Pointers to the two lists let the loop later pick the matching list on the server side by
      // comparing addresses.
      for (const auto* list : {&client.adapters.scsi, &client.adapters.fc}) {
        for (const VirtualStorageAdapter& adapter : *list) {
          if (adapter.adapter_type != "client") continue;
          const auto server = std::ranges::find_if(system.partitions, [&](const Partition& p) {
            return adapter.remote_lpar_id == p.id;
          });
          ASSERT_NE(server, system.partitions.end()) << client.name;
          EXPECT_EQ(server->lpar_env, "vioserver") << client.name;
          const auto& server_list = list == &client.adapters.scsi ? server->adapters.scsi
                                                                  : server->adapters.fc;
          // A matching server adapter sits at the client's remote_slot and names the client's ID
          // and slot in return.
          const bool points_back = std::ranges::any_of(server_list, [&](const auto& end) {
            return end.slot == adapter.remote_slot && end.remote_lpar_id == client.id &&
                   end.remote_slot == adapter.slot;
          });
          EXPECT_TRUE(points_back) << client.name << " slot " << adapter.slot;
          ++pairs;
        }
      }
    }
  }
  // More than five pairs are required, so an example with almost no pairs cannot pass.
  EXPECT_GT(pairs, 5);
}

// With the default vios_count of 2, IDs 1 and 2 are servers and the rest clients.
TEST(WorldTest, GeneratedWorldHoldsTheAskedNumberOfPartitions) {
  auto world = ParseWorld(GeneratedWorldJson(1000));
  ASSERT_TRUE(world.has_value()) << world.error();
  const std::vector<Partition>& partitions = world->managed_systems.at(0).partitions;
  ASSERT_EQ(partitions.size(), 1000U);
  EXPECT_EQ(partitions[0].name, "vios1");
  EXPECT_EQ(partitions[0].lpar_env, "vioserver");
  EXPECT_EQ(partitions[999].name, "lpar1000");
  // Index 2 holds ID 3, a multiple of 3, so it is not activated; index 3 holds ID 4, which runs.
  EXPECT_EQ(partitions[2].state, "Not Activated");  // ID 3
  EXPECT_EQ(partitions[3].state, "Running");
}

}  // namespace
}  // namespace vantrel::hmcsim
