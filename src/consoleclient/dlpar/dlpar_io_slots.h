#ifndef VANTREL_CONSOLECLIENT_DLPAR_DLPAR_IO_SLOTS_H_
#define VANTREL_CONSOLECLIENT_DLPAR_DLPAR_IO_SLOTS_H_

// Physical I/O slots of running partitions, assigned, released and moved by dynamic
// reconfiguration (`chhwres -r io`). A slot is named by its DRC index as the console lists
// it (`lshwres -r io --rsubtype slot`). Each operation runs one command and keeps nothing;
// the console refuses a slot that another partition owns.

#include <string_view>

#include "common/error.h"
#include "consoleclient/session/client.h"

namespace vantrel::console {

// Assigns the free slot `drc_index` to the partition.
[[nodiscard]] Status DLPARAddIOSlot(const Client& client, std::string_view system_name,
                                    std::string_view lpar_name, std::string_view drc_index);
// Releases the partition's slot `drc_index`.
[[nodiscard]] Status DLPARRemoveIOSlot(const Client& client, std::string_view system_name,
                                       std::string_view lpar_name, std::string_view drc_index);
// Moves the slot `drc_index` from `source_lpar` to `target_lpar`.
[[nodiscard]] Status DLPARMoveIOSlot(const Client& client, std::string_view system_name,
                                     std::string_view source_lpar, std::string_view target_lpar,
                                     std::string_view drc_index);

}  // namespace vantrel::console

#endif  // VANTREL_CONSOLECLIENT_DLPAR_DLPAR_IO_SLOTS_H_
