// Ten partitions created at once (`terraform apply -parallelism=10`), all served by the same
// two Virtual I/O Servers: the creations run side by side in one provider process and must
// neither lose nor mix up server adapters, partition IDs or profile saves.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <set>
#include <string>

#include "terraform_fixture.h"

namespace vantrel::tftest {
namespace {

using ::testing::HasSubstr;

constexpr int kCount = 10;
constexpr int kFirstScsiServerSlot = 100;  // on vios1, one per partition
constexpr int kFirstFcServerSlot = 120;    // on vios2, one per partition

// kCount partitions tf-many-N, each with a client SCSI adapter in slot 3 served by vios1 and
// a client Fibre Channel adapter in slot 4 served by vios2, at server slots of their own.
std::string ManyConfig() {
  return R"(
resource "vantrel_lpar" "many" {
  count         = )" + std::to_string(kCount) + R"(
  system_name   = "Server-9009-22A-SN78C3200"
  name          = "tf-many-${count.index}"
  mem           = 2048
  desired_procs = 1

  virtual_scsi_adapters = [
    {
      virtual_slot_number = 3
      remote_lpar_name    = "vios1"
      remote_slot_number  = )" + std::to_string(kFirstScsiServerSlot) + R"( + count.index
      is_required         = true
    },
  ]
  virtual_fc_adapters = [
    {
      virtual_slot_number = 4
      remote_lpar_name    = "vios2"
      remote_slot_number  = )" + std::to_string(kFirstFcServerSlot) + R"( + count.index
      is_required         = true
    },
  ]
}
)";
}

class LparParallelCreateTest : public TerraformTest {};

TEST_F(LparParallelCreateTest, TenPartitionsOnTheSameTwoViosAtOnce) {
  ASSERT_NO_FATAL_FAILURE(StartConsole(vantrel::testing::ExampleWorldJson()));
  const auto view = View();
  ASSERT_NE(view, nullptr);
  const auto before = view->Contents(kSystem);
  ASSERT_TRUE(before) << before.error().message();

  WriteConfig(ManyConfig());
  // With every command taking a while, as on a real console, the creations overlap on the
  // console, which refuses a second change to a VIOS while one is in progress: only the
  // provider's serialisation of each VIOS's changes lets all ten through.
  console().SetLatency(std::chrono::milliseconds(50));
  const CommandOutcome applied = Terraform({"apply", "-auto-approve", "-parallelism=10"});
  console().SetLatency(std::chrono::milliseconds(0));
  ASSERT_EQ(applied.exit_code, 0) << applied.Describe();
  EXPECT_TRUE(PlanIsEmpty());

  const auto resources = StateResources(State());
  StorageContents expected;
  std::set<std::int64_t> ids;
  for (int i = 0; i < kCount; ++i) {
    const std::string index = std::to_string(i);
    const std::string name = "tf-many-" + index;
    const nlohmann::json resource = StateResource(resources, "vantrel_lpar.many[" + index + "]");
    ASSERT_TRUE(resource.is_object()) << "no vantrel_lpar.many[" << i << "] in the state";
    const nlohmann::json& values = resource.at("values");
    EXPECT_EQ(values.at("id"), std::string(kSystem) + "/" + name);
    ASSERT_TRUE(values.at("lpar_id").is_number_integer()) << values.dump(2);
    const std::int64_t id = values.at("lpar_id");
    ids.insert(id);
    const std::string client = std::to_string(id);
    const int scsi_slot = kFirstScsiServerSlot + i;
    const int fc_slot = kFirstFcServerSlot + i;
    expected.partitions.emplace(name, id);
    expected.scsi.insert({name, id, 3, "client", "1", std::to_string(scsi_slot)});
    expected.scsi.insert({"vios1", 1, scsi_slot, "server", client, "3"});
    expected.fc.insert({name, id, 4, "client", "2", std::to_string(fc_slot)});
    expected.fc.insert({"vios2", 2, fc_slot, "server", client, "4"});
  }
  EXPECT_EQ(ids.size(), static_cast<std::size_t>(kCount)) << "partition IDs must be distinct";

  const auto after = view->Contents(kSystem);
  ASSERT_TRUE(after) << after.error().message();
  const StorageContents added = Added(*before, *after);
  EXPECT_EQ(added.partitions, expected.partitions);
  EXPECT_EQ(added.scsi, expected.scsi);
  EXPECT_EQ(added.fc, expected.fc);
  EXPECT_EQ(Added(*after, *before), StorageContents{}) << "something vanished from the console";

  // The last save of each VIOS profile came after every add to that VIOS: the profile
  // holds all ten server adapters.
  for (const auto& [vios, first_slot] : {std::pair{"vios1", kFirstScsiServerSlot},
                                         std::pair{"vios2", kFirstFcServerSlot}}) {
    const auto profile = view->Run(std::string("lssyscfg -r prof -m ") + kSystem +
                                   " --filter \"lpar_names=" + vios + "\"");
    ASSERT_TRUE(profile) << profile.error().message();
    for (int i = 0; i < kCount; ++i) {
      const std::int64_t id = expected.partitions.at("tf-many-" + std::to_string(i));
      EXPECT_THAT(*profile, HasSubstr(std::to_string(first_slot + i) + "/server/" +
                                      std::to_string(id) + "/tf-many-" + std::to_string(i) + "/"))
          << vios << " profile lacks the server adapter of tf-many-" << i;
    }
  }
}

}  // namespace
}  // namespace vantrel::tftest
