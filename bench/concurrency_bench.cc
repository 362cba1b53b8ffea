// Commands started at once over one connection against the simulated console with a fixed
// latency per command. With channels running side by side, 10 commands should take about
// as long as one; 32 queue behind the 10-channel limit and take about four rounds.

#include <benchmark/benchmark.h>

#include <chrono>
#include <future>
#include <vector>

#include "consoleclient/session/client.h"
#include "example_console.h"
#include "hmcsim/ssh/server.h"

namespace {

using vantrel::console::Client;

constexpr auto kLatency = std::chrono::milliseconds(100);

struct Setup {
  std::unique_ptr<vantrel::hmcsim::Server> server;
  std::unique_ptr<Client> client;
};

Setup& Shared() {
  static Setup setup = [] {
    Setup s;
    s.server = vantrel::bench::StartExampleConsole();
    if (!s.server) std::abort();
    s.server->SetLatency(kLatency);
    auto client = vantrel::console::NewClient(vantrel::bench::ConfigFor(*s.server));
    if (!client || !(*client)->Connect()) std::abort();
    s.client = std::move(*client);
    return s;
  }();
  return setup;
}

void BM_ConcurrentCommands(benchmark::State& state) {
  Client& client = *Shared().client;
  const auto count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    std::vector<std::future<bool>> runs;
    runs.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
      runs.push_back(std::async(std::launch::async, [&client] {
        return client.Run("lshmc -V").has_value();
      }));
    }
    for (auto& run : runs) {
      if (!run.get()) state.SkipWithError("a command failed");
    }
  }
  state.counters["commands"] = static_cast<double>(count);
}
BENCHMARK(BM_ConcurrentCommands)->Arg(1)->Arg(10)->Arg(32)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
