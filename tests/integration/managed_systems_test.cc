// The managed-system queries and power control, and the console identity queries, against
// the simulated console over real SSH. The world is small and defined here, so every
// expected value below is exact.

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <latch>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "consoleclient/session/client.h"
#include "consoleclient/session/errors.h"
#include "consoleclient/console/hmc_identity.h"
#include "consoleclient/system/managed_systems.h"
#include "connected_sim_test.h"
#include "test_support.h"

namespace vantrel::console {

// Readable failure output for the records compared whole below. Internal linkage: other
// test files may print these records their own way.
static void PrintTo(const ManagedSystem& s, std::ostream* os) {
  *os << fmt::format(
      "{{Name={:?} MTMS={:?} MachineType={:?} Model={:?} SerialNumber={:?} State={:?} "
      "IPAddress={:?} PrimaryIPAddress={:?} SecondaryIPAddress={:?} SystemType={:?} "
      "ServicePartition={:?} RMCState={:?} RMCIPAddress={:?}}}",
      s.Name, s.MTMS, s.MachineType, s.Model, s.SerialNumber, s.State, s.IPAddress,
      s.PrimaryIPAddress, s.SecondaryIPAddress, s.SystemType, s.ServicePartition, s.RMCState,
      s.RMCIPAddress);
}
// Google Test finds PrintTo by argument-dependent lookup, which does not search the unnamed
// namespace below, so these printers sit outside it. SwitchID is printed with a plain {} rather
// than {:?}, so numbers are not quoted.
static void PrintTo(const VirtualSwitch& s, std::ostream* os) {
  *os << fmt::format("{{Name={:?} SwitchID={} SwitchMode={:?} SystemName={:?}}}", s.Name,
                     s.SwitchID, s.SwitchMode, s.SystemName);
}
// Required goes through a plain {}, which fmt prints as true or false.
static void PrintTo(const IOSlot& s, std::ostream* os) {
  *os << fmt::format("{{SlotID={:?} DRCIndex={:?} DRCName={:?} Description={:?} Required={}}}",
                     s.SlotID, s.DRCIndex, s.DRCName, s.Description, s.Required);
}
// The Adapter helper below sets only the first seven fields. The rest are still printed under
// "unread fields", so a whole-record mismatch in any of them shows up in the failure output.
static void PrintTo(const IOAdapterInfo& a, std::ostream* os) {
  *os << fmt::format(
      "{{Description={:?} PhysicalLocation={:?} DRCName={:?} DRCIndex={:?} FeatureCode={:?} "
      "LPARName={:?} LPARId={} (unread fields: {:?} {:?} {:?} {:?} {:?} {:?} {:?})}}",
      a.Description, a.PhysicalLocation, a.DRCName, a.DRCIndex, a.FeatureCode, a.LPARName,
      a.LPARId, a.Name, a.CCIN, a.PartNumber, a.FRUNumber, a.MicrocodeLevel, a.SerialNumber,
      a.State);
}

namespace {

using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// sys-a runs, with a service partition, RMC, one assigned and one free slot (a description
// with a comma) and a second switch; sys-b is powered off and has no slots; sys-c cannot be
// reached and carries a bare machine type; sys-d is in standby with RMC. The console lists
// an unconfigured interface first and has no service pack.
constexpr const char* kManagedSystemsWorldJson = R"json({
  "console": {
    "hostname": "hmc7",
    "interfaces": [{"name": "eth0", "ipaddr": "0.0.0.0", "netmask": "255.255.255.0"},
                   {"name": "eth1", "ipaddr": "10.9.8.7", "netmask": "255.255.255.0",
                    "lpar_communication": true}],
    "serial_num": "7C3D9F1",
    "type_model": "7063-CR2",
    "version": {"version": "10", "release": "2", "service_pack": "",
                "build_level": "2210170322", "base_version": "V10R2",
                "fixes": ["MH01922: Required fix for HMC V10R2 M1020 (11-04-2022)"]},
    "clock": {"time_zone": "UTC", "utc_offset_minutes": 0,
              "fixed_time": "2024-05-01T08:03:04Z"}
  },
  "managed_systems": [
    {"name": "sys-a", "type_model": "9009-42A", "serial_num": "7830ABC", "ipaddr": "10.9.8.21",
     "secondary_ipaddr": "10.9.8.22", "sys_type": "fsp", "rmc_ipaddr": "10.9.8.7",
     "service_lpar_id": 1, "service_lpar_name": "vios-a",
     "processors": {"installed_units": 16, "configurable_units": 12, "available_units": 7.5},
     "memory": {"installed_mb": 131072, "firmware_mb": 4096, "available_mb": 65536},
     "virtual_io": {"mac_prefix": "0x1a2b3c", "max_vlans_per_port": 30},
     "io_slots": [
       {"drc_index": "21010010", "drc_name": "U78D2.001.WZS0A1B-P1-C2", "bus_id": 16,
        "description": "PCIe3 x8 SAS RAID Adapter", "feature_codes": ["EJ0J", "EJ0M"],
        "lpar_id": 1, "lpar_name": "vios-a"},
       {"drc_index": "21010013", "drc_name": "U78D2.001.WZS0A1B-P1-C5", "bus_id": 19,
        "description": "Ethernet, 2-port"}
     ],
     "virtual_switches": [{"name": "ETHERNET0"}, {"name": "VSW_STORAGE", "mode": "VEPA"}]},
    {"name": "sys-b", "type_model": "9105-22B", "serial_num": "7811111", "ipaddr": "10.9.8.31",
     "state": "Power Off"},
    {"name": "sys-c", "type_model": "8286", "serial_num": "21C3C4V", "state": "No Connection"},
    {"name": "sys-d", "type_model": "9080-M9S", "serial_num": "7899999", "ipaddr": "10.9.8.41",
     "state": "Standby", "rmc_ipaddr": "10.9.8.7"}
  ]
})json";

// The error of a failed call, or nullopt when it succeeded.
template <typename T>
std::optional<Error> ManagedSystemsErrorOf(const std::expected<T, Error>& result) {
  // Turning every result into an optional Error lets the tables below hold calls whose result
  // types differ (records, lists, Status) behind one std::function signature.
  if (result) return std::nullopt;
  return result.error();
}

// The text of a command failure as the operation reports it: its own words, then the
// client's account of the command with the console's message at the end.
std::string ManagedSystemsCommandFailure(std::string_view failure, std::string_view line,
                                         std::string_view console_message) {
  // Exit status 1 is fixed here because both the simulator's refusals and the forced failures
  // below exit with 1. For example, the failure "failed to power on system sys-a" with the line
  // "chsysstate -r sys -m sys-a -o on" gives "failed to power on system sys-a: HMC command failed:
  // chsysstate -r sys -m sys-a -o on: Process exited with status 1: " followed by the console
  // message.
  return fmt::format("{}: HMC command failed: {}: Process exited with status 1: {}", failure,
                     line, console_message);
}

std::string UnknownSystemMessage(std::string_view name) {
  // The lookup by MTMS gets the same text, with the MTMS where a name would stand.
  return fmt::format("HSCL8012 The managed system {} was not found.", name);
}

std::string RefusedStateMessage(std::string_view code, std::string_view name,
                                std::string_view state) {
  // For example, ("HSCL0377", "sys-a", "Operating") gives "HSCL0377 The operation cannot be
  // performed because managed system sys-a is in the Operating state."
  return fmt::format(
      "{} The operation cannot be performed because managed system {} is in the {} state.",
      code, name, state);
}

// A system as the listing reads it: the fields the listing does not print stay empty.
ManagedSystem Listed(std::string name, std::string mtms, std::string machine_type,
                     std::string model, std::string serial, std::string state,
                     std::string ipaddr) {
  // The record starts default-constructed, so every field not assigned below stays empty. The
  // whole-record comparisons therefore fail if a listing fills anything it should not.
  ManagedSystem system;
  system.Name = std::move(name);
  system.MTMS = std::move(mtms);
  system.MachineType = std::move(machine_type);
  system.Model = std::move(model);
  system.SerialNumber = std::move(serial);
  system.State = std::move(state);
  system.IPAddress = std::move(ipaddr);
  return system;
}

// The same system as the single-system read fills it.
ManagedSystem Read(ManagedSystem system, std::string primary_ipaddr,
                   std::string secondary_ipaddr, std::string sys_type,
                   std::string service_partition, std::string rmc_state,
                   std::string rmc_ipaddr) {
  // The system is taken by value, so one Listed() value can be extended here while the caller's
  // copy stays as it was. The sys_a case below relies on this.
  system.PrimaryIPAddress = std::move(primary_ipaddr);
  system.SecondaryIPAddress = std::move(secondary_ipaddr);
  system.SystemType = std::move(sys_type);
  system.ServicePartition = std::move(service_partition);
  system.RMCState = std::move(rmc_state);
  system.RMCIPAddress = std::move(rmc_ipaddr);
  return system;
}

// A slot of the adapter listing; the fields the listing does not print stay empty.
IOAdapterInfo Adapter(std::string description, std::string phys_loc, std::string drc_name,
                      std::string drc_index, std::string feature_codes, std::string lpar_name,
                      std::int64_t lpar_id) {
  // LPARId 0 is what the tests expect for a free slot. The other text fields of IOAdapterInfo stay
  // empty.
  IOAdapterInfo adapter;
  adapter.Description = std::move(description);
  adapter.PhysicalLocation = std::move(phys_loc);
  adapter.DRCName = std::move(drc_name);
  adapter.DRCIndex = std::move(drc_index);
  adapter.FeatureCode = std::move(feature_codes);
  adapter.LPARName = std::move(lpar_name);
  adapter.LPARId = lpar_id;
  return adapter;
}

// Google Test builds a new fixture for every TEST_F. Each test therefore hands this world to
// ConnectedSimTest again, and the power changes in one test are not seen by the next.
class ManagedSystemTest : public ConnectedSimTest {
 protected:
  ManagedSystemTest() : ConnectedSimTest(kManagedSystemsWorldJson) {}

  // The system's state as the console reports it now, or the query's error text.
  [[nodiscard]] std::string StateOf(std::string_view system) const {
    // An error is folded into the returned text with an "error: " prefix. That way the state
    // comparisons also print the failure, and an error can never equal a real state name.
    auto state = GetManagedSystemState(client(), system);
    return state ? *state : "error: " + state.error().message();
  }
};

TEST_F(ManagedSystemTest, ListsEverySystemWithTheListedFieldsOnly) {
  // One command produces the whole listing. Each output line becomes one record, in the order the
  // world lists the systems.
  auto systems = ListManagedSystems(client());
  ASSERT_TRUE(systems) << systems.error().message();
  // No ClearRecord precedes this check, so it also proves that building the fixture leaves nothing
  // in the record.
  EXPECT_THAT(Lines(),
              ElementsAre("lssyscfg -r sys -F name,type_model,serial_num,state,ipaddr"));
  // The MTMS joins type_model and serial with "*", and the machine type and model are split at the
  // hyphen: "9009-42A" gives "9009" and "42A". The world gives sys-a no state, yet the listing
  // reports "Operating". sys-c has no ipaddr, so its IPAddress is empty.
  EXPECT_THAT(*systems,
              ElementsAre(Listed("sys-a", "9009-42A*7830ABC", "9009", "42A", "7830ABC",
                                 "Operating", "10.9.8.21"),
                          Listed("sys-b", "9105-22B*7811111", "9105", "22B", "7811111",
                                 "Power Off", "10.9.8.31"),
                          // A bare machine type: no model, and the MTMS keeps it as printed.
                          Listed("sys-c", "8286*21C3C4V", "8286", "", "21C3C4V",
                                 "No Connection", ""),
                          Listed("sys-d", "9080-M9S*7899999", "9080", "M9S", "7899999",
                                 "Standby", "10.9.8.41")));
}

TEST_F(ManagedSystemTest, ReadsOneSystemByNameOrByMTMS) {
  // The single read copies ipaddr into PrimaryIPAddress and adds the secondary address and the
  // service partition. The world also gives sys-a a sys_type and an rmc_ipaddr, but SystemType,
  // RMCState and RMCIPAddress are expected empty here.
  const ManagedSystem sys_a =
      Read(Listed("sys-a", "9009-42A*7830ABC", "9009", "42A", "7830ABC", "Operating",
                  "10.9.8.21"),
           "10.9.8.21", "10.9.8.22", "", "vios-a", "", "");
  const struct {
    std::string selector;
    bool by_mtms;
    std::string line;
    ManagedSystem want;
  } cases[] = {
      {"sys-a", false, "lssyscfg -r sys -m sys-a", sys_a},
      // The asterisk means something to the shell, so the MTMS goes out quoted.
      {"9009-42A*7830ABC", true, "lssyscfg -r sys -m \"9009-42A*7830ABC\"", sys_a},
      // A system that is down reports its service partition as "unavailable".
      {"sys-b", false, "lssyscfg -r sys -m sys-b",
       Read(Listed("sys-b", "9105-22B*7811111", "9105", "22B", "7811111", "Power Off",
                   "10.9.8.31"),
            "10.9.8.31", "", "", "unavailable", "", "")},
      {"8286*21C3C4V", true, "lssyscfg -r sys -m \"8286*21C3C4V\"",
       Read(Listed("sys-c", "8286*21C3C4V", "8286", "", "21C3C4V", "No Connection", ""), "", "",
            "", "unavailable", "", "")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.selector);
    // The record is cleared for each case, so Lines() holds only that case's one command.
    server_->ClearRecord();
    // Both lookups must return an identical record for sys-a. Only the selector and the quoting of
    // the command line differ.
    auto got = c.by_mtms ? GetManagedSystemByMTMS(client(), c.selector)
                         : GetManagedSystem(client(), c.selector);
    ASSERT_TRUE(got) << got.error().message();
    EXPECT_EQ(*got, c.want);
    EXPECT_THAT(Lines(), ElementsAre(c.line));
  }
}

TEST_F(ManagedSystemTest, ReadsSystemLevelResourcesAsPrinted) {
  const struct {
    std::string_view what;
    Result<AttributeMap> (*query)(const Client&, std::string_view);
    std::string line;
    // Only a few attributes are checked, and each is compared as the printed text. Whole processor
    // units print with one decimal, so 16 becomes "16.0". The expected "4.0" deconfigured units
    // match 16 installed minus 12 configurable.
    std::vector<std::pair<std::string, std::string>> some_attributes;
  } cases[] = {
      {"processors", GetSystemProcessorInfo, "lshwres -r proc -m sys-a --level sys",
       {{"configurable_sys_proc_units", "12.0"},
        {"curr_avail_sys_proc_units", "7.5"},
        {"installed_sys_proc_units", "16.0"},
        {"deconfig_sys_proc_units", "4.0"}}},
      {"memory", GetSystemMemoryInfo, "lshwres -r mem -m sys-a --level sys",
       {{"configurable_sys_mem", "131072"},
        {"curr_avail_sys_mem", "65536"},
        {"installed_sys_mem", "131072"},
        {"sys_firmware_mem", "4096"}}},
      {"virtual I/O", GetSystemVirtualIOInfo, "lshwres -r virtualio -m sys-a --level sys",
       {{"mac_prefix", "0x1a2b3c"}, {"max_vlans_per_port", "30"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    server_->ClearRecord();
    // All three queries share the signature Result<AttributeMap>(const Client&, std::string_view),
    // which is why a plain function pointer can hold each one.
    auto got = c.query(client(), "sys-a");
    ASSERT_TRUE(got) << got.error().message();
    EXPECT_THAT(Lines(), ElementsAre(c.line));
    // Get takes the attribute name and returns its text. The trailing << name shows which
    // attribute failed within the traced case.
    for (const auto& [name, value] : c.some_attributes) EXPECT_EQ(got->Get(name), value) << name;
  }
}

TEST_F(ManagedSystemTest, ReadsSlotsAndAdaptersAssignedOrFree) {
  // The listing is requested with comma-separated fields, yet the description "Ethernet, 2-port"
  // must come back whole. A split at every comma would break that slot's expectation.
  auto slots = GetSystemIOSlots(client(), "sys-a");
  ASSERT_TRUE(slots) << slots.error().message();
  // The listing prints neither slot ID nor whether the slot is required.
  EXPECT_THAT(*slots,
              ElementsAre(IOSlot{"", "21010010", "U78D2.001.WZS0A1B-P1-C2",
                                 "PCIe3 x8 SAS RAID Adapter", false},
                          IOSlot{"", "21010013", "U78D2.001.WZS0A1B-P1-C5", "Ethernet, 2-port",
                                 false}));

  // The adapter listing is a second command with a wider field list. It reads the same slots as
  // GetSystemIOSlots but fills different fields.
  auto adapters = ListIOAdapters(client(), "sys-a");
  ASSERT_TRUE(adapters) << adapters.error().message();
  // The expected PhysicalLocation is the text after the last hyphen of the DRC name. The slot
  // without feature codes in the world reads its FeatureCode as "none".
  EXPECT_THAT(*adapters,
              ElementsAre(
                  // Several feature codes stay one text.
                  Adapter("PCIe3 x8 SAS RAID Adapter", "C2", "U78D2.001.WZS0A1B-P1-C2",
                          "21010010", "EJ0J,EJ0M", "vios-a", 1),
                  // A free slot prints "null" as its partition name and "none" as its ID.
                  Adapter("Ethernet, 2-port", "C5", "U78D2.001.WZS0A1B-P1-C5", "21010013",
                          "none", "", 0)));

  // The two commands come in call order. The slot listing asks for three fields; the adapter
  // listing asks for eight, starting with drc_name.
  EXPECT_THAT(Lines(),
              ElementsAre("lshwres -r io -m sys-a --rsubtype slot -F "
                          "drc_index,drc_name,description",
                          "lshwres -r io -m sys-a --rsubtype slot -F "
                          "drc_name,drc_index,description,lpar_name,lpar_id,bus_id,phys_loc,"
                          "feature_codes"));
}

TEST_F(ManagedSystemTest, ValidatesConnectionFromTheState) {
  const struct {
    std::string system;
    bool operating;
  } cases[] = {
      {"sys-a", true},
      {"sys-b", false},
      {"sys-d", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.system);
    server_->ClearRecord();
    // Only the state is read, as the -F state command line shows. Operating is true only for
    // "Operating", so sys-d in "Standby" counts as not operating.
    auto got = ValidateManagedSystemConnection(client(), c.system);
    ASSERT_TRUE(got) << got.error().message();
    // RMCActive is checked next as false even for sys-d, which the world gives an rmc_ipaddr.
    EXPECT_EQ(got->Operating, c.operating);
    // A system has no RMC state of its own.
    EXPECT_FALSE(got->RMCActive);
    EXPECT_THAT(Lines(), ElementsAre("lssyscfg -r sys -m " + c.system + " -F state"));
  }
}

// The steps run in order against one fixture, so each starts from the state the previous step
// left. sys-b goes from Power Off to on (Operating), off (Power Off), onstandby (Standby), then
// off --immed (Power Off). sys-a keeps Operating through restart and rebuild.
TEST_F(ManagedSystemTest, PowerOperationsChangeTheSystemsState) {
  const struct {
    std::string_view what;
    Status (*operation)(const Client&, std::string_view);
    std::string_view system;
    std::string line;
    std::string state_after;
  } steps[] = {
      {"on", PowerOnSystem, "sys-b", "chsysstate -r sys -m sys-b -o on", "Operating"},
      {"off", PowerOffSystem, "sys-b", "chsysstate -r sys -m sys-b -o off", "Power Off"},
      {"on to standby", PowerOnSystemToStandby, "sys-b", "chsysstate -r sys -m sys-b -o onstandby",
       "Standby"},
      {"off at once", PowerOffSystemImmediate, "sys-b", "chsysstate -r sys -m sys-b -o off --immed",
       "Power Off"},
      // The console restarts a system only as an immediate power off with --restart; the
      // system comes back as it was.
      {"restart", RestartSystem, "sys-a", "chsysstate -r sys -m sys-a -o off --immed --restart",
       "Operating"},
      {"rebuild", RebuildManagedSystem, "sys-a", "chsysstate -r sys -m sys-a -o rebuild",
       "Operating"},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    server_->ClearRecord();
    // Status carries no value, only success or an error, so the new state is checked through a
    // separate query.
    const Status done = step.operation(client(), step.system);
    ASSERT_TRUE(done) << done.error().message();
    EXPECT_THAT(Lines(), ElementsAre(step.line));
    // StateOf asks the console again. The check therefore rests on what the simulator now reports,
    // not on anything the operation returned.
    EXPECT_EQ(StateOf(step.system), step.state_after);
  }
}

// Each case asks for a transition out of a state the simulator refuses. The console's message must
// reach the caller word for word at the end of the wrapped text.
TEST_F(ManagedSystemTest, RefusedPowerTransitionsAreErrorsAndChangeNothing) {
  const struct {
    Status (*operation)(const Client&, std::string_view);
    std::string system;
    std::string line;
    std::string failure;
    std::string console_message;
    std::string state;
  } cases[] = {
      {PowerOnSystem, "sys-a", "chsysstate -r sys -m sys-a -o on",
       "failed to power on system sys-a",
       RefusedStateMessage("HSCL0377", "sys-a", "Operating"), "Operating"},
      {PowerOnSystemToStandby, "sys-d", "chsysstate -r sys -m sys-d -o onstandby",
       "failed to power on system sys-d to standby",
       RefusedStateMessage("HSCL0377", "sys-d", "Standby"), "Standby"},
      {PowerOffSystem, "sys-b", "chsysstate -r sys -m sys-b -o off",
       "failed to power off system sys-b", RefusedStateMessage("HSCL0378", "sys-b", "Power Off"),
       "Power Off"},
      {PowerOffSystemImmediate, "sys-c", "chsysstate -r sys -m sys-c -o off --immed",
       "failed to immediately power off system sys-c",
       RefusedStateMessage("HSCL0378", "sys-c", "No Connection"), "No Connection"},
      {RestartSystem, "sys-b", "chsysstate -r sys -m sys-b -o off --immed --restart",
       "failed to restart system sys-b", RefusedStateMessage("HSCL0378", "sys-b", "Power Off"),
       "Power Off"},
      {RebuildManagedSystem, "sys-c", "chsysstate -r sys -m sys-c -o rebuild",
       "failed to rebuild managed system sys-c",
       RefusedStateMessage("HSCL0379", "sys-c", "No Connection"), "No Connection"},
  };
  for (const auto& c : cases) {
    // The record is never cleared here because this test does not check Lines(). The command line
    // is checked through the error text instead.
    SCOPED_TRACE(c.line);
    const Status done = c.operation(client(), c.system);
    ASSERT_FALSE(done);
    EXPECT_EQ(done.error().message(),
              ManagedSystemsCommandFailure(c.failure, c.line, c.console_message));
    // Is tests the error's kind separately from its text, so callers can tell a command failure
    // apart without parsing the message.
    EXPECT_TRUE(Is(done.error(), ErrCommandFailed()));
    // The state read afterwards must equal the state before the call, so a refused transition
    // leaves the system as it was.
    EXPECT_EQ(StateOf(c.system), c.state);
  }
}

TEST_F(ManagedSystemTest, VirtualSwitchesAreListedCreatedAndDeleted) {
  // EXPECT_TRUE is used because ASSERT_TRUE only works inside functions returning void. The empty
  // vector from value_or makes the following comparison fail visibly instead of crashing.
  auto switches = [this] {
    auto got = GetVirtualSwitches(client(), "sys-a");
    EXPECT_TRUE(got) << got.error().message();
    return got.value_or(std::vector<VirtualSwitch>{});
  };
  // The command line prints no switch ID or mode.
  EXPECT_THAT(switches(), ElementsAre(VirtualSwitch{"ETHERNET0", 0, "", "sys-a"},
                                      VirtualSwitch{"VSW_STORAGE", 0, "", "sys-a"}));
  // Only the name column matters here: SwitchID stays 0, SwitchMode stays empty and SystemName
  // comes from the queried system, even for VSW_STORAGE, whose mode is set in the world.
  EXPECT_THAT(Lines(), ElementsAre("lshwres -r virtualio -m sys-a --rsubtype vswitch -F "
                                   "vswitch,vlan_ids"));

  // The record is cleared so the next check sees only the chhwres line. The switches() listing run
  // afterwards is recorded after that check.
  server_->ClearRecord();
  const Status created = CreateVirtualSwitch(client(), "sys-a", "VSW_BACKUP");
  ASSERT_TRUE(created) << created.error().message();
  EXPECT_THAT(Lines(), ElementsAre("chhwres -r virtualio -m sys-a --rsubtype vswitch -o a "
                                   "--vswitch VSW_BACKUP"));
  // The new switch is appended after the existing two, so list order follows creation order.
  EXPECT_THAT(switches(), ElementsAre(VirtualSwitch{"ETHERNET0", 0, "", "sys-a"},
                                      VirtualSwitch{"VSW_STORAGE", 0, "", "sys-a"},
                                      VirtualSwitch{"VSW_BACKUP", 0, "", "sys-a"}));

  server_->ClearRecord();
  const Status deleted = DeleteVirtualSwitch(client(), "sys-a", "VSW_STORAGE");
  ASSERT_TRUE(deleted) << deleted.error().message();
  EXPECT_THAT(Lines(), ElementsAre("chhwres -r virtualio -m sys-a --rsubtype vswitch -o r "
                                   "--vswitch VSW_STORAGE"));
  // Removing the middle switch keeps the relative order of the remaining two.
  EXPECT_THAT(switches(), ElementsAre(VirtualSwitch{"ETHERNET0", 0, "", "sys-a"},
                                      VirtualSwitch{"VSW_BACKUP", 0, "", "sys-a"}));
}

// There are three refusals: a name that already exists, a name that does not exist, and the
// default switch ETHERNET0. All of them target sys-a.
TEST_F(ManagedSystemTest, SwitchChangesTheConsoleRefusesAreErrors) {
  const struct {
    Status (*operation)(const Client&, std::string_view, std::string_view);
    std::string switch_name;
    std::string line;
    std::string failure;
    std::string console_message;
  } cases[] = {
      {CreateVirtualSwitch, "VSW_STORAGE",
       "chhwres -r virtualio -m sys-a --rsubtype vswitch -o a --vswitch VSW_STORAGE",
       "failed to create virtual switch VSW_STORAGE on sys-a",
       "HSCL3E02 The virtual switch VSW_STORAGE already exists on managed system sys-a."},
      {DeleteVirtualSwitch, "VSW_NONE",
       "chhwres -r virtualio -m sys-a --rsubtype vswitch -o r --vswitch VSW_NONE",
       "failed to delete virtual switch VSW_NONE on sys-a",
       "HSCL3E03 The virtual switch VSW_NONE was not found on managed system sys-a."},
      {DeleteVirtualSwitch, "ETHERNET0",
       "chhwres -r virtualio -m sys-a --rsubtype vswitch -o r --vswitch ETHERNET0",
       "failed to delete virtual switch ETHERNET0 on sys-a",
       "HSCL3E04 The default virtual switch ETHERNET0 cannot be removed."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // Create and delete share the signature (client, system, switch name), so one function pointer
    // type covers every case.
    const Status done = c.operation(client(), "sys-a", c.switch_name);
    ASSERT_FALSE(done);
    EXPECT_EQ(done.error().message(),
              ManagedSystemsCommandFailure(c.failure, c.line, c.console_message));
  }
  auto left = GetVirtualSwitches(client(), "sys-a");
  ASSERT_TRUE(left) << left.error().message();
  // Two is the count the world starts with, so none of the refused changes added or removed a
  // switch.
  EXPECT_EQ(left->size(), 2u);
}

// Every single-system operation sends exactly one command for an unknown system. That holds for
// create and delete too: no lookup runs first. Each wraps the same console message under its own
// failure text.
TEST_F(ManagedSystemTest, UnknownSystemErrorsCarryTheConsolesMessage) {
  const struct {
    std::function<std::optional<Error>(const Client&)> call;
    std::string line;
    std::string failure;
  } cases[] = {
      {[](const Client& c) { return ManagedSystemsErrorOf(GetManagedSystem(c, "nosuch")); },
       "lssyscfg -r sys -m nosuch", "failed to get managed system nosuch"},
      {[](const Client& c) { return ManagedSystemsErrorOf(GetManagedSystemState(c, "nosuch")); },
       "lssyscfg -r sys -m nosuch -F state", "failed to get system state for nosuch"},
      {[](const Client& c) { return ManagedSystemsErrorOf(PowerOnSystem(c, "nosuch")); },
       "chsysstate -r sys -m nosuch -o on", "failed to power on system nosuch"},
      {[](const Client& c) { return ManagedSystemsErrorOf(PowerOnSystemToStandby(c, "nosuch")); },
       "chsysstate -r sys -m nosuch -o onstandby", "failed to power on system nosuch to standby"},
      {[](const Client& c) { return ManagedSystemsErrorOf(PowerOffSystem(c, "nosuch")); },
       "chsysstate -r sys -m nosuch -o off", "failed to power off system nosuch"},
      {[](const Client& c) { return ManagedSystemsErrorOf(PowerOffSystemImmediate(c, "nosuch")); },
       "chsysstate -r sys -m nosuch -o off --immed",
       "failed to immediately power off system nosuch"},
      {[](const Client& c) { return ManagedSystemsErrorOf(RestartSystem(c, "nosuch")); },
       "chsysstate -r sys -m nosuch -o off --immed --restart", "failed to restart system nosuch"},
      {[](const Client& c) { return ManagedSystemsErrorOf(RebuildManagedSystem(c, "nosuch")); },
       "chsysstate -r sys -m nosuch -o rebuild", "failed to rebuild managed system nosuch"},
      {[](const Client& c) { return ManagedSystemsErrorOf(GetSystemProcessorInfo(c, "nosuch")); },
       "lshwres -r proc -m nosuch --level sys", "failed to get processor info for nosuch"},
      {[](const Client& c) { return ManagedSystemsErrorOf(GetSystemMemoryInfo(c, "nosuch")); },
       "lshwres -r mem -m nosuch --level sys", "failed to get memory info for nosuch"},
      {[](const Client& c) { return ManagedSystemsErrorOf(GetSystemVirtualIOInfo(c, "nosuch")); },
       "lshwres -r virtualio -m nosuch --level sys", "failed to get virtual I/O info for nosuch"},
      {[](const Client& c) { return ManagedSystemsErrorOf(GetSystemIOSlots(c, "nosuch")); },
       "lshwres -r io -m nosuch --rsubtype slot -F drc_index,drc_name,description",
       "failed to get I/O slots for nosuch"},
      {[](const Client& c) { return ManagedSystemsErrorOf(ListIOAdapters(c, "nosuch")); },
       "lshwres -r io -m nosuch --rsubtype slot -F "
       "drc_name,drc_index,description,lpar_name,lpar_id,bus_id,phys_loc,feature_codes",
       "failed to list I/O adapters for nosuch"},
      {[](const Client& c) { return ManagedSystemsErrorOf(GetVirtualSwitches(c, "nosuch")); },
       "lshwres -r virtualio -m nosuch --rsubtype vswitch -F vswitch,vlan_ids",
       "failed to get virtual switches for nosuch"},
      {[](const Client& c) {
         return ManagedSystemsErrorOf(CreateVirtualSwitch(c, "nosuch", "VSW_X"));
       },
       "chhwres -r virtualio -m nosuch --rsubtype vswitch -o a --vswitch VSW_X",
       "failed to create virtual switch VSW_X on nosuch"},
      {[](const Client& c) {
         return ManagedSystemsErrorOf(DeleteVirtualSwitch(c, "nosuch", "VSW_X"));
       },
       "chhwres -r virtualio -m nosuch --rsubtype vswitch -o r --vswitch VSW_X",
       "failed to delete virtual switch VSW_X on nosuch"},
      {[](const Client& c) {
         return ManagedSystemsErrorOf(ValidateManagedSystemConnection(c, "nosuch"));
       },
       "lssyscfg -r sys -m nosuch -F state", "failed to validate connection to nosuch"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    server_->ClearRecord();
    // Each lambda runs a different operation against the name "nosuch". ManagedSystemsErrorOf
    // reduces every result type to an optional Error.
    const std::optional<Error> error = c.call(client());
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->message(),
              ManagedSystemsCommandFailure(c.failure, c.line, UnknownSystemMessage("nosuch")));
    EXPECT_TRUE(Is(*error, ErrCommandFailed()));
    // Exactly one command per operation is expected. A second command, such as a lookup before a
    // change, would fail this check.
    EXPECT_THAT(Lines(), ElementsAre(c.line));
  }

  // This case sits outside the table because its failure text shows the MTMS unquoted, while the
  // command line quotes it.
  auto by_mtms = GetManagedSystemByMTMS(client(), "9999-ZZZ*0000000");
  ASSERT_FALSE(by_mtms);
  EXPECT_EQ(by_mtms.error().message(),
            ManagedSystemsCommandFailure("failed to get managed system by MTMS 9999-ZZZ*0000000",
                                         "lssyscfg -r sys -m \"9999-ZZZ*0000000\"",
                                         UnknownSystemMessage("9999-ZZZ*0000000")));
}

TEST_F(ManagedSystemTest, FailingConsoleWideQueriesAreWrapped) {
  // The world cannot make these console-wide queries fail, so each failure is forced.
  constexpr std::string_view kDenied = "HSCL350B The user does not have the appropriate authority.";
  const struct {
    std::function<std::optional<Error>(const Client&)> call;
    std::string line;
    std::string failure;
  } cases[] = {
      {[](const Client& c) { return ManagedSystemsErrorOf(ListManagedSystems(c)); },
       "lssyscfg -r sys -F name,type_model,serial_num,state,ipaddr",
       "failed to list managed systems"},
      {[](const Client& c) { return ManagedSystemsErrorOf(GetHMCVersion(c)); }, "lshmc -V",
       "failed to get HMC version"},
      // The version string passes the version query's error on unchanged.
      {[](const Client& c) { return ManagedSystemsErrorOf(GetHMCVersionString(c)); }, "lshmc -V",
       "failed to get HMC version"},
      {[](const Client& c) { return ManagedSystemsErrorOf(GetHMCInfo(c)); }, "lshmc -n",
       "failed to get HMC info"},
      {[](const Client& c) { return ManagedSystemsErrorOf(GetHMCSystemsCount(c)); },
       "lssyscfg -r sys -F name", "failed to get managed systems count"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // Clearing the knobs leaves only the current forced failure active. GetHMCVersion and
    // GetHMCVersionString share the line "lshmc -V", and without the clear a failure from an
    // earlier case could still apply.
    server_->ClearKnobs();
    // The forced text ends in a newline, but the expected message does not. The trailing newline
    // is therefore dropped before the console's text is appended.
    server_->AddForcedFailure({c.line, 1, std::string(kDenied) + "\n", ""});
    const std::optional<Error> error = c.call(client());
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->message(), ManagedSystemsCommandFailure(c.failure, c.line, kDenied));
    EXPECT_TRUE(Is(*error, ErrCommandFailed()));
  }
}

// Only the lookups by name and by MTMS turn empty output into an error. That error is a plain
// not-found text without the "HMC command failed" wrapping.
TEST_F(ManagedSystemTest, SilentConsoleMeansNotFoundOnlyForSingleSystemReads) {
  // A console that answers the system reads with nothing at all, and succeeds.
  server_->AddForcedFailure({"lssyscfg -r sys -m", 0, "", ""});
  // This one empties every lshwres reply, which covers both the processor read and the switch
  // listing below.
  server_->AddForcedFailure({"lshwres -r", 0, "", ""});

  auto by_name = GetManagedSystem(client(), "sys-a");
  ASSERT_FALSE(by_name);
  EXPECT_EQ(by_name.error().message(), "managed system sys-a not found");
  auto by_mtms = GetManagedSystemByMTMS(client(), "9009-42A*7830ABC");
  ASSERT_FALSE(by_mtms);
  EXPECT_EQ(by_mtms.error().message(), "managed system with MTMS 9009-42A*7830ABC not found");

  // Everything else reads nothing as nothing.
  auto state = GetManagedSystemState(client(), "sys-a");
  ASSERT_TRUE(state) << state.error().message();
  // An empty state is returned as a success, not as an error.
  EXPECT_EQ(*state, "");
  auto connection = ValidateManagedSystemConnection(client(), "sys-a");
  ASSERT_TRUE(connection) << connection.error().message();
  // With an empty state, the system does not count as operating.
  EXPECT_FALSE(connection->Operating);
  EXPECT_FALSE(connection->RMCActive);
  auto processors = GetSystemProcessorInfo(client(), "sys-a");
  ASSERT_TRUE(processors) << processors.error().message();
  EXPECT_TRUE(processors->empty());
  auto switches = GetVirtualSwitches(client(), "sys-a");
  ASSERT_TRUE(switches) << switches.error().message();
  EXPECT_THAT(*switches, IsEmpty());
}

TEST_F(ManagedSystemTest, NoResultsLineReadsAsAnEmptyListing) {
  // sys-b has no slots: the console itself answers "No results were found.".
  auto slots = GetSystemIOSlots(client(), "sys-b");
  ASSERT_TRUE(slots) << slots.error().message();
  EXPECT_THAT(*slots, IsEmpty());
  auto adapters = ListIOAdapters(client(), "sys-b");
  ASSERT_TRUE(adapters) << adapters.error().message();
  EXPECT_THAT(*adapters, IsEmpty());

  // Every system has a default switch and the world has systems, so these two listings
  // are made empty by force, as a console without systems or switches would print them.
  server_->AddForcedFailure({"lssyscfg -r sys -F", 0, "No results were found.\n", ""});
  server_->AddForcedFailure({"lshwres -r virtualio -m sys-a --rsubtype vswitch", 0,
                             "No results were found.\n", ""});
  auto systems = ListManagedSystems(client());
  ASSERT_TRUE(systems) << systems.error().message();
  EXPECT_THAT(*systems, IsEmpty());
  auto switches = GetVirtualSwitches(client(), "sys-a");
  ASSERT_TRUE(switches) << switches.error().message();
  EXPECT_THAT(*switches, IsEmpty());
}

TEST_F(ManagedSystemTest, NamesWithBlanksAndShellCharactersReachTheConsoleLiterally) {
  // Each name is a single argument. The console must receive it unchanged and answer that no such
  // system exists, including " sys-a ", whose blanks keep it from matching sys-a.
  const std::string names[] = {
      "sys a",
      " sys-a ",
      // Were these run by the shell, they would power sys-a off.
      "sys-a; chsysstate -r sys -m sys-a -o off",
      "$(chsysstate -r sys -m sys-a -o off)",
      "`id` ${HOME} $PATH",
      "it's \"quoted\"",
      "back\\slash\\",
      "sys-?",
  };
  const struct {
    // The call gets the name and returns the error, if any. The words function builds the exact
    // argument list the console should have received.
    std::function<std::optional<Error>(const Client&, const std::string&)> call;
    std::function<std::vector<std::string>(const std::string&)> words;
    std::string_view failure;  // formatted with the name
  } operations[] = {
      {[](const Client& c, const std::string& n) {
         return ManagedSystemsErrorOf(GetManagedSystem(c, n));
       },
       [](const std::string& n) {
         return std::vector<std::string>{"lssyscfg", "-r", "sys", "-m", n};
       },
       "failed to get managed system {}"},
      {[](const Client& c, const std::string& n) {
         return ManagedSystemsErrorOf(PowerOffSystem(c, n));
       },
       [](const std::string& n) {
         return std::vector<std::string>{"chsysstate", "-r", "sys", "-m", n, "-o", "off"};
       },
       "failed to power off system {}"},
      {[](const Client& c, const std::string& n) {
         return ManagedSystemsErrorOf(GetVirtualSwitches(c, n));
       },
       [](const std::string& n) {
         return std::vector<std::string>{"lshwres",   "-r", "virtualio",
                                         "-m",        n,    "--rsubtype",
                                         "vswitch",   "-F", "vswitch,vlan_ids"};
       },
       "failed to get virtual switches for {}"},
  };
  for (const std::string& name : names) {
    for (const auto& operation : operations) {
      // fmt::runtime is needed because the format text comes from a struct field, not a
      // compile-time constant. Only the format text is parsed, so braces in a name such as ${HOME}
      // are inserted as they are.
      const std::string failure = fmt::format(fmt::runtime(operation.failure), name);
      SCOPED_TRACE(failure);
      server_->ClearRecord();
      const std::optional<Error> error = operation.call(client(), name);
      ASSERT_TRUE(error.has_value());
      // The console saw the name as one word and found no such system.
      EXPECT_THAT(error->message(), StartsWith(failure + ": HMC command failed: "));
      EXPECT_THAT(error->message(),
                  EndsWith("Process exited with status 1: " + UnknownSystemMessage(name)));
      const auto record = server_->ExecutedCommands();
      ASSERT_EQ(record.size(), 1u);
      // Comparing the argument words, not the joined line, proves that each name arrived as
      // exactly one argument with nothing split or expanded.
      EXPECT_EQ(record[0].words, operation.words(name));
    }
  }
  // sys-a is still Operating, which shows that none of the injected chsysstate texts was run as a
  // command.
  EXPECT_EQ(StateOf("sys-a"), "Operating");

  // A switch name with blanks, shell characters, a comma and a double quote is one word.
  const std::string switch_name = "lab $HOME `id` 'x',\"y\"";
  server_->ClearRecord();
  const Status created = CreateVirtualSwitch(client(), "sys-a", switch_name);
  ASSERT_TRUE(created) << created.error().message();
  const auto record = server_->ExecutedCommands();
  ASSERT_EQ(record.size(), 1u);
  EXPECT_THAT(record[0].words,
              ElementsAre("chhwres", "-r", "virtualio", "-m", "sys-a", "--rsubtype", "vswitch",
                          "-o", "a", "--vswitch", switch_name));
  // The new name contains a comma and quotes, yet the comma-separated switch listing reads it back
  // as one name. It comes last, after the world's two switches.
  auto switches = GetVirtualSwitches(client(), "sys-a");
  ASSERT_TRUE(switches) << switches.error().message();
  ASSERT_EQ(switches->size(), 3u);
  EXPECT_EQ(switches->back().Name, switch_name);
}

TEST_F(ManagedSystemTest, IdentityQueriesReadTheConsole) {
  auto version = GetHMCVersion(client());
  ASSERT_TRUE(version) << version.error().message();
  // The five version parts are compared at once as a tuple. The world's empty service_pack comes
  // back as an empty ServicePack.
  EXPECT_EQ(std::tie(version->Version, version->Release, version->ServicePack,
                     version->BuildLevel, version->BaseVersion),
            std::make_tuple("10", "2", "", "2210170322", "V10R2"));

  // No service pack: no " SP" part.
  auto text = GetHMCVersionString(client());
  ASSERT_TRUE(text) << text.error().message();
  // "V" goes before the version and "R" before the release: "10" and "2" give "V10 R2".
  EXPECT_EQ(*text, "V10 R2");

  server_->ClearRecord();
  auto info = GetHMCInfo(client());
  ASSERT_TRUE(info) << info.error().message();
  // `lshmc -n` names neither the console nor its machine: the name is the host name, and
  // the machine comes from the VPD. The unconfigured first interface is passed over.
  EXPECT_EQ(info->Name, "hmc7");
  EXPECT_EQ(info->Hostname, "hmc7");
  EXPECT_EQ(info->IPAddress, "10.9.8.7");
  EXPECT_EQ(info->HMCType, "7063-CR2");
  EXPECT_EQ(info->SerialNumber, "7C3D9F1");
  // The MTMS joins the type_model and the serial with "*", the same rule as for managed systems.
  EXPECT_EQ(info->MTMS, "7063-CR2*7C3D9F1");
  EXPECT_EQ(std::tie(info->Version, info->Release, info->ServicePack, info->BuildLevel,
                     info->BaseVersion),
            std::make_tuple("10", "2", "", "2210170322", "V10R2"));
  // GetHMCInfo runs three commands in this order: the network read, the VPD read and the version
  // read. The version fields of the info therefore match GetHMCVersion.
  EXPECT_THAT(Lines(), ElementsAre("lshmc -n", "lshmc -v", "lshmc -V"));

  auto count = GetHMCSystemsCount(client());
  ASSERT_TRUE(count) << count.error().message();
  // Four is the number of systems in the world, counted from the name-only listing.
  EXPECT_EQ(*count, 4);
}

TEST_F(ManagedSystemTest, DifferentQueriesRunInParallelOverTheOneConnection) {
  // Every answer waits, so the queries are in flight together.
  server_->SetLatency(std::chrono::milliseconds(50));
  const std::vector<std::function<std::string()>> queries = {
      [this] {
        auto r = ListManagedSystems(client());
        return r ? fmt::format("{} systems", r->size()) : r.error().message();
      },
      [this] {
        auto r = GetManagedSystem(client(), "sys-a");
        return r ? r->MTMS : r.error().message();
      },
      [this] {
        auto r = GetManagedSystemState(client(), "sys-b");
        return r ? *r : r.error().message();
      },
      [this] {
        auto r = GetVirtualSwitches(client(), "sys-a");
        return r ? r->back().Name : r.error().message();
      },
      [this] {
        auto r = ListIOAdapters(client(), "sys-a");
        return r ? r->front().LPARName : r.error().message();
      },
      [this] {
        auto r = GetHMCVersionString(client());
        return r ? *r : r.error().message();
      },
  };
  // The expected answers follow from the world: 4 systems, sys-a's MTMS, sys-b powered off, the
  // last switch, the partition of the first slot and the version string. Each query has its own
  // expected answer, so a reply routed to the wrong query is caught.
  const std::vector<std::string> want = {"4 systems", "9009-42A*7830ABC", "Power Off",
                                         "VSW_STORAGE", "vios-a",           "V10 R2"};
  constexpr int kRounds = 3;

  std::vector<std::vector<std::string>> got(queries.size());
  // The count equals the number of threads. No thread starts querying until all of them have
  // arrived, so the first round begins together.
  std::latch start(static_cast<std::ptrdiff_t>(queries.size()));
  {
    std::vector<std::jthread> threads;
    for (std::size_t i = 0; i < queries.size(); ++i) {
      threads.emplace_back([&, i] {
        start.arrive_and_wait();
        // got[i] is written only by thread i, so the threads need no lock between them.
        for (int round = 0; round < kRounds; ++round) got[i].push_back(queries[i]());
      });
    }
  }
  for (std::size_t i = 0; i < queries.size(); ++i) {
    EXPECT_EQ(got[i], std::vector<std::string>(kRounds, want[i])) << "query " << i;
  }
  // 6 queries times 3 rounds is 18 commands. None may be merged or skipped.
  EXPECT_EQ(server_->ExecutedCommands().size(), queries.size() * kRounds);
  // A peak above one channel shows that at least two commands were open on the same connection at
  // once.
  EXPECT_GT(server_->PeakChannelsPerConnection(), 1);
}

}  // namespace
}  // namespace vantrel::console
