#ifndef VANTREL_CONSOLECLIENT_OBJECTS_UNCONNECTED_HANDLE_TEST_UTIL_H_
#define VANTREL_CONSOLECLIENT_OBJECTS_UNCONNECTED_HANDLE_TEST_UTIL_H_

// What the tests of the object layer share: a console handle that never connects, and the
// system records they put into its cache.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "consoleclient/console/hmc.h"
#include "consoleclient/objects/managed_system_obj.h"
#include "manual_clock_env.h"

namespace vantrel::console {

// A system record with only a name and a state.
inline ManagedSystem systemRecord(std::string name, std::string state) {
  ManagedSystem record;
  record.Name = std::move(name);
  record.State = std::move(state);
  return record;
}

// A handle that never connects: every console command fails with ErrNotConnected, so the
// objects show what they do with their cached data alone. Waits run on a manual clock.
class UnconnectedHandleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto config = std::make_shared<Config>();
    config->Host = "hmc1";
    config->Username = "hscroot";
    config->Password = "secret";
    auto hmc = NewHMC(config, clock_);
    ASSERT_TRUE(hmc) << hmc.error().message();
    hmc_ = std::move(*hmc);
  }

  ManagedSystemObj& system() { return hmc_->getOrCreateSystem("sys1"); }

  testing::ManualClockEnv clock_;
  std::unique_ptr<HMC> hmc_;
};

}  // namespace vantrel::console

#endif  // VANTREL_CONSOLECLIENT_OBJECTS_UNCONNECTED_HANDLE_TEST_UTIL_H_
