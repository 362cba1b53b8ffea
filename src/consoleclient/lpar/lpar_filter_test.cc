/*
 * Tests lparFilter and profileFilter, which build the `--filter "..."` argument that console
 * commands select partitions and profiles by. A valid name comes back inside double quotes, with
 * $, backtick and backslash each preceded by a backslash so the shell takes them literally;
 * spaces, single quotes, parentheses and semicolons pass through unchanged. A name holding a comma
 * or a double quote is refused with a message that never reads as "not found".
 */
#include "consoleclient/lpar/lpar_filter.h"

#include <gtest/gtest.h>

#include <string>

namespace vantrel::console {
namespace {

TEST(LparFilterTest, EscapesNamesForTheShellsDoubleQuotes) {
  // Each case pairs a name with the exact filter text. For example, "a$HOME" must become a\$HOME,
  // or the shell would expand $HOME inside the double quotes.
  const struct {
    std::string name;
    std::string want;
  } cases[] = {
      {"lpar-1_a.b", R"(--filter "lpar_names=lpar-1_a.b")"},
      {"web server 01", R"(--filter "lpar_names=web server 01")"},
      {"a$HOME", R"(--filter "lpar_names=a\$HOME")"},
      {"a`id`", R"(--filter "lpar_names=a\`id\`")"},
      {R"(a\b)", R"(--filter "lpar_names=a\\b")"},
      {"it's", R"(--filter "lpar_names=it's")"},
      {"$(reboot);x", R"(--filter "lpar_names=\$(reboot);x")"},
  };
  for (const auto& c : cases) {
    const Result<std::string> filter = lparFilter(c.name);
    // ASSERT stops the case before *filter is read from an error result. The name is printed first
    // so a failure shows which case broke.
    ASSERT_TRUE(filter) << c.name << ": " << filter.error().message();
    EXPECT_EQ(*filter, c.want);
  }
}

TEST(LparFilterTest, ProfileFilterNamesPartitionAndProfile) {
  // Each name is escaped on its own, and the two are joined by a comma into one filter holding
  // lpar_names and profile_names.
  const Result<std::string> filter = profileFilter("lpar $1", "normal `x`");
  ASSERT_TRUE(filter) << filter.error().message();
  EXPECT_EQ(*filter, R"(--filter "lpar_names=lpar \$1,profile_names=normal \`x\`")");
}

// A comma would select further objects and a double quote would end the filter, so such
// names are refused; the reason must not read as absence ("not found").
TEST(LparFilterTest, RefusesNamesTheFilterCannotCarry) {
  const struct {
    std::string lpar;
    std::string profile;  // empty: lparFilter
    std::string want;
  } cases[] = {
      {"a,b", "", "partition name holds a comma, which a console filter reads as a separator "
                  "between names"},
      {R"(a"b)", "", "partition name holds a double quote, which would end the console filter"},
      {"a,b", "p", "partition name holds a comma, which a console filter reads as a separator "
                   "between names"},
      {"lpar1", "p,q", "profile name holds a comma, which a console filter reads as a "
                       "separator between names"},
      {"lpar1", R"(p" --all ")", "profile name holds a double quote, which would end the "
                                 "console filter"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lpar + " / " + c.profile);
    // An empty profile picks lparFilter, so the first two cases test lparFilter and the rest test
    // profileFilter. The third case shows that profileFilter also refuses a bad partition name.
    const Result<std::string> filter =
        c.profile.empty() ? lparFilter(c.lpar) : profileFilter(c.lpar, c.profile);
    ASSERT_FALSE(filter);
    EXPECT_EQ(filter.error().message(), c.want);
    // Checked separately so that a reworded message still cannot contain "not found", which
    // callers take to mean absence.
    EXPECT_EQ(filter.error().message().find("not found"), std::string::npos);
  }
}

}  // namespace
}  // namespace vantrel::console
