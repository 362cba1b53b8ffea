// chhwres --rsubtype eth: virtual Ethernet adapters added to, changed on and removed from
// running partitions, as lshwres then lists them; the console's refusals change nothing.

#include <gtest/gtest.h>

#include <string>

#include "hmcsim/commands/dlpar/dlpar_test_world.h"

namespace vantrel::hmcsim {
namespace {

using testing::DlparConsoleTest;

// Adapters lists one partition's running Ethernet adapters, one line each: slot, IEEE flag, port
// VLAN, switch, additional VLANs (quoted when they hold a comma), trunk flag and MAC.
class DynamicEthernetTest : public DlparConsoleTest {
 protected:
  [[nodiscard]] std::string Adapters(const std::string& partition) const {
    return Out("lshwres -r virtualio --rsubtype eth -m sys1 --level lpar --filter lpar_names=" +
               partition +
               " -F slot_num,ieee_virtual_eth,port_vlan_id,vswitch,addl_vlan_ids,is_trunk,"
               "mac_addr");
  }
};

// Runs a script against partition app. After each line it checks success and the full listing,
// which is cumulative: each expected text builds on the previous step. Slot 2 is app's existing
// adapter.
TEST_F(DynamicEthernetTest, AddsChangesAndRemovesAdaptersButNoProfile) {
  struct ChhwresEthernetStep {
    const char* line;
    const char* adapters;  // app's afterwards
  };
  // Snapshot of all profiles, compared at the end to show that adds, sets and removes change only
  // the running partition.
  const std::string profiles = Out("lssyscfg -r prof -m sys1");
  // The first add quotes addl_vlan_ids inside -a so that its comma is not read as an attribute
  // separator. The --id 2 step reaches app by ID instead of by name.
  for (const ChhwresEthernetStep& step : {
           ChhwresEthernetStep{
               "chhwres -r virtualio -m sys1 -o a -p app --rsubtype eth -s 5 "
               "-a 'ieee_virtual_eth=1,port_vlan_id=20,\"addl_vlan_ids=30,40\",vswitch=VSW2'",
               "2,0,10,ETHERNET0,,0,8A5E12002002\n5,1,20,VSW2,\"30,40\",0,8A5E12002005\n"},
           // The form our client writes; the default switch unless one is named.
           ChhwresEthernetStep{
               "chhwres -r virtualio -m sys1 -o a -p app --rsubtype eth -s 6 "
               "-a \"ieee_virtual_eth=0,port_vlan_id=1\"",
               "2,0,10,ETHERNET0,,0,8A5E12002002\n5,1,20,VSW2,\"30,40\",0,8A5E12002005\n"
               "6,0,1,ETHERNET0,,0,8A5E12002006\n"},
           ChhwresEthernetStep{
               "chhwres -r virtualio -m sys1 -o r -p app --rsubtype eth -s 6",
               "2,0,10,ETHERNET0,,0,8A5E12002002\n5,1,20,VSW2,\"30,40\",0,8A5E12002005\n"},
           // A running adapter's VLANs change freely: added to, taken from, set whole.
           ChhwresEthernetStep{
               "chhwres -r virtualio -m sys1 -o s -p app --rsubtype eth -s 5 "
               "-a addl_vlan_ids+=50",
               "2,0,10,ETHERNET0,,0,8A5E12002002\n5,1,20,VSW2,\"30,40,50\",0,8A5E12002005\n"},
           ChhwresEthernetStep{
               "chhwres -r virtualio -m sys1 -o s --id 2 --rsubtype eth -s 5 "
               "-a addl_vlan_ids-=30",
               "2,0,10,ETHERNET0,,0,8A5E12002002\n5,1,20,VSW2,\"40,50\",0,8A5E12002005\n"},
           ChhwresEthernetStep{"chhwres -r virtualio -m sys1 -o s -p app --rsubtype eth -s 2 "
                               "-a 'ieee_virtual_eth=1,\"addl_vlan_ids=60,70\"'",
                               "2,1,10,ETHERNET0,\"60,70\",0,8A5E12002002\n"
                               "5,1,20,VSW2,\"40,50\",0,8A5E12002005\n"},
           // Its port VLAN and switch only when the network may be disrupted.
           ChhwresEthernetStep{"chhwres -r virtualio -m sys1 -o s -p app --rsubtype eth -s 5 "
                               "-a port_vlan_id=21,vswitch=ETHERNET0 --allownetdisrupt",
                               "2,1,10,ETHERNET0,\"60,70\",0,8A5E12002002\n"
                               "5,1,21,ETHERNET0,\"40,50\",0,8A5E12002005\n"},
       }) {
    const shell::Outcome outcome = Run(step.line);
    // Status 0 is success; on failure the line and both output streams are printed.
    EXPECT_EQ(outcome.status, 0) << step.line << "\n" << outcome.out << outcome.err;
    EXPECT_EQ(Adapters("app"), step.adapters) << step.line;
  }
  // A Virtual I/O Server takes a trunk adapter.
  EXPECT_EQ(Out("chhwres -r virtualio -m sys1 -o a -p vios1 --rsubtype eth -s 3 "
                "-a port_vlan_id=99,is_trunk=1,trunk_priority=2,mac_addr=0a0b0c0d0e0f"),
            "");
  // The trunk shows is_trunk 1 and its MAC in upper case, and vios1's slot 2 adapter is unchanged.
  EXPECT_EQ(Adapters("vios1"),
            "2,1,1,ETHERNET0,100,1,8A5E12001002\n3,0,99,ETHERNET0,,1,0A0B0C0D0E0F\n");
  // Profiles must match the snapshot exactly.
  EXPECT_EQ(Out("lssyscfg -r prof -m sys1"), profiles);
}

// Raising app's profile maximum to 40 must not widen the 20 slots the partition runs with.
TEST_F(DynamicEthernetTest, TheRunningPartitionsSlotsCountNotItsProfiles) {
  // The profile's larger maximum is for the next start; the partition runs with 20 slots.
  EXPECT_EQ(Out("chsyscfg -r prof -m sys1 -i \"name=normal,lpar_name=app,max_virtual_slots=40\""),
            "");
  // Slot 25 lies inside the profile's 40 but outside the running 20. The eth, scsi and fc adds all
  // meet the same slot check and the same refusal text.
  for (const std::string subtype : {"eth -s 25 -a port_vlan_id=5",
                                    "scsi -s 25 -a adapter_type=client,remote_lpar_id=1,"
                                    "remote_slot_num=11",
                                    "fc -s 25 -a adapter_type=client,remote_lpar_id=1,"
                                    "remote_slot_num=12"}) {
    const std::string line = "chhwres -r virtualio -m sys1 -o a -p app --rsubtype " + subtype;
    const shell::Outcome outcome = Run(line);
    EXPECT_EQ(outcome.status, 1) << line;
    // Written to stderr under the DLPAR ADD wording, with status 1.
    EXPECT_EQ(outcome.err,
              "HSCL294C DLPAR ADD Virtual I/O resources failed: \n The virtual slot number 25 is "
              "not valid: partition app has 20 virtual slots.\n")
        << line;
  }
  // Slot 19, the last of 20, is accepted.
  EXPECT_EQ(Out("chhwres -r virtualio -m sys1 -o a -p app --rsubtype eth -s 19 -a port_vlan_id=5"),
            "");
}

TEST_F(DynamicEthernetTest, RefusalsChangeNothing) {
  struct Case {
    const char* line;
    const char* out;  // stdout
    const char* err;  // stderr
  };
  const std::string add = "chhwres -r virtualio -m sys1 -o a -p app --rsubtype eth ";
  const std::string set = "chhwres -r virtualio -m sys1 -o s -p app --rsubtype eth ";
  // Snapshot of the whole world. The single comparison at the end shows that some refusal changed
  // state, but not which one.
  const std::string before = Everything();
  // Add refusals: slot clashes and the range check go to stderr under HSCL294C, while attribute
  // and value refusals go to stdout. Slot 2 holds app's Ethernet adapter and slot 3 its SCSI
  // adapter.
  for (const Case& c : {
           Case{"-s 2 -a port_vlan_id=5", "",
                "HSCL294C DLPAR ADD Virtual I/O resources failed: \n The virtual slot 2 of "
                "partition app is already in use.\n"},
           Case{"-s 3 -a port_vlan_id=5", "",
                "HSCL294C DLPAR ADD Virtual I/O resources failed: \n The virtual slot 3 of "
                "partition app is already in use.\n"},
           Case{"-s 20 -a port_vlan_id=5", "",
                "HSCL294C DLPAR ADD Virtual I/O resources failed: \n The virtual slot number 20 "
                "is not valid: partition app has 20 virtual slots.\n"},
           Case{"-s 5 -a ieee_virtual_eth=1",
                "HSCL3411 Attributes required for this operation are missing.  The missing "
                "attributes are port_vlan_id\n",
                ""},
           Case{"-s 5 -a port_vlan_id=5000",
                "HSCL3410 The value 5000 is not valid for the attribute port_vlan_id.\n", ""},
           Case{"-s 5 -a port_vlan_id=5,addl_vlan_ids=6",
                "HSCL3410 The value 6 is not valid for the attribute addl_vlan_ids.\n", ""},
           Case{"-s 5 -a port_vlan_id=5,vswitch=NOSW",
                "HSCL3E03 The virtual switch NOSW was not found on managed system sys1.\n", ""},
           Case{"-s 5 -a port_vlan_id=5,is_trunk=1,trunk_priority=1",
                "HSCL0596 The attribute is_trunk is only valid for Virtual I/O Server "
                "partitions.\n",
                ""},
           Case{"-s 5 -a port_vlan_id=5,is_trunk=1",
                "HSCL3411 Attributes required for this operation are missing.  The missing "
                "attributes are trunk_priority\n",
                ""},
           Case{"-s 5 -a port_vlan_id=5,qos=3",
                "An invalid attribute was entered.  The invalid attribute is qos.  Please "
                "correct your entry and retry the command.\n",
                ""},
       }) {
    const std::string line = add + c.line;
    const shell::Outcome outcome = Run(line);
    EXPECT_EQ(outcome.out, c.out) << line;
    EXPECT_EQ(outcome.err, c.err) << line;
    // Every refusal exits with status 1, whichever stream carries the message.
    EXPECT_EQ(outcome.status, 1) << line;
  }
  struct LineCase {
    std::string line;
    const char* out;
    const char* err;
  };
  // Remove and set refusals, plus an add to the inactive partition off. Removing slot 3 fails
  // because only Ethernet adapters are searched, and a set's refusals go to stdout.
  for (const LineCase& c : {
           LineCase{"chhwres -r virtualio -m sys1 -o r -p app --rsubtype eth -s 7", "",
                    "HSCL294D DLPAR REMOVE Virtual I/O resources failed: \n There is no virtual "
                    "Ethernet adapter in virtual slot 7 of partition app.\n"},
           // Slot 3 holds app's SCSI adapter.
           LineCase{"chhwres -r virtualio -m sys1 -o r -p app --rsubtype eth -s 3", "",
                    "HSCL294D DLPAR REMOVE Virtual I/O resources failed: \n There is no virtual "
                    "Ethernet adapter in virtual slot 3 of partition app.\n"},
           LineCase{(set + "-s 7 -a ieee_virtual_eth=1"),
                    "HSCL2950 There is no virtual Ethernet adapter in virtual slot 7 of partition "
                    "app.\n",
                    ""},
           LineCase{(set + "-s 2 -a port_vlan_id=11"),
                    "HSCL2952 Changing the attribute port_vlan_id of a virtual Ethernet adapter "
                    "interrupts the network of running partition app. Specify --allownetdisrupt to "
                    "change it.\n",
                    ""},
           LineCase{
               (set + "-s 2 -a trunk_priority=3"),
               "HSCL2951 The attribute trunk_priority of a virtual Ethernet adapter can only be "
               "changed in a partition profile.\n",
               ""},
           LineCase{(set + "-s 2 -a addl_vlan_ids+=8"),
                    "HSCL3410 The value 8 is not valid for the attribute addl_vlan_ids.\n", ""},
           LineCase{
               "chhwres -r virtualio -m sys1 -o a -p off --rsubtype eth -s 5 -a port_vlan_id=5",
               "HSCL2957 There is currently no RMC connection between the management console "
               "and the partition off. The partition must be active for dynamic changes.\n",
               ""},
       }) {
    const shell::Outcome outcome = Run(c.line);
    EXPECT_EQ(outcome.out, c.out) << c.line;
    EXPECT_EQ(outcome.err, c.err) << c.line;
    EXPECT_EQ(outcome.status, 1) << c.line;
  }
  // Any refusal that altered state, in either loop, shows up in this comparison.
  EXPECT_EQ(Everything(), before);
}

}  // namespace
}  // namespace vantrel::hmcsim
