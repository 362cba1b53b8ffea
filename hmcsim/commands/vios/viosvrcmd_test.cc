// viosvrcmd: commands run on a Virtual I/O Server, from a new server adapter through cfgdev
// and vfcmap to the mappings lsmap shows, and the console's failures.

#include <gtest/gtest.h>

#include <string>

#include "hmcsim/commands/console_test_fixture.h"

namespace vantrel::hmcsim {
namespace {

using testing::PartitionsConsoleTest;

// OnVios1 wraps the command in double quotes after -c, so the command itself must not contain a
// double quote.
class ViosvrcmdTest : public PartitionsConsoleTest {
 protected:
  [[nodiscard]] std::string OnVios1(const std::string& command) const {
    return Out("viosvrcmd -m sys1 -p vios1 -c \"" + command + "\"");
  }
};

// Matches the ListSlots header: # Slot padded to 24, Description padded to 16, each followed by
// two spaces.
constexpr const char* kSlotsHeader = "# Slot                    Description       Device(s)\n";
// NpivStanza starts every stanza with these two lines, so they repeat once per vfchost.
constexpr const char* kNpivHeader =
    "Name          Physloc                            ClntID ClntName       ClntOS\n"
    "------------- ---------------------------------- ------ -------------- -------\n";

// Follows one fibre channel server adapter from creation to removal, checking lsdev and lsmap
// after each step.
TEST_F(ViosvrcmdTest, NewServerAdapterThroughCfgdevAndVfcmap) {
  // At boot the server configured a device for each server adapter it had.
  const std::string booted = std::string(kSlotsHeader) +
                             "U9009.22A.78C3200-V1-C0   Virtual I/O Slot  vsa0\n"
                             "U9009.22A.78C3200-V1-C1   Virtual I/O Slot  vsa1\n"
                             "U9009.22A.78C3200-V1-C2   Virtual I/O Slot  ent0\n"
                             "U9009.22A.78C3200-V1-C11  Virtual I/O Slot  vhost0\n"
                             "U9009.22A.78C3200-V1-C12  Virtual I/O Slot  vhost1\n"
                             "U9009.22A.78C3200-V1-C21  Virtual I/O Slot  vfchost0\n";
  // Slots list in numeric order; vsa and ent names count up per kind in slot order, while vhost
  // and vfchost names are the devices configured in those slots.
  EXPECT_EQ(OnVios1("lsdev -slots"), booted);

  // A slot added while it runs has no device until cfgdev.
  EXPECT_EQ(Out("chhwres -r virtualio -m sys1 -o a -p vios1 --rsubtype fc -s 22 "
                "-a \"adapter_type=server,remote_lpar_id=2,remote_slot_num=8\""),
            "");
  // Slot 22 has no device yet, so its empty column and its padding are trimmed away.
  EXPECT_EQ(OnVios1("lsdev -slots"), booted + "U9009.22A.78C3200-V1-C22  Virtual I/O Slot\n");
  EXPECT_EQ(OnVios1("cfgdev"), "");
  EXPECT_EQ(OnVios1("lsdev -slots"),
            booted + "U9009.22A.78C3200-V1-C22  Virtual I/O Slot  vfchost1\n");

  // Mapped but with no client behind it: the port shows, nobody logs in.
  EXPECT_EQ(OnVios1("vfcmap -vadapter vfchost1 -fcp fcs1"), "");
  // Nobody logs in on vfchost1: it expects the client end in slot 8, but the end of db 01 is in
  // slot 4 and points at slot 21.
  const std::string vfchost1 = std::string(kNpivHeader) +
                               "vfchost1      U9009.22A.78C3200-V1-C22\n"
                               "\n"
                               "Status:NOT_LOGGED_IN\n"
                               "FC name:fcs1                    FC loc code:\n"
                               "Ports logged in:0\n"
                               "Flags:4<NOT_LOGGED>\n"
                               "VFC client name:                VFC client DRC:\n";
  // vfchost0 sorts first by instance number; still unmapped, it shows no port and no client even
  // though db 01 points back at it, and a blank line separates the stanzas.
  EXPECT_EQ(OnVios1("lsmap -all -npiv"), std::string(kNpivHeader) +
                                             "vfchost0      U9009.22A.78C3200-V1-C21\n"
                                             "\n"
                                             "Status:NOT_LOGGED_IN\n"
                                             "FC name:                        FC loc code:\n"
                                             "Ports logged in:0\n"
                                             "Flags:4<NOT_LOGGED>\n"
                                             "VFC client name:                VFC client DRC:\n"
                                             "\n" +
                                             vfchost1);

  // The running client "db 01" has its end in slot 4, pointing at slot 21: once mapped, it
  // logs in.
  EXPECT_EQ(OnVios1("vfcmap -vadapter vfchost0 -fcp fcs0"), "");
  // Once mapped, the client columns fill in: ID 2 right-aligned in six columns, client name fcs0
  // as the first FC client adapter of db 01 by slot, and its DRC from partition 2 and slot 4.
  EXPECT_EQ(OnVios1("lsmap -all -npiv"),
            std::string(kNpivHeader) +
                "vfchost0      U9009.22A.78C3200-V1-C21                2 db 01          AIX\n"
                "\n"
                "Status:LOGGED_IN\n"
                "FC name:fcs0                    FC loc code:U78D2.001.WZS0A1B-P1-C3-T1\n"
                "Ports logged in:1\n"
                "Flags:a<LOGGED_IN,STRIP_MERGE>\n"
                "VFC client name:fcs0            VFC client DRC:U9009.22A.78C3200-V2-C4\n"
                "\n" +
                vfchost1);

  // Removing the adapter takes its device and mapping with it.
  EXPECT_EQ(Out("chhwres -r virtualio -m sys1 -o r -p vios1 --rsubtype fc -s 22"), "");
  // The listing is back to the boot state, with no trace of slot 22.
  EXPECT_EQ(OnVios1("lsdev -slots"), booted);
}

// vhost1 prints 0x00000000 because no running client adapter connects to it.
TEST_F(ViosvrcmdTest, LsmapShowsVirtualScsiClients) {
  // Slot 11 serves db 01 (ID 2), whose client end points back; slot 12 serves anyone.
  EXPECT_EQ(OnVios1("lsmap -all"),
            "SVSA            Physloc                                      Client Partition ID\n"
            "--------------- -------------------------------------------- ------------------\n"
            "vhost0          U9009.22A.78C3200-V1-C11                     0x00000002\n"
            "\n"
            "VTD                   NO VIRTUAL TARGET DEVICE FOUND\n"
            "\n"
            "SVSA            Physloc                                      Client Partition ID\n"
            "--------------- -------------------------------------------- ------------------\n"
            "vhost1          U9009.22A.78C3200-V1-C12                     0x00000000\n"
            "\n"
            "VTD                   NO VIRTUAL TARGET DEVICE FOUND\n");
}

// Each failure must give status 1 and leave stderr empty, with the reason on stdout in the
// HSCL2970 form; only the not-simulated and usage cases at the end use stderr.
TEST_F(ViosvrcmdTest, FailuresInTheConsolesForm) {
  // A Virtual I/O Server that exists but is not running.
  EXPECT_EQ(Out("mksyscfg -r lpar -m sys1 -i 'name=vios2,lpar_env=vioserver,min_mem=1024,"
                "desired_mem=1024,max_mem=1024,min_procs=1,desired_procs=1,max_procs=1'"),
            "");
  // Rebuilds the text of CommandFailed: the reason, a blank line and the return code.
  const auto failed = [](const std::string& reason, int rc) {
    return "HSCL2970 The IOServer command has failed because of the following reason: \n" + reason +
           "\n\nrc=" + std::to_string(rc) + "\n";
  };
  // ASSERT is used because the already-mapped case and the final check both depend on this
  // mapping.
  ASSERT_EQ(OnVios1("vfcmap -vadapter vfchost0 -fcp fcs0"), "");
  struct Case {
    const char* line;
    // This field is a std::string because failed returns one, while the not-found cases are
    // literals.
    std::string out;
  };
  // Even an unknown command with rc 127 makes viosvrcmd itself exit with 1; --id 1 reaches the
  // same server as -p vios1, and vios2 was just created, so it is Not Activated.
  for (const Case& c : {
           Case{"viosvrcmd -m sys1 -p vios1 -c 'vfcmap -vadapter vfchost0 -fcp fcs1'",
                failed("vfchost0 is already mapped to fcs0.", 1)},
           Case{"viosvrcmd -m sys1 -p vios1 -c 'vfcmap -vadapter vfchost9 -fcp fcs1'",
                failed("\"vfchost9\" is not a valid virtual Fibre Channel server adapter.", 1)},
           Case{"viosvrcmd -m sys1 -p vios1 -c 'vfcmap -vadapter vhost0 -fcp fcs1'",
                failed("\"vhost0\" is not a valid virtual Fibre Channel server adapter.", 1)},
           Case{"viosvrcmd -m sys1 --id 1 -c 'vfcmap -vadapter vfchost0 -fcp fcs7'",
                failed("\"fcs7\" is not a valid NPIV capable Fibre Channel port.", 1)},
           Case{"viosvrcmd -m sys1 -p vios1 -c 'vfcmap -vadapter vfchost0'",
                failed("Usage: vfcmap -vadapter VFCServerAdapter -fcp FCPName", 1)},
           Case{"viosvrcmd -m sys1 -p vios1 -c 'oem_setup_env'",
                failed("rksh: oem_setup_env: not found", 127)},
           Case{"viosvrcmd -m sys1 -p 'db 01' -c 'lsdev -slots'",
                failed("The partition db 01 is not a Virtual I/O Server partition.", 1)},
           Case{"viosvrcmd -m sys1 -p vios2 -c 'lsdev -slots'",
                failed("The Virtual I/O Server partition vios2 is not running; it is in the Not "
                       "Activated state.",
                       1)},
           Case{"viosvrcmd -m sys1 -p nosuch -c cfgdev",
                "HSCL8012 The partition named nosuch was not found.\n"},
           Case{"viosvrcmd -m nosuch -p vios1 -c cfgdev",
                "HSCL8012 The managed system nosuch was not found.\n"},
       }) {
    const shell::Outcome outcome = Run(c.line);
    EXPECT_EQ(outcome.status, 1) << c.line;
    EXPECT_EQ(outcome.out, c.out) << c.line;
    EXPECT_EQ(outcome.err, "") << c.line;
  }
  // None of them changed the mapping.
  EXPECT_NE(OnVios1("lsmap -all -npiv").find("FC name:fcs0 "), std::string::npos);

  // A command the simulated server does not know is reported on stderr as not available, still
  // with status 1.
  const shell::Outcome other_form = Run("viosvrcmd -m sys1 -p vios1 -c 'lsdev -dev fcs0'");
  EXPECT_EQ(other_form.status, 1);
  EXPECT_EQ(other_form.err,
            "viosvrcmd -c \"lsdev -dev fcs0\": not available on this simulated console\n");
  // Lines missing -c, -p or -m each fail with a reason followed by the usage on stderr.
  for (const char* line : {"viosvrcmd -m sys1 -p vios1", "viosvrcmd -m sys1 -c cfgdev",
                           "viosvrcmd -p vios1 -c cfgdev"}) {
    const shell::Outcome outcome = Run(line);
    EXPECT_EQ(outcome.status, 1) << line;
    EXPECT_NE(outcome.err.find("\nUsage: viosvrcmd"), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace vantrel::hmcsim
