#ifndef VANTREL_CONSOLECLIENT_VIOS_VIOS_ADAPTERS_H_
#define VANTREL_CONSOLECLIENT_VIOS_VIOS_ADAPTERS_H_

// Server adapters on a Virtual I/O Server (VIOS) and the mapping of virtual Fibre Channel
// adapters to physical ports: dynamic adds and removes with `chhwres`, saving the running
// configuration into a profile, and commands run inside the VIOS through `viosvrcmd`.
//
// Server adapters are addressed by the VIOS's partition ID, `viosvrcmd` by its name. Names
// that stand as words of their own are quoted for the console's shell. Device and port
// names go inside the double-quoted VIOS command and are limited to plain device names, so
// that nothing in them can reach the VIOS's shell as syntax. Nothing is checked beforehand:
// a repeated add or map is refused by the console and comes back as an error. An add or
// remove changes the running VIOS only; it lasts past the VIOS's next activation only once
// SaveVIOSProfile has stored it. Error texts carry the names and IDs as the caller gave
// them and wrap the command's error.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/error.h"
#include "consoleclient/session/client.h"

namespace vantrel::console {

// Adds a virtual Fibre Channel server adapter in `slot_num` of VIOS `vios_id`, serving the
// client adapter in slot `remote_slot_num` of partition `remote_lpar_id`. Errors: "failed to
// add FC server adapter to VIOS <id> on <system>: <cause>".
[[nodiscard]] Status AddVIOSFCServerAdapter(const Client& client, std::string_view system_name,
                                            std::int64_t vios_id, std::int64_t slot_num,
                                            std::int64_t remote_lpar_id,
                                            std::int64_t remote_slot_num);

// Removes the virtual Fibre Channel server adapter in `slot_num` of VIOS `vios_id`.
// Errors: "failed to remove FC server adapter from VIOS <id> on <system>: <cause>".
[[nodiscard]] Status RemoveVIOSFCServerAdapter(const Client& client, std::string_view system_name,
                                               std::int64_t vios_id, std::int64_t slot_num);

// Adds a virtual SCSI server adapter, as AddVIOSFCServerAdapter. Errors: "failed to add SCSI
// server adapter to VIOS <id> on <system>: <cause>".
[[nodiscard]] Status AddVIOSSCSIServerAdapter(const Client& client, std::string_view system_name,
                                              std::int64_t vios_id, std::int64_t slot_num,
                                              std::int64_t remote_lpar_id,
                                              std::int64_t remote_slot_num);

// Removes the virtual SCSI server adapter in `slot_num` of VIOS `vios_id`. Errors: "failed
// to remove SCSI server adapter from VIOS <id> on <system>: <cause>".
[[nodiscard]] Status RemoveVIOSSCSIServerAdapter(const Client& client, std::string_view system_name,
                                                 std::int64_t vios_id, std::int64_t slot_num);

// Stores the running configuration of VIOS `vios_id`, dynamically added adapters included,
// into its existing profile `profile_name`, overwriting it. Errors: "failed to save VIOS
// <id> profile <profile> on <system>: <cause>".
[[nodiscard]] Status SaveVIOSProfile(const Client& client, std::string_view system_name,
                                     std::int64_t vios_id, std::string_view profile_name);

// The name of the partition's current profile as the console prints it, trimmed; empty
// when it has none. A name that cannot stand in a filter is refused before any command is
// sent (lpar_filter.h). Errors: "failed to get current profile for <lpar> on <system>:
// <cause>".
[[nodiscard]] Result<std::string> GetLPARCurrentProfile(const Client& client,
                                                        std::string_view system_name,
                                                        std::string_view lpar_name);

// Makes the VIOS configure devices it has not configured yet (`cfgdev`), such as the
// vfchost of a newly added server adapter. Errors: "failed to run cfgdev on VIOS <vios>:
// <cause>".
[[nodiscard]] Status VIOSRunCfgdev(const Client& client, std::string_view system_name,
                                   std::string_view vios_name);

// The vfchost device in virtual slot `slot_num` of the VIOS, from its `lsdev -slots`
// listing. Errors: "failed to list devices on VIOS <vios>: <cause>", or "vfchost device not
// found for slot <slot> on VIOS <vios> (output: <the whole listing>)".
[[nodiscard]] Result<std::string> VIOSFindVfchostBySlot(const Client& client,
                                                        std::string_view system_name,
                                                        std::string_view vios_name,
                                                        std::int64_t slot_num);

// Maps the VIOS's vfchost device to the physical Fibre Channel port(s) `physical_fcs` with
// `vfcmap`. Both must be plain device names (checkVIOSDeviceName); anything else is refused
// before a command is sent. Errors: "failed to map vfchost <device> to <port> on VIOS
// <vios>: <cause>".
[[nodiscard]] Status VIOSMapVfchost(const Client& client, std::string_view system_name,
                                    std::string_view vios_name, std::string_view vfchost_device,
                                    std::string_view physical_fcs);

// The vfchost named in the `lsdev -slots` output for virtual slot `slot_num`: the last
// column of the first line whose location code (first column) ends in "-C<slot>" and whose
// last column is a vfchost. Header lines ("#...") and lines of fewer than three columns are
// passed over. nullopt when no line matches.
[[nodiscard]] std::optional<std::string> findVfchostInSlotListing(std::string_view output,
                                                                  std::int64_t slot_num);

// Whether `name` is a plain device name (ASCII letters, digits, "_", "-", "." and ","), which
// can stand inside the VIOS command as it is. `what` names the value in the error ("vfchost
// device name"). Errors: "<what> <name in Go quotes> is not a plain device name: only
// letters, digits and _ - . , are allowed".
[[nodiscard]] Status checkVIOSDeviceName(std::string_view what, std::string_view name);

// `viosvrcmd -m <system> -p <vios> -c "<vios_command>"` with the system and VIOS names quoted
// for the shell; `vios_command` is placed as it is.
[[nodiscard]] std::string viosCommandLine(std::string_view system_name, std::string_view vios_name,
                                          std::string_view vios_command);

// Whether the VIOS's `lsmap -all` listing shows a virtual target device on the SCSI server
// adapter in `slot_num` (its location code ends in -C<slot>): a disk or medium mapped
// through it. False when no adapter is in that slot. Errors: "failed to list mappings on VIOS
// <vios>: <cause>".
[[nodiscard]] Result<bool> VIOSServerAdapterHasTargets(const Client& client,
                                                       std::string_view system_name,
                                                       std::string_view vios_name,
                                                       std::int64_t slot_num);

// The answer of VIOSServerAdapterHasTargets read from an `lsmap -all` listing.
[[nodiscard]] bool lsmapShowsTargetsInSlot(std::string_view listing, std::int64_t slot_num);

}  // namespace vantrel::console

#endif  // VANTREL_CONSOLECLIENT_VIOS_VIOS_ADAPTERS_H_
