/*
 * Pins the precedence of each resolver, using a fake environment that holds valid, malformed and
 * empty variables.
 */
#include "provider/settings.h"

#include <gtest/gtest.h>

#include "fake_env.h"

namespace vantrel::provider {
namespace {

using vantrel::testing::FakeEnv;

TEST(SettingsTest, ConfigurationWinsThenEnvironmentThenDefault) {
  // Each variable covers one path: a valid value, a malformed one, an empty one, and Go's
  // capitalised "True".
  const FakeEnv env({{"HMC_HOST", "env-host"},
                     {"HMC_PORT", "2222"},
                     {"HMC_BADPORT", "22x"},
                     {"HMC_EMPTY", ""},
                     {"HMC_INSECURE", "True"},
                     {"HMC_BADBOOL", "yes"}});

  EXPECT_EQ(ResolveString(tf::String::Known("cfg-host"), env, "HMC_HOST"), "cfg-host");
  EXPECT_EQ(ResolveString(tf::String::Known(""), env, "HMC_HOST"), "");  // explicit empty stays
  EXPECT_EQ(ResolveString(tf::String::Null(), env, "HMC_HOST"), "env-host");
  // An unknown configured value behaves like null and reads the environment.
  EXPECT_EQ(ResolveString(tf::String::Unknown(), env, "HMC_HOST"), "env-host");
  EXPECT_EQ(ResolveString(tf::String::Null(), env, "HMC_UNSET"), "");

  // A known zero is kept; it is not replaced by the variable or the default.
  EXPECT_EQ(ResolveInt64(tf::Int64::Known(0), env, "HMC_PORT", 22), 0);
  EXPECT_EQ(ResolveInt64(tf::Int64::Null(), env, "HMC_PORT", 22), 2222);
  EXPECT_EQ(ResolveInt64(tf::Int64::Unknown(), env, "HMC_BADPORT", 22), 22);
  EXPECT_EQ(ResolveInt64(tf::Int64::Null(), env, "HMC_EMPTY", 30), 30);
  EXPECT_EQ(ResolveInt64(tf::Int64::Null(), env, "HMC_UNSET", 30), 30);

  EXPECT_EQ(ResolveBool(tf::Bool::Known(false), env, "HMC_INSECURE", false), false);
  EXPECT_EQ(ResolveBool(tf::Bool::Null(), env, "HMC_INSECURE", false), true);
  // "yes" is not a Go boolean, so the fallback false is used without any error.
  EXPECT_EQ(ResolveBool(tf::Bool::Null(), env, "HMC_BADBOOL", false), false);
  EXPECT_EQ(ResolveBool(tf::Bool::Null(), env, "HMC_EMPTY", true), true);
}

}  // namespace
}  // namespace vantrel::provider
