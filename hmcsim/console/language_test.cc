// The language a command answers in, and the console's messages in it.

#include "hmcsim/console/language.h"

#include <gtest/gtest.h>

#include <string>

#include "hmcsim/console/translations.h"

namespace vantrel::hmcsim {
namespace {

// Only the exact strings "", "en" and "pl" are accepted, compared whole and case-sensitively.
TEST(LanguageTest, ConsoleLanguageFromItsLocale) {
  EXPECT_EQ(ConsoleLanguage(""), Language::kEnglish);
  EXPECT_EQ(ConsoleLanguage("en"), Language::kEnglish);
  EXPECT_EQ(ConsoleLanguage("pl"), Language::kPolish);
  // "pl_PL" is refused because no territory is stripped here, unlike IsEnglishLocale's parsing.
  for (const char* locale : {"de", "pl_PL", "PL", "polish"}) {
    EXPECT_FALSE(ConsoleLanguage(locale).has_value()) << locale;
  }
}

// A locale counts as English when it is C, POSIX or starts with "C.", or when its part before the
// first '_', '.' or '@' is exactly "en".
TEST(LanguageTest, EnglishLocaleNames) {
  for (const char* locale : {"C", "POSIX", "C.UTF-8", "en", "en_US", "en_US.UTF-8", "en_GB",
                             "en_GB@euro", "en.UTF-8", "en_US.ISO-8859-1"}) {
    EXPECT_TRUE(IsEnglishLocale(locale)) << locale;
  }
  for (const char* locale :
       {"", "pl", "pl_PL", "pl_PL.UTF-8", "de_DE", "english", "eng", "EN_US", "c", "Cx", "enx"}) {
    EXPECT_FALSE(IsEnglishLocale(locale)) << locale;
  }
}

// Each case pairs an environment given to a Polish console with the language its command must
// answer in.
TEST(LanguageTest, CommandLanguageOnAPolishConsole) {
  struct Case {
    shell::Environment environment;
    Language language;
  };
  for (const Case& c : {
           Case{{}, Language::kPolish},
           Case{{{"LANG", "en_US.UTF-8"}}, Language::kEnglish},
           Case{{{"LANG", "C"}}, Language::kEnglish},
           Case{{{"LANG", "pl_PL.UTF-8"}}, Language::kPolish},
           // A locale the console has no texts for leaves its own language.
           Case{{{"LANG", "de_DE.UTF-8"}}, Language::kPolish},
           // LC_ALL wins over LANG ...
           Case{{{"LANG", "en_US"}, {"LC_ALL", "pl_PL"}}, Language::kPolish},
           Case{{{"LANG", "pl_PL"}, {"LC_ALL", "POSIX"}}, Language::kEnglish},
           // ... unless it is empty, which counts as unset.
           Case{{{"LANG", "en_US"}, {"LC_ALL", ""}}, Language::kEnglish},
           // Other categories do not choose the language of messages here.
           Case{{{"LC_MESSAGES", "en_US"}, {"LC_NUMERIC", "en_US"}}, Language::kPolish},
       }) {
    // A failure prints the first entry's value, or "(none)" for an empty environment.
    EXPECT_EQ(CommandLanguage(Language::kPolish, c.environment), c.language)
        << (c.environment.empty() ? "(none)" : c.environment.front().second);
  }
  // A non-English locale never moves a console away from its own language; it only stops English
  // being forced.
  EXPECT_EQ(CommandLanguage(Language::kEnglish, {{"LANG", "pl_PL.UTF-8"}}), Language::kEnglish);
}

// Each case checks the Polish text and that English output comes back unchanged.
TEST(TranslationsTest, TranslatesWholeMessageLinesAndKeepsWhatTheyName) {
  struct Case {
    const char* english;
    const char* polish;
  };
  for (const Case& c : {
           // With two holes, the text before the last hole is found from the right, so "a with ID
           // b" stays the name and "3" the ID. A literal repeated at the end matches only as the
           // line's suffix, so "x was not found." is the name.
           Case{"No results were found.\n", "Nie znaleziono wyników.\n"},
           Case{"HSCL8012 The managed system Server-1 was not found.\n",
                "HSCL8012 Nie znaleziono systemu zarządzanego Server-1.\n"},
           Case{"HSCL8012 The partition named web 01 was not found.\n",
                "HSCL8012 Nie znaleziono partycji o nazwie web 01.\n"},
           Case{"HSCL8012 The partition with ID 7 was not found.\n",
                "HSCL8012 Nie znaleziono partycji o identyfikatorze 7.\n"},
           // The name holds the words that follow it in the message.
           Case{"HSCL8012 The partition named a with ID b with ID 3 was not found.\n",
                "HSCL8012 Nie znaleziono partycji o nazwie a with ID b i identyfikatorze 3.\n"},
           Case{"HSCL8012 The partition named x was not found. was not found.\n",
                "HSCL8012 Nie znaleziono partycji o nazwie x was not found..\n"},
           Case{"HSCL8012 The profile named p 1 of partition web was not found.\n",
                "HSCL8012 Nie znaleziono profilu p 1 partycji web.\n"},
           Case{"An invalid attribute was entered.  The invalid attribute is rmc_state.  Please "
                "correct your entry and retry the command.\n",
                "Wprowadzono niepoprawny atrybut.  Niepoprawnym atrybutem jest rmc_state.  Popraw "
                "wpis i ponów próbę wykonania komendy.\n"},
           // Other lines, and messages the table lacks, stay as they are; so does a last line
           // without its line feed.
           Case{"name=No results were found.\nHSCL05EA The partition must be in the Not "
                "Activated state to perform this operation.\nNo results were found.",
                "name=No results were found.\nHSCL05EA The partition must be in the Not "
                "Activated state to perform this operation.\nNie znaleziono wyników."},
           Case{"No results were found. \n\n", "No results were found. \n\n"},
       }) {
    EXPECT_EQ(LocalizedMessages(c.english, Language::kPolish), c.polish) << c.english;
    // English is the identity, whatever the line holds.
    EXPECT_EQ(LocalizedMessages(c.english, Language::kEnglish), c.english) << c.english;
  }
}

TEST(TranslationsTest, TranslatesOnlyTheValuesTheConsoleTranslates) {
  // Only exact entries of the value table are translated.
  EXPECT_EQ(LocalizedValue("Unknown", Language::kPolish), "Nieznane");
  EXPECT_EQ(LocalizedValue("Unknown", Language::kEnglish), "Unknown");
  EXPECT_EQ(LocalizedValue("AIX 7.3", Language::kPolish), "AIX 7.3");
  // The value lookup is case-sensitive, so "unknown" stays as it is.
  EXPECT_EQ(LocalizedValue("unknown", Language::kPolish), "unknown");
}

}  // namespace
}  // namespace vantrel::hmcsim
