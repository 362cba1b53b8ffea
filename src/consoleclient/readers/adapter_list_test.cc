/*
 * Tests the adapter-list splitters against values in the shapes consoles produce. The first test
 * sends full console lines through parseAttributes and checks both the extracted value and its
 * split. The second test feeds plain and field-form values to splitAdapterList directly. The third
 * test covers whole `lssyscfg` outputs for adapterSpecsFromFieldOutput, including blank lines,
 * CRLF endings and the no-results notice.
 */
#include "consoleclient/readers/adapter_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "consoleclient/readers/parser.h"

namespace vantrel::console {
namespace {

using Strings = std::vector<std::string>;

// Each constant holds a comma inside one spec, so it comes back whole only if the splitter honours
// the quotes around it.
constexpr char kAdapterListFCPair1[] =
    "504/client/2/vio_server1/8/c050760431670010,c050760431670011/1";
constexpr char kAdapterListFCPair2[] =
    "604/client/3/vio_server2/8/c0507604316700aa,c0507604316700ab/1";

// Lines as real consoles print them. The attribute reader leaves the quotes of adapters that
// hold commas in the value, unevenly: single where the value began or ended with one, doubled
// elsewhere. The splitter must cope with every one of these shapes.
TEST(SplitAdapterListTest, SplitsWhatTheAttributeReaderYieldsForConsoleLines) {
  // Each case keeps the raw line, the attribute to read, the value parseAttributes should give and
  // the specs the split should give.
  const struct {
    std::string line;
    std::string attribute;
    std::string want_value;  // what parseAttributes yields
    Strings want_specs;
  } cases[] = {
      {R"(name=test_1,"virtual_eth_adapters=""2/1/1/3,4,5/0/1"",3/0/5//0/0",io_slots=none)",
       "virtual_eth_adapters",
       R"("2/1/1/3,4,5/0/1"",3/0/5//0/0)",
       {"2/1/1/3,4,5/0/1", "3/0/5//0/0"}},
      {std::string(R"("virtual_fc_adapters="")") + kAdapterListFCPair1 + R"("","")" +
           kAdapterListFCPair2 + R"(""")",
       "virtual_fc_adapters",
       std::string(R"(")") + kAdapterListFCPair1 + R"("","")" + kAdapterListFCPair2 + R"(")",
       {kAdapterListFCPair1, kAdapterListFCPair2}},
      {R"("virtual_eth_adapters=""2/1/1/3,4,5/0/1""")",
       "virtual_eth_adapters",
       R"("2/1/1/3,4,5/0/1")",
       {"2/1/1/3,4,5/0/1"}},
      {R"("virtual_eth_adapters=3/0/5//0/0,""2/1/1/3,4,5/0/1"",4/0/6//0/0",lpar_id=3)",
       "virtual_eth_adapters",
       R"(3/0/5//0/0,""2/1/1/3,4,5/0/1"",4/0/6//0/0)",
       {"3/0/5//0/0", "2/1/1/3,4,5/0/1", "4/0/6//0/0"}},
      {R"("virtual_eth_adapters=3/0/5//0/0,""2/1/1/3,4,5/0/1""")",
       "virtual_eth_adapters",
       R"(3/0/5//0/0,""2/1/1/3,4,5/0/1"")",
       {"3/0/5//0/0", "2/1/1/3,4,5/0/1"}},
      {R"("virtual_eth_adapters=6/1/6//0/0,7/0/7//0/0")",
       "virtual_eth_adapters",
       "6/1/6//0/0,7/0/7//0/0",
       {"6/1/6//0/0", "7/0/7//0/0"}},
      {"virtual_scsi_adapters=2/server/5/nim1/3/0",
       "virtual_scsi_adapters",
       "2/server/5/nim1/3/0",
       {"2/server/5/nim1/3/0"}},
      {R"("virtual_fc_adapters=21/server/10/bt11/21//0,22/server/10/bt11/22//0")",
       "virtual_fc_adapters",
       "21/server/10/bt11/21//0,22/server/10/bt11/22//0",
       {"21/server/10/bt11/21//0", "22/server/10/bt11/22//0"}},
      {"virtual_eth_adapters=none", "virtual_eth_adapters", "none", {}},
      {"virtual_eth_adapters=", "virtual_eth_adapters", "", {}},
  };
  for (const auto& c : cases) {
    // The trace labels every failing expectation with its input line, because the cases share a
    // single loop.
    SCOPED_TRACE(c.line);
    const std::string value(parseAttributes(c.line).Get(c.attribute));
    // Checking the intermediate value separates a change in parseAttributes' quoting from a fault
    // in the splitter.
    EXPECT_EQ(value, c.want_value);
    // For `"2/1/1/3,4,5/0/1"",3/0/5//0/0`, the leading quote opens a quoted section and the
    // doubled run closes it. The inner commas are kept and the comma after the run splits, giving
    // two specs.
    EXPECT_EQ(splitAdapterList(value), c.want_specs);
  }
}

TEST(SplitAdapterListTest, SplitsPlainAndFieldFormValues) {
  // These values skip parseAttributes: the surrounding blanks around "none", stray commas and
  // single-quoted adapters as the field-form reader leaves them.
  const struct {
    std::string value;
    Strings want;
  } cases[] = {
      {" none ", {}},
      {"6/1/6//0/0", {"6/1/6//0/0"}},
      {",6/1/6//0/0,,7/0/7//0/0,", {"6/1/6//0/0", "7/0/7//0/0"}},
      // The field-form reader turns doubled quotes into single ones.
      {R"("2/1/1/3,4,5/0/1",3/0/5//0/0)", {"2/1/1/3,4,5/0/1", "3/0/5//0/0"}},
      {std::string(R"(")") + kAdapterListFCPair1 + R"(",")" + kAdapterListFCPair2 + R"(")",
       {kAdapterListFCPair1, kAdapterListFCPair2}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(splitAdapterList(c.value), c.want) << c.value;
  }
}

// Unquoted output reaches splitCSVLine as separate values, each a list of one. Quoted output stays
// a single value that splitAdapterList then splits.
TEST(AdapterSpecsFromFieldOutputTest, ReadsEachLineInFieldFormBeforeSplitting) {
  const struct {
    std::string output;
    Strings want;
  } cases[] = {
      {"", {}},
      {"none", {}},
      {"No results were found.", {}},
      {"6/1/6//0/0", {"6/1/6//0/0"}},
      {R"("6/1/6//0/0,7/0/7//0/0")", {"6/1/6//0/0", "7/0/7//0/0"}},
      // Left unquoted, each adapter is a value of its own.
      {"6/1/6//0/0,7/0/7//0/0", {"6/1/6//0/0", "7/0/7//0/0"}},
      {R"("""2/1/1/3,4,5/0/1"",3/0/5//0/0")", {"2/1/1/3,4,5/0/1", "3/0/5//0/0"}},
      {std::string(R"(""")") + kAdapterListFCPair1 + R"("","")" + kAdapterListFCPair2 + R"(""")",
       {kAdapterListFCPair1, kAdapterListFCPair2}},
      {"6/1/6//0/0\r\n\n7/0/7//0/0\n", {"6/1/6//0/0", "7/0/7//0/0"}},
  };
  for (const auto& c : cases) {
    // The output is streamed after the expectation so a failure names its case.
    EXPECT_EQ(adapterSpecsFromFieldOutput(c.output), c.want) << c.output;
  }
}

}  // namespace
}  // namespace vantrel::console
