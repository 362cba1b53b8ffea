// Creating one partition with every kind of virtual adapter through `terraform apply`, and
// what it leaves on the console: the partition, the server adapters on both Virtual I/O
// Servers, their saved profiles and the Fibre Channel mapping, and nothing else.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "terraform_fixture.h"
#include "web_lpar_config.h"

namespace vantrel::tftest {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::MatchesRegex;
using ::testing::UnorderedElementsAre;

// The stanza of `device` in the output of `lsmap -all -npiv`: from its row up to the next
// header; empty when the device is not listed.
std::string NpivStanza(const std::string& listing, const std::string& device) {
  const std::size_t row = listing.find("\n" + device + " ");
  if (row == std::string::npos) return "";
  const std::size_t next = listing.find("\nName ", row);
  return listing.substr(row + 1, next == std::string::npos ? std::string::npos : next - row - 1);
}

class LparCreateTest : public TerraformTest {};

TEST_F(LparCreateTest, CreatesPartitionAndItsServerAdaptersThenPlansNothing) {
  ASSERT_NO_FATAL_FAILURE(StartConsole(vantrel::testing::ExampleWorldJson()));
  const auto view = View();
  ASSERT_NE(view, nullptr);
  const auto before = view->Contents(kSystem);
  ASSERT_TRUE(before) << before.error().message();

  WriteConfig(kWebConfig);
  const CommandOutcome applied = Terraform({"apply", "-auto-approve"});
  ASSERT_EQ(applied.exit_code, 0) << applied.Describe();

  EXPECT_TRUE(PlanIsEmpty());

  const nlohmann::json web = StateResource(StateResources(State()), kWebAddress);
  ASSERT_TRUE(web.is_object()) << "no " << kWebAddress << " in the state";
  const nlohmann::json& values = web.at("values");
  EXPECT_EQ(values.at("id"), std::string(kSystem) + "/" + kWebName);
  ASSERT_TRUE(values.at("lpar_id").is_number_integer()) << values.dump(2);
  const std::int64_t id = values.at("lpar_id");
  EXPECT_GT(id, 0);
  ASSERT_TRUE(values.at("state").is_string()) << values.dump(2);
  EXPECT_FALSE(values.at("state").get<std::string>().empty());
  // The WWPN pairs the console generated are in the state before the partition ever starts,
  // for SAN zoning.
  for (const nlohmann::json& fc : values.at("virtual_fc_adapters")) {
    ASSERT_TRUE(fc.at("wwpns").is_array()) << values.dump(2);
    EXPECT_EQ(fc.at("wwpns").size(), 2u) << values.dump(2);
    EXPECT_TRUE(fc.at("virtual_slot_number").is_number_integer()) << values.dump(2);
  }

  // Exactly the partition and the adapters the configuration states appeared, every server
  // adapter pointing back at the client slot it serves, and nothing disappeared.
  const auto after = view->Contents(kSystem);
  ASSERT_TRUE(after) << after.error().message();
  const StorageContents added = Added(*before, *after);
  const std::string client = std::to_string(id);
  using Adapter = StorageAdapter;
  EXPECT_THAT(added.partitions,
              ElementsAre(std::pair<const std::string, std::int64_t>(kWebName, id)));
  EXPECT_THAT(added.scsi, UnorderedElementsAre(Adapter{kWebName, id, 3, "client", "1", "31"},
                                               Adapter{kWebName, id, 4, "client", "2", "31"},
                                               Adapter{"vios1", 1, 31, "server", client, "3"},
                                               Adapter{"vios2", 2, 31, "server", client, "4"}));
  EXPECT_THAT(added.fc, UnorderedElementsAre(Adapter{kWebName, id, 5, "client", "1", "41"},
                                             Adapter{kWebName, id, 6, "client", "2", "41"},
                                             Adapter{"vios1", 1, 41, "server", client, "5"},
                                             Adapter{"vios2", 2, 41, "server", client, "6"}));
  EXPECT_EQ(Added(*after, *before), StorageContents{}) << "something vanished from the console";
  const auto ethernet = view->EthernetSlots(kSystem, kWebName);
  ASSERT_TRUE(ethernet) << ethernet.error().message();
  EXPECT_THAT(*ethernet, ElementsAre(std::pair<const std::int64_t, std::int64_t>(2, 100)));

  // Each Virtual I/O Server's profile was saved once, so that its new server adapters
  // outlive its next activation; the saved profiles hold them.
  std::vector<std::string> saves;
  for (const auto& command : CommandsOf("mksyscfg")) {
    if (OptionValue(command.words, "-o") == "save") {
      saves.push_back(OptionValue(command.words, "--id").value_or("?") + " " +
                      OptionValue(command.words, "-n").value_or("?"));
    }
  }
  EXPECT_THAT(saves, UnorderedElementsAre("1 default", "2 default"));
  const struct {
    const char* vios;
    int scsi_client_slot;
    int fc_client_slot;
  } kServed[] = {{"vios1", 3, 5}, {"vios2", 4, 6}};
  for (const auto& served : kServed) {
    const auto profile = view->Run(std::string("lssyscfg -r prof -m ") + kSystem +
                                   " --filter \"lpar_names=" + served.vios + "\"");
    ASSERT_TRUE(profile) << profile.error().message();
    const std::string back = client + "/" + kWebName + "/";
    EXPECT_THAT(*profile, HasSubstr("31/server/" + back + std::to_string(served.scsi_client_slot) +
                                    "/"))
        << served.vios;
    EXPECT_THAT(*profile, HasSubstr("41/server/" + back + std::to_string(served.fc_client_slot) +
                                    "/"))
        << served.vios;
  }

  // Only the adapter that names a physical port was mapped, on its own VIOS, to that port.
  std::vector<std::string> mappings;
  for (const auto& command : CommandsOf("viosvrcmd")) {
    const std::string inside = OptionValue(command.words, "-c").value_or("");
    if (inside.starts_with("vfcmap")) {
      mappings.push_back(OptionValue(command.words, "-p").value_or("?") + ": " + inside);
    }
  }
  ASSERT_THAT(mappings,
              ElementsAre(MatchesRegex("vios1: vfcmap -vadapter vfchost[0-9]+ -fcp fcs0")));
  const std::string vfchost = mappings.front().substr(
      mappings.front().find("vfchost"),
      mappings.front().find(" -fcp") - mappings.front().find("vfchost"));
  // The VIOS reports the mapping: the stanza of the server adapter's device names the port.
  const auto listing = view->Run(std::string("viosvrcmd -m ") + kSystem +
                                 " -p vios1 -c \"lsmap -all -npiv\"");
  ASSERT_TRUE(listing) << listing.error().message();
  const std::string stanza = NpivStanza(*listing, vfchost);
  ASSERT_FALSE(stanza.empty()) << "no " << vfchost << " in\n" << *listing;
  // The new partition is not active, so the VIOS names no logged-in client yet.
  EXPECT_THAT(stanza.substr(0, stanza.find('\n')), MatchesRegex(vfchost + " +U[^ ]+-V1-C41( .*)?"))
      << stanza;
  EXPECT_THAT(stanza, HasSubstr("FC name:fcs0")) << stanza;
}

}  // namespace
}  // namespace vantrel::tftest
