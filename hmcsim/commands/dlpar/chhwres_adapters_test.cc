// chhwres --rsubtype scsi|fc: virtual adapters added to and removed from running partitions,
// and mksyscfg -o save writing what a partition holds now into a profile.

#include <gtest/gtest.h>

#include <string>

#include "hmcsim/commands/console_test_fixture.h"

namespace vantrel::hmcsim {
namespace {

using testing::PartitionsConsoleTest;

// Runs over the partitions world. Its helpers read vios1's listings so each test can compare them
// before and after a line.
class DynamicAdaptersTest : public PartitionsConsoleTest {
 protected:
  // Gives one line per SCSI adapter of vios1 with its slot, type and partner, such as
  // "11,server,2,db 01,3". A partner left open reads "any" with an empty name.
  [[nodiscard]] std::string Vios1Scsi() const {
    return Out(
        "lshwres -r virtualio --rsubtype scsi -m sys1 --filter lpar_names=vios1 "
        "-F slot_num,adapter_type,remote_lpar_id,remote_lpar_name,remote_slot_num");
  }
  // The whole profile listing of vios1, compared to show that a dynamic change or a refused save
  // leaves the profiles alone.
  [[nodiscard]] std::string Vios1Profiles() const {
    return Out("lssyscfg -r prof -m sys1 --filter lpar_names=vios1");
  }
};

// The adds use both ways of naming the target (-p and --id) and both ways of naming the partner
// (ID and name). The listings then show each partner completed: slot 30, named by ID 2, lists the
// name db 01, and slot 31, named as db 01, lists ID 2.
TEST_F(DynamicAdaptersTest, AddsAndRemovesServerAdaptersOfTheRunningPartition) {
  const std::string profile = Vios1Profiles();
  EXPECT_EQ(Out("chhwres -r virtualio -m sys1 -o a -p vios1 --rsubtype scsi -s 30 "
                "-a \"adapter_type=server,remote_lpar_id=2,remote_slot_num=5\""),
            "");
  EXPECT_EQ(Out("chhwres -r virtualio -m sys1 -o a --id 1 --rsubtype fc -s 31 "
                "-a \"adapter_type=server,remote_lpar_name=db 01,remote_slot_num=6\""),
            "");
  // The new slot 30 lists after the existing slots 11 and 12, each with its own partner fields.
  EXPECT_EQ(Vios1Scsi(), "11,server,2,db 01,3\n12,server,any,,any\n30,server,2,db 01,5\n");
  EXPECT_EQ(Out("lshwres -r virtualio --rsubtype fc -m sys1 --filter lpar_names=vios1 "
                "-F slot_num,remote_lpar_id,remote_slot_num"),
            "21,2,4\n31,2,6\n");
  // A dynamic change leaves the profiles as they were.
  EXPECT_EQ(Vios1Profiles(), profile);

  // Removing slot 11 leaves the other two SCSI adapters as they were.
  EXPECT_EQ(Out("chhwres -r virtualio -m sys1 -o r -p vios1 --rsubtype scsi -s 11"), "");
  EXPECT_EQ(Vios1Scsi(), "12,server,any,,any\n30,server,2,db 01,5\n");
  EXPECT_EQ(Out("lshwres -r virtualio --rsubtype slot -m sys1 --filter lpar_names=vios1 "
                "-F next_avail_virtual_slot"),
            "3\n");

  // A client's WWPNs come from the hypervisor when -a gives none.
  EXPECT_EQ(Out("chhwres -r virtualio -m sys1 -o a -p \"db 01\" --rsubtype fc -s 9 "
                "-a \"adapter_type=client,remote_lpar_id=1,remote_slot_num=31\""),
            "");
  // Slot 9's pair lists beside slot 4's, quoted because it holds a comma.
  EXPECT_EQ(Out("lshwres -r virtualio --rsubtype fc -m sys1 --filter lpar_ids=2 -F slot_num,wwpns"),
            "4,\"c050760431670010,c050760431670011\"\n9,\"c050760002000900,c050760002000901\"\n");
  // A client's pair one by one, as our client writes it; a SCSI client of an ordinary
  // partition.
  EXPECT_EQ(Out("chhwres -r virtualio -m sys1 -o a -p \"db 01\" --rsubtype fc -s 10 "
                "-a \"adapter_type=client,remote_lpar_id=1,remote_slot_num=32,"
                "wwpn1=c0507604316700aa,wwpn2=c0507604316700ab\""),
            "");
  // A SCSI client on db 01, which is not a Virtual I/O Server; the host check applies only to
  // servers.
  EXPECT_EQ(Out("chhwres -r virtualio -m sys1 -o a -p \"db 01\" --rsubtype scsi -s 11 "
                "-a \"adapter_type=client,remote_lpar_id=1,remote_slot_num=12\""),
            "");
  // wwpn1 and wwpn2 come back as one pair in that order, and slot 10 keeps its remote slot 32.
  EXPECT_EQ(Out("lshwres -r virtualio --rsubtype fc -m sys1 --filter lpar_ids=2 "
                "-F slot_num,remote_slot_num,wwpns"),
            "4,21,\"c050760431670010,c050760431670011\"\n9,31,\"c050760002000900,"
            "c050760002000901\"\n10,32,\"c0507604316700aa,c0507604316700ab\"\n");
  // The new client in slot 11 lists vios1 as its partner name, filled in from remote_lpar_id=1.
  EXPECT_EQ(Out("lshwres -r virtualio --rsubtype scsi -m sys1 --filter lpar_ids=2 "
                "-F slot_num,adapter_type,remote_lpar_name,remote_slot_num"),
            "3,client,vios1,11\n11,client,vios1,12\n");
}

// Each refused line must return status 1 and leave both vios1's SCSI adapters and every Fibre
// Channel adapter of sys1 as they were.
TEST_F(DynamicAdaptersTest, RefusalsChangeNothing) {
  struct Case {
    const char* line;
    const char* out;  // stdout, or null when the refusal is on stderr
    const char* err;  // the start of stderr
  };
  // Errors from reading the line or finding the target go to stdout with an empty stderr. Refusals
  // from the add or remove itself come on stderr under an HSCL294C (add) or HSCL294D (remove)
  // heading.
  for (const Case& c : {
           // Not active: no RMC connection, so no dynamic change at all.
           Case{"chhwres -r virtualio -m sys1 -o a --id 3 --rsubtype scsi -s 5 "
                "-a adapter_type=server",
                "HSCL2957 There is currently no RMC connection between the management console "
                "and the partition a\\b$c`d e. The partition must be active for dynamic "
                "changes.\n",
                ""},
           Case{"chhwres -r virtualio -m sys1 -o a -p vios1 --rsubtype scsi -s 11 "
                "-a adapter_type=server",
                nullptr,
                "HSCL294C DLPAR ADD Virtual I/O resources failed: \n The virtual slot 11 of "
                "partition vios1 is already in use.\n"},
           Case{"chhwres -r virtualio -m sys1 -o a -p vios1 --rsubtype fc -s 2 "
                "-a adapter_type=server,remote_lpar_id=2,remote_slot_num=4",
                nullptr,
                "HSCL294C DLPAR ADD Virtual I/O resources failed: \n The virtual slot "
                "2 of"},
           Case{"chhwres -r virtualio -m sys1 -o a -p vios1 --rsubtype scsi -s 200 "
                "-a adapter_type=server",
                nullptr,
                "HSCL294C DLPAR ADD Virtual I/O resources failed: \n The virtual slot number "
                "200 is not valid: partition vios1 has 200 virtual slots.\n"},
           Case{"chhwres -r virtualio -m sys1 -o a -p vios1 --rsubtype scsi -s 40 "
                "-a adapter_type=server,remote_lpar_id=9,remote_slot_num=3",
                nullptr,
                "HSCL294C DLPAR ADD Virtual I/O resources failed: \n The partition with ID 9 "
                "was not found.\n"},
           Case{"chhwres -r virtualio -m sys1 -o a -p vios1 --rsubtype scsi -s 40 "
                "-a \"adapter_type=server,remote_lpar_name=nosuch\"",
                nullptr,
                "HSCL294C DLPAR ADD Virtual I/O resources failed: \n The partition "
                "named nosuch was not found.\n"},
           // The slot holds an adapter, but not one of this kind.
           Case{"chhwres -r virtualio -m sys1 -o r -p vios1 --rsubtype scsi -s 21", nullptr,
                "HSCL294D DLPAR REMOVE Virtual I/O resources failed: \n There is no virtual "
                "SCSI adapter in virtual slot 21 of partition vios1.\n"},
           Case{"chhwres -r virtualio -m sys1 -o r -p vios1 --rsubtype fc -s 50", nullptr,
                "HSCL294D DLPAR REMOVE Virtual I/O resources failed: \n There is no virtual "
                "Fibre Channel adapter"},
           Case{"chhwres -r virtualio -m sys1 -o a -p nosuch --rsubtype scsi -s 40 "
                "-a adapter_type=server",
                "HSCL8012 The partition named nosuch was not found.\n", ""},
           Case{"chhwres -r virtualio -m nosuch -o r --id 1 --rsubtype scsi -s 11",
                "HSCL8012 The managed system nosuch was not found.\n", ""},
           Case{"chhwres -r virtualio -m sys1 -o a -p vios1 --rsubtype scsi -s 40 "
                "-a remote_lpar_id=2",
                "HSCL3411 Attributes required for this operation are missing.  The missing "
                "attributes are adapter_type\n",
                ""},
           // Either end of a Fibre Channel pair names its partner.
           Case{"chhwres -r virtualio -m sys1 -o a -p vios1 --rsubtype fc -s 40 "
                "-a adapter_type=server",
                "HSCL3411 Attributes required for this operation are missing.  The missing "
                "attributes are remote_lpar_id,remote_slot_num\n",
                ""},
           Case{"chhwres -r virtualio -m sys1 -o a -p vios1 --rsubtype scsi -s 40 "
                "-a adapter_type=server,vlan=3",
                "An invalid attribute was entered.  The invalid attribute is vlan.  Please "
                "correct your entry and retry the command.\n",
                ""},
           Case{"chhwres -r virtualio -m sys1 -o a -p vios1 --rsubtype scsi -s 40 "
                "-a adapter_type=both",
                "HSCL3410 The value both is not valid for the attribute adapter_type.\n", ""},
           // Only a Virtual I/O Server serves storage.
           Case{"chhwres -r virtualio -m sys1 -o a -p \"db 01\" --rsubtype scsi -s 12 "
                "-a adapter_type=server",
                nullptr,
                "HSCL294C DLPAR ADD Virtual I/O resources failed: \n A virtual SCSI server "
                "adapter cannot be added to partition db 01, which is not a Virtual I/O "
                "Server.\n"},
           Case{"chhwres -r virtualio -m sys1 -o a -p \"db 01\" --rsubtype fc -s 12 "
                "-a adapter_type=client,remote_lpar_id=1,remote_slot_num=31,wwpn1=xyz,"
                "wwpn2=c050760431670011",
                "HSCL3410 The value xyz,c050760431670011 is not valid for the attribute "
                "wwpns.\n",
                ""},
       }) {
    // The snapshots are taken before each line, so each case is checked against the state the
    // earlier cases left.
    const std::string scsi = Vios1Scsi();
    const std::string fc = Out("lshwres -r virtualio --rsubtype fc -m sys1");
    const shell::Outcome outcome = Run(c.line);
    EXPECT_EQ(outcome.status, 1) << c.line;
    EXPECT_EQ(outcome.out, c.out == nullptr ? "" : c.out) << c.line;
    // stderr is matched only by its start, so a case can give just the beginning of a message, as
    // the fc slot 2 and fc slot 50 cases do.
    EXPECT_TRUE(outcome.err.starts_with(c.err)) << c.line << "\n" << outcome.err;
    EXPECT_EQ(Vios1Scsi(), scsi) << c.line;
    EXPECT_EQ(Out("lshwres -r virtualio --rsubtype fc -m sys1"), fc) << c.line;
  }
  // Malformed lines: no -s, a slot that is not a number, no target, both -p and --id with no -a,
  // and -o m, which storage adapters do not take.
  for (const char* line : {
           "chhwres -r virtualio -m sys1 -o a -p vios1 --rsubtype scsi -a adapter_type=server",
           "chhwres -r virtualio -m sys1 -o a -p vios1 --rsubtype scsi -s x",
           "chhwres -r virtualio -m sys1 -o a --rsubtype scsi -s 40 -a adapter_type=server",
           "chhwres -r virtualio -m sys1 -o a -p vios1 --id 1 --rsubtype scsi -s 40",
           "chhwres -r virtualio -m sys1 -o m -p vios1 --rsubtype scsi -s 40",
       }) {
    const shell::Outcome outcome = Run(line);
    EXPECT_EQ(outcome.status, 1) << line;
    // The usage follows a message line, so it is searched for after a line end rather than at the
    // start of stderr.
    EXPECT_NE(outcome.err.find("\nUsage: chhwres"), std::string::npos) << line << outcome.err;
  }
}

// mksyscfg -o save writes what the partition holds now, including a dynamic add, into a profile.
TEST_F(DynamicAdaptersTest, SavesTheCurrentConfigurationIntoAProfile) {
  EXPECT_EQ(Out("chhwres -r virtualio -m sys1 -o a -p vios1 --rsubtype scsi -s 30 "
                "-a \"adapter_type=server,remote_lpar_id=2,remote_slot_num=5\""),
            "");
  // One slash-separated entry per adapter, commas between the entries, the whole list quoted. Slot
  // 30's entry comes from the add above.
  const std::string saved_scsi =
      "\"11/server/2/db 01/3/0,12/server/any//any/0,"
      "30/server/2/db 01/5/0\"";

  // An existing profile is overwritten only when told to.
  const std::string before = Vios1Profiles();
  // Without --force an existing profile name is refused on stdout, and the profiles stay as they
  // were.
  const shell::Outcome refused = Run("mksyscfg -r prof -m sys1 -o save -p vios1 -n default");
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.out,
            "HSCL05F0 Partition vios1 already has a profile named default. Use the "
            "--force option to overwrite it.\n");
  EXPECT_EQ(Vios1Profiles(), before);

  // With --force the default profile is overwritten in place.
  EXPECT_EQ(Out("mksyscfg -r prof -m sys1 -o save -p vios1 -n default --force"), "");
  // The adapter lists now hold the dynamic change; settings the partition does not hold
  // (connection monitoring) stay the profile's.
  EXPECT_EQ(Out("lssyscfg -r prof -m sys1 --filter lpar_names=vios1 "
                "-F name,virtual_scsi_adapters,conn_monitoring,max_virtual_slots"),
            "default," + saved_scsi + ",1,200\n");

  // A new name makes a new profile beside the others.
  EXPECT_EQ(Out("mksyscfg -r prof -m sys1 -o save --id 2 -n \"after change\""), "");
  // The new profile is listed after partition 2's two existing ones and carries the same io_slots
  // and desired_mem as db normal.
  EXPECT_EQ(Out("lssyscfg -r prof -m sys1 --filter lpar_ids=2 -F name,io_slots,desired_mem"),
            "db normal,21010010/none/1,16384\ndb small,none,4096\n"
            "after change,21010010/none/1,16384\n");

  // Refused saves: a partition that is not activated, an unknown name, an unknown ID, and a
  // 32-character name (three runs of ten letters plus "12"), one more than the 31 the message
  // allows.
  for (const auto& [line, out] : {
           std::pair{"mksyscfg -r prof -m sys1 -o save --id 3 -n x",
                     "HSCL05EB The current configuration of partition a\\b$c`d e cannot be saved "
                     "because the partition is in the Not Activated state.\n"},
           std::pair{"mksyscfg -r prof -m sys1 -o save -p nosuch -n x",
                     "HSCL8012 The partition named nosuch was not found.\n"},
           std::pair{"mksyscfg -r prof -m sys1 -o save --id 9 -n x",
                     "HSCL8012 The partition with ID 9 was not found.\n"},
           std::pair{"mksyscfg -r prof -m sys1 -o save -p vios1 "
                     "-n abcdefghijabcdefghijabcdefghij12",
                     "HSCL059F The profile name abcdefghijabcdefghijabcdefghij12 cannot be empty "
                     "or longer than 31 characters.\n"},
       }) {
    // The whole profile listing of sys1 is compared before and after, so no refusal may leave a
    // partial profile.
    const std::string profiles = Out("lssyscfg -r prof -m sys1");
    const shell::Outcome outcome = Run(line);
    EXPECT_EQ(outcome.status, 1) << line;
    EXPECT_EQ(outcome.out, out) << line;
    EXPECT_EQ(Out("lssyscfg -r prof -m sys1"), profiles) << line;
  }
  // A line missing -n, a line missing a target, and a line with -o copy must each fail with
  // mksyscfg's usage.
  for (const char* line :
       {"mksyscfg -r prof -m sys1 -o save -p vios1", "mksyscfg -r prof -m sys1 -o save -n x",
        "mksyscfg -r prof -m sys1 -o copy -p vios1 -n x"}) {
    const shell::Outcome outcome = Run(line);
    EXPECT_EQ(outcome.status, 1) << line;
    EXPECT_NE(outcome.err.find("\nUsage: mksyscfg"), std::string::npos) << line << outcome.err;
  }
}

}  // namespace
}  // namespace vantrel::hmcsim
