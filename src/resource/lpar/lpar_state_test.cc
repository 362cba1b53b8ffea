/*
 * Tests the three shared helpers of `vantrel_lpar` one at a time: identifier splitting,
 * classifying a failed read as a missing partition, and copying console data into the model. Each
 * test builds its input in place and needs no console. Every `partitionIsGone` case in the table
 * uses system "sys1" and partition "web", so English, translated and unrelated failures are judged
 * against the same names.
 */
#include "resource/lpar/lpar_state.h"

#include <gtest/gtest.h>

#include <string>

namespace vantrel::resource {
namespace {

// "P10-A/web01/x" splits at its first slash, at index 5: the system is "P10-A" and the partition
// name keeps the later slash.
TEST(ParseIDTest, SplitsAtTheFirstSlashOnly) {
  const auto id = parseID("P10-A/web01/x");
  ASSERT_TRUE(id.has_value());
  EXPECT_EQ(id->SystemName, "P10-A");
  EXPECT_EQ(id->LPARName, "web01/x");
}

TEST(ParseIDTest, RefusesMissingHalvesWithTheWholeInput) {
  // Each input lacks a half: a trailing slash (slash + 1 equals the size), a leading slash (slash
  // at 0), no slash at all, or nothing. The error must repeat the input unchanged.
  for (const std::string input : {"P10-A/", "/web01", "web01", ""}) {
    const auto id = parseID(input);
    ASSERT_FALSE(id.has_value()) << input;
    EXPECT_EQ(id.error().message(), "expected format: system_name/lpar_name, got: " + input);
  }
}

TEST(PartitionIsGoneTest, OnlyAMissingPartitionCounts) {
  const struct {
    std::string error;
    bool gone;
  } cases[] = {
      {"LPAR web not found on sys1", true},
      {"failed to get LPAR web on sys1: HMC command failed: lssyscfg -r lpar -m sys1 --filter "
       "\"lpar_names=web\": HSCL8012 The partition named web was not found.",
       true},
      // A console answering in its own language keeps the code and names what it lacks.
      {"failed to get LPAR web on sys1: HMC command failed: lssyscfg -r lpar -m sys1 --filter "
       "\"lpar_names=web\": HSCL8012 Nie znaleziono partycji o nazwie web.",
       true},
      {"failed to get LPAR web on sys1: HMC command failed: lssyscfg -r lpar -m sys1 --filter "
       "\"lpar_names=web\": HSCL8012 Nie znaleziono systemu zarządzanego sys1.",
       false},
      {"failed to get LPAR web on sys1: HSCL8012 The managed system sys1 was not found.", false},
      {"failed to get LPAR web on sys1: connection to HMC lost", false},
      {"failed to get LPAR web on sys1: HMC command failed: timed out", false},
      {"failed to get LPAR web on sys1: /bin/bash: lssyscfg: command not found (partition)", false},
      {"LPAR other not found on sys1", false},
      {"LPAR web not found on sys2", false},
  };
  // The shell failure contains "not found" and "partition" yet must be false, because the "command
  // not found" test runs before any word search.
  for (const auto& c : cases) {
    EXPECT_EQ(partitionIsGone(Error::New(c.error), "sys1", "web"), c.gone) << c.error;
  }
  // A translated message naming a system whose name holds the partition's.
  EXPECT_FALSE(partitionIsGone(Error::New("HSCL8012 Nie znaleziono systemu zarządzanego web-sys."),
                               "web-sys", "web"));
}

// `mapLPARToState` copies no boot mode, so BootMode stays null even though `lpar.BootMode` is set.
// DesiredMem and ProfileName must keep the caller's values.
TEST(MapLPARToStateTest, OverwritesConsoleAttributesOnly) {
  lparResourceModel model{};
  model.DesiredMem = tf::Int64::Known(4096);
  model.ProfileName = tf::String::Known("mine");
  console::LPAR lpar;
  lpar.Name = "web";
  lpar.ID = 7;
  lpar.State = "Running";
  lpar.DefaultProfile = "default_profile";
  lpar.BootMode = "sms";
  mapLPARToState(model, lpar, "sys1");
  EXPECT_EQ(model.ID, tf::String::Known("sys1/web"));
  EXPECT_EQ(model.LparID, tf::Int64::Known(7));
  EXPECT_EQ(model.State, tf::String::Known("Running"));
  EXPECT_EQ(model.OSVersion, tf::String::Known(""));  // empty stays known, never null
  EXPECT_EQ(model.DesiredMem, tf::Int64::Known(4096));
  EXPECT_EQ(model.ProfileName, tf::String::Known("mine"));
  EXPECT_TRUE(model.BootMode.IsNull());
}

}  // namespace
}  // namespace vantrel::resource
