#include "consoleclient/mobility/lpm_command.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <vector>

#include "consoleclient/mobility/lpm_values.h"
#include "consoleclient/readers/quote.h"
#include "consoleclient/session/errors.h"

namespace vantrel::console {
namespace {

// "<what>: not supported by the HMC command line", detectable as ErrNotSupported.
Error lpmCommandUnsupported(std::string_view what) { return Error::Wrap(what, ErrNotSupported()); }

// "<client>/<destination VIOS>/" with the destination VIOS checked and escaped: the
// console's mapping names the destination VIOS by name or by ID, and this one by name.
Result<std::string> lpmCommandMappingStart(std::string_view kind, std::int64_t client_slot,
                                           std::string_view target_vios) {
  if (target_vios.empty()) {
    return std::unexpected(Error::New(
        fmt::format("the {} mapping of client slot {} names no target VIOS", kind, client_slot)));
  }
  const Result<std::string> name = lpmListValue("target VIOS name", target_vios);
  if (!name) return std::unexpected(name.error());
  return fmt::format("{}/{}/", client_slot, *name);
}

// client-slot/dest-vios-name/dest-vios-id[/dest-slot]
Result<std::string> lpmCommandMappingText(const LPMSCSIMapping& m) {
  if (!m.TargetBackingDev.empty()) {
    return std::unexpected(
        lpmCommandUnsupported("a target backing device in a virtual SCSI mapping"));
  }
  Result<std::string> text = lpmCommandMappingStart("virtual SCSI", m.ClientSlot, m.TargetVIOSName);
  if (text && m.TargetVIOSSlot > 0) *text += fmt::format("/{}", m.TargetVIOSSlot);
  return text;
}

// client-slot/dest-vios-name/dest-vios-id[/dest-slot[/fc-port]]
Result<std::string> lpmCommandMappingText(const LPMFCMapping& m) {
  Result<std::string> text =
      lpmCommandMappingStart("virtual Fibre Channel", m.ClientSlot, m.TargetVIOSName);
  if (!text) return text;
  if (m.TargetVIOSSlot > 0 || !m.TargetPhysFCPort.empty()) {
    *text += "/" + (m.TargetVIOSSlot > 0 ? std::to_string(m.TargetVIOSSlot) : std::string());
  }
  if (!m.TargetPhysFCPort.empty()) {
    const Result<std::string> port = lpmListValue("target physical FC port", m.TargetPhysFCPort);
    if (!port) return std::unexpected(port.error());
    *text += "/" + *port;
  }
  return text;
}

// `<attribute>=<mapping>,<mapping>...` in list order, wrapped in the console's own (escaped)
// double quotes when it holds a comma; nothing when there is no mapping.
template <typename Mapping>
Result<std::string> lpmCommandMappings(std::string_view attribute,
                                       const std::vector<Mapping>& mappings) {
  std::vector<std::string> texts;
  texts.reserve(mappings.size());
  for (const Mapping& mapping : mappings) {
    Result<std::string> text = lpmCommandMappingText(mapping);
    if (!text) return std::unexpected(text.error());
    texts.push_back(std::move(*text));
  }
  if (texts.empty()) return std::string();
  const std::string data = fmt::format("{}={}", attribute, fmt::join(texts, ","));
  return texts.size() > 1 ? "\\\"" + data + "\\\"" : data;
}

// What the operation asks for that the console has no option for.
Status lpmCommandRefusals(const LPMOperation& lpm) {
  if (!lpm.TargetLPARName.empty() && lpm.TargetLPARName != lpm.LPARName) {
    return std::unexpected(
        lpmCommandUnsupported("a new partition name on the target (a move keeps the name)"));
  }
  if (!lpm.TargetVIOS.empty()) {
    return std::unexpected(
        lpmCommandUnsupported("a list of target VIOS (name each mapping's target VIOS instead)"));
  }
  return Ok();
}

}  // namespace

Result<std::string> buildLPMCommand(std::string_view operation, const LPMOperation& lpm) {
  if (Status refused = lpmCommandRefusals(lpm); !refused) {
    return std::unexpected(refused.error());
  }
  std::vector<std::string> pieces;
  pieces.push_back(fmt::format("migrlpar -o {} -m {} -t {} -p {}", quoteArg(operation),
                               quoteArg(lpm.SourceSystem), quoteArg(lpm.TargetSystem),
                               quoteArg(lpm.LPARName)));
  if (!lpm.TargetProfileName.empty()) pieces.push_back("-n " + quoteArg(lpm.TargetProfileName));
  if (!lpm.TargetHMC.empty()) pieces.push_back("--ip " + quoteArg(lpm.TargetHMC));
  std::vector<std::string> data;
  for (Result<std::string> attribute :
       {lpmCommandMappings("virtual_scsi_mappings", lpm.VirtualSCSIMappings),
        lpmCommandMappings("virtual_fc_mappings", lpm.VirtualFCMappings)}) {
    if (!attribute) return std::unexpected(attribute.error());
    if (!attribute->empty()) data.push_back(std::move(*attribute));
  }
  if (!data.empty()) pieces.push_back(fmt::format("-i \"{}\"", fmt::join(data, ",")));
  // -w counts whole minutes: a limit in seconds is rounded up, never shortened.
  if (lpm.OperationTimeout > 0) {
    pieces.push_back(fmt::format("-w {}", (lpm.OperationTimeout + 59) / 60));
  }
  return fmt::format("{}", fmt::join(pieces, " "));
}

}  // namespace vantrel::console
