/*
 * Checks that applyProfileToImportedModel turns one printed profile line into the model a
 * configuration would state. Each test parses a line with parseAttributes through Imported and
 * then inspects the fields. The tests cover canonical names filled while aliases stay null, values
 * the printed mode leaves null, "none" and empty entries becoming null, and adapters read with
 * their slots, with the serial adapters in slots 0 and 1 dropped.
 */
#include "resource/lpar/lpar_import.h"

#include <gtest/gtest.h>

#include "consoleclient/readers/parser.h"

namespace vantrel::resource {
namespace {

using tf::Bool;
using tf::Float64;
using tf::Int64;
using tf::String;

// Starts from an empty model with only LPAREnv set, as ImportState sets it from the partition
// before applying the profile; the dedicated-processor test passes "vioserver" instead of the
// default.
lparResourceModel Imported(std::string_view profile_line, std::string_view env = "aixlinux") {
  lparResourceModel model{};
  model.LPAREnv = String::Known(std::string(env));
  applyProfileToImportedModel(console::parseAttributes(profile_line), model);
  return model;
}

// The line prints both units and counts, yet only the canonical members hold values and Mem, Procs
// and Vcpus stay null. The flags "0" and "1" become false and true, and "none" for io_slots and
// virtual_eth_adapters leaves both lists null rather than empty.
TEST(ApplyProfileToImportedModelTest, SharedProcessorsAndMemoryUnderCanonicalNames) {
  const lparResourceModel model = Imported(
      "name=default_profile,lpar_name=web,lpar_env=aixlinux,min_mem=2048,desired_mem=4096,"
      "max_mem=6144,proc_mode=shared,min_proc_units=0.1,desired_proc_units=0.2,"
      "max_proc_units=4.0,min_procs=1,desired_procs=2,max_procs=4,sharing_mode=uncap,"
      "uncap_weight=128,shared_proc_pool_id=0,max_virtual_slots=10,boot_mode=norm,"
      "conn_monitoring=0,auto_start=1,io_slots=none,virtual_eth_adapters=none");
  EXPECT_EQ(model.DesiredMem, Int64::Known(4096));
  EXPECT_TRUE(model.Mem.IsNull());
  EXPECT_EQ(model.MaxMem, Int64::Known(6144));
  EXPECT_EQ(model.DesiredProcs, Float64::Known(2));
  EXPECT_TRUE(model.Procs.IsNull() && model.Vcpus.IsNull());
  EXPECT_EQ(model.MinProcUnits, Float64::Known(0.1));
  EXPECT_EQ(model.SharingMode, String::Known("uncap"));
  EXPECT_EQ(model.UncappedWeight, Int64::Known(128));
  EXPECT_EQ(model.SharedProcPoolID, Int64::Known(0));
  EXPECT_EQ(model.BootMode, String::Known("norm"));
  EXPECT_EQ(model.ConnMonitoring, Bool::Known(false));
  EXPECT_EQ(model.AutoStart, Bool::Known(true));
  EXPECT_TRUE(model.IOSlots.IsNull());
  EXPECT_TRUE(model.VirtualEthAdapters.IsNull());
}

// In dedicated mode a printed uncap_weight of 0 and min_proc_units of "null" both leave the fields
// null. SharedProcPoolID is still expected to be 0 although this line prints no
// shared_proc_pool_id, which matches the schema's default.
TEST(ApplyProfileToImportedModelTest, DedicatedAndCappedLeaveUnitsAndWeightAlone) {
  const lparResourceModel model = Imported(
      "name=p,proc_mode=ded,min_procs=1,desired_procs=2,max_procs=2,sharing_mode=share_idle_procs,"
      "uncap_weight=0,min_proc_units=null",
      "vioserver");
  EXPECT_EQ(model.ProcMode, String::Known("ded"));
  EXPECT_TRUE(model.MinProcUnits.IsNull());
  EXPECT_TRUE(model.UncappedWeight.IsNull());
  EXPECT_EQ(model.SharedProcPoolID, Int64::Known(0));
}

// Fields holding commas are quoted, and a quoted list inside a field doubles its quotes. The first
// Ethernet entry carries "3,4,5" as extra VLANs and empty fields between slashes, such as its MAC
// address, which become null members.
TEST(ApplyProfileToImportedModelTest, AdaptersWithTheirSlots) {
  const lparResourceModel model = Imported(
      "name=p,\"io_slots=21010002/none/1,21010003/2/0\","
      "\"virtual_eth_adapters=\"\"2/1/1/3,4,5/0/1/ETHERNET0//all/none\"\",3/0/7//0/0\","
      "\"virtual_fc_adapters=\"\"4/client/2/vios1/20/c050760431670010,c050760431670011/1\"\"\","
      "virtual_scsi_adapters=5/client/2/vios1/21/1,"
      "\"virtual_serial_adapters=0/server/1/any//any/1,1/server/1/any//any/1,6/client/0/3/con/0/"
      "0\"");
  ASSERT_EQ(model.IOSlots.Elements().size(), 2u);
  EXPECT_TRUE(model.IOSlots.Elements()[0].SlotIOPoolID.IsNull());
  EXPECT_EQ(model.IOSlots.Elements()[1].SlotIOPoolID, String::Known("2"));

  ASSERT_EQ(model.VirtualEthAdapters.Elements().size(), 2u);
  const virtualEthAdapterModel& tagged = model.VirtualEthAdapters.Elements()[0];
  EXPECT_EQ(tagged.VirtualSlotNumber, Int64::Known(2));
  EXPECT_EQ(tagged.AdditionalVlanIDs.Elements().size(), 3u);
  EXPECT_EQ(tagged.VirtualSwitch, String::Known("ETHERNET0"));
  EXPECT_TRUE(tagged.MACAddress.IsNull());
  EXPECT_EQ(tagged.QoSPriority, String::Known("none"));
  const virtualEthAdapterModel& plain = model.VirtualEthAdapters.Elements()[1];
  EXPECT_TRUE(plain.AdditionalVlanIDs.IsNull());
  EXPECT_TRUE(plain.VirtualSwitch.IsNull());

  // The FC entry names both a remote ID (2) and a remote name, but only the name is kept, and its
  // two comma-joined WWPNs become a list of two.
  ASSERT_EQ(model.VirtualFCAdapters.Elements().size(), 1u);
  const virtualFCAdapterModel& fc = model.VirtualFCAdapters.Elements()[0];
  EXPECT_EQ(fc.RemoteLparName, String::Known("vios1"));
  EXPECT_TRUE(fc.RemoteLparID.IsNull());  // a configuration states one of the two
  EXPECT_EQ(fc.WWPNs.Elements().size(), 2u);
  EXPECT_TRUE(fc.PhysicalFCs.IsNull());

  ASSERT_EQ(model.VirtualSCSIAdapters.Elements().size(), 1u);
  EXPECT_EQ(model.VirtualSCSIAdapters.Elements()[0].RemoteSlotNumber, Int64::Known(21));

  // The console's own terminal adapters in slots 0 and 1 are not a configuration's business.
  ASSERT_EQ(model.VirtualSerialAdapters.Elements().size(), 1u);
  EXPECT_EQ(model.VirtualSerialAdapters.Elements()[0].VirtualSlotNumber, Int64::Known(6));
  EXPECT_EQ(model.VirtualSerialAdapters.Elements()[0].RemoteLparName, String::Known("con"));
}

}  // namespace
}  // namespace vantrel::resource
