// The JSON form of the firmware report.

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "consoleclient/firmware/firmware_types.h"
#include "consoleclient/firmware/report_time.h"

namespace vantrel::console {
namespace {

// Objects keep their members in insertion order, so the fields come out as declared.
using Json = nlohmann::ordered_json;

Json levelJson(const FirmwareLevel& level) {
  Json json = Json::object();
  json["SystemName"] = level.SystemName;
  json["MTMS"] = level.MTMS;
  json["MachineType"] = level.MachineType;
  json["Model"] = level.Model;
  json["SerialNumber"] = level.SerialNumber;
  json["CurrentLevel"] = level.CurrentLevel;
  json["ActivatedLevel"] = level.ActivatedLevel;
  json["AcceptedLevel"] = level.AcceptedLevel;
  json["InstalledLevel"] = level.InstalledLevel;
  json["EcoMode"] = level.EcoMode;
  json["PowerOnSide"] = level.PowerOnSide;
  json["TemporarySide"] = level.TemporarySide;
  json["PermanentSide"] = level.PermanentSide;
  json["FlashState"] = level.FlashState;
  json["ServicePackName"] = level.ServicePackName;
  json["ActivatedSPName"] = level.ActivatedSPName;
  json["ECNumber"] = level.ECNumber;
  json["LastUpdated"] = formatRFC3339(level.LastUpdated);
  return json;
}

Json adapterJson(const IOMicrocodeInfo& adapter) {
  Json json = Json::object();
  json["AdapterName"] = adapter.AdapterName;
  json["PartNumber"] = adapter.PartNumber;
  json["CCIN"] = adapter.CCIN;
  json["FRU"] = adapter.FRU;
  json["CurrentLevel"] = adapter.CurrentLevel;
  json["LatestLevel"] = adapter.LatestLevel;
  json["DownloadURL"] = adapter.DownloadURL;
  json["Description"] = adapter.Description;
  json["FixCentralURL"] = adapter.FixCentralURL;
  json["ReleaseDate"] = formatRFC3339(adapter.ReleaseDate);
  return json;
}

// A map's entries in the order of its keys, which both map types iterate in.
template <typename Map>
Json sortedMapJson(const Map& map) {
  Json json = Json::object();
  for (const auto& [key, value] : map) json[std::string(key)] = value;
  return json;
}

// `text` with the characters that mean something in HTML or end a line in JavaScript
// written as escapes. None of them occurs in JSON outside strings, so every occurrence is
// inside a string, where the escape stands for the same character.
std::string escapeForHTML(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '&') {
      escaped += "\\u0026";
    } else if (c == '<') {
      escaped += "\\u003c";
    } else if (c == '>') {
      escaped += "\\u003e";
    } else if (text.substr(i).starts_with("\u2028") || text.substr(i).starts_with("\u2029")) {
      escaped += text[i + 2] == '\xA8' ? "\\u2028" : "\\u2029";
      i += 2;
    } else {
      escaped += c;
    }
  }
  return escaped;
}

}  // namespace

Result<std::string> FirmwareReport::ToJSON() const {
  try {
    Json json = Json::object();
    json["GeneratedAt"] = formatRFC3339(GeneratedAt);
    json["SystemName"] = SystemName;
    json["MTMS"] = MTMS;
    json["SystemFirmware"] = SystemFirmware ? levelJson(*SystemFirmware) : Json(nullptr);
    json["ServiceProcessor"] = ServiceProcessor ? sortedMapJson(*ServiceProcessor) : Json(nullptr);
    if (IOAdapters) {
      json["IOAdapters"] = Json::array();
      for (const IOMicrocodeInfo& adapter : *IOAdapters) {
        json["IOAdapters"].push_back(adapterJson(adapter));
      }
    } else {
      json["IOAdapters"] = nullptr;
    }
    json["FixCentralURLs"] = sortedMapJson(FixCentralURLs);
    json["Recommendations"] = Recommendations;
    // Text that is not UTF-8 (a console's odd byte) becomes U+FFFD rather than an error.
    return escapeForHTML(json.dump(2, ' ', false, Json::error_handler_t::replace));
  } catch (const Json::exception& error) {
    return std::unexpected(
        Error::New(std::string("failed to encode firmware report: ") + error.what()));
  }
}

}  // namespace vantrel::console
