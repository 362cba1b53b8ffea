// Faults in the middle of Terraform commands: the console connection cut before or after a
// command ran, channels refused, the console refusing one step of several, Ctrl-C. Whatever
// happens, Terraform's state and the console must agree afterwards (a partition the console
// holds is in the state, a partition in the state is on the console unless tainted), and a
// clean `terraform destroy` must leave the console exactly as it was before the test.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "terraform_fixture.h"
#include "web_lpar_config.h"

namespace vantrel::tftest {
namespace {

using Moment = hmcsim::Server::DropMoment;

struct FaultCase {
  const char* name;
  // Which command the fault hits: the creating apply, or the destroy of a created partition.
  enum class Phase { kCreate, kDestroy } phase;
  std::function<void(hmcsim::Server&)> inject;
  bool command_fails;
  // The error's summary and parts of its detail when the command fails.
  const char* summary;
  std::vector<std::string> detail_parts;
  // The provider's limit for one console command, in seconds; empty for the default.
  std::string command_timeout = {};
};

void PrintTo(const FaultCase& test_case, std::ostream* out) { *out << test_case.name; }

const std::string kVios2Add = std::string("chhwres -r virtualio -m ") + kSystem + " -o a --id 2";
const std::string kVios1Save = std::string("mksyscfg -r prof -m ") + kSystem + " -o save --id 1";
const std::string kVfcmap = std::string("viosvrcmd -m ") + kSystem + " -p vios1 -c \"vfcmap";

hmcsim::ForcedFailure Refusal(const std::string& prefix, const std::string& text) {
  return {.line_prefix = prefix, .exit_status = 1, .stdout_text = text + "\n", .stderr_text = ""};
}

const FaultCase kFaultInjectionCases[] = {
    {.name = "CreateCutBeforeMksyscfgRan",
     .phase = FaultCase::Phase::kCreate,
     .inject =
         [](hmcsim::Server& s) {
           s.DropConnectionOnce("mksyscfg -r lpar", Moment::kBeforeRunning);
         },
     .command_fails = true,
     .summary = "Failed to create LPAR",
     .detail_parts = {"outcome unknown", "mksyscfg"}},
    {.name = "CreateCutAfterMksyscfgRan",
     .phase = FaultCase::Phase::kCreate,
     .inject =
         [](hmcsim::Server& s) { s.DropConnectionOnce("mksyscfg -r lpar", Moment::kAfterRunning); },
     .command_fails = true,
     .summary = "Failed to create LPAR",
     .detail_parts = {"outcome unknown", "exists on the console", "tainted"}},
    {.name = "CreateCutWhileReadingBack",
     .phase = FaultCase::Phase::kCreate,
     .inject =
         [](hmcsim::Server& s) { s.DropConnectionOnce("lssyscfg -r lpar", Moment::kAfterRunning); },
     .command_fails = false,
     .summary = "",
     .detail_parts = {}},
    {.name = "CreateCutAfterAServerAdapterWasAdded",
     .phase = FaultCase::Phase::kCreate,
     .inject = [](hmcsim::Server& s) { s.DropConnectionOnce(kVios2Add, Moment::kAfterRunning); },
     .command_fails = true,
     .summary = "Failed to configure VIOS server adapters",
     .detail_parts = {"VIOS server adapters were not configured", "outcome unknown"}},
    {.name = "CreateMksyscfgHangsPastItsTimeLimit",
     .phase = FaultCase::Phase::kCreate,
     .inject = [](hmcsim::Server& s) { s.AddHangingCommand("mksyscfg -r lpar"); },
     .command_fails = true,
     .summary = "Failed to create LPAR",
     .detail_parts = {"outcome unknown", "no answer within the command time limit of 2s"},
     .command_timeout = "2"},
    {.name = "CreateVfcmapHangsPastItsTimeLimit",
     .phase = FaultCase::Phase::kCreate,
     .inject = [](hmcsim::Server& s) { s.AddHangingCommand(kVfcmap); },
     .command_fails = true,
     .summary = "Failed to configure VIOS server adapters",
     .detail_parts = {"outcome unknown", "no answer within the command time limit of 2s"},
     .command_timeout = "2"},
    {.name = "CreateChannelsRefused",
     .phase = FaultCase::Phase::kCreate,
     .inject = [](hmcsim::Server& s) { s.SetRefuseChannels(true); },
     .command_fails = true,
     .summary = "Failed to create LPAR",
     .detail_parts = {"failed to create SSH session"}},
    {.name = "CreateServerAdapterRefused",
     .phase = FaultCase::Phase::kCreate,
     .inject =
         [](hmcsim::Server& s) {
           s.AddForcedFailure(
               Refusal(kVios2Add, "HSCL294C DLPAR ADD Virtual I/O resources failed"));
         },
     .command_fails = true,
     .summary = "Failed to configure VIOS server adapters",
     .detail_parts = {"HSCL294C"}},
    {.name = "CreateProfileSaveRefused",
     .phase = FaultCase::Phase::kCreate,
     .inject =
         [](hmcsim::Server& s) {
           s.AddForcedFailure(Refusal(kVios1Save, "HSCL0234 The profile could not be saved"));
         },
     .command_fails = true,
     .summary = "Failed to configure VIOS server adapters",
     .detail_parts = {"HSCL0234"}},
    {.name = "CreateVfcmapRefused",
     .phase = FaultCase::Phase::kCreate,
     .inject =
         [](hmcsim::Server& s) {
           s.AddForcedFailure(Refusal(kVfcmap, "HSCL2970 The IOServer command has failed"));
         },
     .command_fails = true,
     .summary = "Failed to configure VIOS server adapters",
     .detail_parts = {"HSCL2970"}},
    {.name = "DestroyCutWhileWaitingForPowerOff",
     .phase = FaultCase::Phase::kDestroy,
     .inject =
         [](hmcsim::Server& s) { s.DropConnectionOnce("lssyscfg -r lpar", Moment::kAfterRunning); },
     .command_fails = false,
     .summary = "",
     .detail_parts = {}},
    {.name = "DestroyCutAfterPowerOffRan",
     .phase = FaultCase::Phase::kDestroy,
     .inject =
         [](hmcsim::Server& s) {
           s.DropConnectionOnce("chsysstate -r lpar", Moment::kAfterRunning);
         },
     .command_fails = false,
     .summary = "",
     .detail_parts = {}},
    {.name = "DestroyCutAfterDeleteRan",
     .phase = FaultCase::Phase::kDestroy,
     .inject =
         [](hmcsim::Server& s) { s.DropConnectionOnce("rmsyscfg -r lpar", Moment::kAfterRunning); },
     .command_fails = false,
     .summary = "",
     .detail_parts = {}},
    {.name = "DestroyCutBeforeDeleteRan",
     .phase = FaultCase::Phase::kDestroy,
     .inject =
         [](hmcsim::Server& s) {
           s.DropConnectionOnce("rmsyscfg -r lpar", Moment::kBeforeRunning);
         },
     .command_fails = true,
     .summary = "Failed to delete LPAR",
     .detail_parts = {"outcome unknown", "rmsyscfg"}},
};

// The web partition runs from the start (so that destroy powers it off); with a running
// state in the plan, nothing else changes.
const std::string kRunningWebConfig = std::string(kWebConfig) + R"(
resource "vantrel_lpar_action" "start" {
  system_name = vantrel_lpar.web.system_name
  name        = vantrel_lpar.web.name
  action      = "start"
}
)";

// What every fault test checks at its end.
class FaultTest : public TerraformTest {
 protected:
  // Whether the console holds the web partition.
  bool OnConsole() const {
    const auto view = View();
    if (!view) return false;
    const auto partitions = view->Partitions(kSystem);
    EXPECT_TRUE(partitions) << partitions.error().message();
    return partitions && partitions->contains(kWebName);
  }

  // The console's partitions and storage adapters before the test did anything.
  [[nodiscard]] StorageContents Contents() const {
    const auto view = View();
    if (!view) return {};
    auto contents = view->Contents(kSystem);
    EXPECT_TRUE(contents) << contents.error().message();
    return contents ? *contents : StorageContents{};
  }

  // A partition the console holds is in the state; one in the state is on the console
  // unless tainted.
  void ExpectStateAndConsoleAgree() const {
    const nlohmann::json web = StateResource(StateResources(State()), kWebAddress);
    const bool in_state = web.is_object();
    const bool tainted = in_state && web.value("tainted", false);
    const bool on_console = OnConsole();
    EXPECT_TRUE(!on_console || in_state) << "the console holds a partition the state lacks";
    EXPECT_TRUE(!in_state || on_console || tainted)
        << "the state holds a partition the console lacks";
  }

  // Whatever was left, a clean destroy removes all of it and nothing else.
  void ExpectCleanDestroyRestores(const StorageContents& before) const {
    console().ClearKnobs();
    const CommandOutcome destroyed = Terraform({"destroy", "-auto-approve"});
    ASSERT_EQ(destroyed.exit_code, 0) << destroyed.Describe();
    const StorageContents after = Contents();
    EXPECT_EQ(Added(before, after), StorageContents{}) << "left behind on the console";
    EXPECT_EQ(Added(after, before), StorageContents{}) << "removed from the console";
  }
};

class FaultInjectionTest : public FaultTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(FaultInjectionTest, StateAndConsoleAgreeAndDestroyLeavesNothing) {
  const FaultCase& fault = GetParam();
  ASSERT_NO_FATAL_FAILURE(
      StartConsole(vantrel::testing::ExampleWorldJson(), std::chrono::milliseconds(200)));
  const StorageContents before = Contents();

  const bool destroying = fault.phase == FaultCase::Phase::kDestroy;
  WriteConfig(destroying ? kRunningWebConfig : kWebConfig);
  if (destroying) {
    const CommandOutcome created = Terraform({"apply", "-auto-approve"});
    ASSERT_EQ(created.exit_code, 0) << created.Describe();
  }

  fault.inject(console());
  std::map<std::string, std::string> environment;
  if (!fault.command_timeout.empty()) environment["HMC_COMMAND_TIMEOUT"] = fault.command_timeout;
  const CommandOutcome faulted =
      Terraform(destroying ? std::vector<std::string>{"destroy", "-auto-approve", "-json"}
                           : std::vector<std::string>{"apply", "-auto-approve", "-json"},
                environment);
  console().ClearKnobs();
  EXPECT_EQ(faulted.exit_code != 0, fault.command_fails) << faulted.Describe();
  if (fault.command_fails) {
    EXPECT_TRUE(HasError(StreamedDiagnostics(faulted.out), fault.summary, fault.detail_parts))
        << faulted.Describe();
  }

  ExpectStateAndConsoleAgree();
  ExpectCleanDestroyRestores(before);
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultInjectionTest, ::testing::ValuesIn(kFaultInjectionCases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// Ctrl-C while a command works on the console: Terraform asks the provider to stop, the
// provider finishes or abandons the step under way, and the state still tells the truth.
struct InterruptCase {
  const char* name;
  const char* first_config;   // applied before, without interruption; empty for none
  const char* second_config;  // applied with Ctrl-C
  const char* interrupt_at;   // the program whose first command triggers Ctrl-C
};

void PrintTo(const InterruptCase& test_case, std::ostream* out) { *out << test_case.name; }

const std::string kRenamedWebConfig = [] {
  std::string config = kWebConfig;
  config.replace(config.find("tf-web-01"), 9, "tf-web-02");
  return config;
}();

const InterruptCase kInterrupts[] = {
    {"CreatingThePartition", "", kWebConfig, "mksyscfg"},
    {"AddingServerAdapters", "", kWebConfig, "chhwres"},
    {"Renaming", kWebConfig, kRenamedWebConfig.c_str(), "chsyscfg"},
    {"StartingWithAnAction", kWebConfig, kRunningWebConfig.c_str(), "chsysstate"},
    {"Destroying", kRunningWebConfig.c_str(), "", "chsysstate"},
};

class InterruptTest : public FaultTest, public ::testing::WithParamInterface<InterruptCase> {};

TEST_P(InterruptTest, StateAndConsoleAgreeAndDestroyLeavesNothing) {
  const InterruptCase& interrupt = GetParam();
  // Slow commands and state changes, so that Ctrl-C lands while the step is under way.
  ASSERT_NO_FATAL_FAILURE(
      StartConsole(vantrel::testing::ExampleWorldJson(), std::chrono::milliseconds(1500)));
  const StorageContents before = Contents();
  if (*interrupt.first_config != '\0') {
    WriteConfig(interrupt.first_config);
    const CommandOutcome applied = Terraform({"apply", "-auto-approve"});
    ASSERT_EQ(applied.exit_code, 0) << applied.Describe();
  }
  console().SetLatency(std::chrono::milliseconds(300));
  console().ClearRecord();
  const bool destroying = *interrupt.second_config == '\0';
  if (!destroying) WriteConfig(interrupt.second_config);
  std::chrono::milliseconds exit_after{0};
  const CommandOutcome interrupted = TerraformInterrupted(
      destroying ? std::vector<std::string>{"destroy", "-auto-approve", "-no-color"}
                 : std::vector<std::string>{"apply", "-auto-approve", "-no-color"},
      [&] { return !LinesOf(interrupt.interrupt_at).empty(); }, exit_after);
  EXPECT_LT(exit_after, std::chrono::seconds(30)) << interrupted.Describe();

  // A rename interrupted midway leaves the partition under one of its two names, recorded.
  const nlohmann::json web = StateResource(StateResources(State()), kWebAddress);
  if (web.is_object()) {
    const std::string name = web.at("values").at("name");
    const auto view = View();
    ASSERT_NE(view, nullptr);
    const auto partitions = view->Partitions(kSystem);
    ASSERT_TRUE(partitions) << partitions.error().message();
    EXPECT_TRUE(partitions->contains(name) || web.value("tainted", false))
        << "the state names " << name << ", which the console lacks";
  } else {
    ExpectStateAndConsoleAgree();
  }
  console().SetLatency(std::chrono::milliseconds(0));
  ExpectCleanDestroyRestores(before);
}

INSTANTIATE_TEST_SUITE_P(Interrupts, InterruptTest, ::testing::ValuesIn(kInterrupts),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace vantrel::tftest
