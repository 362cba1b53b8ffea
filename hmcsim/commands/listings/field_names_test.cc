// -F on every listing the console has: the names of its resource type are accepted, any other
// name is the console's invalid-attribute message (stdout, exit 1), even when it is valid for
// another resource type or only a name of the console's REST API.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hmcsim/commands/console_test_fixture.h"

namespace vantrel::hmcsim {
namespace {

using testing::PartitionsConsoleTest;

// Both tests walk the same rows, so a listing added here is checked for both the names it accepts
// and those it refuses.
struct Listing {
  const char* line;                  // without -F
  const char* fields;                // names the resource type has
  const char* out;                   // what -F with them prints
  // Each is a name the console accepts somewhere else, such as curr_mem, which the lpar-level
  // memory listing takes but the sys-level one must refuse.
  std::vector<const char*> foreign;  // names it does not have
};

// A function-local static builds the rows once, and both tests share them by reference.
const std::vector<Listing>& Listings() {
  // The expected outputs show the -F format: values joined by commas, one line per row, an empty
  // value as nothing and an unassigned slot's partition as null; a value holding a newline, as
  // from lshmc -V and -v, is quoted, while a name with a space such as db 01 is not.
  static const std::vector<Listing> kListings = {
      {"lssyscfg -r sys -m sys1",
       "name,state,ipaddr_secondary",
       "sys1,Operating,\n",
       {"sys_type", "primary_ipaddr", "secondary_ipaddr", "rmc_state", "rmc_ipaddr"}},
      {"lssyscfg -r lpar -m sys1 --filter lpar_ids=2",
       "name,boot_mode,rmc_state",
       "db 01,norm,active\n",
       {"mem_mode", "lpar_type"}},
      {"lssyscfg -r prof -m sys1 --filter lpar_ids=2",
       "name,mem_mode,proc_mode",
       "db normal,ded,shared\ndb small,ded,shared\n",
       {"curr_proc_mode"}},
      {"lshwres -r proc -m sys1 --level sys", "max_shared_proc_pools", "64\n", {"curr_proc_units"}},
      {"lshwres -r mem -m sys1 --level sys",
       "mem_region_size,huge_page_size",
       "256,16384\n",
       {"curr_mem"}},
      {"lshwres -r proc -m sys1 --level lpar --filter lpar_ids=2",
       "lpar_name,curr_proc_mode,curr_sharing_mode",
       "db 01,shared,cap\n",
       {"proc_mode"}},
      {"lshwres -r mem -m sys1 --level lpar --filter lpar_ids=1",
       "lpar_name,curr_mem,mem_mode",
       "vios1,4096,ded\n",
       {"desired_mem"}},
      {"lshwres -r virtualio -m sys1 --level sys", "max_vlans_per_port", "20\n", {"vlan_ids"}},
      {"lshwres -r virtualio --rsubtype eth -m sys1 --level sys",
       "mac_prefix",
       "0x8a5e12\n",
       {"vswitch"}},
      {"lshwres -r virtualio --rsubtype eth -m sys1 --level lpar",
       "lpar_name,slot_num,vswitch",
       "vios1,2,ETHERNET0\ndb 01,2,ETHERNET0\nibmi,2,ETHERNET0\n",
       {"switch_name"}},
      {"lshwres -r virtualio --rsubtype fc -m sys1 --level lpar",
       "lpar_name,slot_num,adapter_type",
       "vios1,21,server\ndb 01,4,client\n",
       {"wwpn"}},
      {"lshwres -r virtualio --rsubtype scsi -m sys1",
       "lpar_name,slot_num,remote_slot_num",
       "vios1,11,3\nvios1,12,any\ndb 01,3,11\n",
       {"wwpns"}},
      {"lshwres -r virtualio --rsubtype serial -m sys1 --filter lpar_ids=2",
       "lpar_name,slot_num,supports_hmc",
       "db 01,0,1\ndb 01,1,1\n",
       {"port_vlan_id"}},
      {"lshwres -r virtualio --rsubtype vnic -m sys1 --level lpar",
       "lpar_name,slot_num,port_vlan_id",
       "ibmi,3,300\n",
       {"vswitch"}},
      // Nothing to list: the names are still checked first.
      {"lshwres -r virtualio --rsubtype virtualopti -m sys1",
       "lpar_name,slot_num",
       "No results were found.\n",
       {"bogus"}},
      {"lshwres -r virtualio --rsubtype slot -m sys1 --filter lpar_ids=4",
       "lpar_name,next_avail_virtual_slot",
       "ibmi,none\n",
       {"drc_index"}},
      {"lshwres -r io --rsubtype slot -m sys1",
       "drc_index,lpar_name",
       "21010010,db 01\n21010013,null\n",
       {"slot_num"}},
      {"lshwres -r virtualio --rsubtype vswitch -m sys1",
       "vswitch,vlan_ids",
       "ETHERNET0(Default),1\n",
       {"switch_id", "switch_name", "switch_mode"}},
      {"lshmc -V", "base_version", "\"V9R1\n\"\n", {"hostname"}},
      {"lshmc -n", "hostname,domain", "hmc9,\n", {"version"}},
      {"lshmc -v",
       "vpd",
       "\"*FC ????????\n*VC 20.0\n*N2 Wed May 01 08:03:04 UTC 2024\n*FC ????????\n"
       "*DS Hardware Management Console\n*TM 7063-CR1\n*SE ABC1234\n*MN IBM\n*PN N/A\n"
       "*SZ 33464020992\n*OS Embedded Operating Systems\n*NA \n*FC ????????\n"
       "*DS Platform Firmware\n*RM V9R1M941.2004200914\n\"\n",
       {"hostname"}},
  };
  return kListings;
}

// Every listing must accept its own names with exit 0, the exact expected stdout and nothing on
// stderr.
TEST_F(PartitionsConsoleTest, EveryListingTakesTheNamesOfItsResourceType) {
  for (const Listing& listing : Listings()) {
    // -F goes after the listing's other options, since the rows are written without it.
    const std::string line = fmt::format("{} -F {}", listing.line, listing.fields);
    const shell::Outcome outcome = Run(line);
    EXPECT_EQ(outcome.status, 0) << line << "\n" << outcome.out << outcome.err;
    // The output is compared whole, so both the order of rows and the order of fields must match.
    EXPECT_EQ(outcome.out, listing.out) << line;
    EXPECT_EQ(outcome.err, "") << line;
  }
}

// Each foreign name is tried in its own command, so a listing that accepted any one of them fails
// on that name.
TEST_F(PartitionsConsoleTest, EveryListingRefusesNamesItsResourceTypeLacks) {
  for (const Listing& listing : Listings()) {
    for (const char* foreign : listing.foreign) {
      // After valid names, so that the message must name the one that is wrong.
      const std::string line = fmt::format("{} -F {},{}", listing.line, listing.fields, foreign);
      const shell::Outcome outcome = Run(line);
      // Exit 1 even though the same listing succeeds without the foreign name.
      EXPECT_EQ(outcome.status, 1) << line;
      // The message is matched exactly, including the two spaces after each period and the
      // trailing newline.
      EXPECT_EQ(outcome.out, fmt::format("An invalid attribute was entered.  The invalid "
                                         "attribute is {}.  Please correct your entry and retry "
                                         "the command.\n",
                                         foreign))
          << line;
      // Unlike usage errors, the invalid-attribute message leaves stderr empty.
      EXPECT_EQ(outcome.err, "") << line;
    }
  }
}

}  // namespace
}  // namespace vantrel::hmcsim
