// Mistakes that the configuration alone shows, reported before any apply: by `terraform
// validate` and `terraform plan`, pointed at the attribute in the file, and never halfway
// through a change on the console.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "terraform_fixture.h"

namespace vantrel::tftest {
namespace {

// The configuration's lines are numbered for the diagnostics' ranges: each broken attribute
// stands on a line of its own.
constexpr const char* kBrokenConfig = R"(variable "memory" {
  type = number
}

resource "vantrel_lpar" "twice" {
  system_name = "Server-9009-22A-SN78C3200"
  name        = "tf-twice-01"
  mem         = 2048
  desired_mem = 4096
}

resource "vantrel_lpar" "later" {
  system_name = "Server-9009-22A-SN78C3200"
  name        = "tf-later-01"
  mem         = var.memory
  desired_mem = 4096
}

resource "vantrel_lpar_action" "start" {
  system_name = "Server-9009-22A-SN78C3200"
  name        = "aix-prod-01"
  action      = "Start"
}

resource "vantrel_lpar_action" "boot" {
  system_name = "Server-9009-22A-SN78C3200"
  name        = "aix-prod-01"
  action      = "netboot"
}
)";

// An error diagnostic as `terraform validate -json` prints it: its words and the line in
// main.tf its range starts on (0 without a range).
struct LocatedError {
  std::string summary;
  std::string detail;
  int line = 0;

  friend bool operator==(const LocatedError&, const LocatedError&) = default;
  friend void PrintTo(const LocatedError& e, std::ostream* out) {
    *out << e.summary << " at line " << e.line << ": " << e.detail;
  }
};

std::vector<LocatedError> ValidationErrors(const std::string& output) {
  std::vector<LocatedError> errors;
  const auto document = nlohmann::json::parse(output, nullptr, /*allow_exceptions=*/false);
  if (!document.is_object()) {
    ADD_FAILURE() << "not the JSON of terraform validate:\n" << output;
    return errors;
  }
  for (const auto& diagnostic : document.value("diagnostics", nlohmann::json::array())) {
    if (diagnostic.value("severity", "") != "error") continue;
    const auto& range = diagnostic.value("range", nlohmann::json::object());
    errors.push_back(
        {diagnostic.value("summary", ""), diagnostic.value("detail", ""),
         range.is_object() && range.contains("start") ? range["start"].value("line", 0) : 0});
  }
  return errors;
}

const LocatedError kMemoryTwice = {
    "Conflicting attributes", "Only one of 'mem' or 'desired_mem' may be specified, not both.", 9};
const LocatedError kMemoryTwiceLater = {
    "Conflicting attributes", "Only one of 'mem' or 'desired_mem' may be specified, not both.", 16};
const LocatedError kActionName = {
    "Invalid action",
    "Action must be one of: start, netboot, sms, of, shutdown, hard_shutdown, restart. Got: "
    "Start",
    22};

// No address is written, so the block is the place.
const LocatedError kNetbootAddresses = {
    "Missing netboot parameters",
    "The netboot action needs netboot_server_ip, netboot_gateway_ip, netboot_client_ip and "
    "netboot_subnet_mask: the HMC command line has no network boot without them.",
    25};

class LparPlanChecksTest : public TerraformTest {};

TEST_F(LparPlanChecksTest, ValidateAndPlanPointAtTheAttributeAndWaitForUnknownValues) {
  ASSERT_NO_FATAL_FAILURE(StartConsole(vantrel::testing::ExampleWorldJson()));
  WriteConfig(kBrokenConfig);

  // Variables are unknown while validating: the block that reads one is judged at plan.
  const CommandOutcome validated = Terraform({"validate", "-json"});
  EXPECT_NE(validated.exit_code, 0) << validated.Describe();
  EXPECT_THAT(ValidationErrors(validated.out),
              ::testing::UnorderedElementsAre(kMemoryTwice, kActionName, kNetbootAddresses))
      << validated.Describe();

  const CommandOutcome planned =
      Terraform({"plan", "-json", "-input=false", "-var", "memory=2048"});
  EXPECT_NE(planned.exit_code, 0) << planned.Describe();
  const auto diagnostics = StreamedDiagnostics(planned.out);
  EXPECT_TRUE(HasError(diagnostics, kMemoryTwiceLater.summary, {kMemoryTwiceLater.detail}))
      << planned.Describe();
  EXPECT_TRUE(HasError(diagnostics, kActionName.summary, {kActionName.detail}))
      << planned.Describe();
  EXPECT_TRUE(HasError(diagnostics, kNetbootAddresses.summary, {kNetbootAddresses.detail}))
      << planned.Describe();

  EXPECT_THAT(LinesOf("mksyscfg"), ::testing::IsEmpty());
  EXPECT_THAT(LinesOf("chsysstate"), ::testing::IsEmpty());
  EXPECT_THAT(LinesOf("lpar_netboot"), ::testing::IsEmpty());
}

TEST_F(LparPlanChecksTest, PlanRefusesAnUpdateThatCannotBeMadeInPlace) {
  ASSERT_NO_FATAL_FAILURE(StartConsole(vantrel::testing::ExampleWorldJson()));
  const std::string created = R"(
resource "vantrel_lpar" "small" {
  system_name   = "Server-9009-22A-SN78C3200"
  name          = "tf-small-01"
  desired_mem   = 2048
  desired_procs = 1
}
)";
  WriteConfig(created);
  const CommandOutcome applied = Terraform({"apply", "-auto-approve", "-input=false"});
  ASSERT_EQ(applied.exit_code, 0) << applied.Describe();

  WriteConfig(R"(
resource "vantrel_lpar" "small" {
  system_name   = "Server-9009-22A-SN78C3200"
  name          = "tf-small-01"
  desired_mem   = 4096
  desired_procs = 1
  proc_mode     = "ded"
  lpar_env      = "os400"
}
)");
  const CommandOutcome planned = Terraform({"plan", "-json", "-input=false"});
  EXPECT_NE(planned.exit_code, 0) << planned.Describe();
  EXPECT_TRUE(HasError(StreamedDiagnostics(planned.out), "In-place update not supported",
                       {"Modifying the following LPAR attributes is not supported on an "
                        "existing partition: lpar_env. Please delete and recreate the LPAR to "
                        "change these values."}))
      << planned.Describe();

  // The apply stops at its plan: the memory change that could be made is not made either.
  const CommandOutcome refused = Terraform({"apply", "-auto-approve", "-input=false"});
  EXPECT_NE(refused.exit_code, 0) << refused.Describe();
  EXPECT_THAT(LinesOf("chhwres"), ::testing::IsEmpty());
  EXPECT_THAT(LinesOf("chsyscfg"), ::testing::IsEmpty());

  WriteConfig(created);
  const CommandOutcome destroyed = Terraform({"destroy", "-auto-approve", "-input=false"});
  EXPECT_EQ(destroyed.exit_code, 0) << destroyed.Describe();
}

}  // namespace
}  // namespace vantrel::tftest
