// The console and managed-system data sources, read through the provider binary as
// Terraform reads them, against the simulated console and its example world.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <future>
#include <map>
#include <string>
#include <vector>

#include "console_provider_fixture.h"
#include "test_support.h"
#include "tfclient/terraform_driver.h"

namespace vantrel::tfclient {
namespace {

using ::testing::StartsWith;
using vantrel::testing::ExampleWorldJson;

// The fixture starts the simulated console with this password and sets it as the provider's
// password attribute, so the two match.
constexpr const char* kDataSourcesPassword = "e2e-DataSources-42";

// The first and second system of the example world.
constexpr const char* kFirstSystem = "Server-9009-22A-SN78C3200";
// The MTMS is the machine type and model, a '*', then the serial; the same parts come back as
// machine_type, model and serial_number.
constexpr const char* kFirstMtms = "9009-22A*78C3200";
constexpr const char* kSecondSystem = "Server-9105-42A-SN7812345";
constexpr const char* kSecondMtms = "9105-42A*7812345";

// The example world with its managed systems replaced by `systems`.
std::string WorldWithSystems(const nlohmann::json& systems) {
  // Only the "managed_systems" key is replaced; the rest of the example world, including the
  // console's identity, is kept.
  auto world = nlohmann::json::parse(ExampleWorldJson());
  world["managed_systems"] = systems;
  return world.dump();
}

// A simulated console serving the example world, or one a test starts, and the provider
// binary configured against it.
class DataSourcesTest : public ConsoleProviderTest {
 protected:
  DataSourcesTest() : ConsoleProviderTest(kDataSourcesPassword) {}
  // Each test gets a fresh console and provider; StartWorld stops any earlier server first, so a
  // test may call it again with another world.
  void SetUp() override { StartWorld(ExampleWorldJson()); }
};

TEST_F(DataSourcesTest, ConsoleReportsIdentityVersionAndSystemCount) {
  // The console data source takes no arguments, so every attribute of its configuration is null.
  const auto read = Read("vantrel");
  ASSERT_TRUE(read.Ok()) << read.Describe();
  // Ok alone would still pass with warnings; this also requires that there are none.
  EXPECT_TRUE(read.diagnostics.empty()) << read.Describe();
  ExpectAttributes(read.value, {{"id", Str("7063-CR2*78A1234")},
                                {"mtms", Str("7063-CR2*78A1234")},
                                {"version", Str("10")},
                                {"release", Str("3")},
                                {"service_pack", Str("1050")},
                                {"build_level", Str("2306080311")},
                                {"base_version", Str("V10R3")},
                                {"version_string", Str("V10 R3 SP1050")},
                                {"ip_address", Str("192.168.100.10")},
                                {"managed_system_count", Int(2)}});
}

TEST_F(DataSourcesTest, ConsoleIdentityIsCachedBetweenReads) {
  // The command record is emptied so that only the commands of the two reads below are counted.
  server_->ClearRecord();
  for (int i = 0; i < 2; ++i) {
    const auto read = Read("vantrel");
    ASSERT_TRUE(read.Ok()) << read.Describe();
  }
  // One "lshmc -n" across two reads shows the identity is asked once and then reused.
  EXPECT_EQ(CommandsRun("lshmc -n").size(), 1u);
  // The system count is not cached: each read asks the console.
  EXPECT_EQ(CommandsRun("lssyscfg -r sys -F name").size(), 2u);
}

TEST_F(DataSourcesTest, ListsEveryManagedSystemInConsoleOrder) {
  const auto read = Read("vantrel_managed_systems");
  ASSERT_TRUE(read.Ok()) << read.Describe();
  // The id is a fixed text, not taken from any system.
  EXPECT_EQ(read.value.Attribute("id"), Str("managed_systems"));
  const auto& systems = read.value.Attribute("systems").Elements();
  // The example world has two systems; index 0 and 1 follow the order the console lists them in.
  ASSERT_EQ(systems.size(), 2u);
  ExpectAttributes(systems[0], {{"name", Str(kFirstSystem)},
                                {"mtms", Str(kFirstMtms)},
                                {"machine_type", Str("9009")},
                                {"model", Str("22A")},
                                {"serial_number", Str("78C3200")},
                                {"state", Str("Operating")},
                                {"ip_address", Str("192.168.100.21")}});
  // Only the identity of the second system is checked here.
  ExpectAttributes(systems[1], {{"name", Str(kSecondSystem)}, {"mtms", Str(kSecondMtms)}});
}

TEST_F(DataSourcesTest, ManagedSystemWithFiguresAndAdapters) {
  const auto read = Read("vantrel_managed_system", {{"name", Str(kFirstSystem)}});
  ASSERT_TRUE(read.Ok()) << read.Describe();
  // No diagnostics means the adapter listing and both figure queries succeeded.
  EXPECT_TRUE(read.diagnostics.empty()) << read.Describe();
  ExpectAttributes(read.value, {{"id", Str(kFirstMtms)},
                                {"name", Str(kFirstSystem)},
                                {"mtms", Str(kFirstMtms)},
                                {"machine_type", Str("9009")},
                                {"model", Str("22A")},
                                {"serial_number", Str("78C3200")},
                                {"state", Str("Operating")},
                                {"ip_address", Str("192.168.100.21")},
                                {"secondary_ip_address", Str("192.168.101.21")},
                                // A console prints no system type, RMC state or RMC address
                                // for a managed system.
                                {"system_type", Str("")},
                                {"service_partition", Str("vios1")},
                                {"rmc_state", Str("")},
                                {"rmc_ip_address", Str("")},
                                {"installed_sys_proc_units", Dbl(20)},
                                {"configurable_sys_proc_units", Dbl(20)},
                                {"available_sys_proc_units", Dbl(11.25)},
                                {"installed_sys_mem", Int(524288)},
                                {"configurable_sys_mem", Int(524288)},
                                {"available_sys_mem", Int(315648)},
                                {"mem_region_size", Int(256)}});
  // The first system has five adapters in the example world.
  const auto& adapters = read.value.Attribute("io_adapters").Elements();
  ASSERT_EQ(adapters.size(), 5u);
  // A slot no partition owns, adapters[3], gives an empty lpar_name and an lpar_id of 0, not
  // nulls.
  ExpectAttributes(adapters[0], {{"drc_index", Str("21010010")},
                                 {"drc_name", Str("U78D2.001.WZS0A1B-P1-C2")},
                                 {"description", Str("PCIe3 4-Port 16Gb FC Adapter")},
                                 {"physical_location", Str("C2")},
                                 // Several feature codes stay one text.
                                 {"feature_code", Str("EN1E,EN1F")},
                                 {"lpar_name", Str("vios1")},
                                 {"lpar_id", Int(1)}});
  // A slot no partition owns.
  ExpectAttributes(adapters[3], {{"drc_index", Str("21010013")},
                                 {"lpar_name", Str("")},
                                 {"lpar_id", Int(0)}});
}

// An empty want_name marks a case that must fail with one error diagnostic. A name takes
// precedence even when a contradicting MTMS is also given, and an empty name counts as absent. For
// a name with quotes, the summary quotes it escaped while the console's part of the detail shows
// it raw.
TEST_F(DataSourcesTest, ManagedSystemLookup) {
  const struct {
    std::string name;
    std::map<std::string, tf::Value> arguments;
    std::string want_name;     // empty: the read fails
    std::string want_summary;  // of the error
    std::string want_detail_start;
  } cases[] = {
      {"by name", {{"name", Str(kSecondSystem)}}, kSecondSystem, "", ""},
      {"by MTMS", {{"mtms", Str(kSecondMtms)}}, kSecondSystem, "", ""},
      {"name wins over a wrong MTMS",
       {{"name", Str(kFirstSystem)}, {"mtms", Str(kSecondMtms)}}, kFirstSystem, "", ""},
      {"empty name falls back to MTMS", {{"name", Str("")}, {"mtms", Str(kFirstMtms)}},
       kFirstSystem, "", ""},
      {"neither", {}, "", "Missing required argument",
       "At least one of 'name' or 'mtms' must be specified."},
      {"unknown name", {{"name", Str("Server-\"X\"")}}, "",
       "Managed system \"Server-\\\"X\\\"\" not found",
       "Could not read managed system with name \"Server-\\\"X\\\"\": failed to get managed "
       "system Server-\"X\": "},
      {"unknown MTMS", {{"mtms", Str("1234-567*0000000")}}, "",
       "Managed system with MTMS \"1234-567*0000000\" not found",
       "Could not read managed system with MTMS \"1234-567*0000000\": failed to get managed "
       "system by MTMS 1234-567*0000000: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto read = Read("vantrel_managed_system", c.arguments);
    // On success the MTMS is checked too, chosen from whichever system the case expects.
    if (!c.want_name.empty()) {
      ASSERT_TRUE(read.Ok()) << read.Describe();
      EXPECT_EQ(read.value.Attribute("name"), Str(c.want_name));
      EXPECT_EQ(read.value.Attribute("mtms"),
                Str(c.want_name == kFirstSystem ? kFirstMtms : kSecondMtms));
      continue;
    }
    // Exactly one diagnostic: the failure is reported once, not once per argument tried.
    ASSERT_EQ(read.diagnostics.size(), 1u) << read.Describe();
    const auto& diagnostic = read.diagnostics.front();
    EXPECT_TRUE(diagnostic.error);
    EXPECT_EQ(diagnostic.summary, c.want_summary);
    // Only the start is fixed, because the console's error text follows it.
    EXPECT_THAT(diagnostic.detail, StartsWith(c.want_detail_start));
    // The console's own words follow, so the user sees the real cause.
    if (c.want_detail_start.ends_with(": ")) {
      // Only details ending in ": " carry console text after them; the "neither" case ends with a
      // full stop and is skipped.
      EXPECT_GT(diagnostic.detail.size(), c.want_detail_start.size()) << diagnostic.detail;
    }
  }
}

TEST_F(DataSourcesTest, FailedAdapterListingIsAWarningWithAnEmptyList) {
  // The console answers any line starting with "lshwres -r io" with exit status 1 and this error
  // text instead of running it.
  server_->AddForcedFailure(ConsoleAnswer("lshwres -r io", 1, "", "HSCL1234 simulated failure\n"));
  const auto read = Read("vantrel_managed_system", {{"name", Str(kFirstSystem)}});
  // The read still succeeds: a failed adapter listing is a warning, not an error.
  ASSERT_TRUE(read.Ok()) << read.Describe();
  ASSERT_EQ(read.diagnostics.size(), 1u);
  EXPECT_FALSE(read.diagnostics[0].error);
  EXPECT_EQ(read.diagnostics[0].summary, "Failed to get I/O adapters");
  EXPECT_THAT(read.diagnostics[0].detail,
              StartsWith(std::string("failed to list I/O adapters for ") + kFirstSystem + ": "));
  // io_adapters becomes a known empty list, not null or unknown.
  const tf::Value& adapters = read.value.Attribute("io_adapters");
  EXPECT_TRUE(adapters.IsKnown());
  EXPECT_TRUE(adapters.Elements().empty());
  // The rest of the system is still read.
  EXPECT_EQ(read.value.Attribute("installed_sys_mem"), Int(524288));
}

// Processor and memory figures are extras: a failed query or a figure that is not a number
// leaves the attribute null, without a diagnostic.
TEST_F(DataSourcesTest, FiguresTheConsoleCannotGiveStayNull) {
  // Both the processor and the memory attributes are numbers, so one null of number type stands
  // for a missing figure of either.
  const tf::Value null_number = tf::Value::Null(tf::Type::Number());
  // Each case forces one answer and also checks a figure from the other query, to show that it was
  // still read.
  const struct {
    std::string name;
    hmcsim::ForcedFailure answer;
    std::map<std::string, tf::Value> want;
  } cases[] = {
      {"processor query fails",
       ConsoleAnswer("lshwres -r proc", 1, "", "HSCL0001 busy\n"),
       {{"installed_sys_proc_units", null_number},
        {"configurable_sys_proc_units", null_number},
        {"available_sys_proc_units", null_number},
        {"installed_sys_mem", Int(524288)}}},
      {"memory query fails",
       ConsoleAnswer("lshwres -r mem", 1, "", "HSCL0001 busy\n"),
       {{"installed_sys_mem", null_number},
        {"configurable_sys_mem", null_number},
        {"available_sys_mem", null_number},
        {"mem_region_size", null_number},
        {"available_sys_proc_units", Dbl(11.25)}}},
      {"processor figure printed as null",
       ConsoleAnswer("lshwres -r proc", 0,
                     "configurable_sys_proc_units=16.0,curr_avail_sys_proc_units=null,"
                     "installed_sys_proc_units=20.0\n"),
       {{"installed_sys_proc_units", Dbl(20)},
        {"configurable_sys_proc_units", Dbl(16)},
        {"available_sys_proc_units", null_number}}},
      {"memory figures with a fraction or empty",
       ConsoleAnswer("lshwres -r mem", 0,
                     "configurable_sys_mem=1024,curr_avail_sys_mem=,installed_sys_mem=2048.5,"
                     "mem_region_size=256\n"),
       {{"installed_sys_mem", null_number},
        {"configurable_sys_mem", Int(1024)},
        {"available_sys_mem", null_number},
        {"mem_region_size", Int(256)}}},
  };
  // In the last case 2048.5 is not whole and the memory figure becomes null, while processor
  // figures take fractions such as 11.25; an empty figure or the text "null" also gives null.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server_->ClearKnobs();
    server_->AddForcedFailure(c.answer);
    const auto read = Read("vantrel_managed_system", {{"name", Str(kFirstSystem)}});
    ASSERT_TRUE(read.Ok()) << read.Describe();
    // Unlike the adapter failure, a missing figure adds no warning.
    EXPECT_TRUE(read.diagnostics.empty()) << read.Describe();
    ExpectAttributes(read.value, c.want);
  }
}

TEST_F(DataSourcesTest, ConsoleWithoutSystems) {
  // SetUp's console is replaced by one whose managed_systems is an empty array.
  StartWorld(WorldWithSystems(nlohmann::json::array()));
  const auto systems = Read("vantrel_managed_systems");
  ASSERT_TRUE(systems.Ok()) << systems.Describe();
  EXPECT_EQ(systems.value.Attribute("id"), Str("managed_systems"));
  // No systems gives a null "systems", not an empty list, while the console's count below is 0.
  EXPECT_TRUE(systems.value.Attribute("systems").IsNull());
  const auto console = Read("vantrel");
  ASSERT_TRUE(console.Ok()) << console.Describe();
  EXPECT_EQ(console.value.Attribute("managed_system_count"), Int(0));
}

TEST_F(DataSourcesTest, ParallelReadsShareTheConnection) {
  // The two reads run at the same time on separate threads against the one provider process.
  auto console = std::async(std::launch::async, [&] { return Read("vantrel"); });
  auto system = std::async(std::launch::async, [&] {
    return Read("vantrel_managed_system", {{"name", Str(kSecondSystem)}});
  });
  const auto console_read = console.get();
  const auto system_read = system.get();
  EXPECT_TRUE(console_read.Ok()) << console_read.Describe();
  EXPECT_TRUE(system_read.Ok()) << system_read.Describe();
  // The system read returns its own system's MTMS, not data from the read running beside it.
  EXPECT_EQ(system_read.value.Attribute("mtms"), Str(kSecondMtms));
}

TEST_F(DataSourcesTest, ReadBeforeConfigureIsAnError) {
  // A second provider process that is never configured; the fixture's configured one is left
  // alone.
  auto unconfigured = StartUnconfigured();
  ASSERT_NE(unconfigured, nullptr);
  // The arguments are all null, so vantrel_managed_system would otherwise fail for a missing name
  // or MTMS; "Provider Not Configured" shows the configuration check is made first.
  for (const std::string type : {"vantrel", "vantrel_managed_system", "vantrel_managed_systems"}) {
    SCOPED_TRACE(type);
    const auto read = unconfigured->ReadDataSource(
        type, TerraformDriver::NullConfig(unconfigured->DataSourceSchemas().at(type)));
    ASSERT_EQ(read.diagnostics.size(), 1u) << read.Describe();
    EXPECT_TRUE(read.diagnostics[0].error);
    EXPECT_EQ(read.diagnostics[0].summary, "Provider Not Configured");
  }
}

}  // namespace
}  // namespace vantrel::tfclient
