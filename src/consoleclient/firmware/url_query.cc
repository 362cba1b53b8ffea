/*
 * Builds the query part of a web address. queryEscape escapes one name or value byte by byte, and
 * encodeQuery sorts the parameters by name, then joins the escaped pairs with "=" and "&".
 */
#include "consoleclient/firmware/url_query.h"

#include <algorithm>

namespace vantrel::console {
namespace {

// The characters RFC 3986 calls unreserved, which a query never needs to escape.
constexpr bool isUnreserved(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_' || c == '.' || c == '~';
}

}  // namespace

std::string queryEscape(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    if (isUnreserved(c)) {
      escaped += c;
    } else if (c == ' ') {
      escaped += '+';
    } else {
      // The cast makes bytes above 0x7F range from 0x80 to 0xFF instead of going negative. For
      // example, 0xC3 gives "%C3".
      const auto byte = static_cast<unsigned char>(c);
      escaped += '%';
      escaped += kHex[byte >> 4];
      escaped += kHex[byte & 0x0F];
    }
  }
  return escaped;
}

std::string encodeQuery(std::vector<QueryParameter> parameters) {
  // The vector is taken by value, so the caller's order is untouched. The stable sort on raw names
  // keeps repeated names in their given order.
  std::ranges::stable_sort(parameters, {}, &QueryParameter::first);
  std::string query;
  for (const auto& [name, value] : parameters) {
    if (!query.empty()) query += '&';
    query += queryEscape(name);
    query += '=';
    query += queryEscape(value);
  }
  return query;
}

}  // namespace vantrel::console
