#ifndef VANTREL_HMCSIM_COMMANDS_CONSOLE_TEST_FIXTURE_H_
#define VANTREL_HMCSIM_COMMANDS_CONSOLE_TEST_FIXTURE_H_

// Consoles over the small test worlds, for the tests of the console commands.

#include <gtest/gtest.h>

#include <string>

#include "hmcsim/console.h"
#include "hmcsim/test_worlds.h"
#include "hmcsim/world.h"

namespace vantrel::hmcsim::testing {

inline World LoadTestWorld(const std::string& json) {
  auto data = ParseWorld(json);
  EXPECT_TRUE(data.has_value()) << data.error();
  return World(data.value_or(WorldData{}));
}

// Runs lines against a fresh copy of a world (kSystemsWorldJson unless told otherwise).
class ConsoleTest : public ::testing::Test {
 protected:
  explicit ConsoleTest(const std::string& world_json = kSystemsWorldJson)
      : world_(LoadTestWorld(world_json)) {}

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

}  // namespace vantrel::hmcsim::testing

#endif  // VANTREL_HMCSIM_COMMANDS_CONSOLE_TEST_FIXTURE_H_
