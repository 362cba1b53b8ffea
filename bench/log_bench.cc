// What the provider's log costs. With logging off (Terraform's default) a log call is one
// pointer test, and a console command costs the same with or without the logger; at TRACE
// every command writes two lines. Compare BM_ConsoleCommand/0 (off) with /1 (TRACE to a
// sink that drops the lines) and the nanoseconds of BM_LogCall.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "common/log.h"
#include "consoleclient/session/client.h"
#include "example_console.h"

namespace {

using vantrel::Env;
using vantrel::Logger;
using vantrel::LogLevel;

// Counts the lines instead of writing them, so that the figure is the logging's own work.
Logger CountingLogger(LogLevel level, std::size_t& lines) {
  return Logger(level, [&lines](std::string_view) { ++lines; }, Env::Default());
}

// A disabled call with the fields a console command's line carries, and an enabled one.
void BM_LogCall(benchmark::State& state) {
  std::size_t lines = 0;
  const Logger log =
      CountingLogger(state.range(0) == 0 ? LogLevel::kOff : LogLevel::kDebug, lines);
  const std::string command = "lssyscfg -r lpar -m Server-9009-22A-SN78C3200 -F name,lpar_id";
  for (auto _ : state) {
    log.Debug("console command", {{"command", command},
                                  {"channel", 7},
                                  {"duration", std::chrono::milliseconds(12)},
                                  {"exit_status", 0},
                                  {"output_bytes", 4096},
                                  {"outcome", "ok"}});
  }
  benchmark::DoNotOptimize(lines);
  state.SetLabel(state.range(0) == 0 ? "off" : "debug");
}
BENCHMARK(BM_LogCall)->Arg(0)->Arg(1);

// One command over SSH against the simulated console (no latency), logger off or at TRACE.
void BM_ConsoleCommand(benchmark::State& state) {
  const auto server = vantrel::bench::StartExampleConsole();
  if (!server) {
    state.SkipWithError("the simulated console did not start");
    return;
  }
  std::size_t lines = 0;
  const auto config = vantrel::bench::ConfigFor(*server);
  config->Log = CountingLogger(state.range(0) == 0 ? LogLevel::kOff : LogLevel::kTrace, lines);
  auto client = vantrel::console::NewClient(config);
  if (!client || !(*client)->Connect()) {
    state.SkipWithError("could not connect");
    return;
  }
  for (auto _ : state) {
    if (!(*client)->Run("lssyscfg -r sys -F name,state")) state.SkipWithError("command failed");
  }
  state.SetLabel(state.range(0) == 0 ? "off" : "trace");
  state.counters["log_lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_ConsoleCommand)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
