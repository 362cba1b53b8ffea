/*
 * Reads JSON text into a JsonNode tree and writes strings as JSON. The Reader keeps one byte
 * offset into the input and parses recursively. It keeps numbers as their source text and records,
 * for each value, the exact text it spanned. Nesting is limited by a depth passed down through
 * containers, and every error reports the offset where reading stopped. Utf8SequenceLength serves
 * both the reader and AppendJsonString: in each, bytes that do not form a valid sequence are
 * replaced one at a time by kReplacementCharacter instead of failing.
 */
#include "tfplugin/values/json_text.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>

namespace vantrel::tf::detail {
namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

bool JsonTextIsDigit(char c) { return c >= '0' && c <= '9'; }

void AppendUtf8(std::string& out, std::uint32_t code_point) {
  if (code_point < 0x80) {
    out.push_back(static_cast<char>(code_point));
  } else if (code_point < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code_point >> 6)));
    out.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
  } else if (code_point < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (code_point >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code_point >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (code_point >> 18)));
    out.push_back(static_cast<char>(0x80 | ((code_point >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((code_point >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
  }
}

// A recursive-descent reader over one document; recursion is bounded by max_depth.
class Reader {
 public:
  Reader(std::string_view text, int max_depth) : text_(text), max_depth_(max_depth) {}

  // Whitespace is skipped on both sides of the single top-level value; anything else after it is
  // an error.
  Result<JsonNode> Document() {
    SkipWhitespace();
    auto node = ReadValue(0);
    if (!node) return node;
    SkipWhitespace();
    if (pos_ != text_.size()) return Fail("unexpected data after the JSON value");
    return node;
  }

 private:
  // pos_ at the time of failure is the reported offset, so callers fail before advancing past the
  // offending byte.
  std::unexpected<Error> Fail(std::string_view what) const {
    return std::unexpected(
        Error::New("invalid JSON at offset " + std::to_string(pos_) + ": " + std::string(what)));
  }

  bool AtEnd() const { return pos_ >= text_.size(); }
  // Unchecked: every caller tests AtEnd first.
  char Peek() const { return text_[pos_]; }

  void SkipWhitespace() {
    while (!AtEnd() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\n' || Peek() == '\r')) {
      ++pos_;
    }
  }

  // Nothing is consumed unless the whole literal matches, so a failed attempt leaves pos_ where
  // the next attempt can start.
  bool Consume(std::string_view literal) {
    if (text_.substr(pos_, literal.size()) != literal) return false;
    pos_ += literal.size();
    return true;
  }

  Result<JsonNode> ReadValue(int depth) {
    const std::size_t start = pos_;
    auto node = ReadValueContents(depth);
    // Callers skip whitespace before calling here, and the slice ends right after the value, so
    // raw holds no surrounding whitespace.
    if (node) node->raw = text_.substr(start, pos_ - start);
    return node;
  }

  Result<JsonNode> ReadValueContents(int depth) {
    if (AtEnd()) return Fail("unexpected end of input");
    JsonNode node;
    switch (Peek()) {
      case '{':
        // Only containers increase the depth; members and elements are read at their container's
        // depth, so 129 nested brackets exceed a limit of 128.
        return ReadObject(depth + 1);
      case '[':
        return ReadArray(depth + 1);
      case '"': {
        node.kind = JsonNode::Kind::kString;
        auto text = ReadString();
        if (!text) return std::unexpected(text.error());
        node.text = std::move(*text);
        return node;
      }
      case 't':
      case 'f':
      case 'n':
        // All three literals are tried for any of these leading letters, and a partial word such
        // as "tru" matches none.
        if (Consume("true")) {
          node.kind = JsonNode::Kind::kBool;
          node.boolean = true;
          return node;
        }
        if (Consume("false")) {
          node.kind = JsonNode::Kind::kBool;
          return node;
        }
        if (Consume("null")) return node;
        return Fail("invalid literal");
      default:
        // Any other byte, such as a stray ']' after a comma, ends up here and fails as "invalid
        // value".
        return ReadNumber();
    }
  }

  Result<JsonNode> ReadObject(int depth) {
    if (depth > max_depth_) return Fail("nesting deeper than " + std::to_string(max_depth_));
    ++pos_;  // '{'
    JsonNode node;
    node.kind = JsonNode::Kind::kObject;
    SkipWhitespace();
    // An empty object returns at once; after the first member, a '}' directly after a comma fails
    // as a missing key.
    if (!AtEnd() && Peek() == '}') {
      ++pos_;
      return node;
    }
    while (true) {
      SkipWhitespace();
      // Keys must be quoted strings; repeated keys are all kept in order for the codec to judge.
      if (AtEnd() || Peek() != '"') return Fail("expected a string key");
      auto key = ReadString();
      if (!key) return std::unexpected(key.error());
      SkipWhitespace();
      if (AtEnd() || Peek() != ':') return Fail("expected ':' after an object key");
      ++pos_;
      SkipWhitespace();
      auto value = ReadValue(depth);
      if (!value) return value;
      node.members.push_back(JsonMember{std::move(*key), std::move(*value)});
      SkipWhitespace();
      if (AtEnd()) return Fail("unexpected end of input in an object");
      if (Peek() == ',') {
        ++pos_;
        continue;
      }
      if (Peek() == '}') {
        ++pos_;
        return node;
      }
      return Fail("expected ',' or '}' in an object");
    }
  }

  Result<JsonNode> ReadArray(int depth) {
    // An empty array returns at once; otherwise a trailing comma leads into ReadValue and fails
    // there.
    if (depth > max_depth_) return Fail("nesting deeper than " + std::to_string(max_depth_));
    ++pos_;  // '['
    JsonNode node;
    node.kind = JsonNode::Kind::kArray;
    SkipWhitespace();
    if (!AtEnd() && Peek() == ']') {
      ++pos_;
      return node;
    }
    while (true) {
      SkipWhitespace();
      auto value = ReadValue(depth);
      if (!value) return value;
      node.elements.push_back(std::move(*value));
      SkipWhitespace();
      if (AtEnd()) return Fail("unexpected end of input in an array");
      if (Peek() == ',') {
        ++pos_;
        continue;
      }
      if (Peek() == ']') {
        ++pos_;
        return node;
      }
      return Fail("expected ',' or ']' in an array");
    }
  }

  // -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?, kept as text.
  Result<JsonNode> ReadNumber() {
    const std::size_t start = pos_;
    if (!AtEnd() && Peek() == '-') ++pos_;
    // A leading '+' or a bare '-' is refused here.
    if (AtEnd() || !JsonTextIsDigit(Peek())) return Fail("invalid value");
    // A leading zero ends the integer part, so any digits after it stay unread and fail later as
    // trailing data.
    if (Peek() == '0') {
      ++pos_;
    } else {
      while (!AtEnd() && JsonTextIsDigit(Peek())) ++pos_;
    }
    if (!AtEnd() && Peek() == '.') {
      ++pos_;
      if (AtEnd() || !JsonTextIsDigit(Peek())) return Fail("expected a digit after '.'");
      while (!AtEnd() && JsonTextIsDigit(Peek())) ++pos_;
    }
    if (!AtEnd() && (Peek() == 'e' || Peek() == 'E')) {
      ++pos_;
      if (!AtEnd() && (Peek() == '+' || Peek() == '-')) ++pos_;
      if (AtEnd() || !JsonTextIsDigit(Peek())) return Fail("expected a digit in the exponent");
      while (!AtEnd() && JsonTextIsDigit(Peek())) ++pos_;
    }
    JsonNode node;
    node.kind = JsonNode::Kind::kNumber;
    node.text = std::string(text_.substr(start, pos_ - start));
    return node;
  }

  // Reads four hex digits after "\u"; -1 when they are not hex.
  int ReadHex4() {
    // pos_ never exceeds text_.size(), so the subtraction cannot wrap. On any failure pos_ is left
    // unchanged.
    if (text_.size() - pos_ < 4) return -1;
    int value = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = text_[pos_ + static_cast<std::size_t>(i)];
      int digit = 0;
      if (c >= '0' && c <= '9') {
        digit = c - '0';
      } else if (c >= 'a' && c <= 'f') {
        digit = c - 'a' + 10;
      } else if (c >= 'A' && c <= 'F') {
        digit = c - 'A' + 10;
      } else {
        return -1;
      }
      value = value * 16 + digit;
    }
    pos_ += 4;
    return value;
  }

  Result<std::string> ReadString() {
    ++pos_;  // opening quote
    std::string out;
    while (true) {
      if (AtEnd()) return Fail("unterminated string");
      const char c = Peek();
      if (c == '"') {
        ++pos_;
        return out;
      }
      // Raw control bytes must be escaped in JSON strings; byte 0x7F is let through.
      if (static_cast<unsigned char>(c) < 0x20) return Fail("control character in a string");
      if (c != '\\') {
        // Bytes that do not start a valid UTF-8 sequence are replaced one byte at a time instead
        // of failing, so the result is always valid UTF-8.
        const std::size_t length = Utf8SequenceLength(text_.substr(pos_));
        if (length == 0) {
          out.append(kReplacementCharacter);
          ++pos_;
        } else {
          out.append(text_.substr(pos_, length));
          pos_ += length;
        }
        continue;
      }
      ++pos_;
      if (AtEnd()) return Fail("unterminated escape");
      const char escape = Peek();
      ++pos_;
      switch (escape) {
        case '"': out.push_back('"'); break;
        case '\\': out.push_back('\\'); break;
        case '/': out.push_back('/'); break;
        case 'b': out.push_back('\b'); break;
        case 'f': out.push_back('\f'); break;
        case 'n': out.push_back('\n'); break;
        case 'r': out.push_back('\r'); break;
        case 't': out.push_back('\t'); break;
        case 'u': {
          const int unit = ReadHex4();
          if (unit < 0) return Fail("invalid \\u escape");
          AppendUtf16Unit(out, static_cast<std::uint32_t>(unit));
          break;
        }
        default:
          return Fail("invalid escape character");
      }
    }
  }

  // Appends a \u escape's code unit, pairing a high surrogate with a following low one.
  void AppendUtf16Unit(std::string& out, std::uint32_t unit) {
    if (unit >= 0xD800 && unit <= 0xDBFF && text_.substr(pos_, 2) == "\\u") {
      const std::size_t saved = pos_;
      pos_ += 2;
      const int low = ReadHex4();
      if (low >= 0xDC00 && low <= 0xDFFF) {
        AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (static_cast<std::uint32_t>(low) - 0xDC00));
        return;
      }
      // When the following escape is not a low surrogate, or its hex is bad, it is left to be read
      // on its own, and the high surrogate is replaced below.
      pos_ = saved;  // not a pair: the next escape is read on its own
    }
    // A lone surrogate of either half is replaced rather than encoded, since UTF-8 cannot hold
    // one.
    if (unit >= 0xD800 && unit <= 0xDFFF) {
      out.append(kReplacementCharacter);
      return;
    }
    AppendUtf8(out, unit);
  }

  std::string_view text_;
  int max_depth_;
  std::size_t pos_ = 0;
};

}  // namespace

// Returns 0 for an empty input, a stray continuation or invalid lead byte, a truncated sequence,
// an overlong form, a value above 0x10FFFF or a surrogate. Otherwise it returns the byte length of
// the sequence at the start of text.
std::size_t Utf8SequenceLength(std::string_view text) {
  if (text.empty()) return 0;
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  std::uint32_t code_point = 0;
  std::uint32_t minimum = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2;
    code_point = lead & 0x1Fu;
    minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    code_point = lead & 0x0Fu;
    minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    code_point = lead & 0x07u;
    minimum = 0x10000;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the input counts as invalid, not as partial.
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    code_point = (code_point << 6) | (byte(i) & 0x3Fu);
  }
  // An overlong form decodes to a value below its length's minimum; for example, the lead byte
  // 0xC1 with 0xBF gives 0x7F, below 0x80, so it is rejected.
  if (code_point < minimum || code_point > 0x10FFFF) return 0;
  if (code_point >= 0xD800 && code_point <= 0xDFFF) return 0;
  return length;
}

Result<JsonNode> ParseJsonText(std::string_view text, int max_depth) {
  return Reader(text, max_depth).Document();
}

void AppendJsonString(std::string& out, std::string_view value) {
  static constexpr std::array<char, 16> kHex = {'0', '1', '2', '3', '4', '5', '6', '7',
                                                '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};
  out.push_back('"');
  std::size_t i = 0;
  while (i < value.size()) {
    const auto c = static_cast<unsigned char>(value[i]);
    // Bytes at or above 0x80 are checked as whole sequences so that a valid character is never
    // split or escaped.
    if (c >= 0x80) {
      const std::size_t length = Utf8SequenceLength(value.substr(i));
      if (length == 0) {
        out.append(kReplacementCharacter);
        ++i;
      } else {
        out.append(value.substr(i, length));
        i += length;
      }
      continue;
    }
    switch (c) {
      case '"': out.append("\\\""); break;
      case '\\': out.append("\\\\"); break;
      case '\n': out.append("\\n"); break;
      case '\r': out.append("\\r"); break;
      case '\t': out.append("\\t"); break;
      default:
        // Control bytes without a short escape, backspace and form feed included, are written as
        // four-digit hex escapes built from the byte's two nibbles.
        if (c < 0x20) {
          out.append("\\u00");
          out.push_back(kHex[c >> 4]);
          out.push_back(kHex[c & 0x0F]);
        } else {
          out.push_back(static_cast<char>(c));
        }
    }
    ++i;
  }
  out.push_back('"');
}

}  // namespace vantrel::tf::detail
