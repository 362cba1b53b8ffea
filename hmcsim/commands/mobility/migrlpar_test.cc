// migrlpar: validations and their refusals, moves that complete, fail or are stopped, and
// what the console then shows of them.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "hmcsim/commands/mobility/mobility_test_world.h"

namespace vantrel::hmcsim::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

// Every refusal of a validation, answered the same by a move, which then changes nothing.
TEST_F(InstantMoves, RefusalsOfValidationsAndMoves) {
  const struct {
    std::string options;  // after "migrlpar -o X"
    std::string answer;   // a line of the answer
  } cases[] = {
      {"-m nope -t dst -p \"web 01\"", "HSCL8012 The managed system nope was not found.\n"},
      {"-m src -t nope -p \"web 01\"", "HSCL8012 The managed system nope was not found.\n"},
      {"-m src -t dst -p ghost", "HSCL8012 The partition named ghost was not found.\n"},
      {"-m src -t src -p \"web 01\"",
       "HSCLA2C2 The source and destination managed systems must be different.\n"},
      {"-m src -t off -p \"web 01\"", "HSCLA2C3 The managed system off is not in the Operating"},
      {"-m src -t nomove -p \"web 01\"",
       "HSCLA2C6 The managed system nomove does not support active partition mobility."},
      // A partition that is not activated moves inactive, so the inactive capability counts.
      {"-m src -t nomove -p idle",
       "HSCLA2C6 The managed system nomove does not support inactive partition mobility."},
      {"-m src -t dst -p vios1", "HSCLA2C4 The partition vios1 is a Virtual I/O Server"},
      {"-m src -t dst -p locked", "HSCLA2C5 Migration is disabled for partition locked."},
      {"-m src -t dst -p booting",
       "HSCLA2C7 The partition booting must be in the Running state for an active migration "
       "or in the Not Activated state for an inactive one; it is in the Open Firmware state."},
      {"-m src -t dst -p quiet", "HSCLA2C8 The partition quiet has no active RMC connection"},
      // A move keeps the partition's name.
      {"-m src -t dst -p taken",
       "HSCLA2CB The partition name taken is already used on the destination managed system "
       "dst."},
      {"-m src -t dst -p \"web 01\" -n 12345678901234567890123456789012", "HSCL059F"},
      {"-m src -t dst -p \"web 01\" -n \"\"",
       "HSCL3410 The value  is not valid for the attribute -n."},
      {"-m src -t dst -p \"web 01\" -i dest_lpar_id=2",
       "HSCLA2F6 The partition ID 2 is not available on the destination managed system dst."},
      {"-m src -t dst -p \"web 01\" -i dest_lpar_id=41",
       "HSCLA2F6 The partition ID 41 is not available"},
      {"-m src -t dst -p phys", "HSCLA2CC The partition phys owns physical I/O slots (21010010)"},
      {"-m src -t small -p \"web 01\"",
       "HSCLA2CD The destination managed system small does not have enough available memory "
       "for partition web 01: 4096 MB are needed and 1024 MB are available."},
      {"-m src -t dst -p \"web 01\" -i \"virtual_scsi_mappings=6/vios2/\"",
       "HSCLA2D8 The partition web 01 has no virtual SCSI client adapter in slot 6."},
      {"-m src -t dst -p \"web 01\" -i \"virtual_scsi_mappings=5/vios1/\"",
       "HSCLA2CF The Virtual I/O Server vios1 was not found on the managed system dst."},
      {"-m src -t dst -p \"web 01\" -i \"virtual_scsi_mappings=5//7\"",
       "HSCLA2CF The Virtual I/O Server with ID 7 was not found on the managed system dst."},
      {"-m src -t dst -p \"web 01\" -i \"virtual_scsi_mappings=5/vios3/\"",
       "HSCLA2D7 The Virtual I/O Server vios3 on the managed system dst is not running."},
      {"-m src -t dst -p \"web 01\" -i \"virtual_fc_mappings=6//1/31/fcs0\"",
       "HSCLA2D8 The partition web 01 has no virtual Fibre Channel client adapter in slot 6."},
      // The forms a real console does not know: source and target VIOS with their slots,
      // both the name and the ID of the destination VIOS, neither, a port on a SCSI mapping.
      {"-m src -t dst -p \"web 01\" -i \"virtual_scsi_mappings=5/vios1/11/vios2/30\"",
       "HSCL3410 The value 5/vios1/11/vios2/30 is not valid for the attribute "
       "virtual_scsi_mappings."},
      {"-m src -t dst -p \"web 01\" -i \"virtual_scsi_mappings=5/vios2/1\"",
       "HSCL3410 The value 5/vios2/1 is not valid"},
      {"-m src -t dst -p \"web 01\" -i \"virtual_scsi_mappings=5//\"",
       "HSCL3410 The value 5// is not valid"},
      {"-m src -t dst -p \"web 01\" -i \"virtual_scsi_mappings=5/vios2//30/fcs0\"",
       "HSCL3410 The value 5/vios2//30/fcs0 is not valid"},
      {"-m src -t dst -p \"web 01\" -i \"virtual_fc_mappings=6/vios1/21/vios2/31\"",
       "HSCL3410 The value 6/vios1/21/vios2/31 is not valid for the attribute "
       "virtual_fc_mappings."},
      {"-m src -t dst -p \"web 01\" -i \"virtual_scsi_mappings=5/vios2/x\"",
       "HSCL3410 The value 5/vios2/x is not valid"},
      // The console reads each comma of -i as the start of the next attribute, unless the
      // attribute is quoted whole.
      {"-m src -t dst -p \"web 01\" -i \"virtual_scsi_mappings=5/vios2/,5/vios2//31\"",
       "HSCL3408 The format of the configuration data is invalid."},
      {"-m src -t dst -p \"web 01\" -i \"dest_lpar_name=web 02\"",
       "An invalid attribute was entered.  The invalid attribute is dest_lpar_name."},
      {"-m src -t far -p \"web 01\" --ip 10.9.9.8 -u hscroot",
       "HSCLA2B0 The management console 10.9.9.8 could not be reached."},
      // Until mkauthkeys has set up the keys, the other console lets nobody in.
      {"-m src -t far -p \"web 01\" --ip 10.9.9.9 -u hscroot",
       "HSCL3653 The Secure Shell (SSH) communication configuration between the source and "
       "destination management consoles has not been set up properly for the remote user "
       "hscroot. Run the mkauthkeys command"},
      {"-m src -t far -p \"web 01\" --ip 10.9.9.9", "for the remote user hscroot."},
  };
  const std::string before = Everything();
  for (const auto& c : cases) {
    for (const std::string operation : {"v", "m"}) {
      const std::string line = "migrlpar -o " + operation + " " + c.options;
      const shell::Outcome outcome = Run(line);
      EXPECT_EQ(outcome.status, 1) << line;
      EXPECT_THAT(outcome.out, HasSubstr(c.answer)) << line;
    }
  }
  EXPECT_EQ(Everything(), before);
}

TEST_F(InstantMoves, AValidationListsEveryProblemAndItsWarnings) {
  const shell::Outcome outcome =
      Run("migrlpar -o v -m src -t small -p \"web 01\" -i \"virtual_scsi_mappings=5/vios9/\"");
  EXPECT_EQ(outcome.status, 1);
  EXPECT_THAT(outcome.out, StartsWith("Errors:\nHSCLA2CD "));
  EXPECT_THAT(outcome.out, HasSubstr("\nHSCLA2CF The Virtual I/O Server vios9 was not found"));
  EXPECT_THAT(outcome.out, HasSubstr("\n\nWarnings:\nHSCLA2D0 Without a profile name"));
}

TEST_F(InstantMoves, AValidationThatPassesPrintsOnlyItsWarnings) {
  EXPECT_EQ(Out("migrlpar -o v -m src -t dst -p \"web 01\""),
            "Warnings:\nHSCLA2D0 Without a profile name (-n) the migration replaces the profile "
            "that partition web 01 runs with by its current configuration on the destination "
            "managed system.\n");
  // All input data in one -i, an attribute that holds commas in its own quotes.
  EXPECT_EQ(Out("migrlpar -o v -m src -t dst -p \"web 01\" -n moved "
                "-i \"\\\"virtual_scsi_mappings=5/vios2//30,5//1\\\",dest_lpar_id=7\" -w 10"),
            "");
  // The console sees that idle is not activated: an inactive move, which needs no RMC.
  EXPECT_EQ(Out("migrlpar -o v -m src -t dst -p idle"), "");
  // A validation changes nothing: the partition is still where it was.
  EXPECT_EQ(Attribute("src", "web 01", "state"), "Running");
}

// A live move: the partition arrives on the target under its name and the ID it had (taken
// there, so the lowest free one), running, with its profiles and its storage served by the
// target's Virtual I/O Server the mapping names, in the mapping's slot; the source gives back
// what it held.
TEST_F(InstantMoves, ALiveMoveTakesThePartitionAcross) {
  ASSERT_EQ(Pool("src"), "16384 4.0");
  ASSERT_EQ(Pool("dst"), "8192 2.0");
  EXPECT_EQ(Out("migrlpar -o m -m src -t dst -p \"web 01\" -n moved "
                "-i \"virtual_scsi_mappings=5/vios2//30\""),
            "");
  EXPECT_EQ(Line("lssyscfg -r lpar -m src -F name"),
            "vios1\nidle\nphys\nlocked\nquiet\nflaky\nbooting\ntaken");
  EXPECT_EQ(Attribute("dst", "web 01", "lpar_id,state,rmc_state,curr_profile,default_profile"),
            "4,Running,active,moved,normal");
  EXPECT_EQ(Pool("src"), "20480 4.5");
  EXPECT_EQ(Pool("dst"), "4096 1.5");
  EXPECT_EQ(Line("lssyscfg -r prof -m dst --filter \"lpar_names=web 01\" -F name"),
            "normal\nspare\nmoved");
  EXPECT_EQ(Line("lssyscfg -r prof -m dst --filter \"lpar_names=web 01,profile_names=moved\" "
                 "-F virtual_scsi_adapters"),
            "5/client/1/vios2/30/0");
  EXPECT_EQ(Line("lshwres -r virtualio --rsubtype scsi -m dst --level lpar "
                 "--filter \"lpar_names=vios2\" -F slot_num,remote_lpar_name,remote_slot_num"),
            "30,web 01,5");
  EXPECT_EQ(Out("lshwres -r virtualio --rsubtype scsi -m src --level lpar "
                "--filter \"lpar_names=vios1\""),
            "No results were found.\n");
}

// dest_lpar_id chooses the partition's ID on the target.
TEST_F(InstantMoves, AMoveTakesTheIDTheDataAsksFor) {
  EXPECT_EQ(Out("migrlpar -o m -m src -t dst -p \"web 01\" -n moved -i dest_lpar_id=12"), "");
  EXPECT_EQ(Attribute("dst", "web 01", "lpar_id"), "12");
}

// A partition that is not activated moves inactive: the pools stay as they were, and the
// profile -n names becomes its default one.
TEST_F(InstantMoves, AnInactiveMoveLeavesThePoolsAlone) {
  EXPECT_EQ(Out("migrlpar -o m -m src -t dst -p idle -n parked"), "");
  EXPECT_EQ(Attribute("dst", "idle", "lpar_id,state,default_profile,curr_profile"),
            "4,Not Activated,parked,");
  EXPECT_EQ(Pool("src"), "16384 4.0");
  EXPECT_EQ(Pool("dst"), "8192 2.0");
}

// Once mkauthkeys has set up the keys for the other console's user, a move there needs no
// password, and another user is still refused.
TEST_F(InstantMoves, AMoveToAnotherConsoleLeavesThisOne) {
  EXPECT_EQ(Out("mkauthkeys --ip 10.9.9.9 -u hscroot --passwd \"pa ss\""), "");
  EXPECT_THAT(Run("migrlpar -o v -m src -t far -p \"web 01\" --ip 10.9.9.9 -u admin").out,
              HasSubstr("HSCL3653 "));
  EXPECT_EQ(Run("migrlpar -o v -m src -t dst -p \"web 01\" --ip 10.9.9.9").out,
            "HSCL8012 The managed system dst was not found.\n");
  EXPECT_EQ(Out("migrlpar -o m -m src -t far -p \"web 01\" --ip 10.9.9.9 -u hscroot -n moved"), "");
  EXPECT_EQ(Run("lssyscfg -r lpar -m src --filter \"lpar_names=web 01\"").out,
            "HSCL8012 The partition named web 01 was not found.\n");
  EXPECT_EQ(Pool("src"), "20480 4.5");
}

// The failure the world arranged for flaky: the partition stays on the source migrating
// until it is recovered, and the target gets back what the move held.
TEST_F(InstantMoves, AFailedMoveWaitsForRecovery) {
  EXPECT_EQ(Out("migrlpar -o m -m src -t dst -p flaky -n moved"), "");
  // Nothing runs that could be stopped.
  EXPECT_EQ(Run("migrlpar -o s -m src -p flaky").out,
            "HSCLA2D9 No migration is in progress for partition flaky.\n");
  EXPECT_EQ(Attribute("src", "flaky", "state"), "Migrating - Running");
  EXPECT_EQ(Line("lslparmigr -r lpar -m src --filter \"lpar_names=flaky\""),
            "name=flaky,lpar_id=7,migration_state=Migration Failed");
  EXPECT_EQ(Pool("dst"), "8192 2.0");

  EXPECT_EQ(Out("migrlpar -o r -m src -p flaky"), "");
  EXPECT_EQ(Attribute("src", "flaky", "state"), "Running");
  EXPECT_THAT(Run("migrlpar -o r -m src -p flaky").out,
              HasSubstr("HSCLA2D3 There is no failed migration to recover for partition flaky."));
  // The arranged failure is spent: the next move goes through.
  EXPECT_EQ(Out("migrlpar -o m -m src -t dst -p flaky -n moved"), "");
  EXPECT_EQ(Attribute("dst", "flaky", "state"), "Running");
}

TEST_F(EndlessMoves, AMoveUnderWayIsSeenOnTheSourceAndCanBeStopped) {
  EXPECT_EQ(Out("migrlpar -o m -m src -t dst -p \"web 01\" -n moved -w 120"), "");
  EXPECT_EQ(Attribute("src", "web 01", "state"), "Migrating - Running");
  EXPECT_THAT(Out("lssyscfg -r lpar -m dst -F name"), Not(HasSubstr("web 01")));
  EXPECT_EQ(Pool("dst"), "4096 1.5");
  EXPECT_EQ(Line("lslparmigr -r lpar -m src --filter \"lpar_names=web 01\" -F "
                 "migration_state,migration_type,dest_sys_name,dest_lpar_id,source_msp_name,"
                 "dest_msp_name,bytes_transmitted,bytes_remaining"),
            "Migration Starting,active,dst,4,vios1,vios2,0,4294967296");
  // What is moving cannot be moved again.
  EXPECT_THAT(Run("migrlpar -o v -m src -t small -p \"web 01\"").out,
              HasSubstr("HSCLA2CA A migration is already in progress for partition web 01."));
  EXPECT_THAT(Run("migrlpar -o r -m src -p \"web 01\"").out, HasSubstr("HSCLA2D3"));

  // An inactive move shows the partition's other moving state.
  EXPECT_EQ(Out("migrlpar -o m -m src -t dst -p idle"), "");
  EXPECT_EQ(Attribute("src", "idle", "state"), "Migrating - Not Activated");

  // -o s stops a move, as on a real console.
  EXPECT_EQ(Out("migrlpar -o s -m src -p \"web 01\""), "");
  EXPECT_EQ(Attribute("src", "web 01", "state"), "Running");
  EXPECT_EQ(Pool("dst"), "8192 2.0");
  EXPECT_EQ(Run("migrlpar -o s -m src -p \"web 01\"").out,
            "HSCLA2D9 No migration is in progress for partition web 01.\n");
  EXPECT_EQ(Out("migrlpar -o s -m src --id 3"), "");
  EXPECT_EQ(Attribute("src", "idle", "state"), "Not Activated");
  EXPECT_EQ(Line("lslparmigr -r lpar -m src -F name,migration_state,dest_sys_name"),
            "vios1,Not Migrating,null\nweb 01,Not Migrating,null\nidle,Not Migrating,null\n"
            "phys,Not Migrating,null\nlocked,Not Migrating,null\nquiet,Not Migrating,null\n"
            "flaky,Not Migrating,null\nbooting,Not Migrating,null\ntaken,Not Migrating,null");
}

TEST_F(InstantMoves, OperationsOnMovesNeedAKnownPartition) {
  const struct {
    std::string line;
    std::string answer;
  } cases[] = {
      {"migrlpar -o s -m src -p ghost", "HSCL8012 The partition named ghost was not found.\n"},
      {"migrlpar -o s -m nope -p idle", "HSCL8012 The managed system nope was not found.\n"},
      {"migrlpar -o s -m src -p idle", "HSCLA2D2 There is no migration of partition idle.\n"},
      {"migrlpar -o r -m src --id 3", "HSCLA2D2 There is no migration of partition idle.\n"},
  };
  for (const auto& c : cases) {
    const shell::Outcome outcome = Run(c.line);
    EXPECT_EQ(outcome.status, 1) << c.line;
    EXPECT_EQ(outcome.out, c.answer) << c.line;
  }
}

// Lines a real console refuses: the options and operations of no console, and options that
// need others.
TEST_F(InstantMoves, BadLinesAreUsageErrors) {
  for (const std::string line : {
           "migrlpar -m src -t dst -p idle",
           "migrlpar -o x -m src -t dst -p idle",
           "migrlpar -o c -m src -p idle",
           "migrlpar -o l -m src -p idle",
           "migrlpar -o h -m src -p idle",
           "migrlpar -o m -m src -p idle",
           "migrlpar -o m -m src -t dst",
           "migrlpar -o v -m src -t dst -p idle --suggestedvios",
           "migrlpar -o m -m src -t dst -p idle --inactive",
           "migrlpar -o m -m src -t dst -p idle --timeout 600",
           "migrlpar -o m -m src -t dst -p idle --vios vios2",
           "migrlpar -o m -m src -t dst -p idle -w 0",
           "migrlpar -o m -m src -t dst -p idle -u hscroot",
           "migrlpar -o m -m src -t dst -p idle -f data.txt -i dest_lpar_id=3",
           // Another console trusts this one through mkauthkeys, never a password.
           "migrlpar -o m -m src -t far -p idle --ip 10.9.9.9 -u hscroot --passwd \"pa ss\"",
       }) {
    const shell::Outcome outcome = Run(line);
    EXPECT_EQ(outcome.status, 1) << line;
    EXPECT_THAT(outcome.err, HasSubstr("Usage: migrlpar")) << line;
  }
  // The real command's options that change nothing here are not simulated.
  for (const std::string line : {
           "migrlpar -o m -m src -t dst -p idle -f data.txt",
           "migrlpar -o m -m src -t dst -p idle --redundantvios 2",
           "migrlpar -o set -m src",
       }) {
    EXPECT_THAT(Run(line).err, HasSubstr("not available on this simulated console")) << line;
  }
}

}  // namespace
}  // namespace vantrel::hmcsim::testing
