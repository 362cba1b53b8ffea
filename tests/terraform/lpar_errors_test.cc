// Creations that must fail: refused by the console, or by the provider before it sends
// anything. Either way Terraform reports the reason, records nothing in the state, and no
// Virtual I/O Server is touched.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "terraform_fixture.h"

namespace vantrel::tftest {
namespace {

struct FailedCreateCase {
  const char* name;
  const char* resource;                   // the vantrel_lpar block
  const char* summary;                    // the error diagnostic's summary
  std::vector<std::string> detail_parts;  // what its detail must contain
  bool reaches_console;                   // whether mksyscfg -r lpar is sent at all
};

// The case's name, so that test listings show it rather than its bytes.
void PrintTo(const FailedCreateCase& test_case, std::ostream* out) { *out << test_case.name; }

const FailedCreateCase kLparErrorsCases[] = {
    {.name = "NameTakenOnTheConsole",
     .resource = R"(
resource "vantrel_lpar" "bad" {
  system_name   = "Server-9009-22A-SN78C3200"
  name          = "aix-prod-01"
  mem           = 2048
  desired_procs = 1
  virtual_scsi_adapters = [
    {
      virtual_slot_number = 3
      remote_lpar_name    = "vios1"
      remote_slot_number  = 31
      is_required         = true
    },
  ]
}
)",
     .summary = "Failed to create LPAR",
     // The console's own message: its HSCL code and the name it refused.
     .detail_parts = {"HSCL", "aix-prod-01"},
     .reaches_console = true},
    {.name = "MemoryGivenTwice",
     .resource = R"(
resource "vantrel_lpar" "bad" {
  system_name   = "Server-9009-22A-SN78C3200"
  name          = "tf-bad-01"
  mem           = 2048
  desired_mem   = 4096
  desired_procs = 1
}
)",
     .summary = "Conflicting attributes",
     .detail_parts = {"mem", "desired_mem"},
     .reaches_console = false},
};

class LparFailedCreateTest : public TerraformTest,
                             public ::testing::WithParamInterface<FailedCreateCase> {};

TEST_P(LparFailedCreateTest, ReportsTheReasonAndLeavesNoTrace) {
  const FailedCreateCase& test_case = GetParam();
  ASSERT_NO_FATAL_FAILURE(StartConsole(vantrel::testing::ExampleWorldJson()));
  WriteConfig(test_case.resource);

  // The streamed JSON UI carries each diagnostic whole, unwrapped by terminal width.
  const CommandOutcome applied = Terraform({"apply", "-auto-approve", "-json"});
  EXPECT_NE(applied.exit_code, 0) << applied.Describe();
  EXPECT_TRUE(HasError(StreamedDiagnostics(applied.out), test_case.summary,
                       test_case.detail_parts))
      << "expected an error \"" << test_case.summary << "\"\n"
      << applied.Describe();

  EXPECT_THAT(StateResources(State()), ::testing::IsEmpty());
  EXPECT_THAT(LinesOf("mksyscfg"), ::testing::SizeIs(test_case.reaches_console ? 1 : 0));
  EXPECT_THAT(LinesOf("chhwres"), ::testing::IsEmpty()) << "no server adapter may be added";
  EXPECT_THAT(LinesOf("viosvrcmd"), ::testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, LparFailedCreateTest, ::testing::ValuesIn(kLparErrorsCases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace vantrel::tftest
