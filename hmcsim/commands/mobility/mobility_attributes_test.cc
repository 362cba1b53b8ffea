// lssyscfg's mobility attributes, and chsyscfg's simplified remote restart switch.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "hmcsim/commands/mobility/mobility_test_world.h"

namespace vantrel::hmcsim::testing {
namespace {

using ::testing::HasSubstr;

// lssyscfg prints the mobility attributes a console has (the systems' capabilities, a
// partition's msp and migration_disabled) and refuses names no console prints.
TEST_F(InstantMoves, LssyscfgPrintsTheConsolesMobilityAttributesOnly) {
  // Starts with a space so it follows "-m name" directly.
  const std::string capabilities =
      " -F name,active_lpar_mobility_capable,inactive_lpar_mobility_capable";
  // src's world entry has no capabilities yet prints 1,1, while nomove sets both to 0.
  EXPECT_EQ(Out("lssyscfg -r sys -m src" + capabilities), "src,1,1\n");
  EXPECT_EQ(Out("lssyscfg -r sys -m nomove" + capabilities), "nomove,0,0\n");
  // The comma after vios1 adds a second name, since a word without "=" extends the current filter;
  // web 01 is no Virtual I/O Server, so its msp prints null.
  EXPECT_EQ(Out("lssyscfg -r lpar -m src --filter \"lpar_names=vios1,web 01\" -F "
                "name,lpar_env,msp"),
            "vios1,vioserver,1\nweb 01,aixlinux,null\n");
  // Without -F the whole attribute line is printed, carrying the msp and migration_disabled the
  // world JSON sets.
  EXPECT_THAT(Out("lssyscfg -r lpar -m src --filter \"lpar_names=vios1\""), HasSubstr(",msp=1"));
  EXPECT_THAT(Out("lssyscfg -r lpar -m src --filter \"lpar_names=locked\""),
              HasSubstr(",migration_disabled=1"));
  // For lpar and sys listings alike, names no console prints fail with status 1 and are named on
  // stdout.
  for (const auto& [line, name] : {
           std::pair{"lssyscfg -r lpar -m src -F name,mobility_capable", "mobility_capable"},
           std::pair{"lssyscfg -r sys -m src -F name,max_lpars_per_migrate",
                     "max_lpars_per_migrate"},
           std::pair{"lssyscfg -r sys -m src -F mobility_capable", "mobility_capable"},
           std::pair{"lssyscfg -r sys -m src -F mover_service_lpar", "mover_service_lpar"},
       }) {
    const shell::Outcome outcome = Run(line);
    EXPECT_EQ(outcome.status, 1) << line;
    EXPECT_THAT(outcome.out, HasSubstr(std::string("The invalid attribute is ") + name + "."))
        << line;
  }
  // An unknown filter name is a usage error on stderr, not a console error.
  EXPECT_THAT(Run("lssyscfg -r lpar -m src -F name --filter \"mobility_capable=1\"").err,
              HasSubstr("Usage: lssyscfg"));
}

// The switch changes on the not activated idle, is refused on the running web 01, and a refused
// line changes nothing at all.
TEST_F(InstantMoves, SimplifiedRemoteRestartChangesOnlyWhileNotActivated) {
  EXPECT_EQ(Out("chsyscfg -r lpar -m src -i \"name=idle,simplified_remote_restart_capable=1\""),
            "");
  // Setting the simplified switch leaves remote_restart_capable at 0.
  EXPECT_EQ(Attribute("src", "idle", "simplified_remote_restart_capable,remote_restart_capable"),
            "1,0");
  // Snapshot of every listing, compared after the refusals.
  const std::string before = Everything();
  const struct {
    std::string data;
    std::string answer;
  } refusals[] = {
      {"name=web 01,simplified_remote_restart_capable=1",
       "HSCLB0D3 The simplified remote restart capability of partition web 01 can only be "
       "changed while the partition is in the Not Activated state.\n"},
      {"name=idle,simplified_remote_restart_capable=2",
       "HSCL3410 The value 2 is not valid for the attribute simplified_remote_restart_capable.\n"},
      {"name=idle,auto_start=1,simplified_remote_restart_capable=0,keylock=bad", "HSCL3410"},
  };
  for (const auto& c : refusals) {
    const shell::Outcome outcome = Run("chsyscfg -r lpar -m src -i \"" + c.data + "\"");
    EXPECT_EQ(outcome.status, 1) << c.data;
    // A substring, since the last refusal names only its code.
    EXPECT_THAT(outcome.out, HasSubstr(c.answer)) << c.data;
  }
  // No refusal, not even the partly valid third line, changed anything.
  EXPECT_EQ(Everything(), before);
  EXPECT_EQ(Out("chsyscfg -r lpar -m src -i \"name=idle,simplified_remote_restart_capable=0\""),
            "");
  EXPECT_EQ(Attribute("src", "idle", "simplified_remote_restart_capable"), "0");
}

}  // namespace
}  // namespace vantrel::hmcsim::testing
