#ifndef VANTREL_HMCSIM_CONSOLE_RECORD_FORMAT_H_
#define VANTREL_HMCSIM_CONSOLE_RECORD_FORMAT_H_

// The console's two listing layouts: attribute pairs (name=value,...) and, with -F, bare
// values in the order asked for.

#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::hmcsim {

// One attribute of a listed object, in the console's print order.
struct Attribute {
  std::string name;
  std::string value;
};

// One listed object.
using Record = std::vector<Attribute>;

// The -F option's request: which attributes, joined by which delimiter.
struct FieldSelection {
  std::vector<std::string> names;  // empty: every attribute, in print order
  std::string delimiter = ",";
  bool header = false;
};

// Reads the argument of -F ("name,state" or "name:state"). The delimiter is the first
// character that cannot be part of an attribute name.
[[nodiscard]] FieldSelection ParseFieldList(std::string_view list);

// name=value pairs joined by commas. A pair whose value holds a comma, a double quote or a
// line feed is wrapped in double quotes, name included, with inner quotes doubled.
[[nodiscard]] std::string FormatAttributes(const Record& record);

// The -F form of several records, each line ending in LF. An attribute that no record knows
// gives the console's invalid-attribute message instead.
[[nodiscard]] std::expected<std::string, std::string> FormatFields(
    const std::vector<Record>& records, const FieldSelection& selection);

// The -F form for a command whose valid attribute names are known up front: a name outside
// `valid_names` gives the invalid-attribute message even when no record is listed, a valid
// attribute that a record lacks prints "null" (an unassigned slot's lpar_name), and an empty
// -F list means every valid name, in the given order.
[[nodiscard]] std::expected<std::string, std::string> FormatFields(
    const std::vector<Record>& records, const FieldSelection& selection,
    const std::vector<std::string>& valid_names);

// The console's text for an unknown attribute name in -F (printed on stdout, exit 1).
[[nodiscard]] std::string InvalidAttributeMessage(std::string_view name);

}  // namespace vantrel::hmcsim

#endif  // VANTREL_HMCSIM_CONSOLE_RECORD_FORMAT_H_
