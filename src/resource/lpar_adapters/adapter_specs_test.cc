/*
 * Drives the adapter and port list writers through their public functions only, building plans
 * from small factories whose elements match what the schema defaults leave and comparing whole
 * output strings and provisioning records. Most tests are tables: each case carries a name, a
 * lambda that changes a default plan or element, and the wanted result, and a loop runs the
 * encoder under SCOPED_TRACE so a failure names its case. Errors are compared by summary and
 * detail alone, through messageOf, so these tests do not depend on the path an error points at.
 * Every case starts from a fresh plan() whose max_virtual_slots is 10, and no helper keeps state
 * between cases.
 */
#include "resource/lpar_adapters/adapter_specs.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <expected>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace vantrel::resource {
namespace {

// Between two entries of a virtual adapter list: \"\",\"\" (nine bytes).
constexpr const char* kSep = R"(\"\",\"\")";

// Each wrapper yields a Known value of the tf type, which keeps the case tables short; Unknown and
// Null values are written out in full where a case needs them.
tf::Int64 num(std::int64_t value) { return tf::Int64::Known(value); }
tf::String text(std::string value) { return tf::String::Known(std::move(value)); }
tf::Bool flag(bool value) { return tf::Bool::Known(value); }

// The vector overload serves callers whose elements are built at run time, such as vnic() with its
// backing devices.
template <typename T>
tf::NestedList<T> listOf(std::vector<T> elements) {
  return tf::NestedList<T>::Known(std::move(elements));
}

// Lets a case write listOf({eth(), eth()}); an empty brace list gives nothing to deduce T from, so
// those calls name the element type, as in listOf<ioSlotModel>({}).
template <typename T>
tf::NestedList<T> listOf(std::initializer_list<T> elements) {
  return listOf(std::vector<T>(elements));
}

// Builds a known list of strings for the WWPN attribute, moving each value into its tf::String.
tf::List<tf::String> strings(std::vector<std::string> values) {
  std::vector<tf::String> fields;
  for (std::string& value : values) fields.push_back(text(std::move(value)));
  return tf::List<tf::String>::Known(std::move(fields));
}

// Puts `separator` only before the second and later entries: {"a", "b"} with "," gives "a,b", and
// an empty vector gives "".
std::string joined(const std::vector<std::string>& entries, const std::string& separator) {
  std::string out;
  for (const std::string& entry : entries) out += (out.empty() ? "" : separator) + entry;
  return out;
}

// Elements as the schema's defaults leave them when a configuration sets only what it must.
virtualEthAdapterModel eth() {
  // With the slot left open in slot 2, these defaults encode as "2/0/1//0/1": slot, IEEE flag,
  // port VLAN ID, an empty additional VLAN field, trunk priority, then required.
  virtualEthAdapterModel adapter;
  adapter.IsIEEE = flag(false);
  adapter.PortVlanID = num(1);
  adapter.TrunkPriority = num(0);
  adapter.IsRequired = flag(true);
  return adapter;
}

// A given slot number is written as given and not assigned by the encoder, which the numbering
// cases rely on.
virtualEthAdapterModel ethAt(std::int64_t slot) {
  virtualEthAdapterModel adapter = eth();
  adapter.VirtualSlotNumber = num(slot);
  return adapter;
}

// A client adapter served by the VIOS with partition ID 2 at its slot 20.
virtualFCAdapterModel fc() {
  // WWPNs are left unset, so the WWPN field stays empty: in slot 3 this encodes as
  // "3/client/2//20//1", that is slot, role, partner ID, partner name, remote slot, WWPNs,
  // required.
  virtualFCAdapterModel adapter;
  adapter.ClientOrServer = text("client");
  adapter.RemoteLparID = num(2);
  adapter.RemoteSlotNumber = num(20);
  adapter.IsRequired = flag(true);
  return adapter;
}

// A client adapter served by the VIOS named vios1 at its slot 21.
virtualSCSIAdapterModel scsi() {
  // Encodes as slot, role, partner ID, partner name, remote slot, required; in slot 5 that is
  // "5/client//vios1/21/1", the ID field empty because the partner is given by name.
  virtualSCSIAdapterModel adapter;
  adapter.ClientOrServer = text("client");
  adapter.RemoteLparName = text("vios1");
  adapter.RemoteSlotNumber = num(21);
  adapter.IsRequired = flag(true);
  return adapter;
}

// No partner is set, so a client built here is refused until a case adds one; serialWith in the
// refusal test adds partner ID 3 for that reason.
virtualSerialAdapterModel serial(std::string role) {
  virtualSerialAdapterModel adapter;
  adapter.ClientOrServer = text(std::move(role));
  adapter.SupportsHMC = flag(false);
  adapter.IsRequired = flag(true);
  return adapter;
}

// Adapter 1, port 0 of the VIOS named vios1.
vnicBackingDeviceModel device() {
  // Encodes as "sriov/vios1//1/0/": device type, VIOS name, an empty VIOS ID, adapter, port and an
  // empty capacity; failover priority and maximum capacity add fields only when set.
  vnicBackingDeviceModel backing;
  backing.ViosLparName = text("vios1");
  backing.SriovAdapterID = num(1);
  backing.SriovPhysPortID = num(0);
  return backing;
}

// Defaults to one backing device; cases that test device fields pass their own list instead.
vnicAdapterModel vnic(std::vector<vnicBackingDeviceModel> devices = {device()}) {
  vnicAdapterModel adapter;
  adapter.PortVlanID = num(0);
  adapter.PvidPriority = num(0);
  adapter.AllowedVlanIDs = text("all");
  adapter.AllowedOSMACAddrs = text("all");
  adapter.IsRequired = flag(true);
  adapter.AutoPriorityFailover = flag(true);
  adapter.BackingDevices = listOf(std::move(devices));
  return adapter;
}

// The vNIC entry of vnic() in `slot` with `devices` as its backing devices.
std::string vnicEntry(std::int64_t slot, const std::string& devices = "sriov/vios1//1/0/") {
  // Mirrors vnic() exactly, so it cannot produce an entry with mac_addr, which goes between
  // allowed_vlan_ids and allowed_os_mac_addrs; the case that sets a MAC address spells out its
  // whole string.
  return "slot_num=" + std::to_string(slot) +
         ":port_vlan_id=0:pvid_priority=0:allowed_vlan_ids=all:allowed_os_mac_addrs=all:"
         "is_required=1:auto_priority_failover=1:backing_devices=" +
         devices;
}

template <typename Port>
Port port() {
  // Sets the ten properties the Ethernet and RoCE port models share, so one template serves both;
  // kDefaultPort is the encoding of these values.
  Port p;
  p.AdapterID = num(1);
  p.PhysPortID = num(0);
  p.AllowedOSMACAddrs = text("all");
  p.AllowedPriorities = text("none");
  p.AllowedVlanIDs = text("all");
  p.DiagMode = flag(false);
  p.HugeDMAWindowMode = flag(false);
  p.PortVlanID = num(0);
  p.PromiscMode = flag(false);
  p.PvidPriority = num(0);
  return p;
}

sriovEthLogicalPortModel ethPort() {
  // Not migratable, so the backup type set here is never written: the default encoding is
  // kDefaultPort followed by ":migratable=0".
  auto p = port<sriovEthLogicalPortModel>();
  p.Migratable = flag(false);
  p.BackupDeviceType = text("vnic");
  return p;
}

// Properties appear in the encoder's fixed order; optional ones such as capacity, config_id,
// logical_port_id and mac_addr are placed between these, as the case setting every property shows.
constexpr const char* kDefaultPort =
    "adapter_id=1:phys_port_id=0:allowed_os_mac_addrs=all:allowed_priorities=none:"
    "allowed_vlan_ids=all:diag_mode=0:huge_dma_window_mode=0:port_vlan_id=0:promisc_mode=0:"
    "pvid_priority=0";

// A plan with the schema's max_virtual_slots and no lists.
lparResourceModel plan() {
  lparResourceModel model;
  // The limit 10 is the number the "exceeds max_virtual_slots 10" messages quote.
  model.MaxVirtualSlots = num(10);
  return model;
}

using Change = std::function<void(lparResourceModel&)>;

lparResourceModel planWith(const Change& change) {
  // Applies one case's change to a fresh plan, so a case cannot see another's edits.
  lparResourceModel model = plan();
  change(model);
  return model;
}

EncodedAdapterLists encoded(const lparResourceModel& model, const char* env = "aixlinux") {
  // Uses EXPECT rather than ASSERT so the test runs on after a refusal; returning empty lists then
  // lets the later comparisons report readable mismatches instead of value() throwing.
  auto lists = encodeAdapterLists(model, env);
  EXPECT_TRUE(lists.has_value()) << (lists ? "" : lists.error().detail);
  return lists.value_or(EncodedAdapterLists{});
}

// The message of a broken rule, without where it points: the paths have tests of their own.
PlanError messageOf(const PlanError& error) {
  // Copies only summary and detail, so the comparison against a PlanError built from two strings
  // ignores where the error points.
  return PlanError{.summary = error.summary, .detail = error.detail};
}

template <typename T>
PlanError errorOf(const std::expected<T, PlanError>& result) {
  // An unexpected success maps to a default PlanError, which then fails the comparison against the
  // filled message the case wants.
  return result ? PlanError{} : messageOf(result.error());
}

std::string textOf(const std::expected<std::string, PlanError>& result) {
  // Folds a refusal into the compared string, so a failing case prints the refusal's detail next
  // to the wanted list.
  return result ? *result : "error: " + result.error().detail;
}

PlanError refused(const lparResourceModel& model, const char* env = "aixlinux") {
  // The counterpart of encoded: a success is itself a failure here and gives a default PlanError
  // for the caller's comparison.
  auto lists = encodeAdapterLists(model, env);
  EXPECT_FALSE(lists.has_value()) << "encoded without error";
  return lists ? PlanError{} : messageOf(lists.error());
}

// Lists left out, given empty, or not yet known.
TEST(EncodeAdapterListsTest, PlanWithoutAdaptersGivesEmptyLists) {
  // Covers each form of a list with no elements, known empty and not known; the loop also runs
  // plan(), where the lists are never set.
  const lparResourceModel empty = planWith([](lparResourceModel& m) {
    m.IOSlots = listOf<ioSlotModel>({});
    m.VirtualEthAdapters = listOf<virtualEthAdapterModel>({});
    m.VirtualFCAdapters = tf::NestedList<virtualFCAdapterModel>::Unknown();
    m.VirtualSCSIAdapters = listOf<virtualSCSIAdapterModel>({});
    m.VirtualSerialAdapters = listOf<virtualSerialAdapterModel>({});
    m.VnicAdapters = listOf<vnicAdapterModel>({});
  });
  for (const lparResourceModel& model : {plan(), empty}) {
    const EncodedAdapterLists lists = encoded(model);
    EXPECT_EQ(lists.IOSlots, "");
    EXPECT_EQ(lists.VirtualEthAdapters, "");
    EXPECT_EQ(lists.VirtualFCAdapters, "");
    EXPECT_EQ(lists.VirtualSCSIAdapters, "");
    EXPECT_EQ(lists.VirtualSerialAdapters, "");
    EXPECT_EQ(lists.VnicAdapters, "");
    EXPECT_TRUE(lists.fcVIOS.empty());
    EXPECT_TRUE(lists.scsiVIOS.empty());
  }
}

TEST(EncodeAdapterListsTest, IOSlotsAreJoinedByCommas) {
  // Fields are DRC index, I/O pool and required, joined by slashes; the second slot has no pool,
  // so its middle field stays empty: "D//1".
  ioSlotModel inPool;
  inPool.SlotDRCIndex = text("21010207");
  inPool.SlotIOPoolID = text("3");
  inPool.Required = flag(false);
  ioSlotModel alone;
  alone.SlotDRCIndex = text("D");
  alone.Required = flag(true);
  const EncodedAdapterLists lists = encoded(planWith([&](lparResourceModel& m) {
    m.IOSlots = listOf({inPool, alone});
  }));
  EXPECT_EQ(lists.IOSlots, "21010207/3/0,D//1");
}

// Each case sets lists with open and given slot numbers; the wanted strings show the slots.
TEST(EncodeAdapterListsTest, NumbersOpenSlotsAroundTheGivenOnes) {
  const struct {
    const char* name;
    Change change;
    // Trailing members default to empty, so a case lists wanted strings only up to the last list
    // it fills; every list after that must come out empty.
    std::string eth = {}, fc = {}, scsi = {}, serial = {}, vnic = {};
  } cases[] = {
      {"open slots count up from 2",
       [](lparResourceModel& m) {
         // Three open slots in one list take 2, 3 and 4.
         m.VirtualEthAdapters = listOf({eth(), eth(), eth()});
       },
       joined({"2/0/1//0/1", "3/0/1//0/1", "4/0/1//0/1"}, kSep)},
      {"a later list's given number is skipped",
       [](lparResourceModel& m) {
         m.VirtualEthAdapters = listOf({eth(), eth(), eth()});
         auto atThree = scsi();
         // SCSI holds 3 by its given number before any open slot is assigned, so Ethernet counts
         // 2, then skips 3 and takes 4 and 5.
         atThree.VirtualSlotNumber = num(3);
         m.VirtualSCSIAdapters = listOf({atThree});
       },
       joined({"2/0/1//0/1", "4/0/1//0/1", "5/0/1//0/1"}, kSep), "", "3/client//vios1/21/1"},
      {"the counter runs on through the lists in order",
       [](lparResourceModel& m) {
         // The lists are set in reverse here, yet numbers go out in the encoder's list order:
         // Ethernet 2, FC 3, SCSI 4, serial 5, vNIC 6.
         m.VnicAdapters = listOf({vnic()});
         m.VirtualSerialAdapters = listOf({serial("server")});
         m.VirtualSCSIAdapters = listOf({scsi()});
         m.VirtualFCAdapters = listOf({fc()});
         m.VirtualEthAdapters = listOf({eth()});
       },
       "2/0/1//0/1", "3/client/2//20//1", "4/client//vios1/21/1", "5/server/0////1", vnicEntry(6)},
      {"a given number does not move the counter",
       [](lparResourceModel& m) {
         // The given 7 is written as is and the open adapter still gets 2, not 8.
         m.VirtualEthAdapters = listOf({ethAt(7), eth()});
       },
       joined({"7/0/1//0/1", "2/0/1//0/1"}, kSep)},
      {"a vNIC's given number is reserved before Ethernet is numbered",
       [](lparResourceModel& m) {
         m.VirtualEthAdapters = listOf({eth()});
         auto atTwo = vnic();
         // The vNIC's given 2 is reserved first, so the Ethernet adapter, numbered earlier in list
         // order, moves on to 3.
         atTwo.VirtualSlotNumber = num(2);
         m.VnicAdapters = listOf({atTwo});
       },
       "3/0/1//0/1", "", "", "", vnicEntry(2)},
      {"an unknown number counts as open",
       [](lparResourceModel& m) {
         auto unknown = eth();
         // An unknown slot number gets an assigned number, here 2, just like an unset one.
         unknown.VirtualSlotNumber = tf::Int64::Unknown();
         m.VirtualEthAdapters = listOf({unknown});
       },
       "2/0/1//0/1"},
      {"the same given number twice is left to the console",
       [](lparResourceModel& m) {
         // No duplicate check: both entries come out in slot 4 and the console decides.
         m.VirtualEthAdapters = listOf({ethAt(4), ethAt(4)});
       },
       joined({"4/0/1//0/1", "4/0/1//0/1"}, kSep)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const EncodedAdapterLists lists = encoded(planWith(c.change));
    EXPECT_EQ(lists.VirtualEthAdapters, c.eth);
    EXPECT_EQ(lists.VirtualFCAdapters, c.fc);
    EXPECT_EQ(lists.VirtualSCSIAdapters, c.scsi);
    EXPECT_EQ(lists.VirtualSerialAdapters, c.serial);
    EXPECT_EQ(lists.VnicAdapters, c.vnic);
  }
}

TEST(EncodeAdapterListsTest, HoldsOnlyGivenFCSCSIAndSerialNumbersAgainstTheLimit) {
  // Takes the adapter by value, so each call changes its own copy of a fresh factory result.
  const auto at = [](auto adapter, std::int64_t slot) {
    adapter.VirtualSlotNumber = num(slot);
    return adapter;
  };
  const struct {
    const char* name;
    Change change;
    std::string detail;  // empty: accepted
  } cases[] = {
      {"FC above", [&](lparResourceModel& m) { m.VirtualFCAdapters = listOf({at(fc(), 11)}); },
       "virtual_fc_adapters virtual_slot_number 11 exceeds max_virtual_slots 10."},
      {"SCSI above",
       [&](lparResourceModel& m) { m.VirtualSCSIAdapters = listOf({at(scsi(), 12)}); },
       "virtual_scsi_adapters virtual_slot_number 12 exceeds max_virtual_slots 10."},
      {"serial above",
       [&](lparResourceModel& m) { m.VirtualSerialAdapters = listOf({at(serial("server"), 11)}); },
       "virtual_serial_adapters virtual_slot_number 11 exceeds max_virtual_slots 10."},
      {"FC at the limit",
       [&](lparResourceModel& m) { m.VirtualFCAdapters = listOf({at(fc(), 10)}); }, ""},
      {"Ethernet above", [&](lparResourceModel& m) { m.VirtualEthAdapters = listOf({ethAt(11)}); },
       ""},
      {"vNIC above", [&](lparResourceModel& m) { m.VnicAdapters = listOf({at(vnic(), 11)}); }, ""},
      {"limit 0",
       [&](lparResourceModel& m) {
         // A limit of 0 turns the check off: the given 99 is accepted.
         m.MaxVirtualSlots = num(0);
         m.VirtualFCAdapters = listOf({at(fc(), 99)});
       },
       ""},
      {"limit not known",
       [&](lparResourceModel& m) {
         // An unknown limit also turns the check off.
         m.MaxVirtualSlots = tf::Int64::Unknown();
         m.VirtualFCAdapters = listOf({at(fc(), 99)});
       },
       ""},
      {"open numbers beyond the limit",
       [&](lparResourceModel& m) {
         // Both SCSI adapters get assigned numbers 2 and 3, the second above the limit 2, yet only
         // given numbers are held against it.
         m.MaxVirtualSlots = num(2);
         m.VirtualSCSIAdapters = listOf({scsi(), scsi()});
       },
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto lists = encodeAdapterLists(planWith(c.change), "aixlinux");
    if (c.detail.empty()) {
      // The streamed detail is evaluated only when the expectation fails, so error() is read only
      // when there is an error to read.
      EXPECT_TRUE(lists.has_value()) << lists.error().detail;
    } else {
      EXPECT_EQ(errorOf(lists), (PlanError{"Invalid attribute value", c.detail}));
    }
  }
}

TEST(EncodeAdapterListsTest, WritesEthernetEntries) {
  const struct {
    const char* name;
    std::function<void(virtualEthAdapterModel&)> change;
    std::string want;
  } cases[] = {
      {"defaults", [](virtualEthAdapterModel&) {}, "2/0/1//0/1"},
      {"additional VLANs in the console's list syntax",
       [](virtualEthAdapterModel& a) {
         // Additional VLANs fill the fourth field, joined by commas: "200,300".
         a.VirtualSlotNumber = num(3);
         a.IsIEEE = flag(true);
         a.PortVlanID = num(100);
         a.AdditionalVlanIDs = tf::List<tf::Int64>::Known({num(200), num(300)});
       },
       "3/1/100/200,300/0/1"},
      {"an empty VLAN list",
       [](virtualEthAdapterModel& a) { a.AdditionalVlanIDs = tf::List<tf::Int64>::Known({}); },
       "2/0/1//0/1"},
      {"numbers out of range are written as given",
       [](virtualEthAdapterModel& a) {
         // No range check happens here: -1 and 16 reach the entry unchanged.
         a.PortVlanID = num(-1);
         a.TrunkPriority = num(16);
         a.IsRequired = flag(false);
       },
       "2/0/-1//16/0"},
      {"a virtual switch opens the four-field tail",
       [](virtualEthAdapterModel& a) { a.VirtualSwitch = text("ETHERNET0"); },
       "2/0/1//0/1/ETHERNET0///"},
      {"so does the last tail field alone",
       [](virtualEthAdapterModel& a) { a.QoSPriority = text("3"); }, "2/0/1//0/1////3"},
      {"colons are ordinary in a MAC address",
       [](virtualEthAdapterModel& a) {
         // Entry fields are split by slashes, so colons in a MAC address pass; the tail is switch,
         // MAC, allowed OS MAC addresses, QoS priority, so the switch field stays empty before the
         // MAC.
         a.MACAddress = text("fe:cd:53:7a:91:0b");
         a.AllowedOSMACAddresses = text("all");
       },
       "2/0/1//0/1//fe:cd:53:7a:91:0b/all/"},
      {"known empty tail values open no tail",
       [](virtualEthAdapterModel& a) {
         // Empty strings count as unset, so four known empty values still leave the six-field
         // form.
         a.VirtualSwitch = text("");
         a.MACAddress = text("");
         a.AllowedOSMACAddresses = text("");
         a.QoSPriority = text("");
       },
       "2/0/1//0/1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from eth() and changes only the fields it tests.
    virtualEthAdapterModel adapter = eth();
    c.change(adapter);
    EXPECT_EQ(encoded(planWith([&](lparResourceModel& m) {
                m.VirtualEthAdapters = listOf({adapter});
              })).VirtualEthAdapters,
              c.want);
  }
}

TEST(EncodeAdapterListsTest, SeparatesVirtualEntriesWithNineBytesOnly) {
  const std::string list = encoded(planWith([](lparResourceModel& m) {
                             m.VirtualEthAdapters = listOf({eth(), eth()});
                           })).VirtualEthAdapters;
  // Spelled with escapes instead of reusing kSep, so the nine-byte size is checked independently:
  // backslash, quote, backslash, quote, comma, and the same four again.
  const std::string separator = "\\\"\\\",\\\"\\\"";
  ASSERT_EQ(separator.size(), 9u);
  EXPECT_EQ(list, "2/0/1//0/1" + separator + "3/0/1//0/1");
}

TEST(EncodeAdapterListsTest, WritesFibreChannelEntriesAndTheirProvisioning) {
  const struct {
    const char* name;
    const char* env;
    std::function<void(virtualFCAdapterModel&)> change;
    std::string want;
    std::vector<fcAdapterVIOSInfo> records;
  } cases[] = {
      {"client served by ID",
       "aixlinux",
       [](virtualFCAdapterModel& a) { a.VirtualSlotNumber = num(4); },
       "4/client/2//20//1",
       {{4, 2, "", 20, "", ""}}},
      {"client served by name, with WWPNs and a physical port",
       "os400",
       [](virtualFCAdapterModel& a) {
         // The ID is cleared because giving both ID and name is refused; the record then holds ID
         // 0, the partner name, both WWPNs joined by a comma, and the physical port "fcs0".
         a.RemoteLparID = tf::Int64::Null();
         a.RemoteLparName = text("vios1");
         a.WWPNs = strings({"c0507601a0b20000", "c0507601a0b20001"});
         a.PhysicalFCs = text("fcs0");
         a.IsRequired = flag(false);
       },
       "2/client//vios1/20/c0507601a0b20000,c0507601a0b20001/0",
       {{2, 0, "vios1", 20, "c0507601a0b20000,c0507601a0b20001", "fcs0"}}},
      {"server on a VIOS: nothing to provision",
       "vioserver",
       [](virtualFCAdapterModel& a) { a.ClientOrServer = text("server"); },
       "2/server/2//20//1",
       {}},
      {"another spelling passes unchecked and is provisioned",
       "vioserver",
       [](virtualFCAdapterModel& a) { a.ClientOrServer = text("Client"); },
       "2/Client/2//20//1",
       {{2, 2, "", 20, "", ""}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    virtualFCAdapterModel adapter = fc();
    c.change(adapter);
    // Only the exact spellings seem to meet the role rules: "Client" on a VIOS is accepted and
    // recorded, whereas "client" there is refused in the refusal test.
    const EncodedAdapterLists lists = encoded(
        planWith([&](lparResourceModel& m) { m.VirtualFCAdapters = listOf({adapter}); }), c.env);
    EXPECT_EQ(lists.VirtualFCAdapters, c.want);
    EXPECT_EQ(lists.fcVIOS, c.records);
    // An FC adapter never adds a SCSI record.
    EXPECT_TRUE(lists.scsiVIOS.empty());
  }
}

TEST(EncodeAdapterListsTest, WritesSCSIEntriesAndTheirProvisioning) {
  const struct {
    const char* name;
    const char* env;
    std::function<void(virtualSCSIAdapterModel&)> change;
    std::string want;
    std::vector<scsiAdapterVIOSInfo> records;
  } cases[] = {
      {"client served by name",
       "aixlinux",
       [](virtualSCSIAdapterModel& a) { a.VirtualSlotNumber = num(5); },
       "5/client//vios1/21/1",
       {{5, 0, "vios1", 21}}},
      {"server without partner",
       "vioserver",
       [](virtualSCSIAdapterModel& a) {
         // A SCSI server on a VIOS may lack a partner and a remote slot; all three fields stay
         // empty and no record is made.
         a.VirtualSlotNumber = num(7);
         a.ClientOrServer = text("server");
         a.RemoteLparName = tf::String::Null();
         a.RemoteSlotNumber = tf::Int64::Null();
         a.IsRequired = flag(false);
       },
       "7/server////0",
       {}},
      {"another spelling with a partner but no remote slot",
       "aixlinux",
       [](virtualSCSIAdapterModel& a) {
         // With this spelling the client's remote-slot requirement does not apply: the remote slot
         // field is empty and the record carries remote slot 0.
         a.ClientOrServer = text("Client");
         a.RemoteLparName = tf::String::Null();
         a.RemoteLparID = num(3);
         a.RemoteSlotNumber = tf::Int64::Null();
       },
       "2/Client/3///1",
       {{2, 3, "", 0}}},
      {"another spelling without a partner is not provisioned",
       "aixlinux",
       [](virtualSCSIAdapterModel& a) {
         // Without a partner the same spelling is still accepted, but no record is produced.
         a.ClientOrServer = text("Client");
         a.RemoteLparName = tf::String::Null();
       },
       "2/Client///21/1",
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    virtualSCSIAdapterModel adapter = scsi();
    c.change(adapter);
    const EncodedAdapterLists lists = encoded(
        planWith([&](lparResourceModel& m) { m.VirtualSCSIAdapters = listOf({adapter}); }), c.env);
    EXPECT_EQ(lists.VirtualSCSIAdapters, c.want);
    EXPECT_EQ(lists.scsiVIOS, c.records);
    EXPECT_TRUE(lists.fcVIOS.empty());
  }
}

TEST(EncodeAdapterListsTest, WritesSerialEntries) {
  const struct {
    const char* name;
    virtualSerialAdapterModel adapter;
    std::string want;
  } cases[] = {
      {"server for the console, no partner",
       [] {
         auto a = serial("server");
         // A given slot 0 is kept; open numbering only starts at 2 for slots left open.
         a.VirtualSlotNumber = num(0);
         a.SupportsHMC = flag(true);
         return a;
       }(),
       "0/server/1////1"},
      {"client leaves the supports-HMC position empty",
       [] {
         auto a = serial("client");
         // A client writes nothing in the supports-HMC position, and its remote slot 0 is written
         // as 0.
         a.RemoteLparID = num(3);
         a.RemoteSlotNumber = num(0);
         return a;
       }(),
       "2/client//3//0/1"},
      {"server naming its partner",
       [] {
         auto a = serial("server");
         // A server may name its partner, though no rule requires it.
         a.RemoteLparName = text("lp2");
         return a;
       }(),
       "2/server/0//lp2//1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(encoded(planWith([&](lparResourceModel& m) {
                m.VirtualSerialAdapters = listOf({c.adapter});
              })).VirtualSerialAdapters,
              c.want);
  }
}

TEST(EncodeAdapterListsTest, WritesVnicEntries) {
  // Starts from device() so each case changes one field of an otherwise default backing device.
  const auto withDevice = [](std::function<void(vnicBackingDeviceModel&)> change) {
    vnicBackingDeviceModel d = device();
    change(d);
    return d;
  };
  const struct {
    const char* name;
    std::vector<vnicAdapterModel> vnics;
    std::string want;
  } cases[] = {
      {"defaults", {vnic()}, vnicEntry(2)},
      {"failover priority only",
       {vnic({withDevice([](auto& d) { d.FailoverPriority = num(50); })})},
       vnicEntry(2, "sriov/vios1//1/0//50")},
      {"maximum capacity only",
       {vnic({withDevice([](auto& d) { d.MaxCapacity = text("100"); })})},
       vnicEntry(2, "sriov/vios1//1/0///100")},
      {"both, after a capacity",
       {vnic({withDevice([](auto& d) {
         // Capacity, failover priority and maximum capacity fill the sixth to eighth fields:
         // "2.5/1/100".
         d.Capacity = text("2.5");
         d.FailoverPriority = num(1);
         d.MaxCapacity = text("100");
       })})},
       vnicEntry(2, "sriov/vios1//1/0/2.5/1/100")},
      {"VIOS by ID, and by nothing at all",
       {vnic({withDevice([](auto& d) {
                // By ID the name field stays empty ("sriov//2/1/0/"); the second device has
                // neither and is still accepted as "sriov///1/0/", the two joined by a comma.
                d.ViosLparName = tf::String::Null();
                d.ViosLparID = num(2);
              }),
              withDevice([](auto& d) { d.ViosLparName = tf::String::Null(); })})},
       vnicEntry(2, "sriov//2/1/0/,sriov///1/0/")},
      {"a MAC address follows the allowed VLANs",
       {[] {
         auto v = vnic();
         // The MAC address is written right after allowed_vlan_ids, and false flags come out as 0.
         v.MACAddr = text("fecd537a910b");
         v.IsRequired = flag(false);
         v.AutoPriorityFailover = flag(false);
         v.PortVlanID = num(5);
         v.PvidPriority = num(2);
         return v;
       }()},
       "slot_num=2:port_vlan_id=5:pvid_priority=2:allowed_vlan_ids=all:mac_addr=fecd537a910b:"
       "allowed_os_mac_addrs=all:is_required=0:auto_priority_failover=0:"
       "backing_devices=sriov/vios1//1/0/"},
      {"two vNICs", {vnic(), vnic()}, vnicEntry(2) + "," + vnicEntry(3)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // os400 is one of the two environments that accept vNICs.
    EXPECT_EQ(
        encoded(planWith([&](lparResourceModel& m) { m.VnicAdapters = listOf(c.vnics); }), "os400")
            .VnicAdapters,
        c.want);
  }
}

TEST(EncodeAdapterListsTest, RefusesVnicsOutsideAixLinuxAndOS400BeforeLookingAtThem) {
  auto broken = vnic();
  // The environment check comes before any element is read, so even a known empty list is refused
  // on a VIOS and the bad MAC is never reached.
  broken.MACAddr = text("fe:cd");  // would be refused too, but later
  for (auto vnics : {std::vector<vnicAdapterModel>{}, std::vector{broken}}) {
    EXPECT_EQ(refused(planWith([&](lparResourceModel& m) { m.VnicAdapters = listOf(vnics); }),
                      "vioserver"),
              (PlanError{"Invalid attribute combination",
                         "vnic_adapters can only be set when lpar_env is aixlinux or os400."}));
  }
}

// Each case breaks one rule of an otherwise valid adapter; the first rule an element meets
// decides.
TEST(EncodeAdapterListsTest, RefusesBrokenRulesInTheirOrder) {
  // Each wrapper returns a Change that installs a single default adapter after one edit.
  const auto fcWith = [](std::function<void(virtualFCAdapterModel&)> change) -> Change {
    return [change](lparResourceModel& m) {
      auto a = fc();
      change(a);
      m.VirtualFCAdapters = listOf({a});
    };
  };
  const auto scsiWith = [](std::function<void(virtualSCSIAdapterModel&)> change) -> Change {
    return [change](lparResourceModel& m) {
      auto a = scsi();
      change(a);
      m.VirtualSCSIAdapters = listOf({a});
    };
  };
  const auto serialWith = [](std::function<void(virtualSerialAdapterModel&)> change) -> Change {
    return [change](lparResourceModel& m) {
      auto a = serial("client");
      // A partner ID is added so the default serial client is valid until a case breaks it.
      a.RemoteLparID = num(3);
      change(a);
      m.VirtualSerialAdapters = listOf({a});
    };
  };
  const struct {
    const char* name;
    const char* env;
    Change change;
    PlanError want;
  } cases[] = {
      {"FC server outside a VIOS",
       "aixlinux",
       fcWith([](auto& a) { a.ClientOrServer = text("server"); }),
       {"Invalid attribute value",
        "virtual_fc_adapters client_or_server=server is only valid when lpar_env is vioserver."}},
      {"FC client on a VIOS",
       "vioserver",
       fcWith([](auto&) {}),
       {"Invalid attribute value",
        "virtual_fc_adapters client_or_server=client is only valid when lpar_env is aixlinux "
        "or os400."}},
      {"FC server still needs its partner",
       "vioserver",
       fcWith([](auto& a) {
         a.ClientOrServer = text("server");
         // An FC server on a VIOS still needs a partner, unlike a SCSI server.
         a.RemoteLparID = tf::Int64::Null();
       }),
       {"Missing required attribute",
        "virtual_fc_adapters: one of remote_lpar_id or remote_lpar_name must be set."}},
      {"FC partner by ID and name",
       "aixlinux",
       fcWith([](auto& a) { a.RemoteLparName = text("vios1"); }),
       {"Conflicting attributes",
        "virtual_fc_adapters: only one of remote_lpar_id or remote_lpar_name may be "
        "specified."}},
      {"FC one WWPN",
       "aixlinux",
       fcWith([](auto& a) { a.WWPNs = strings({"a"}); }),
       {"Invalid attribute value", "virtual_fc_adapters wwpns must contain exactly 2 entries."}},
      {"FC three WWPNs",
       "aixlinux",
       fcWith([](auto& a) {
         a.WWPNs = strings({"a", "b", "c"});
       }),
       {"Invalid attribute value", "virtual_fc_adapters wwpns must contain exactly 2 entries."}},
      {"FC no WWPNs in a known list",
       "aixlinux",
       fcWith([](auto& a) { a.WWPNs = strings({}); }),
       {"Invalid attribute value", "virtual_fc_adapters wwpns must contain exactly 2 entries."}},
      {"FC limit before role",
       "aixlinux",
       fcWith([](auto& a) {
         // The slot limit is checked before the role, so the server role on aixlinux is never
         // reported.
         a.VirtualSlotNumber = num(11);
         a.ClientOrServer = text("server");
       }),
       {"Invalid attribute value",
        "virtual_fc_adapters virtual_slot_number 11 exceeds max_virtual_slots 10."}},
      {"FC WWPN count before a separator in a value written later",
       "aixlinux",
       fcWith([](auto& a) {
         // The WWPN count is checked before the slash in the partner name, whose field is written
         // later.
         a.RemoteLparID = tf::Int64::Null();
         a.RemoteLparName = text("vios/1");
         a.WWPNs = strings({"a"});
       }),
       {"Invalid attribute value", "virtual_fc_adapters wwpns must contain exactly 2 entries."}},
      {"SCSI server outside a VIOS",
       "os400",
       scsiWith([](auto& a) { a.ClientOrServer = text("server"); }),
       {"Invalid attribute value",
        "virtual_scsi_adapters client_or_server=server is only valid when lpar_env is "
        "vioserver."}},
      {"SCSI client on a VIOS",
       "vioserver",
       scsiWith([](auto&) {}),
       {"Invalid attribute value",
        "virtual_scsi_adapters client_or_server=client is only valid when lpar_env is aixlinux "
        "or os400."}},
      {"SCSI server with partner by ID and name",
       "vioserver",
       scsiWith([](auto& a) {
         a.ClientOrServer = text("server");
         // The default SCSI element names its partner, so adding an ID makes both.
         a.RemoteLparID = num(4);
       }),
       {"Conflicting attributes",
        "virtual_scsi_adapters: only one of remote_lpar_id or remote_lpar_name may be "
        "specified."}},
      {"SCSI client without partner",
       "aixlinux",
       scsiWith([](auto& a) { a.RemoteLparName = tf::String::Null(); }),
       {"Missing required attribute",
        "virtual_scsi_adapters: one of remote_lpar_id or remote_lpar_name must be set for "
        "client adapters."}},
      {"SCSI client without remote slot",
       "aixlinux",
       scsiWith([](auto& a) {
         // The missing remote slot is reported before the slash in the partner name.
         a.RemoteSlotNumber = tf::Int64::Null();
         a.RemoteLparName = text("vios/1");
       }),
       {"Missing required attribute",
        "virtual_scsi_adapters: remote_slot_number is required for client adapters."}},
      {"serial client supporting the HMC",
       "aixlinux",
       serialWith([](auto& a) {
         // supports_hmc on a client is checked before the missing partner.
         a.SupportsHMC = flag(true);
         a.RemoteLparID = tf::Int64::Null();
       }),
       {"Invalid attribute combination",
        "virtual_serial_adapters: supports_hmc is not allowed for client adapters."}},
      {"serial client without partner",
       "aixlinux",
       serialWith([](auto& a) { a.RemoteLparID = tf::Int64::Null(); }),
       {"Missing required attribute",
        "virtual_serial_adapters: one of remote_lpar_id or remote_lpar_name must be set for "
        "client adapters."}},
      {"serial server with partner by ID and name",
       "vioserver",
       serialWith([](auto& a) {
         a.ClientOrServer = text("server");
         a.RemoteLparName = text("lp2");
       }),
       {"Conflicting attributes",
        "virtual_serial_adapters: only one of remote_lpar_id or remote_lpar_name may be "
        "specified."}},
      {"an earlier list decides: Ethernet before FC",
       "aixlinux",
       [](lparResourceModel& m) {
         // Ethernet is checked before FC, so its switch comma wins over the FC slot above the
         // limit.
         auto a = eth();
         a.VirtualSwitch = text("a,b");
         m.VirtualEthAdapters = listOf({a});
         auto f = fc();
         f.VirtualSlotNumber = num(11);
         m.VirtualFCAdapters = listOf({f});
       },
       {"Invalid attribute value",
        "virtual_eth_adapters virtual_switch holds \",\", which the console reads as a "
        "separator between adapters."}},
      {"an earlier list decides: serial before vNIC environment",
       "vioserver",
       [](lparResourceModel& m) {
         // The serial conflict is found before the vNIC environment check, so the vNIC list's
         // position among the lists decides.
         auto a = serial("server");
         a.RemoteLparID = num(1);
         a.RemoteLparName = text("x");
         m.VirtualSerialAdapters = listOf({a});
         m.VnicAdapters = listOf({vnic()});
       },
       {"Conflicting attributes",
        "virtual_serial_adapters: only one of remote_lpar_id or remote_lpar_name may be "
        "specified."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(refused(planWith(c.change), c.env), c.want);
  }
}

TEST(EncodeSriovLogicalPortsTest, WritesEthernetPorts) {
  const struct {
    const char* name;
    std::function<void(sriovEthLogicalPortModel&)> change;
    std::string want;
  } cases[] = {
      {"defaults", [](auto&) {}, std::string(kDefaultPort) + ":migratable=0"},
      {"no backup unless migratable",
       [](auto& p) {
         // A port that is not migratable writes no backup properties, whatever they hold.
         p.BackupDeviceType = text("veth");
         p.BackupVethVnetwork = text("net1");
         p.BackupDeviceSlotNum = num(9);
       },
       std::string(kDefaultPort) + ":migratable=0"},
      {"migratable with the default backup type",
       [](auto& p) {
         p.Migratable = flag(true);
         // A migratable port without a backup type writes backup_device_type=vnic.
         p.BackupDeviceType = tf::String::Null();
       },
       std::string(kDefaultPort) + ":migratable=1:backup_device_type=vnic"},
      {"every optional property, in order",
       [](auto& p) {
         // Shows where each optional property lands: capacity and max_capacity after
         // allowed_vlan_ids, config_id before diag_mode, logical_port_id and mac_addr after
         // huge_dma_window_mode, backup properties after migratable.
         p.AdapterID = num(2);
         p.PhysPortID = num(1);
         p.AllowedOSMACAddrs = text("none");
         p.AllowedPriorities = text("3");
         p.AllowedVlanIDs = text("100");
         p.Capacity = text("2.0");
         p.MaxCapacity = text("50.5");
         p.ConfigID = num(7);
         p.DiagMode = flag(true);
         p.HugeDMAWindowMode = flag(true);
         p.LogicalPortID = text("27004001");
         p.MACAddr = text("fecd537a910b");
         p.PortVlanID = num(100);
         p.PromiscMode = flag(true);
         p.PvidPriority = num(4);
         p.Migratable = flag(true);
         p.BackupDeviceType = text("veth");
         p.BackupDeviceSlotNum = num(9);
         p.BackupVnicBackingDevice = text("sriov/vios1/2/1/0/2.0");
         p.BackupVethVnetwork = text("VLAN1-ETHERNET0");
       },
       "adapter_id=2:phys_port_id=1:allowed_os_mac_addrs=none:allowed_priorities=3:"
       "allowed_vlan_ids=100:capacity=2.0:max_capacity=50.5:config_id=7:diag_mode=1:"
       "huge_dma_window_mode=1:logical_port_id=27004001:mac_addr=fecd537a910b:"
       "port_vlan_id=100:promisc_mode=1:pvid_priority=4:migratable=1:backup_device_type=veth:"
       "backup_device_slot_num=9:backup_vnic_backing_device=sriov/vios1/2/1/0/2.0:"
       "backup_veth_vnetwork=VLAN1-ETHERNET0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sriovEthLogicalPortModel p = ethPort();
    c.change(p);
    const auto list = encodeSriovEthLogicalPorts(
        planWith([&](lparResourceModel& m) { m.SriovEthLogicalPorts = listOf({p}); }));
    EXPECT_EQ(textOf(list), c.want);
  }
}

TEST(EncodeSriovLogicalPortsTest, WritesRocePortsWithoutMigration) {
  // RoCE ports use the same order without any migration properties, and entries are joined by a
  // comma.
  auto second = port<sriovRoceLogicalPortModel>();
  second.AdapterID = num(2);
  second.Capacity = text("4");
  second.MACAddr = text("fecd537a910b");
  const auto list = encodeSriovRoceLogicalPorts(planWith([&](lparResourceModel& m) {
    m.SriovRoceLogicalPorts = listOf({port<sriovRoceLogicalPortModel>(), second});
  }));
  EXPECT_EQ(list.value_or("error"),
            std::string(kDefaultPort) +
                ",adapter_id=2:phys_port_id=0:allowed_os_mac_addrs=all:allowed_priorities=none:"
                "allowed_vlan_ids=all:capacity=4:diag_mode=0:huge_dma_window_mode=0:"
                "mac_addr=fecd537a910b:port_vlan_id=0:promisc_mode=0:pvid_priority=0");
  // Plans without ports give empty strings, not errors.
  EXPECT_EQ(encodeSriovRoceLogicalPorts(plan()).value_or("error"), "");
  EXPECT_EQ(encodeSriovEthLogicalPorts(plan()).value_or("error"), "");
}

// Each case puts one character of the console's list syntax into one user value; the
// detail names the list, the attribute and the character.
TEST(AdapterSpecsSeparatorTest, RefusesValuesTheConsoleWouldSplit) {
  using Encode = std::function<std::expected<std::string, PlanError>(const lparResourceModel&)>;
  // Adapts the adapter-list encoder to the shared signature; only its error matters here, so
  // success becomes a fixed string.
  const Encode lists = [](const lparResourceModel& m) -> std::expected<std::string, PlanError> {
    auto encodedLists = encodeAdapterLists(m, "aixlinux");
    if (!encodedLists) return std::unexpected(encodedLists.error());
    return "accepted";
  };
  const Encode ethPorts = [](const lparResourceModel& m) { return encodeSriovEthLogicalPorts(m); };
  // Captures by value because the returned Change is stored in the case table after this call
  // returns.
  const auto ioSlot = [](std::string drc, std::string pool) -> Change {
    return [drc, pool](lparResourceModel& m) {
      ioSlotModel slot;
      slot.SlotDRCIndex = text(drc);
      slot.SlotIOPoolID = text(pool);
      slot.Required = flag(true);
      m.IOSlots = listOf({slot});
    };
  };
  const auto ethWith = [](std::function<void(virtualEthAdapterModel&)> change) -> Change {
    return [change](lparResourceModel& m) {
      auto a = eth();
      change(a);
      m.VirtualEthAdapters = listOf({a});
    };
  };
  const auto vnicWith = [](std::function<void(vnicAdapterModel&)> change) -> Change {
    return [change](lparResourceModel& m) {
      auto v = vnic();
      change(v);
      m.VnicAdapters = listOf({v});
    };
  };
  const auto portWith = [](std::function<void(sriovEthLogicalPortModel&)> change) -> Change {
    return [change](lparResourceModel& m) {
      auto p = ethPort();
      change(p);
      m.SriovEthLogicalPorts = listOf({p});
    };
  };
  // Message pieces shared by the cases; each case appends the name of what the character would
  // separate.
  const std::string between = ", which the console reads as a separator between ";
  const std::string quoting = " holds a double quote, which the console reads as its own quoting.";
  const std::string notAList =
      " holds \",\": a list of several values is not supported in this attribute yet; give "
      "all, none or one value.";
  const struct {
    const char* name;
    Encode encode;
    Change change;
    std::string detail;  // empty: accepted
  } cases[] = {
      {"slash in a slot's DRC index", lists, ioSlot("U78/C1", ""),
       "io_slots slot_drc_index holds \"/\"" + between + "slot fields."},
      {"comma in a slot's pool", lists, ioSlot("D", "1,2"),
       "io_slots slot_io_pool_id holds \",\"" + between + "slots."},
      {"double quote in a slot", lists, ioSlot("D\"", ""), "io_slots slot_drc_index" + quoting},
      {"colon in a slot", lists, ioSlot("D:1", ""), ""},
      {"slash in a virtual switch", lists,
       ethWith([](auto& a) { a.VirtualSwitch = text("ETH/0"); }),
       "virtual_eth_adapters virtual_switch holds \"/\"" + between + "adapter fields."},
      {"comma in allowed OS MAC addresses", lists,
       ethWith([](auto& a) { a.AllowedOSMACAddresses = text("a,b"); }),
       "virtual_eth_adapters allowed_os_mac_addresses holds \",\"" + between + "adapters."},
      {"double quote in a QoS priority", lists,
       ethWith([](auto& a) { a.QoSPriority = text("\"3\""); }),
       "virtual_eth_adapters qos_priority" + quoting},
      {"comma inside one WWPN", lists,
       [](lparResourceModel& m) {
         // WWPNs are themselves joined by a comma, so a comma inside one is refused as an adapter
         // separator.
         auto a = fc();
         a.WWPNs = strings({"a,b", "c"});
         m.VirtualFCAdapters = listOf({a});
       },
       "virtual_fc_adapters wwpns holds \",\"" + between + "adapters."},
      {"slash in the role after its checks", lists,
       [](lparResourceModel& m) {
         auto a = fc();
         // "client/x" is not the exact server spelling, so it passes the role checks and is
         // refused later for its slash.
         a.ClientOrServer = text("client/x");
         m.VirtualFCAdapters = listOf({a});
       },
       "virtual_fc_adapters client_or_server holds \"/\"" + between + "adapter fields."},
      {"slash in a SCSI partner's name", lists,
       [](lparResourceModel& m) {
         auto a = scsi();
         a.RemoteLparName = text("vios/1");
         m.VirtualSCSIAdapters = listOf({a});
       },
       "virtual_scsi_adapters remote_lpar_name holds \"/\"" + between + "adapter fields."},
      {"comma in a serial partner's name", lists,
       [](lparResourceModel& m) {
         auto a = serial("server");
         a.RemoteLparName = text("lp,2");
         m.VirtualSerialAdapters = listOf({a});
       },
       "virtual_serial_adapters remote_lpar_name holds \",\"" + between + "adapters."},
      {"colon in a backing device's VIOS name", lists, vnicWith([](auto& v) {
         auto d = device();
         // vNIC properties are split by colons, so a colon in any user value is refused.
         d.ViosLparName = text("vios:1");
         v.BackingDevices = listOf({d});
       }),
       "vnic_adapters backing_devices vios_lpar_name holds \":\"" + between + "vNIC properties."},
      {"slash in a backing device's capacity", lists, vnicWith([](auto& v) {
         auto d = device();
         d.Capacity = text("2/3");
         v.BackingDevices = listOf({d});
       }),
       "vnic_adapters backing_devices capacity holds \"/\"" + between + "backing device fields."},
      {"comma in a backing device's maximum capacity", lists, vnicWith([](auto& v) {
         auto d = device();
         d.MaxCapacity = text("1,5");
         v.BackingDevices = listOf({d});
       }),
       "vnic_adapters backing_devices max_capacity holds \",\"" + between + "backing devices."},
      {"colon in a vNIC MAC address", lists, vnicWith([](auto& v) { v.MACAddr = text("fe:cd"); }),
       "vnic_adapters mac_addr holds \":\"" + between + "vNIC properties."},
      {"slash in a vNIC MAC address", lists, vnicWith([](auto& v) { v.MACAddr = text("fe/cd"); }),
       ""},
      {"a list of allowed VLANs on a vNIC", lists,
       vnicWith([](auto& v) { v.AllowedVlanIDs = text("100,200"); }),
       "vnic_adapters allowed_vlan_ids" + notAList},
      {"a vNIC property before its backing devices", lists, vnicWith([](auto& v) {
         // The vNIC's own properties are checked before its backing devices, so the colon is
         // reported rather than the device comma.
         auto d = device();
         d.ViosLparName = text("a,b");
         v.BackingDevices = listOf({d});
         v.AllowedOSMACAddrs = text("x:y");
       }),
       "vnic_adapters allowed_os_mac_addrs holds \":\"" + between + "vNIC properties."},
      {"a list of allowed priorities on a port", ethPorts,
       portWith([](auto& p) { p.AllowedPriorities = text("1,2"); }),
       "sriov_eth_logical_ports allowed_priorities" + notAList},
      {"comma in a logical port ID", ethPorts,
       portWith([](auto& p) { p.LogicalPortID = text("1,2"); }),
       "sriov_eth_logical_ports logical_port_id holds \",\"" + between + "logical ports."},
      {"colon in a backup backing device", ethPorts, portWith([](auto& p) {
         p.Migratable = flag(true);
         // Migratable so the backup device is written and therefore checked.
         p.BackupVnicBackingDevice = text("sriov/vios:1/2/1/0/");
       }),
       "sriov_eth_logical_ports backup_vnic_backing_device holds \":\"" + between +
           "logical port properties."},
      {"double quote in a backup network", ethPorts, portWith([](auto& p) {
         p.Migratable = flag(true);
         p.BackupVethVnetwork = text("n\"1");
       }),
       "sriov_eth_logical_ports backup_veth_vnetwork" + quoting},
      {"a backup property of a port that is not migratable is not written", ethPorts,
       portWith([](auto& p) { p.BackupVethVnetwork = text("a:b"); }), ""},
      {"a list of allowed VLANs on a RoCE port",
       [](const lparResourceModel& m) { return encodeSriovRoceLogicalPorts(m); },
       [](lparResourceModel& m) {
         auto p = port<sriovRoceLogicalPortModel>();
         p.AllowedVlanIDs = text("1,2");
         m.SriovRoceLogicalPorts = listOf({p});
       },
       "sriov_roce_logical_ports allowed_vlan_ids" + notAList},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case encodes a fresh plan with just its one change.
    const auto result = c.encode(planWith(c.change));
    if (c.detail.empty()) {
      EXPECT_TRUE(result.has_value()) << result.error().detail;
    } else {
      EXPECT_EQ(errorOf(result), (PlanError{"Invalid attribute value", c.detail}));
    }
  }
}

// "$", "`" and "\" stand for themselves inside the command's double quotes; the provisioning
// records keep the names as given, because they are looked up on the console.
TEST(AdapterSpecsEscapingTest, UserStringsReachTheConsoleLiterally) {
  const std::string name = R"(v$x`y\z)";
  // The escaped form puts a backslash before "$" and "`" and doubles the backslash.
  const std::string escaped = R"(v\$x\`y\\z)";
  const lparResourceModel model = planWith([&](lparResourceModel& m) {
    ioSlotModel slot;
    slot.SlotDRCIndex = text(name);
    slot.Required = flag(true);
    m.IOSlots = listOf({slot});
    auto e = eth();
    e.VirtualSwitch = text(name);
    m.VirtualEthAdapters = listOf({e});
    auto f = fc();
    f.RemoteLparID = tf::Int64::Null();
    f.RemoteLparName = text(name);
    m.VirtualFCAdapters = listOf({f});
    auto s = scsi();
    s.RemoteLparName = text(name);
    m.VirtualSCSIAdapters = listOf({s});
    auto d = device();
    d.ViosLparName = text(name);
    m.VnicAdapters = listOf({vnic({d})});
    auto p = ethPort();
    p.Migratable = flag(true);
    p.BackupVethVnetwork = text(name);
    m.SriovEthLogicalPorts = listOf({p});
  });
  const EncodedAdapterLists lists = encoded(model);
  // Slot numbers follow list order: Ethernet 2, FC 3, SCSI 4, vNIC 5.
  EXPECT_EQ(lists.IOSlots, name + "//1");  // the command escapes this list as a whole
  EXPECT_EQ(lists.VirtualEthAdapters, "2/0/1//0/1/" + escaped + "///");
  EXPECT_EQ(lists.VirtualFCAdapters, "3/client//" + escaped + "/20//1");
  EXPECT_EQ(lists.VirtualSCSIAdapters, "4/client//" + escaped + "/21/1");
  EXPECT_EQ(lists.VnicAdapters, vnicEntry(5, "sriov/" + escaped + "//1/0/"));
  ASSERT_EQ(lists.fcVIOS.size(), 1u);
  // The record keeps the unescaped name.
  EXPECT_EQ(lists.fcVIOS[0].viosName, name);
  ASSERT_EQ(lists.scsiVIOS.size(), 1u);
  EXPECT_EQ(lists.scsiVIOS[0].viosName, name);
  EXPECT_EQ(encodeSriovEthLogicalPorts(model).value_or("error"),
            std::string(kDefaultPort) +
                ":migratable=1:backup_device_type=vnic:" + "backup_veth_vnetwork=" + escaped);
}

}  // namespace
}  // namespace vantrel::resource
