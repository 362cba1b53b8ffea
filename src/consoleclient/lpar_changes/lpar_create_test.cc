/*
 * Tests buildCreateLPARAttributes by comparing the whole joined list, or the refusal's message,
 * for configs that mostly start from named(), which leaves only the four attributes of kMinimal.
 * Table cases each apply one change and spell out the full expected list, so each setting's
 * condition and its place in the fixed order are both checked. CreateLPAR runs against a
 * disconnected client, so a not-connected error shows the line got as far as Run, while its
 * absence shows a refusal came first.
 */
#include "consoleclient/lpar_changes/lpar_create.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "consoleclient/session/disconnected_client_test_util.h"
#include "consoleclient/session/errors.h"

namespace vantrel::console {
namespace {

using test_util::disconnectedClient;

// What every list holds when only the name is given and no availability priority is sent.
constexpr const char* kMinimal =
    "name=lp1,profile_name=default_profile,lpar_env=aixlinux,allow_perf_collection=0";

// LparAvailPriority is set to -1 because the builder writes lpar_avail_priority for any value of 0
// or more, the default 0 included.
CreateLPARConfig named(std::string name = "lp1") {
  CreateLPARConfig config;
  config.Name = std::move(name);
  config.LparAvailPriority = -1;
  return config;
}

// Folds success and failure into one string so EXPECT_EQ can compare either; a refusal shows as
// "error: " followed by its message.
std::string attributesOf(const CreateLPARConfig& config) {
  const Result<std::string> attributes = buildCreateLPARAttributes(config);
  return attributes ? *attributes : "error: " + attributes.error().message();
}

// A bare config keeps LparAvailPriority at 0, which passes the >= 0 test and is written after
// allow_perf_collection; -1 then removes it.
TEST(BuildCreateLPARAttributesTest, OnlyTheNameGivesTheAlwaysWrittenAttributes) {
  CreateLPARConfig config;
  config.Name = "lp1";
  EXPECT_EQ(attributesOf(config), std::string(kMinimal) + ",lpar_avail_priority=0");
  config.LparAvailPriority = -1;
  EXPECT_EQ(attributesOf(config), kMinimal);
}

// Each case changes the minimal record and names the whole list it must give.
TEST(BuildCreateLPARAttributesTest, WritesEachSettingOnlyUnderItsCondition) {
  const struct {
    std::string name;
    std::function<void(CreateLPARConfig&)> change;
    std::string want;
  } cases[] = {
      {"zero numbers and false switches write nothing",
       [](CreateLPARConfig& c) {
         // LPARId, UncappedWeight, MaxVirtualSlots and MinMemory need a value above 0, and Fixed
         // drops DesiredProcUnits -0.5 because it writes only values above 0.
         c.LPARId = 0;
         c.UncappedWeight = 0;
         c.MaxVirtualSlots = 0;
         c.MinMemory = -1;
         c.DesiredProcUnits = -0.5;
         c.AutoStart = false;
         c.ConnMonitorEnabled = false;
         c.AllResources = false;
       },
       kMinimal},
      {"switches that are on",
       [](CreateLPARConfig& c) {
         // The expected list is spelled out because auto_start and conn_monitoring fall before
         // allow_perf_collection in list order and all_resources after it.
         c.AutoStart = true;
         c.ConnMonitorEnabled = true;
         c.AllResources = true;
         c.AllowPerfCollection = true;
       },
       "name=lp1,profile_name=default_profile,lpar_env=aixlinux,auto_start=1,"
       "conn_monitoring=1,allow_perf_collection=1,all_resources=1"},
      {"a flag without its Set companion writes nothing",
       [](CreateLPARConfig& c) {
         // Flag writes nothing while its Set companion is false, whatever the value.
         c.MSP = true;
         c.KVMCapable = true;
         c.MigrationDisabled = true;
       },
       kMinimal},
      {"a flag that was given writes 0 as well as 1",
       [](CreateLPARConfig& c) {
         // MSPSet alone sends msp=0, and ElectronicErrReportingSet alone sends
         // electronic_err_reporting=0.
         c.MSPSet = true;
         c.TimeRef = true;
         c.TimeRefSet = true;
         c.ElectronicErrReportingSet = true;
       },
       std::string(kMinimal) + ",msp=0,time_ref=1,electronic_err_reporting=0"},
      {"pool 0, secure boot 0 and zero huge pages are sent when given",
       [](CreateLPARConfig& c) {
         // Number takes the Set flag as its condition, so these zeros are written;
         // shared_proc_pool_id precedes allow_perf_collection, hence the spelled-out list.
         c.SharedProcPoolIDSet = true;
         c.SecureBootSet = true;
         c.MinNumHugePagesSet = true;
       },
       "name=lp1,profile_name=default_profile,lpar_env=aixlinux,shared_proc_pool_id=0,"
       "allow_perf_collection=0,secure_boot=0,min_num_huge_pages=0"},
      {"given values that are not sent without their Set companion",
       [](CreateLPARConfig& c) {
         // Nonzero values are still dropped while their Set flags are false.
         c.SharedProcPoolID = 3;
         c.SecureBoot = 2;
         c.MaxNumHugePages = 4;
       },
       kMinimal},
      {"availability priority 0 is sent, below 0 is not",
       [](CreateLPARConfig& c) { c.LparAvailPriority = 0; },
       std::string(kMinimal) + ",lpar_avail_priority=0"},
      {"processor counts are whole, units have two decimals, ties to even",
       [](CreateLPARConfig& c) {
         // Counts use precision 0 and units precision 2, ties to even: 2.5 gives 2, 3.5 gives 4,
         // 0.125 gives 0.12, 0.375 gives 0.38. These halves are exact in binary, so each is a true
         // tie.
         c.MinProcessors = 2.5;
         c.DesiredProcessors = 2.0;
         c.MaxProcessors = 3.5;
         c.MinProcUnits = 0.125;
         c.DesiredProcUnits = 0.5;
         c.MaxProcUnits = 0.375;
       },
       "name=lp1,profile_name=default_profile,lpar_env=aixlinux,min_procs=2,desired_procs=2,"
       "max_procs=4,min_proc_units=0.12,desired_proc_units=0.50,max_proc_units=0.38,"
       "allow_perf_collection=0"},
      {"text that the shell would expand reaches the console literally",
       [](CreateLPARConfig& c) {
         // Escaping for double quotes puts a backslash before $, backquote and backslash; the
         // space, &, ; and single quote pass unchanged, being literal inside double quotes.
         c.Name = "a b$c`d";
         c.ProfileName = R"(p\1)";
         c.Description = "costs $5 & `more`; it's fine";
       },
       R"(name=a b\$c\`d,profile_name=p\\1,lpar_env=aixlinux,allow_perf_collection=0,)"
       R"(description=costs \$5 & \`more\`; it's fine)"},
      {"the slot list is one quoted attribute whose commas separate slots",
       [](CreateLPARConfig& c) { c.IOSlots = "21010018//1,21010020/$p/0"; },
       std::string(kMinimal) + R"(,\"io_slots=21010018//1,21010020/\$p/0\")"},
      {"adapter and port lists are inserted exactly as they come",
       [](CreateLPARConfig& c) {
         // These fields get neither the check nor the escaping: the inner \" pairs, the comma in
         // the Ethernet list and the $ in the vNIC list all appear unchanged.
         c.VirtualEthAdapters = R"(2/1/1//0/1\"\",\"\"3/0/5//0/0)";
         c.VirtualSerialAdapters = "0/server/1/any//any/1";
         c.VnicAdapters = R"(slot_num=6:port_vlan_id=9,\"x$y)";
       },
       std::string(kMinimal) +
           R"(,\"virtual_eth_adapters=\"\"2/1/1//0/1\"\",\"\"3/0/5//0/0\"\"\")"
           R"(,\"virtual_serial_adapters=\"\"0/server/1/any//any/1\"\"\")"
           R"(,vnic_adapters=\"slot_num=6:port_vlan_id=9,\"x$y\")"},
  };
  // SCOPED_TRACE reports a failing case under its name, and each case starts from a fresh named()
  // so no change leaks into the next.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CreateLPARConfig config = named();
    c.change(config);
    EXPECT_EQ(attributesOf(config), c.want);
  }
}

// With every field set, each attribute must appear once, in the sequence of calls in
// buildCreateLPARAttributes.
TEST(BuildCreateLPARAttributesTest, EverySettingGivenComesInTheConsolesOrder) {
  CreateLPARConfig c;
  c.Name = "db01";
  c.LPARId = 12;
  c.ProfileName = "normal";
  c.LPAREnv = "os400";
  c.MinMemory = 1024;
  c.DesiredMemory = 4096;
  c.MaxMemory = 8192;
  c.MinProcessors = 1;
  c.DesiredProcessors = 2;
  c.MaxProcessors = 4;
  // Units always carry two decimals, so 0.1 is expected as 0.10 and MaxProcUnits 2 as 2.00.
  c.MinProcUnits = 0.1;
  c.DesiredProcUnits = 0.5;
  c.MaxProcUnits = 2;
  c.ProcMode = "shared";
  c.SharingMode = "uncap";
  c.UncappedWeight = 128;
  c.SharedProcPoolID = 1;
  c.SharedProcPoolIDSet = true;
  c.MaxVirtualSlots = 40;
  c.AutoStart = true;
  c.BootMode = "norm";
  c.ConnMonitorEnabled = true;
  c.AllowPerfCollection = true;
  c.LparAvailPriority = 127;
  c.MSP = true;
  c.MSPSet = true;
  // TimeRef, SimplifiedRemoteRestartCapable, HardwareMemEncryption and KVMCapable are given only
  // through their Set flags, so each is expected as =0.
  c.TimeRefSet = true;
  c.SuspendCapable = true;
  c.SuspendCapableSet = true;
  c.SimplifiedRemoteRestartCapableSet = true;
  c.VtpmEnabled = true;
  c.VtpmEnabledSet = true;
  c.VtpmVersion = "2.0";
  c.VtpmEncryption = "AES_CFB";
  c.OS400RestrictedIOMode = true;
  c.OS400RestrictedIOModeSet = true;
  c.HardwareMemEncryptionSet = true;
  c.MigrationDisabled = true;
  c.MigrationDisabledSet = true;
  c.SecureBoot = 2;
  c.SecureBootSet = true;
  c.Description = "payroll";
  c.KVMCapableSet = true;
  c.AllResources = true;
  c.MinNumHugePages = 1;
  c.MinNumHugePagesSet = true;
  c.DesiredNumHugePages = 2;
  c.DesiredNumHugePagesSet = true;
  c.MaxNumHugePages = 3;
  c.MaxNumHugePagesSet = true;
  c.DesiredIOEntitledMem = "auto";
  c.AffinityGroupID = "255";
  c.IOSlots = "21010018//1";
  c.VirtualEthAdapters = "E";
  c.VirtualFCAdapters = "F";
  c.VirtualSCSIAdapters = "S";
  c.VirtualSerialAdapters = "R";
  c.RedundantErrPathReporting = true;
  c.RedundantErrPathReportingSet = true;
  c.ElectronicErrReporting = true;
  c.ElectronicErrReportingSet = true;
  c.LPARProcCompatMode = "POWER9";
  c.SriovEthLogicalPorts = "P";
  c.SriovRoceLogicalPorts = "Q";
  c.VnicAdapters = "V";
  c.LoadSourceSlot = "21010020";
  c.AltRestartDeviceSlot = "21010021";
  c.ConsoleSlot = "hmc";
  c.AltConsoleSlot = "21010022";
  c.OpConsoleSlot = "21010023";
  EXPECT_EQ(attributesOf(c),
            "name=db01,lpar_id=12,profile_name=normal,lpar_env=os400,"
            "min_mem=1024,desired_mem=4096,max_mem=8192,"
            "min_procs=1,desired_procs=2,max_procs=4,"
            "min_proc_units=0.10,desired_proc_units=0.50,max_proc_units=2.00,"
            "proc_mode=shared,sharing_mode=uncap,uncap_weight=128,shared_proc_pool_id=1,"
            "max_virtual_slots=40,auto_start=1,boot_mode=norm,conn_monitoring=1,"
            "allow_perf_collection=1,lpar_avail_priority=127,msp=1,time_ref=0,"
            "suspend_capable=1,simplified_remote_restart_capable=0,vtpm_enabled=1,"
            "vtpm_version=2.0,vtpm_encryption=AES_CFB,os400_restricted_io_mode=1,"
            "hardware_mem_encryption=0,migration_disabled=1,secure_boot=2,"
            "description=payroll,kvm_capable=0,all_resources=1,"
            "min_num_huge_pages=1,desired_num_huge_pages=2,max_num_huge_pages=3,"
            "desired_io_entitled_mem=auto,affinity_group_id=255,"
            R"(\"io_slots=21010018//1\",)"
            R"(\"virtual_eth_adapters=\"\"E\"\"\",\"virtual_fc_adapters=\"\"F\"\"\",)"
            R"(\"virtual_scsi_adapters=\"\"S\"\"\",\"virtual_serial_adapters=\"\"R\"\"\",)"
            "redundant_err_path_reporting=1,lpar_proc_compat_mode=POWER9,"
            R"(sriov_eth_logical_ports=\"P\",sriov_roce_logical_ports=\"Q\",)"
            R"(electronic_err_reporting=1,vnic_adapters=\"V\",)"
            "load_source_slot=21010020,alt_restart_device_slot=21010021,console_slot=hmc,"
            "alt_console_slot=21010022,op_console_slot=21010023");
}

// Inside the -i list the console splits at commas and reads double quotes as its own
// quoting, so a text value holding either would be read as something else.
TEST(BuildCreateLPARAttributesTest, RefusesTextTheAttributeListCannotCarry) {
  // Member pointers let one loop feed each of the 17 fields that go through Text, one at a time,
  // with a comma value and with a double-quote value.
  const struct {
    std::string CreateLPARConfig::*field;
    std::string attribute;
  } fields[] = {
      {&CreateLPARConfig::Name, "name"},
      {&CreateLPARConfig::ProfileName, "profile_name"},
      {&CreateLPARConfig::LPAREnv, "lpar_env"},
      {&CreateLPARConfig::ProcMode, "proc_mode"},
      {&CreateLPARConfig::SharingMode, "sharing_mode"},
      {&CreateLPARConfig::BootMode, "boot_mode"},
      {&CreateLPARConfig::VtpmVersion, "vtpm_version"},
      {&CreateLPARConfig::VtpmEncryption, "vtpm_encryption"},
      {&CreateLPARConfig::Description, "description"},
      {&CreateLPARConfig::DesiredIOEntitledMem, "desired_io_entitled_mem"},
      {&CreateLPARConfig::AffinityGroupID, "affinity_group_id"},
      {&CreateLPARConfig::LPARProcCompatMode, "lpar_proc_compat_mode"},
      {&CreateLPARConfig::LoadSourceSlot, "load_source_slot"},
      {&CreateLPARConfig::AltRestartDeviceSlot, "alt_restart_device_slot"},
      {&CreateLPARConfig::ConsoleSlot, "console_slot"},
      {&CreateLPARConfig::AltConsoleSlot, "alt_console_slot"},
      {&CreateLPARConfig::OpConsoleSlot, "op_console_slot"},
  };
  for (const auto& f : fields) {
    for (const std::string value : {"a,b", R"(say "hi")"}) {
      SCOPED_TRACE(f.attribute + " = " + value);
      CreateLPARConfig config = named();
      config.*f.field = value;
      const Result<std::string> attributes = buildCreateLPARAttributes(config);
      // ASSERT stops the case before error() is read on a success, and prints the list that was
      // built.
      ASSERT_FALSE(attributes) << *attributes;
      const std::string want =
          value == "a,b"
              ? " holds a comma, which the console reads as a separator between attributes"
              : " holds a double quote, which the console reads as quoting in the attribute "
                "list";
      // The builder returns the refusal unwrapped, so the message starts with the attribute name.
      EXPECT_EQ(attributes.error().message(), f.attribute + want);
    }
  }

  // Slots passes commas_allowed, so the comma between slots is accepted and only the double quote
  // is refused, under the name io_slots.
  CreateLPARConfig slots = named();
  slots.IOSlots = R"(21010018//1,"21010020//1)";
  EXPECT_EQ(attributesOf(slots),
            "error: io_slots holds a double quote, which the console reads as quoting in the "
            "attribute list");
}

TEST(BuildCreateLPARAttributesTest, TheFirstRefusedValueInListOrderIsReported) {
  // Description is added before OpConsoleSlot, and Accepts refuses without checking once a refusal
  // is held, so the double quote is reported and the later comma is not.
  CreateLPARConfig config = named();
  config.OpConsoleSlot = "a,b";
  config.Description = R"(a"b)";
  EXPECT_EQ(attributesOf(config),
            "error: description holds a double quote, which the console reads as quoting in "
            "the attribute list");
}

// Both functions check the name first, so the description that would also be refused is never
// reached, and CreateLPAR returns the error without its prefix and without calling Run.
TEST(CreateLPARTest, AnEmptyNameIsRefusedBeforeAnythingElse) {
  const std::unique_ptr<Client> client = disconnectedClient();
  CreateLPARConfig config;
  config.Description = "a,b";
  EXPECT_EQ(attributesOf(config), "error: LPAR name is required");
  const Status created = CreateLPAR(*client, "sys1", config);
  ASSERT_FALSE(created);
  EXPECT_EQ(created.error().message(), "LPAR name is required");
  EXPECT_FALSE(Is(created.error(), ErrNotConnected()));
}

TEST(CreateLPARTest, ErrorsNameThePartitionAndTheSystemAsGiven) {
  const std::unique_ptr<Client> client = disconnectedClient();

  // The prefix names partition and system as given; quoteArg applies only inside the mksyscfg
  // line, so "sys $1" appears unquoted in the message.
  const Status failed = CreateLPAR(*client, "sys $1", named("lp 1"));
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error().message(), "failed to create LPAR lp 1 on sys $1: not connected to HMC");
  // The wrapped error still matches ErrNotConnected, so Is sees through Error::Wrap to the cause.
  EXPECT_TRUE(Is(failed.error(), ErrNotConnected()));

  // A refused value: nothing was sent, and the text must not read as a missing object.
  CreateLPARConfig config = named("lp1");
  config.Description = "big, fast";
  const Status refused = CreateLPAR(*client, "sys1", config);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().message(),
            "failed to create LPAR lp1 on sys1: description holds a comma, which the console "
            "reads as a separator between attributes");
  // Not matching ErrNotConnected shows the refusal returned before Run; the message must also
  // avoid "not found", which callers read as a missing object.
  EXPECT_FALSE(Is(refused.error(), ErrNotConnected()));
  EXPECT_EQ(refused.error().message().find("not found"), std::string::npos);
}

}  // namespace
}  // namespace vantrel::console
