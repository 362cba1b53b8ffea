#ifndef VANTREL_HMCSIM_COMMANDS_CONFIG_VALUES_H_
#define VANTREL_HMCSIM_COMMANDS_CONFIG_VALUES_H_

// Typed reads of configuration data (mksyscfg -i, chhwres -a): numbers, flags, choices and
// lists, with the console's message for a value it refuses.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hmcsim/commands/config_data.h"

namespace vantrel::hmcsim::commands {

// A whole decimal integer within [min, max], or nullopt.
[[nodiscard]] std::optional<std::int64_t> ReadInteger(std::string_view text, std::int64_t min,
                                                      std::int64_t max);

// Processing units: a decimal with at most two places within [min, max], or nullopt.
[[nodiscard]] std::optional<double> ReadUnits(std::string_view text, double min, double max);

// "0" or "1".
[[nodiscard]] std::optional<bool> ReadFlag(std::string_view text);

// The console's message for a value an attribute cannot take.
[[nodiscard]] std::string InvalidValueMessage(std::string_view attribute, std::string_view value);

// The console's message for required attributes the data lacks.
[[nodiscard]] std::string MissingAttributesMessage(const std::vector<std::string_view>& missing);

// The console's message for an attribute the command does not know, on one line.
[[nodiscard]] std::string UnknownAttributeMessage(std::string_view attribute);

// The attributes of one -i or -a argument, read by name. A read of an absent attribute gives
// nullopt; a value that does not read also gives nullopt and keeps the console's message,
// the first of which the caller reports once it has read everything.
class ConfigValues {
 public:
  explicit ConfigValues(std::vector<ConfigAttribute> attributes);

  [[nodiscard]] bool Has(std::string_view name) const;
  [[nodiscard]] std::optional<std::string> Text(std::string_view name) const;
  [[nodiscard]] std::optional<std::int64_t> Integer(std::string_view name, std::int64_t min,
                                                    std::int64_t max);
  [[nodiscard]] std::optional<double> Units(std::string_view name, double min, double max);
  [[nodiscard]] std::optional<bool> Flag(std::string_view name);
  // One of `choices`, spelled exactly.
  [[nodiscard]] std::optional<std::string> OneOf(std::string_view name,
                                                 const std::vector<std::string_view>& choices);
  // The elements of a list attribute (see SplitConfigList).
  [[nodiscard]] std::optional<std::vector<std::string>> List(std::string_view name);

  // Keeps `message` unless an earlier one is kept.
  void Refuse(std::string message);
  // The first message kept, if any.
  [[nodiscard]] const std::optional<std::string>& FirstError() const { return first_error_; }

 private:
  // Keeps the invalid-value message for `name` and gives nullopt, for the reads above.
  template <typename T>
  std::optional<T> Checked(std::string_view name, std::optional<T> value);

  std::vector<ConfigAttribute> attributes_;
  std::optional<std::string> first_error_;
};

}  // namespace vantrel::hmcsim::commands

#endif  // VANTREL_HMCSIM_COMMANDS_CONFIG_VALUES_H_
