// The provider binary driven as Terraform drives it, against the simulated console:
// schema, configuration and its diagnostics, and input Terraform would never send.

#include <gmock/gmock.h>
#include <grpcpp/grpcpp.h>
#include <gtest/gtest.h>

#include <future>
#include <string>
#include <vector>

#include "console_provider_fixture.h"
#include "test_support.h"
#include "tfclient/terraform_driver.h"
#include "tfplugin/values/msgpack_codec.h"

namespace vantrel::tfclient {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using vantrel::testing::KeyFormat;
using vantrel::testing::MakeKey;
using vantrel::testing::SimOptions;
using vantrel::testing::StartSim;
using vantrel::testing::TempDir;

// Starts the provider binary through TerraformDriver and exercises its provider-level calls
// against a simulated console over SSH: the provider schema, configuration by attributes or by
// environment variables, the diagnostic of each failed configuration, malformed requests sent
// straight through the gRPC stub, and concurrent calls. ProviderEndToEndTest makes a
// passphrase-protected RSA key, starts a simulator accepting both that key and the password, and
// writes a known_hosts file for it; each test then starts its own provider process. Configurations
// come from the schema's all-null value with chosen attributes set. The password and passphrase
// constants double as secrets that must never appear in diagnostics or the plugin's stderr.
constexpr const char* kProviderPassword = "e2e-Password-77";
// Unlocks the generated client key and is one of the strings diagnostics must not contain.
constexpr const char* kPassphrase = "e2e-Passphrase-88";

class ProviderEndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The private key is written under dir_ in PEM RSA form, encrypted with kPassphrase.
    key_ = MakeKey(dir_, "client_key", KeyFormat::kPemRsa, kPassphrase);
    auto options = SimOptions(kProviderPassword);
    // The key's public line is the only authorized key, so login with this key works next to
    // password login.
    options.authorized_keys = key_.public_key_line + "\n";
    server_ = StartSim(options);
    ASSERT_NE(server_, nullptr);
    // Written only after the simulator starts, since its host key line is known only then;
    // SimAttributes hands this path to the provider.
    known_hosts_ = dir_.Write("known_hosts", server_->KnownHostsLine() + "\n");
  }
  void TearDown() override {
    // SetUp can stop before server_ is set, so Stop is guarded.
    if (server_) server_->Stop();
  }

  std::unique_ptr<TerraformDriver> StartProvider(const EnvOverrides& env = {}) {
    auto driver = TerraformDriver::Start(PROVIDER_BINARY, WithoutHmcVariables(env));
    EXPECT_TRUE(driver) << driver.error().message();
    // A failed start is recorded as a test failure and yields null, which each caller checks with
    // ASSERT_NE before use.
    return driver ? std::move(*driver) : nullptr;
  }

  // A provider block for the simulated console with the given attributes set.
  static tf::Value Config(const TerraformDriver& driver,
                          const std::map<std::string, tf::Value>& attributes) {
    // Same pattern as the resource tests: every schema attribute present and null, then the given
    // ones overwritten.
    auto values = TerraformDriver::NullConfig(driver.ProviderSchema()).Entries();
    for (const auto& [name, value] : attributes) values.insert_or_assign(name, value);
    return tf::Value::Object(std::move(values));
  }

  // Attributes for password login to this test's simulator; each diagnostics case changes only a
  // few of them.
  std::map<std::string, tf::Value> SimAttributes() const {
    return {{"host", tf::Value::String(server_->host())},
            {"port", tf::Value::Int64(server_->port())},
            {"username", tf::Value::String("hscroot")},
            {"password", tf::Value::String(kProviderPassword)},
            {"known_hosts_file", tf::Value::String(known_hosts_)}};
  }

  TempDir dir_;
  vantrel::testing::KeyPair key_;
  std::string known_hosts_;
  std::unique_ptr<hmcsim::Server> server_;
};

TEST_F(ProviderEndToEndTest, SchemaAsTerraformSeesIt) {
  auto driver = StartProvider();
  ASSERT_NE(driver, nullptr);
  const ClientSchema& schema = driver->ProviderSchema();
  const struct {
    std::string name;
    std::string type_json;
    bool sensitive;
    std::string description_start;
  } want[] = {
      {"host", "\"string\"", false, "HMC hostname or IP address."},
      {"port", "\"number\"", false, "SSH port for HMC connection."},
      {"username", "\"string\"", false, "Username for HMC authentication."},
      {"password", "\"string\"", true, "Password for HMC authentication."},
      {"private_key", "\"string\"", true, "Path to SSH private key for HMC authentication."},
      {"passphrase", "\"string\"", true, "Passphrase for SSH private key."},
      {"insecure", "\"bool\"", false, "Skip SSH host key verification."},
      {"known_hosts_file", "\"string\"", false, "Path to SSH known_hosts file."},
      {"timeout", "\"number\"", false, "SSH connection timeout in seconds."},
      {"command_timeout", "\"number\"", false,
       "Longest time in seconds one console command may run before the provider abandons it"},
  };
  // Checking the count first makes an added or dropped attribute fail the test, not only a changed
  // one.
  ASSERT_EQ(schema.attributes.size(), std::size(want));
  for (const auto& w : want) {
    SCOPED_TRACE(w.name);
    const auto* attribute = schema.Find(w.name);
    ASSERT_NE(attribute, nullptr);
    // Every provider attribute is optional and neither required nor computed.
    EXPECT_TRUE(attribute->optional);
    EXPECT_FALSE(attribute->required || attribute->computed);
    EXPECT_EQ(attribute->sensitive, w.sensitive);
    ASSERT_TRUE(attribute->type.has_value());
    EXPECT_EQ(attribute->type->ToJson(), w.type_json);
    // Only the opening of each description is compared, so text added after it does not break the
    // test.
    EXPECT_TRUE(attribute->description.starts_with(w.description_start)) << attribute->description;
  }
  EXPECT_EQ(schema.description, "Terraform provider for IBM Power HMC (Hardware Management Console)");
  // The plugin must answer a shutdown after serving the schema.
  EXPECT_TRUE(driver->Plugin().Shutdown().has_value());
}

TEST_F(ProviderEndToEndTest, ConfiguresWithPasswordOrKey) {
  {
    auto driver = StartProvider();
    ASSERT_NE(driver, nullptr);
    // Password login with every attribute from the configuration gives no diagnostic, not even a
    // warning.
    const auto configured = driver->Configure(Config(*driver, SimAttributes()));
    EXPECT_TRUE(configured.Ok()) << configured.Describe();
    EXPECT_TRUE(configured.diagnostics.empty());
  }
  {
    // Everything from the environment, the key with its passphrase.
    auto driver = StartProvider({{"HMC_HOST", server_->host()},
                                 {"HMC_PORT", std::to_string(server_->port())},
                                 {"HMC_USERNAME", "hscroot"},
                                 {"HMC_PRIVATE_KEY", key_.private_key_path},
                                 {"HMC_PASSPHRASE", kPassphrase},
                                 {"HMC_KNOWN_HOSTS_FILE", known_hosts_},
                                 {"HMC_TIMEOUT", "not-a-number"},
                                 {"HMC_INSECURE", "maybe"}});
    ASSERT_NE(driver, nullptr);
    // The configuration is all null, so every setting comes from HMC_* variables; HMC_TIMEOUT and
    // HMC_INSECURE hold unparsable text, and neither may produce a diagnostic.
    const auto configured = driver->Configure(TerraformDriver::NullConfig(driver->ProviderSchema()));
    EXPECT_TRUE(configured.Ok()) << configured.Describe();
    EXPECT_TRUE(configured.diagnostics.empty()) << configured.Describe();
  }
}

TEST_F(ProviderEndToEndTest, ConfigureDiagnostics) {
  // A path inside a directory that does not exist; both the path and the directory name are later
  // checked to be absent from the output.
  const std::string missing_key = (dir_.path() / "keys-dir" / "absent").string();
  const struct {
    std::string name;
    std::map<std::string, tf::Value> config_changes;
    EnvOverrides env;
    std::string summary;
    std::string detail;  // exact, or a prefix when ending in "..."
  } cases[] = {
      {"missing host",
       {{"host", tf::Value::Null(tf::Type::String())}},
       {},
       "Missing HMC Host",
       "The provider requires a host to be set either in the configuration or via the HMC_HOST "
       "environment variable."},
      {"empty host does not fall back",
       {{"host", tf::Value::String("")}},
       {{"HMC_HOST", "127.0.0.1"}},
       "Missing HMC Host",
       "The provider requires a host to be set either in the configuration or via the HMC_HOST "
       "environment variable."},
      {"missing user",
       {{"username", tf::Value::Null(tf::Type::String())}},
       {},
       "Missing HMC Username",
       "The provider requires a username to be set either in the configuration or via the "
       "HMC_USERNAME environment variable."},
      {"missing authentication",
       {{"password", tf::Value::Null(tf::Type::String())}},
       {},
       "Missing HMC Authentication",
       "Either password or private_key must be set for HMC authentication."},
      {"key file that does not exist",
       {{"private_key", tf::Value::String(missing_key)},
        {"passphrase", tf::Value::String(kPassphrase)}},
       {},
       "Failed to connect to HMC",
       "failed to build SSH config: failed to load private key: failed to read private key file: "
       "no such file or directory"},
      {"unparsable HMC_PORT falls back to 22",
       {{"port", tf::Value::Null(tf::Type::Number())}},
       {{"HMC_PORT", "22abc"}, {"HMC_TIMEOUT", "2"}},
       "Failed to connect to HMC",
       "failed to connect to HMC at 127.0.0.1:22: ..."},
      {"wrong password",
       {{"password", tf::Value::String("wrong-" + std::string(kProviderPassword))}},
       {},
       "Failed to connect to HMC",
       "failed to connect to HMC at ..."},
  };
  // A fresh provider per case keeps one case's environment overrides from reaching the next.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto driver = StartProvider(c.env);
    ASSERT_NE(driver, nullptr);
    auto attributes = SimAttributes();
    // The case's changes overwrite the working simulator attributes, so each case differs from a
    // good configuration only by its own attributes.
    for (const auto& [name, value] : c.config_changes) attributes.insert_or_assign(name, value);
    const auto configured = driver->Configure(Config(*driver, attributes));
    // Each case expects exactly one diagnostic, and it must be an error.
    ASSERT_EQ(configured.diagnostics.size(), 1u) << configured.Describe();
    const auto& diagnostic = configured.diagnostics.front();
    EXPECT_TRUE(diagnostic.error);
    EXPECT_EQ(diagnostic.summary, c.summary);
    // A detail ending in "..." is a prefix: the three dots are cut off and the rest must start the
    // real detail, e.g. "failed to connect to HMC at " for the wrong password, whose remainder
    // depends on the connection.
    if (c.detail.ends_with("...")) {
      EXPECT_TRUE(diagnostic.detail.starts_with(c.detail.substr(0, c.detail.size() - 3)))
          << diagnostic.detail;
    } else {
      EXPECT_EQ(diagnostic.detail, c.detail);
    }
    // The secrets and the key path are checked in every case, even where they were never sent, and
    // in the plugin's stderr as well as the detail.
    for (const std::string& secret : {std::string(kProviderPassword), std::string(kPassphrase),
                                      missing_key, std::string("keys-dir")}) {
      EXPECT_THAT(diagnostic.detail, Not(HasSubstr(secret)));
      EXPECT_THAT(driver->Plugin().Stderr(), Not(HasSubstr(secret)));
    }
  }
}

// What Terraform never sends must give an error, never a crash.
TEST_F(ProviderEndToEndTest, BadInputGivesDiagnostics) {
  auto driver = StartProvider();
  ASSERT_NE(driver, nullptr);
  // Sends raw msgpack through the gRPC stub, past the driver's encoding, so the provider gets
  // bytes the driver would never produce; the call itself must succeed and carry the error as a
  // diagnostic.
  const auto configure_with = [&](const std::string& msgpack) {
    grpc::ClientContext context;
    tfplugin6::ConfigureProvider::Request request;
    request.mutable_config()->set_msgpack(msgpack);
    tfplugin6::ConfigureProvider::Response response;
    const grpc::Status status = driver->Stub().ConfigureProvider(&context, request, &response);
    EXPECT_TRUE(status.ok()) << status.error_message();
    return response;
  };
  // Truncated msgpack, a string where an object belongs, and an object with an attribute the
  // schema lacks.
  tf::Value::NamedValues extra = TerraformDriver::NullConfig(driver->ProviderSchema()).Entries();
  // A name absent from the provider schema, added to an otherwise well-formed object.
  extra.emplace("colour", tf::Value::String("blue"));
  // Each of the three inputs must give at least one error-severity diagnostic while the gRPC call
  // succeeds.
  for (const std::string& bytes : {std::string("\x89\xa4host", 6), tf::EncodeMsgpack(tf::Value::String("x")),
                                   tf::EncodeMsgpack(tf::Value::Object(extra))}) {
    const auto response = configure_with(bytes);
    ASSERT_GE(response.diagnostics_size(), 1);
    EXPECT_EQ(response.diagnostics(0).severity(), tfplugin6::Diagnostic::ERROR);
  }
  // A type name the provider does not have.
  grpc::ClientContext context;
  tfplugin6::ReadDataSource::Request request;
  request.set_type_name("vantrel_nonexistent");
  tfplugin6::ReadDataSource::Response response;
  // An unknown type name is still answered with status ok, the error going into the diagnostics.
  ASSERT_TRUE(driver->Stub().ReadDataSource(&context, request, &response).ok());
  ASSERT_GE(response.diagnostics_size(), 1);
  EXPECT_EQ(response.diagnostics(0).summary(), "Data Source Type Not Found");
  // Still serving.
  const auto configured = driver->Configure(Config(*driver, SimAttributes()));
  EXPECT_TRUE(configured.Ok()) << configured.Describe();
}

TEST_F(ProviderEndToEndTest, ParallelRequestsAreServed) {
  auto driver = StartProvider();
  ASSERT_NE(driver, nullptr);
  ASSERT_TRUE(driver->Configure(Config(*driver, SimAttributes())).Ok());
  std::vector<std::future<bool>> calls;
  // Sixteen calls at once on one provider process, even indices asking for the schema and odd ones
  // validating an all-null configuration.
  for (int i = 0; i < 16; ++i) {
    // Tasks capture driver by reference; every future is joined below before driver leaves scope.
    calls.push_back(std::async(std::launch::async, [&driver, i] {
      grpc::ClientContext context;
      if (i % 2 == 0) {
        tfplugin6::GetProviderSchema::Response response;
        return driver->Stub().GetProviderSchema(&context, {}, &response).ok() &&
               response.has_provider();
      }
      tfplugin6::ValidateProviderConfig::Request request;
      request.mutable_config()->set_msgpack(
          tf::EncodeMsgpack(TerraformDriver::NullConfig(driver->ProviderSchema())));
      tfplugin6::ValidateProviderConfig::Response response;
      // Validating an all-null configuration must give no diagnostics, unlike Configure, which
      // reports an absent host.
      return driver->Stub().ValidateProviderConfig(&context, request, &response).ok() &&
             response.diagnostics_size() == 0;
    }));
  }
  // get blocks until its task ends, so every call has returned before the shutdown.
  for (auto& call : calls) EXPECT_TRUE(call.get());
  EXPECT_TRUE(driver->Plugin().Shutdown().has_value());
}

}  // namespace
}  // namespace vantrel::tfclient
