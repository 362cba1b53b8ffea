#include "consoleclient/console/hmc_identity.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "consoleclient/readers/parser.h"
#include "consoleclient/readers/text_util.h"

namespace vantrel::console {
namespace {

// Removes `prefix` from the front of `text` when `text` starts with it; says whether it did.
bool consumePrefix(std::string_view& text, std::string_view prefix) {
  if (!text.starts_with(prefix)) return false;
  text.remove_prefix(prefix.size());
  return true;
}

// One line of `lshmc -V` or `lshmc -v` with the wrapping of the quoted multi-line value
// removed: the quote that opens the value and its "<name>=" sit on its first line.
std::string_view unwrapValueLine(std::string_view line, std::string_view attribute_prefix) {
  line = trimSpace(line);
  if (line.starts_with('"')) line.remove_prefix(1);
  consumePrefix(line, attribute_prefix);
  return trimSpace(line);
}

// The text after "base_version=" with the quotes and commas of the surrounding
// attribute form stripped from both ends.
std::string_view baseVersionValue(std::string_view text) {
  auto trim_all = [](std::string_view s, char c) {
    while (!s.empty() && s.front() == c) s.remove_prefix(1);
    while (!s.empty() && s.back() == c) s.remove_suffix(1);
    return s;
  };
  return trimSpace(trim_all(trim_all(text, '"'), ','));
}

// Fills `field` from the attribute `name` unless that attribute is empty or missing.
void takeIfPresent(const AttributeMap& attributes, std::string_view name, std::string& field) {
  if (const std::string_view value = attributes.Get(name); !value.empty()) field = value;
}

// The console's address: "ipaddr" lists one address per interface, and an interface
// without an address reads 0.0.0.0, so the first real one is taken.
std::string primaryAddress(std::string_view ipaddr) {
  if (ipaddr.find(',') == std::string_view::npos) return std::string(ipaddr);
  for (const std::string_view item : splitAll(ipaddr, ',')) {
    const std::string_view address = trimSpace(item);
    if (!address.empty() && address != "0.0.0.0") return std::string(address);
  }
  return std::string(ipaddr);
}

}  // namespace

std::string formatHMCVersionString(const HMCVersion& version) {
  if (version.ServicePack.empty()) return fmt::format("V{} R{}", version.Version, version.Release);
  return fmt::format("V{} R{} SP{}", version.Version, version.Release, version.ServicePack);
}

std::int64_t countListedSystems(std::string_view output) {
  const std::string_view names = trimSpace(output);
  if (names.empty() || isNoResultsLine(names)) return 0;
  return static_cast<std::int64_t>(std::ranges::count(names, '\n')) + 1;
}

HMCVersion parseHMCVersionFromOutput(std::string_view output) {
  HMCVersion version;
  constexpr std::string_view kBuildLevelLabel = "HMC Build level";
  constexpr std::string_view kBaseVersionAttribute = "base_version=";
  for (const std::string_view raw : splitAll(output, '\n')) {
    std::string_view line = unwrapValueLine(raw, "version=");
    if (consumePrefix(line, "Version:")) {
      version.Version = trimSpace(line);
    } else if (consumePrefix(line, "Release:")) {
      version.Release = trimSpace(line);
    } else if (consumePrefix(line, "Service Pack:")) {
      version.ServicePack = trimSpace(line);
    } else if (consumePrefix(line, kBuildLevelLabel)) {
      version.BuildLevel = trimSpace(line);
    } else if (const std::size_t at = line.find(kBaseVersionAttribute);
               at != std::string_view::npos) {
      version.BaseVersion = baseVersionValue(line.substr(at + kBaseVersionAttribute.size()));
    }
  }
  if (!version.Version.empty()) return version;

  // Consoles (and substitutes) that print plain attribute pairs.
  const AttributeMap attributes = parseAttributes(output);
  takeIfPresent(attributes, "version", version.Version);
  takeIfPresent(attributes, "release", version.Release);
  takeIfPresent(attributes, "service_pack", version.ServicePack);
  takeIfPresent(attributes, "build_level", version.BuildLevel);
  takeIfPresent(attributes, "base_version", version.BaseVersion);
  return version;
}

HMCInfo parseHMCInfoFromOutput(std::string_view output) {
  const AttributeMap attributes = parseAttributes(output);
  HMCInfo info;
  info.Name = attributes.Get("name");
  if (info.Name.empty()) info.Name = attributes.Get("description");
  info.Hostname = attributes.Get("hostname");
  // A real console's `lshmc -n` prints neither "name" nor "description"; its host name is
  // the name it goes by.
  if (info.Name.empty()) info.Name = info.Hostname;
  info.IPAddress = primaryAddress(attributes.Get("ipaddr"));
  info.SerialNumber = attributes.Get("serial_num");
  info.MTMS = attributes.Get("type_model_serial_num");
  info.HMCType = attributes.Get("type_model");
  return info;
}

HMCVpd parseHMCVpdFromOutput(std::string_view output) {
  HMCVpd vpd;
  for (const std::string_view raw : splitAll(output, '\n')) {
    std::string_view line = unwrapValueLine(raw, "vpd=");
    // The VPD may describe further parts after the console itself; its own keywords
    // come first.
    if (vpd.TypeModel.empty() && consumePrefix(line, "*TM")) {
      vpd.TypeModel = trimSpace(line);
    } else if (vpd.SerialNumber.empty() && consumePrefix(line, "*SE")) {
      vpd.SerialNumber = trimSpace(line);
    }
  }
  if (!vpd.TypeModel.empty() && !vpd.SerialNumber.empty()) {
    vpd.MTMS = fmt::format("{}*{}", vpd.TypeModel, vpd.SerialNumber);
  }
  return vpd;
}

Result<HMCVersion> GetHMCVersion(const Client& client) {
  auto output = client.Run("lshmc -V");
  if (!output) return std::unexpected(Error::Wrap("failed to get HMC version", output.error()));
  return parseHMCVersionFromOutput(*output);
}

Result<std::string> GetHMCVersionString(const Client& client) {
  auto version = GetHMCVersion(client);
  if (!version) return std::unexpected(version.error());
  return formatHMCVersionString(*version);
}

Result<HMCInfo> GetHMCInfo(const Client& client) {
  auto output = client.Run("lshmc -n");
  if (!output) return std::unexpected(Error::Wrap("failed to get HMC info", output.error()));
  HMCInfo info = parseHMCInfoFromOutput(*output);

  if (info.SerialNumber.empty() && info.MTMS.empty() && info.HMCType.empty()) {
    // Like the version below, the machine identity is an extra: without it the console
    // is still known by name and address.
    if (auto vpd_output = client.Run("lshmc -v")) {
      HMCVpd vpd = parseHMCVpdFromOutput(*vpd_output);
      info.HMCType = std::move(vpd.TypeModel);
      info.SerialNumber = std::move(vpd.SerialNumber);
      info.MTMS = std::move(vpd.MTMS);
    }
  }

  if (auto version = GetHMCVersion(client)) {
    info.Version = std::move(version->Version);
    info.Release = std::move(version->Release);
    info.ServicePack = std::move(version->ServicePack);
    info.BuildLevel = std::move(version->BuildLevel);
    info.BaseVersion = std::move(version->BaseVersion);
  }
  return info;
}

Result<std::int64_t> GetHMCSystemsCount(const Client& client) {
  auto output = client.Run("lssyscfg -r sys -F name");
  if (!output) {
    return std::unexpected(Error::Wrap("failed to get managed systems count", output.error()));
  }
  return countListedSystems(*output);
}

}  // namespace vantrel::console
