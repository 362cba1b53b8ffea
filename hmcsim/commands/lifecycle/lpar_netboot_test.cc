// lpar_netboot: a network boot's progress lines, the partition it leaves booting (powered off
// first when it ran), and what it refuses.

#include <gtest/gtest.h>

#include <string>

#include "hmcsim/commands/console_test_fixture.h"

namespace vantrel::hmcsim {
namespace {

using testing::kStatesPass;
using testing::kStatesStay;
using testing::LifecycleConsole;

// Our client's line for partition `target` with the boot adapter `adapter` (-m MAC or
// -l location code).
std::string Netboot(const std::string& adapter, const std::string& target = "web normal sys1") {
  // Every required option is given, with -f and -i, and -K is included, so a successful boot
  // prints the subnet mask line; an empty `adapter` leaves out both -m and -l, which makes the
  // boot use the adapter in the lowest slot.
  return "lpar_netboot -f -i -t ent " + adapter +
         " -s auto -d auto -S 10.1.2.1 -G 10.1.2.254 -C 10.1.2.51 -K 255.255.255.0 " + target;
}

// There are no "Power off the node" lines because web was not active, and the device name is hex
// 0x30000000 plus slot 2, giving 30000002.
constexpr const char* kBootedFromOff =
    "# Connecting to web.\n"
    "# Connected\n"
    "# Checking for power off.\n"
    "# Power off complete.\n"
    "# Power on web to Open Firmware.\n"
    "# Power on complete.\n"
    "# Client IP address is 10.1.2.51.\n"
    "# Server IP address is 10.1.2.1.\n"
    "# Gateway IP address is 10.1.2.254.\n"
    "# Subnet Mask IP address is 255.255.255.0.\n"
    "# Getting adapter location codes.\n"
    "# /vdevice/l-lan@30000002 ping successful.\n"
    "# Network booting install adapter.\n"
    "# bootp sent over network.\n"
    "# Network boot proceeding, lpar_netboot is exiting.\n"
    "# Finished.\n";

// The MAC is compared through MacKey, so the lower-case 8a5e12001002 matches the adapter whatever
// case the adapter's MAC is stored in.
TEST(LparNetbootTest, BootsANotActivatedPartitionThroughTheAdapterWithThatMac) {
  // The hypervisor's MAC of web's slot 2 adapter, in lower case as our client may give it.
  const std::string line = Netboot("-m 8a5e12001002");
  // With kStatesStay the test expects web to stay in Starting after the boot; the second console,
  // built with kStatesPass, is awaited until web reaches Running.
  const LifecycleConsole booting(kStatesStay);
  const shell::Outcome outcome = booting.Run(line);
  EXPECT_EQ(outcome.out, kBootedFromOff);
  EXPECT_EQ(outcome.err, "");
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(booting.Attribute("web", "state,curr_profile"), "Starting,normal");
  EXPECT_EQ(booting.Held("web"), "4096 0.5");

  // A separate console, so the Pool check sees only this one activation.
  const LifecycleConsole booted(kStatesPass);
  EXPECT_EQ(booted.Run(line).status, 0);
  EXPECT_TRUE(booted.AwaitState("web", "Running"));
  EXPECT_EQ(booted.Pool(), "4096 1.5");
}

// web is started first through chsysstate, so lpar_netboot finds it active and must call
// PowerOffNow before Activate.
TEST(LparNetbootTest, PowersARunningPartitionOffFirst) {
  const LifecycleConsole console(kStatesPass);
  EXPECT_EQ(console.Out("chsysstate -r lpar -m sys1 -o on -n web -f normal"), "");
  ASSERT_TRUE(console.AwaitState("web", "Running"));
  // The code is matched as a whole string against LocationCode's
  // "U<type.model>.<serial>-V<id>-C<slot>-T1", here the slot 2 adapter of partition 1.
  const std::string out = console.Out(Netboot("-l U9009.22A.78C3200-V1-C2-T1"));
  EXPECT_NE(out.find("# Checking for power off.\n# Power off the node.\n# Wait for power off.\n"
                     "# Power off complete.\n"),
            std::string::npos)
      << out;
  EXPECT_TRUE(out.ends_with("# Finished.\n")) << out;
  EXPECT_TRUE(console.AwaitState("web", "Running"));
  // What it held went back to the pool and came out again.
  EXPECT_EQ(console.Held("web"), "4096 0.5");
  EXPECT_EQ(console.Pool(), "4096 1.5");
}

// Refusals come out in two forms. lpar_netboot's own adapter complaints go to stderr with no HSCL
// code, and console errors go to stdout. Some refusals happen after Activate has already run
// inside the callback, yet the callback then returns an error, and the final check expects the
// whole world to be unchanged.
TEST(LparNetbootTest, RefusalsChangeNothing) {
  struct Case {
    std::string line;
    const char* out;
    const char* err;
  };
  const LifecycleConsole console(kStatesStay);
  const std::string before = console.Everything();
  for (const Case& c : {
           // 42DAB is too short to match any adapter, and 8A5E12001003 is a well-formed MAC that
           // no adapter of web has.
           Case{Netboot("-m 42DAB"), "", "lpar_netboot: can not find mac address 42DAB.\n"},
           Case{Netboot("-m 8A5E12001003"), "",
                "lpar_netboot: can not find mac address 8A5E12001003.\n"},
           Case{Netboot("-l U9009.22A.78C3200-V1-C9-T1"), "",
                "lpar_netboot: can not find physical location code "
                "U9009.22A.78C3200-V1-C9-T1.\n"},
           // db runs, but has nothing to boot through: it keeps running.
           Case{Netboot("", "db normal sys1"), "",
                "lpar_netboot: can not find a network adapter of type ent in partition db.\n"},
           Case{Netboot("", "nosuch normal sys1"),
                "HSCL8012 The partition named nosuch was not found.\n", ""},
           Case{Netboot("", "web nosuch sys1"),
                "HSCL8012 The profile named nosuch of partition web was not found.\n", ""},
           Case{Netboot("", "web huge sys1"),
                "HSCL0331 Partition web cannot be activated: it needs at least 16384 MB of "
                "memory, and managed system sys1 has 8192 MB available.\n",
                ""},
           Case{Netboot("", "web normal sys9"), "HSCL8012 The managed system sys9 was not found.\n",
                ""},
       }) {
    const shell::Outcome outcome = console.Run(c.line);
    EXPECT_EQ(outcome.out, c.out) << c.line;
    EXPECT_EQ(outcome.err, c.err) << c.line;
    EXPECT_EQ(outcome.status, 1) << c.line;
  }
  // A single snapshot comparison covers every case, including the db case, in which a running
  // partition would otherwise have been powered off.
  EXPECT_EQ(console.Everything(), before);
}

// Each of these lines fails in ReadLine or ReadRequest, before ChangeManagedSystem is called.
TEST(LparNetbootTest, BadCommandLinesAreUsageErrors) {
  struct Case {
    const char* line;
    const char* err;  // the start of stderr
  };
  const LifecycleConsole console(kStatesStay);
  for (const Case& c : {
           Case{"lpar_netboot -f -i -t ent -s auto -d auto -G 10.1.2.254 -C 10.1.2.51 "
                "web normal sys1",
                "A required option is missing: -S\n"},
           Case{"lpar_netboot -f -i -t tok -s auto -d auto -S 10.1.2.1 -G 10.1.2.254 "
                "-C 10.1.2.51 web normal sys1",
                "An invalid adapter type was entered: tok\n"},
           Case{"lpar_netboot -f -i -t ent -s auto -d auto -S 10.1.2.1 -G 10.1.2.254 "
                "-C 10.1.2.51 web sys1",
                "The partition name, the profile name and the managed system name are "
                "required.\n"},
           Case{"lpar_netboot -f -i -t ent -m 8a5e12001002 -l U9009.22A.78C3200-V1-C2-T1 "
                "-s auto -d auto -S 10.1.2.1 -G 10.1.2.254 -C 10.1.2.51 web normal sys1",
                "The -m and -l options cannot both be specified.\n"},
           Case{"lpar_netboot -f -i -t ent -s auto -d auto -S 10.1.2.1 -G 10.1.2.254 "
                "-C 10.1.2.51 -q 1 web normal sys1",
                "An invalid option was entered: -q\n"},
           Case{"lpar_netboot -M -n -t ent web normal sys1",
                "lpar_netboot -M: not available on this simulated console\n"},
       }) {
    const shell::Outcome outcome = console.Run(c.line);
    EXPECT_EQ(outcome.status, 1) << c.line;
    EXPECT_EQ(outcome.out, "") << c.line;
    // Only the start of stderr is compared, because UsageError appends the whole usage text after
    // the reason.
    EXPECT_TRUE(outcome.err.starts_with(c.err)) << c.line << "\n" << outcome.err;
  }
  // After all of these failures, web is still as the console started it.
  EXPECT_EQ(console.State("web"), "Not Activated");
}

}  // namespace
}  // namespace vantrel::hmcsim
