// systems and lpars: the managed systems and their partitions.

#include <nlohmann/json.hpp>

#include "cli/cli_commands.h"
#include "consoleclient/lpar/lpar_queries.h"
#include "consoleclient/system/managed_systems.h"

namespace vantrel::cli {

// Takes no operands. The table shows name, state, MTMS and address, while each JSON object also
// splits out machine type, model and serial number. Rows and array are filled in one pass, so both
// keep the order ListManagedSystems returns.
Result<Output> RunSystems(const CommandContext &context,
                          const std::vector<std::string> &) {
  const auto systems = console::ListManagedSystems(context.client);
  if (!systems)
    return std::unexpected(systems.error());
  std::vector<std::vector<std::string>> rows;
  nlohmann::ordered_json json = nlohmann::ordered_json::array();
  for (const console::ManagedSystem &system : *systems) {
    rows.push_back({system.Name, system.State, system.MTMS, system.IPAddress});
    json.push_back({{"name", system.Name},
                    {"state", system.State},
                    {"mtms", system.MTMS},
                    {"machine_type", system.MachineType},
                    {"model", system.Model},
                    {"serial_number", system.SerialNumber},
                    {"ip_address", system.IPAddress}});
  }
  // Each row has a cell for every header, so renderTable pads all four columns.
  return Output{renderTable({"NAME", "STATE", "MTMS", "IP ADDRESS"}, rows),
                json.dump(2) + "\n"};
}

// Lists the partitions of the single SYSTEM operand; an unknown system comes back as the error
// from ListLPARs. The ID is converted to text for the table but stays a number in JSON. The RMC
// state and address appear in JSON only.
Result<Output> RunLPARs(const CommandContext &context,
                        const std::vector<std::string> &operands) {
  const auto lpars = console::ListLPARs(context.client, operands.at(0));
  if (!lpars)
    return std::unexpected(lpars.error());
  std::vector<std::vector<std::string>> rows;
  nlohmann::ordered_json json = nlohmann::ordered_json::array();
  for (const console::LPAR &lpar : *lpars) {
    rows.push_back({lpar.Name, std::to_string(lpar.ID), lpar.State,
                    lpar.Environment, lpar.OSVersion});
    json.push_back({{"name", lpar.Name},
                    {"id", lpar.ID},
                    {"state", lpar.State},
                    {"environment", lpar.Environment},
                    {"os_version", lpar.OSVersion},
                    {"rmc_state", lpar.RMCState},
                    {"rmc_ip_address", lpar.RMCIPAddress}});
  }
  return Output{
      renderTable({"NAME", "ID", "STATE", "ENVIRONMENT", "OS VERSION"}, rows),
      json.dump(2) + "\n"};
}

} // namespace vantrel::cli
