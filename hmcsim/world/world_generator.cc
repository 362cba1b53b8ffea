/*
 * Builds a synthetic world as JSON text for benchmarks. GeneratedWorldJson asks GeneratedPartition
 * for IDs 1 through partition_count in order, places that array under a single managed system
 * beside a fixed console, and serialises the whole tree with dump(). Each partition is derived
 * from its ID alone: the lowest vios_count IDs become Virtual I/O Servers, and the rest are client
 * partitions.
 */
#include "hmcsim/world/world_generator.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace vantrel::hmcsim {
namespace {

using Json = nlohmann::json;

Json GeneratedPartition(int id, int vios_count) {
  // IDs 1 to vios_count are servers; with the default vios_count of 2, ID 3 is the first client
  // partition.
  const bool vios = id <= vios_count;
  // The {:04} pads client names to four digits, so ID 3 gives lpar0003 and ID 1000 gives lpar1000.
  const std::string name = vios ? fmt::format("vios{}", id) : fmt::format("lpar{:04}", id);
  // Servers always run; a client whose ID is a multiple of 3 (3, 6, 9, ...) is left Not Activated
  // and gets no os_version or rmc_ipaddr.
  const bool running = vios || id % 3 != 0;
  const Json ethernet = {{"slot", 2}, {"port_vlan_id", 1}};
  Json profile = {{"name", "default"},
                  {"memory", {{"min_mb", 2048}, {"desired_mb", 8192}, {"max_mb", 16384}}},
                  {"processors", {{"desired_proc_units", 0.5}, {"desired_procs", 2}}},
                  {"virtual_adapters", {{"eth", Json::array({ethernet})}}}};
  Json partition = {{"name", name},
                    {"lpar_id", id},
                    {"lpar_env", vios ? "vioserver" : "aixlinux"},
                    {"state", running ? "Running" : "Not Activated"},
                    {"profiles", Json::array({profile})}};
  if (running) {
    // Even client IDs report AIX, odd ones Linux.
    partition["os_version"] = vios ? "VIOS 3.1.4.21" : (id % 2 == 0 ? "AIX 7.3 7300-02-01-2345"
                                                                     : "Linux/Red Hat 5.14.0 9.2");
    // The three low bytes of the ID make the address, e.g. ID 1000 (0x3E8) gives 10.0.3.232.
    partition["rmc_ipaddr"] = fmt::format("10.{}.{}.{}", (id >> 16) & 255, (id >> 8) & 255,
                                          id & 255);
  }
  return partition;
}

}  // namespace

std::string GeneratedWorldJson(int partition_count, int vios_count) {
  Json partitions = Json::array();
  for (int id = 1; id <= partition_count; ++id) {
    partitions.push_back(GeneratedPartition(id, vios_count));
  }
  const Json world = {
      {"console",
       {{"hostname", "hmcbench"},
        {"serial_num", "BENCH01"},
        {"type_model", "7063-CR2"},
        {"version",
         {{"version", "10"}, {"release", "3"}, {"build_level", "2306080311"},
          {"base_version", "V10R3"}}}}},
      {"managed_systems",
       Json::array({{{"name", "bench-sys"},
                     {"type_model", "9080-HEX"},
                     {"serial_num", "13BENCH"},
                     {"max_lpars", partition_count + 40},
                     {"processors", {{"installed_units", 1920}}},
                     {"memory", {{"installed_mb", 64 * 1024 * 1024}}},
                     {"virtual_io", {{"mac_prefix", "0x4e2a00"}}},
                     {"partitions", partitions}}})}};
  return world.dump();
}

}  // namespace vantrel::hmcsim
