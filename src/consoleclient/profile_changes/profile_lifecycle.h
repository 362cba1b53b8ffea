#ifndef VANTREL_CONSOLECLIENT_PROFILE_CHANGES_PROFILE_LIFECYCLE_H_
#define VANTREL_CONSOLECLIENT_PROFILE_CHANGES_PROFILE_LIFECYCLE_H_

// Whole partition profiles: created (`mksyscfg -r prof`), copied, saved from the running
// configuration, validated and deleted (`rmsyscfg -r prof`). The profile reads are in
// lpar/lpar_profiles.h.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/error.h"
#include "consoleclient/session/client.h"

namespace vantrel::console {

// What a new profile holds. A number of 0 or less, an empty text, false or an empty list
// leaves the setting to the console.
struct CreateLPARProfileConfig {
  std::string ProfileName;     // required
  std::string LPARName;        // required: the partition the profile belongs to
  std::int64_t MinMemory = 0;  // MB
  std::int64_t DesiredMemory = 0;
  std::int64_t MaxMemory = 0;
  double MinProcessors = 0;  // written without decimals
  double DesiredProcessors = 0;
  double MaxProcessors = 0;
  double MinProcUnits = 0;  // written with two decimals
  double DesiredProcUnits = 0;
  double MaxProcUnits = 0;
  std::string SharingMode;
  std::int64_t UncappedWeight = 0;
  std::int64_t MaxVirtualSlots = 0;
  bool AutoStart = false;
  std::string BootMode;
  bool ConnMonitorEnabled = false;
  // Adapter strings in the console's slash-separated form, one per adapter.
  std::vector<std::string> VirtualEthAdapters;
  std::vector<std::string> VirtualSCSIAdapters;
  std::vector<std::string> VirtualFCAdapters;
};

// The `-i` attribute list of `config`, in the console's order, each text checked and
// escaped for the shell's double quotes. Fails when a name is missing ("profile name is
// required", then "LPAR name is required") or a value cannot stand in the list.
[[nodiscard]] Result<std::string> buildCreateLPARProfileAttributes(
    const CreateLPARProfileConfig& config);

// Creates the profile. Nothing is sent when the attribute list cannot be built.
[[nodiscard]] Status CreateLPARProfile(const Client& client, std::string_view system_name,
                                       const CreateLPARProfileConfig& config);
// Deletes the partition's profile `profile_name`.
[[nodiscard]] Status DeleteLPARProfile(const Client& client, std::string_view system_name,
                                       std::string_view lpar_name, std::string_view profile_name);
// Copies the partition's profile `source_profile` to a new profile `new_profile`: the console
// has no copy operation, so the source is read and created anew with `mksyscfg -r prof -i`
// (its settings, physical slots and virtual Ethernet, SCSI, Fibre Channel and serial
// adapters). A source holding vNICs, SR-IOV or HEA ports, or HCA adapters is refused with
// ErrNotSupported before anything is created, rather than copied short.
[[nodiscard]] Status CopyLPARProfile(const Client& client, std::string_view system_name,
                                     std::string_view lpar_name, std::string_view source_profile,
                                     std::string_view new_profile);
// Overwrites `profile_name` with the configuration the partition runs with now.
[[nodiscard]] Status SyncCurrentConfigToProfile(const Client& client, std::string_view system_name,
                                                std::string_view lpar_name,
                                                std::string_view profile_name);
// The console has no command that validates a profile (it checks one only when activating
// with it): fails with ErrNotSupported and sends nothing.
[[nodiscard]] Status ValidateProfile(const Client& client, std::string_view system_name,
                                     std::string_view lpar_name, std::string_view profile_name);

// Applies the partition's profile `profile_name` to the running partition
// (`chsyscfg -r lpar -o apply -p <lpar> -n <profile>`).
[[nodiscard]] Status ApplyLPARProfile(const Client& client, std::string_view system_name,
                                      std::string_view lpar_name, std::string_view profile_name);

}  // namespace vantrel::console

#endif  // VANTREL_CONSOLECLIENT_PROFILE_CHANGES_PROFILE_LIFECYCLE_H_
