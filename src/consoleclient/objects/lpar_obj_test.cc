/*
 * Tests LPARObj on a handle whose client is not connected, so every console read fails with
 * ErrNotConnected and only data stored through updateFrom is seen. The fixture's system() gives
 * the sys1 system object and lpar() its lp1 partition object. Each test feeds records made by
 * lparFromAttributes or parseLPARsFromOutput into updateFrom and reads them back through the
 * getters, ToLPAR and String. The cases cover object identity, exact matching of state words,
 * overwriting by a sparser listing, ClearCache, and failed reads that must leave the data
 * untouched.
 */
#include "consoleclient/objects/lpar_obj.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "consoleclient/console/hmc.h"
#include "consoleclient/lpar/lpar_queries.h"
#include "consoleclient/objects/managed_system_obj.h"
#include "consoleclient/readers/parser.h"
#include "consoleclient/session/errors.h"
#include "consoleclient/objects/unconnected_handle_test_util.h"
#include "manual_clock_env.h"

namespace vantrel::console {
namespace {

using ::testing::StartsWith;

// What a single-partition read of lp1 fills, as the console prints it.
LPAR fullRecord() {
  // The attributes parse into a full record for system sys1; later tests compare its values field
  // by field.
  return lparFromAttributes(
      parseAttributes("name=lp1,lpar_id=3,lpar_env=aixlinux,state=Running,"
                      "os_version=AIX 7.3 7300-01-01-2246,logical_serial_num=78C32003,"
                      "default_profile=default,curr_profile=prod,boot_mode=norm,"
                      "lpar_keylock=norm,work_group_id=none,lpar_type=shared,mem_mode=ded,"
                      "rmc_state=active,rmc_ipaddr=10.0.0.3"),
      "sys1");
}

// What the partition listing gives for the same partition.
LPAR listedRecord() {
  // A listing line carries fewer fields than a single read, so storing it empties many of the
  // object's fields.
  const std::vector<LPAR> listed = parseLPARsFromOutput(
      "lp1,3,Not Activated,default,,aixlinux,inactive,,AIX 7.3 7300-01-01-2246", "sys1");
  EXPECT_EQ(listed.size(), 1u);
  return listed.front();
}

class LPARObjTest : public UnconnectedHandleTest {
 protected:
  // Goes through getOrCreateLPAR on every call; the tests rely on it returning the same object
  // each time.
  LPARObj& lpar() { return system().getOrCreateLPAR("lp1"); }
};

TEST_F(LPARObjTest, ObjectsAreMadeOnceAndKnowTheirOwners) {
  LPARObj& first = lpar();
  EXPECT_EQ(&first, &lpar());
  EXPECT_NE(&first, &system().getOrCreateLPAR("lp2"));
  EXPECT_EQ(&first.System(), &system());
  EXPECT_EQ(&first.GetHMC(), hmc_.get());
  EXPECT_EQ(&first.GetClient(), &hmc_->GetClient());
  // Nothing read yet: only the name.
  EXPECT_EQ(first.Name(), "lp1");
  // Before any update the ID is 0, the state is empty and the refresh time is a default time
  // point, so String ends with an empty state after the dash.
  EXPECT_EQ(first.ID(), 0);
  EXPECT_EQ(first.State(), "");
  EXPECT_EQ(first.LastRefresh(), std::chrono::system_clock::time_point());
  EXPECT_EQ(first.String(), "LPAR[lp1 (ID:0) on sys1 - ]");
}

TEST_F(LPARObjTest, StateQuestionsCompareExactly) {
  using Question = std::function<bool(const LPARObj&)>;
  const struct {
    const char* name;
    Question question;
  } questions[] = {
      {"IsRunning", &LPARObj::IsRunning},           {"IsNotActivated", &LPARObj::IsNotActivated},
      {"IsStarting", &LPARObj::IsStarting},         {"IsShuttingDown", &LPARObj::IsShuttingDown},
      {"IsOpenFirmware", &LPARObj::IsOpenFirmware}, {"IsError", &LPARObj::IsError},
      {"IsRMCActive", &LPARObj::IsRMCActive},       {"IsVIOS", &LPARObj::IsVIOS},
      {"IsAIXLinux", &LPARObj::IsAIXLinux},
  };
  // Each case is stored through updateFrom and every question is checked: true for those listed in
  // yes, false for all others. Lowercase or mixed-case words, and Migrating - Running, which only
  // contains Running, give no match, so every check is exact equality.
  const struct {
    std::string state;
    std::string rmc_state;
    std::string environment;
    std::vector<std::string> yes;  // the questions that hold, the others must not
  } cases[] = {
      {"Running", "", "", {"IsRunning"}},
      {"running", "", "", {}},
      {"Not Activated", "", "", {"IsNotActivated"}},
      {"Not activated", "", "", {}},
      {"Starting", "", "", {"IsStarting"}},
      {"Shutting Down", "", "", {"IsShuttingDown"}},
      {"Open Firmware", "", "", {"IsOpenFirmware"}},
      {"Error", "", "", {"IsError"}},
      {"Migrating - Running", "", "", {}},
      {"", "active", "", {"IsRMCActive"}},
      {"", "Active", "", {}},
      {"", "inactive", "", {}},
      {"", "", "vioserver", {"IsVIOS"}},
      {"", "", "aixlinux", {"IsAIXLinux"}},
      {"", "", "AIXLinux", {}},
      {"", "", "os400", {}},
  };
  for (const auto& c : cases) {
    LPAR record;
    record.State = c.state;
    record.RMCState = c.rmc_state;
    record.Environment = c.environment;
    // The same object is reused; because updateFrom stores empty values too, no field from an
    // earlier case survives into the next.
    lpar().updateFrom(record);
    for (const auto& q : questions) {
      const bool expected = std::ranges::find(c.yes, q.name) != c.yes.end();
      EXPECT_EQ(q.question(lpar()), expected)
          << q.name << " for state \"" << c.state << "\", RMC \"" << c.rmc_state
          << "\", environment \"" << c.environment << "\"";
    }
  }
}

TEST_F(LPARObjTest, UpdateStoresEveryValueAndAListingLosesWhatItDoesNotCarry) {
  // The manual clock's wall time before the update is a lower bound for the stored refresh time.
  const auto before = clock_.WallNow();
  lpar().updateFrom(fullRecord());
  EXPECT_GE(lpar().LastRefresh(), before);

  LPAR full = lpar().ToLPAR();
  EXPECT_EQ(full.ID, 3);
  EXPECT_EQ(full.BootMode, "norm");
  EXPECT_EQ(full.KeylockPosition, "norm");
  EXPECT_EQ(full.LogicalSerialNumber, "78C32003");
  EXPECT_EQ(full.PartitionType, "shared");
  EXPECT_EQ(full.MemoryMode, "ded");
  EXPECT_EQ(full.WorkloadGroup, "none");
  EXPECT_EQ(full.CurrentProfile, "prod");

  // The listing has no boot mode, keylock, serial, type, memory mode or group: the object
  // keeps none of the earlier values, and takes the listing's (also empty ones) for the rest.
  lpar().updateFrom(listedRecord());
  const LPAR listed = lpar().ToLPAR();
  EXPECT_EQ(listed.BootMode, "");
  EXPECT_EQ(listed.KeylockPosition, "");
  EXPECT_EQ(listed.LogicalSerialNumber, "");
  EXPECT_EQ(listed.PartitionType, "");
  EXPECT_EQ(listed.MemoryMode, "");
  EXPECT_EQ(listed.WorkloadGroup, "");
  EXPECT_EQ(listed.State, "Not Activated");
  EXPECT_EQ(listed.CurrentProfile, "");
  EXPECT_EQ(listed.RMCIPAddress, "");
  EXPECT_EQ(lpar().IPAddress(), "");
  EXPECT_EQ(lpar().RMCState(), "inactive");
  EXPECT_EQ(lpar().OSVersion(), "AIX 7.3 7300-01-01-2246");
}

TEST_F(LPARObjTest, ToLPARCopiesTheDataWithTheCurrentProfileTwiceAndTheSystemsName) {
  LPAR record = fullRecord();
  record.AllowPerfCollection = "1";  // not kept by the object
  lpar().updateFrom(record);
  // The system object's name is what the console last called it, not its key.
  system().updateFrom(systemRecord("sys1-new", "Operating"));

  // The expected record is the full one with ProfileName copied from CurrentProfile (prod) and
  // SystemName taken from the system object's current name, sys1-new, while the object stays
  // stored under sys1.
  LPAR expected = fullRecord();
  expected.ProfileName = "prod";
  expected.SystemName = "sys1-new";
  EXPECT_EQ(lpar().ToLPAR(), expected);
  EXPECT_EQ(lpar().SystemName(), "sys1-new");
  EXPECT_EQ(lpar().String(), "LPAR[lp1 (ID:3) on sys1-new - Running]");

  // ProfileName follows the current profile even when the record's own ProfileName differs.
  record.ProfileName = "other";
  lpar().updateFrom(record);
  EXPECT_EQ(lpar().ToLPAR().ProfileName, "prod");
}

TEST_F(LPARObjTest, ClearCacheKeepsTheDataAndForgetsOnlyWhenItWasRead) {
  lpar().updateFrom(fullRecord());
  system().updateFrom(systemRecord("sys1", "Operating"));
  ASSERT_NE(lpar().LastRefresh(), std::chrono::system_clock::time_point());

  hmc_->ClearCache();  // clears every system, which clears every partition
  EXPECT_EQ(lpar().LastRefresh(), std::chrono::system_clock::time_point());
  EXPECT_EQ(system().LastRefresh(), std::chrono::system_clock::time_point());
  LPAR expected = fullRecord();
  expected.ProfileName = "prod";
  // ClearCache resets only the refresh times; ToLPAR still returns the full data.
  EXPECT_EQ(lpar().ToLPAR(), expected);
  EXPECT_EQ(system().State(), "Operating");
  EXPECT_EQ(&lpar(), &system().getOrCreateLPAR("lp1"));  // the same objects are kept
}

TEST_F(LPARObjTest, FailedConsoleReadsLeaveTheDataAndTheNameAsTheyWere) {
  lpar().updateFrom(fullRecord());
  const LPAR before = lpar().ToLPAR();

  // Every operation here needs the console. With no connection each must fail with a message
  // starting with the shown prefix and an error matching ErrNotConnected, and ToLPAR, name
  // included, must equal the record from before. After the failed Rename the name is still lp1.
  const struct {
    const char* name;
    std::function<Status(LPARObj&)> operation;
    const char* message_start;
  } cases[] = {
      {"Refresh", &LPARObj::Refresh, "failed to get LPAR lp1 on sys1: "},
      {"RefreshState", &LPARObj::RefreshState, "failed to get LPAR state for lp1 on sys1: "},
      {"Rename", [](LPARObj& o) { return o.Rename("lp9"); },
       "failed to rename LPAR lp1 to lp9 on sys1: "},
      // A wait whose first reading fails ends with that reading's error, without sleeping.
      {"WaitForRunning", [](LPARObj& o) { return o.WaitForRunning(std::chrono::minutes(5)); },
       "failed to get LPAR state for lp1 on sys1: "},
      {"WaitForRMC",
       [](LPARObj& o) { return o.WaitForRMC(std::chrono::seconds(5), std::chrono::minutes(5)); },
       "failed to get LPAR lp1 on sys1: "},
  };
  for (const auto& c : cases) {
    const Status status = c.operation(lpar());
    ASSERT_FALSE(status) << c.name;
    EXPECT_THAT(status.error().message(), StartsWith(c.message_start)) << c.name;
    EXPECT_TRUE(Is(status.error(), ErrNotConnected())) << c.name;
    EXPECT_EQ(lpar().ToLPAR(), before) << c.name;
  }
  // No case may have slept on the manual clock: both waits end at their first failed reading.
  EXPECT_EQ(clock_.Sleeps(), 0);
}

}  // namespace
}  // namespace vantrel::console
