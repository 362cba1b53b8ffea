// A console set up for Polish: its commands answer in Polish unless the command's environment
// (the session's, or NAME=value before the command) names an English locale.

#include <gtest/gtest.h>

#include <string>

#include "hmcsim/commands/console_test_fixture.h"

namespace vantrel::hmcsim {
namespace {

// This is the same not-found message in both languages. Every case compares whole stdout, so the
// newline is part of each constant.
constexpr const char* kSystemEnglish = "HSCL8012 The managed system nosuch was not found.\n";
constexpr const char* kSystemPolish = "HSCL8012 Nie znaleziono systemu zarządzanego nosuch.\n";

// This fixture holds a console set up for Polish over the partitions world. Run passes an optional
// session environment through to Execute.
class PolishConsoleTest : public ::testing::Test {
 protected:
  // session defaults to empty, meaning the channel asked for no locale. Any locale then comes only
  // from assignments written in the line itself.
  [[nodiscard]] shell::Outcome Run(const std::string& line,
                                   const shell::Environment& session = {}) const {
    return console_.Execute(line, session);
  }

  // world_ is declared before console_, so it is built first. Swapping the two would hand the
  // Console a world that is not yet constructed.
  World world_ = testing::LoadTestWorld(testing::kPartitionsWorldJson);
  const Console console_{world_, "hscroot", Language::kPolish};
};

// With no locale given, every console answer is Polish. That covers not-found messages, no
// results, invalid attributes, and also values, since os_version's Unknown becomes Nieznane. A
// status-0 answer such as no results keeps its status.
TEST_F(PolishConsoleTest, MessagesAndValuesInPolish) {
  struct Case {
    const char* line;
    const char* out;
    int status;
  };
  for (const Case& c : {
           // In the pipeline case, grep -c counts one line holding the Polish word. This shows
           // that the console's output is already translated when grep reads it.
           Case{"lssyscfg -r sys -m nosuch", kSystemPolish, 1},
           Case{"lshwres -r virtualio --rsubtype eth -m nosuch --level lpar", kSystemPolish, 1},
           Case{"lssyscfg -r lpar -m sys1 --filter lpar_names=nosuch",
                "HSCL8012 Nie znaleziono partycji o nazwie nosuch.\n", 1},
           Case{"lshwres -r mem -m sys1 --level lpar --filter lpar_ids=9",
                "HSCL8012 Nie znaleziono partycji o identyfikatorze 9.\n", 1},
           Case{"rmvterm -m sys1 -p 'no such'",
                "HSCL8012 Nie znaleziono partycji o nazwie no such.\n", 1},
           Case{"chsysstate -r lpar -m sys1 -o on --id 3 -f nosuch",
                "HSCL8012 Nie znaleziono profilu nosuch partycji a\\b$c`d e.\n", 1},
           Case{"lshwres -r virtualio --rsubtype virtualopti -m sys1", "Nie znaleziono wyników.\n",
                0},
           Case{"lssyscfg -r sys -F name,rmc_state",
                "Wprowadzono niepoprawny atrybut.  Niepoprawnym atrybutem jest rmc_state.  Popraw "
                "wpis i ponów próbę wykonania komendy.\n",
                1},
           Case{"chhwres -r virtualio -m sys1 --rsubtype vswitch -o a --vswitch X -a "
                "switch_mode=VEPA",
                "Wprowadzono niepoprawny atrybut.  Niepoprawnym atrybutem jest switch_mode.  "
                "Popraw wpis i ponów próbę wykonania komendy.\n",
                1},
           // Partitions that are not running have no OS version the console can read.
           Case{"lssyscfg -r lpar -m sys1 -F name,os_version",
                "vios1,VIOS 3.1.4.21\ndb 01,AIX 7.3 7300-02-01-2345\na\\b$c`d e,Nieznane\n"
                "ibmi,Nieznane\n",
                0},
           // Each command of a pipeline answers in its language before the next reads it.
           Case{"lssyscfg -r sys -m nosuch | grep -c zarządzanego", "1\n", 0},
           // The shell's own commands are not the console's: they say what they are given.
           Case{"echo 'No results were found.'", "No results were found.\n", 0},
       }) {
    const shell::Outcome outcome = Run(c.line);
    EXPECT_EQ(outcome.out, c.out) << c.line;
    EXPECT_EQ(outcome.err, "") << c.line;
    EXPECT_EQ(outcome.status, c.status) << c.line;
  }
  // The default layout translates the value inside its os_version pair as well, not only in -F
  // output.
  EXPECT_NE(Run("lssyscfg -r lpar -m sys1 --filter lpar_ids=3").out.find(",os_version=Nieznane,"),
            std::string::npos);
}

// LC_ALL is checked before LANG, and an assignment in the line overrides the session. C and en_US
// give English. A locale that is neither English nor Polish, such as de_DE, leaves Polish. For
// example, LC_ALL=C LANG=pl_PL.UTF-8 gives English because LC_ALL is looked at first.
TEST_F(PolishConsoleTest, EnglishLocaleOfTheCommandGivesEnglish) {
  struct Case {
    shell::Environment session;  // what the channel's environment requests passed
    const char* line;
    const char* out;
  };
  const shell::Environment english = {{"LANG", "en_US.UTF-8"}};
  const shell::Environment polish = {{"LANG", "pl_PL.UTF-8"}};
  // The last two cases show that a separate LANG=en_US; only switches the language when the
  // session already defines LANG.
  for (const Case& c : {
           Case{{}, "LANG=en_US lssyscfg -r sys -m nosuch", kSystemEnglish},
           Case{{}, "LC_ALL=C LANG=pl_PL.UTF-8 lssyscfg -r sys -m nosuch", kSystemEnglish},
           Case{{}, "LC_ALL=pl_PL.UTF-8 LANG=en_US lssyscfg -r sys -m nosuch", kSystemPolish},
           Case{{}, "LANG=de_DE.UTF-8 lssyscfg -r sys -m nosuch", kSystemPolish},
           // An assignment before a command holds for that command only.
           Case{{},
                "LANG=en_US lssyscfg -r sys -m nosuch; lssyscfg -r sys -m nosuch",
                "HSCL8012 The managed system nosuch was not found.\n"
                "HSCL8012 Nie znaleziono systemu zarządzanego nosuch.\n"},
           Case{english, "lssyscfg -r sys -m nosuch", kSystemEnglish},
           Case{{{"LC_ALL", "en_US"}}, "LANG=pl_PL lssyscfg -r sys -m nosuch", kSystemEnglish},
           Case{english, "LANG=pl_PL lssyscfg -r sys -m nosuch", kSystemPolish},
           Case{english, "LC_ALL=pl_PL lssyscfg -r sys -m nosuch", kSystemPolish},
           Case{polish, "lssyscfg -r sys -m nosuch", kSystemPolish},
           // A plain assignment changes a variable of the environment, as in bash, but makes
           // no new one.
           Case{polish, "LANG=en_US; lssyscfg -r sys -m nosuch", kSystemEnglish},
           Case{{}, "LANG=en_US; lssyscfg -r sys -m nosuch", kSystemPolish},
       }) {
    // Every case asks for the missing system nosuch, so the status is 1 whatever the language.
    const shell::Outcome outcome = Run(c.line, c.session);
    EXPECT_EQ(outcome.out, c.out) << c.line;
    EXPECT_EQ(outcome.status, 1) << c.line;
  }
  // With an English session, the values switch back too, and os_version reads Unknown.
  const shell::Outcome listing = Run("lssyscfg -r lpar -m sys1 -F os_version", english);
  EXPECT_EQ(listing.out, "VIOS 3.1.4.21\nAIX 7.3 7300-02-01-2345\nUnknown\nUnknown\n");
}

// The session's LANG reaches the shell's variables. PATH stays the console's own value whatever
// the session sends.
TEST_F(PolishConsoleTest, SessionEnvironmentReachesTheShellButNotItsFixedVariables) {
  const shell::Environment session = {{"LANG", "pl_PL.UTF-8"}, {"PATH", "/tmp"}};
  EXPECT_EQ(Run("echo $LANG $PATH", session).out, "pl_PL.UTF-8 /hmcrbin:/usr/hmcrbin\n");
}

// A console built without a Language answers in English. No Polish locale, whether in the line or
// in the session, changes that, and values stay English too.
TEST(EnglishConsoleTest, PolishLocaleOfTheCommandChangesNothing) {
  World world = testing::LoadTestWorld(testing::kPartitionsWorldJson);
  const Console console(world, "hscroot");
  EXPECT_EQ(console.Execute("LANG=pl_PL.UTF-8 lssyscfg -r sys -m nosuch").out, kSystemEnglish);
  EXPECT_EQ(console.Execute("lssyscfg -r sys -m nosuch", {{"LC_ALL", "pl_PL.UTF-8"}}).out,
            kSystemEnglish);
  EXPECT_EQ(console.Execute("lssyscfg -r lpar -m sys1 --filter lpar_ids=3 -F os_version").out,
            "Unknown\n");
}

}  // namespace
}  // namespace vantrel::hmcsim
