#include "datasource/vios_partitions.h"

#include <algorithm>
#include <utility>

namespace vantrel::datasource {

bool IsVIOS(const console::LPAR& partition) { return partition.Environment == kVIOSEnvironment; }

std::vector<console::LPAR> SelectVIOS(std::vector<console::LPAR> partitions, bool sort_by_name) {
  std::erase_if(partitions, [](const console::LPAR& partition) { return !IsVIOS(partition); });
  // std::string compares as unsigned bytes, which is the order promised above.
  if (sort_by_name) std::ranges::stable_sort(partitions, {}, &console::LPAR::Name);
  return partitions;
}

}  // namespace vantrel::datasource
