// The console handle's identity and version cache, and the identity queries beneath it,
// against the simulated console over real SSH.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "common/env.h"
#include "consoleclient/session/errors.h"
#include "consoleclient/console/hmc.h"
#include "consoleclient/console/hmc_identity.h"
#include "consoleclient/console_admin/fixes.h"
#include "consoleclient/console_admin/network_time.h"
#include "consoleclient/console_admin/users_security.h"
#include "manual_clock_env.h"
#include "test_support.h"

namespace vantrel::console {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;
using vantrel::testing::ConfigFor;
using vantrel::testing::SimOptions;
using vantrel::testing::StartSim;
using vantrel::testing::ManualClockEnv;
using vantrel::testing::TempDir;

// Starts a default simulated console and builds a connected handle on a manual clock, so cache
// ages move only when a test calls clock_.Advance.
class HMCCacheTest : public ::testing::Test {
 protected:
  // A failed assertion in SetUp ends the test before its body runs.
  void SetUp() override {
    server_ = StartSim(SimOptions());
    ASSERT_NE(server_, nullptr);
    // The handle receives clock_ and a configuration pointing at this server and dir_.
    auto hmc = NewHMC(ConfigFor(*server_, dir_), clock_);
    ASSERT_TRUE(hmc) << hmc.error().message();
    hmc_ = std::move(*hmc);
    const Status connected = hmc_->Connect();
    ASSERT_TRUE(connected) << connected.error().message();
  }
  void TearDown() override {
    // The handle is released before the server it is connected to is stopped.
    hmc_.reset();
    if (server_) server_->Stop();
  }

  // How often `line` reached the console since the record was last cleared.
  [[nodiscard]] long Ran(const std::string& line) const {
    // Exact matches only, counted since the last ClearRecord.
    const auto commands = server_->ExecutedCommands();
    return std::ranges::count_if(commands, [&](const auto& c) { return c.line == line; });
  }

  TempDir dir_;
  ManualClockEnv clock_;
  std::unique_ptr<hmcsim::Server> server_;
  std::unique_ptr<HMC> hmc_;
};

TEST_F(HMCCacheTest, InfoReadsIdentityFromNetworkSettingsVpdAndVersion) {
  auto info = hmc_->Info();
  ASSERT_TRUE(info) << info.error().message();
  const HMCInfo& got = **info;
  EXPECT_EQ(got.Hostname, "hmc01");
  EXPECT_EQ(got.IPAddress, "192.168.100.10");
  // `lshmc -n` names no machine, as on a real console: these come from the VPD.
  EXPECT_EQ(got.HMCType, "7063-CR2");
  EXPECT_EQ(got.SerialNumber, "78A1234");
  EXPECT_EQ(got.MTMS, "7063-CR2*78A1234");
  EXPECT_EQ(got.Version, "10");
  EXPECT_EQ(got.Release, "3");
  EXPECT_EQ(got.ServicePack, "1050");
  EXPECT_EQ(got.BuildLevel, "2306080311");
  EXPECT_EQ(got.BaseVersion, "V10R3");
  // One Info call asks each of the three identity commands exactly once.
  EXPECT_EQ(Ran("lshmc -n"), 1);
  EXPECT_EQ(Ran("lshmc -v"), 1);
  EXPECT_EQ(Ran("lshmc -V"), 1);
}

TEST_F(HMCCacheTest, InfoIsServedFromCacheUntilItAgesOrIsCleared) {
  auto first = hmc_->Info();
  ASSERT_TRUE(first) << first.error().message();

  // One nanosecond short of CacheDuration the record still counts as fresh.
  clock_.Advance(hmc_->CacheDuration - std::chrono::nanoseconds(1));
  auto cached = hmc_->Info();
  ASSERT_TRUE(cached);
  EXPECT_EQ(*cached, *first);  // the same shared record
  EXPECT_EQ(Ran("lshmc -n"), 1);

  // Reaching exactly CacheDuration counts as aged: Info asks again and returns a different record.
  clock_.Advance(std::chrono::nanoseconds(1));
  auto aged = hmc_->Info();
  ASSERT_TRUE(aged);
  EXPECT_NE(*aged, *first);
  EXPECT_EQ(Ran("lshmc -n"), 2);

  // ClearCache forces the next Info to ask again; the call after that is served from the new
  // record.
  hmc_->ClearCache();
  ASSERT_TRUE(hmc_->Info());
  EXPECT_EQ(Ran("lshmc -n"), 3);
  ASSERT_TRUE(hmc_->Info());
  EXPECT_EQ(Ran("lshmc -n"), 3);
}

TEST_F(HMCCacheTest, ShorterCacheDurationTakesEffectOnTheNextCall) {
  ASSERT_TRUE(hmc_->Info());
  clock_.Advance(std::chrono::seconds(2));
  // The new duration applies to a record already cached: its age of 2s exceeds 1s, so it is
  // refetched.
  hmc_->CacheDuration = std::chrono::seconds(1);
  ASSERT_TRUE(hmc_->Info());
  EXPECT_EQ(Ran("lshmc -n"), 2);
}

TEST_F(HMCCacheTest, VersionIsServedOnlyWhileTheIdentityIsFresh) {
  // No identity cached: every call asks the console.
  auto version = hmc_->Version();
  ASSERT_TRUE(version) << version.error().message();
  EXPECT_EQ((*version)->Version, "10");
  EXPECT_EQ((*version)->ServicePack, "1050");
  ASSERT_TRUE(hmc_->Version());
  EXPECT_EQ(Ran("lshmc -V"), 2);

  ASSERT_TRUE(hmc_->Info());  // runs lshmc -V itself, but stores no version
  server_->ClearRecord();
  auto stored = hmc_->Version();  // a version cached before Info is served
  ASSERT_TRUE(stored);
  EXPECT_EQ(Ran("lshmc -V"), 0);

  // Exactly CacheDuration ages the identity, so Version asks again and returns a new record.
  clock_.Advance(hmc_->CacheDuration);
  auto refreshed = hmc_->Version();
  ASSERT_TRUE(refreshed);
  EXPECT_NE(*refreshed, *stored);
  EXPECT_EQ(Ran("lshmc -V"), 1);

  // After ClearCache no identity is cached, whatever its age was.
  ASSERT_TRUE(hmc_->Info());
  hmc_->ClearCache();
  server_->ClearRecord();
  ASSERT_TRUE(hmc_->Version());
  ASSERT_TRUE(hmc_->Version());
  // Two calls, two commands: with the identity cleared nothing is served from cache.
  EXPECT_EQ(Ran("lshmc -V"), 2);
}

TEST_F(HMCCacheTest, VersionStringIsNotCached) {
  for (int i = 0; i < 2; ++i) {
    auto text = hmc_->VersionString();
    ASSERT_TRUE(text) << text.error().message();
    // Here version "10", release "3" and service pack "1050" combine into one line.
    EXPECT_EQ(*text, "V10 R3 SP1050");
  }
  EXPECT_EQ(Ran("lshmc -V"), 2);
}

TEST_F(HMCCacheTest, FailedNetworkQueryFailsInfoAndCachesNothing) {
  // A failing network query fails Info as a whole, with its own prefix.
  server_->AddForcedFailure({"lshmc -n", 1, "HSCL0001 broken\n", ""});
  auto info = hmc_->Info();
  ASSERT_FALSE(info);
  EXPECT_THAT(info.error().message(), StartsWith("failed to get HMC info: HMC command failed: "));
  EXPECT_THAT(info.error().message(), HasSubstr("lshmc -n"));
  EXPECT_TRUE(Is(info.error(), ErrCommandFailed()));

  server_->ClearKnobs();
  ASSERT_TRUE(hmc_->Info());
  // The count of 2 shows the failure left nothing cached: the next Info asks again.
  EXPECT_EQ(Ran("lshmc -n"), 2);
}

TEST_F(HMCCacheTest, FailedVersionOrVpdLeavesOnlyTheirFieldsEmpty) {
  // Both forced failures carry no message; Info still succeeds with only their fields empty.
  server_->AddForcedFailure({"lshmc -V", 1, "", ""});
  server_->AddForcedFailure({"lshmc -v", 1, "", ""});
  auto info = hmc_->Info();
  ASSERT_TRUE(info) << info.error().message();
  EXPECT_EQ((*info)->Hostname, "hmc01");
  EXPECT_EQ((*info)->Version, "");
  EXPECT_EQ((*info)->BaseVersion, "");
  EXPECT_EQ((*info)->HMCType, "");
  EXPECT_EQ((*info)->MTMS, "");

  // Version fails with its own prefix while its forced failure stands.
  auto version = hmc_->Version();
  ASSERT_FALSE(version);
  EXPECT_THAT(version.error().message(),
              StartsWith("failed to get HMC version: HMC command failed: lshmc -V"));
}

TEST_F(HMCCacheTest, SystemsCountReadsTheConsolesNoResultsLineAsNone) {
  // What a real console prints, with exit status 0, when it manages no system.
  server_->AddForcedFailure({"lssyscfg -r sys -F name", 0, "No results were found.\n", ""});
  auto none = GetHMCSystemsCount(hmc_->GetClient());
  ASSERT_TRUE(none) << none.error().message();
  EXPECT_EQ(*none, 0);

  server_->ClearKnobs();
  // The same command with exit status 1 is an error instead.
  server_->AddForcedFailure({"lssyscfg -r sys -F name", 1, "HSCL0002 no\n", ""});
  auto failed = GetHMCSystemsCount(hmc_->GetClient());
  ASSERT_FALSE(failed);
  EXPECT_THAT(failed.error().message(),
              StartsWith("failed to get managed systems count: HMC command failed: "));
}

// The administration short forms are the client's queries, uncached: each call reaches the
// console again and comes back as the client's answer.
TEST_F(HMCCacheTest, AdministrationShortFormsAskTheConsoleEachTime) {
  const Client& client = hmc_->GetClient();
  // Each short form is compared with the matching client query on the same client.
  EXPECT_EQ(hmc_->Uptime().value_or("?"), GetHMCUptime(client).value_or("!"));
  EXPECT_EQ(hmc_->TimeZone().value_or("?"), GetHMCTimeZone(client).value_or("!"));
  EXPECT_EQ(hmc_->Fixes().value_or(std::vector<HMCFix>{}).size(),
            ListHMCFixes(client).value_or(std::vector<HMCFix>{}).size());
  EXPECT_EQ(hmc_->User("hscroot").value_or(HMCUser{}).Name, "hscroot");
  EXPECT_EQ(hmc_->NetworkInfo().value_or(HMCNetworkInfo{}).Hostname,
            GetHMCNetworkInfo(client).value_or(HMCNetworkInfo{}).Hostname);
  EXPECT_EQ(hmc_->HealthCheck().Checks, CheckHMCHealth(client).Checks);
  EXPECT_EQ(hmc_->Summary().size(), HMCSummary(client).size());

  // Two calls, two commands: the short forms keep nothing between calls.
  server_->ClearRecord();
  (void)hmc_->Uptime();
  (void)hmc_->Uptime();
  EXPECT_EQ(Ran("cat /proc/uptime"), 2);
}

}  // namespace
}  // namespace vantrel::console
