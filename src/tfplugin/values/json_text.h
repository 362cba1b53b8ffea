#ifndef VANTREL_TFPLUGIN_VALUES_JSON_TEXT_H_
#define VANTREL_TFPLUGIN_VALUES_JSON_TEXT_H_

// JSON text syntax shared by the type JSON and the JSON value codec.
//
// We read JSON ourselves rather than through nlohmann-json because nlohmann refuses numbers
// beyond double range ("1e400", a 400-digit integer) even in SAX mode, and Terraform numbers
// are arbitrary-precision decimals that must survive a round trip exactly.

#include <string>
#include <string_view>
#include <vector>

#include "common/error.h"

namespace vantrel::tf::detail {

struct JsonMember;

// One parsed JSON value. Numbers keep their token text so no precision is lost.
struct JsonNode {
  enum class Kind { kNull, kBool, kNumber, kString, kArray, kObject };

  Kind kind = Kind::kNull;
  // The exact source text of this value, pointing into the parsed input.
  std::string_view raw;
  bool boolean = false;
  // The decoded contents of a string, or a number token exactly as written.
  std::string text;
  std::vector<JsonNode> elements;
  // Object members in document order; duplicates are kept for the caller to judge.
  std::vector<JsonMember> members;
};

// One "key": value pair of a JSON object.
struct JsonMember {
  std::string key;
  JsonNode value;
};

// Parses one JSON document (RFC 8259, nothing after the value but whitespace). Arrays and
// objects nested deeper than `max_depth` are refused, so hostile input cannot exhaust the
// stack. Invalid UTF-8 and lone surrogates in strings become U+FFFD, as Go's decoder does.
[[nodiscard]] Result<JsonNode> ParseJsonText(std::string_view text, int max_depth);

// Appends `value` as a quoted JSON string. Invalid UTF-8 bytes are written as U+FFFD, as
// Go's encoder does, so the output is always valid JSON.
void AppendJsonString(std::string& out, std::string_view value);

// The length of the valid UTF-8 sequence at the start of `text`, or 0 when it is not one
// (overlong forms, surrogates and code points beyond U+10FFFF are invalid).
[[nodiscard]] std::size_t Utf8SequenceLength(std::string_view text);

}  // namespace vantrel::tf::detail

#endif  // VANTREL_TFPLUGIN_VALUES_JSON_TEXT_H_
