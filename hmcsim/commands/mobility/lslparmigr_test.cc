/*
 * Drives lslparmigr through the EndlessMoves fixture: a listing before and after a move starts,
 * and each refusal with its exit status and the stream its text goes to.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "hmcsim/commands/mobility/mobility_test_world.h"

namespace vantrel::hmcsim::testing {
namespace {

using ::testing::HasSubstr;

TEST_F(EndlessMoves, LslparmigrListsEveryPartitionAndWhereAMoveGoes) {
  // Before any move, every partition of dst reads Not Migrating.
  EXPECT_EQ(Out("lslparmigr -r lpar -m dst"),
            "name=vios2,lpar_id=1,migration_state=Not Migrating\n"
            "name=taken,lpar_id=2,migration_state=Not Migrating\n"
            "name=vios3,lpar_id=3,migration_state=Not Migrating\n");
  EXPECT_EQ(Out("migrlpar -o m -m src -t dst -p idle"), "");
  // The source is named by its MTMS form. Its partition idle (ID 3) gets ID 4 on dst because IDs 1
  // to 3 are taken there. A freshly started inactive move reads as Starting with zero bytes, and
  // the remote fields are empty because the move stays on this console.
  EXPECT_EQ(Out("lslparmigr -r lpar -m 9009-22A*78C3200 --filter \"lpar_ids=3\""),
            "name=idle,lpar_id=3,migration_state=Migration Starting,migration_type=inactive,"
            "dest_sys_name=dst,dest_lpar_id=4,source_msp_name=vios1,source_msp_id=1,"
            "dest_msp_name=vios2,dest_msp_id=1,bytes_transmitted=0,bytes_remaining=0,"
            "remote_manager=,remote_user=\n");
}

TEST_F(EndlessMoves, LslparmigrRefusals) {
  const struct {
    std::string line;
    std::string out;
    std::string err;
  } cases[] = {
      {"lslparmigr -r lpar -m nope", "HSCL8012 The managed system nope was not found.\n", ""},
      {"lslparmigr -r lpar -m src --filter \"lpar_names=ghost\"",
       "HSCL8012 The partition named ghost was not found.\n", ""},
      {"lslparmigr -r lpar -m src -F name,curr_mem", "The invalid attribute is curr_mem.", ""},
      {"lslparmigr -r sys -m src", "",
       "lslparmigr -r sys: not available on this simulated console"},
      {"lslparmigr -r lpar", "", "A required option is missing: -m"},
      {"lslparmigr -r disk -m src", "", "An invalid resource type was entered: disk"},
  };
  // HasSubstr with an empty string matches anything, so each case pins only the stream its message
  // goes to; every case must exit 1.
  for (const auto& c : cases) {
    const shell::Outcome outcome = Run(c.line);
    EXPECT_EQ(outcome.status, 1) << c.line;
    EXPECT_THAT(outcome.out, HasSubstr(c.out)) << c.line;
    EXPECT_THAT(outcome.err, HasSubstr(c.err)) << c.line;
  }
}

}  // namespace
}  // namespace vantrel::hmcsim::testing
