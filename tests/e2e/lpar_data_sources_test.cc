// The partition and VIOS data sources, read through the provider binary as Terraform reads
// them, against the simulated console serving a world of the test's own.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "console_provider_fixture.h"
#include "test_support.h"
#include "tfclient/terraform_driver.h"

namespace vantrel::tfclient {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;
using vantrel::testing::ExampleWorldJson;

// Password handed to the fixture's base class when each test's fixture is built; nothing else in
// these tests reads it.
constexpr const char* kLparDataSourcesPassword = "e2e-Partitions-42";

// The system with partitions of every kind, one without any VIOS and one without any
// partition.
constexpr const char* kLparDataSourcesSystem = "Server-8286-42A-SN21ABCDE";
// Its only partition, "lonely", runs in the aixlinux environment, so this system has partitions
// but no VIOS.
constexpr const char* kSystemWithoutVIOS = "Server-9009-41A-SN13EFGH0";
// World() gives this system no "partitions" key at all, so both the partition listing and the VIOS
// listing find nothing here.
constexpr const char* kEmptySystem = "Server-9105-22A-SN7890123";

// The console lists the partitions in this order. The VIOS names differ in case only, so
// that sorting by bytes and sorting by letters give different orders.
nlohmann::json Partitions() {
  // Three partitions are VIOS (vios2 ID 1, VIOS1 ID 2, vios1 ID 5) and two are aixlinux, in
  // deliberately unsorted ID order. The virtual Ethernet slots feed the next-slot tests: vios2
  // uses 2 and 3, aix-prod-01 uses 2 and 5, and the others list none. The two "Not Activated"
  // partitions carry no RMC address.
  return nlohmann::json::parse(R"([
    {"name": "vios2", "lpar_id": 1, "lpar_env": "vioserver", "state": "Running",
     "os_version": "VIOS 3.1.4.10", "rmc_ipaddr": "10.1.0.12",
     "profiles": [{"name": "default_profile"}],
     "virtual_adapters": {"eth": [{"slot": 2}, {"slot": 3}]}},
    {"name": "aix-prod-01", "lpar_id": 3, "lpar_env": "aixlinux", "state": "Running",
     "os_version": "AIX 7.3 7300-02-01-2346", "rmc_ipaddr": "10.1.0.31",
     "logical_serial_num": "21ABCDE3", "profiles": [{"name": "normal"}, {"name": "big"}],
     "curr_profile": "big",
     "virtual_adapters": {"eth": [{"slot": 2}, {"slot": 5}]}},
    {"name": "VIOS1", "lpar_id": 2, "lpar_env": "vioserver", "state": "Running",
     "os_version": "VIOS 3.1.4.10", "rmc_ipaddr": "10.1.0.11",
     "profiles": [{"name": "default_profile"}]},
    {"name": "db server 01", "lpar_id": 4, "lpar_env": "aixlinux", "state": "Not Activated",
     "profiles": [{"name": "db"}]},
    {"name": "vios1", "lpar_id": 5, "lpar_env": "vioserver", "state": "Not Activated",
     "profiles": [{"name": "default_profile"}]}
  ])");
}

// The example world's console with three systems of the test's own.
std::string World() {
  // Starts from the shared example world, so every other part of the console stays as the example
  // defines it.
  auto world = nlohmann::json::parse(ExampleWorldJson());
  // Assigning the whole array replaces any systems the example world listed, so only these three
  // systems are served.
  world["managed_systems"] = nlohmann::json::array({
      {{"name", kLparDataSourcesSystem},
       {"type_model", "8286-42A"},
       {"serial_num", "21ABCDE"},
       {"state", "Operating"},
       {"partitions", Partitions()}},
      {{"name", kSystemWithoutVIOS},
       {"type_model", "9009-41A"},
       {"serial_num", "13EFGH0"},
       {"state", "Operating"},
       {"partitions", nlohmann::json::parse(R"([
          {"name": "lonely", "lpar_id": 1, "lpar_env": "aixlinux", "state": "Running"}
        ])")}},
      {{"name", kEmptySystem},
       {"type_model", "9105-22A"},
       {"serial_num", "7890123"},
       {"state", "Operating"}},
  });
  // Serialised because StartWorld in SetUp takes the world as a string.
  return world.dump();
}

// The "name" of each element of a list attribute.
std::vector<std::string> Names(const tf::Value& list) {
  // Keeps the list's element order, so callers can check ordering as well as membership.
  std::vector<std::string> names;
  for (const tf::Value& element : list.Elements()) {
    // Each element must carry a string "name" attribute; the listings checked here all do.
    names.push_back(element.Attribute("name").AsString());
  }
  return names;
}

// A failed read: exactly one diagnostic, an error with this summary, whose detail starts as
// given and goes on with the cause.
void ExpectOneError(const StepResult& read, const std::string& summary,
                    const std::string& detail_start) {
  // An ASSERT in a helper only returns from the helper, so the calling test keeps running; it
  // does, however, keep front() from being reached on an empty diagnostics list.
  ASSERT_EQ(read.diagnostics.size(), 1u) << read.Describe();
  const auto& diagnostic = read.diagnostics.front();
  EXPECT_TRUE(diagnostic.error);
  EXPECT_EQ(diagnostic.summary, summary);
  // Only the start is compared, because the cause appended after it comes from the console or the
  // client.
  EXPECT_THAT(diagnostic.detail, StartsWith(detail_start));
}

// A simulated console serving World() and the provider binary configured against it.
class LPARDataSourcesTest : public ConsoleProviderTest {
 protected:
  // Every test gets a fresh fixture, so each one builds its own simulated console with this
  // password.
  LPARDataSourcesTest() : ConsoleProviderTest(kLparDataSourcesPassword) {}
  // Runs before each test, so each test reads against a console freshly loaded with World() and
  // keeps no state from another test.
  void SetUp() override { StartWorld(World()); }

  // Makes every next-slot query fail; with `fallback_fails` also the profile read the
  // client's own calculation needs, so that no slot can be found at all.
  void BreakNextSlotQuery(bool fallback_fails) {
    // The forced failure stays in place until ClearKnobs, so every slot query made during the read
    // fails, not just the first.
    server_->AddForcedFailure(ConsoleAnswer("lshwres -r virtualio --rsubtype slot", 1, "",
                                            "HSCL1234 simulated failure\n"));
    // With the profile read still working, the client can work out the slot itself from the slots
    // in use.
    if (!fallback_fails) return;
    // With the profile read broken as well, neither the console's answer nor the client's own
    // calculation is available.
    server_->AddForcedFailure(
        ConsoleAnswer("lssyscfg -r prof", 1, "", "HSCL1234 simulated failure\n"));
  }
};

// Reads one aixlinux partition and checks every attribute the data source sets. The id is the
// system name, a slash and the partition name. The default profile is the first one listed
// ("normal"), and the current one comes from curr_profile ("big").
TEST_F(LPARDataSourcesTest, PartitionWithEveryAttribute) {
  const auto read = Read(
      "vantrel_lpar", {{"system_name", Str(kLparDataSourcesSystem)}, {"name", Str("aix-prod-01")}});
  // A read can succeed and still carry warnings, so the empty-diagnostics check that follows is a
  // separate expectation.
  ASSERT_TRUE(read.Ok()) << read.Describe();
  EXPECT_TRUE(read.diagnostics.empty()) << read.Describe();
  ExpectAttributes(read.value, {{"id", Str(std::string(kLparDataSourcesSystem) + "/aix-prod-01")},
                                {"name", Str("aix-prod-01")},
                                {"lpar_id", Int(3)},
                                {"system_name", Str(kLparDataSourcesSystem)},
                                {"state", Str("Running")},
                                {"os_version", Str("AIX 7.3 7300-02-01-2346")},
                                {"rmc_state", Str("active")},
                                {"rmc_ip_address", Str("10.1.0.31")},
                                {"logical_serial_number", Str("21ABCDE3")},
                                {"default_profile", Str("normal")},
                                {"current_profile", Str("big")},
                                // The console's partition listing has no lpar_type nor
                                // mem_mode: known, but empty.
                                {"partition_type", Str("")},
                                {"boot_mode", Str("norm")},
                                {"keylock_position", Str("norm")},
                                {"memory_mode", Str("")},
                                {"workload_group", Str("none")},
                                {"environment", Str("aixlinux")},
                                {"ip_address", Str("10.1.0.31")},
                                // Slots 2 and 5 are taken: the console offers the gap.
                                {"next_virtual_slot", Int(3)}});
}

// Covers how the data source picks a partition from name and lpar_id, and the errors for each way
// the lookup fails. A name always wins over an ID, and an empty name counts as no name at all. For
// the double-quote row, the expected messages show the name with its quote escaped by a backslash.
TEST_F(LPARDataSourcesTest, PartitionLookup) {
  // An empty want_name marks a row whose read must fail; the defaults let the success rows give
  // just four fields.
  const struct {
    std::string name;
    std::map<std::string, tf::Value> arguments;
    std::string want_name;  // empty: the read fails
    std::int64_t want_id = 0;
    std::string want_summary = "";
    std::string want_detail_start = "";
  } cases[] = {
      {"by name", {{"name", Str("VIOS1")}}, "VIOS1", 2},
      {"by ID", {{"lpar_id", Int(5)}}, "vios1", 5},
      {"name wins over a wrong ID", {{"name", Str("vios2")}, {"lpar_id", Int(3)}}, "vios2", 1},
      {"empty name falls back to the ID",
       {{"name", Str("")}, {"lpar_id", Int(3)}},
       "aix-prod-01",
       3},
      {"name with blanks", {{"name", Str("db server 01")}}, "db server 01", 4},
      {"neither",
       {},
       "",
       0,
       "Missing required argument",
       "At least one of 'name' or 'lpar_id' must be specified."},
      {"unknown name",
       {{"name", Str("ghost")}},
       "",
       0,
       "LPAR \"ghost\" not found on system \"" + std::string(kLparDataSourcesSystem) + "\"",
       "Could not read LPAR with name \"ghost\" on managed system \"" +
           std::string(kLparDataSourcesSystem) + "\": "},
      {"unknown ID",
       {{"lpar_id", Int(42)}},
       "",
       0,
       "LPAR with ID 42 not found on system \"" + std::string(kLparDataSourcesSystem) + "\"",
       "Could not read LPAR with ID 42 on managed system \"" + std::string(kLparDataSourcesSystem) +
           "\": "},
      // The client refuses a name that cannot stand in a console filter.
      {"name with a double quote",
       {{"name", Str("a\"b")}},
       "",
       0,
       "LPAR \"a\\\"b\" not found on system \"" + std::string(kLparDataSourcesSystem) + "\"",
       "Could not read LPAR with name \"a\\\"b\" on managed system \"" +
           std::string(kLparDataSourcesSystem) + "\": "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto arguments = c.arguments;
    // No row sets system_name, so emplace adds it to every row and never hides a value a row chose
    // itself.
    arguments.emplace("system_name", Str(kLparDataSourcesSystem));
    const auto read = Read("vantrel_lpar", arguments);
    // Failing rows stop here; the attribute checks below apply only to successful lookups.
    if (c.want_name.empty()) {
      ExpectOneError(read, c.want_summary, c.want_detail_start);
      // The cause follows, so the user sees what really failed.
      if (c.want_detail_start.ends_with(": ")) {
        // A detail longer than its expected start proves some cause text really followed.
        EXPECT_GT(read.diagnostics[0].detail.size(), c.want_detail_start.size());
      }
      continue;
    }
    // The id is checked too, so the partition that was found, not just the one asked for, builds
    // the resource ID.
    ASSERT_TRUE(read.Ok()) << read.Describe();
    ExpectAttributes(read.value,
                     {{"name", Str(c.want_name)},
                      {"lpar_id", Int(c.want_id)},
                      {"id", Str(std::string(kLparDataSourcesSystem) + "/" + c.want_name)}});
  }
}

// An ID of 0 is treated as a real ID and sent to the console, not taken as "unset". The record is
// cleared first, so exactly one partition query from this read is counted.
TEST_F(LPARDataSourcesTest, PartitionIDZeroIsAskedFor) {
  server_->ClearRecord();
  const auto read =
      Read("vantrel_lpar", {{"system_name", Str(kLparDataSourcesSystem)}, {"lpar_id", Int(0)}});
  ExpectOneError(
      read, "LPAR with ID 0 not found on system \"" + std::string(kLparDataSourcesSystem) + "\"",
      "Could not read LPAR with ID 0 on managed system ");
  const auto asked = CommandsRun("lssyscfg -r lpar");
  ASSERT_EQ(asked.size(), 1u);
  // The filter carries the ID exactly as given.
  EXPECT_THAT(asked[0], HasSubstr("lpar_ids=0"));
}

// The listing keeps the console's order: by ID the order would be 1, 2, 3, 4, 5, and by name it
// would differ again.
TEST_F(LPARDataSourcesTest, ListsPartitionsInConsoleOrder) {
  const auto read = Read("vantrel_lpars", {{"system_name", Str(kLparDataSourcesSystem)}});
  ASSERT_TRUE(read.Ok()) << read.Describe();
  EXPECT_EQ(read.value.Attribute("id"), Str(std::string(kLparDataSourcesSystem) + "/lpars"));
  EXPECT_EQ(read.value.Attribute("system_name"), Str(kLparDataSourcesSystem));
  const tf::Value& lpars = read.value.Attribute("lpars");
  EXPECT_EQ(Names(lpars), (std::vector<std::string>{"vios2", "aix-prod-01", "VIOS1",
                                                    "db server 01", "vios1"}));
  // Element 1 is aix-prod-01, the partition with the richest data in the world.
  ExpectAttributes(lpars.Elements()[1], {{"lpar_id", Int(3)},
                                         {"state", Str("Running")},
                                         {"environment", Str("aixlinux")},
                                         {"os_version", Str("AIX 7.3 7300-02-01-2346")},
                                         {"rmc_state", Str("active")},
                                         {"default_profile", Str("normal")},
                                         {"current_profile", Str("big")},
                                         // The listing's address is the RMC one.
                                         {"ip_address", Str("10.1.0.31")}});
  // One command for the whole list.
  EXPECT_EQ(CommandsRun("lssyscfg -r lpar").size(), 1u);
}

// An empty listing comes back as a null list, not an empty one, whether the system has no
// partitions at all or only non-VIOS ones.
TEST_F(LPARDataSourcesTest, ListingsOfSystemsWithoutPartitionsOrVIOS) {
  const auto lpars = Read("vantrel_lpars", {{"system_name", Str(kEmptySystem)}});
  ASSERT_TRUE(lpars.Ok()) << lpars.Describe();
  EXPECT_EQ(lpars.value.Attribute("id"), Str(std::string(kEmptySystem) + "/lpars"));
  EXPECT_TRUE(lpars.value.Attribute("lpars").IsNull());

  // Both systems end up with no VIOS, one because its only partition is aixlinux and one because
  // it has no partitions.
  for (const char* system : {kSystemWithoutVIOS, kEmptySystem}) {
    SCOPED_TRACE(system);
    const auto vios = Read("vantrel_vios_list", {{"system_name", Str(system)}});
    ASSERT_TRUE(vios.Ok()) << vios.Describe();
    EXPECT_EQ(vios.value.Attribute("id"), Str(std::string(system) + "/vios"));
    EXPECT_TRUE(vios.value.Attribute("vios").IsNull());
  }
}

// An unknown system fails both listings with a single error each. The VIOS list's cause text names
// the partition listing, because the VIOS list fails at that same partition query.
TEST_F(LPARDataSourcesTest, ListingsOfAnUnknownSystemFail) {
  const std::string system = "no-such-system";
  ExpectOneError(Read("vantrel_lpars", {{"system_name", Str(system)}}),
                 "Failed to list LPARs on system \"no-such-system\"",
                 "Could not list LPARs on managed system \"no-such-system\". Verify the system "
                 "name is correct and the system is accessible: failed to list LPARs on "
                 "no-such-system: ");
  ExpectOneError(Read("vantrel_vios_list", {{"system_name", Str(system)}}),
                 "Failed to list VIOS on system \"no-such-system\"",
                 "Could not list VIOS on managed system \"no-such-system\". Verify the system "
                 "name is correct and the system is accessible: failed to list LPARs on "
                 "no-such-system: ");
}

// vios2 has no curr_profile in the console data, yet current_profile still comes back as its
// single profile. With slots 2 and 3 in use, the next slot is 4.
TEST_F(LPARDataSourcesTest, VIOSWithEveryAttribute) {
  const auto read =
      Read("vantrel_vios", {{"system_name", Str(kLparDataSourcesSystem)}, {"name", Str("vios2")}});
  ASSERT_TRUE(read.Ok()) << read.Describe();
  EXPECT_TRUE(read.diagnostics.empty()) << read.Describe();
  ExpectAttributes(read.value, {{"id", Str(std::string(kLparDataSourcesSystem) + "/vios2")},
                                {"name", Str("vios2")},
                                {"lpar_id", Int(1)},
                                {"system_name", Str(kLparDataSourcesSystem)},
                                {"state", Str("Running")},
                                {"os_version", Str("VIOS 3.1.4.10")},
                                {"rmc_state", Str("active")},
                                {"rmc_ip_address", Str("10.1.0.12")},
                                {"default_profile", Str("default_profile")},
                                {"current_profile", Str("default_profile")},
                                {"ip_address", Str("10.1.0.12")},
                                {"environment", Str("vioserver")},
                                {"next_virtual_slot", Int(4)}});
}

// The quoted system name appears in both messages, so it is built once.
TEST_F(LPARDataSourcesTest, VIOSLookupFailures) {
  const std::string quoted_system = "\"" + std::string(kLparDataSourcesSystem) + "\"";
  const auto aix = Read(
      "vantrel_vios", {{"system_name", Str(kLparDataSourcesSystem)}, {"name", Str("aix-prod-01")}});
  // An existing partition in the wrong environment gets its own summary, and its detail is
  // complete with no cause appended.
  ExpectOneError(aix, "Not a VIOS",
                 "LPAR \"aix-prod-01\" on system " + quoted_system +
                     " has environment \"aixlinux\", expected vioserver.");
  const auto missing =
      Read("vantrel_vios", {{"system_name", Str(kLparDataSourcesSystem)}, {"name", Str("vios9")}});
  // A missing name, by contrast, keeps the "Could not read" form followed by the cause.
  ExpectOneError(missing, "VIOS \"vios9\" not found on system " + quoted_system,
                 "Could not read VIOS with name \"vios9\" on managed system " + quoted_system +
                     ": ");
}

// Leaving sort out or setting it false keeps the console's order. Setting it true sorts by bytes:
// 'V' (0x56) comes before 'v' (0x76), so VIOS1 leads, and then vios1 comes before vios2 because
// '1' is below '2'.
TEST_F(LPARDataSourcesTest, VIOSListOrder) {
  const struct {
    std::string name;
    std::map<std::string, tf::Value> arguments;
    std::vector<std::string> want;
  } cases[] = {
      {"sort not set", {}, {"vios2", "VIOS1", "vios1"}},
      {"sort false", {{"sort", Bool(false)}}, {"vios2", "VIOS1", "vios1"}},
      // By bytes: upper case before lower case.
      {"sort true", {{"sort", Bool(true)}}, {"VIOS1", "vios1", "vios2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto arguments = c.arguments;
    arguments.emplace("system_name", Str(kLparDataSourcesSystem));
    const auto read = Read("vantrel_vios_list", arguments);
    ASSERT_TRUE(read.Ok()) << read.Describe();
    EXPECT_EQ(Names(read.value.Attribute("vios")), c.want);
    // "sort" stays as configured, null when left out.
    const auto sort = c.arguments.find("sort");
    // The read hands back "sort" exactly as configured: a null Bool when it was left out, never a
    // filled-in default.
    EXPECT_EQ(read.value.Attribute("sort"),
              sort == c.arguments.end() ? tf::Value::Null(tf::Type::Bool()) : sort->second);
  }
}

// Clearing the record makes the slot-query count below cover this single list read only.
TEST_F(LPARDataSourcesTest, VIOSListEntries) {
  server_->ClearRecord();
  const auto read = Read("vantrel_vios_list", {{"system_name", Str(kLparDataSourcesSystem)}});
  ASSERT_TRUE(read.Ok()) << read.Describe();
  const auto& vios = read.value.Attribute("vios").Elements();
  // The size is asserted first, so indexing element 2 below cannot run past the end.
  ASSERT_EQ(vios.size(), 3u);
  ExpectAttributes(vios[0], {{"name", Str("vios2")},
                             {"lpar_id", Int(1)},
                             {"state", Str("Running")},
                             {"os_version", Str("VIOS 3.1.4.10")},
                             {"rmc_state", Str("active")},
                             {"default_profile", Str("default_profile")},
                             {"current_profile", Str("default_profile")},
                             {"ip_address", Str("10.1.0.12")},
                             {"next_virtual_slot", Int(4)}});
  // vios1 is not activated: it has no RMC address, so ip_address is the empty string, and with no
  // slots in use its next slot is 2.
  ExpectAttributes(vios[2], {{"name", Str("vios1")},
                             {"state", Str("Not Activated")},
                             {"ip_address", Str("")},
                             {"next_virtual_slot", Int(2)}});
  // One next-slot query per VIOS, none for the other partitions.
  EXPECT_EQ(CommandsRun("lshwres -r virtualio --rsubtype slot").size(), 3u);
}

// The next-slot value is a best effort: a failing query must never produce a diagnostic or fail
// the read. For aix-prod-01 (slots 2 and 5), the client's fallback gives 6, not the console's gap
// 3. For vios2 (slots 2 and 3), both ways give 4. When neither way works, 0 is reported.
TEST_F(LPARDataSourcesTest, FailingNextSlotQueryNeverFailsARead) {
  const struct {
    std::string name;
    bool fallback_fails;
    std::int64_t want_lpar_slot;  // aix-prod-01: slots 2 and 5 taken
    std::int64_t want_vios_slot;  // vios2: slots 2 and 3 taken
  } cases[] = {
      // The client's own calculation takes the slot after the highest one in use.
      {"the client calculates the slot", false, 6, 4},
      {"no slot can be found", true, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops the failures forced in the previous case, so each case runs with only its own broken
    // commands.
    server_->ClearKnobs();
    BreakNextSlotQuery(c.fallback_fails);
    // The partition read, the VIOS read and the VIOS list all run under the same broken queries,
    // so each of them must fall back the same way.
    const auto lpar = Read("vantrel_lpar", {{"system_name", Str(kLparDataSourcesSystem)},
                                            {"name", Str("aix-prod-01")}});
    ASSERT_TRUE(lpar.Ok()) << lpar.Describe();
    EXPECT_TRUE(lpar.diagnostics.empty()) << lpar.Describe();
    EXPECT_EQ(lpar.value.Attribute("next_virtual_slot"), Int(c.want_lpar_slot));

    const auto vios = Read("vantrel_vios",
                           {{"system_name", Str(kLparDataSourcesSystem)}, {"name", Str("vios2")}});
    ASSERT_TRUE(vios.Ok()) << vios.Describe();
    EXPECT_TRUE(vios.diagnostics.empty()) << vios.Describe();
    EXPECT_EQ(vios.value.Attribute("next_virtual_slot"), Int(c.want_vios_slot));

    const auto list = Read("vantrel_vios_list", {{"system_name", Str(kLparDataSourcesSystem)}});
    ASSERT_TRUE(list.Ok()) << list.Describe();
    EXPECT_TRUE(list.diagnostics.empty()) << list.Describe();
    // The list's first entry is vios2, so it must report the same slot as the single VIOS read.
    EXPECT_EQ(list.value.Attribute("vios").Elements()[0].Attribute("next_virtual_slot"),
              Int(c.want_vios_slot));
  }
}

}  // namespace
}  // namespace vantrel::tfclient
