/*
 * Table-driven tests pin how the readers map console text to records: type and model splitting,
 * MTMS building, which attributes are ignored, the markers of unassigned slots, the default-switch
 * mark and the first-line rule for the connection state. Each case hands raw console output
 * straight to a reader, with no session involved.
 */
#include "consoleclient/system/managed_system_readers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <tuple>

namespace vantrel::console {
namespace {

using ::testing::IsEmpty;

// The cases cover a full type_model, a bare type, a third hyphen piece that reaches only MTMS, an
// empty type_model, and a line with just a name where every later column is missing.
TEST(ManagedSystemsFromListingTest, SplitsTypeModelAndAlwaysBuildsMTMS) {
  const struct {
    std::string_view line;
    std::string_view machine_type, model, mtms;
  } cases[] = {
      {"s,9009-22A,78C3200,Operating,10.0.0.1", "9009", "22A", "9009-22A*78C3200"},
      {"s,9009,78C3200,Operating,", "9009", "", "9009*78C3200"},
      {"s,9009-22A-EXT,78C3200,Operating,", "9009", "22A", "9009-22A-EXT*78C3200"},
      {"s,,78C3200,Operating,", "", "", "*78C3200"},
      {"s", "", "", "*"},
  };
  for (const auto& c : cases) {
    const std::vector<ManagedSystem> got = managedSystemsFromListing(c.line);
    ASSERT_EQ(got.size(), 1u) << c.line;
    // std::tie compares the three fields in one assertion, and streaming the line names the
    // failing case.
    EXPECT_EQ(std::tie(got[0].MachineType, got[0].Model, got[0].MTMS),
              std::tie(c.machine_type, c.model, c.mtms))
        << c.line;
  }
}

// The second line has four values, so the missing ipaddr stays empty instead of shifting the
// columns. The "No results were found." message gives no systems, just like empty output.
TEST(ManagedSystemsFromListingTest, KeepsConsoleOrderAndFillsListedFieldsOnly) {
  const std::vector<ManagedSystem> got = managedSystemsFromListing(
      "Server-9009-22A-SN78C3200,9009-22A,78C3200,Operating,192.168.1.10\n"
      "192.168.200.39,9131-52A,6535CCG,No Connection\n");
  ASSERT_EQ(got.size(), 2u);
  ManagedSystem first;
  first.Name = "Server-9009-22A-SN78C3200";
  first.MTMS = "9009-22A*78C3200";
  first.MachineType = "9009";
  first.Model = "22A";
  first.SerialNumber = "78C3200";
  first.State = "Operating";
  first.IPAddress = "192.168.1.10";
  // Comparing the whole record also checks that the fields the listing does not request stay at
  // their defaults.
  EXPECT_EQ(got[0], first);
  EXPECT_EQ(got[1].Name, "192.168.200.39");
  EXPECT_EQ(got[1].State, "No Connection");
  EXPECT_EQ(got[1].IPAddress, "");

  EXPECT_THAT(managedSystemsFromListing(""), IsEmpty());
  EXPECT_THAT(managedSystemsFromListing("No results were found.\n"), IsEmpty());
}

// The last four attributes are in the input only to show that they are ignored. The expected
// record leaves SystemType and the RMC fields empty and takes PrimaryIPAddress from "ipaddr", not
// from "primary_ipaddr".
TEST(ManagedSystemFromAttributesTest, FillsEveryPrintedField) {
  const ManagedSystem got = managedSystemFromAttributes({
      {"name", "sys1"},
      {"type_model", "9080-M9S"},
      {"serial_num", "1234567"},
      {"state", "Operating"},
      {"ipaddr", "10.0.0.1"},
      {"ipaddr_secondary", "10.0.0.3"},
      {"service_lpar_name", "vios1"},
      // Names of the console's REST API, which its command line never prints for a system.
      {"primary_ipaddr", "10.0.0.2"},
      {"sys_type", "fsp"},
      {"rmc_state", "active"},
      {"rmc_ipaddr", "10.0.0.4"},
  });
  const ManagedSystem want = {
      .Name = "sys1",
      .MTMS = "9080-M9S*1234567",
      .MachineType = "9080",
      .Model = "M9S",
      .SerialNumber = "1234567",
      .State = "Operating",
      .IPAddress = "10.0.0.1",
      .PrimaryIPAddress = "10.0.0.1",
      .SecondaryIPAddress = "10.0.0.3",
      .SystemType = "",
      .ServicePartition = "vios1",
      .RMCState = "",
      .RMCIPAddress = "",
  };
  EXPECT_EQ(got, want);
}

// Without type_model, MTMS stays empty even though the serial number is known; here the listing
// reader would have built "*1234567".
TEST(ManagedSystemFromAttributesTest, LeavesMTMSEmptyWithoutTypeModel) {
  const ManagedSystem got =
      managedSystemFromAttributes({{"name", "sys1"}, {"serial_num", "1234567"}});
  EXPECT_EQ(got.SerialNumber, "1234567");
  EXPECT_EQ(got.MTMS, "");
  EXPECT_EQ(got.MachineType, "");
  EXPECT_EQ(got.Model, "");
}

TEST(IOSlotsFromListingTest, ReadsIndexNameAndDescription) {
  const std::vector<IOSlot> got = ioSlotsFromListing(
      "21010002,U78C9.001.WZS0001-P1-C2,PCI-E SAS Controller\n"
      "21010003,U78C9.001.WZS0001-P1-C3,\"Quad-port 1Gb, Ethernet\"\n");
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].DRCIndex, "21010002");
  EXPECT_EQ(got[0].DRCName, "U78C9.001.WZS0001-P1-C2");
  EXPECT_EQ(got[0].Description, "PCI-E SAS Controller");
  EXPECT_EQ(got[1].Description, "Quad-port 1Gb, Ethernet");
  EXPECT_THAT(ioSlotsFromListing(""), IsEmpty());
  EXPECT_THAT(ioSlotsFromListing("No results were found."), IsEmpty());
}

TEST(IOAdaptersFromListingTest, UnassignedSlotHasNoPartition) {
  const struct {
    // "null,null" and "," must both give ID 0, and "nullable" checks that only the exact marker
    // clears the name.
    std::string_view lpar_fields;  // lpar_name,lpar_id as printed
    std::string_view want_name;
    std::int64_t want_id;
  } cases[] = {
      {"null,none", "", 0},
      {",", "", 0},
      {"aix01,3", "aix01", 3},
      {"null,null", "", 0},
      {"nullable,7", "nullable", 7},
  };
  for (const auto& c : cases) {
    // The columns around the partition pair are fixed so that only lpar_name and lpar_id vary; 512
    // fills the bus_id column.
    const std::string line =
        std::string("U78C9.001-P1-C2,21010002,SAS,") + std::string(c.lpar_fields) +
        ",512,U78C9.001-P1-C2,5901";
    const std::vector<IOAdapterInfo> got = ioAdaptersFromListing(line);
    ASSERT_EQ(got.size(), 1u) << line;
    EXPECT_EQ(got[0].LPARName, c.want_name) << line;
    EXPECT_EQ(got[0].LPARId, c.want_id) << line;
  }
}

TEST(IOAdaptersFromListingTest, MapsColumnsAndKeepsFeatureCodesWhole) {
  // Both the description and the feature codes are quoted with commas inside. FeatureCode must
  // keep "5899,5260" as one text rather than becoming two codes.
  const std::vector<IOAdapterInfo> got = ioAdaptersFromListing(
      "U78C9.001.WZS0001-P1-C3,21010003,\"Quad-port 1Gb, Ethernet\",vios1,1,515,"
      "U78C9.001.WZS0001-P1-C3,\"5899,5260\"\n");
  ASSERT_EQ(got.size(), 1u);
  IOAdapterInfo want;
  want.Description = "Quad-port 1Gb, Ethernet";
  want.PhysicalLocation = "U78C9.001.WZS0001-P1-C3";
  want.DRCName = "U78C9.001.WZS0001-P1-C3";
  want.DRCIndex = "21010003";
  want.FeatureCode = "5899,5260";
  want.LPARName = "vios1";
  want.LPARId = 1;
  EXPECT_EQ(got[0], want);
}

TEST(VirtualSwitchesFromListingTest, ReadsSwitchesForTheNamedSystem) {
  const std::vector<VirtualSwitch> got =
      virtualSwitchesFromListing("ETHERNET0(Default),\"1,100\"\nbackup net,none\n", "sys 1");
  EXPECT_EQ(got, (std::vector<VirtualSwitch>{{"ETHERNET0", 0, "", "sys 1"},
                                             {"backup net", 0, "", "sys 1"}}));
  EXPECT_THAT(virtualSwitchesFromListing("", "sys1"), IsEmpty());
}

TEST(ConnectionFromListingTest, ReadsTheStateOfTheFirstLine) {
  const struct {
    std::string_view output;
    bool operating;
  } cases[] = {
      {"Operating", true},
      {"OPERATING", true},
      {"Power Off", false},
      {"Power Off\nOperating", false},
      {"", false},
  };
  for (const auto& c : cases) {
    const ManagedSystemConnection got = connectionFromListing(c.output);
    EXPECT_EQ(got.Operating, c.operating) << c.output;
    // The reader never sets RMCActive, so every case expects false.
    EXPECT_FALSE(got.RMCActive) << c.output;
  }
}

}  // namespace
}  // namespace vantrel::console
