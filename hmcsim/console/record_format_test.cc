// The console's attribute and field layouts.

#include <gtest/gtest.h>

#include "hmcsim/console/record_format.h"

namespace vantrel::hmcsim {
namespace {

// Each case gives a record and the exact line FormatAttributes must produce.
TEST(RecordFormatTest, QuotesWholePairsWhoseValueNeedsIt) {
  struct Case {
    Record record;
    const char* line;
  };
  for (const Case& c : {
           Case{{{"name", "lpar 1"}, {"state", "Not Activated"}}, "name=lpar 1,state=Not Activated"},
           Case{{{"io_slots", "none"}, {"empty", ""}}, "io_slots=none,empty="},
           Case{{{"virtual_eth_adapters", "6/1/6//0/0,7/0/7//0/0"}, {"id", "3"}},
                "\"virtual_eth_adapters=6/1/6//0/0,7/0/7//0/0\",id=3"},
           Case{{{"text", "FSP, BPA or BPC"}}, "\"text=FSP, BPA or BPC\""},
           Case{{{"description", "bla bla\"bla bla"}}, "\"description=bla bla\"\"bla bla\""},
           Case{{{"version", "a\nb\n"}, {"base", "V1"}}, "\"version=a\nb\n\",base=V1"},
       }) {
    EXPECT_EQ(FormatAttributes(c.record), c.line);
  }
}

TEST(RecordFormatTest, FieldListTakesItsDelimiterFromTheList) {
  // The colon after "name" sets the delimiter, and every colon splits the names.
  const FieldSelection colon = ParseFieldList("name:state:serial_num");
  EXPECT_EQ(colon.delimiter, ":");
  EXPECT_EQ(colon.names, (std::vector<std::string>{"name", "state", "serial_num"}));
  // Digits are name characters, so a name that starts with one stays whole.
  EXPECT_EQ(ParseFieldList("5250_application_capable").names,
            (std::vector<std::string>{"5250_application_capable"}));
}

// Both records have all three names, so the selection passes the check and prints in the order
// asked for.
TEST(RecordFormatTest, FieldsInRequestedOrderWithQuotedCommas) {
  const std::vector<Record> records = {
      {{"name", "a"}, {"state", "Running"}, {"slots", "1,2"}},
      {{"name", "b"}, {"state", "Not Activated"}, {"slots", "none"}},
  };
  FieldSelection selection = ParseFieldList("state,name,slots");
  selection.header = true;
  // value_or("error") turns a refusal into a visible mismatch instead of an exception.
  EXPECT_EQ(FormatFields(records, selection).value_or("error"),
            "state,name,slots\nRunning,a,\"1,2\"\nNot Activated,b,none\n");
  // An empty selection prints every value in each record's own order, with no header.
  EXPECT_EQ(FormatFields(records, FieldSelection{}).value_or("error"),
            "a,Running,\"1,2\"\nb,Not Activated,none\n");
  // "nosuch" appears in no record, so the whole listing is refused.
  EXPECT_FALSE(FormatFields(records, ParseFieldList("name,nosuch")).has_value());
}

}  // namespace
}  // namespace vantrel::hmcsim
