#include "consoleclient/readers/parser.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <deque>
#include <utility>

#include "consoleclient/readers/text_util.h"

namespace vantrel::console {
namespace {

// ---------------------------------------------------------------------------------------
// Attribute form
// ---------------------------------------------------------------------------------------

// The bytes that steer the splitting of an attribute-form line.
constexpr std::array<bool, 256> kAttributeSpecials = [] {
  std::array<bool, 256> table{};
  for (const unsigned char c : {'"', '(', ')', ','}) table[c] = true;
  return table;
}();

// Appends the fields of `line`, which must be valid UTF-8, to `out` as views into `line`.
// Every structural character is ASCII, so scanning bytes is the same as scanning characters.
void splitAttributeViews(std::string_view line, std::vector<std::string_view>& out) {
  bool in_quotes = false;
  std::ptrdiff_t depth = 0;  // may go below zero after a stray ")": commas split again then
  std::size_t start = 0;
  const std::size_t n = line.size();
  for (std::size_t i = 0; i < n; ++i) {
    while (i < n && !kAttributeSpecials[static_cast<unsigned char>(line[i])]) ++i;
    if (i == n) break;
    switch (line[i]) {
      case '"':
        in_quotes = !in_quotes;
        break;
      case '(':
        ++depth;
        break;
      case ')':
        --depth;
        break;
      default:  // ','
        if (!in_quotes && depth <= 0) {
          if (i > start) out.push_back(line.substr(start, i - start));
          start = i + 1;
        }
        break;
    }
  }
  if (n > start) out.push_back(line.substr(start));
}

struct KeyValueView {
  std::string_view name;
  std::string_view value;
};

// parseKeyValue without copying: the views point into `field`.
KeyValueView keyValueView(std::string_view field) {
  const std::size_t eq = field.find('=');
  if (eq == std::string_view::npos) return {};
  std::string_view name = trimSpace(field.substr(0, eq));
  std::string_view value = trimSpace(field.substr(eq + 1));
  // A pair whose value holds commas comes as "name=value": the opening quote sits before
  // the name and the closing one after the value.
  if (!name.empty() && name.front() == '"') name.remove_prefix(1);
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
    value = value.substr(1, value.size() - 2);
  }
  if (!value.empty() && value.back() == '"') value.remove_suffix(1);
  return {name, value};
}

// Adds the pairs of one trimmed attribute-form line, already valid UTF-8, to `builder`.
// `fields` is scratch space kept from line to line so that it is allocated once.
void addLinePairs(std::string_view line, AttributeMap::Builder& builder,
                  std::vector<std::string_view>& fields) {
  fields.clear();
  splitAttributeViews(line, fields);
  for (const std::string_view field : fields) {
    const KeyValueView pair = keyValueView(field);
    if (!pair.name.empty()) builder.Add(pair.name, pair.value);
  }
}

// Calls `fn` with every line of `output`, trimmed, skipping lines left empty.
template <typename Fn>
void forEachTrimmedLine(std::string_view output, Fn&& fn) {
  for (;;) {
    const std::size_t newline = output.find('\n');
    const std::string_view line = trimSpace(output.substr(0, newline));
    if (!line.empty()) fn(line);
    if (newline == std::string_view::npos) return;
    output.remove_prefix(newline + 1);
  }
}

// Number of lines `output` has at most, to size the result once. Counted with find, which
// scans many bytes at a time, where std::count goes byte by byte.
std::size_t lineCountBound(std::string_view output) {
  std::size_t lines = 1;
  for (std::size_t at = output.find('\n'); at != std::string_view::npos;
       at = output.find('\n', at + 1)) {
    ++lines;
  }
  return lines;
}

// ---------------------------------------------------------------------------------------
// Field form
// ---------------------------------------------------------------------------------------

// Calls `fn` with each value of a field-form line, in order, while it returns true. Values
// holding quotes are unquoted into `scratch`; every view handed to `fn` stays valid until
// the next call with the same `scratch`, so a caller may collect a whole line's values.
template <typename Fn>
void forEachCSVValue(std::string_view line, std::string& scratch, Fn&& fn) {
  // Unquoting never lengthens text, so this capacity holds every value of the line and
  // the views into `scratch` are never moved by a reallocation.
  scratch.clear();
  scratch.reserve(line.size());
  const std::size_t n = line.size();
  std::size_t i = 0;
  for (;;) {
    std::size_t j = i;
    while (j < n && line[j] != ',' && line[j] != '"') ++j;
    std::string_view value;
    if (j == n || line[j] == ',') {
      value = line.substr(i, j - i);
    } else {
      // The value holds a quote: unquote it byte by byte. Every value starts outside
      // quotes, since only a comma outside quotes ends one.
      const std::size_t start = scratch.size();
      scratch.append(line.substr(i, j - i));
      bool in_quotes = false;
      for (; j < n; ++j) {
        const char c = line[j];
        if (c == '"') {
          if (j + 1 < n && line[j + 1] == '"') {
            scratch.push_back('"');
            ++j;
          } else {
            in_quotes = !in_quotes;
          }
        } else if (c == ',' && !in_quotes) {
          break;
        } else {
          scratch.push_back(c);
        }
      }
      value = std::string_view(scratch).substr(start);
    }
    if (!fn(value) || j == n) return;
    i = j + 1;
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Public readers
// ---------------------------------------------------------------------------------------

std::vector<std::string> splitAttributes(std::string_view line) {
  std::string repaired;
  if (replaceInvalidUTF8(line, repaired)) line = repaired;
  std::vector<std::string_view> views;
  splitAttributeViews(line, views);
  return {views.begin(), views.end()};
}

KeyValue parseKeyValue(std::string_view field) {
  const KeyValueView pair = keyValueView(field);
  return {std::string(pair.name), std::string(pair.value)};
}

AttributeMap parseAttributes(std::string_view output) {
  AttributeMap::Builder builder;
  if (output.find('\n') != std::string_view::npos &&
      output.find(',') == std::string_view::npos) {
    // One pair per line, as consoles print single-object reports. A line of 64 KiB or
    // more is no such report: reading stops there and keeps the pairs before it.
    constexpr std::size_t kMaxLineBytes = 64 * 1024;
    for (;;) {
      const std::size_t newline = output.find('\n');
      const std::string_view raw = output.substr(0, newline);
      if (raw.size() >= kMaxLineBytes) break;
      if (const std::string_view line = trimSpace(raw); !line.empty()) {
        const KeyValueView pair = keyValueView(line);
        if (!pair.name.empty()) builder.Add(pair.name, pair.value);
      }
      if (newline == std::string_view::npos) break;
      output.remove_prefix(newline + 1);
    }
    return builder.Build();
  }
  // The builder keeps views until the end, so repaired lines must outlive the loop; a
  // deque never moves the strings it holds.
  std::deque<std::string> repaired_lines;
  std::string repaired;
  std::vector<std::string_view> fields;
  forEachTrimmedLine(output, [&](std::string_view line) {
    if (replaceInvalidUTF8(line, repaired)) line = repaired_lines.emplace_back(std::move(repaired));
    addLinePairs(line, builder, fields);
  });
  return builder.Build();
}

std::vector<AttributeMap> parseMultipleObjects(std::string_view output) {
  std::vector<AttributeMap> result;
  result.reserve(lineCountBound(output));
  AttributeMap::Builder builder;
  std::string repaired;
  std::vector<std::string_view> fields;
  forEachTrimmedLine(output, [&](std::string_view line) {
    if (replaceInvalidUTF8(line, repaired)) line = repaired;
    addLinePairs(line, builder, fields);
    if (AttributeMap object = builder.Build(); !object.empty()) {
      result.push_back(std::move(object));
    }
  });
  return result;
}

std::vector<std::string> splitCSVLine(std::string_view line) {
  std::vector<std::string> values;
  std::string scratch;
  forEachCSVValue(line, scratch, [&](std::string_view value) {
    values.emplace_back(value);
    return true;
  });
  return values;
}

bool isNoResultsLine(std::string_view line) {
  // The translations seen on real consoles.
  constexpr std::string_view kTranslations[] = {
      kNoResultsLine,
      "Nie znaleziono wyników.",  // Polish
  };
  for (const std::string_view notice : kTranslations) {
    if (line == notice) return true;
  }
  return false;
}

std::vector<AttributeMap> parseCSVOutput(std::string_view output,
                                         const std::vector<std::string>& names) {
  std::vector<AttributeMap> result;
  if (names.empty()) return result;  // no line could fill a map
  result.reserve(lineCountBound(output));
  AttributeMap::Builder builder;
  std::string scratch;
  forEachTrimmedLine(output, [&](std::string_view line) {
    // Read as values, the console's "nothing listed" line would become a record.
    if (isNoResultsLine(line)) return;
    std::size_t index = 0;
    forEachCSVValue(line, scratch, [&](std::string_view value) {
      builder.Add(names[index], value);
      return ++index < names.size();
    });
    result.push_back(builder.Build());  // never empty: every line has a first value
  });
  return result;
}

}  // namespace vantrel::console
