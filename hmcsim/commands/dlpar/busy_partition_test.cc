// One reconfiguration of a partition at a time: while a change command holds a partition (as
// it does through its latency on a server), a second change of that partition is refused and
// changes nothing, while other partitions and listings go on.

#include <gtest/gtest.h>

#include <string>

#include "hmcsim/commands/console_test_fixture.h"

namespace vantrel::hmcsim {
namespace {

using testing::LoadTestWorld;
using testing::PartitionsConsoleTest;

std::string Refusal(const std::string& partition) {
  return "HSCL2934 A dynamic logical partitioning operation is already in progress for "
         "partition " +
         partition + ". Wait for it to complete and retry.\n";
}

std::string AddScsiServer(const std::string& partition, int slot) {
  return "chhwres -r virtualio -m sys1 -o a -p " + partition + " --rsubtype scsi -s " +
         std::to_string(slot) + " -a adapter_type=server";
}

// The output of a line that must succeed on `console`.
std::string Out(const Console& console, const std::string& line) {
  const shell::Outcome outcome = console.Execute(line);
  EXPECT_EQ(outcome.status, 0) << line << "\n" << outcome.out << outcome.err;
  return outcome.out;
}

// Everything a refused line could have changed, read with listings (which a busy partition
// never refuses).
std::string Everything(const Console& console) {
  return Out(console, "lshwres -r virtualio --rsubtype scsi -m sys1") +
         Out(console, "lshwres -r virtualio --rsubtype fc -m sys1") +
         Out(console, "lssyscfg -r prof -m sys1") +
         Out(console, "viosvrcmd -m sys1 -p vios1 -c \"lsdev -slots\"") +
         Out(console, "viosvrcmd -m sys1 -p vios1 -c \"lsmap -all -npiv\"");
}

class BusyPartitionTest : public PartitionsConsoleTest {
 protected:
  [[nodiscard]] std::string ScsiSlots(const std::string& partition) const {
    return Out("lshwres -r virtualio --rsubtype scsi -m sys1 --filter \"lpar_names=" + partition +
               "\" -F slot_num");
  }
};

TEST_F(BusyPartitionTest, OverlappingAddsToOneViosLetOneThrough) {
  {
    // The first add has arrived and waits out its latency.
    const auto first = console_.MarkBusy(AddScsiServer("vios1", 30));
    ASSERT_TRUE(first.has_value());

    const shell::Outcome second = Run(AddScsiServer("vios1", 31));
    EXPECT_EQ(second.out, Refusal("vios1"));
    EXPECT_EQ(second.err, "");
    EXPECT_EQ(second.status, 1);
    // Another partition changes side by side.
    EXPECT_EQ(Out("chhwres -r virtualio -m sys1 -o a -p \"db 01\" --rsubtype scsi -s 9 "
                  "-a adapter_type=client,remote_lpar_id=1,remote_slot_num=12"),
              "");

    EXPECT_EQ(console_.Execute(AddScsiServer("vios1", 30), *first).status, 0);
  }
  EXPECT_EQ(ScsiSlots("vios1"), "11\n12\n30\n");
  EXPECT_EQ(ScsiSlots("db 01"), "3\n9\n");

  // Once the first is done, the next one goes through.
  EXPECT_EQ(Out(AddScsiServer("vios1", 31)), "");
  EXPECT_EQ(ScsiSlots("vios1"), "11\n12\n30\n31\n");
}

TEST(BusyPartitionCasesTest, RefusesOnlyChangesOfAPartitionInProgress) {
  struct Case {
    const char* held;    // the line in progress
    const char* second;  // arrives meanwhile
    const char* busy;    // the partition the second is refused for; null: it runs
  };
  const std::string add_vios1 = AddScsiServer("vios1", 30);
  for (const Case& c : {
           // The same partition, however the lines name it.
           Case{add_vios1.c_str(), "chhwres -r virtualio -m sys1 -o r --id 1 --rsubtype scsi -s 12",
                "vios1"},
           Case{"chhwres -r virtualio -m 9009-22A*78C3200 -o a --id 1 --rsubtype scsi -s 30 "
                "-a adapter_type=server",
                "viosvrcmd -m sys1 -p vios1 -c cfgdev", "vios1"},
           Case{"viosvrcmd -m sys1 --id 1 -c \"vfcmap -vadapter vfchost0 -fcp fcs0\"",
                "mksyscfg -r prof -m sys1 -o save -p vios1 -n copy", "vios1"},
           Case{"mksyscfg -r prof -m sys1 -o save --id 2 -n copy",
                "chhwres -r virtualio -m sys1 -o r -p \"db 01\" --rsubtype scsi -s 3", "db 01"},
           // A line with several changes holds each partition once, and all of them.
           Case{"chhwres -r virtualio -m sys1 -o a -p vios1 --rsubtype scsi -s 30 "
                "-a adapter_type=server && viosvrcmd -m sys1 -p vios1 -c cfgdev && "
                "chhwres -r virtualio -m sys1 -o r --id 2 --rsubtype scsi -s 3",
                "mksyscfg -r prof -m sys1 -o save -p \"db 01\" -n copy", "db 01"},
           // Memory and processors change one at a time too, whatever the resource.
           Case{"chhwres -r mem -m sys1 -o r -p vios1 -q 256",
                "chhwres -r proc -m sys1 -o r --id 1 --procunits 0.1", "vios1"},
           // So do settings, slots and Ethernet adapters; a move holds its source.
           Case{"chhwres -r proc -m sys1 -o s -p vios1 -a uncap_weight=5",
                "chhwres -r io -m sys1 -o a --id 1 -l 21010013", "vios1"},
           Case{"chhwres -r io -m sys1 -o m -p \"db 01\" -t vios1 -l 21010010",
                "chhwres -r virtualio -m sys1 -o a -p \"db 01\" --rsubtype eth -s 9 "
                "-a port_vlan_id=5",
                "db 01"},
           // Another partition, or a Virtual I/O Server command that only looks.
           Case{add_vios1.c_str(),
                "chhwres -r virtualio -m sys1 -o r -p \"db 01\" --rsubtype scsi -s 3", nullptr},
           Case{"viosvrcmd -m sys1 -p vios1 -c \"lsmap -all\"", add_vios1.c_str(), nullptr},
           // A system-wide change holds no partition.
           Case{"chhwres -r virtualio -m sys1 -o a --rsubtype vswitch --vswitch VSW2",
                add_vios1.c_str(), nullptr},
       }) {
    World world = LoadTestWorld(testing::kPartitionsWorldJson);
    const Console console(world, "hscroot");
    {
      const auto held = console.MarkBusy(c.held);
      ASSERT_TRUE(held.has_value()) << c.held << "\n" << held.error().out;
      const std::string before = Everything(console);
      const shell::Outcome second = console.Execute(c.second);
      if (c.busy == nullptr) {
        EXPECT_EQ(second.status, 0) << c.second << "\n" << second.out << second.err;
        continue;
      }
      EXPECT_EQ(second.out, Refusal(c.busy)) << c.held << "\n" << c.second;
      EXPECT_EQ(second.status, 1) << c.second;
      EXPECT_EQ(Everything(console), before) << c.second;
    }
    // The held line is done: the same second line now runs.
    const shell::Outcome again = console.Execute(c.second);
    EXPECT_EQ(again.status, 0) << c.second << "\n" << again.out << again.err;
  }
}

}  // namespace
}  // namespace vantrel::hmcsim
