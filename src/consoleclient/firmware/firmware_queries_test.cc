// The firmware queries' readers and their error texts, without a console.

#include "consoleclient/firmware/firmware_queries.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "consoleclient/session/disconnected_client_test_util.h"
#include "consoleclient/session/errors.h"

namespace vantrel::console {
namespace {

using test_util::disconnectedClient;
using test_util::errorOf;

// One line carries every attribute the reader maps, plus mtms. The test then compares the whole
// struct, so a field read from the wrong attribute, or an identity field that was set, breaks the
// equality.
TEST(FirmwareLevelFromOutputTest, FillsEachFieldFromItsAttribute) {
  const FirmwareLevel level = firmwareLevelFromOutput(
      "sys 1",
      "curr_level=160,activated_level=161,accepted_level=146,installed_level=162,"
      "eco_mode=disabled,power_on_side=temp,temp_level=161,perm_level=146,"
      "flash_state=complete,sp_name=FW950.A0,activated_spname=FW950.B0,ecnumber=01VL950,"
      "mtms=9009-22A*78C3200");
  // Only the fields set below may hold text; MTMS, MachineType, Model and SerialNumber must stay
  // default.
  FirmwareLevel want;
  want.SystemName = "sys 1";
  want.CurrentLevel = "160";
  want.ActivatedLevel = "161";
  want.AcceptedLevel = "146";
  want.InstalledLevel = "162";
  want.EcoMode = "disabled";
  want.PowerOnSide = "temp";
  want.TemporarySide = "161";
  want.PermanentSide = "146";
  want.FlashState = "complete";
  want.ServicePackName = "FW950.A0";
  want.ActivatedSPName = "FW950.B0";
  want.ECNumber = "01VL950";
  // The console's own mtms attribute is not read: the identity comes from the system.
  EXPECT_EQ(level, want);
  // The reader never sets LastUpdated, so it must still equal kZeroTime.
  EXPECT_EQ(level.LastUpdated, kZeroTime);
}

// A lone attribute fills only its own field, and wholly empty output leaves every field empty
// except SystemName, which comes from the argument.
TEST(FirmwareLevelFromOutputTest, MissingAttributesStayEmpty) {
  FirmwareLevel want;
  want.SystemName = "sys1";
  want.ActivatedLevel = "161";
  EXPECT_EQ(firmwareLevelFromOutput("sys1", "activated_level=161"), want);
  // `want` is reused after clearing its one value, so the empty-output case expects SystemName
  // alone.
  want.ActivatedLevel.clear();
  EXPECT_EQ(firmwareLevelFromOutput("sys1", ""), want);
}

TEST(DetailedFirmwareFromOutputTest, NamesTheValuesOfTheFirstLine) {
  // Two CSV lines in kDetailedFirmwareFields order; only the values of the first must come back.
  const AttributeMap first = detailedFirmwareFromOutput(
      "01VL950,161,146,161,01VL950,161,01VL950,146,01VL950,161,temp,FW950.A0,complete\n"
      "01VL940,100,100,100,01VL940,100,01VL940,100,01VL940,100,perm,FW940.00,complete\n");
  // Thirteen entries, one per name in kDetailedFirmwareFields.
  EXPECT_EQ(first.size(), 13u);
  EXPECT_EQ(first.Get("ecnumber"), "01VL950");
  EXPECT_EQ(first.Get("accepted_level"), "146");
  EXPECT_EQ(first.Get("perm_level"), "146");
  EXPECT_EQ(first.Get("power_on_side"), "temp");
  EXPECT_EQ(first.Get("flash_state"), "complete");
  // A short line names only the values it has.
  const AttributeMap short_line = detailedFirmwareFromOutput("01VL950,161");
  EXPECT_EQ(short_line.size(), 2u);
  EXPECT_FALSE(short_line.contains("accepted_level"));
  // Empty output and the console's no-results message both give an empty map, not an error.
  EXPECT_TRUE(detailedFirmwareFromOutput("").empty());
  EXPECT_TRUE(detailedFirmwareFromOutput("No results were found.").empty());
}

TEST(IOAdapterVPDFromOutputTest, OneMapPerSlotWithQuotedFeatureCodes) {
  // The first slot's last column is double-quoted because it holds a comma; the second slot has
  // four empty columns.
  const std::vector<AttributeMap> slots = ioAdapterVPDFromOutput(
      "U78D2.001.WZS0A1B-P1-C2,21010010,PCIe3 4-Port 16Gb FC Adapter,C2,577F,00E9267,"
      "00E9282,YL10JP9A1234,\"EN1E,EN1F\"\n"
      "U78D2.001.WZS0A1B-P1-C3,21010011,Empty slot,C3,,,,,none\n");
  ASSERT_EQ(slots.size(), 2u);
  EXPECT_EQ(slots[0].Get("drc_name"), "U78D2.001.WZS0A1B-P1-C2");
  EXPECT_EQ(slots[0].Get("ccin"), "577F");
  EXPECT_EQ(slots[0].Get("fru_num"), "00E9282");
  EXPECT_EQ(slots[0].Get("serial_num"), "YL10JP9A1234");
  EXPECT_EQ(slots[0].Get("feature_codes"), "EN1E,EN1F");
  // An empty column reads back as the empty string.
  EXPECT_EQ(slots[1].Get("ccin"), "");
  EXPECT_EQ(slots[1].Get("feature_codes"), "none");
}

// A disconnected client makes every command fail with the same cause, so each query's own prefix
// can be checked against it.
TEST(FirmwareQueriesTest, WrapCommandErrorsInTheirOwnMessage) {
  const std::unique_ptr<Client> client = disconnectedClient();
  const struct {
    std::string name;
    Error error;
    std::string want;
  } cases[] = {
      {"GetSystemFirmwareLevel", errorOf(GetSystemFirmwareLevel(*client, "sys 1")),
       "failed to get firmware level for sys 1"},
      {"GetSystemFirmwareLevelDetailed", errorOf(GetSystemFirmwareLevelDetailed(*client, "s")),
       "failed to get detailed firmware info for s"},
      {"GetServiceProcessorFirmware", errorOf(GetServiceProcessorFirmware(*client, "s")),
       "failed to get SP firmware for s"},
      {"GetPowerFirmware", errorOf(GetPowerFirmware(*client, "s")),
       "failed to get power firmware for s"},
      {"GetSASFirmware", errorOf(GetSASFirmware(*client, "s")), "failed to get SAS firmware for s"},
      {"GetIOAdapterMicrocode", errorOf(GetIOAdapterMicrocode(*client, "s")),
       "failed to get I/O adapter microcode for s"},
      {"GetFibreChannelAdapterMicrocode", errorOf(GetFibreChannelAdapterMicrocode(*client, "s")),
       "failed to get FC adapter microcode for s"},
      {"GetEthernetAdapterMicrocode", errorOf(GetEthernetAdapterMicrocode(*client, "s")),
       "failed to get Ethernet adapter microcode for s"},
      {"GetAllMicrocodeLevels", errorOf(GetAllMicrocodeLevels(*client, "s")),
       "failed to get all microcode levels for s"},
      {"GetFirmwareUpdateStatus", errorOf(GetFirmwareUpdateStatus(*client, "s")),
       "failed to get firmware update status"},
      {"GetFirmwareHistory", errorOf(GetFirmwareHistory(*client, "s")),
       "failed to get firmware history"},
      {"GetSystemVPD", errorOf(GetSystemVPD(*client, "s")), "failed to get system VPD"},
      {"GetIOAdapterVPD", errorOf(GetIOAdapterVPD(*client, "s")), "failed to get I/O adapter VPD"},
  };
  for (const auto& c : cases) {
    // SCOPED_TRACE tags any failure with the query's name, since all cases share the same two
    // checks.
    SCOPED_TRACE(c.name);
    // The expected text is the prefix, then ": ", then the cause, e.g. "failed to get SP firmware
    // for s: not connected to HMC".
    EXPECT_EQ(c.error.message(), c.want + ": not connected to HMC");
    // Is must still find ErrNotConnected through the wrapping, so callers can test the cause
    // without matching message text.
    EXPECT_TRUE(Is(c.error, ErrNotConnected()));
  }
}

}  // namespace
}  // namespace vantrel::console
