/*
 * Tests profile parsing against canned console output, and the error handling of the reads against
 * a client that is not connected. The parsing tests cover: a listing read by position with a
 * quoted name and a trailing no-results line; a full attribute line whose adapter lists are quoted
 * twice; adapter lists of every shape; and output with no attributes. The read tests check two
 * things. Each read puts its own prefix before the not-connected error. A name the filter refuses
 * fails with its own reason, before any command could reach the client.
 */
#include "consoleclient/lpar/lpar_profiles.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "consoleclient/readers/adapter_parse.h"
#include "consoleclient/session/disconnected_client_test_util.h"
#include "consoleclient/session/errors.h"
#include "consoleclient/readers/parser.h"

namespace vantrel::console {
namespace {

using test_util::errorOf;
using test_util::disconnectedClient;

TEST(ParseLPARProfilesFromOutputTest, ReadsOneProfilePerLineByFieldPosition) {
  // 18 values per line, in the order of lparProfilesListFields. The second line's quoted name
  // holds a comma, and the third line is the console's empty-result text.
  const std::vector<LPARProfile> profiles = parseLPARProfilesFromOutput(
      "normal,aix1,1024,4096,8192,1,2,4,0.1,0.5,2.0,uncap,128,norm,1,0,64,aixlinux\n"
      "\"p, small\",aix1,512,1024,2048,1,1,2,0.05,0.1,1.0,cap,0,sms,0,1,20,aixlinux\n"
      "No results were found.\n");
  // Exactly two profiles shows that the no-results line produced no record.
  ASSERT_EQ(profiles.size(), 2u);

  // Fields the listing never fills (ProfileType, AllResources, adapters) keep their defaults here,
  // so operator== also checks that the listing left them untouched.
  LPARProfile first;
  first.Name = "normal";
  first.LPARName = "aix1";
  first.MinMem = 1024;
  first.DesiredMem = 4096;
  first.MaxMem = 8192;
  first.MinProcs = 1;
  first.DesiredProcs = 2;
  first.MaxProcs = 4;
  first.MinProcUnits = 0.1;
  first.DesiredProcUnits = 0.5;
  first.MaxProcUnits = 2.0;
  first.SharingMode = "uncap";
  first.UncappedWeight = 128;
  first.BootMode = "norm";
  first.ConnMonitorEnabled = true;
  first.AutoStart = false;
  first.MaxVirtualSlots = 64;
  first.LPAREnv = "aixlinux";
  EXPECT_EQ(profiles[0], first);

  EXPECT_EQ(profiles[1].Name, "p, small");
  EXPECT_EQ(profiles[1].MaxMem, 2048);
  EXPECT_EQ(profiles[1].MinProcUnits, 0.05);
  EXPECT_EQ(profiles[1].SharingMode, "cap");
  EXPECT_FALSE(profiles[1].ConnMonitorEnabled);
  EXPECT_TRUE(profiles[1].AutoStart);
  EXPECT_EQ(profiles[1].MaxVirtualSlots, 20);
}

// Two FC adapter specs, each holding a comma between its two WWPNs. They are shared by the input
// line and the expected value.
constexpr char kLparProfilesFCPair1[] =
    "504/client/2/vio_server1/8/c050760431670010,c050760431670011/1";
constexpr char kLparProfilesFCPair2[] =
    "604/client/3/vio_server2/8/c0507604316700aa,c0507604316700ab/1";

// A profile line as a real console prints it: adapters holding commas are quoted twice.
TEST(LparProfileFromAttributesTest, FillsEveryFieldAndKeepsEachAdapterWhole) {
  // Attributes LPARProfile has no field for, such as lpar_id, proc_mode and io_slots, are present
  // to show they are ignored.
  const std::string line =
      std::string(
          "name=normal,lpar_name=aix1,lpar_id=5,lpar_env=aixlinux,all_resources=0,"
          "profile_type=default,min_mem=1024,desired_mem=4096,max_mem=8192,"
          "proc_mode=shared,min_proc_units=0.1,desired_proc_units=0.5,"
          "max_proc_units=2.0,min_procs=1,desired_procs=2,max_procs=4,"
          "sharing_mode=uncap,uncap_weight=128,io_slots=none,"
          R"("virtual_eth_adapters=""2/1/1/3,4,5/0/1"",3/0/5//0/0",)"
          R"("virtual_scsi_adapters=4/client/1/vios1/20/1,5/client/2/vios2/20/1",)"
          R"("virtual_fc_adapters="")") +
      kLparProfilesFCPair1 + R"("","")" + kLparProfilesFCPair2 +
      R"(""",boot_mode=norm,conn_monitoring=1,auto_start=1,max_virtual_slots=64)";
  const LPARProfile profile = lparProfileFromAttributes(parseAttributes(line));

  LPARProfile want;
  want.Name = "normal";
  want.LPARName = "aix1";
  want.ProfileType = "default";
  want.AllResources = "0";
  want.MinMem = 1024;
  want.DesiredMem = 4096;
  want.MaxMem = 8192;
  want.MinProcs = 1;
  want.DesiredProcs = 2;
  want.MaxProcs = 4;
  want.MinProcUnits = 0.1;
  want.DesiredProcUnits = 0.5;
  want.MaxProcUnits = 2.0;
  want.SharingMode = "uncap";
  want.UncappedWeight = 128;
  // The expected adapters come from the same parsers, so this compares how the list was split and
  // not how each parser works.
  want.VirtualEthAdapters = {parseVirtualEthAdapterString("2/1/1/3,4,5/0/1"),
                             parseVirtualEthAdapterString("3/0/5//0/0")};
  want.VirtualSCSIAdapters = {parseVirtualSCSIAdapterString("4/client/1/vios1/20/1"),
                              parseVirtualSCSIAdapterString("5/client/2/vios2/20/1")};
  want.VirtualFCAdapters = {parseVirtualFCAdapterString(kLparProfilesFCPair1),
                            parseVirtualFCAdapterString(kLparProfilesFCPair2)};
  want.BootMode = "norm";
  want.ConnMonitorEnabled = true;
  want.AutoStart = true;
  want.MaxVirtualSlots = 64;
  want.LPAREnv = "aixlinux";
  EXPECT_EQ(profile, want);

  // The VLAN list and the WWPN pair stay with their adapters.
  EXPECT_EQ(profile.VirtualEthAdapters[0].AdditionalVLANs, (std::vector<std::int64_t>{3, 4, 5}));
  // Index 1 confirms that the second FC adapter kept both WWPNs despite the comma between them.
  EXPECT_EQ(profile.VirtualFCAdapters[1].WWPNs,
            (std::vector<std::string>{"c0507604316700aa", "c0507604316700ab"}));
}

// Each case lists the expected Ethernet slot numbers in order. "none", an empty value and an
// absent attribute all give no adapters.
TEST(LparProfileFromAttributesTest, ReadsAdapterListsOfEveryShape) {
  const struct {
    std::string line;
    std::vector<std::int64_t> want_eth_slots;
  } cases[] = {
      {"name=p,virtual_eth_adapters=none", {}},
      {"name=p,virtual_eth_adapters=", {}},
      {"name=p", {}},
      {"name=p,virtual_eth_adapters=6/1/6//0/0", {6}},
      {R"(name=p,"virtual_eth_adapters=6/1/6//0/0,7/0/7//0/0")", {6, 7}},
      {R"(name=p,"virtual_eth_adapters=6/1/6//0/0,""2/1/1/3,4,5/0/1""")", {6, 2}},
  };
  // SCOPED_TRACE names the line under test in any failure.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    std::vector<std::int64_t> slots;
    for (const VirtualEthAdapter& adapter :
         lparProfileFromAttributes(parseAttributes(c.line)).VirtualEthAdapters) {
      slots.push_back(adapter.SlotNum);
    }
    EXPECT_EQ(slots, c.want_eth_slots);
  }
}

TEST(ParseLPARProfileFromOutputTest, OutputWithoutAttributesIsNotFound) {
  // Both empty output and the console's no-result line must produce the same not-found message.
  for (const std::string output : {"", "No results were found."}) {
    const Result<LPARProfile> profile = parseLPARProfileFromOutput(output, "sys1", "aix1", "p1");
    ASSERT_FALSE(profile) << output;
    EXPECT_EQ(profile.error().message(), "profile p1 not found for LPAR aix1 on sys1");
  }
  // A single printed attribute is enough to count as found.
  const Result<LPARProfile> profile =
      parseLPARProfileFromOutput("name=p1,max_virtual_slots=30", "sys1", "aix1", "p1");
  ASSERT_TRUE(profile) << profile.error().message();
  EXPECT_EQ(profile->MaxVirtualSlots, 30);
}

TEST(LparProfileReadsTest, WrapCommandErrorsInTheirOwnMessage) {
  // Every command run through this client fails with the not-connected error, so each read below
  // takes its error path.
  const std::unique_ptr<Client> client = disconnectedClient();
  const struct {
    std::string name;
    Error error;
    std::string want;
  } cases[] = {
      {"ListLPARProfiles", errorOf(ListLPARProfiles(*client, "sys1", "aix1")),
       "failed to list profiles for LPAR aix1 on sys1"},
      {"GetLPARProfile", errorOf(GetLPARProfile(*client, "sys1", "aix1", "p1")),
       "failed to get profile p1 for LPAR aix1 on sys1"},
      {"Ethernet", errorOf(GetProfileVirtualEthAdapters(*client, "sys1", "aix1", "p1")),
       "failed to get virtual Ethernet adapters for profile p1"},
      {"SCSI", errorOf(GetProfileVirtualSCSIAdapters(*client, "sys1", "aix1", "p1")),
       "failed to get virtual SCSI adapters for profile p1"},
      {"FC", errorOf(GetProfileVirtualFCAdapters(*client, "sys1", "aix1", "p1")),
       "failed to get virtual FC adapters for profile p1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cause follows the read's prefix after ": ". Is confirms that the wrapped error still
    // matches ErrNotConnected.
    EXPECT_EQ(c.error.message(), c.want + ": not connected to HMC");
    EXPECT_TRUE(Is(c.error, ErrNotConnected()));
  }
}

// Each case breaks one name. The Ethernet case shows that profileFilter also refuses a bad
// partition name, and the FC case uses a double quote.
TEST(LparProfileReadsTest, RefuseNamesAFilterCannotCarryBeforeSendingAnything) {
  const std::unique_ptr<Client> client = disconnectedClient();
  const std::string lpar_comma =
      "partition name holds a comma, which a console filter reads as a separator between names";
  const std::string profile_comma =
      "profile name holds a comma, which a console filter reads as a separator between names";
  const std::string profile_quote =
      "profile name holds a double quote, which would end the console filter";
  const struct {
    std::string name;
    Error error;
    std::string want;
  } cases[] = {
      {"ListLPARProfiles", errorOf(ListLPARProfiles(*client, "sys1", "a,b")),
       "failed to list profiles for LPAR a,b on sys1: " + lpar_comma},
      {"GetLPARProfile", errorOf(GetLPARProfile(*client, "sys1", "aix1", "p,q")),
       "failed to get profile p,q for LPAR aix1 on sys1: " + profile_comma},
      {"Ethernet", errorOf(GetProfileVirtualEthAdapters(*client, "sys1", "a,b", "p1")),
       "failed to get virtual Ethernet adapters for profile p1: " + lpar_comma},
      {"SCSI", errorOf(GetProfileVirtualSCSIAdapters(*client, "sys1", "aix1", "p,q")),
       "failed to get virtual SCSI adapters for profile p,q: " + profile_comma},
      {"FC", errorOf(GetProfileVirtualFCAdapters(*client, "sys1", "aix1", R"(p")")),
       R"(failed to get virtual FC adapters for profile p": )" + profile_quote},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.error.message(), c.want);
    // Not matching ErrNotConnected shows the refusal came from the filter, before Run was ever
    // called.
    EXPECT_FALSE(Is(c.error, ErrNotConnected()));
  }
}

}  // namespace
}  // namespace vantrel::console
