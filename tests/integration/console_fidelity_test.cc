// What the client asks of a console, against a simulated console that accepts only what real
// consoles print: every field list of every query, and the answers of a console that speaks
// Polish unless the session asks for English.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "consoleclient/console/hmc_identity.h"
#include "consoleclient/lpar/lpar_profiles.h"
#include "consoleclient/lpar/lpar_queries.h"
#include "consoleclient/lpar/lpar_virtual_slots.h"
#include "consoleclient/session/client.h"
#include "consoleclient/system/managed_systems.h"
#include "consoleclient/vios/vios_adapters.h"
#include "hmcsim/ssh/server.h"
#include "resource/lpar/lpar_state.h"
#include "test_support.h"

namespace vantrel::console {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// The managed system every query below targets; "system by MTMS" reaches the same system through
// its type-model and serial joined by an asterisk.
constexpr const char* kConsoleFidelitySystem = "Server-9009-22A-SN78C3200";

// Tests call Start themselves instead of relying on SetUp, because the console's locale and
// whether it takes environment requests vary from test to test, and one test restarts the console
// inside a loop.
class ConsoleFidelityTest : public ::testing::Test {
 protected:
  // The empty locale is the default, and environment requests are accepted by default. A failed
  // ASSERT here returns only from Start, not from the calling test.
  void Start(std::string locale = "", bool accept_env_requests = true) {
    // Stops the previous console before replacing it, so a test can call Start again with other
    // options.
    if (server_) server_->Stop();
    hmcsim::ServerOptions options = vantrel::testing::SimOptions();
    options.world_json = vantrel::testing::ExampleWorldJson();
    options.locale = std::move(locale);
    options.accept_env_requests = accept_env_requests;
    server_ = vantrel::testing::StartSim(std::move(options));
    ASSERT_NE(server_, nullptr);
    // The client's configuration comes from the running server and the temporary directory, so the
    // server has to be started before the client is built.
    auto client = NewClient(vantrel::testing::ConfigFor(*server_, dir_));
    ASSERT_TRUE(client) << client.error().message();
    client_ = std::move(*client);
    ASSERT_TRUE(client_->Connect());
  }
  // Stops the console only when Start created one.
  void TearDown() override {
    if (server_) server_->Stop();
  }

  // Members are destroyed in reverse order: the client goes first, then the server, then the
  // temporary directory it was configured from.
  vantrel::testing::TempDir dir_;
  std::unique_ptr<hmcsim::Server> server_;
  std::unique_ptr<Client> client_;
};

// Each query succeeds, so the console accepted every attribute it names under -F.
TEST_F(ConsoleFidelityTest, EveryQueryAsksOnlyForAttributesTheConsoleHas) {
  // Uses the default session: no locale, with environment requests accepted.
  Start();
  // Turns any result into an empty string on success or the error text on failure. The single
  // comparison against "" below then prints the console's own complaint when an attribute is
  // refused.
  const auto ok = [](const auto& result) -> std::string {
    return result ? "" : result.error().message();
  };
  // The std::function hides each query's own result type behind the same string-returning
  // signature, so one loop can drive them all.
  const struct {
    const char* name;
    std::function<std::string(const Client&)> query;
  } queries[] = {
      {"console version", [&](const Client& c) { return ok(GetHMCVersion(c)); }},
      {"console identity", [&](const Client& c) { return ok(GetHMCInfo(c)); }},
      {"systems count", [&](const Client& c) { return ok(GetHMCSystemsCount(c)); }},
      {"systems", [&](const Client& c) { return ok(ListManagedSystems(c)); }},
      {"system", [&](const Client& c) { return ok(GetManagedSystem(c, kConsoleFidelitySystem)); }},
      {"system by MTMS",
       [&](const Client& c) { return ok(GetManagedSystemByMTMS(c, "9009-22A*78C3200")); }},
      {"system state",
       [&](const Client& c) { return ok(GetManagedSystemState(c, kConsoleFidelitySystem)); }},
      {"system processors",
       [&](const Client& c) { return ok(GetSystemProcessorInfo(c, kConsoleFidelitySystem)); }},
      {"system memory",
       [&](const Client& c) { return ok(GetSystemMemoryInfo(c, kConsoleFidelitySystem)); }},
      {"system virtual I/O",
       [&](const Client& c) { return ok(GetSystemVirtualIOInfo(c, kConsoleFidelitySystem)); }},
      {"I/O slots",
       [&](const Client& c) { return ok(GetSystemIOSlots(c, kConsoleFidelitySystem)); }},
      {"I/O adapters",
       [&](const Client& c) { return ok(ListIOAdapters(c, kConsoleFidelitySystem)); }},
      {"virtual switches",
       [&](const Client& c) { return ok(GetVirtualSwitches(c, kConsoleFidelitySystem)); }},
      {"connection",
       [&](const Client& c) {
         return ok(ValidateManagedSystemConnection(c, kConsoleFidelitySystem));
       }},
      {"partitions", [&](const Client& c) { return ok(ListLPARs(c, kConsoleFidelitySystem)); }},
      {"partition",
       [&](const Client& c) { return ok(GetLPAR(c, kConsoleFidelitySystem, "aix-prod-01")); }},
      {"partition by ID",
       [&](const Client& c) { return ok(GetLPARByID(c, kConsoleFidelitySystem, 3)); }},
      {"partition state",
       [&](const Client& c) { return ok(GetLPARState(c, kConsoleFidelitySystem, "aix-prod-01")); }},
      {"profile sync",
       [&](const Client& c) {
         return ok(GetLPARProfileSync(c, kConsoleFidelitySystem, "aix-prod-01"));
       }},
      {"used virtual slots",
       [&](const Client& c) {
         return ok(GetLPARUsedVirtualSlots(c, kConsoleFidelitySystem, "aix-prod-01"));
       }},
      {"next virtual slot",
       [&](const Client& c) {
         return ok(GetLPARNextVirtualSlot(c, kConsoleFidelitySystem, "aix-prod-01"));
       }},
      {"processor allocation",
       [&](const Client& c) {
         return ok(GetLPARProcessorAllocation(c, kConsoleFidelitySystem, "aix-prod-01"));
       }},
      {"memory allocation",
       [&](const Client& c) {
         return ok(GetLPARMemoryAllocation(c, kConsoleFidelitySystem, "aix-prod-01"));
       }},
      {"profiles",
       [&](const Client& c) {
         return ok(ListLPARProfiles(c, kConsoleFidelitySystem, "aix-prod-01"));
       }},
      {"profile",
       [&](const Client& c) {
         return ok(GetLPARProfile(c, kConsoleFidelitySystem, "aix-prod-01", "default"));
       }},
      {"profile attributes",
       [&](const Client& c) {
         return ok(GetLPARProfileAttributes(c, kConsoleFidelitySystem, "aix-prod-01", "default"));
       }},
      {"current profile",
       [&](const Client& c) {
         // Asked of vios1, unlike the other partition queries, which ask about aix-prod-01.
         return ok(GetLPARCurrentProfile(c, kConsoleFidelitySystem, "vios1"));
       }},
  };
  // Clearing the record first leaves only this query's commands in ExecutedCommands.
  for (const auto& query : queries) {
    server_->ClearRecord();
    EXPECT_EQ(query.query(*client_), "") << query.name;
    // Without this check, a query answered without asking the console would pass the first
    // expectation and prove nothing about its field list.
    EXPECT_THAT(server_->ExecutedCommands(), Not(IsEmpty())) << query.name;
  }
}

TEST_F(ConsoleFidelityTest, SwitchesAreListedAndChangedByTheirCommandLineNames) {
  Start();
  // The switch name holds a blank, so listing and deleting it checks that the name travels as one
  // argument.
  ASSERT_TRUE(CreateVirtualSwitch(*client_, kConsoleFidelitySystem, "lab net"));
  const auto switches = GetVirtualSwitches(*client_, kConsoleFidelitySystem);
  ASSERT_TRUE(switches) << switches.error().message();
  std::vector<std::string> names;
  for (const VirtualSwitch& vswitch : *switches) names.push_back(vswitch.Name);
  EXPECT_THAT(names, ::testing::Contains("lab net"));
  // ETHERNET0 is expected alongside the new switch, so the listing must return switches the client
  // did not create.
  EXPECT_THAT(names, ::testing::Contains("ETHERNET0"));
  ASSERT_TRUE(DeleteVirtualSwitch(*client_, kConsoleFidelitySystem, "lab net"));

  // The REST API's names are not the command line's.
  for (const char* rest_only : {"switch_id", "switch_name", "switch_mode"}) {
    // Runs the raw command to send each REST-only attribute name under -F. The console must refuse
    // it, just as it would refuse the client if the client used that name.
    const auto listed =
        client_->Run(std::string("lshwres -r virtualio -m ") + kConsoleFidelitySystem +
                     " --rsubtype vswitch -F " + rest_only);
    ASSERT_FALSE(listed) << rest_only;
    EXPECT_THAT(listed.error().message(), HasSubstr("An invalid attribute was entered."));
  }
}

// A Polish console answers the client in English when it accepts the session's request,
// and in Polish when it refuses it; the client reads both alike.
TEST_F(ConsoleFidelityTest, APolishConsoleIsReadAlikeWhetherOrNotItTakesTheRequestForEnglish) {
  // Runs the whole check twice, once with a console that honours the session's request for English
  // and once with one that does not.
  for (const bool accepts : {true, false}) {
    SCOPED_TRACE(accepts ? "accepts the environment request" : "refuses it");
    // Each pass restarts the console in Polish with the chosen acceptance.
    Start("pl", accepts);
    // new-lpar has no profile: an empty listing.
    const auto notice = client_->Run(std::string("lssyscfg -r prof -m ") + kConsoleFidelitySystem +
                                     " --filter lpar_names=new-lpar");
    ASSERT_TRUE(notice) << notice.error().message();
    // The raw notice differs by language, which is the point of the next call.
    EXPECT_EQ(*notice, accepts ? "No results were found." : "Nie znaleziono wyników.");
    // The client turns either notice into an empty list rather than an error.
    const auto profiles = ListLPARProfiles(*client_, kConsoleFidelitySystem, "new-lpar");
    ASSERT_TRUE(profiles) << profiles.error().message();
    EXPECT_THAT(*profiles, IsEmpty());

    const auto missing = GetLPAR(*client_, kConsoleFidelitySystem, "gone-01");
    ASSERT_FALSE(missing);
    EXPECT_THAT(missing.error().message(),
                HasSubstr(accepts ? "The partition named" : "Nie znaleziono"));
    // Whichever language the error is in, it is still classified as this partition being gone.
    EXPECT_TRUE(resource::partitionIsGone(missing.error(), kConsoleFidelitySystem, "gone-01"))
        << missing.error().message();
    const auto state = GetLPARState(*client_, "nosuch-sys", "aix-prod-01");
    ASSERT_FALSE(state);
    // An unknown system must not be mistaken for a gone partition, even though both queries fail.
    EXPECT_FALSE(resource::partitionIsGone(state.error(), "nosuch-sys", "aix-prod-01"))
        << state.error().message();

    const auto partitions = ListLPARs(*client_, kConsoleFidelitySystem);
    ASSERT_TRUE(partitions) << partitions.error().message();
    // Listing works in both languages and counts the example world's eight partitions.
    EXPECT_EQ(partitions->size(), 8U);
  }
}

}  // namespace
}  // namespace vantrel::console
