// mksyscfg: partitions created from configuration data, as every listing then shows them;
// refusals that change nothing; profiles saved from what a partition holds now.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "hmcsim/commands/console_test_fixture.h"

namespace vantrel::hmcsim {
namespace {

using testing::PartitionsConsoleTest;

// Tests mksyscfg end to end by running console lines through the fixture's Run and Out against a
// world that has managed system sys1 with four partitions. The tests check created partitions
// through the lssyscfg and lshwres listings, where every default and quoting rule shows up. The
// class adds Snapshot, which concatenates sys1's partition, profile, I/O slot and virtual adapter
// listings. The refusal and bad-command tests compare a snapshot taken before a run with one taken
// after it to show that nothing changed. The free function Data builds a minimal valid -i string
// with chosen edits. A concurrency test checks that parallel creates each get a distinct ID and
// that only one of several creates racing for one name succeeds.
class MksyscfgTest : public PartitionsConsoleTest {
 protected:
  // What the console knows of sys1's partitions, to see that a refusal changed nothing.
  [[nodiscard]] std::string Snapshot() const {
    std::string all;
    // Each listing covers one kind of state that a create could touch: partitions, profiles,
    // physical I/O slots and each virtual adapter type, plus the virtual slot counters.
    for (const char* line :
         {"lssyscfg -r lpar -m sys1", "lssyscfg -r prof -m sys1",
          "lshwres -r io -m sys1 --rsubtype slot", "lshwres -r virtualio --rsubtype eth -m sys1",
          "lshwres -r virtualio --rsubtype scsi -m sys1",
          "lshwres -r virtualio --rsubtype fc -m sys1",
          "lshwres -r virtualio --rsubtype serial -m sys1",
          "lshwres -r virtualio --rsubtype slot -m sys1"}) {
      all += Out(line);
    }
    return all;
  }
};

// The line our client sends, the -i data single-quoted for the shell; the slot, partner and
// switch values fit the test world.
constexpr const char* kWebCreate =
    "mksyscfg -r lpar -m sys1 -i 'name=web 01,profile_name=default_profile,lpar_env=aixlinux,"
    "min_mem=2048,desired_mem=4096,max_mem=6144,min_procs=1,desired_procs=2,max_procs=4,"
    "min_proc_units=0.10,desired_proc_units=0.20,max_proc_units=4.00,proc_mode=shared,"
    "sharing_mode=uncap,uncap_weight=128,shared_proc_pool_id=0,max_virtual_slots=10,"
    "allow_perf_collection=0,\"io_slots=21010013//1\","
    "\"virtual_eth_adapters=\"\"2/0/1//0/1\"\",\"\"3/1/100/200,300/0/1/ETHERNET0///\"\"\","
    "\"virtual_fc_adapters=\"\"4/client/1//21/c050760431670010,c050760431670011/1\"\"\","
    "\"virtual_scsi_adapters=\"\"5/client//vios1/12/1\"\"\","
    "\"virtual_serial_adapters=\"\"0/server/1////1\"\"\",lpar_avail_priority=127,"
    "auto_start=1,boot_mode=sms,conn_monitoring=1,description=a $b'";

TEST_F(MksyscfgTest, CreatesAPartitionThatEveryListingShows) {
  // A successful create prints nothing on either stream and returns status 0; the stream output is
  // streamed into the failure message so a refusal is visible.
  const shell::Outcome created = Run(kWebCreate);
  EXPECT_EQ(created.status, 0) << created.out << created.err;
  EXPECT_EQ(created.out, "");
  EXPECT_EQ(created.err, "");

  // The next free ID; not activated, so no OS, no RMC; the profile is its default.
  EXPECT_EQ(Out("lssyscfg -r lpar -m sys1 --filter \"lpar_names=web 01\""),
            "name=web 01,lpar_id=5,lpar_env=aixlinux,state=Not Activated,resource_config=0,"
            "os_version=Unknown,logical_serial_num=78C32005,default_profile=default_profile,"
            "curr_profile=,work_group_id=none,shared_proc_pool_util_auth=0,"
            "allow_perf_collection=0,power_ctrl_lpar_ids=none,boot_mode=sms,lpar_keylock=norm,"
            "auto_start=1,redundant_err_path_reporting=0,rmc_state=inactive,rmc_ipaddr=,"
            "rmc_osshutdown_capable=0,dlpar_mem_capable=0,dlpar_proc_capable=0,"
            "dlpar_io_capable=0,"
            "time_ref=0,lpar_avail_priority=127,desired_lpar_proc_compat_mode=default,"
            "curr_lpar_proc_compat_mode=default,suspend_capable=0,remote_restart_capable=0,"
            "simplified_remote_restart_capable=0,sync_curr_profile=0,affinity_group_id=none,"
            "vtpm_enabled=0,description=a $b\n");
  // Every list as the console quotes it; the pool of a slot reads "none", a partner given by
  // name or ID reads both, an Ethernet adapter without a switch is on the default one.
  EXPECT_EQ(Out("lssyscfg -r prof -m sys1 --filter \"lpar_names=web 01\""),
            "name=default_profile,lpar_name=web 01,lpar_id=5,lpar_env=aixlinux,all_resources=0,"
            "min_mem=2048,desired_mem=4096,max_mem=6144,min_num_huge_pages=0,"
            "desired_num_huge_pages=0,max_num_huge_pages=0,mem_mode=ded,mem_expansion=0.0,"
            "hpt_ratio=1:128,proc_mode=shared,min_proc_units=0.1,desired_proc_units=0.2,"
            "max_proc_units=4.0,min_procs=1,desired_procs=2,max_procs=4,sharing_mode=uncap,"
            "uncap_weight=128,shared_proc_pool_id=0,shared_proc_pool_name=DefaultPool,"
            "affinity_group_id=none,io_slots=21010013/none/1,lpar_io_pool_ids=none,"
            "max_virtual_slots=10,virtual_serial_adapters=0/server/1/any//any/1,"
            "virtual_scsi_adapters=5/client/1/vios1/12/1,"
            "\"virtual_eth_adapters=2/0/1//0/1/ETHERNET0//all/none,"
            "\"\"3/1/100/200,300/0/1/ETHERNET0//all/none\"\"\",virtual_eth_vsi_profiles=none,"
            "\"virtual_fc_adapters=\"\"4/client/1/vios1/21/c050760431670010,"
            "c050760431670011/1\"\"\",vtpm_adapters=none,hca_adapters=none,boot_mode=sms,"
            "conn_monitoring=1,auto_start=1,power_ctrl_lpar_ids=none,work_group_id=none,"
            "redundant_err_path_reporting=0,bsr_arrays=0,lpar_proc_compat_mode=default,"
            "electronic_err_reporting=null,sriov_eth_logical_ports=none,"
            "sriov_roce_logical_ports=none,vnic_adapters=none\n");
  // The partition's adapters are its profile's, not in use; the hypervisor gave MACs.
  EXPECT_EQ(Out("lshwres -r virtualio --rsubtype eth -m sys1 --filter \"lpar_names=web 01\" "
                "-F slot_num,state,ieee_virtual_eth,port_vlan_id,addl_vlan_ids,vswitch,mac_addr"),
            "2,0,0,1,,ETHERNET0,8A5E12005002\n3,0,1,100,\"200,300\",ETHERNET0,8A5E12005003\n");
  // The SCSI adapter names its partner only as vios1 with an empty ID. The listing shows both ID 1
  // and name vios1, so the name was resolved to a partition.
  EXPECT_EQ(Out("lshwres -r virtualio --rsubtype scsi -m sys1 --filter lpar_ids=5 "
                "-F slot_num,adapter_type,remote_lpar_id,remote_lpar_name,remote_slot_num"),
            "5,client,1,vios1,12\n");
  // The two WWPNs come back quoted because the value contains a comma.
  EXPECT_EQ(Out("lshwres -r virtualio --rsubtype fc -m sys1 --filter lpar_ids=5 -F wwpns"),
            "\"c050760431670010,c050760431670011\"\n");
  // The data gave a serial list with only slot 0, so it replaces the default pair of server
  // adapters and only one adapter is listed.
  EXPECT_EQ(Out("lshwres -r virtualio --rsubtype serial -m sys1 --filter lpar_ids=5 -F slot_num"),
            "0\n");
  // The adapters use slots 0, 2, 3, 4 and 5, the highest being 5, and the next available slot is
  // reported as 6.
  EXPECT_EQ(Out("lshwres -r virtualio --rsubtype slot -m sys1 --filter lpar_ids=5 "
                "-F next_avail_virtual_slot"),
            "6\n");
  // Asking for a slot in a profile does not assign it.
  EXPECT_EQ(Out("lshwres -r io -m sys1 --rsubtype slot -F drc_index,lpar_id"),
            "21010010,2\n21010013,none\n");
}

// The data omits proc_mode, so the required-attribute check does not ask for the proc_units or
// sharing_mode attributes, which it demands only for "proc_mode=shared".
TEST_F(MksyscfgTest, FillsWhatTheDataLeavesOut) {
  // The shell's double quotes around the whole data, with the inner quotes escaped.
  EXPECT_EQ(Out("mksyscfg -r lpar -m sys1 -i \"name=ded 1,lpar_env=vioserver,min_mem=1024,"
                "desired_mem=2048,max_mem=4096,min_procs=1,desired_procs=1,max_procs=2,msp=1,"
                "secure_boot=2,\\\"vnic_adapters=slot_num=5:port_vlan_id=3:"
                "backing_devices=sriov/vios1/1/1/0/2.0\\\"\""),
            "");
  // Dedicated processors unless told otherwise, two serial server adapters, 200 virtual
  // slots for a Virtual I/O Server, and the settings given that only some partitions print.
  EXPECT_EQ(Out("lssyscfg -r prof -m sys1 --filter \"lpar_names=ded 1\" -F name,proc_mode,"
                "sharing_mode,max_virtual_slots,virtual_serial_adapters,vnic_adapters"),
            "default_profile,ded,share_idle_procs,200,"
            "\"0/server/1/any//any/1,1/server/1/any//any/1\","
            "slot_num=5:port_vlan_id=3:backing_devices=sriov/vios1/1/1/0/2.0\n");
  // Neither lpar_avail_priority nor description was given. The values read back are 191 and null,
  // while msp and secure_boot, which were given, are accepted for a vioserver.
  EXPECT_EQ(Out("lssyscfg -r lpar -m sys1 --filter \"lpar_names=ded 1\" "
                "-F lpar_id,lpar_avail_priority,msp,secure_boot,description"),
            "5,191,1,2,null\n");
  // The vNIC's slot and VLAN come from the colon-separated vnic_adapters element, and a MAC is
  // assigned on creation.
  EXPECT_EQ(Out("lshwres -r virtualio --rsubtype vnic -m sys1 --filter lpar_ids=5 "
                "-F slot_num,port_vlan_id,mac_addr"),
            "5,3,8A5E12005005\n");
}

TEST_F(MksyscfgTest, NamesAreTakenLiterally) {
  // Each case pairs a name as written inside the single-quoted -i data with the form that
  // "lssyscfg -F name" prints.
  struct Case {
    const char* data_name;  // as written in the -i data inside single quotes
    const char* read_back;  // as -F name prints it
  };
  for (const Case& c : {
           Case{"a b$c;d&e|f`g\\h", "a b$c;d&e|f`g\\h"},
           // A comma needs the quoted form; the listing quotes it again.
           Case{"\"name=x,y\"", "\"x,y\""},
           Case{"\"name=q \"\"r\"\"\"", "\"q \"\"r\"\"\""},
       }) {
    // A data_name that starts with a double quote already holds the whole quoted "name=..."
    // attribute, so it is used as written; any other name gets a "name=" prefix.
    const std::string name_attribute = std::string(c.data_name).starts_with('"')
                                           ? c.data_name
                                           : std::string("name=") + c.data_name;
    const std::string line =
        "mksyscfg -r lpar -m sys1 -i '" + name_attribute +
        ",lpar_env=aixlinux,min_mem=1024,desired_mem=1024,max_mem=1024,min_procs=1,"
        "desired_procs=1,max_procs=1'";
    EXPECT_EQ(Out(line), "") << line;
    // Only the end of the listing is checked: each new partition is expected to be listed last, so
    // the name printed last must be the one just created.
    EXPECT_TRUE(Out("lssyscfg -r lpar -m sys1 -F name").ends_with(c.read_back + std::string("\n")))
        << line;
  }
  // The first case's partition is the first one created here, so the filter on its literal name
  // finds ID 5.
  EXPECT_EQ(Out("lssyscfg -r lpar -m sys1 --filter 'lpar_names=a b$c;d&e|f`g\\h' -F lpar_id"),
            "5\n");
}

// The smallest data that creates a partition, with some attributes replaced, added (value
// given) or left out (value null).
std::string Data(const std::vector<std::pair<std::string, const char*>>& changes,
                 const std::string& extra = "") {
  // The base is a shared-processor partition that passes every check; its order fixes the order of
  // attributes in the output.
  std::vector<std::pair<std::string, std::string>> attributes = {
      {"name", "new"},           {"lpar_env", "aixlinux"},      {"min_mem", "1024"},
      {"desired_mem", "2048"},   {"max_mem", "4096"},           {"proc_mode", "shared"},
      {"min_procs", "1"},        {"desired_procs", "1"},        {"max_procs", "2"},
      {"min_proc_units", "0.1"}, {"desired_proc_units", "0.5"}, {"max_proc_units", "2.0"},
      {"sharing_mode", "uncap"}};
  // A null value removes the attribute, a value for an existing name replaces it in place, and a
  // new name is appended at the end. For example, Data({{"name", nullptr}}, "name=p0_1") moves
  // name to the last position.
  for (const auto& [name, value] : changes) {
    const auto found =
        std::ranges::find(attributes, name, &std::pair<std::string, std::string>::first);
    if (value == nullptr) {
      if (found != attributes.end()) attributes.erase(found);
    } else if (found != attributes.end()) {
      found->second = value;
    } else {
      attributes.emplace_back(name, value);
    }
  }
  std::vector<std::string> pairs;
  for (const auto& [name, value] : attributes) pairs.push_back(name + "=" + value);
  // extra is appended raw rather than as name=value, so a case can add malformed text, a bare name
  // or an already-quoted attribute.
  if (!extra.empty()) pairs.push_back(extra);
  // Attributes are joined with commas and nothing is quoted, so any value that needs quoting must
  // be written already quoted through extra.
  return fmt::format("{}", fmt::join(pairs, ","));
}

TEST_F(MksyscfgTest, RefusalsChangeNothing) {
  struct Case {
    // Edits applied to the base data through Data: a null value removes the attribute, and any
    // other value replaces or adds it.
    std::vector<std::pair<std::string, const char*>> changes;
    std::string extra;  // raw text appended to the data
    // Only the start of the message is compared, so a case can pin a message code without its
    // whole text.
    const char* out;    // the start of the console's message
  };
  // This message is shared by the cases whose data cannot be parsed: a bare name with no "=" and
  // quoted attributes that are never closed.
  const char* invalid_format = "HSCL3408 The format of the configuration data is invalid.\n";
  for (const Case& c : std::vector<Case>{
           {{{"colour", "blue"}},
            "",
            "An invalid attribute was entered.  The invalid attribute "
            "is colour.  Please correct your entry and retry the "
            "command.\n"},
           {{}, "lpar_id", invalid_format},
           {{}, "\"io_slots=21010013//1", invalid_format},
           {{}, "\"virtual_eth_adapters=\"\"2/0/1//0/1\"", invalid_format},
           {{{"name", nullptr}, {"sharing_mode", nullptr}},
            "",
            "HSCL3411 Attributes required for this operation are missing.  The missing "
            "attributes are name,sharing_mode\n"},
           {{{"proc_mode", "ded"}}, "", "HSCL0596 The attribute min_proc_units is only valid"},
           {{{"min_mem", "lots"}},
            "",
            "HSCL3410 The value lots is not valid for the attribute "
            "min_mem.\n"},
           {{{"uncap_weight", "256"}}, "", "HSCL3410 The value 256 is not valid"},
           {{{"lpar_avail_priority", "-1"}}, "", "HSCL3410 The value -1 is not valid"},
           {{{"secure_boot", "10"}}, "", "HSCL3410 The value 10 is not valid"},
           {{{"boot_mode", "fast"}}, "", "HSCL3410 The value fast is not valid"},
           {{{"desired_proc_units", "0.555"}}, "", "HSCL3410 The value 0.555 is not valid"},
           {{{"sharing_mode", "keep_idle_procs"}}, "", "HSCL3410 The value keep_idle_procs"},
           {{{"name", "abcdefghijabcdefghijabcdefghij12"}},
            "",
            "HSCL059F The partition name abcdefghijabcdefghijabcdefghij12 cannot be longer than "
            "31 characters.\n"},
           {{{"name", "db 01"}},
            "",
            "HSCL05DE A partition in the managed system already uses the name db 01.\n"},
           {{{"lpar_id", "2"}}, "", "HSCL05E1 The partition ID 2 is already used"},
           {{{"lpar_id", "41"}}, "", "HSCL05E2 The partition ID 41 is not valid."},
           {{{"desired_mem", "8192"}}, "", "HSCL0593 The memory values are not valid"},
           {{{"desired_procs", "3"}}, "", "HSCL0593 The processor values are not valid"},
           // Two virtual processors need at least 0.05 units each.
           {{{"desired_procs", "2"}, {"min_proc_units", "0.05"}, {"desired_proc_units", "0.09"}},
            "",
            "HSCL0595 "},
           {{{"max_proc_units", "3.0"}}, "", "HSCL0595 "},
           {{},
            "\"virtual_eth_adapters=3/0/1//0/1,3/0/2//0/1\"",
            "HSCL058A The virtual slot 3 is assigned to more than one virtual adapter.\n"},
           // Slots 0 and 1 hold the serial adapters every partition gets.
           {{}, "virtual_scsi_adapters=1/server////0", "HSCL058A The virtual slot 1"},
           {{},
            "virtual_eth_adapters=10/0/1//0/1",
            "HSCL058B The virtual slot number 10 is not valid. It must be less than the "
            "maximum number of virtual slots, 10.\n"},
           {{}, "virtual_eth_adapters=3/0/1/5/0/1", "HSCL3410 The value 3/0/1/5/0/1 is not"},
           {{},
            "virtual_eth_adapters=3/0/1//0/1/NOSUCH",
            "HSCL3E03 The virtual switch NOSUCH was not found on managed system sys1.\n"},
           {{}, "virtual_fc_adapters=4/client/1//21/c05076/1", "HSCL3410 "},
           {{}, "virtual_scsi_adapters=5/client////1", "HSCL3410 "},
           {{},
            "virtual_scsi_adapters=5/client//nosuch/12/1",
            "HSCL8012 The partition named nosuch was not found.\n"},
           {{},
            "virtual_scsi_adapters=5/client/9//12/1",
            "HSCL8012 The partition with ID 9 was not found.\n"},
           {{},
            "io_slots=21019999//1",
            "HSCL0599 The I/O slot 21019999 was not found on managed system sys1.\n"},
           {{},
            "io_slots=21010010//1",
            "HSCL059A The I/O slot 21010010 is assigned to partition db 01.\n"},
           {{}, "load_source_slot=21010013", "HSCL0596 The attribute load_source_slot is only"},
           {{}, "msp=1", "HSCL0596 The attribute msp is only valid"},
       }) {
    // A fresh snapshot for each case means each refusal is compared against the state just before
    // it, not against the start of the test.
    const std::string before = Snapshot();
    const std::string line = "mksyscfg -r lpar -m sys1 -i '" + Data(c.changes, c.extra) + "'";
    const shell::Outcome outcome = Run(line);
    // A refusal of the data gives status 1 with its message on the output stream and nothing on
    // the error stream, unlike the usage errors in BadCommandLines.
    EXPECT_EQ(outcome.status, 1) << line;
    EXPECT_TRUE(outcome.out.starts_with(c.out)) << line << "\n" << outcome.out;
    EXPECT_EQ(outcome.err, "") << line;
    // A refused create must leave every listing unchanged, including adapter slots and I/O slot
    // ownership.
    EXPECT_EQ(Snapshot(), before) << line;
  }
  // The same data with none of the faults goes through.
  EXPECT_EQ(Out("mksyscfg -r lpar -m sys1 -i '" + Data({}) + "'"), "");
}

TEST_F(MksyscfgTest, BadCommandLines) {
  const std::string before = Snapshot();
  // An unknown managed system is reported on the output stream with its own message, not as a
  // usage error.
  EXPECT_EQ(Run("mksyscfg -r lpar -m nosuch -i '" + Data({}) + "'").out,
            "HSCL8012 The managed system nosuch was not found.\n");
  // The lines in turn lack -i, lack -r, lack -m, name an invalid resource, and give -o with -r
  // lpar.
  for (const char* line :
       {"mksyscfg -r lpar -m sys1", "mksyscfg -m sys1 -i name=x", "mksyscfg -r lpar -i name=x",
        "mksyscfg -r frame -m sys1 -i name=x", "mksyscfg -r lpar -m sys1 -o save -i name=x"}) {
    const shell::Outcome outcome = Run(line);
    EXPECT_EQ(outcome.status, 1) << line;
    EXPECT_EQ(outcome.out, "") << line;
    // A usage error writes its message, then a newline, then the usage text on the error stream,
    // which is why "\nUsage: mksyscfg" is searched for.
    EXPECT_NE(outcome.err.find("\nUsage: mksyscfg"), std::string::npos) << line << outcome.err;
  }
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(MksyscfgTest, ConcurrentCreatesEachLandOnce) {
  // Six threads each create four partitions, 24 in all, each named p{thread}_{index} so that no
  // two collide.
  constexpr int kThreads = 6;
  constexpr int kEach = 4;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([this, t] {
      for (int i = 0; i < kEach; ++i) {
        // The base name is removed and a unique one is passed through extra, so the name becomes
        // the last attribute.
        const std::string data = Data({{"name", nullptr}}, fmt::format("name=p{}_{}", t, i));
        const shell::Outcome created = Run("mksyscfg -r lpar -m sys1 -i '" + data + "'");
        EXPECT_EQ(created.status, 0) << created.out;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  const std::string ids = Out("lssyscfg -r lpar -m sys1 -F lpar_id");
  std::vector<std::string> lines;
  // Splits the listing into lines. Every line ends in "\n", so the last find lands on the final
  // character and start then equals size, which ends the loop.
  for (std::size_t start = 0; start < ids.size();) {
    const std::size_t end = ids.find('\n', start);
    lines.push_back(ids.substr(start, end - start));
    start = end + 1;
  }
  // The four partitions in the test world plus 24 new ones make 28 IDs.
  EXPECT_EQ(lines.size(), 4U + kThreads * kEach);
  // After sorting, any ID given to two partitions would sit next to itself, and adjacent_find
  // would find it.
  std::ranges::sort(lines);
  EXPECT_EQ(std::ranges::adjacent_find(lines), lines.end()) << ids;

  // Racing for one name: exactly one wins, the others are told the name is taken.
  std::vector<shell::Outcome> outcomes(kThreads);
  std::vector<std::thread> racers;
  for (int t = 0; t < kThreads; ++t) {
    // Each racer writes only its own element of outcomes, so the threads never write the same
    // object.
    racers.emplace_back([this, t, &outcomes] {
      outcomes[t] = Run("mksyscfg -r lpar -m sys1 -i '" + Data({{"name", "same"}}) + "'");
    });
  }
  for (std::thread& racer : racers) racer.join();
  // Exactly one of the six racing creates may succeed; every other one must be refused because the
  // name is already in use.
  EXPECT_EQ(std::ranges::count(outcomes, 0, &shell::Outcome::status), 1);
  for (const shell::Outcome& outcome : outcomes) {
    if (outcome.status != 0) {
      EXPECT_TRUE(outcome.out.starts_with("HSCL05DE ")) << outcome.out;
    }
  }
}

}  // namespace
}  // namespace vantrel::hmcsim
