/*
 * Checks handle creation without a network: the client's configuration error comes through NewHMC
 * unchanged, and a new handle shares its config and starts disconnected.
 */
#include "consoleclient/console/hmc.h"

#include <gtest/gtest.h>

#include "consoleclient/session/errors.h"

namespace vantrel::console {
namespace {

std::shared_ptr<Config> ValidConfig() {
  auto config = std::make_shared<Config>();
  config->Host = "hmc1.example.com";
  config->Username = "hscroot";
  config->Password = "abc123";
  return config;
}

TEST(HMCTest, CreationPassesTheClientsErrorThrough) {
  auto config = ValidConfig();
  config->Host.clear();
  auto hmc = NewHMC(config);
  ASSERT_FALSE(hmc);
  EXPECT_EQ(hmc.error().message(), "invalid configuration: host is required");
  EXPECT_TRUE(Is(hmc.error(), ErrInvalidConfig()));
}

TEST(HMCTest, FreshHandleSharesItsConfigAndIsDisconnected) {
  auto config = ValidConfig();
  auto hmc = NewHMC(config);
  ASSERT_TRUE(hmc);
  // NewHMC wrote the default port into the caller's own record, which shows the handle keeps that
  // record rather than a copy.
  EXPECT_EQ(config->Port, 22);  // the same record, defaults written
  EXPECT_EQ((*hmc)->Host(), "hmc1.example.com");
  EXPECT_EQ((*hmc)->CacheDuration, std::chrono::minutes(5));
  EXPECT_FALSE((*hmc)->IsConnected());
  EXPECT_EQ((*hmc)->String(), "HMC[hscroot@hmc1.example.com (disconnected)]");
  (*hmc)->ClearCache();  // nothing cached: a no-op
  // A command before Connect fails with ErrNotConnected.
  auto ran = (*hmc)->Run("lshmc -V");
  ASSERT_FALSE(ran);
  EXPECT_TRUE(Is(ran.error(), ErrNotConnected()));
}

}  // namespace
}  // namespace vantrel::console
