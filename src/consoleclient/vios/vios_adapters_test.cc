/*
 * Exercises the VIOS adapter helpers without a live console. The parser and the name check run on
 * fixed text. The console-calling functions run against a disconnected client, and their errors
 * show the wrapping prefix and whether a command was attempted: an ErrNotConnected cause means the
 * call reached the client, and its absence means the input was refused first.
 */
#include "consoleclient/vios/vios_adapters.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "consoleclient/session/disconnected_client_test_util.h"
#include "consoleclient/session/errors.h"

namespace vantrel::console {
namespace {

using test_util::disconnectedClient;
using test_util::errorOf;

// An `lsdev -slots` listing as a VIOS prints it.
constexpr const char* kSlots =
    "# Slot                    Description       Device(s)\n"
    "U78AA.001.WZSHKH5-P1-T9   Logical I/O Slot  pci2 sissas0\n"
    "U8286.42A.21C1B6V-V1-C0   Virtual I/O Slot  vsa0\n"
    "U8286.42A.21C1B6V-V1-C12  Virtual I/O Slot  vhost0\n"
    "U8286.42A.21C1B6V-V1-C13  Virtual I/O Slot  vfchost3\n"
    "U8286.42A.21C1B6V-V1-C30  Virtual I/O Slot  vfchost0\n";

// Cases pin the suffix rule: slot 3 gives "-C3", which neither "-C13" nor "-C30" ends with, and
// slot 30's "-C30" is not the end of "-C130". Slot 12 holds only vhost0, so it yields nothing.
TEST(FindVfchostInSlotListingTest, PicksTheVfchostOfTheSlot) {
  const struct {
    std::string name;
    std::string output;
    std::int64_t slot;
    std::optional<std::string> want;
  } cases[] = {
      {"the slot's vfchost", kSlots, 30, "vfchost0"},
      {"another slot", kSlots, 13, "vfchost3"},
      {"slot 3 matches neither -C13 nor -C30", kSlots, 3, std::nullopt},
      {"a vhost in the slot is no vfchost", kSlots, 12, std::nullopt},
      {"an empty slot listing", "", 30, std::nullopt},
      {"slot 130 is not slot 30",
       "U8286.42A.21C1B6V-V1-C130 Virtual I/O Slot vfchost7\n", 30, std::nullopt},
      {"a line of two columns is passed over",
       "U8286.42A.21C1B6V-V1-C30 vfchost5\n"
       "U8286.42A.21C1B6V-V1-C30 Virtual vfchost6\n",
       30, "vfchost6"},
      {"a header line is passed over even when it would match",
       "#U8286.42A.21C1B6V-V1-C30 Virtual I/O Slot vfchost8\n"
       "  # U8286.42A.21C1B6V-V1-C30 Virtual I/O Slot vfchost9\n",
       30, std::nullopt},
      {"the first matching line wins",
       "U1-V1-C30 Virtual I/O Slot vfchost1\nU1-V1-C30 Virtual I/O Slot vfchost2\n", 30,
       "vfchost1"},
      {"the device is the last column",
       "U1-V1-C30 Virtual I/O Slot vfchost1 extra\nU1-V1-C30 Virtual I/O Slot vfchost2", 30,
       "vfchost2"},
      {"carriage returns, tabs and indentation",
       "\r\n\tU1-V1-C30\tVirtual I/O Slot\tvfchost4\r\n", 30, "vfchost4"},
      {"the location code is the first column only", "Slot U1-V1-C30 vfchost4\n", 30,
       std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(findVfchostInSlotListing(c.output, c.slot), c.want);
  }
}

TEST(CheckVIOSDeviceNameTest, AcceptsOnlyPlainDeviceNames) {
  // "fcs0,fcs1" passes because the comma is an allowed character.
  for (const std::string name : {"vfchost0", "fcs0", "fcs0,fcs1", "A_b-c.9"}) {
    EXPECT_TRUE(checkVIOSDeviceName("port", name)) << name;
  }
  // Refused values cover empty input, blanks, shell syntax, a slash and a non-ASCII sequence;
  // `shown` is GoQuote's form, which escapes a quote and a newline but leaves the UTF-8 bytes as
  // they are.
  const struct {
    std::string name;
    std::string shown;  // as the error quotes it
  } refused[] = {
      {"", R"("")"},
      {"fcs 0", R"("fcs 0")"},
      {"fcs0;reboot", R"("fcs0;reboot")"},
      {R"(fcs0"x)", R"("fcs0\"x")"},
      {"$(id)", R"x("$(id)")x"},
      {"fcs0\n", R"("fcs0\n")"},
      {"fcs/0", R"("fcs/0")"},
      {"f\xc3\xa9s0", "\"f\xc3\xa9s0\""},
  };
  for (const auto& r : refused) {
    SCOPED_TRACE(r.shown);
    const Status checked = checkVIOSDeviceName("physical FC port name", r.name);
    ASSERT_FALSE(checked);
    EXPECT_EQ(checked.error().message(),
              "physical FC port name " + r.shown +
                  " is not a plain device name: only letters, digits and _ - . , are allowed");
  }
}

TEST(ViosCommandLineTest, QuotesTheNamesAndKeepsTheCommand) {
  EXPECT_EQ(viosCommandLine("sys1", "vios1", "lsdev -slots"),
            R"(viosvrcmd -m sys1 -p vios1 -c "lsdev -slots")");
  // Names with blanks are double-quoted, and inside the quotes `$` and the backquote get
  // backslashes; "sys1" and the command stay bare.
  EXPECT_EQ(viosCommandLine("sys 1", "a b$c`d", "cfgdev"),
            R"(viosvrcmd -m "sys 1" -p "a b\$c\`d" -c "cfgdev")");
}

TEST(ViosAdaptersTest, WrapCommandErrorsInTheirOwnMessage) {
  // Every call fails in the client, so each case checks its wrapping prefix with the ": not
  // connected to HMC" cause appended. The names keep blanks and "$1" as given, unquoted.
  const std::unique_ptr<Client> client = disconnectedClient();
  const struct {
    std::string name;
    Error error;
    std::string want;
  } cases[] = {
      {"AddVIOSFCServerAdapter", errorOf(AddVIOSFCServerAdapter(*client, "sys 1", 1, 20, 5, 3)),
       "failed to add FC server adapter to VIOS 1 on sys 1"},
      {"RemoveVIOSFCServerAdapter", errorOf(RemoveVIOSFCServerAdapter(*client, "sys1", 2, 20)),
       "failed to remove FC server adapter from VIOS 2 on sys1"},
      {"AddVIOSSCSIServerAdapter",
       errorOf(AddVIOSSCSIServerAdapter(*client, "sys1", 1, 20, 5, 3)),
       "failed to add SCSI server adapter to VIOS 1 on sys1"},
      {"RemoveVIOSSCSIServerAdapter",
       errorOf(RemoveVIOSSCSIServerAdapter(*client, "sys1", 1, 20)),
       "failed to remove SCSI server adapter from VIOS 1 on sys1"},
      {"SaveVIOSProfile", errorOf(SaveVIOSProfile(*client, "sys1", 1, "prof $1")),
       "failed to save VIOS 1 profile prof $1 on sys1"},
      {"GetLPARCurrentProfile", errorOf(GetLPARCurrentProfile(*client, "sys1", "lp 1")),
       "failed to get current profile for lp 1 on sys1"},
      {"VIOSRunCfgdev", errorOf(VIOSRunCfgdev(*client, "sys1", "vios 1")),
       "failed to run cfgdev on VIOS vios 1"},
      {"VIOSFindVfchostBySlot", errorOf(VIOSFindVfchostBySlot(*client, "sys1", "vios1", 30)),
       "failed to list devices on VIOS vios1"},
      {"VIOSMapVfchost", errorOf(VIOSMapVfchost(*client, "sys1", "vios1", "vfchost0", "fcs0")),
       "failed to map vfchost vfchost0 to fcs0 on VIOS vios1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.error.message(), c.want + ": not connected to HMC");
    EXPECT_TRUE(Is(c.error, ErrNotConnected()));
  }
}

// An error without ErrNotConnected shows that nothing was sent.
TEST(ViosAdaptersTest, RefuseNamesTheCommandCannotCarryBeforeSendingAnything) {
  // The first three cases are refused by VIOSMapVfchost's name checks; the last is refused by the
  // partition filter GetLPARCurrentProfile builds.
  const std::unique_ptr<Client> client = disconnectedClient();
  const struct {
    std::string name;
    Error error;
    std::string want;
  } cases[] = {
      {"a port name with a blank",
       errorOf(VIOSMapVfchost(*client, "sys1", "vios1", "vfchost0", "fcs0 fcs1")),
       R"(failed to map vfchost vfchost0 to fcs0 fcs1 on VIOS vios1: physical FC port name )"
       R"("fcs0 fcs1" is not a plain device name: only letters, digits and _ - . , are allowed)"},
      {"a port name with a semicolon",
       errorOf(VIOSMapVfchost(*client, "sys1", "vios1", "vfchost0", "fcs0;rmdev")),
       R"(failed to map vfchost vfchost0 to fcs0;rmdev on VIOS vios1: physical FC port name )"
       R"("fcs0;rmdev" is not a plain device name: only letters, digits and _ - . , are )"
       "allowed"},
      {"an empty device name", errorOf(VIOSMapVfchost(*client, "sys1", "vios1", "", "fcs0")),
       R"(failed to map vfchost  to fcs0 on VIOS vios1: vfchost device name "" is not a )"
       "plain device name: only letters, digits and _ - . , are allowed"},
      {"a partition name a filter cannot hold",
       errorOf(GetLPARCurrentProfile(*client, "sys1", "a,b")),
       "failed to get current profile for a,b on sys1: partition name holds a comma, which a "
       "console filter reads as a separator between names"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // An exact match shows the refusal text is wrapped once under the function's prefix; the empty
    // device name leaves a double blank in "vfchost  to".
    EXPECT_EQ(c.error.message(), c.want);
    EXPECT_FALSE(Is(c.error, ErrNotConnected()));
  }
}

}  // namespace
}  // namespace vantrel::console
