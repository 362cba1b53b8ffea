#include "consoleclient/mobility/lpm_command.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <vector>

#include "consoleclient/mobility/lpm_values.h"
#include "consoleclient/readers/quote.h"

namespace vantrel::console {
namespace {

// "<client>/<source vios>/<source slot>/<target vios>/<target slot>[/<last>]", the names
// checked and escaped; `last` is left out when empty.
Result<std::string> mappingText(std::int64_t client_slot, std::string_view source_vios,
                                std::int64_t source_slot, std::string_view target_vios,
                                std::int64_t target_slot, std::string_view last_what,
                                std::string_view last) {
  const Result<std::string> source = lpmListValue("source VIOS name", source_vios);
  if (!source) return std::unexpected(source.error());
  const Result<std::string> target = lpmListValue("target VIOS name", target_vios);
  if (!target) return std::unexpected(target.error());
  std::string text =
      fmt::format("{}/{}/{}/{}/{}", client_slot, *source, source_slot, *target, target_slot);
  if (!last.empty()) {
    const Result<std::string> escaped = lpmListValue(last_what, last);
    if (!escaped) return std::unexpected(escaped.error());
    text += "/" + *escaped;
  }
  return text;
}

Result<std::string> mappingText(const LPMSCSIMapping& m) {
  return mappingText(m.ClientSlot, m.SourceVIOSName, m.SourceVIOSSlot, m.TargetVIOSName,
                     m.TargetVIOSSlot, "target backing device", m.TargetBackingDev);
}

Result<std::string> mappingText(const LPMFCMapping& m) {
  return mappingText(m.ClientSlot, m.SourceVIOSName, m.SourceVIOSSlot, m.TargetVIOSName,
                     m.TargetVIOSSlot, "target physical FC port", m.TargetPhysFCPort);
}

// `-i "<attribute>=<mapping>,<mapping>..."` in list order; a refused name fails it whole.
template <typename Mapping>
Result<std::string> mappingsOption(std::string_view attribute,
                                   const std::vector<Mapping>& mappings) {
  std::vector<std::string> texts;
  texts.reserve(mappings.size());
  for (const Mapping& mapping : mappings) {
    Result<std::string> text = mappingText(mapping);
    if (!text) return std::unexpected(text.error());
    texts.push_back(std::move(*text));
  }
  return fmt::format("-i \"{}={}\"", attribute, fmt::join(texts, ","));
}

}  // namespace

Result<std::string> buildLPMCommand(std::string_view operation, const LPMOperation& lpm) {
  std::vector<std::string> pieces;
  pieces.push_back(fmt::format("migrlpar -o {} -m {} -t {} -p {}", quoteArg(operation),
                               quoteArg(lpm.SourceSystem), quoteArg(lpm.TargetSystem),
                               quoteArg(lpm.LPARName)));
  if (lpm.LPMType == kLPMTypeInactive) pieces.emplace_back("--inactive");
  if (!lpm.TargetLPARName.empty() && lpm.TargetLPARName != lpm.LPARName) {
    pieces.push_back("-n " + quoteArg(lpm.TargetLPARName));
  }
  if (!lpm.TargetProfileName.empty()) pieces.push_back("-f " + quoteArg(lpm.TargetProfileName));
  if (!lpm.TargetHMC.empty()) pieces.push_back("--ip " + quoteArg(lpm.TargetHMC));
  if (!lpm.TargetVIOS.empty()) {
    std::vector<std::string> names;
    names.reserve(lpm.TargetVIOS.size());
    for (const std::string& name : lpm.TargetVIOS) {
      Result<std::string> escaped = lpmListValue("target VIOS name", name);
      if (!escaped) return std::unexpected(escaped.error());
      names.push_back(std::move(*escaped));
    }
    pieces.push_back(fmt::format("--vios \"{}\"", fmt::join(names, ",")));
  }
  if (!lpm.VirtualSCSIMappings.empty()) {
    Result<std::string> option = mappingsOption("virtual_scsi_mappings", lpm.VirtualSCSIMappings);
    if (!option) return std::unexpected(option.error());
    pieces.push_back(std::move(*option));
  }
  if (!lpm.VirtualFCMappings.empty()) {
    Result<std::string> option = mappingsOption("virtual_fc_mappings", lpm.VirtualFCMappings);
    if (!option) return std::unexpected(option.error());
    pieces.push_back(std::move(*option));
  }
  if (lpm.OperationTimeout > 0) pieces.push_back(fmt::format("--timeout {}", lpm.OperationTimeout));
  return fmt::format("{}", fmt::join(pieces, " "));
}

}  // namespace vantrel::console
