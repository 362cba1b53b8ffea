/*
 * Tests the slash-separated adapter readers by comparing whole parsed records with expected ones.
 * The helpers eth, adapterParseScsi and adapterParseFc build those records field by field. The
 * cases cover missing trailing fields, empty fields, "none" placeholders and unreadable numbers,
 * all of which read as the zero value. The Fibre Channel test checks that a final 0 or 1 is taken
 * as the required flag only when it comes after the sixth field. The serial and I/O slot tests
 * check how "any" and "none" placeholders are read.
 */
#include "consoleclient/readers/adapter_parse.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace vantrel::console {
namespace {

using Strings = std::vector<std::string>;

// The arguments put required before trunk and priority, which is not the string's own order: there
// the trunk priority field comes before the required flag.
VirtualEthAdapter eth(std::int64_t slot, bool ieee, std::int64_t port_vlan,
                      std::vector<std::int64_t> vlans, bool required, bool trunk,
                      std::int64_t priority) {
  VirtualEthAdapter adapter;
  adapter.SlotNum = slot;
  adapter.IsIEEE = ieee;
  adapter.PortVLANID = port_vlan;
  adapter.AdditionalVLANs = std::move(vlans);
  adapter.IsRequired = required;
  adapter.IsTrunk = trunk;
  adapter.TrunkPriority = priority;
  return adapter;
}

// "5/0/1/0,-3, 7,x/0/0" gives VLANs {7}. The items are "0", "-3", " 7" and "x"; " 7" splits at the
// blank into "" and "7". Only values above 0 are kept, and "x" reads as 0. In "x/yes/z" the slot
// and port VLAN read as 0, while "yes" reads as true.
TEST(ParseVirtualEthAdapterStringTest, ReadsFieldsByPosition) {
  const struct {
    std::string adapter;
    VirtualEthAdapter want;
  } cases[] = {
      // slot/ieee/port_vlan/additional_vlans/trunk_priority/required[/switch/mac/...]
      {"6/1/6//0/0", eth(6, true, 6, {}, false, false, 0)},
      {"2/1/1/3,4,5/0/1", eth(2, true, 1, {3, 4, 5}, true, false, 0)},
      {"6/0/6//2/1", eth(6, false, 6, {}, true, true, 2)},  // a required trunk, priority 2
      {"4/1/100/none/1/0/ETHERNET0", eth(4, true, 100, {}, false, true, 1)},
      {"2/0/1/100 200/0/1/ETHERNET0///", eth(2, false, 1, {100, 200}, true, false, 0)},
      {"5/0/1/0,-3, 7,x/0/0", eth(5, false, 1, {7}, false, false, 0)},
      {"3/0/1//0/0/VSW/99/extra", eth(3, false, 1, {}, false, false, 0)},
      {"7", eth(7, false, 0, {}, false, false, 0)},
      {"", eth(0, false, 0, {}, false, false, 0)},
      {"x/yes/z", eth(0, true, 0, {}, false, false, 0)},
  };
  // EXPECT_EQ compares the whole record, so every field, including the trunk flag derived from a
  // priority above 0, must match.
  for (const auto& c : cases) {
    EXPECT_EQ(parseVirtualEthAdapterString(c.adapter), c.want) << c.adapter;
  }
}

// Builds the expected SCSI record in the string's own field order.
VirtualSCSIAdapter adapterParseScsi(std::int64_t slot, std::string role, std::int64_t remote_id,
                                    std::string remote_name, std::int64_t remote_slot,
                                    bool required) {
  VirtualSCSIAdapter adapter;
  adapter.SlotNum = slot;
  adapter.ClientOrServer = std::move(role);
  adapter.RemoteLPARID = remote_id;
  adapter.RemoteLPARName = std::move(remote_name);
  adapter.RemoteSlotNum = remote_slot;
  adapter.IsRequired = required;
  return adapter;
}

// "4/client//vios1//" checks that empty numeric fields read as 0 and an empty required field reads
// as false.
TEST(ParseVirtualSCSIAdapterStringTest, ReadsFieldsByPosition) {
  const struct {
    std::string adapter;
    VirtualSCSIAdapter want;
  } cases[] = {
      {"2/server/5/nim1/3/0", adapterParseScsi(2, "server", 5, "nim1", 3, false)},
      {"3/client/1/vios1/20/1", adapterParseScsi(3, "client", 1, "vios1", 20, true)},
      {"4/client//vios1//", adapterParseScsi(4, "client", 0, "vios1", 0, false)},
      {"5/client", adapterParseScsi(5, "client", 0, "", 0, false)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parseVirtualSCSIAdapterString(c.adapter), c.want) << c.adapter;
  }
}

// `required` defaults to false, so cases without a flag field can leave it out.
VirtualFCAdapter adapterParseFc(std::int64_t slot, std::string role, std::int64_t remote_id,
                                std::string remote_name, std::int64_t remote_slot, Strings wwpns,
                                bool required = false) {
  VirtualFCAdapter adapter;
  adapter.SlotNum = slot;
  adapter.ClientOrServer = std::move(role);
  adapter.RemoteLPARID = remote_id;
  adapter.RemoteLPARName = std::move(remote_name);
  adapter.RemoteSlotNum = remote_slot;
  adapter.WWPNs = std::move(wwpns);
  adapter.IsRequired = required;
  return adapter;
}

// "21/server/10/bt11/21//0" has seven fields, so the final "0" is the flag and only the empty
// sixth field remains, giving no WWPNs. "5/client/2/vios1/20/1" has just six fields, so its "1" is
// read as a WWPN. In "21/server/10/bt11/21//none//x" the last field is "x", not a flag; of fields
// six to nine, only "x" is neither empty nor "none".
TEST(ParseVirtualFCAdapterStringTest, ReadsWWPNsFromTheSixthFieldOnAndTheRequiredFlag) {
  const struct {
    std::string adapter;
    VirtualFCAdapter want;
  } cases[] = {
      {"3/client/1/vios1/30/none", adapterParseFc(3, "client", 1, "vios1", 30, {})},
      {"3/client/1/vios1/30/c05076000aee0001/c05076000aee0002",
       adapterParseFc(3, "client", 1, "vios1", 30, {"c05076000aee0001", "c05076000aee0002"})},
      // The console's own form: the pair in one field, then the required flag.
      {"504/client/2/vio_server1/8/c050760431670010,c050760431670011/1",
       adapterParseFc(504, "client", 2, "vio_server1", 8, {"c050760431670010", "c050760431670011"},
                      true)},
      {"604/client/3/vio_server2/8/c0507604316700aa,c0507604316700ab/0",
       adapterParseFc(604, "client", 3, "vio_server2", 8,
                      {"c0507604316700aa", "c0507604316700ab"})},
      // A server adapter has no WWPNs; its last field is still the flag, not a WWPN.
      {"21/server/10/bt11/21//0", adapterParseFc(21, "server", 10, "bt11", 21, {})},
      {"22/server/10/bt11/22//1", adapterParseFc(22, "server", 10, "bt11", 22, {}, true)},
      // The slash-separated form with the flag after the WWPNs.
      {"4/client/2//20/c05076000aee0001/c05076000aee0002/1",
       adapterParseFc(4, "client", 2, "", 20, {"c05076000aee0001", "c05076000aee0002"}, true)},
      // Only a last field after the sixth can be the flag.
      {"5/client/2/vios1/20/1", adapterParseFc(5, "client", 2, "vios1", 20, {"1"})},
      {"21/server/10/bt11/21//none//x", adapterParseFc(21, "server", 10, "bt11", 21, {"x"})},
      {"9", adapterParseFc(9, "", 0, "", 0, {})},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parseVirtualFCAdapterString(c.adapter), c.want) << c.adapter;
  }
}

// The tail is fields seven to ten by position, and missing ones come back empty.
// "2/0/1//0/1/VSW/FECD537A910B" therefore fills only the first two.
TEST(ParseProfileAdapterTailsTest, ReadsOptionalFieldsByPosition) {
  const struct {
    std::string adapter;
    VirtualEthAdapterTail want;
  } cases[] = {
      {"6/1/6//0/0", {}},
      {"10/0/1//0/0/ETHERNET0//all/none", {"ETHERNET0", "", "all", "none"}},
      {"2/0/1//0/1/VSW/FECD537A910B", {"VSW", "FECD537A910B", "", ""}},
  };
  for (const auto& c : cases) EXPECT_EQ(parseVirtualEthAdapterTail(c.adapter), c.want) << c.adapter;
}

// In "0/server/1/any//any/1" the remote partition id and slot are "any" and read as 0, and the
// empty name stays empty.
TEST(ParseVirtualSerialAdapterStringTest, ReadsAnyAsNoPartner) {
  const struct {
    std::string adapter;
    VirtualSerialAdapter want;
  } cases[] = {
      {"0/server/1/any//any/1", {0, "server", true, 0, "", 0, true}},
      {"3/client/0/7/vios1/12/0", {3, "client", false, 7, "vios1", 12, false}},
      {"4/server", {4, "server", false, 0, "", 0, false}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parseVirtualSerialAdapterString(c.adapter), c.want) << c.adapter;
  }
}

// A pool of "none" and an empty pool field both leave the pool empty; only "2" is kept as a pool.
TEST(ParseProfileIOSlotStringTest, ReadsNoneAsNoPool) {
  const struct {
    std::string slot;
    ProfileIOSlot want;
  } cases[] = {
      {"21010002/none/1", {"21010002", "", true}},
      {"21010003/2/0", {"21010003", "2", false}},
      {"21010004//1", {"21010004", "", true}},
  };
  for (const auto& c : cases) EXPECT_EQ(parseProfileIOSlotString(c.slot), c.want) << c.slot;
}

}  // namespace
}  // namespace vantrel::console
