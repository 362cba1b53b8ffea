// lshwres at system level: processors, memory, virtual I/O, slots and virtual switches.

#include <gtest/gtest.h>

#include <string>

#include "hmcsim/commands/console_test_fixture.h"

namespace vantrel::hmcsim {
namespace {

using testing::SystemsConsoleTest;

// vios1's assigned slot. Its description has no comma and prints bare, while
// feature_codes=EN1E,EN1F has one and is quoted whole.
constexpr const char* kAssignedSlot =
    "unit_phys_loc=U78D2.001.WZS0A1B,bus_id=16,phys_loc=C2,drc_index=21010010,lpar_name=vios1,"
    "lpar_id=1,slot_io_pool_id=none,description=PCIe3 4-Port 16Gb FC Adapter,"
    "\"feature_codes=EN1E,EN1F\",pci_vendor_id=FFFF,pci_device_id=FFFF,pci_subs_vendor_id=FFFF,"
    "pci_subs_device_id=FFFF,pci_class=FFFF,pci_revision_id=FF,bus_grouping=0,iop=0,"
    "parent_slot_drc_index=none,drc_name=U78D2.001.WZS0A1B-P1-C2,interposer_present=0,"
    "interposer_pcie=0\n";
// A free slot has no lpar_name attribute at all and prints lpar_id=none. Its description contains
// a comma, so that pair is quoted.
constexpr const char* kFreeSlot =
    "unit_phys_loc=U78D2.001.WZS0A1B,bus_id=19,phys_loc=C5,drc_index=21010013,lpar_id=none,"
    "slot_io_pool_id=none,\"description=Ethernet, 4-port\",feature_codes=none,pci_vendor_id=FFFF,"
    "pci_device_id=FFFF,pci_subs_vendor_id=FFFF,pci_subs_device_id=FFFF,pci_class=FFFF,"
    "pci_revision_id=FF,bus_grouping=0,iop=0,parent_slot_drc_index=none,"
    "drc_name=U78D2.001.WZS0A1B-P1-C5,interposer_present=0,interposer_pcie=0\n";

// The system-level layouts, including -r virtualio at sys level with no subtype, which prints the
// same row as --rsubtype eth.
TEST_F(SystemsConsoleTest, LshwresFullLayouts) {
  struct Case {
    const char* line;
    // A std::string member rather than const char*, so the slot case can join kAssignedSlot and
    // kFreeSlot into one expected output.
    std::string out;
  };
  for (const Case& c : {
           Case{"lshwres -r proc -m sys1 --level sys",
                "configurable_sys_proc_units=16.0,curr_avail_sys_proc_units=11.25,"
                "pend_avail_sys_proc_units=11.25,installed_sys_proc_units=20.0,"
                "deconfig_sys_proc_units=4.0,min_proc_units_per_virtual_proc=0.05,"
                "max_virtual_procs_per_lpar=64,max_procs_per_lpar=16,"
                "max_curr_virtual_procs_per_aixlinux_lpar=64,"
                "max_curr_virtual_procs_per_vios_lpar=64,max_curr_virtual_procs_per_os400_lpar=64,"
                "max_curr_procs_per_aixlinux_lpar=16,max_curr_procs_per_vios_lpar=16,"
                "max_curr_procs_per_os400_lpar=16,max_shared_proc_pools=64\n"},
           Case{"lshwres -r mem -m sys1 --level sys",
                "configurable_sys_mem=262144,curr_avail_sys_mem=131072,pend_avail_sys_mem=131072,"
                "installed_sys_mem=262144,deconfig_sys_mem=0,sys_firmware_mem=8192,"
                "mem_region_size=256,configurable_num_sys_huge_pages=0,"
                "curr_avail_num_sys_huge_pages=0,pend_avail_num_sys_huge_pages=0,"
                "max_num_sys_huge_pages=15,requested_num_sys_huge_pages=0,huge_page_size=16384,"
                "max_mem_pools=1,default_hpt_ratios=1:128,"
                "\"possible_hpt_ratios=1:32,1:64,1:128,1:256,1:512\"\n"},
           Case{"lshwres -r virtualio -m sys1 --level sys", "mac_prefix=0x8a5e12,max_vlans_per_port=20\n"},
           Case{"lshwres -r virtualio --rsubtype eth -m sys1 --level sys",
                "mac_prefix=0x8a5e12,max_vlans_per_port=20\n"},
           Case{"lshwres -r io -m sys1 --rsubtype slot", std::string(kAssignedSlot) + kFreeSlot},
           Case{"lshwres -r virtualio -m sys1 --rsubtype vswitch",
                "vswitch=ETHERNET0(Default),\"vlan_ids=1,100\"\n"
                "vswitch=VSW_BACKUP,vlan_ids=none\n"},
           // The MTMS form names the system as well as its name.
           Case{"lshwres -r virtualio -m 9009-22A*78C3200 --rsubtype vswitch -F vswitch",
                "ETHERNET0(Default)\nVSW_BACKUP\n"},
       }) {
    // The command line goes into the failure message so a failing case can be named.
    EXPECT_EQ(Out(c.line), c.out) << c.line;
  }
}

// -F prints only the values, in the order the names are written. Whatever separator joins the
// names (',', ':' or '/') also joins the values, so installed_sys_mem/mem_region_size gives
// 262144/256. --header first prints the name list exactly as given. Values containing commas stay
// quoted under -F as well.
TEST_F(SystemsConsoleTest, LshwresFieldLists) {
  struct Case {
    const char* line;
    const char* out;
  };
  for (const Case& c : {
           Case{"lshwres -r io -m sys1 --rsubtype slot -F drc_index,drc_name,description",
                "21010010,U78D2.001.WZS0A1B-P1-C2,PCIe3 4-Port 16Gb FC Adapter\n"
                "21010013,U78D2.001.WZS0A1B-P1-C5,\"Ethernet, 4-port\"\n"},
           // A free slot has no lpar_name: -F prints null for it.
           Case{"lshwres -r io -m sys1 --rsubtype slot -F "
                "drc_name,drc_index,description,lpar_name,lpar_id,bus_id,phys_loc,feature_codes",
                "U78D2.001.WZS0A1B-P1-C2,21010010,PCIe3 4-Port 16Gb FC Adapter,vios1,1,16,C2,"
                "\"EN1E,EN1F\"\n"
                "U78D2.001.WZS0A1B-P1-C5,21010013,\"Ethernet, 4-port\",null,none,19,C5,none\n"},
           Case{"lshwres -r io -m sys1 --rsubtype slot -F drc_index:lpar_name:feature_codes --header",
                "drc_index:lpar_name:feature_codes\n21010010:vios1:\"EN1E,EN1F\"\n"
                "21010013:null:none\n"},
           Case{"lshwres -r virtualio -m sys1 --rsubtype vswitch -F vswitch,vlan_ids",
                "ETHERNET0(Default),\"1,100\"\nVSW_BACKUP,none\n"},
           Case{"lshwres -r virtualio -m sys1 --rsubtype vswitch -F vlan_ids:vswitch --header",
                "vlan_ids:vswitch\n\"1,100\":ETHERNET0(Default)\nnone:VSW_BACKUP\n"},
           Case{"lshwres -r proc -m sys1 --level sys -F installed_sys_proc_units,"
                "configurable_sys_proc_units,curr_avail_sys_proc_units",
                "20.0,16.0,11.25\n"},
           Case{"lshwres -r mem -m sys1 --level sys -F installed_sys_mem/mem_region_size --header",
                "installed_sys_mem/mem_region_size\n262144/256\n"},
       }) {
    EXPECT_EQ(Out(c.line), c.out) << c.line;
  }
}

// sys2 has no slots. Plain, -F and --header forms all print only "No results were found." with
// status 0, and no header line.
TEST_F(SystemsConsoleTest, LshwresSystemWithoutSlotsHasNoResults) {
  for (const char* line : {"lshwres -r io -m sys2 --rsubtype slot",
                           "lshwres -r io -m sys2 --rsubtype slot -F drc_index,lpar_name",
                           "lshwres -r io -m sys2 --rsubtype slot -F drc_index --header"}) {
    const shell::Outcome outcome = Run(line);
    EXPECT_EQ(outcome.out, "No results were found.\n") << line;
    EXPECT_EQ(outcome.status, 0) << line;
  }
}

// Console errors go to stdout with an empty stderr. Usage errors put a reason on stderr followed
// by the usage text. The cases show that -r, -m, --level (for proc) and --rsubtype (for io) are
// each required.
TEST_F(SystemsConsoleTest, LshwresErrors) {
  struct Case {
    const char* line;
    const char* out;     // exact stdout; null for a usage error on stderr
    const char* reason;  // start of the usage error
  };
  for (const Case& c : {
           Case{"lshwres -r proc -m nosuch --level sys",
                "HSCL8012 The managed system nosuch was not found.\n", nullptr},
           Case{"lshwres -r io -m sys1 --rsubtype slot -F drc_index,lpar",
                "An invalid attribute was entered.  The invalid attribute is lpar.  Please correct "
                "your entry and retry the command.\n",
                nullptr},
           // The attribute is checked even when there is nothing to list.
           Case{"lshwres -r io -m sys2 --rsubtype slot -F bogus",
                "An invalid attribute was entered.  The invalid attribute is bogus.  Please "
                "correct your entry and retry the command.\n",
                nullptr},
           Case{"lshwres -m sys1 --level sys", nullptr, "A required option is missing: -r"},
           Case{"lshwres -r proc --level sys", nullptr, "A required option is missing: -m"},
           Case{"lshwres -r proc -m sys1", nullptr, "A required option is missing: --level"},
           Case{"lshwres -r io -m sys1", nullptr, "A required option is missing: --rsubtype"},
           Case{"lshwres -r disk -m sys1", nullptr, "An invalid resource type was entered: disk"},
           Case{"lshwres -r io -m sys1 --rsubtype slot --verbose", nullptr,
                "An invalid option was entered: --verbose"},
       }) {
    const shell::Outcome outcome = Run(c.line);
    // Every case here, console error or usage error, must exit with status 1.
    EXPECT_EQ(outcome.status, 1) << c.line;
    if (c.out != nullptr) {
      EXPECT_EQ(outcome.out, c.out) << c.line;
      // A console error writes nothing to stderr, so the usage text must not appear.
      EXPECT_EQ(outcome.err, "") << c.line;
    } else {
      EXPECT_EQ(outcome.out, "") << c.line;
      EXPECT_TRUE(outcome.err.starts_with(c.reason)) << c.line << "\n" << outcome.err;
      // The usage block follows the reason on a new line; finding its opening text confirms the
      // usage was attached.
      EXPECT_NE(outcome.err.find("\nUsage: lshwres -r io"), std::string::npos) << c.line;
    }
  }
}

}  // namespace
}  // namespace vantrel::hmcsim
