#include "provider/settings.h"

#include <gtest/gtest.h>

#include <limits>

#include "fake_env.h"

namespace vantrel::provider {
namespace {

using vantrel::testing::FakeEnv;

TEST(SettingsTest, ParseGoInt64) {
  constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
  constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
  const struct {
    std::string text;
    std::optional<std::int64_t> want;
  } cases[] = {
      {"22", 22},
      {"+22", 22},
      {"-7", -7},
      {"0", 0},
      {"9223372036854775807", kMax},
      {"-9223372036854775808", kMin},
      {"9223372036854775808", std::nullopt},
      {"", std::nullopt},
      {"+", std::nullopt},
      {"-", std::nullopt},
      {"+-1", std::nullopt},
      {"--1", std::nullopt},
      {" 22", std::nullopt},
      {"22 ", std::nullopt},
      {"0x16", std::nullopt},
      {"1_000", std::nullopt},
      {"2e3", std::nullopt},
      {"22.0", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseGoInt64(c.text), c.want) << "'" << c.text << "'";
}

TEST(SettingsTest, ParseGoBool) {
  for (const char* text : {"1", "t", "T", "TRUE", "true", "True"}) EXPECT_EQ(ParseGoBool(text), true);
  for (const char* text : {"0", "f", "F", "FALSE", "false", "False"}) EXPECT_EQ(ParseGoBool(text), false);
  for (const char* text : {"", "yes", "on", "tRUE", "2", " true"}) EXPECT_EQ(ParseGoBool(text), std::nullopt);
}

TEST(SettingsTest, ConfigurationWinsThenEnvironmentThenDefault) {
  const FakeEnv env({{"HMC_HOST", "env-host"},
                     {"HMC_PORT", "2222"},
                     {"HMC_BADPORT", "22x"},
                     {"HMC_EMPTY", ""},
                     {"HMC_INSECURE", "True"},
                     {"HMC_BADBOOL", "yes"}});

  EXPECT_EQ(ResolveString(tf::String::Known("cfg-host"), env, "HMC_HOST"), "cfg-host");
  EXPECT_EQ(ResolveString(tf::String::Known(""), env, "HMC_HOST"), "");  // explicit empty stays
  EXPECT_EQ(ResolveString(tf::String::Null(), env, "HMC_HOST"), "env-host");
  EXPECT_EQ(ResolveString(tf::String::Unknown(), env, "HMC_HOST"), "env-host");
  EXPECT_EQ(ResolveString(tf::String::Null(), env, "HMC_UNSET"), "");

  EXPECT_EQ(ResolveInt64(tf::Int64::Known(0), env, "HMC_PORT", 22), 0);
  EXPECT_EQ(ResolveInt64(tf::Int64::Null(), env, "HMC_PORT", 22), 2222);
  EXPECT_EQ(ResolveInt64(tf::Int64::Unknown(), env, "HMC_BADPORT", 22), 22);
  EXPECT_EQ(ResolveInt64(tf::Int64::Null(), env, "HMC_EMPTY", 30), 30);
  EXPECT_EQ(ResolveInt64(tf::Int64::Null(), env, "HMC_UNSET", 30), 30);

  EXPECT_EQ(ResolveBool(tf::Bool::Known(false), env, "HMC_INSECURE", false), false);
  EXPECT_EQ(ResolveBool(tf::Bool::Null(), env, "HMC_INSECURE", false), true);
  EXPECT_EQ(ResolveBool(tf::Bool::Null(), env, "HMC_BADBOOL", false), false);
  EXPECT_EQ(ResolveBool(tf::Bool::Null(), env, "HMC_EMPTY", true), true);
}

}  // namespace
}  // namespace vantrel::provider
