/*
 * Renders types, values, numbers and paths as text matching go-cty's GoString output and
 * Terraform's dotted path notation. CtyTypeGoString and CtyGoString recurse through element,
 * attribute and entry types. Numbers go through NumberGoString, which picks a cty constructor and
 * uses GoShortestG. GoShortestG splits the number's plain decimal text with SplitPlainDecimal and
 * then lays it out with FormatG. FormatPath and CtyPathGoString walk the same path steps; index
 * steps are rendered by wrapping the key in a tf::Value, so numbers and strings are formatted the
 * same way as values.
 */
#include "tfclient/cty_format.h"

#include <cstdint>
#include <string_view>
#include <utility>
#include <variant>

#include "common/go_format.h"

namespace vantrel::tfclient {
namespace {

// A decimal as Go's formatters see it: value = 0.digits × 10^point, with no leading or
// trailing zeros in `digits` (empty for zero).
struct DecimalDigits {
  // The sign is kept apart from the digits, so a zero result drops it and never prints "-0".
  bool negative = false;
  std::string digits;
  // The position of the decimal point, counted from the start of `digits`; it is negative or zero
  // for values below 0.1.
  std::int64_t point = 0;
};

// Splits plain decimal text such as "-12.50" or "0.001" (Number::ToString's form).
DecimalDigits SplitPlainDecimal(std::string_view text) {
  // Worked example: "-12.50" → negative, whole "12", fraction "50", all "1250", point 2 → digits
  // "125", point 2, which is 0.125×10². "0.001" → all "0001", the first nonzero digit at 3, point
  // 1−3 = −2, digits "1".
  DecimalDigits out;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    out.negative = text.front() == '-';
    text.remove_prefix(1);
  }
  const std::size_t dot = text.find('.');
  const std::string_view whole = text.substr(0, dot);
  const std::string_view fraction =
      dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
  std::string all = std::string(whole) + std::string(fraction);
  auto point = static_cast<std::int64_t>(whole.size());
  const std::size_t first = all.find_first_not_of('0');
  // All zeros, or empty text, gives the default: empty digits and not negative.
  if (first == std::string::npos) return DecimalDigits{};
  point -= static_cast<std::int64_t>(first);
  all.erase(0, first);
  // find_last_not_of cannot return npos here, because `first` already found a nonzero digit.
  all.erase(all.find_last_not_of('0') + 1);
  out.digits = std::move(all);
  out.point = point;
  return out;
}

// Go's %g with shortest precision: %e when the exponent is below -4 or at least 6.
std::string FormatG(const DecimalDigits& d) {
  if (d.digits.empty()) return "0";
  std::string out = d.negative ? "-" : "";
  const auto count = static_cast<std::int64_t>(d.digits.size());
  // Example: 1000000 has digits "1" and point 7, so the exponent is 6 and the output is "1e+06".
  // 0.0001 has point −3, so the exponent is −4 and it stays plain: "0." + "000" + "1".
  const std::int64_t exponent = d.point - 1;
  if (exponent < -4 || exponent >= 6) {
    out += d.digits.front();
    if (count > 1) out += "." + d.digits.substr(1);
    out += exponent < 0 ? "e-" : "e+";
    const std::string magnitude = std::to_string(exponent < 0 ? -exponent : exponent);
    // Go pads the exponent to at least two digits, as in e+06 or e-05.
    if (magnitude.size() < 2) out += '0';
    return out + magnitude;
  }
  if (d.point <= 0) {
    return out + "0." + std::string(static_cast<std::size_t>(-d.point), '0') + d.digits;
  }
  // Integers with trailing zeros, e.g. digits "15" with point 4, are padded back to "1500".
  if (d.point >= count) {
    return out + d.digits + std::string(static_cast<std::size_t>(d.point - count), '0');
  }
  const auto split = static_cast<std::size_t>(d.point);
  // The point falls inside the digits, e.g. "125" with point 2 gives "12.5".
  return out + d.digits.substr(0, split) + "." + d.digits.substr(split);
}

std::string JoinedElements(const std::vector<tf::Value>& elements) {
  std::string out = "[]cty.Value{";
  for (std::size_t i = 0; i < elements.size(); ++i) {
    if (i > 0) out += ", ";
    // Recurses so that nested collections render inside the outer Go slice literal.
    out += CtyGoString(elements[i]);
  }
  return out + "}";
}

std::string JoinedEntries(const tf::Value::NamedValues& entries) {
  std::string out = "map[string]cty.Value{";
  bool first = true;
  for (const auto& [name, entry] : entries) {
    if (!first) out += ", ";
    first = false;
    // Entries are written in the order the value stores them, each as a Go-quoted key followed by
    // its rendered value.
    out += GoQuote(name) + ":" + CtyGoString(entry);
  }
  return out + "}";
}

// Picks the cty constructor by trying, in order: infinity, integer, exactly representable as a
// double, and otherwise parsing from text. For example 2 → NumberIntVal(2), 1.5 →
// NumberFloatVal(1.5), and 0.1, which no double holds exactly, → MustParseNumberVal("0.1").
std::string NumberGoString(const tf::Number& number) {
  if (number.IsInfinity()) return "cty.NumberFloatVal(" + number.ToString() + ")";
  if (number.IsInteger()) return "cty.NumberIntVal(" + GoShortestG(number) + ")";
  if (number.ToExactDouble()) return "cty.NumberFloatVal(" + GoShortestG(number) + ")";
  return "cty.MustParseNumberVal(" + GoQuote(number.ToString()) + ")";
}

}  // namespace

std::string GoShortestG(const tf::Number& number) {
  // The text of infinity is not plain decimal digits, so it is passed through instead of being
  // split.
  if (number.IsInfinity()) return number.ToString();
  return FormatG(SplitPlainDecimal(number.ToString()));
}

std::string CtyTypeGoString(const tf::Type& type) {
  using Kind = tf::Type::Kind;
  switch (type.kind()) {
    case Kind::kString:
      return "cty.String";
    case Kind::kNumber:
      return "cty.Number";
    case Kind::kBool:
      return "cty.Bool";
    case Kind::kDynamic:
      return "cty.DynamicPseudoType";
    case Kind::kList:
      return "cty.List(" + CtyTypeGoString(type.ElementType()) + ")";
    case Kind::kSet:
      return "cty.Set(" + CtyTypeGoString(type.ElementType()) + ")";
    case Kind::kMap:
      return "cty.Map(" + CtyTypeGoString(type.ElementType()) + ")";
    case Kind::kObject: {
      // An object with no attributes uses cty's named constant instead of an empty map literal;
      // the tuple case below does the same.
      if (type.Attributes().empty()) return "cty.EmptyObject";
      std::string out = "cty.Object(map[string]cty.Type{";
      bool first = true;
      for (const auto& [name, attribute] : type.Attributes()) {
        if (!first) out += ", ";
        first = false;
        out += GoQuote(name) + ":" + CtyTypeGoString(attribute);
      }
      return out + "})";
    }
    case Kind::kTuple: {
      if (type.TupleElements().empty()) return "cty.EmptyTuple";
      std::string out = "cty.Tuple([]cty.Type{";
      for (std::size_t i = 0; i < type.TupleElements().size(); ++i) {
        if (i > 0) out += ", ";
        out += CtyTypeGoString(type.TupleElements()[i]);
      }
      return out + "})";
    }
  }
  // Reached only for a kind outside the enumerators.
  return "cty.DynamicPseudoType";
}

std::string CtyGoString(const tf::Value& value) {
  // Unwrapping comes first, so the null and unknown checks and the kind switch all see the inner
  // value.
  const tf::Value& v = value.Unwrap();
  const tf::Type& type = v.type();
  if (v.IsNull()) return "cty.NullVal(" + CtyTypeGoString(type) + ")";
  if (v.IsUnknown()) {
    // An unknown of dynamic type has its own constant, cty.DynamicVal, instead of
    // UnknownVal(DynamicPseudoType).
    if (type.IsDynamic()) return "cty.DynamicVal";
    return "cty.UnknownVal(" + CtyTypeGoString(type) + ")";
  }
  using Kind = tf::Type::Kind;
  switch (type.kind()) {
    case Kind::kString:
      return "cty.StringVal(" + GoQuote(v.AsString()) + ")";
    case Kind::kNumber:
      return NumberGoString(v.AsNumber());
    case Kind::kBool:
      return v.AsBool() ? "cty.True" : "cty.False";
    case Kind::kList:
      if (v.Elements().empty())
        return "cty.ListValEmpty(" + CtyTypeGoString(type.ElementType()) + ")";
      return "cty.ListVal(" + JoinedElements(v.Elements()) + ")";
    case Kind::kSet:
      if (v.Elements().empty())
        return "cty.SetValEmpty(" + CtyTypeGoString(type.ElementType()) + ")";
      return "cty.SetVal(" + JoinedElements(v.Elements()) + ")";
    case Kind::kTuple:
      if (v.Elements().empty()) return "cty.EmptyTupleVal";
      return "cty.TupleVal(" + JoinedElements(v.Elements()) + ")";
    case Kind::kMap:
      if (v.Entries().empty())
        return "cty.MapValEmpty(" + CtyTypeGoString(type.ElementType()) + ")";
      return "cty.MapVal(" + JoinedEntries(v.Entries()) + ")";
    case Kind::kObject:
      if (v.Entries().empty()) return "cty.EmptyObjectVal";
      return "cty.ObjectVal(" + JoinedEntries(v.Entries()) + ")";
    // After Unwrap no kDynamic kind is expected here; if one appears it falls through to
    // cty.DynamicVal.
    case Kind::kDynamic:
      break;  // unwrapped above
  }
  return "cty.DynamicVal";
}

std::string IndexStepText(const tf::Value& key) {
  const tf::Value& k = key.Unwrap();
  if (k.IsNull()) return "[null]";
  if (k.IsUnknown()) return "[(not yet known)]";
  // Numbers use Go's shortest %g, so index 0 gives "[0]" and 1000000 gives "[1e+06]".
  if (k.type().kind() == tf::Type::Kind::kNumber) return "[" + GoShortestG(k.AsNumber()) + "]";
  if (k.type().kind() == tf::Type::Kind::kString) return "[" + GoQuote(k.AsString()) + "]";
  return "[...]";
}

std::string FormatPath(const tf::AttributePath& path) {
  std::string out;
  for (const tf::AttributePath::Step& step : path.steps()) {
    if (const auto* name = std::get_if<tf::AttributePath::AttributeName>(&step)) {
      out += "." + name->name;
    } else if (const auto* key = std::get_if<tf::AttributePath::ElementKey>(&step)) {
      out += "[" + GoQuote(key->key) + "]";
    } else {
      // The integer index is wrapped in an Int64 value so it shares IndexStepText's number
      // formatting. String keys are quoted directly above.
      out += IndexStepText(tf::Value::Int64(std::get<tf::AttributePath::ElementIndex>(step).index));
    }
  }
  return out;
}

std::string CtyPathGoString(const tf::AttributePath& path) {
  // The root path prints as nil, the way Go's %#v shows a nil slice.
  if (path.IsRoot()) return "cty.Path(nil)";
  std::string out = "cty.Path{";
  bool first = true;
  for (const tf::AttributePath::Step& step : path.steps()) {
    if (!first) out += ", ";
    first = false;
    if (const auto* name = std::get_if<tf::AttributePath::AttributeName>(&step)) {
      out += "cty.GetAttrStep{Name:" + GoQuote(name->name) + "}";
    } else if (const auto* key = std::get_if<tf::AttributePath::ElementKey>(&step)) {
      // A string key becomes a cty.StringVal and an integer index becomes a number value. For
      // example, index 0 renders as cty.IndexStep{Key:cty.NumberIntVal(0)}.
      out += "cty.IndexStep{Key:" + CtyGoString(tf::Value::String(key->key)) + "}";
    } else {
      const auto index = std::get<tf::AttributePath::ElementIndex>(step).index;
      out += "cty.IndexStep{Key:" + CtyGoString(tf::Value::Int64(index)) + "}";
    }
  }
  return out + "}";
}

}  // namespace vantrel::tfclient
