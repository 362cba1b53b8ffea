/*
 * Builds chhwres command lines that change the memory and processors of running partitions, and
 * runs each through runChange with a failure prefix. chhwres and chhwresMove fix the shape of the
 * command. They quote the system and partition names but insert the resource, the operation letter
 * and the trailing options as given. dlparResourcesForLpar and fromTo build the matching prefixes.
 * Most operations differ only in resource, letter and options (-q, --procs, --procunits or -a).
 * DLPARSetUncappedWeight and DLPARSetSharingMode check their input before building a command.
 */
#include "consoleclient/dlpar/dlpar_resources.h"

#include <fmt/format.h>

#include "common/go_format.h"
#include "consoleclient/lpar_changes/attribute_value.h"
#include "consoleclient/lpar_changes/change_command.h"
#include "consoleclient/readers/quote.h"

namespace vantrel::console {
namespace {

// "chhwres -r <resource> -m <system> -o <operation> -p <lpar> <rest>".
std::string chhwres(std::string_view resource, std::string_view system_name,
                    std::string_view operation, std::string_view lpar_name, std::string_view rest) {
  // resource, operation and rest are inserted unquoted. Callers pass fixed words, numbers they
  // formatted themselves, or an operation they have already quoted.
  return fmt::format("chhwres -r {} -m {} -o {} -p {} {}", resource, quoteArg(system_name),
                     operation, quoteArg(lpar_name), rest);
}

// A move: "chhwres -r <resource> -m <system> -o m -p <source> -t <target> <rest>".
std::string chhwresMove(std::string_view resource, std::string_view system_name,
                        std::string_view source_lpar, std::string_view target_lpar,
                        std::string_view rest) {
  return fmt::format("chhwres -r {} -m {} -o m -p {} -t {} {}", resource, quoteArg(system_name),
                     quoteArg(source_lpar), quoteArg(target_lpar), rest);
}

// The argument order is what, partition, system, unlike chhwres. ("add processor", "lp1", "sys1")
// gives "DLPAR add processor failed for lp1 on sys1".
std::string dlparResourcesForLpar(std::string_view what, std::string_view lpar_name,
                                  std::string_view system_name) {
  return fmt::format("DLPAR {} failed for {} on {}", what, lpar_name, system_name);
}

std::string fromTo(std::string_view what, std::string_view source_lpar,
                   std::string_view target_lpar, std::string_view system_name) {
  // ("move memory", "a", "b", "sys1") gives "DLPAR move memory failed from a to b on sys1".
  return fmt::format("DLPAR {} failed from {} to {} on {}", what, source_lpar, target_lpar,
                     system_name);
}

}  // namespace

Status DLPARMoveMemory(const Client& client, std::string_view system_name,
                       std::string_view source_lpar, std::string_view target_lpar,
                       std::int64_t quantity_mb) {
  // A quantity_mb of 1024 ends the line with "-q 1024" after the -p source and -t target.
  return runChange(
      client,
      chhwresMove("mem", system_name, source_lpar, target_lpar, fmt::format("-q {}", quantity_mb)),
      fromTo("move memory", source_lpar, target_lpar, system_name));
}

Status DLPARAddProcessor(const Client& client, std::string_view system_name,
                         std::string_view lpar_name, std::int64_t quantity) {
  // With -q the count is of dedicated processors; the virtual-processor calls use --procs instead.
  return runChange(client,
                   chhwres("proc", system_name, "a", lpar_name, fmt::format("-q {}", quantity)),
                   dlparResourcesForLpar("add processor", lpar_name, system_name));
}

Status DLPARRemoveProcessor(const Client& client, std::string_view system_name,
                            std::string_view lpar_name, std::int64_t quantity) {
  return runChange(client,
                   chhwres("proc", system_name, "r", lpar_name, fmt::format("-q {}", quantity)),
                   dlparResourcesForLpar("remove processor", lpar_name, system_name));
}

Status DLPARMoveProcessor(const Client& client, std::string_view system_name,
                          std::string_view source_lpar, std::string_view target_lpar,
                          std::int64_t quantity) {
  return runChange(
      client,
      chhwresMove("proc", system_name, source_lpar, target_lpar, fmt::format("-q {}", quantity)),
      fromTo("move processor", source_lpar, target_lpar, system_name));
}

Status DLPARMoveProcUnits(const Client& client, std::string_view system_name,
                          std::string_view source_lpar, std::string_view target_lpar,
                          double units) {
  // FormatFixed writes the units with two decimals, so 0.5 is sent as "--procunits 0.50".
  return runChange(client,
                   chhwresMove("proc", system_name, source_lpar, target_lpar,
                               fmt::format("--procunits {}", FormatFixed(units, 2))),
                   fromTo("move proc units", source_lpar, target_lpar, system_name));
}

Status DLPARAddVirtualProcs(const Client& client, std::string_view system_name,
                            std::string_view lpar_name, std::int64_t quantity) {
  // --procs, rather than -q, makes the quantity a number of virtual processors.
  return runChange(
      client, chhwres("proc", system_name, "a", lpar_name, fmt::format("--procs {}", quantity)),
      dlparResourcesForLpar("add virtual procs", lpar_name, system_name));
}

Status DLPARRemoveVirtualProcs(const Client& client, std::string_view system_name,
                               std::string_view lpar_name, std::int64_t quantity) {
  return runChange(
      client, chhwres("proc", system_name, "r", lpar_name, fmt::format("--procs {}", quantity)),
      dlparResourcesForLpar("remove virtual procs", lpar_name, system_name));
}

Status DLPARModifyProcConfig(const Client& client, std::string_view system_name,
                             std::string_view lpar_name, const DLPAROperation& operation,
                             double proc_units, std::int64_t virtual_procs) {
  // The operation letter comes from the caller, so it is quoted, unlike the fixed letters in the
  // other calls. Units and virtual processors go in one command, so both change together or the
  // whole command fails.
  return runChange(
      client,
      chhwres("proc", system_name, quoteArg(operation), lpar_name,
              fmt::format("--procunits {} --procs {}", FormatFixed(proc_units, 2), virtual_procs)),
      dlparResourcesForLpar("modify proc config", lpar_name, system_name));
}

Status DLPARSetUncappedWeight(const Client& client, std::string_view system_name,
                              std::string_view lpar_name, std::int64_t weight) {
  // The range is checked before a command is built. For example, -1 or 256 returns this error
  // without contacting the console.
  if (weight < 0 || weight > 255) {
    return std::unexpected(Error::New("uncapped weight must be between 0 and 255"));
  }
  // The attribute sits inside double quotes as -a "uncap_weight=N". N is an integer already
  // checked to be 0..255, so it needs no escaping.
  return runChange(
      client,
      chhwres("proc", system_name, "s", lpar_name, fmt::format("-a \"uncap_weight={}\"", weight)),
      dlparResourcesForLpar("set uncapped weight", lpar_name, system_name));
}

Status DLPARSetSharingMode(const Client& client, std::string_view system_name,
                           std::string_view lpar_name, std::string_view sharing_mode) {
  // attributeListValue turns the mode into a value for the -a list. When it refuses the mode,
  // command keeps that error and is passed to runChange as it is, and no command line is built.
  Result<std::string> command = attributeListValue("sharing_mode", sharing_mode);
  if (command) {
    // On success, *command holds the checked value, and the full command line replaces it.
    command = chhwres("proc", system_name, "s", lpar_name,
                      fmt::format("-a \"sharing_mode={}\"", *command));
  }
  return runChange(client, command,
                   dlparResourcesForLpar("set sharing mode", lpar_name, system_name));
}

}  // namespace vantrel::console
