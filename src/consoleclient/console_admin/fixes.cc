/*
 * Reads the console's fix listings and runs the commands that produce them. Each query sends one
 * command through runOrWrap, which puts the query's own message before a failure, then hands the
 * output to a reader that keeps no state. parseHMCFixes picks the "MF"/"MH" lines that hold " - ",
 * and hmcFixFromListing takes the first CSV row of lshmcfs. fixLevelFromOutput takes the first
 * line naming a fix mark, and correctiveServiceFromOutput keeps the lines that are not comments.
 * GetHMCFix checks the label with the admin filter before any command is built.
 */
#include "consoleclient/console_admin/fixes.h"

#include <fmt/format.h>

#include <array>
#include <optional>
#include <utility>

#include "consoleclient/console/hmc_identity.h"
#include "consoleclient/session/run_or_wrap.h"
#include "consoleclient/console_admin/admin_filter.h"
#include "consoleclient/readers/parser.h"
#include "consoleclient/readers/text_util.h"

namespace vantrel::console {
namespace {

// `line` trimmed, without the double quotes that open or close a multi-line value.
std::string_view unquotedLine(std::string_view line) {
  // Trimming first lets a quote behind leading blanks be reached; trimming again removes the
  // blanks that sat inside the quotes, as in '  "MF70535 -   iFix ...  "'.
  line = trimSpace(line);
  while (!line.empty() && line.front() == '"') line.remove_prefix(1);
  while (!line.empty() && line.back() == '"') line.remove_suffix(1);
  return trimSpace(line);
}

bool contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// The names of kHMCFixFields, for parseCSVOutput.
const std::vector<std::string>& fixFieldNames() {
  // Built once on first use, and the reference stays valid for the whole program; the order must
  // match kHMCFixFields, since CSV columns are named by position.
  static const std::vector<std::string> kNames = {"label", "instdate", "status",
                                                  "type",  "desc",     "prereq"};
  return kNames;
}

}  // namespace

std::vector<HMCFix> parseHMCFixes(std::string_view output) {
  constexpr std::string_view kSeparator = " - ";
  std::vector<HMCFix> fixes;
  for (const std::string_view raw : splitAll(output, '\n')) {
    const std::string_view line = unquotedLine(raw);
    // Other lines of the version value (Release, Build level, the quoted attribute heads) are
    // skipped here.
    if (!(line.starts_with("MF") || line.starts_with("MH"))) continue;
    const std::size_t at = line.find(kSeparator);
    // A line without the separator, such as "MH01454: Required fix ...", is not read at all.
    if (at == std::string_view::npos) continue;
    HMCFix fix;
    fix.Label = trimSpace(line.substr(0, at));
    // find gives the first separator, so "MH02 - a - b" splits into "MH02" and "a - b".
    fix.Description = trimSpace(line.substr(at + kSeparator.size()));
    fix.Status = "installed";
    // "iFix" anywhere in the description makes it an iFix; every other fix line counts as a
    // service pack, and each one read is marked installed.
    fix.Type = contains(fix.Description, "iFix") ? "iFix" : "ServicePack";
    fixes.push_back(std::move(fix));
  }
  return fixes;
}

std::optional<HMCFix> hmcFixFromListing(std::string_view output) {
  const std::vector<AttributeMap> lines = parseCSVOutput(output, fixFieldNames());
  // A reply such as "No results were found." yields no rows, as the tests show; GetHMCFix turns
  // the nullopt into "fix <label> not found".
  if (lines.empty()) return std::nullopt;
  const AttributeMap& first = lines.front();
  HMCFix fix;
  fix.Label = first.Get("label");
  fix.Description = first.Get("desc");
  fix.Status = first.Get("status");
  fix.Type = first.Get("type");
  // An unreadable date such as "unknown" reads as kZeroTime rather than failing the fix.
  fix.InstallDate = parseHMCTime(first.Get("instdate"));
  // An empty field and "none" both leave Prereqs empty; otherwise "MF70432, MF70400" splits into
  // its two labels.
  if (const std::string_view prereqs = first.Get("prereq"); !prereqs.empty() && prereqs != "none") {
    fix.Prereqs = parseQuotedList(prereqs);
  }
  return fix;
}

std::string fixLevelFromOutput(std::string_view output) {
  // Lines are scanned in order and every mark is tried on each line, so the first line holding any
  // mark wins, whichever mark it is.
  constexpr std::array<std::string_view, 3> kMarks = {"iFix", "PTF", "MH"};
  for (const std::string_view raw : splitAll(output, '\n')) {
    const std::string_view line = trimSpace(raw);
    for (const std::string_view mark : kMarks) {
      if (contains(line, mark)) return std::string(line);
    }
  }
  // With no fix line, the whole trimmed output is returned, newlines included, instead of an
  // error.
  return std::string(trimSpace(output));
}

std::vector<std::string> correctiveServiceFromOutput(std::string_view output) {
  std::vector<std::string> lines;
  for (const std::string_view raw : splitAll(output, '\n')) {
    const std::string_view line = trimSpace(raw);
    // The line is trimmed first, so a "#" behind leading blanks also marks a comment.
    if (line.empty() || line.starts_with('#')) continue;
    lines.emplace_back(line);
  }
  return lines;
}

Result<std::vector<HMCFix>> ListHMCFixes(const Client& client) {
  auto output = runOrWrap(client, "lshmc -V", "failed to list HMC fixes");
  if (!output) return std::unexpected(output.error());
  return parseHMCFixes(*output);
}

Result<HMCFix> GetHMCFix(const Client& client, std::string_view label) {
  const std::string failure = fmt::format("failed to get fix {}", label);
  // A comma or double quote in the label fails here, wrapped in the query's message, and no
  // command reaches the client.
  const Result<std::string> filter = admin::filterArgument("label", "fix label", label);
  if (!filter) return std::unexpected(Error::Wrap(failure, filter.error()));
  auto output = runOrWrap(client, fmt::format("lshmcfs -F {} {}", kHMCFixFields, *filter), failure);
  if (!output) return std::unexpected(output.error());
  std::optional<HMCFix> fix = hmcFixFromListing(*output);
  if (!fix) return std::unexpected(Error::New(fmt::format("fix {} not found", label)));
  return std::move(*fix);
}

Result<std::string> GetHMCFixLevel(const Client& client) {
  auto output = runOrWrap(client, "lshmc -v", "failed to get HMC fix level");
  if (!output) return std::unexpected(output.error());
  return fixLevelFromOutput(*output);
}

Result<std::string> GetHMCBuildLevel(const Client& client) {
  auto version = GetHMCVersion(client);
  if (!version) return std::unexpected(version.error());
  // GetHMCVersion's error passes on unwrapped, so a failure reads "failed to get HMC version:
  // ...".
  return std::move(version->BuildLevel);
}

Result<std::vector<std::string>> ListInstalledCorrectiveServicePackages(const Client& client) {
  auto output = runOrWrap(client, "lshmc -l", "failed to list installed corrective service");
  if (!output) return std::unexpected(output.error());
  return correctiveServiceFromOutput(*output);
}

}  // namespace vantrel::console
