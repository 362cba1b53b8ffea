#ifndef VANTREL_TESTS_E2E_CONSOLE_PROVIDER_FIXTURE_H_
#define VANTREL_TESTS_E2E_CONSOLE_PROVIDER_FIXTURE_H_

// What the end-to-end data source tests share: a simulated console serving a world of the
// test's choosing, the provider binary (PROVIDER_BINARY) configured against it, and helpers
// to read data sources and check their values. Used by data_sources_test.cc and
// lpar_data_sources_test.cc; provider_test.cc takes WithoutHmcVariables.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "test_support.h"
#include "tfclient/terraform_driver.h"
#include "tfplugin/values/number.h"

namespace vantrel::tfclient {

inline tf::Value Str(const std::string& text) { return tf::Value::String(text); }
inline tf::Value Int(std::int64_t number) { return tf::Value::Int64(number); }
inline tf::Value Dbl(double number) { return tf::Value::Number(*tf::Number::FromDouble(number)); }
inline tf::Value Bool(bool value) { return tf::Value::Bool(value); }

// Checks the named attributes of `object`, leaving the others alone.
inline void ExpectAttributes(const tf::Value& object,
                             const std::map<std::string, tf::Value>& want) {
  for (const auto& [name, value] : want) {
    ASSERT_TRUE(object.HasAttribute(name)) << name;
    EXPECT_EQ(object.Attribute(name), value) << name;
  }
}

// What the console answers, instead of running them, to lines starting with `prefix`.
inline hmcsim::ForcedFailure ConsoleAnswer(std::string prefix, int exit_status, std::string out,
                                           std::string err = "") {
  return {.line_prefix = std::move(prefix),
          .exit_status = exit_status,
          .stdout_text = std::move(out),
          .stderr_text = std::move(err)};
}

// Every HMC_ variable the provider reads, removed unless `overrides` sets it, so that the
// environment the tests run in cannot change what the provider is configured with.
inline EnvOverrides WithoutHmcVariables(EnvOverrides overrides = {}) {
  for (const char* name : {"HMC_HOST", "HMC_PORT", "HMC_USERNAME", "HMC_PASSWORD",
                           "HMC_PRIVATE_KEY", "HMC_PASSPHRASE", "HMC_INSECURE",
                           "HMC_KNOWN_HOSTS_FILE", "HMC_TIMEOUT"}) {
    overrides.try_emplace(name, std::nullopt);
  }
  return overrides;
}

// A simulated console and the provider binary configured against it by password. A derived
// fixture starts its world with StartWorld in its SetUp.
class ConsoleProviderTest : public ::testing::Test {
 protected:
  // Each test file logs in with a password of its own.
  explicit ConsoleProviderTest(std::string password) : password_(std::move(password)) {}

  void TearDown() override {
    if (server_) server_->Stop();
  }

  // Replaces the console with one serving `world_json`, and a provider configured for it.
  void StartWorld(const std::string& world_json) {
    if (server_) server_->Stop();
    auto options = vantrel::testing::SimOptions(password_);
    options.world_json = world_json;
    server_ = vantrel::testing::StartSim(options);
    ASSERT_NE(server_, nullptr);
    driver_ = StartUnconfigured();
    ASSERT_NE(driver_, nullptr);
    const auto configured = driver_->Configure(ProviderConfig());
    ASSERT_TRUE(configured.Ok()) << configured.Describe();
  }

  // A provider binary of its own, not configured; nullptr (and a failure) if it did not start.
  std::unique_ptr<TerraformDriver> StartUnconfigured() {
    auto driver = TerraformDriver::Start(PROVIDER_BINARY, WithoutHmcVariables());
    EXPECT_TRUE(driver) << driver.error().message();
    return driver ? std::move(*driver) : nullptr;
  }

  // The provider block for the running console.
  tf::Value ProviderConfig() {
    const std::string known_hosts =
        dir_.Write("known_hosts", server_->KnownHostsLine() + "\n");
    auto values = TerraformDriver::NullConfig(driver_->ProviderSchema()).Entries();
    values.insert_or_assign("host", Str(server_->host()));
    values.insert_or_assign("port", Int(server_->port()));
    values.insert_or_assign("username", Str("hscroot"));
    values.insert_or_assign("password", Str(password_));
    values.insert_or_assign("known_hosts_file", Str(known_hosts));
    return tf::Value::Object(std::move(values));
  }

  // The configuration of data source `type` with the given arguments set, the rest null.
  tf::Value DataConfig(const std::string& type,
                       const std::map<std::string, tf::Value>& arguments = {}) const {
    auto values = TerraformDriver::NullConfig(driver_->DataSourceSchemas().at(type)).Entries();
    for (const auto& [name, value] : arguments) values.insert_or_assign(name, value);
    return tf::Value::Object(std::move(values));
  }

  StepResult Read(const std::string& type, const std::map<std::string, tf::Value>& arguments = {}) {
    return driver_->ReadDataSource(type, DataConfig(type, arguments));
  }

  // The command lines the console ran that start with `prefix`, so that a test can count
  // them or look into them.
  std::vector<std::string> CommandsRun(const std::string& prefix) const {
    std::vector<std::string> lines;
    for (const auto& command : server_->ExecutedCommands()) {
      if (command.line.starts_with(prefix)) lines.push_back(command.line);
    }
    return lines;
  }

  std::string password_;
  vantrel::testing::TempDir dir_;
  std::unique_ptr<hmcsim::Server> server_;
  std::unique_ptr<TerraformDriver> driver_;
};

}  // namespace vantrel::tfclient

#endif  // VANTREL_TESTS_E2E_CONSOLE_PROVIDER_FIXTURE_H_
