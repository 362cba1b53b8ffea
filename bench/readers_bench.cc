// Throughput of the console output readers on a large partition listing, the biggest
// output the provider reads in one go (lssyscfg -r lpar on a well-filled system), and of
// looking attributes up in what they return.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "consoleclient/readers/parser.h"

namespace {

using vantrel::console::AttributeMap;
using vantrel::console::parseCSVOutput;
using vantrel::console::parseMultipleObjects;

constexpr int kPartitions = 5000;

// The attributes of one partition as lssyscfg -r lpar prints them, in its order. Values
// holding commas are quoted by the caller according to the output form.
std::vector<std::pair<std::string, std::string>> partitionAttributes(int i) {
  const std::string id = std::to_string(i + 1);
  const bool vios = i % 50 == 0;
  const bool running = i % 3 != 0;
  return {
      {"name", (vios ? "vios" : "lpar") + std::string(5 - id.size(), '0') + id},
      {"lpar_id", id},
      {"lpar_env", vios ? "vioserver" : "aixlinux"},
      {"state", running ? "Running" : "Not Activated"},
      {"resource_config", "1"},
      {"os_version", running ? "AIX 7.2 7200-05-03-2148" : "Unknown"},
      {"logical_serial_num", "78C3200" + id},
      {"default_profile", "normal"},
      {"curr_profile", running ? "normal" : ""},
      {"work_group_id", "none"},
      {"shared_proc_pool_util_auth", "0"},
      {"allow_perf_collection", "0"},
      {"power_ctrl_lpar_ids", i % 4 == 0 ? "1,2" : "none"},
      {"boot_mode", "norm"},
      {"lpar_keylock", "norm"},
      {"auto_start", "0"},
      {"redundant_err_path_reporting", "0"},
      {"rmc_state", running ? "active" : "inactive"},
      {"rmc_ipaddr",
       running ? "10.20." + std::to_string(i / 250) + "." + std::to_string(i % 250) : ""},
      {"time_ref", "0"},
      {"lpar_avail_priority", "127"},
      {"desired_lpar_proc_compat_mode", "default"},
      {"curr_lpar_proc_compat_mode", "POWER9"},
      {"sync_curr_profile", "1"},
      {"affinity_group_id", "none"},
      {"vtpm_enabled", "0"},
      {"migr_storage_vios_data_status", "Unavailable"},
      {"migr_storage_vios_data_timestamp", "Unavailable"},
      {"powervm_mgmt_capable", "0"},
      {"pend_secure_boot", "0"},
      {"curr_secure_boot", "0"},
      {"keystore_kbytes", "0"},
      {"linux_dynamic_key_secure_boot", "0"},
      {"virtual_serial_num", "none"},
      {"remote_restart_capable", "0"},
      {"simplified_remote_restart_capable", "1"},
      {"remote_restart_status", "Remote Restartable"},
      {"suspend_capable", "0"},
      {"msp", vios ? "1" : "0"},
      {"description", i % 5 == 0 ? "Payroll, batch window 02:00" : "Web tier"},
  };
}

// The whole listing in attribute form (name=value pairs) or, with `field_form`, in the form
// that -F name,lpar_id,... prints.
std::string makeListing(bool field_form) {
  std::string text;
  for (int i = 0; i < kPartitions; ++i) {
    bool first = true;
    for (const auto& [name, value] : partitionAttributes(i)) {
      if (!first) text.push_back(',');
      first = false;
      const bool quoted = value.find(',') != std::string::npos;
      if (quoted) text.push_back('"');
      if (!field_form) text.append(name).push_back('=');
      text.append(value);
      if (quoted) text.push_back('"');
    }
    text.push_back('\n');
  }
  return text;
}

std::vector<std::string> fieldNames() {
  std::vector<std::string> names;
  for (auto& attribute : partitionAttributes(0)) names.push_back(std::move(attribute.first));
  return names;
}

void BM_ParseMultipleObjects(benchmark::State& state) {
  const std::string text = makeListing(false);
  for (auto _ : state) {
    auto objects = parseMultipleObjects(text);
    benchmark::DoNotOptimize(objects);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ParseMultipleObjects)->Unit(benchmark::kMillisecond);

void BM_ParseCSVOutput(benchmark::State& state) {
  const std::string text = makeListing(true);
  const std::vector<std::string> names = fieldNames();
  for (auto _ : state) {
    auto objects = parseCSVOutput(text, names);
    benchmark::DoNotOptimize(objects);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ParseCSVOutput)->Unit(benchmark::kMillisecond);

// Reading every attribute of every object back by name, as the code that turns a listing
// into resources does; counts lookups per second.
void BM_LookUpEveryAttribute(benchmark::State& state) {
  const std::vector<AttributeMap> objects = parseMultipleObjects(makeListing(false));
  const std::vector<std::string> names = fieldNames();
  for (auto _ : state) {
    std::size_t bytes = 0;
    for (const AttributeMap& object : objects) {
      for (const std::string& name : names) bytes += object.Get(name).size();
    }
    benchmark::DoNotOptimize(bytes);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(objects.size() * names.size()));
}
BENCHMARK(BM_LookUpEveryAttribute)->Unit(benchmark::kMillisecond);

}  // namespace
