#ifndef VANTREL_DATASOURCE_VIOS_PARTITIONS_H_
#define VANTREL_DATASOURCE_VIOS_PARTITIONS_H_

// Telling Virtual I/O Servers apart from other partitions, for the VIOS data sources.

#include <string_view>
#include <vector>

#include "consoleclient/lpar/lpar.h"

namespace vantrel::datasource {

// The partition environment of a Virtual I/O Server, as the console prints it.
inline constexpr std::string_view kVIOSEnvironment = "vioserver";

// Whether the partition is a Virtual I/O Server: its environment is exactly "vioserver",
// case included.
[[nodiscard]] bool IsVIOS(const console::LPAR& partition);

// The Virtual I/O Servers among `partitions`, in their given order or, with `sort_by_name`,
// in ascending byte order of their names (upper case before lower case, a prefix before
// the longer name). Equal names keep their given order.
[[nodiscard]] std::vector<console::LPAR> SelectVIOS(std::vector<console::LPAR> partitions,
                                                    bool sort_by_name);

}  // namespace vantrel::datasource

#endif  // VANTREL_DATASOURCE_VIOS_PARTITIONS_H_
