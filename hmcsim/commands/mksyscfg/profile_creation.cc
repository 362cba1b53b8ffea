#include "hmcsim/commands/mksyscfg/profile_creation.h"

#include <fmt/format.h>

#include "hmcsim/commands/config_values.h"
#include "hmcsim/commands/mksyscfg/partition_config.h"
#include "hmcsim/commands/mksyscfg/profile_checks.h"
#include "hmcsim/commands/mksyscfg/profile_config.h"

namespace vantrel::hmcsim::commands {
namespace {

using Refusal = std::unexpected<std::string>;

// A name a new profile can take: not empty, not too long, not one the partition has.
std::expected<void, std::string> CheckNewName(const Partition& partition,
                                              const std::string& profile_name) {
  if (profile_name.empty()) return Refusal(InvalidValueMessage("name", profile_name));
  if (profile_name.size() > kMaxNameLength) {
    return Refusal(NameTooLongMessage("profile", profile_name));
  }
  if (partition.FindProfile(profile_name) == nullptr) return {};
  // The console's wording is not known from any capture; it follows the refusal of a save
  // over an existing profile.
  return Refusal(fmt::format("HSCL05F0 Partition {} already has a profile named {}.",
                             partition.name, profile_name));
}

}  // namespace

std::expected<void, std::string> AddNewProfile(ManagedSystem& system,
                                               const std::vector<ConfigAttribute>& attributes) {
  const auto selector = ReadProfileSelector(attributes);
  if (!selector) return Refusal(selector.error());
  if (auto complete = CheckNewProfileComplete(attributes); !complete) return complete;
  auto partition = FindTarget(system, selector->partition);
  if (!partition) return Refusal(partition.error());
  if (auto name = CheckNewName(**partition, selector->profile_name); !name) return name;

  PartitionProfile profile = NewProfileDefaults(selector->profile_name, (*partition)->lpar_env);
  if (auto applied = ApplyProfileAttributes(attributes, **partition, profile); !applied) {
    return applied;
  }
  if (auto fits = FitProfileToSystem(system, (*partition)->id, profile); !fits) return fits;
  (*partition)->profiles.push_back(std::move(profile));
  return {};
}

}  // namespace vantrel::hmcsim::commands
