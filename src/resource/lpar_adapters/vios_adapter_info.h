#ifndef VANTREL_RESOURCE_LPAR_ADAPTERS_VIOS_ADAPTER_INFO_H_
#define VANTREL_RESOURCE_LPAR_ADAPTERS_VIOS_ADAPTER_INFO_H_

// What the adapter encoding hands to the VIOS provisioning: one record per client adapter
// whose server side a Virtual I/O Server must hold. Names stay as the user gave them (not
// escaped), because the provisioning looks the VIOS up by name.

#include <cstdint>
#include <string>

namespace vantrel::resource {

// One client-side virtual Fibre Channel adapter of the new partition.
struct fcAdapterVIOSInfo {
  std::int64_t clientSlot = 0;  // the adapter's virtual slot on the new partition
  std::int64_t viosID = 0;      // `remote_lpar_id`, or 0 when the VIOS is named
  std::string viosName;         // `remote_lpar_name`, or empty when the VIOS is given by ID
  std::int64_t viosSlot = 0;    // `remote_slot_number`: the server adapter's slot on the VIOS
  std::string wwpns;            // the two WWPNs joined by ",", or empty; not sent
  std::string physicalFCs;      // physical port to map to (`physical_fcs`), or empty

  friend bool operator==(const fcAdapterVIOSInfo&, const fcAdapterVIOSInfo&) = default;
};

// One client-side virtual SCSI adapter of the new partition.
struct scsiAdapterVIOSInfo {
  std::int64_t clientSlot = 0;  // the adapter's virtual slot on the new partition
  std::int64_t viosID = 0;      // `remote_lpar_id`, or 0
  std::string viosName;         // `remote_lpar_name`, or empty
  std::int64_t viosSlot = 0;    // `remote_slot_number`, 0 when not given

  friend bool operator==(const scsiAdapterVIOSInfo&, const scsiAdapterVIOSInfo&) = default;
};

}  // namespace vantrel::resource

#endif  // VANTREL_RESOURCE_LPAR_ADAPTERS_VIOS_ADAPTER_INFO_H_
