#include "hmcsim/commands/changes/profile_settings.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "hmcsim/commands/config_values.h"
#include "hmcsim/commands/mksyscfg/partition_config.h"
#include "hmcsim/commands/partition_target.h"

namespace vantrel::hmcsim::commands {
namespace {

constexpr std::array<std::string_view, 6> kKnownAttributes = {"name",    "lpar_name",   "lpar_id",
                                                              "min_mem", "desired_mem", "max_mem"};

constexpr std::int64_t kMaxMemoryMb = std::int64_t{64} * 1024 * 1024;

}  // namespace

std::expected<void, std::string> ChangeProfileSettings(
    ManagedSystem& system, const std::vector<ConfigAttribute>& attributes) {
  for (const ConfigAttribute& attribute : attributes) {
    if (std::ranges::find(kKnownAttributes, attribute.name) == kKnownAttributes.end()) {
      return std::unexpected(UnknownAttributeMessage(attribute.name));
    }
  }
  ConfigValues values(attributes);
  std::vector<std::string_view> missing;
  if (!values.Has("name")) missing.push_back("name");
  if (!values.Has("lpar_name") && !values.Has("lpar_id")) missing.push_back("lpar_name");
  if (!missing.empty()) return std::unexpected(MissingAttributesMessage(missing));
  PartitionTarget target{.name = values.Text("lpar_name"), .id = std::nullopt};
  if (const auto id = values.Integer("lpar_id", 1, 65535)) target.id = static_cast<int>(*id);
  const auto min_mb = values.Integer("min_mem", 1, kMaxMemoryMb);
  const auto desired_mb = values.Integer("desired_mem", 1, kMaxMemoryMb);
  const auto max_mb = values.Integer("max_mem", 1, kMaxMemoryMb);
  if (const auto& error = values.FirstError()) return std::unexpected(*error);

  auto partition = FindTarget(system, target);
  if (!partition) return std::unexpected(partition.error());
  auto profile = FindTargetProfile(**partition, *values.Text("name"));
  if (!profile) return std::unexpected(profile.error());
  MemorySettings memory = (*profile)->memory;
  memory.min_mb = min_mb.value_or(memory.min_mb);
  memory.desired_mb = desired_mb.value_or(memory.desired_mb);
  memory.max_mb = max_mb.value_or(memory.max_mb);
  if (memory.min_mb > memory.desired_mb || memory.desired_mb > memory.max_mb) {
    return std::unexpected(RangeMessage("memory", memory.min_mb, memory.desired_mb, memory.max_mb));
  }
  (*profile)->memory = memory;
  return {};
}

}  // namespace vantrel::hmcsim::commands
