#ifndef VANTREL_HMCSIM_COMMANDS_CONSOLE_TEST_FIXTURE_H_
#define VANTREL_HMCSIM_COMMANDS_CONSOLE_TEST_FIXTURE_H_

// Consoles over the small test worlds, for the tests of the console commands.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "hmcsim/console/console.h"
#include "hmcsim/testing/test_worlds.h"
#include "hmcsim/world/world.h"

namespace vantrel::hmcsim::testing {

inline World LoadTestWorld(const std::string& json, StateDurations durations = {}) {
  auto data = ParseWorld(json);
  EXPECT_TRUE(data.has_value()) << data.error();
  return World(data.value_or(WorldData{}), durations);
}

// Runs lines against a fresh copy of a world (kSystemsWorldJson unless told otherwise), whose
// partitions take `durations` to start and stop.
class ConsoleTest : public ::testing::Test {
 protected:
  explicit ConsoleTest(const std::string& world_json = kSystemsWorldJson,
                       StateDurations durations = {})
      : world_(LoadTestWorld(world_json, durations)) {}

  [[nodiscard]] shell::Outcome Run(const std::string& line) const { return console_.Execute(line); }
  // The output of a line that must succeed.
  [[nodiscard]] std::string Out(const std::string& line) const {
    const shell::Outcome outcome = Run(line);
    EXPECT_EQ(outcome.status, 0) << line << "\n" << outcome.out << outcome.err;
    return outcome.out;
  }

  World world_;
  Console console_{world_, "hscroot"};
};

// The small two-system world.
class SystemsConsoleTest : public ConsoleTest {};

// The world with partitions, profiles and adapters.
class PartitionsConsoleTest : public ConsoleTest {
 protected:
  PartitionsConsoleTest() : ConsoleTest(kPartitionsWorldJson) {}
};

// Partitions that take an hour to start and to stop: a state in passing stays for the whole
// test.
inline constexpr StateDurations kStatesStay{.activation = std::chrono::hours(1),
                                            .shutdown = std::chrono::hours(1)};
// Partitions that start and stop within milliseconds, for tests that wait for the end.
inline constexpr StateDurations kStatesPass{.activation = std::chrono::milliseconds(20),
                                            .shutdown = std::chrono::milliseconds(20)};

// A console over kLifecycleWorldJson whose partitions take `durations` to start and stop,
// with the readings the tests of starts, stops and dynamic changes make through listings.
class LifecycleConsole {
 public:
  explicit LifecycleConsole(StateDurations durations)
      : world_(LoadTestWorld(kLifecycleWorldJson, durations)) {}

  [[nodiscard]] shell::Outcome Run(const std::string& line) const { return console_.Execute(line); }
  // The output of a line that must succeed.
  [[nodiscard]] std::string Out(const std::string& line) const {
    const shell::Outcome outcome = Run(line);
    EXPECT_EQ(outcome.status, 0) << line << "\n" << outcome.out << outcome.err;
    return outcome.out;
  }
  // One attribute of a partition of sys1 as lssyscfg prints it, without the line end.
  [[nodiscard]] std::string Attribute(const std::string& partition,
                                      const std::string& attribute) const {
    std::string value =
        Out("lssyscfg -r lpar -m sys1 --filter \"lpar_names=" + partition + "\" -F " + attribute);
    if (value.ends_with('\n')) value.pop_back();
    return value;
  }
  [[nodiscard]] std::string State(const std::string& partition) const {
    return Attribute(partition, "state");
  }
  // Polls until the partition is in `state`, within a bound generous enough for a loaded
  // machine; false when it never got there.
  [[nodiscard]] bool AwaitState(const std::string& partition, const std::string& state) const {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (State(partition) != state) {
      if (std::chrono::steady_clock::now() > give_up) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  // sys1's free memory and processing units: "8192 2.0".
  [[nodiscard]] std::string Pool() const {
    return Trimmed(Out("lshwres -r mem -m sys1 --level sys -F curr_avail_sys_mem")) + " " +
           Trimmed(Out("lshwres -r proc -m sys1 --level sys -F curr_avail_sys_proc_units"));
  }
  // The memory and processing units a partition of sys1 holds now: "4096 0.5".
  [[nodiscard]] std::string Held(const std::string& partition) const {
    const std::string filter = " --filter \"lpar_names=" + partition + "\"";
    return Trimmed(Out("lshwres -r mem -m sys1 --level lpar" + filter + " -F curr_mem")) + " " +
           Trimmed(Out("lshwres -r proc -m sys1 --level lpar" + filter + " -F curr_proc_units"));
  }
  // Everything a refused line could have changed on sys1.
  [[nodiscard]] std::string Everything() const {
    return Out("lssyscfg -r lpar -m sys1") + Out("lssyscfg -r prof -m sys1") +
           Out("lshwres -r mem -m sys1 --level lpar") +
           Out("lshwres -r proc -m sys1 --level lpar") + Pool() +
           Out("lshwres -r io -m sys1 --rsubtype slot -F drc_index,lpar_id");
  }

 private:
  static std::string Trimmed(std::string text) {
    while (text.ends_with('\n')) text.pop_back();
    return text;
  }

  World world_;
  Console console_{world_, "hscroot"};
};

}  // namespace vantrel::hmcsim::testing

#endif  // VANTREL_HMCSIM_COMMANDS_CONSOLE_TEST_FIXTURE_H_
