/*
 * Carries out chsyscfg -r prof -i. ChangeProfileSettings finds the profile from its name together
 * with lpar_name or lpar_id and applies the attributes to a copy. It checks that copy against the
 * system and only then replaces the stored profile, so a refusal at any step leaves the stored
 * profile unchanged.
 */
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

  // Working on a copy means that edits already made before a later attribute or the system check
  // fails are simply discarded.
  PartitionProfile changed = **profile;
  if (auto applied = ApplyProfileAttributes(attributes, **partition, changed); !applied) {
    return applied;
  }
  // The copy is checked against the system as a whole, for example that slots are free and that
  // named switches and partitions exist.
  if (auto fits = FitProfileToSystem(system, (*partition)->id, changed); !fits) return fits;
  **profile = std::move(changed);
  return {};
}

}  // namespace vantrel::hmcsim::commands
