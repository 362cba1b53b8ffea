#ifndef VANTREL_HMCSIM_COMMANDS_MKSYSCFG_PROFILE_CONFIG_H_
#define VANTREL_HMCSIM_COMMANDS_MKSYSCFG_PROFILE_CONFIG_H_

// The configuration data of a partition profile as mksyscfg -r prof -i and chsyscfg -r prof
// -i read it: the profile's name and its partition (name=, lpar_name= or lpar_id=), then the
// profile's own attributes (memory, processors, slots and adapters, boot and start-up
// settings), which are applied onto a profile: a new one, or the one being changed.

#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "hmcsim/commands/config_data.h"
#include "hmcsim/commands/config_values.h"
#include "hmcsim/commands/partition_target.h"
#include "hmcsim/world/partition.h"

namespace vantrel::hmcsim::commands {

// The profile and the partition the data names.
struct ProfileSelector {
  std::string profile_name;
  PartitionTarget partition;
};

// Reads name= and lpar_name= or lpar_id=, and refuses any attribute that is not one of a
// profile's (an unknown name, or one of a partition's own settings); the error is the
// console's message.
[[nodiscard]] std::expected<ProfileSelector, std::string> ReadProfileSelector(
    const std::vector<ConfigAttribute>& attributes);

// The required attributes the data lacks for a new profile, as mksyscfg names them: memory
// and processor counts, and with shared processors their units and sharing mode; the error is
// the console's HSCL3411 message.
[[nodiscard]] std::expected<void, std::string> CheckNewProfileComplete(
    const std::vector<ConfigAttribute>& attributes);

// A new profile's starting point before its data: dedicated processors, the two serial
// adapters, and the virtual slots a partition of `lpar_env` gets.
[[nodiscard]] PartitionProfile NewProfileDefaults(const std::string& name,
                                                  const std::string& lpar_env);

// Applies the data onto `profile` of `partition` (what it does not give stays as it was) and
// checks the result in itself; the error is the console's message. Whether the profile fits
// the system is for FitProfileToSystem to say.
[[nodiscard]] std::expected<void, std::string> ApplyProfileAttributes(
    const std::vector<ConfigAttribute>& attributes, const Partition& partition,
    PartitionProfile& profile);

// affinity_group_id as a profile takes it: "none" or a group from 1 to 255; nullopt when the
// data lacks it or the console refuses it (the refusal kept in `values`).
[[nodiscard]] std::optional<std::string> ReadAffinityGroupId(ConfigValues& values);

// desired_io_entitled_mem as a profile takes it: "auto" or a number of MB (as a plain
// number); nullopt when the data lacks it or the console refuses it.
[[nodiscard]] std::optional<std::string> ReadIoEntitledMemory(ConfigValues& values);

}  // namespace vantrel::hmcsim::commands

#endif  // VANTREL_HMCSIM_COMMANDS_MKSYSCFG_PROFILE_CONFIG_H_
