#ifndef VANTREL_CONSOLECLIENT_READERS_ADAPTER_LIST_H_
#define VANTREL_CONSOLECLIENT_READERS_ADAPTER_LIST_H_

// Splitting a profile's virtual adapter list into single adapter specifications.
//
// Adapters in a list are separated by commas, but an adapter may hold commas of its own (a
// list of VLANs, a pair of WWPNs). The console then wraps that adapter in quotes inside the
// quoted attribute: `"virtual_eth_adapters=""2/1/1/3,4,5/0/1"",3/0/5//0/0"`. These readers
// split only at commas outside such quotes and drop the quotes.

#include <string>
#include <string_view>
#include <vector>

namespace vantrel::console {

// The adapter specifications of one adapter-list value as parseAttributes yields it (or as
// the field-form reader yields it). The reader of the attribute form leaves the adapters'
// quotes in the value, some doubled and some single, so every run of quotes counts as one
// quote here. Empty for an empty value and for "none"; empty pieces are skipped.
[[nodiscard]] std::vector<std::string> splitAdapterList(std::string_view value);

// The adapter specifications in the output of `lssyscfg -r prof ... -F virtual_*_adapters`:
// each line is read in field form, whose quoting keeps a list holding commas one value,
// and each value is split as an adapter list. The console's notice for an empty listing
// yields nothing.
[[nodiscard]] std::vector<std::string> adapterSpecsFromFieldOutput(std::string_view output);

}  // namespace vantrel::console

#endif  // VANTREL_CONSOLECLIENT_READERS_ADAPTER_LIST_H_
