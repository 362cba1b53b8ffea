#ifndef VANTREL_CONSOLECLIENT_FIRMWARE_URL_QUERY_H_
#define VANTREL_CONSOLECLIENT_FIRMWARE_URL_QUERY_H_

// The query part of a web address, encoded as browsers and Go's net/url encode form values.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vantrel::console {

// One name=value parameter of a query, before encoding.
using QueryParameter = std::pair<std::string, std::string>;

// `text` ready to stand as a name or value in a query: ASCII letters, digits and - _ . ~
// stay, a blank becomes "+", every other byte "%XX" with upper-case hex digits.
[[nodiscard]] std::string queryEscape(std::string_view text);

// "name=value&name=value" with names and values escaped by queryEscape, ordered by name
// (byte-wise, before escaping); parameters of the same name keep their given order.
[[nodiscard]] std::string encodeQuery(std::vector<QueryParameter> parameters);

}  // namespace vantrel::console

#endif  // VANTREL_CONSOLECLIENT_FIRMWARE_URL_QUERY_H_
