/*
 * Checks the attribute-form and field-form readers against tables of single lines and against
 * whole console outputs, covering the rules the header promises: where commas split, which quotes
 * come off, how invalid UTF-8 is repaired and which lines are skipped. Several tests exist for the
 * lifetime of string views: parseAttributes must keep every repaired line alive until Build,
 * parseMultipleObjects reuses one repair buffer per line, and parseCSVOutput builds all unquoted
 * values of a line in one scratch buffer. Maps are mostly compared unordered, since only their
 * pairs matter.
 */
#include "consoleclient/readers/parser.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace vantrel::console {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;
using ::testing::UnorderedElementsAre;
using Strings = std::vector<std::string>;

// ---------------------------------------------------------------------------------------
// Attribute form
// ---------------------------------------------------------------------------------------

TEST(SplitAttributesTest, SplitsAtCommasOutsideQuotesAndParentheses) {
  // Each case is one input line and the fields splitAttributes must return, with quotes and
  // parentheses left inside the fields.
  const struct {
    std::string line;
    Strings want;
  } cases[] = {
      {"name=lpar1,lpar_id=3,state=Running", {"name=lpar1", "lpar_id=3", "state=Running"}},
      {"name=p1,\"virtual_eth_adapters=6/1/6//0/0,7/0/7//0/0\",state=Not Activated",
       {"name=p1", "\"virtual_eth_adapters=6/1/6//0/0,7/0/7//0/0\"", "state=Not Activated"}},
      // Doubled quotes flip twice, so the pair stays open until the closing triple.
      {"\"virtual_eth_adapters=\"\"2/1/1/3,4,5/0/1\"\"\",io_slots=none",
       {"\"virtual_eth_adapters=\"\"2/1/1/3,4,5/0/1\"\"\"", "io_slots=none"}},
      {"desc=pool(1,2),x=1", {"desc=pool(1,2)", "x=1"}},
      {"a=((1,2),3),b=4", {"a=((1,2),3)", "b=4"}},
      // After a stray ")" the depth is negative, so "(" only brings it back to zero and
      // the comma inside the later parentheses splits.
      {"a=1),b=(2,3),c=4", {"a=1)", "b=(2", "3)", "c=4"}},
      {",a=1,,b=2,", {"a=1", "b=2"}},
      {",,,", {}},
      {"", {}},
      {"\"unterminated=1,2", {"\"unterminated=1,2"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(splitAttributes(c.line), c.want) << c.line;
  }
}

// Every byte that cannot start or continue a valid sequence counts on its own, so a two-byte
// truncated sequence such as E2 82 gives two replacement characters, not one.
TEST(SplitAttributesTest, ReplacesEachInvalidUTF8ByteWithReplacementCharacter) {
  // The UTF-8 encoding of U+FFFD, the replacement character.
  const std::string kFFFD = "\xEF\xBF\xBD";
  const struct {
    std::string line;
    Strings want;
  } cases[] = {
      // Localised consoles print UTF-8; it passes unchanged.
      {"\"text=Zespół FSP, BPA lub BPC nie odpowiada\",id=1",
       {"\"text=Zespół FSP, BPA lub BPC nie odpowiada\"", "id=1"}},
      {"a=\xFF,b=1", {"a=" + kFFFD, "b=1"}},
      {"a=\xE2\x82,b=1", {"a=" + kFFFD + kFFFD, "b=1"}},         // truncated sequence
      {"a=\xC0\xAF", {"a=" + kFFFD + kFFFD}},                     // overlong "/"
      {"a=\xED\xA0\x80", {"a=" + kFFFD + kFFFD + kFFFD}},         // surrogate
      {"a=\xF4\x90\x80\x80", {"a=" + kFFFD + kFFFD + kFFFD + kFFFD}},  // above U+10FFFF
      {"a=x\xF0\x9F\x98\x80y\x80", {"a=x\xF0\x9F\x98\x80y" + kFFFD}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(splitAttributes(c.line), c.want) << c.line;
  }
}

// In the "description" case the value does not begin with a quote, so only its trailing quote
// comes off and the doubled quotes inside stay doubled: parseKeyValue never collapses them.
// "=orphan" gives an empty name, which addLinePairs later drops.
TEST(ParseKeyValueTest, TrimsAndStripsTheConsolesPairQuotes) {
  const struct {
    std::string field;
    std::string name;
    std::string value;
  } cases[] = {
      {"name=lpar1", "name", "lpar1"},
      {"  state = Not Activated  ", "state", "Not Activated"},
      {"curr_profile=", "curr_profile", ""},
      {"a=b=c", "a", "b=c"},
      {"no pair here", "", ""},
      {"=orphan", "", "orphan"},
      // A quoted pair: the name loses the opening quote, the value the closing one.
      {"\"virtual_eth_adapters=6/1/6//0/0,7/0/7//0/0\"", "virtual_eth_adapters",
       "6/1/6//0/0,7/0/7//0/0"},
      // Nested element: one quote pair comes off, then one trailing quote; the rest stays.
      {"\"virtual_eth_adapters=\"\"2/1/1/3,4,5/0/1\"\"\"", "virtual_eth_adapters",
       "\"2/1/1/3,4,5/0/1\""},
      {"a=\"quoted\"", "a", "quoted"},
      {"a=\"\"", "a", ""},
      {"a=\"", "a", ""},
      {"a=x\"\"", "a", "x\""},
      {"\"description=bla bla\"\"bla bla\"", "description", "bla bla\"\"bla bla"},
      // Only the quote comes off the name after trimming; the blank behind it stays.
      {"\" name=x", " name", "x"},
  };
  for (const auto& c : cases) {
    const KeyValue got = parseKeyValue(c.field);
    EXPECT_EQ(got.name, c.name) << c.field;
    EXPECT_EQ(got.value, c.value) << c.field;
  }
}

// Holds only if trimSpace removes multi-byte space characters as well as ASCII blanks.
TEST(ParseKeyValueTest, TrimsUnicodeWhiteSpace) {
  // U+00A0 no-break space and U+3000 ideographic space around name and value.
  const KeyValue got = parseKeyValue("\xC2\xA0name\xE3\x80\x80=\xE3\x80\x80value\xC2\xA0");
  EXPECT_EQ(got, (KeyValue{"name", "value"}));
}

// The merged map keeps "state" from the first line while "name" takes sys2 from the second, since
// a later Add of the same name replaces the earlier value.
TEST(ParseAttributesTest, MergesAllLinesLaterPairsWinning) {
  EXPECT_THAT(parseAttributes(""), IsEmpty());
  EXPECT_THAT(parseAttributes("\n  \n"), IsEmpty());
  EXPECT_THAT(parseAttributes("name=sys1,state=Operating\nname=sys2,type_model=9009-22A\n"),
              UnorderedElementsAre(Pair("name", "sys2"), Pair("state", "Operating"),
                                   Pair("type_model", "9009-22A")));
  // "garbage" has no "=" and "=x" has an empty name, so both fields are dropped and only a=1
  // remains.
  EXPECT_THAT(parseAttributes("garbage,=x,a=1"), UnorderedElementsAre(Pair("a", "1")));
  EXPECT_THAT(parseAttributes("hostname=hmc1"), UnorderedElementsAre(Pair("hostname", "hmc1")));
}

// This output has line feeds and no comma, so it takes the one-pair-per-line path; the carriage
// returns and the blank line vanish in trimming.
TEST(ParseAttributesTest, ReadsOnePairPerLineWhenOutputHasNoComma) {
  EXPECT_THAT(parseAttributes("version=V10R2\r\nbuild level=2304\r\n\r\nserial=ABC"),
              UnorderedElementsAre(Pair("version", "V10R2"), Pair("build level", "2304"),
                                   Pair("serial", "ABC")));
  // Read line by line, bytes are taken as they are; split into fields they would not be.
  EXPECT_THAT(parseAttributes("a=\xFF\nb=2\n"),
              UnorderedElementsAre(Pair("a", "\xFF"), Pair("b", "2")));
  // The comma sends this output down the field path, which repairs each line before splitting it.
  EXPECT_THAT(parseAttributes("a=\xFF,b=2\n"),
              UnorderedElementsAre(Pair("a", "\xEF\xBF\xBD"), Pair("b", "2")));
}

// The lambda builds a middle line of exactly line_bytes bytes, "b=" plus line_bytes minus 2 x's:
// 65535 bytes stay under the limit, while 65536 stops reading before that line, so c=3 is lost as
// well.
TEST(ParseAttributesTest, StopsAtALineOf64KiBWhenReadingLineByLine) {
  const auto output = [](std::size_t line_bytes) {
    return "a=1\nb=" + std::string(line_bytes - 2, 'x') + "\nc=3\n";
  };
  EXPECT_THAT(parseAttributes(output(65535)),
              UnorderedElementsAre(Pair("a", "1"), Pair("b", std::string(65533, 'x')),
                                   Pair("c", "3")));
  EXPECT_THAT(parseAttributes(output(65536)), UnorderedElementsAre(Pair("a", "1")));
  // With a comma somewhere the output is split into fields and has no line limit.
  EXPECT_EQ(parseAttributes(output(70000) + "d=4,e=5").size(), 5u);
}

// The quoted comma makes this output take the field path, yet every line is still read on its own:
// lines without "=" give no pair, and the fifth line splits nowhere because its comma lies between
// quotes.
TEST(ParseAttributesTest, ReadsMultiLineConsoleVersionAsFarAsLinesAllow) {
  // lshmc -V: quoted values hold line feeds, so per-line reading keeps only what
  // stands on the lines with the names.
  const std::string output =
      "\"version= Version: 7\n"
      " Release: 7.9.0\n"
      " Service Pack: 3\n"
      "HMC Build level 20151216.1\n"
      "\",\"base_version=V7R7.9.0\n"
      "\"\n";
  // The second pair opens on the line where the first one closes, so the closing quote
  // and the comma stay in front of its name.
  EXPECT_THAT(parseAttributes(output),
              UnorderedElementsAre(Pair("version", "Version: 7"),
                                   Pair(",\"base_version", "V7R7.9.0")));
}

// The repaired lines are long enough that a view left pointing into a reused or freed buffer would
// read the wrong text; "id" takes 2 because the second line comes later.
TEST(ParseAttributesTest, KeepsRepairedTextOfEveryLine) {
  // Each repaired line is held apart from the output; the pairs of all lines must still
  // read right once the last line is done.
  const std::string kFFFD = "\xEF\xBF\xBD";
  EXPECT_THAT(parseAttributes("description=first line of many words \xFF,id=1\n"
                              "comment=second line of many more words \xFE,id=2\n"
                              "x=\xFD,y=3\n"),
              UnorderedElementsAre(Pair("description", "first line of many words " + kFFFD),
                                   Pair("comment", "second line of many more words " + kFFFD),
                                   Pair("x", kFFFD), Pair("id", "2"), Pair("y", "3")));
}

// The notice holds no "=", so both readers find no pair in it without checking for it;
// parseMultipleObjects then drops the empty map.
TEST(ParseAttributesTest, AttributeReadersFindNothingInConsolesNoResultsLine) {
  EXPECT_THAT(parseAttributes("No results were found."), IsEmpty());
  EXPECT_THAT(parseMultipleObjects("No results were found.\n"), IsEmpty());
}

// Four lines are non-empty, but the notice line builds an empty map and is not pushed, so three
// maps remain; "curr_profile=" followed by blanks and a carriage return keeps an empty value.
TEST(ParseMultipleObjectsTest, GivesOneMapPerLineInOrder) {
  const std::string output =
      "name=vios1,lpar_id=1,lpar_env=vioserver,state=Running,"
      "\"power_ctrl_lpar_ids=3,4\",rmc_ipaddr=10.0.0.5\n"
      "\n"
      "  name=aix01,lpar_id=3,lpar_env=aixlinux,state=Not Activated,curr_profile=  \r\n"
      "No results were found.\n"
      "name=first,name=second\n";
  const std::vector<AttributeMap> got = parseMultipleObjects(output);
  ASSERT_EQ(got.size(), 3u);
  EXPECT_THAT(got[0], UnorderedElementsAre(Pair("name", "vios1"), Pair("lpar_id", "1"),
                                           Pair("lpar_env", "vioserver"), Pair("state", "Running"),
                                           Pair("power_ctrl_lpar_ids", "3,4"),
                                           Pair("rmc_ipaddr", "10.0.0.5")));
  EXPECT_THAT(got[1], UnorderedElementsAre(Pair("name", "aix01"), Pair("lpar_id", "3"),
                                           Pair("lpar_env", "aixlinux"),
                                           Pair("state", "Not Activated"),
                                           Pair("curr_profile", "")));
  EXPECT_THAT(got[2], UnorderedElementsAre(Pair("name", "second")));
  EXPECT_THAT(parseMultipleObjects(""), IsEmpty());
}

// The builder and the repair buffer are shared by all lines, so these cases check that each Build
// leaves nothing behind: after "name=c,id=3,name=d" the next map has no "state" and no "c".
TEST(ParseMultipleObjectsTest, ReadsEachLineOnItsOwnWhateverTheLineBeforeHeld) {
  // Listings repeat the names of the line before; these lines change them.
  const std::string kFFFD = "\xEF\xBF\xBD";
  const std::vector<AttributeMap> got = parseMultipleObjects(
      "name=a,id=1,state=x\n"
      "state=y,name=b,id=2\n"
      "name=c,id=3,name=d\n"
      "name=e,id=4\n"
      "zz=5,id=6,name=f\n"
      "name=long enough to be allocated \xFF,id=7,state=z\n"
      "name=\xFE,id=8,state=w\n");
  ASSERT_EQ(got.size(), 7u);
  EXPECT_EQ(got[0], (AttributeMap{{"name", "a"}, {"id", "1"}, {"state", "x"}}));
  EXPECT_EQ(got[1], (AttributeMap{{"name", "b"}, {"id", "2"}, {"state", "y"}}));
  EXPECT_EQ(got[2], (AttributeMap{{"name", "d"}, {"id", "3"}}));
  EXPECT_EQ(got[3], (AttributeMap{{"name", "e"}, {"id", "4"}}));
  EXPECT_EQ(got[4], (AttributeMap{{"name", "f"}, {"id", "6"}, {"zz", "5"}}));
  EXPECT_EQ(got[5], (AttributeMap{{"name", "long enough to be allocated " + kFFFD},
                                  {"id", "7"},
                                  {"state", "z"}}));
  EXPECT_EQ(got[6], (AttributeMap{{"name", kFFFD}, {"id", "8"}, {"state", "w"}}));
}

// ---------------------------------------------------------------------------------------
// Field form
// ---------------------------------------------------------------------------------------

TEST(SplitCSVLineTest, UnquotesValuesAndKeepsEmptyOnes) {
  // Field form never trims, so blanks around values stay; an empty line still gives one empty
  // value. In "\"\"" the doubled quote is checked before toggling, giving one literal quote rather
  // than an empty value, and "x\"y,z\"" opens quotes mid-value so its comma stays inside.
  const struct {
    std::string line;
    Strings want;
  } cases[] = {
      {"lpar1,3,Running", {"lpar1", "3", "Running"}},
      {"a,,c", {"a", "", "c"}},
      {"a,", {"a", ""}},
      {"", {""}},
      {",", {"", ""}},
      {"\"\"", {"\""}},
      {"lpar1,\"21010002/none/1,21010003/none/1\",x",
       {"lpar1", "21010002/none/1,21010003/none/1", "x"}},
      {"\"say \"\"hi\"\"\",x", {"say \"hi\"", "x"}},
      {"a\"\"b,c", {"a\"b", "c"}},
      {"x\"y,z\"", {"xy,z"}},
      {"\"\"\"a\"", {"\"a"}},
      {"\"open,never closed", {"open,never closed"}},
      {" a , b ", {" a ", " b "}},
      {"Zespół,ok", {"Zespół", "ok"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(splitCSVLine(c.line), c.want) << c.line;
  }
}

// "aix01,3" has no third value, so "state" is absent; "surplus" is never read, because the
// callback returns false once index reaches names.size(); the trailing comma of the last line
// gives "state" an empty value.
TEST(ParseCSVOutputTest, MapsValuesToRequestedNamesByPosition) {
  const Strings names = {"name", "lpar_id", "state"};
  const std::vector<AttributeMap> got = parseCSVOutput(
      "vios1,1,Running\n"
      "\n"
      "  aix01,3  \n"
      "aix02,4,Not Activated,surplus\n"
      "\"lpar,with comma\",5,\n",
      names);
  ASSERT_EQ(got.size(), 4u);
  EXPECT_THAT(got[0], UnorderedElementsAre(Pair("name", "vios1"), Pair("lpar_id", "1"),
                                           Pair("state", "Running")));
  EXPECT_THAT(got[1], UnorderedElementsAre(Pair("name", "aix01"), Pair("lpar_id", "3")));
  EXPECT_THAT(got[2], UnorderedElementsAre(Pair("name", "aix02"), Pair("lpar_id", "4"),
                                           Pair("state", "Not Activated")));
  EXPECT_THAT(got[3], UnorderedElementsAre(Pair("name", "lpar,with comma"),
                                           Pair("lpar_id", "5"), Pair("state", "")));
}

// With names {"x", "x"} both values are added under "x", and the later "b" replaces "a".
TEST(ParseCSVOutputTest, GivesNothingForEmptyOutputOrNoNames) {
  EXPECT_THAT(parseCSVOutput("", {"name"}), IsEmpty());
  EXPECT_THAT(parseCSVOutput(" \n\n", {"name"}), IsEmpty());
  EXPECT_THAT(parseCSVOutput("a,b\n", {}), IsEmpty());
  EXPECT_THAT(parseCSVOutput("a,b\n", {"x", "x"}),
              ElementsAre(UnorderedElementsAre(Pair("x", "b"))));
}

// The notice must match the trimmed line exactly: without the full stop, or inside quotes that
// unquote to it, it is an ordinary value.
TEST(ParseCSVOutputTest, ConsolesNoResultsLineIsNoRecord) {
  const struct {
    std::string_view output;
    std::vector<AttributeMap> want;
  } cases[] = {
      {"No results were found.", {}},
      {"  No results were found.\r\n", {}},
      // Only the exact line: anything else is a value the console printed.
      {"No results were found", {AttributeMap{{"name", "No results were found"}}}},
      {"\"No results were found.\"", {AttributeMap{{"name", "No results were found."}}}},
      {"sys1\nNo results were found.\nsys2",
       {AttributeMap{{"name", "sys1"}}, AttributeMap{{"name", "sys2"}}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parseCSVOutput(c.output, {"name"}), c.want) << c.output;
  }
}

// "c,2" has no third value, so "name" keeps "c"; on the last line "e,\"f\"" is read first and then
// replaced by "g,h".
TEST(ParseCSVOutputTest, NameRequestedTwiceTakesItsLastValueOnTheLine) {
  const Strings names = {"name", "id", "name"};
  EXPECT_THAT(parseCSVOutput("a,1,b\n"
                             "c,2\n"
                             "\"e,\"\"f\"\"\",3,\"g,h\"\n",
                             names),
              ElementsAre(AttributeMap{{"id", "1"}, {"name", "b"}},
                          AttributeMap{{"id", "2"}, {"name", "c"}},
                          AttributeMap{{"id", "3"}, {"name", "g,h"}}));
}

// Three of these values contain quotes and are unquoted into the shared scratch buffer; reserving
// the line's size up front keeps earlier views valid while later values are appended.
TEST(ParseCSVOutputTest, KeepsEveryUnquotedValueOfALine) {
  // Unquoted values are built in one buffer per line; each must keep its own text.
  const Strings names = {"a", "b", "c", "d"};
  EXPECT_THAT(parseCSVOutput("\"x,1\",\"y \"\"2\"\"\",plain,\"a longer value, to outgrow any "
                             "small buffer\"\n",
                             names),
              ElementsAre(AttributeMap{{"a", "x,1"},
                                       {"b", "y \"2\""},
                                       {"c", "plain"},
                                       {"d", "a longer value, to outgrow any small buffer"}}));
}

}  // namespace
}  // namespace vantrel::console
