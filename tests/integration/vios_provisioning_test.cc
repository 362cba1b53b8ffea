// The server side of a new partition's storage adapters, against the example world: which
// commands reach the console in which order, what the VIOS holds afterwards, and what a
// failure part-way leaves behind.

#include "resource/lpar_adapters/vios_provisioning.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/keyed_mutex.h"
#include "consoleclient/session/client.h"
#include "hmcsim/ssh/server.h"
#include "test_support.h"

namespace vantrel::resource {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;

constexpr const char* kViosProvisioningSystem = "Server-9009-22A-SN78C3200";
// A client partition of the example world (aix-prod-01), for which the new server adapters
// are made.
constexpr std::int64_t kClientID = 3;

class ViosProvisioningTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hmcsim::ServerOptions options = vantrel::testing::SimOptions();
    options.world_json = vantrel::testing::ExampleWorldJson();
    server_ = vantrel::testing::StartSim(std::move(options));
    // ASSERT_NE returns from SetUp on failure, which leaves server_ null; TearDown checks for that
    // case.
    ASSERT_NE(server_, nullptr);
    auto client = console::NewClient(vantrel::testing::ConfigFor(*server_, dir_));
    ASSERT_TRUE(client) << client.error().message();
    client_ = std::move(*client);
    ASSERT_TRUE(client_->Connect());
    server_->ClearRecord();
  }
  void TearDown() override {
    if (server_) server_->Stop();
  }

  // The command lines the console ran, each cut to its first `words` words.
  std::vector<std::string> Commands(std::size_t words = 9) const {
    std::vector<std::string> lines;
    for (const hmcsim::CommandRecord& record : server_->ExecutedCommands()) {
      std::string line;
      for (std::size_t i = 0; i < record.words.size() && i < words; ++i)
        line += (i ? " " : "") + record.words[i];
      lines.push_back(line);
    }
    return lines;
  }

  // A failed command fails the test but still returns an empty string. The checks that follow then
  // fail on their own rather than touch a missing value.
  std::string Run(const std::string& command) const {
    auto output = client_->Run(command);
    EXPECT_TRUE(output) << output.error().message();
    return output ? *output : "";
  }

  vantrel::testing::TempDir dir_;
  std::unique_ptr<hmcsim::Server> server_;
  std::unique_ptr<console::Client> client_;
  // Handed to every call under test as the lock set it uses.
  KeyedMutex locks_;
};

TEST_F(ViosProvisioningTest, ReadsEachViosOnceSavesEachOnceAndMapsAfterOneRescan) {
  // Both Fibre Channel adapters name their VIOS by name with ID 0, so vios1 is looked up once by
  // name and its ID, 1, serves both adds.
  const std::vector<fcAdapterVIOSInfo> fc = {
      {.clientSlot = 7,
       .viosID = 0,
       .viosName = "vios1",
       .viosSlot = 41,
       .wwpns = "",
       .physicalFCs = "fcs1"},
      {.clientSlot = 8,
       .viosID = 0,
       .viosName = "vios1",
       .viosSlot = 42,
       .wwpns = "",
       .physicalFCs = "fcs2"},
  };
  // vios2 named by ID only.
  const std::vector<scsiAdapterVIOSInfo> scsi = {
      {.clientSlot = 9, .viosID = 2, .viosName = "", .viosSlot = 43}};
  // kClientID, 3, becomes the remote partition of every server adapter added here.
  const Status done =
      addVIOSServerAdapters(*client_, locks_, kViosProvisioningSystem, kClientID, fc, scsi);
  ASSERT_TRUE(done) << done.error().message();

  // The expected order: vios1's lookup and its two adds, then vios2's add and the two reads of its
  // profile. Then one profile save per VIOS, one cfgdev on vios1, and an lsdev then vfcmap pair
  // for each Fibre Channel adapter. vios2 gets no viosvrcmd in this run.
  EXPECT_THAT(
      Commands(),
      ElementsAre(
          StartsWith("lssyscfg -r lpar -m Server-9009-22A-SN78C3200 --filter lpar_names=vios1"),
          StartsWith("chhwres -r virtualio -m Server-9009-22A-SN78C3200 -o a --id 1"),
          StartsWith("chhwres -r virtualio -m Server-9009-22A-SN78C3200 -o a --id 1"),
          // The SCSI adapter's VIOS (by ID) is read for its profile: by ID, then by name.
          StartsWith("chhwres -r virtualio -m Server-9009-22A-SN78C3200 -o a --id 2"),
          StartsWith("lssyscfg -r lpar -m Server-9009-22A-SN78C3200 --filter lpar_ids=2"),
          StartsWith("lssyscfg -r lpar -m Server-9009-22A-SN78C3200 --filter lpar_names=vios2"),
          StartsWith("mksyscfg -r prof -m Server-9009-22A-SN78C3200 -o save --id 1"),
          StartsWith("mksyscfg -r prof -m Server-9009-22A-SN78C3200 -o save --id 2"),
          "viosvrcmd -m Server-9009-22A-SN78C3200 -p vios1 -c cfgdev",
          "viosvrcmd -m Server-9009-22A-SN78C3200 -p vios1 -c lsdev -slots",
          StartsWith("viosvrcmd -m Server-9009-22A-SN78C3200 -p vios1 -c vfcmap -vadapter"),
          "viosvrcmd -m Server-9009-22A-SN78C3200 -p vios1 -c lsdev -slots",
          StartsWith("viosvrcmd -m Server-9009-22A-SN78C3200 -p vios1 -c vfcmap -vadapter")));

  const std::string scsi_on_vios2 =
      Run("lshwres -r virtualio --rsubtype scsi -m Server-9009-22A-SN78C3200 --level lpar "
          "--filter lpar_names=vios2 -F slot_num,adapter_type,remote_lpar_id,remote_slot_num");
  // Worked example: slot 43 on vios2, type server, remote partition 3 (kClientID), remote slot 9
  // (the SCSI entry's clientSlot).
  EXPECT_THAT(scsi_on_vios2, HasSubstr("43,server,3,9"));
  const std::string npiv =
      Run("viosvrcmd -m Server-9009-22A-SN78C3200 -p vios1 -c \"lsmap -all -npiv\"");
  // Both physical ports named by the two Fibre Channel entries show up in vios1's NPIV mapping
  // listing.
  EXPECT_THAT(npiv, HasSubstr("fcs1"));
  EXPECT_THAT(npiv, HasSubstr("fcs2"));
}

TEST_F(ViosProvisioningTest, AFailedSecondAddKeepsTheFirstAndSavesNothing) {
  // Slot 21 of vios2 already holds a server adapter, so the second add is refused.
  const std::vector<scsiAdapterVIOSInfo> scsi = {
      {.clientSlot = 9, .viosID = 0, .viosName = "vios1", .viosSlot = 44},
      {.clientSlot = 10, .viosID = 0, .viosName = "vios2", .viosSlot = 21}};
  // The vios1 add at slot 44 succeeds before the vios2 add fails.
  const Status done =
      addVIOSServerAdapters(*client_, locks_, kViosProvisioningSystem, kClientID, {}, scsi);
  ASSERT_FALSE(done);
  // The message names the VIOS by its ID, 2, even though the entry gave only the name.
  EXPECT_THAT(done.error().message(), StartsWith("failed to add SCSI server adapter to VIOS 2: "));
  // No profile is saved once an add fails.
  for (const std::string& line : Commands()) EXPECT_THAT(line, Not(HasSubstr("-o save")));
  // The adapter already added at slot 44 stays on vios1; it is not taken back.
  EXPECT_THAT(Run("lshwres -r virtualio --rsubtype scsi -m Server-9009-22A-SN78C3200 --level lpar "
                  "--filter lpar_names=vios1 -F slot_num"),
              HasSubstr("44"));
}

TEST_F(ViosProvisioningTest, AnUnknownViosStopsBeforeAnythingChanges) {
  const std::vector<scsiAdapterVIOSInfo> scsi = {
      {.clientSlot = 9, .viosID = 0, .viosName = "vios1", .viosSlot = 45},
      {.clientSlot = 10, .viosID = 0, .viosName = "nosuch", .viosSlot = 46}};
  const Status done =
      addVIOSServerAdapters(*client_, locks_, kViosProvisioningSystem, kClientID, {}, scsi);
  ASSERT_FALSE(done);
  // The lookup of "nosuch" fails even though vios1 comes first in the list. No chhwres is sent at
  // all, so every VIOS is resolved before any adapter is added.
  EXPECT_THAT(done.error().message(), StartsWith("failed to get VIOS nosuch: "));
  for (const std::string& line : Commands()) EXPECT_THAT(line, Not(HasSubstr("chhwres")));
}

TEST_F(ViosProvisioningTest, RemovalTakesServerAdaptersAwayAndNeverFails) {
  ASSERT_TRUE(
      addVIOSServerAdapters(*client_, locks_, kViosProvisioningSystem, kClientID, {},
                            {{.clientSlot = 9, .viosID = 0, .viosName = "vios1", .viosSlot = 47}}));
  // Only RemoteLparName, RemoteSlotNumber and ClientOrServer are set on each model used for
  // removal.
  virtualSCSIAdapterModel client_adapter{};
  client_adapter.ClientOrServer = tf::String::Known("client");
  client_adapter.RemoteLparName = tf::String::Known("vios1");
  client_adapter.RemoteSlotNumber = tf::Int64::Known(47);
  virtualSCSIAdapterModel capitalised = client_adapter;  // not exactly "client": left alone
  capitalised.ClientOrServer = tf::String::Known("Client");
  capitalised.RemoteSlotNumber = tf::Int64::Known(11);
  virtualSCSIAdapterModel unknown_vios = client_adapter;
  unknown_vios.RemoteLparName = tf::String::Known("nosuch");
  // Clearing the record here limits the Contains check below to commands sent during removal.
  server_->ClearRecord();

  // An unknown VIOS name in the list does not stop the other entries from being removed, and the
  // call reports nothing.
  removeVIOSServerAdapters(*client_, locks_, kViosProvisioningSystem, {},
                           {client_adapter, capitalised, unknown_vios});
  const std::string slots =
      Run("lshwres -r virtualio --rsubtype scsi -m Server-9009-22A-SN78C3200 --level lpar "
          "--filter lpar_names=vios1 -F slot_num");
  EXPECT_THAT(slots, Not(HasSubstr("47")));
  // The slot-11 adapter named by the capitalised model must still be listed on vios1.
  EXPECT_THAT(slots, HasSubstr("11"));
  // After removing from vios1, its profile is saved once more.
  EXPECT_THAT(Commands(), ::testing::Contains(StartsWith(
                              "mksyscfg -r prof -m Server-9009-22A-SN78C3200 -o save --id 1")));

  // With the console gone nothing can be removed, and nothing is reported either.
  server_->Stop();
  // With no console to reach, the call must still return without failing the test.
  removeVIOSServerAdapters(*client_, locks_, kViosProvisioningSystem, {}, {client_adapter});
}

}  // namespace
}  // namespace vantrel::resource
