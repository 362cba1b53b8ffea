/*
 * Tests the three pure readers of users_security.h on literal console output: the user list, the
 * single user and the SSH key lines.
 */
#include "consoleclient/console_admin/users_security.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace vantrel::console {
namespace {

TEST(HMCUsersFromListingTest, ReadsOneUserPerLine) {
  // Quoted fields keep their commas: "hmcoperator,hmcviewer" splits into two task roles, while
  // "Operator, shift 2" stays one description. "none" gives no resource roles, and op1's
  // remote_access of 0 matches the default that its expected value leaves out.
  const std::vector<HMCUser> got = hmcUsersFromListing(
      "hscroot,hmcsuperadmin,ALL:,HMC Super User,local,0,0,1\n"
      "op1,\"hmcoperator,hmcviewer\",none,\"Operator, shift 2\",ldap,1,120,0\n"
      "bare\n");
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0], (HMCUser{.Name = "hscroot",
                             .Description = "HMC Super User",
                             .TaskRoles = {"hmcsuperadmin"},
                             .ResourceRoles = {"ALL:"},
                             .ManagedResources = {},
                             .AuthenticationMode = "local",
                             .PasswordExpires = false,
                             .SessionTimeout = 0,
                             .RemoteAccess = true}));
  EXPECT_EQ(got[1], (HMCUser{.Name = "op1",
                             .Description = "Operator, shift 2",
                             .TaskRoles = {"hmcoperator", "hmcviewer"},
                             .ResourceRoles = {},
                             .ManagedResources = {},
                             .AuthenticationMode = "ldap",
                             .PasswordExpires = true,
                             .SessionTimeout = 120}));
  // A line holding only a name yields a user that is otherwise default.
  HMCUser bare;
  bare.Name = "bare";
  EXPECT_EQ(got[2], bare);
  EXPECT_TRUE(hmcUsersFromListing("No results were found.").empty());
}

TEST(HMCUserFromListingTest, ReadsTheAgeAndLockOfTheFirstUser) {
  // Fields follow kHMCUserFields, where min_pwdage comes before remote_access: "7" is the age,
  // "true" is remote access and "Enabled" is the lock. The second line, op2, is ignored.
  const auto user =
      hmcUserFromListing("op1,hmcoperator,ALL:,Operator,local,yes,30,7,true,Enabled\nop2,,,,,,,,,");
  ASSERT_TRUE(user);
  EXPECT_EQ(*user, (HMCUser{.Name = "op1",
                            .Description = "Operator",
                            .TaskRoles = {"hmcoperator"},
                            .ResourceRoles = {"ALL:"},
                            .ManagedResources = {},
                            .AuthenticationMode = "local",
                            .PasswordExpires = true,
                            .SessionTimeout = 30,
                            .MinPwdAge = 7,
                            .Locked = true,
                            .RemoteAccess = true}));
  EXPECT_FALSE(hmcUserFromListing("No results were found.\n"));
  EXPECT_FALSE(hmcUserFromListing(""));
}

TEST(ParseHMCSSHKeysTest, KeepsTheLastKeyOfEachType) {
  // The comment line, rsa-sha2-512 (neither prefix) and ssh-dss (no key) are dropped. Blanks
  // around a line are trimmed but the tab inside is kept, and the second ssh-rsa line replaces the
  // first.
  const std::map<std::string, std::string> got = parseHMCSSHKeys(
      "# host keys\n"
      "  ssh-rsa AAAAB3first root@hmc01\n"
      "ssh-ed25519\tAAAAC3ed\n"
      "ecdsa-sha2-nistp256 AAAAE2 \n"
      "ssh-rsa AAAAB3second\n"
      "ssh-dss\n"  // no key
      "rsa-sha2-512 AAAA\n");
  const std::map<std::string, std::string> want = {
      {"ssh-rsa", "ssh-rsa AAAAB3second"},
      {"ssh-ed25519", "ssh-ed25519\tAAAAC3ed"},
      {"ecdsa-sha2-nistp256", "ecdsa-sha2-nistp256 AAAAE2"},
  };
  EXPECT_EQ(got, want);
  EXPECT_TRUE(parseHMCSSHKeys("").empty());
}

}  // namespace
}  // namespace vantrel::console
