#include "consoleclient/session/query_commands.h"

#include <gtest/gtest.h>

#include <string>

namespace vantrel::console {
namespace {

TEST(IsQueryCommandTest, OnlyListingsAndValidationsOfMovesAreQueries) {
  const struct {
    std::string command;
    bool query;
  } cases[] = {
      {"lssyscfg -r sys -F name", true},
      {"lshwres -r proc -m sys1 --level lpar --filter \"lpar_names=a b\"", true},
      {"lshmc -V", true},
      {"  lslparmigr -r lpar -m sys1", true},
      {"migrlpar -o v -m A -t B -p lp1", true},
      // The console's -o s stops a move: sent twice, it could stop one started meanwhile.
      {"migrlpar -o s -m sys1 -p lp1", false},
      {"migrlpar -o m -m A -t B -p lp1", false},
      {"migrlpar -o r -m sys1 -p lp1", false},
      {"migrlpar -o vv -m A -t B -p lp1", false},
      {"migrlpar -m sys1 -p lp1", false},
      {"mksyscfg -r lpar -m sys1 -i \"name=ls\"", false},
      {"chsysstate -r lpar -m sys1 -o on -n lsx", false},
      {"rmsyscfg -r lpar -m sys1 -n lp1", false},
      {"viosvrcmd -m sys1 -p vios1 -c \"lsdev -slots\"", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(isQueryCommand(c.command), c.query) << c.command;
}

}  // namespace
}  // namespace vantrel::console
