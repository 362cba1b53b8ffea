/*
 * Tests ManagedSystemObj against a console handle that never connects, so each check sees only the
 * object's cached record and its error paths. Objects come from getOrCreateSystem through
 * system(), are filled by updateFrom with hand-built or parsed records, and are then read through
 * their accessors. The tests fix that a name maps to one object, that the state questions compare
 * text exactly, that updateFrom replaces every stored value rather than merging, and that failed
 * refreshes and ClearCache keep the cached values.
 */
#include "consoleclient/objects/managed_system_obj.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "consoleclient/console/hmc.h"
#include "consoleclient/readers/parser.h"
#include "consoleclient/session/errors.h"
#include "consoleclient/system/managed_system_readers.h"
#include "consoleclient/objects/unconnected_handle_test_util.h"
#include "manual_clock_env.h"

namespace vantrel::console {
namespace {

using ::testing::StartsWith;

using ManagedSystemObjTest = UnconnectedHandleTest;

TEST_F(ManagedSystemObjTest, ObjectsAreMadeOnceAndStartEmpty) {
  ManagedSystemObj& first = system();
  EXPECT_EQ(&first, &system());
  // A second lookup of "sys1" returns the same address, while a different name gets a separate
  // object.
  EXPECT_NE(&first, &hmc_->getOrCreateSystem("sys2"));
  EXPECT_EQ(&first.GetHMC(), hmc_.get());
  EXPECT_EQ(&first.GetClient(), &hmc_->GetClient());
  EXPECT_EQ(first.Name(), "sys1");
  // A fresh object holds no data: MTMS is empty and LastRefresh is the epoch time point. String()
  // shows this as "()" with an empty state.
  EXPECT_EQ(first.MTMS(), "");
  EXPECT_EQ(first.LastRefresh(), std::chrono::system_clock::time_point());
  EXPECT_EQ(first.String(), "ManagedSystem[sys1 () - ]");
}

// Only the exact strings count. "Power Off" and "No Power" both mean powered off, the lowercase
// forms match nothing, and the RMC check accepts only "active".
TEST_F(ManagedSystemObjTest, StateQuestionsCompareExactly) {
  const struct {
    std::string state;
    std::string rmc_state;
    bool operating, standby, powered_off, rmc_active;
  } cases[] = {
      {"Operating", "", true, false, false, false},
      {"operating", "", false, false, false, false},
      {"Standby", "", false, true, false, false},
      {"Power Off", "", false, false, true, false},
      {"No Power", "", false, false, true, false},
      {"power off", "", false, false, false, false},
      {"No Connection", "", false, false, false, false},
      {"", "active", false, false, false, true},
      {"", "Active", false, false, false, false},
  };
  // Every case updates the same object, so the expectations hold only because updateFrom
  // overwrites State and RMCState each time instead of keeping earlier values.
  for (const auto& c : cases) {
    ManagedSystem record = systemRecord("sys1", c.state);
    record.RMCState = c.rmc_state;
    system().updateFrom(record);
    const std::string what = "state \"" + c.state + "\", RMC \"" + c.rmc_state + "\"";
    EXPECT_EQ(system().IsOperating(), c.operating) << what;
    EXPECT_EQ(system().IsStandby(), c.standby) << what;
    EXPECT_EQ(system().IsPoweredOff(), c.powered_off) << what;
    EXPECT_EQ(system().IsRMCActive(), c.rmc_active) << what;
  }
}

TEST_F(ManagedSystemObjTest, UpdateStoresEveryValueAndAListingLosesWhatItDoesNotCarry) {
  // What a single read prints, then what the listing prints, for the same system.
  const ManagedSystem read = managedSystemFromAttributes(parseAttributes(
      "name=sys1,type_model=9009-22A,serial_num=78C3200,state=Operating,ipaddr=10.1.1.1,"
      "ipaddr_secondary=10.1.1.2,service_lpar_name=vios1"));
  const std::vector<ManagedSystem> listed =
      managedSystemsFromListing("sys1,9009-22A,78C3200,Standby,10.1.1.1");
  ASSERT_EQ(listed.size(), 1u);

  // The time is read from the manual clock given to the handle, so LastRefresh can be compared
  // against it.
  const auto before = clock_.WallNow();
  ManagedSystem with_extras = read;
  with_extras.RMCState = "active";
  with_extras.RMCIPAddress = "10.9.9.9";
  with_extras.SystemType = "not kept";
  system().updateFrom(with_extras);
  EXPECT_GE(system().LastRefresh(), before);
  // MTMS joins type_model and serial_num with "*". MachineType and Model are the parts of
  // "9009-22A" before and after the dash.
  EXPECT_EQ(system().MTMS(), "9009-22A*78C3200");
  EXPECT_EQ(system().MachineType(), "9009");
  EXPECT_EQ(system().Model(), "22A");
  EXPECT_EQ(system().SerialNumber(), "78C3200");
  EXPECT_EQ(system().IPAddress(), "10.1.1.1");
  EXPECT_EQ(system().PrimaryIPAddress(), "10.1.1.1");
  EXPECT_EQ(system().SecondaryIPAddress(), "10.1.1.2");
  EXPECT_EQ(system().ServicePartition(), "vios1");
  EXPECT_EQ(system().RMCState(), "active");
  EXPECT_EQ(system().RMCIPAddress(), "10.9.9.9");
  EXPECT_EQ(system().String(), "ManagedSystem[sys1 (9009-22A*78C3200) - Operating]");

  // updateFrom replaces rather than merges. Fields the listed record leaves empty become empty,
  // even those the earlier read had set, while MTMS is rebuilt from the listing's own type-model
  // and serial.
  system().updateFrom(listed.front());
  EXPECT_EQ(system().State(), "Standby");
  EXPECT_EQ(system().MTMS(), "9009-22A*78C3200");
  EXPECT_EQ(system().PrimaryIPAddress(), "");
  EXPECT_EQ(system().SecondaryIPAddress(), "");
  EXPECT_EQ(system().ServicePartition(), "");
  EXPECT_EQ(system().RMCState(), "");
  EXPECT_EQ(system().RMCIPAddress(), "");
}

TEST_F(ManagedSystemObjTest, AnUnknownOrUnreachableSystemStaysAsAnObjectWithoutData) {
  // The handle is not connected, as a console that cannot answer.
  const Result<ManagedSystemObj*> got = hmc_->System("nosuch");
  // The lookup fails because the handle cannot reach the console. The error carries the "failed to
  // get managed system nosuch: " prefix and still matches ErrNotConnected.
  ASSERT_FALSE(got);
  EXPECT_THAT(got.error().message(), StartsWith("failed to get managed system nosuch: "));
  EXPECT_TRUE(Is(got.error(), ErrNotConnected()));
  // getOrCreateSystem still yields an object for the name, with an empty state.
  ManagedSystemObj& kept = hmc_->getOrCreateSystem("nosuch");
  EXPECT_EQ(kept.Name(), "nosuch");
  EXPECT_EQ(kept.State(), "");

  // A failed refresh of an object with data leaves the data.
  system().updateFrom(systemRecord("sys1", "Operating"));
  const Status refreshed = system().Refresh();
  ASSERT_FALSE(refreshed);
  EXPECT_TRUE(Is(refreshed.error(), ErrNotConnected()));
  // RefreshState adds its own prefix naming the system. Neither failed refresh clears the cached
  // "Operating".
  const Status state = system().RefreshState();
  ASSERT_FALSE(state);
  EXPECT_THAT(state.error().message(), StartsWith("failed to get system state for sys1: "));
  EXPECT_EQ(system().State(), "Operating");
}

TEST_F(ManagedSystemObjTest, ClearCacheKeepsTheDataAndClearsThePartitions) {
  system().updateFrom(systemRecord("sys1", "Operating"));
  LPARObj& lpar = system().getOrCreateLPAR("lp1");
  LPAR record;
  record.Name = "lp1";
  record.ID = 4;
  record.State = "Running";
  lpar.updateFrom(record);
  ASSERT_NE(lpar.LastRefresh(), std::chrono::system_clock::time_point());

  // ClearCache resets both LastRefresh stamps to the epoch but keeps the stored values, as the
  // String() forms below show. The partition reference stays usable afterwards.
  system().ClearCache();
  EXPECT_EQ(system().LastRefresh(), std::chrono::system_clock::time_point());
  EXPECT_EQ(lpar.LastRefresh(), std::chrono::system_clock::time_point());
  EXPECT_EQ(system().String(), "ManagedSystem[sys1 () - Operating]");
  EXPECT_EQ(lpar.String(), "LPAR[lp1 (ID:4) on sys1 - Running]");
}

}  // namespace
}  // namespace vantrel::console
