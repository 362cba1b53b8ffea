/*
 * Parses the shared part of a chhwres line into a DlparRequest and resolves the two partitions of
 * a move. ReadDlparRequest reads -m, then -o, then the source partition, and for a move only,
 * exactly one target from -t or --tid. Each refusal it gives is a usage error built from the
 * caller's usage text. ReadVirtualSlot reads a bounded -s number. FindMovePartitions needs a
 * request that ReadDlparRequest built for a move, because only then is its target set.
 */
#include "hmcsim/commands/dlpar/dlpar_request.h"

#include <fmt/format.h>

#include "hmcsim/commands/config_values.h"

namespace vantrel::hmcsim::commands {

std::expected<DlparRequest, shell::Outcome> ReadDlparRequest(const HmcArguments& arguments,
                                                             std::string_view operations,
                                                             std::string_view usage) {
  DlparRequest request;
  const auto system = arguments.Value("-m");
  if (!system) return std::unexpected(UsageError("A required option is missing: -m", usage));
  request.system = *system;
  const auto operation = arguments.Value("-o");
  if (!operation) return std::unexpected(UsageError("A required option is missing: -o", usage));
  // The value must be a single letter that appears in `operations`. With "arm", "r" passes, "ar"
  // fails on size even though it is a substring of "arm", "x" fails the search, and an empty value
  // fails on size.
  if (operation->size() != 1 || operations.find(*operation) == std::string_view::npos) {
    return std::unexpected(
        UsageError(fmt::format("An invalid operation was entered: {}", *operation), usage));
  }
  request.operation = *operation;
  // The source partition is read by the shared partition reader, and its error Outcome is returned
  // unchanged.
  auto partition = ReadPartitionTarget(arguments, "-p", usage);
  if (!partition) return std::unexpected(partition.error());
  request.partition = *partition;

  const auto name = arguments.Value("-t");
  const auto id_text = arguments.Value("--tid");
  const bool move = request.operation == "m";
  // -t or --tid on a line that is not a move is refused rather than ignored, so "-o a -t db" is a
  // usage error.
  if (!move && (name || id_text)) {
    return std::unexpected(UsageError("The -t and --tid options are only valid with -o m.", usage));
  }
  // For every operation but a move, `target` stays empty.
  if (!move) return request;
  if (name && id_text) {
    return std::unexpected(UsageError("The -t and --tid options cannot both be specified.", usage));
  }
  if (!name && !id_text) {
    return std::unexpected(UsageError("A required option is missing: -t or --tid", usage));
  }
  // The name comes from -t as given. The id stays empty unless --tid is present.
  PartitionTarget target{.name = name, .id = std::nullopt};
  if (id_text) {
    // --tid reads as --id does.
    HmcArguments as_id;
    // as_id holds nothing but --id, so the read rests on the --tid text alone. Only the resulting
    // id is kept, and a bad number is refused with the same usage error an --id would get.
    as_id.values.emplace("--id", *id_text);
    auto read = ReadPartitionTarget(as_id, "-p", usage);
    if (!read) return std::unexpected(read.error());
    target.id = read->id;
  }
  request.target = target;
  return request;
}

std::expected<int, shell::Outcome> ReadVirtualSlot(const HmcArguments& arguments,
                                                   std::string_view usage) {
  const auto text = arguments.Value("-s");
  if (!text) return std::unexpected(UsageError("A required option is missing: -s", usage));
  // Text that is not a number, or is outside 0..65535, is refused with the text as typed; for
  // example, "70000" is refused.
  const auto slot = ReadInteger(*text, 0, 65535);
  if (!slot) {
    return std::unexpected(
        UsageError(fmt::format("An invalid virtual slot number was entered: {}", *text), usage));
  }
  // The bounds fit in an int, so the cast keeps the value.
  return static_cast<int>(*slot);
}

std::expected<std::pair<Partition*, Partition*>, std::string> FindMovePartitions(
    ManagedSystem& system, const DlparRequest& request) {
  // The source is looked up first, so when both partitions are missing the message names the
  // source.
  auto from = FindTarget(system, request.partition);
  if (!from) return std::unexpected(from.error());
  // Callers pass a move request, whose target ReadDlparRequest always sets.
  auto to = FindTarget(system, request.target.value_or(PartitionTarget{}));
  if (!to) return std::unexpected(to.error());
  // The console's wording for this refusal is not known from any capture; it is ours.
  if (*from == *to) {
    return std::unexpected(
        fmt::format("HSCL2939 Partition {} cannot be both the source and the target of a move.",
                    (*from)->name));
  }
  return std::pair{*from, *to};
}

}  // namespace vantrel::hmcsim::commands
