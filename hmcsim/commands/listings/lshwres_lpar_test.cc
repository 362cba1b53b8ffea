// lshwres at partition level: virtual adapters by subtype, virtual slots, processors and
// memory.

#include <gtest/gtest.h>

#include <string>

#include "hmcsim/commands/console_test_fixture.h"

namespace vantrel::hmcsim {
namespace {

using testing::PartitionsConsoleTest;

// Each case pins the whole default listing of one subtype: the attribute order, the columns that
// belong to that subtype, and the quoting. A value that contains a comma, such as
// addl_vlan_ids=3,4,5 or wwpns, is wrapped in double quotes together with its name. An empty
// value, such as addl_vlan_ids=, is not quoted.
TEST_F(PartitionsConsoleTest, LshwresVirtualAdapterLayouts) {
  struct Case {
    const char* line;
    const char* out;
  };
  // With no filter, only partitions that have an adapter of the subtype give lines, and the
  // expected lines follow partition ID order. For eth, ID 3 is absent; for scsi, ID 4 is absent
  // and vios1 has two lines, one per slot.
  for (const Case& c : {
           // trunk_priority only for a trunk adapter; the MAC is the system's prefix, the
           // partition ID and the slot.
           Case{"lshwres -r virtualio --rsubtype eth -m sys1 --level lpar",
                "lpar_name=vios1,lpar_id=1,slot_num=2,state=1,is_required=1,is_trunk=1,"
                "trunk_priority=1,ieee_virtual_eth=1,port_vlan_id=1,vswitch=ETHERNET0,"
                "\"addl_vlan_ids=100,200\",mac_addr=8A5E12001002,allowed_os_mac_addrs=all,"
                "qos_priority=none\n"
                "lpar_name=db 01,lpar_id=2,slot_num=2,state=1,is_required=1,is_trunk=0,"
                "ieee_virtual_eth=1,port_vlan_id=1,vswitch=ETHERNET0,\"addl_vlan_ids=3,4,5\","
                "mac_addr=8A5E12002002,allowed_os_mac_addrs=all,qos_priority=none\n"
                "lpar_name=ibmi,lpar_id=4,slot_num=2,state=1,is_required=0,is_trunk=0,"
                "ieee_virtual_eth=0,port_vlan_id=100,vswitch=ETHERNET0,addl_vlan_ids=,"
                "mac_addr=8A5E12004002,allowed_os_mac_addrs=all,qos_priority=none\n"},
           Case{"lshwres -r virtualio --rsubtype scsi -m sys1",
                "lpar_name=vios1,lpar_id=1,slot_num=11,state=1,is_required=0,adapter_type=server,"
                "remote_lpar_id=2,remote_lpar_name=db 01,remote_slot_num=3\n"
                "lpar_name=vios1,lpar_id=1,slot_num=12,state=1,is_required=0,adapter_type=server,"
                "remote_lpar_id=any,remote_lpar_name=,remote_slot_num=any\n"
                "lpar_name=db 01,lpar_id=2,slot_num=3,state=1,is_required=1,adapter_type=client,"
                "remote_lpar_id=1,remote_lpar_name=vios1,remote_slot_num=11\n"},
           Case{"lshwres -r virtualio --rsubtype fc -m sys1 --level lpar",
                "lpar_name=vios1,lpar_id=1,slot_num=21,adapter_type=server,state=1,is_required=0,"
                "remote_lpar_id=2,remote_lpar_name=db 01,remote_slot_num=4\n"
                "lpar_name=db 01,lpar_id=2,slot_num=4,adapter_type=client,state=1,is_required=1,"
                "remote_lpar_id=1,remote_lpar_name=vios1,remote_slot_num=21,"
                "\"wwpns=c050760431670010,c050760431670011\"\n"},
           // A partition that is not active still has its adapters, not in use.
           Case{R"(lshwres -r virtualio --rsubtype serial -m sys1 --filter "lpar_ids=3")",
                "lpar_name=a\\b$c`d e,lpar_id=3,slot_num=0,state=0,is_required=1,"
                "connect_status=unavailable,adapter_type=server,supports_hmc=1,"
                "remote_lpar_id=any,remote_lpar_name=,remote_slot_num=any\n"
                "lpar_name=a\\b$c`d e,lpar_id=3,slot_num=1,state=0,is_required=1,"
                "connect_status=unavailable,adapter_type=server,supports_hmc=1,"
                "remote_lpar_id=any,remote_lpar_name=,remote_slot_num=any\n"},
           Case{"lshwres -r virtualio --rsubtype vnic -m sys1 --filter lpar_names=ibmi",
                "lpar_name=ibmi,lpar_id=4,slot_num=3,desired_mode=ded,curr_mode=ded,"
                "auto_priority_failover=0,port_vlan_id=300,pvid_priority=0,allowed_vlan_ids=all,"
                "mac_addr=8A5E12004003,allowed_os_mac_addrs=all,is_required=0,"
                "backing_devices=none\n"},
           Case{"lshwres -r virtualio --rsubtype slot -m sys1 --level lpar",
                "lpar_name=vios1,lpar_id=1,curr_max_virtual_slots=200,pend_max_virtual_slots=200,"
                "next_avail_virtual_slot=3\n"
                "lpar_name=db 01,lpar_id=2,curr_max_virtual_slots=20,pend_max_virtual_slots=20,"
                "next_avail_virtual_slot=5\n"
                "lpar_name=a\\b$c`d e,lpar_id=3,curr_max_virtual_slots=10,"
                "pend_max_virtual_slots=10,next_avail_virtual_slot=2\n"
                "lpar_name=ibmi,lpar_id=4,curr_max_virtual_slots=4,pend_max_virtual_slots=4,"
                "next_avail_virtual_slot=none\n"},
       }) {
    // Putting the command line in the failure message shows which case failed inside the loop.
    EXPECT_EQ(Out(c.line), c.out) << c.line;
  }
}

// The slot numbers per subtype, as our client collects them to find a free slot.
TEST_F(PartitionsConsoleTest, LshwresSlotNumbersPerSubtype) {
  struct Case {
    const char* subtype;
    const char* lpar;  // as written inside the filter's double quotes
    const char* out;
  };
  // The lpar text sits inside the filter's double quotes, so R"(a\\b\$c\`d e)" selects the
  // partition listed as a\b$c`d e. Its serial slots 0 and 1 match the layout test. A subtype the
  // partition has no adapter of prints "No results were found." instead of empty output.
  for (const Case& c : {
           // db 01's slot numbers here (eth 2, fc 4, scsi 3) agree with
           // LshwresVirtualAdapterLayouts, so adapter data changes must keep both tests in step.
           Case{"eth", "db 01", "2\n"},
           Case{"fc", "db 01", "4\n"},
           Case{"scsi", "db 01", "3\n"},
           Case{"serial", "db 01", "0\n1\n"},
           Case{"vnic", "db 01", "No results were found.\n"},
           Case{"virtualopti", "db 01", "No results were found.\n"},
           Case{"scsi", "vios1", "11\n12\n"},
           Case{"vnic", "ibmi", "3\n"},
           Case{"eth", R"(a\\b\$c\`d e)", "No results were found.\n"},
           Case{"serial", R"(a\\b\$c\`d e)", "0\n1\n"},
       }) {
    // The space in "db 01" is why the filter is quoted. -F slot_num prints one bare value per
    // line, with no attribute name.
    const std::string line = std::string("lshwres -r virtualio --rsubtype ") + c.subtype +
                             " -m sys1 --filter \"lpar_names=" + c.lpar + "\" -F slot_num";
    EXPECT_EQ(Out(line), c.out) << line;
  }
}

TEST_F(PartitionsConsoleTest, LshwresNextAvailableVirtualSlot) {
  struct Case {
    const char* filter;
    const char* out;
  };
  // db 01 uses slot 0 and slot 1 (serial), slot 2 (eth), slot 3 (scsi) and slot 4 (fc), so its
  // first free slot is 5. ibmi has curr_max_virtual_slots=4, and slots 2 and 3 hold its eth and
  // vnic adapters. For "lpar_ids=2,1" the output is 3 then 5: vios1 (ID 1) comes before db 01 (ID
  // 2), so lines follow partition order, not the order written in the filter.
  for (const Case& c : {
           // Gaps below the highest used slot are handed out first.
           Case{"lpar_names=vios1", "3\n"},
           Case{"lpar_names=db 01", "5\n"},
           Case{R"(lpar_names=a\\b\$c\`d e)", "2\n"},
           // Every slot below max_virtual_slots taken.
           Case{"lpar_names=ibmi", "none\n"},
           Case{"lpar_ids=2,1", "3\n5\n"},
       }) {
    const std::string line = std::string("lshwres -r virtualio --rsubtype slot -m sys1 ") +
                             "--filter \"" + c.filter +
                             "\" --level lpar -F next_avail_virtual_slot";
    EXPECT_EQ(Out(line), c.out) << line;
  }
}

// Shared-mode partitions carry units, pool ID and uncap weight; dedicated ones omit them. -F on an
// attribute a record lacks (curr_proc_units for dedicated ibmi) prints null rather than failing. A
// partition that is not active reads 0.0 units, 0 procs and 0 memory but keeps its mode.
TEST_F(PartitionsConsoleTest, LshwresPartitionProcessorsAndMemory) {
  struct Case {
    const char* line;
    const char* out;
  };
  // The -F list in the lpar_name:curr_mem:run_mem case uses ':' between names, and the same ':'
  // separates the printed values. sys2 has no partitions, so a plain listing of it reports no
  // results.
  for (const Case& c : {
           Case{"lshwres -r proc -m sys1 --level lpar --filter lpar_names=vios1",
                "lpar_name=vios1,lpar_id=1,curr_shared_proc_pool_id=0,curr_proc_mode=shared,"
                "curr_min_proc_units=0.5,curr_proc_units=1.0,curr_max_proc_units=2.0,"
                "curr_min_procs=1,curr_procs=2,curr_max_procs=2,curr_sharing_mode=uncap,"
                "curr_uncap_weight=128,pend_shared_proc_pool_id=0,pend_proc_mode=shared,"
                "pend_min_proc_units=0.5,pend_proc_units=1.0,pend_max_proc_units=2.0,"
                "pend_min_procs=1,pend_procs=2,pend_max_procs=2,pend_sharing_mode=uncap,"
                "pend_uncap_weight=128,run_proc_units=1.0,run_procs=2,run_uncap_weight=128\n"},
           // Dedicated processors: no units, weight or pool.
           Case{"lshwres -r proc -m sys1 --level lpar --filter lpar_names=ibmi",
                "lpar_name=ibmi,lpar_id=4,curr_proc_mode=ded,curr_min_procs=1,curr_procs=2,"
                "curr_max_procs=4,curr_sharing_mode=share_idle_procs,pend_proc_mode=ded,"
                "pend_min_procs=1,pend_procs=2,pend_max_procs=4,"
                "pend_sharing_mode=share_idle_procs,run_procs=2\n"},
           // Not activated: nothing assigned.
           Case{"lshwres -r proc -m sys1 --level lpar --filter lpar_ids=3 -F curr_proc_units,"
                "curr_procs,run_proc_units,curr_proc_mode",
                "0.0,0,0.0,shared\n"},
           Case{"lshwres -r proc -m sys1 --level lpar --filter lpar_names=ibmi -F curr_proc_units",
                "null\n"},
           Case{"lshwres -r mem -m sys1 --level lpar --filter \"lpar_names=db 01\"",
                "lpar_name=db 01,lpar_id=2,curr_min_mem=4096,curr_mem=16384,curr_max_mem=32768,"
                "pend_min_mem=4096,pend_mem=16384,pend_max_mem=32768,run_min_mem=4096,"
                "run_mem=16384,curr_min_num_huge_pages=0,curr_num_huge_pages=0,"
                "curr_max_num_huge_pages=0,pend_min_num_huge_pages=0,pend_num_huge_pages=0,"
                "pend_max_num_huge_pages=0,run_num_huge_pages=0,mem_mode=ded,"
                "curr_hpt_ratio=1:128\n"},
           // A Virtual I/O Server has no huge pages.
           Case{"lshwres -r mem -m sys1 --level lpar --filter lpar_names=vios1",
                "lpar_name=vios1,lpar_id=1,curr_min_mem=2048,curr_mem=4096,curr_max_mem=8192,"
                "pend_min_mem=2048,pend_mem=4096,pend_max_mem=8192,run_min_mem=2048,"
                "run_mem=4096,mem_mode=ded,curr_hpt_ratio=1:128\n"},
           Case{"lshwres -r mem -m sys1 --level lpar -F lpar_name:curr_mem:run_mem",
                "vios1:4096:4096\ndb 01:16384:16384\na\\b$c`d e:0:0\nibmi:16384:16384\n"},
           Case{"lshwres -r mem -m sys2 --level lpar", "No results were found.\n"},
       }) {
    // The command line goes into the failure message to identify the failing case.
    EXPECT_EQ(Out(c.line), c.out) << c.line;
  }
}

// A filter naming an unknown partition, or an invalid -F attribute, is reported on stdout with
// status 1. An unknown subtype or filter name is a usage error on stderr. The "not found" text
// differs for names and IDs.
TEST_F(PartitionsConsoleTest, LshwresPartitionErrors) {
  struct Case {
    const char* line;
    const char* out;     // exact stdout; null for a usage error on stderr
    const char* reason;  // start of the usage error
  };
  for (const Case& c : {
           Case{"lshwres -r virtualio --rsubtype slot -m sys1 --level lpar "
                "--filter lpar_names=nosuch -F next_avail_virtual_slot",
                "HSCL8012 The partition named nosuch was not found.\n", nullptr},
           Case{"lshwres -r virtualio --rsubtype eth -m sys1 --filter lpar_names=nosuch "
                "-F slot_num",
                "HSCL8012 The partition named nosuch was not found.\n", nullptr},
           Case{"lshwres -r proc -m sys1 --level lpar --filter lpar_ids=7",
                "HSCL8012 The partition with ID 7 was not found.\n", nullptr},
           Case{"lshwres -r virtualio --rsubtype scsi -m sys1 -F slot_num,bogus",
                "An invalid attribute was entered.  The invalid attribute is bogus.  Please "
                "correct your entry and retry the command.\n",
                nullptr},
           Case{"lshwres -r virtualio --rsubtype optical -m sys1", nullptr,
                "An invalid resource subtype was entered: optical"},
           Case{"lshwres -r mem -m sys1 --level lpar --filter profile_names=x", nullptr,
                "An invalid filter was entered: profile_names"},
       }) {
    // Run returns the full outcome, because these cases check status and stderr, not only stdout.
    const shell::Outcome outcome = Run(c.line);
    EXPECT_EQ(outcome.status, 1) << c.line;
    if (c.out != nullptr) {
      EXPECT_EQ(outcome.out, c.out) << c.line;
    } else {
      EXPECT_EQ(outcome.out, "") << c.line;
      // Only the start is compared, because more text follows the reason on stderr.
      EXPECT_TRUE(outcome.err.starts_with(c.reason)) << c.line << "\n" << outcome.err;
    }
  }
}

}  // namespace
}  // namespace vantrel::hmcsim
