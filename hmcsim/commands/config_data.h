#ifndef VANTREL_HMCSIM_COMMANDS_CONFIG_DATA_H_
#define VANTREL_HMCSIM_COMMANDS_CONFIG_DATA_H_

// The configuration data of mksyscfg -i and chhwres -a, read as the console reads it, after
// the shell has removed its own level of quoting:
//   name=web 01,"io_slots=21010018//1,21010020//1","virtual_eth_adapters=""2/0/1//0/1"""
// Attributes are separated by commas. A double quote starts a stretch in which commas do not
// separate (it may wrap the whole attribute or only its value), and inside such a stretch a
// doubled quote stands for one quote character, which the list reader then takes the same
// way: a list element wrapped in (doubled) quotes may hold commas.

#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::hmcsim::commands {

// One attribute as written, its outer quotes removed. An attribute written "attr+=value" or
// "attr-=value" (adding to or taking from a list) is named "attr+" or "attr-".
struct ConfigAttribute {
  std::string name;
  std::string value;
};

// The console's text for configuration data it cannot read.
inline constexpr std::string_view kConfigFormatInvalid =
    "HSCL3408 The format of the configuration data is invalid.";

// The attributes in the order given; the error is the console's message for data that is
// malformed (a part without "=", an attribute name that is no name, an unbalanced quote,
// an empty part) or that names one attribute twice.
[[nodiscard]] std::expected<std::vector<ConfigAttribute>, std::string> ParseConfigData(
    std::string_view text);

// The elements of a list value ("a,b" or "\"1,2\",3"): the commas outside quotes separate,
// the quotes themselves are dropped. An empty value or "none" is an empty list.
[[nodiscard]] std::expected<std::vector<std::string>, std::string> SplitConfigList(
    std::string_view value);

}  // namespace vantrel::hmcsim::commands

#endif  // VANTREL_HMCSIM_COMMANDS_CONFIG_DATA_H_
