/*
 * Stress test that drives the provider core from several threads at once. Six workers each run
 * fifteen rounds of plan, create, import, read, destroy and schema fetch, each round on its own
 * machine name. Meanwhile a seventh thread validates configs and then calls StopProvider. A worker
 * counts a round as failed if any checked step reports an error or the schema call reports any
 * diagnostic. The test expects no failures and an empty fake cloud at the end.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "tfplugin/framework/provider_core_test_support.h"

namespace vantrel::tf::testing {
namespace {

// Terraform sends resource RPCs in parallel after ConfigureProvider, and StopProvider at any
// time; run under -fsanitize=thread this finds shared state that is not guarded.
TEST_F(CoreTest, HandlersRunInParallel) {
  ASSERT_TRUE(Configure().empty());
  constexpr int kThreads = 6;
  constexpr int kRounds = 15;
  std::atomic<int> failures = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < kRounds; ++round) {
        MachineModel config = WebConfig();
        // Names combine thread and round, such as "m2-7" for thread 2 in round 7, so no two
        // creates share a name.
        config.Name = String::Known("m" + std::to_string(t) + "-" + std::to_string(round));
        const auto plan = Plan(config, std::nullopt);
        const auto created = core_.ApplyResourceChange(
            {"test_machine", NullMachine(), plan.planned_state, Wire(config), ""});
        // Import gets the id this create just returned, and read gets the import stub, so each
        // step depends on the one before it.
        const auto imported = core_.ImportResourceState(
            {"test_machine", UnwireMachine(created.new_state).Id.ValueString()});
        const auto read =
            core_.ReadResource({"test_machine", imported.imported_resources.at(0).state, ""});
        const auto destroyed = core_.ApplyResourceChange(
            {"test_machine", read.new_state, NullMachine(), NullMachine(), ""});
        const auto schema = core_.GetProviderSchema();
        if (plan.diagnostics.HasError() || created.diagnostics.HasError() ||
            read.diagnostics.HasError() || destroyed.diagnostics.HasError() ||
            !schema.diagnostics.empty()) {
          ++failures;
        }
      }
    });
  }
  // StopProvider runs while workers may still be mid-round, and the test still expects zero
  // failures from them.
  threads.emplace_back([&] {
    for (int i = 0; i < kRounds; ++i)
      (void)core_.ValidateResourceConfig({"test_machine", Wire(WebConfig())});
    (void)core_.StopProvider();
  });
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(failures.load(), 0);
  // Each round destroys the machine it created, so the cloud must end empty.
  EXPECT_EQ(cloud_->Count(), 0u);
}

}  // namespace
}  // namespace vantrel::tf::testing
