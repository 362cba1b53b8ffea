#ifndef VANTREL_CONSOLECLIENT_READERS_PARSER_H_
#define VANTREL_CONSOLECLIENT_READERS_PARSER_H_

// Readers of the text that console commands print. They never fail: what cannot be read
// becomes a zero value or is skipped, because one odd attribute must not make a whole
// listing unreadable. All of them are pure functions.
//
// This header reads the record layouts (attribute form and field form) and brings in the
// readers of single values, times and adapter strings, so that one include serves callers
// that read whole command outputs.

#include <string>
#include <string_view>
#include <vector>

#include "consoleclient/readers/adapter_parse.h"
#include "consoleclient/readers/attribute_map.h"
#include "consoleclient/readers/hmc_time.h"
#include "consoleclient/readers/scalar_parse.h"

namespace vantrel::console {

// A name=value pair taken from one field of the attribute form.
struct KeyValue {
  std::string name;   // trimmed, without the quote that may open the pair
  std::string value;  // trimmed, without the quotes that may close the pair

  bool operator==(const KeyValue&) const = default;
};

// Splits one line of the attribute form (name=value,name=value) into its fields. Commas
// inside double quotes or parentheses do not split; quotes and parentheses stay in the
// fields; empty fields are dropped; bytes that are not valid UTF-8 become U+FFFD.
[[nodiscard]] std::vector<std::string> splitAttributes(std::string_view line);

// The name and value of one field; both empty when the field holds no "=". Strips the
// quotes the console puts around a whole pair whose value holds commas.
[[nodiscard]] KeyValue parseKeyValue(std::string_view field);

// All pairs of a whole output merged into one map, later pairs winning. An output of
// several lines without any comma is read as one pair per line.
[[nodiscard]] AttributeMap parseAttributes(std::string_view output);

// One map per non-empty line of attribute form, in output order.
[[nodiscard]] std::vector<AttributeMap> parseMultipleObjects(std::string_view output);

// Splits one line of the field form (the output of -F): values separated by commas, a
// value may be double-quoted, and two double quotes stand for one literal quote.
[[nodiscard]] std::vector<std::string> splitCSVLine(std::string_view line);

// The line a console prints, with exit status 0, instead of a listing that is empty.
inline constexpr std::string_view kNoResultsLine = "No results were found.";

// Whether `line` (trimmed) is that notice: kNoResultsLine, or its translation from a console
// that answers in its own language because it refused the session's request for English.
[[nodiscard]] bool isNoResultsLine(std::string_view line);

// One map per non-empty line of field form; `names` are the attributes requested with -F,
// in the same order. Names without a value on a line are absent from that line's map, and
// the console's notice of an empty listing (isNoResultsLine) is no line of the listing.
[[nodiscard]] std::vector<AttributeMap> parseCSVOutput(std::string_view output,
                                                       const std::vector<std::string>& names);

}  // namespace vantrel::console

#endif  // VANTREL_CONSOLECLIENT_READERS_PARSER_H_
