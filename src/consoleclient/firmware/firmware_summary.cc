// The text forms of firmware records: a level's display form and the report's summary.

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "consoleclient/firmware/firmware_types.h"
#include "consoleclient/firmware/report_time.h"
#include "consoleclient/readers/text_util.h"

namespace vantrel::console {
namespace {

// Service pack names are ASCII ("FW950.A0"); other bytes are left as they are.
std::string upper(std::string_view text) {
  // Only a to z are shifted; every other byte is copied as it is, including bytes above 0x7F, so
  // the result has the length of the input.
  std::string result(text);
  std::ranges::transform(result, result.begin(), [](char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  });
  return result;
}

// An EC number without its package digits ("01VL950" gives "VL950"). Numbers of at most two
// characters and numbers of digits only have no such prefix and stay whole.
std::string_view withoutPackageDigits(std::string_view ec_number) {
  // Examples: "VL950" starts with a letter and "12" is too short, so both come back whole.
  if (ec_number.size() <= 2 || !isDigit(ec_number.front()) ||
      std::ranges::all_of(ec_number, isDigit)) {
    return ec_number;
  }
  // The first character is a digit and not every character is, so the first non-digit lies between
  // 1 and size-1. For "01VL950" it is at 2, giving "VL950".
  return ec_number.substr(std::ranges::find_if_not(ec_number, isDigit) - ec_number.begin());
}

}  // namespace

std::string FirmwareLevel::FormattedVersion() const {
  // This runs even when ECNumber is empty, but the result is only used in branches that require a
  // non-empty ECNumber. It is a view into the member, so it lives as long as this object.
  const std::string_view ec = withoutPackageDigits(ECNumber);
  const bool activated = !ActivatedLevel.empty();
  // The branches go from the fullest form to the barest. ActivatedSPName wins over
  // ServicePackName. Example: "fw950.a0", "01VL950" and "161" give "FW950.A0 (VL950_161)".
  if (!ActivatedSPName.empty() && !ECNumber.empty() && activated) {
    return fmt::format("{} ({}_{})", upper(ActivatedSPName), ec, ActivatedLevel);
  }
  if (!ActivatedSPName.empty() && activated) {
    return fmt::format("{} ({})", upper(ActivatedSPName), ActivatedLevel);
  }
  if (!ServicePackName.empty() && activated) {
    return fmt::format("{} ({})", upper(ServicePackName), ActivatedLevel);
  }
  if (!ECNumber.empty() && activated) return fmt::format("{}_{}", ec, ActivatedLevel);
  // Only reached when ActivatedLevel is empty or no service pack name or EC number exists.
  // CurrentLevel then wins over a bare activated level.
  if (!CurrentLevel.empty()) return CurrentLevel;
  if (activated) return ActivatedLevel;
  // Reached only when both the current and the activated level are empty.
  if (!ServicePackName.empty()) return upper(ServicePackName);
  return "-";
}

std::string FirmwareReport::PrintSummary() const {
  // An empty MTMS leaves "()" in the heading.
  std::string text = fmt::format("Firmware Report for {} ({})\n", SystemName, MTMS);
  text += fmt::format("Generated: {}\n", formatRFC1123(GeneratedAt));
  text += std::string(60, '=') + "\n\n";

  if (SystemFirmware) {
    const FirmwareLevel& level = *SystemFirmware;
    text += "SYSTEM FIRMWARE:\n";
    text += fmt::format("  Firmware Version: {}\n", level.FormattedVersion());
    // Printed even when empty, unlike Current Level below, which is skipped when empty.
    text += fmt::format("  Activated Level:  {}\n", level.ActivatedLevel);
    if (!level.CurrentLevel.empty()) {
      text += fmt::format("  Current Level:    {}\n", level.CurrentLevel);
    }
    text += fmt::format("  Temporary Side:   {}\n", level.TemporarySide);
    text += fmt::format("  Permanent Side:   {}\n\n", level.PermanentSide);
  }

  // An absent list (failed query) and an empty list both leave the section out.
  if (IOAdapters && !IOAdapters->empty()) {
    text += "I/O ADAPTER MICROCODE:\n";
    for (const IOMicrocodeInfo& adapter : *IOAdapters) {
      text += fmt::format("  {} (CCIN: {}): {}\n", adapter.AdapterName, adapter.CCIN,
                          adapter.CurrentLevel);
    }
    text += "\n";
  }

  if (!FixCentralURLs.empty()) {
    text += "IBM FIX CENTRAL URLS:\n";
    // std::map iterates in key order, so the addresses always print sorted by key.
    for (const auto& [key, address] : FixCentralURLs) {
      text += fmt::format("  {}:\n    {}\n", key, address);
    }
    text += "\n";
  }

  // This last section ends without the blank line the others add. Without recommendations, the
  // text ends with the previous section's blank line.
  if (!Recommendations.empty()) {
    text += "RECOMMENDATIONS:\n";
    for (const std::string& recommendation : Recommendations) {
      text += fmt::format("  - {}\n", recommendation);
    }
  }
  return text;
}

}  // namespace vantrel::console
