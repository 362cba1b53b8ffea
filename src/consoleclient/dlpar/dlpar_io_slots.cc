/*
 * Assigns, releases and moves physical I/O slots of running partitions. Each call builds one
 * chhwres command and hands it to runChange together with a failure prefix. Only the command's
 * arguments go through quoteArg; the prefix keeps the raw names because it only describes the
 * failure.
 */
#include "consoleclient/dlpar/dlpar_io_slots.h"

#include <fmt/format.h>

#include "consoleclient/lpar_changes/change_command.h"
#include "consoleclient/readers/quote.h"

namespace vantrel::console {

Status DLPARAddIOSlot(const Client& client, std::string_view system_name,
                      std::string_view lpar_name, std::string_view drc_index) {
  // The operation letter selects the change: a here, r for a removal, and m for a move.
  return runChange(client,
                   fmt::format("chhwres -r io -m {} -o a -p {} -l {}", quoteArg(system_name),
                               quoteArg(lpar_name), quoteArg(drc_index)),
                   fmt::format("DLPAR add I/O slot failed for {} on {}", lpar_name, system_name));
}

Status DLPARRemoveIOSlot(const Client& client, std::string_view system_name,
                         std::string_view lpar_name, std::string_view drc_index) {
  return runChange(
      client,
      fmt::format("chhwres -r io -m {} -o r -p {} -l {}", quoteArg(system_name),
                  quoteArg(lpar_name), quoteArg(drc_index)),
      fmt::format("DLPAR remove I/O slot failed for {} on {}", lpar_name, system_name));
}

Status DLPARMoveIOSlot(const Client& client, std::string_view system_name,
                       std::string_view source_lpar, std::string_view target_lpar,
                       std::string_view drc_index) {
  // The move names both partitions in one command, with -p for the source and -t for the target.
  // It is therefore a single console operation and not a removal followed by an addition.
  return runChange(client,
                   fmt::format("chhwres -r io -m {} -o m -p {} -t {} -l {}", quoteArg(system_name),
                               quoteArg(source_lpar), quoteArg(target_lpar), quoteArg(drc_index)),
                   fmt::format("DLPAR move I/O slot failed from {} to {} on {}", source_lpar,
                               target_lpar, system_name));
}

}  // namespace vantrel::console
