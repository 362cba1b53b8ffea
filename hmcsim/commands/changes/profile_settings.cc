#include "hmcsim/commands/changes/profile_settings.h"

#include <algorithm>

#include "hmcsim/commands/config_values.h"
#include "hmcsim/commands/mksyscfg/profile_checks.h"
#include "hmcsim/commands/mksyscfg/profile_config.h"
#include "hmcsim/commands/partition_target.h"

namespace vantrel::hmcsim::commands {
namespace {

using Refusal = std::unexpected<std::string>;

}  // namespace

std::expected<void, std::string> ChangeProfileSettings(
    ManagedSystem& system, const std::vector<ConfigAttribute>& attributes) {
  const auto selector = ReadProfileSelector(attributes);
  if (!selector) return Refusal(selector.error());
  auto partition = FindTarget(system, selector->partition);
  if (!partition) return Refusal(partition.error());
  auto profile = FindTargetProfile(**partition, selector->profile_name);
  if (!profile) return Refusal(profile.error());

  PartitionProfile changed = **profile;
  if (auto applied = ApplyProfileAttributes(attributes, **partition, changed); !applied) {
    return applied;
  }
  if (auto fits = FitProfileToSystem(system, (*partition)->id, changed); !fits) return fits;
  **profile = std::move(changed);
  return {};
}

std::expected<void, std::string> ValidateProfile(const ManagedSystem& system,
                                                 const std::vector<ConfigAttribute>& attributes) {
  // Only the profile and its partition are named; anything else is not for a validation.
  for (const ConfigAttribute& attribute : attributes) {
    if (attribute.name != "name" && attribute.name != "lpar_name" && attribute.name != "lpar_id") {
      return Refusal(UnknownAttributeMessage(attribute.name));
    }
  }
  const auto selector = ReadProfileSelector(attributes);
  if (!selector) return Refusal(selector.error());
  // The lookups need a system they may point into; the copy is checked and thrown away.
  ManagedSystem copy = system;
  auto partition = FindTarget(copy, selector->partition);
  if (!partition) return Refusal(partition.error());
  auto profile = FindTargetProfile(**partition, selector->profile_name);
  if (!profile) return Refusal(profile.error());
  if (auto ranges = CheckProfileRanges(**profile); !ranges) return ranges;
  return FitProfileToSystem(copy, (*partition)->id, **profile);
}

}  // namespace vantrel::hmcsim::commands
