#ifndef VANTREL_HMCSIM_WORLD_WORLD_GENERATOR_H_
#define VANTREL_HMCSIM_WORLD_WORLD_GENERATOR_H_

// Worlds made in code rather than read from a file: big estates for benchmarks.

#include <string>

namespace vantrel::hmcsim {

// A world (as JSON text, for ServerOptions::world_json) with one console and one running
// managed system, "bench-sys", holding `partition_count` partitions: `vios_count` Virtual I/O
// Servers "vios1", "vios2", ... (as far as the count allows), then AIX and Linux partitions
// "lpar0003", "lpar0004", ... numbered by their IDs, every third one not activated. Each
// has a profile "default" with one virtual Ethernet adapter in slot 2.
[[nodiscard]] std::string GeneratedWorldJson(int partition_count, int vios_count = 2);

}  // namespace vantrel::hmcsim

#endif  // VANTREL_HMCSIM_WORLD_WORLD_GENERATOR_H_
