// lssyscfg's mobility attributes and filter, and chsyscfg's simplified remote restart switch.

#include "hmcsim/commands/mobility/mobility_attributes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "hmcsim/commands/mobility/mobility_test_world.h"

namespace vantrel::hmcsim::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

TEST(SplitMobilityFilterTest, TakesOutOnlyTheMobilityFilter) {
  const struct {
    std::string text;
    std::optional<std::string> rest;
    std::optional<std::vector<std::string>> mobility;
  } cases[] = {
      {"mobility_capable=1", std::nullopt, std::vector<std::string>{"1"}},
      {"lpar_names=a,b", "lpar_names=a,b", std::nullopt},
      {"lpar_names=a,mobility_capable=1,0,lpar_ids=3,4", "lpar_names=a,lpar_ids=3,4",
       std::vector<std::string>{"1", "0"}},
      {"mobility_capable=0,lpar_names=a b", "lpar_names=a b", std::vector<std::string>{"0"}},
  };
  for (const auto& c : cases) {
    const commands::MobilityFilter filter = commands::SplitMobilityFilter(c.text);
    EXPECT_EQ(filter.rest, c.rest) << c.text;
    EXPECT_EQ(filter.mobility_capable, c.mobility) << c.text;
  }
}

TEST_F(InstantMoves, LssyscfgAnswersTheMobilityNamesUnderF) {
  EXPECT_EQ(Out("lssyscfg -r lpar -m src -F name,mobility_capable"),
            "vios1,0\nweb 01,1\nidle,1\nphys,1\nlocked,0\nquiet,1\nflaky,1\nbooting,1\ntaken,1\n");
  EXPECT_EQ(Out("lssyscfg -r lpar -m src -F name --filter \"mobility_capable=1\""),
            "web 01\nidle\nphys\nquiet\nflaky\nbooting\ntaken\n");
  EXPECT_EQ(Out("lssyscfg -r lpar -m src -F name --filter \"lpar_names=vios1,locked,idle,"
                "mobility_capable=0\""),
            "vios1\nlocked\n");
  EXPECT_EQ(Out("lssyscfg -r lpar -m nomove --filter \"mobility_capable=1\" -F name"),
            "No results were found.\n");
  EXPECT_EQ(Out("lssyscfg -r sys -m src -F name,max_lpars_per_migrate,mobility_capable,"
                "mover_service_lpar"),
            "src,16,1,vios1\n");
  EXPECT_EQ(Out("lssyscfg -r sys -m nomove -F name,max_lpars_per_migrate,mobility_capable,"
                "mover_service_lpar"),
            "nomove,0,0,none\n");
  // Full listings stay those of a real console.
  EXPECT_THAT(Out("lssyscfg -r lpar -m src"), Not(HasSubstr("mobility_capable")));
  EXPECT_THAT(Out("lssyscfg -r sys -m src"), Not(HasSubstr("max_lpars_per_migrate")));
  EXPECT_THAT(Out("lssyscfg -r lpar -m src --filter \"lpar_names=locked\""),
              HasSubstr(",migration_disabled=1"));
}

TEST_F(InstantMoves, SimplifiedRemoteRestartChangesOnlyWhileNotActivated) {
  EXPECT_EQ(Out("chsyscfg -r lpar -m src -i \"name=idle,simplified_remote_restart_capable=1\""),
            "");
  EXPECT_EQ(Attribute("src", "idle", "simplified_remote_restart_capable,remote_restart_capable"),
            "1,0");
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
    EXPECT_THAT(outcome.out, HasSubstr(c.answer)) << c.data;
  }
  EXPECT_EQ(Everything(), before);
  EXPECT_EQ(Out("chsyscfg -r lpar -m src -i \"name=idle,simplified_remote_restart_capable=0\""),
            "");
  EXPECT_EQ(Attribute("src", "idle", "simplified_remote_restart_capable"), "0");
}

}  // namespace
}  // namespace vantrel::hmcsim::testing
