#ifndef VANTREL_RESOURCE_LPAR_ADAPTERS_ADAPTER_SPECS_H_
#define VANTREL_RESOURCE_LPAR_ADAPTERS_ADAPTER_SPECS_H_

// The writer of the adapter and port lists of `mksyscfg -r lpar`: turns the nested lists of a
// `vantrel_lpar` plan into the console's specification strings, chooses the virtual slot
// numbers the plan leaves open, refuses the combinations the console would misread, and
// collects the client adapters whose server side a VIOS must provide.
//
// Every list but `IOSlots` is ready to be inserted into the command's double-quoted `-i`
// argument unchanged: its entry separators carry their backslash-quote pairs, and the user's
// strings in it are escaped for that context. `IOSlots` is escaped as a whole by the command.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "resource/common/plan_error.h"
#include "resource/lpar/lpar_model.h"
#include "resource/lpar_adapters/vios_adapter_info.h"

namespace vantrel::resource {

// The encoded physical slot and virtual adapter lists (each empty when the plan has none)
// and the provisioning records of their client adapters, in list order.
struct EncodedAdapterLists {
  std::string IOSlots;
  std::string VirtualEthAdapters;
  std::string VirtualFCAdapters;
  std::string VirtualSCSIAdapters;
  std::string VirtualSerialAdapters;
  std::string VnicAdapters;
  std::vector<fcAdapterVIOSInfo> fcVIOS;
  std::vector<scsiAdapterVIOSInfo> scsiVIOS;
  // The virtual slot of each element of the five virtual lists, given or assigned, in list
  // order.
  std::vector<std::int64_t> ethSlots;
  std::vector<std::int64_t> fcSlots;
  std::vector<std::int64_t> scsiSlots;
  std::vector<std::int64_t> serialSlots;
  std::vector<std::int64_t> vnicSlots;
};

// Encodes `io_slots` and the five virtual adapter lists of `plan` (lists that are not known
// are skipped) for a partition of environment `lparEnv`. Virtual slots left open are numbered
// from 2 upwards across all five lists, around the numbers the plan gives. Fails with the
// first broken rule, checking the lists in the order above and each element's rules in
// order, pointed at the element's attribute; nothing partial is returned.
[[nodiscard]] std::expected<EncodedAdapterLists, PlanError> encodeAdapterLists(
    const lparResourceModel& plan, std::string_view lparEnv);

// Encodes element `index` of the list `list` ("io_slots" or one of the five virtual lists)
// of `plan` alone, as encodeAdapterLists would encode it among the others: the one entry is
// the list's string, and a client adapter has its provisioning record. The element's slot
// must be known, or it is numbered as if it were the partition's only adapter.
[[nodiscard]] std::expected<EncodedAdapterLists, PlanError> encodeListElement(
    const lparResourceModel& plan, std::string_view lparEnv, std::string_view list,
    std::size_t index);

// The `sriov_eth_logical_ports` of `plan` as the console's list, or empty when there are
// none; fails only on a value that holds the list's separators.
[[nodiscard]] std::expected<std::string, PlanError> encodeSriovEthLogicalPorts(
    const lparResourceModel& plan);

// The same for `sriov_roce_logical_ports`, whose ports have no migration properties.
[[nodiscard]] std::expected<std::string, PlanError> encodeSriovRoceLogicalPorts(
    const lparResourceModel& plan);

}  // namespace vantrel::resource

#endif  // VANTREL_RESOURCE_LPAR_ADAPTERS_ADAPTER_SPECS_H_
