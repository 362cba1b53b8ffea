#ifndef VANTREL_CONSOLECLIENT_FIRMWARE_FIRMWARE_TYPES_H_
#define VANTREL_CONSOLECLIENT_FIRMWARE_FIRMWARE_TYPES_H_

// Records of a managed system's firmware and adapter microcode, and the firmware report that
// gathers them with Fix Central addresses and recommendations.

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/error.h"
#include "consoleclient/readers/attribute_map.h"
#include "consoleclient/readers/hmc_time.h"

namespace vantrel::console {

// A managed system's firmware levels as `lslic -t sys` prints them, with the system's
// identity from the managed-system query. Attributes the console did not print stay empty.
struct FirmwareLevel {
  std::string SystemName;       // the name the caller asked for
  std::string MTMS;             // empty when the managed-system query failed
  std::string MachineType;      // likewise
  std::string Model;            // likewise
  std::string SerialNumber;     // likewise
  std::string CurrentLevel;     // curr_level
  std::string ActivatedLevel;   // activated_level
  std::string AcceptedLevel;    // accepted_level
  std::string InstalledLevel;   // installed_level
  std::string EcoMode;          // eco_mode
  std::string PowerOnSide;      // power_on_side
  std::string TemporarySide;    // temp_level
  std::string PermanentSide;    // perm_level
  std::string FlashState;       // flash_state
  std::string ServicePackName;  // sp_name
  std::string ActivatedSPName;  // activated_spname
  std::string ECNumber;         // ecnumber
  // No console attribute gives it, so it stays the zero time.
  std::chrono::sys_seconds LastUpdated = kZeroTime;

  // The level as people quote it: "FW950.A0 (VL950_161)" when the service pack, EC number
  // and activated level are all known, shorter forms when some are missing, "-" when
  // nothing is.
  [[nodiscard]] std::string FormattedVersion() const;

  bool operator==(const FirmwareLevel&) const = default;
};

// One I/O adapter's microcode as `lslic -t ioc` prints it.
struct IOMicrocodeInfo {
  std::string AdapterName;  // the adapter's description
  std::string PartNumber;
  std::string CCIN;
  std::string FRU;
  std::string CurrentLevel;
  std::string LatestLevel;  // never filled: nothing here asks Fix Central
  std::string DownloadURL;  // never filled, likewise
  std::string Description;
  std::string FixCentralURL;  // the quick-order search for the CCIN; empty without a CCIN
  std::chrono::sys_seconds ReleaseDate = kZeroTime;  // never filled

  bool operator==(const IOMicrocodeInfo&) const = default;
};

// A snapshot of a system's firmware. The parts whose query failed are absent.
struct FirmwareReport {
  std::chrono::system_clock::time_point GeneratedAt;
  std::string SystemName;
  std::string MTMS;
  std::optional<FirmwareLevel> SystemFirmware;  // present in every generated report
  std::optional<AttributeMap> ServiceProcessor;
  std::optional<std::vector<IOMicrocodeInfo>> IOAdapters;
  std::map<std::string, std::string> FixCentralURLs;  // key to address; may be empty
  std::vector<std::string> Recommendations;

  // The report as text for a terminal: a heading, then a section per part that has
  // something to show, each line ending in a line feed.
  [[nodiscard]] std::string PrintSummary() const;

  // The report as indented JSON: every field under its own name in the order above,
  // absent parts as null, map keys sorted, times in RFC 3339, and &, < and > escaped as
  // \u0026, \u003c and \u003e so that the text can sit inside HTML unchanged.
  [[nodiscard]] Result<std::string> ToJSON() const;
};

}  // namespace vantrel::console

#endif  // VANTREL_CONSOLECLIENT_FIRMWARE_FIRMWARE_TYPES_H_
