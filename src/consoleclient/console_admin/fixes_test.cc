/*
 * Tests the pure readers of the fix queries on literal console output, with no client involved.
 * Each case pairs a text with the fixes, fix or lines it must yield. Cases include lines that must
 * be skipped and empty output.
 */
#include "consoleclient/console_admin/fixes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace vantrel::console {
namespace {

TEST(ParseHMCFixesTest, ReadsTheFixLinesOfTheVersion) {
  // As `lshmc -V` prints it once Run has trimmed the last line end.
  const std::vector<HMCFix> got = parseHMCFixes(
      "\"version= Version: 10\n Release: 3\n Service Pack: 1050\nHMC Build level 2306080311\n"
      "MF70432 - HMC V10R3 M1050\n"
      "  \"MF70535 -   iFix for HMC V10R3 M1050  \"\n"
      "MH01454: Required fix for HMC V8R8.2.0 (11-05-2014)\n"  // no " - ": not read
      "MH02 - a - b\n"
      "XY123 - not a fix label\n"
      "\",\"base_version=V10R3");
  // Three lines are read: MH01454 lacks " - ", XY123 lacks the MF/MH prefix, and the first and
  // last lines belong to other attributes.
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0], (HMCFix{.Label = "MF70432",
                            .Description = "HMC V10R3 M1050",
                            .Status = "installed",
                            .Type = "ServicePack",
                            .Prereqs = {}}));
  // The quotes and blanks around the second fix line are stripped before splitting, and "iFix" in
  // its description sets its type.
  EXPECT_EQ(got[1], (HMCFix{.Label = "MF70535",
                            .Description = "iFix for HMC V10R3 M1050",
                            .Status = "installed",
                            .Type = "iFix",
                            .Prereqs = {}}));
  EXPECT_EQ(got[2].Label, "MH02");
  EXPECT_EQ(got[2].Description, "a - b");  // split at the first separator
  EXPECT_TRUE(parseHMCFixes("").empty());
}

TEST(HMCFixFromListingTest, ReadsTheFirstLine) {
  // Quoted fields keep their commas, so the description and the prerequisite list each stay one
  // column; the second row, MF1, is never read.
  const auto fix = hmcFixFromListing(
      "MF70535,03/15/2024 14:05:09,installed,iFix,\"iFix for HMC V10R3, M1050\","
      "\"MF70432, MF70400\"\nMF1,,,,,");
  ASSERT_TRUE(fix);
  EXPECT_EQ(fix->Label, "MF70535");
  EXPECT_EQ(fix->Description, "iFix for HMC V10R3, M1050");
  EXPECT_EQ(fix->Status, "installed");
  EXPECT_EQ(fix->Type, "iFix");
  EXPECT_EQ(fix->InstallDate, std::chrono::sys_days{std::chrono::year{2024} / 3 / 15} +
                                  std::chrono::hours{14} + std::chrono::minutes{5} +
                                  std::chrono::seconds{9});
  EXPECT_EQ(fix->Prereqs, (std::vector<std::string>{"MF70432", "MF70400"}));

  // An "unknown" date reads as kZeroTime and "none" leaves no prerequisites, and neither makes the
  // fix fail.
  const auto bare = hmcFixFromListing("MF1,unknown,installed,ServicePack,x,none");
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->InstallDate, kZeroTime);
  EXPECT_TRUE(bare->Prereqs.empty());

  EXPECT_FALSE(hmcFixFromListing(""));
  EXPECT_FALSE(hmcFixFromListing("No results were found."));
}

TEST(FixLevelFromOutputTest, TakesTheFirstLineNamingAFix) {
  const struct {
    std::string output;
    std::string want;
  } cases[] = {
      {"*DS Hardware Management Console\n *RM PTF MH01234 \n*RM iFix 2", "*RM PTF MH01234"},
      {"a\nb iFix c\nMH9", "b iFix c"},
      {"  \"vpd=*TM 7063-CR2\n*SE 78A1234\n\"  ", "\"vpd=*TM 7063-CR2\n*SE 78A1234\n\""},
      {"", ""},
  };
  // The third case names no mark, so its output returns with only the outer blanks trimmed, quotes
  // and newlines kept.
  for (const auto& c : cases) EXPECT_EQ(fixLevelFromOutput(c.output), c.want) << c.output;
}

TEST(CorrectiveServiceFromOutputTest, SkipsEmptyLinesAndComments) {
  // Blank lines and both "#" lines, the indented one too, are dropped, and the surviving lines are
  // trimmed.
  EXPECT_EQ(correctiveServiceFromOutput("# installed\n  MH01454 \n\n #MH0 \nMF70432"),
            (std::vector<std::string>{"MH01454", "MF70432"}));
  EXPECT_TRUE(correctiveServiceFromOutput("").empty());
}

}  // namespace
}  // namespace vantrel::console
