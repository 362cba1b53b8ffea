/*
 * Writes listed records in the console's two layouts. FormatAttributes writes name=value pairs,
 * while ParseFieldList turns a -F argument into a FieldSelection that FormatFields prints.
 * FormatFields prints one delimited line per record, after an optional header. Both layouts quote
 * a token when its value holds a comma, a double quote or a line feed. Both FormatFields overloads
 * check every requested name before writing any output and refuse an unknown one with
 * InvalidAttributeMessage.
 */
#include "hmcsim/console/record_format.h"

#include <algorithm>
#include <cctype>

#include <fmt/format.h>

namespace vantrel::hmcsim {
namespace {

bool RecordFormatIsNameChar(char c) {
  // The cast to unsigned char keeps std::isalnum defined for bytes above 127.
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

bool NeedsQuotes(std::string_view value) {
  return value.find_first_of(",\"\n") != std::string_view::npos;
}

// Each quote is doubled: a"b becomes a""b.
std::string DoubleQuotes(std::string_view text) {
  std::string out;
  for (const char c : text) {
    out += c;
    if (c == '"') out += '"';
  }
  return out;
}

// The test looks at the value but wraps the whole token, so "slots=1,2" becomes "\"slots=1,2\"",
// name included.
std::string QuotedIfNeeded(std::string_view token, std::string_view value) {
  if (!NeedsQuotes(value)) return std::string(token);
  return "\"" + DoubleQuotes(token) + "\"";
}

// A linear scan where the first attribute with that name wins; the pointer is valid only while the
// record is.
const std::string* FindValue(const Record& record, std::string_view name) {
  for (const Attribute& attribute : record) {
    if (attribute.name == name) return &attribute.value;
  }
  return nullptr;
}

}  // namespace

FieldSelection ParseFieldList(std::string_view list) {
  FieldSelection selection;
  // The first non-name character fixes the delimiter: "name:state" gives ":", and a single name
  // keeps the default ",".
  const auto delimiter = std::find_if_not(list.begin(), list.end(), RecordFormatIsNameChar);
  if (delimiter != list.end()) selection.delimiter = std::string(1, *delimiter);
  std::string current;
  for (const char c : list) {
    // Every non-name character splits names, not only the delimiter, and runs collapse: "a,,b:c"
    // gives a, b and c with delimiter ",".
    if (RecordFormatIsNameChar(c)) {
      current += c;
    } else if (!current.empty()) {
      selection.names.push_back(std::move(current));
      current.clear();
    }
  }
  // Keeps the last name, which has no separator after it.
  if (!current.empty()) selection.names.push_back(std::move(current));
  return selection;
}

std::string FormatAttributes(const Record& record) {
  std::string line;
  for (const Attribute& attribute : record) {
    if (!line.empty()) line += ',';
    line += QuotedIfNeeded(attribute.name + "=" + attribute.value, attribute.value);
  }
  return line;
}

std::expected<std::string, std::string> FormatFields(const std::vector<Record>& records,
                                                     const FieldSelection& selection) {
  for (const std::string& name : selection.names) {
    // A name is known if any record has it, so with no records every name passes and only a header
    // or nothing is printed.
    const bool known = std::ranges::any_of(
        records, [&](const Record& record) { return FindValue(record, name) != nullptr; });
    if (!known && !records.empty()) return std::unexpected(InvalidAttributeMessage(name));
  }
  std::string out;
  if (selection.header) {
    std::vector<std::string> names = selection.names;
    // With no names asked for, the header follows the first record's attribute order; header names
    // are never quoted.
    if (names.empty() && !records.empty()) {
      for (const Attribute& attribute : records.front()) names.push_back(attribute.name);
    }
    out += fmt::format("{}\n", fmt::join(names, selection.delimiter));
  }
  for (const Record& record : records) {
    std::vector<std::string> values;
    if (selection.names.empty()) {
      for (const Attribute& attribute : record) {
        // Without a selection, each record prints its own attributes in its own order, so records
        // with different attributes give rows of different lengths.
        values.push_back(QuotedIfNeeded(attribute.value, attribute.value));
      }
    } else {
      for (const std::string& name : selection.names) {
        const std::string* value = FindValue(record, name);
        // An attribute this record lacks prints as an empty field.
        const std::string text = value == nullptr ? "" : *value;
        values.push_back(QuotedIfNeeded(text, text));
      }
    }
    out += fmt::format("{}\n", fmt::join(values, selection.delimiter));
  }
  return out;
}

std::expected<std::string, std::string> FormatFields(const std::vector<Record>& records,
                                                     const FieldSelection& selection,
                                                     const std::vector<std::string>& valid_names) {
  for (const std::string& name : selection.names) {
    // Checked against the fixed list, so an unknown name fails even when no record is listed.
    if (std::ranges::find(valid_names, name) == valid_names.end()) {
      return std::unexpected(InvalidAttributeMessage(name));
    }
  }
  // An empty selection means every valid name, in the order of valid_names.
  const std::vector<std::string>& names = selection.names.empty() ? valid_names : selection.names;
  std::string out;
  if (selection.header) out += fmt::format("{}\n", fmt::join(names, selection.delimiter));
  for (const Record& record : records) {
    std::vector<std::string> values;
    for (const std::string& name : names) {
      const std::string* value = FindValue(record, name);
      // A valid attribute the record lacks prints as "null", not as an empty field.
      const std::string text = value == nullptr ? "null" : *value;
      values.push_back(QuotedIfNeeded(text, text));
    }
    out += fmt::format("{}\n", fmt::join(values, selection.delimiter));
  }
  return out;
}

std::string InvalidAttributeMessage(std::string_view name) {
  return fmt::format(
      "An invalid attribute was entered.  The invalid attribute is {}.  Please correct your "
      "entry and retry the command.\n",
      name);
}

}  // namespace vantrel::hmcsim
