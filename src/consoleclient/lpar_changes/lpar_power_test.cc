/*
 * Checks buildNetbootCommand without any Client: each case starts from the full config that lp1
 * returns, changes a few fields, and compares the exact command line or error message.
 */
#include "consoleclient/lpar_changes/lpar_power.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace vantrel::console {
namespace {

// Passes every check in buildNetbootCommand and has a subnet mask but no adapter, speed or duplex,
// so each case states only what it changes.
NetbootLPARConfig lp1() {
  NetbootLPARConfig config;
  config.SystemName = "sys1";
  config.LPARName = "lp1";
  config.ProfileName = "default";
  config.ServerIP = "10.0.0.1";
  config.GatewayIP = "10.0.0.254";
  config.ClientIP = "10.0.0.50";
  config.SubnetMask = "255.255.255.0";
  return config;
}

// The wanted strings fix the whole option order: -f -i -t ent, the adapter, -s, -d, -S, -G, -C,
// -K, then partition, profile and system.
TEST(BuildNetbootCommandTest, BuildsEachPartInOrder) {
  const struct {
    std::string name;
    std::function<void(NetbootLPARConfig&)> change;
    std::string want;
  } cases[] = {
      {"MAC address",
       [](NetbootLPARConfig& c) { c.MACAddress = "0A1B2C3D4E5F"; },
       "lpar_netboot -f -i -t ent -m 0A1B2C3D4E5F -s auto -d auto -S 10.0.0.1 -G 10.0.0.254 "
       "-C 10.0.0.50 -K 255.255.255.0 lp1 default sys1"},
      {"the MAC address wins over the location code",
       [](NetbootLPARConfig& c) {
         c.MACAddress = "0A1B2C3D4E5F";
         // Both adapter fields are set, yet the wanted line has only -m, so the location code must
         // be dropped.
         c.PhysicalLocationCode = "U9009.22A.78C3200-V2-C4-T1";
       },
       "lpar_netboot -f -i -t ent -m 0A1B2C3D4E5F -s auto -d auto -S 10.0.0.1 -G 10.0.0.254 "
       "-C 10.0.0.50 -K 255.255.255.0 lp1 default sys1"},
      {"location code, speed, duplex and profile",
       [](NetbootLPARConfig& c) {
         // With no MAC the location code gives -l, the given speed and duplex replace auto, and
         // the profile operand becomes install.
         c.PhysicalLocationCode = "U9009.22A.78C3200-V2-C4-T1";
         c.Speed = "1000";
         c.Duplex = "full";
         c.ProfileName = "install";
       },
       "lpar_netboot -f -i -t ent -l U9009.22A.78C3200-V2-C4-T1 -s 1000 -d full -S 10.0.0.1 "
       "-G 10.0.0.254 -C 10.0.0.50 -K 255.255.255.0 lp1 install sys1"},
      {"no adapter option and no subnet mask: the console's own mask",
       [](NetbootLPARConfig& c) { c.SubnetMask.clear(); },
       "lpar_netboot -f -i -t ent -s auto -d auto -S 10.0.0.1 -G 10.0.0.254 -C 10.0.0.50 "
       "lp1 default sys1"},
      {"names with blanks and shell characters stay one word each",
       [](NetbootLPARConfig& c) {
         c.LPARName = "web 01";
         c.SystemName = "sys $1";
         c.ProfileName = "p;rm";
       },
       "lpar_netboot -f -i -t ent -s auto -d auto -S 10.0.0.1 -G 10.0.0.254 -C 10.0.0.50 "
       "-K 255.255.255.0 \"web 01\" \"p;rm\" \"sys \\$1\""},
  };
  for (const auto& c : cases) {
    // A fresh config for each case, so one case's change cannot leak into the next.
    NetbootLPARConfig config = lp1();
    c.change(config);
    const Result<std::string> command = buildNetbootCommand(config);
    // ASSERT stops the case on error, so *command is never read from a failed Result.
    ASSERT_TRUE(command) << c.name << ": " << command.error().message();
    EXPECT_EQ(*command, c.want) << c.name;
  }
}

// The console has no network boot without these; an empty one is never sent as "".
TEST(BuildNetbootCommandTest, RefusesWhatTheConsoleCannotBootWithout) {
  // Each case empties one required field while the others stay set, so the message must name
  // exactly that field.
  const struct {
    std::function<void(NetbootLPARConfig&)> change;
    std::string want;
  } cases[] = {
      {[](NetbootLPARConfig& c) { c.ProfileName.clear(); }, "lpar_netboot needs a profile name"},
      {[](NetbootLPARConfig& c) { c.ServerIP.clear(); }, "lpar_netboot needs a server address"},
      {[](NetbootLPARConfig& c) { c.GatewayIP.clear(); }, "lpar_netboot needs a gateway address"},
      {[](NetbootLPARConfig& c) { c.ClientIP.clear(); }, "lpar_netboot needs a client address"},
  };
  for (const auto& c : cases) {
    NetbootLPARConfig config = lp1();
    c.change(config);
    const Result<std::string> command = buildNetbootCommand(config);
    // The streamed *command is evaluated only when the assertion fails, which means a command was
    // built and can be shown.
    ASSERT_FALSE(command) << *command;
    EXPECT_EQ(command.error().message(), c.want);
  }
}

}  // namespace
}  // namespace vantrel::console
