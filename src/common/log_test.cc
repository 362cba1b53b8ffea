/*
 * Checks level parsing and the precedence of the two environment variables. Lines are parsed back
 * with nlohmann::json to check their shape and escaping. The tests also cover filtering by level
 * and the UTF-8-aware capping of long text.
 */
#include "common/log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "fake_env.h"

namespace vantrel {
namespace {

using ::testing::HasSubstr;

// Case does not matter, and unknown words such as "loud" mean trace, not off.
TEST(LogLevelTest, ReadsTerraformsLevelNames) {
  const struct {
    std::string text;
    LogLevel want;
  } cases[] = {
      {"", LogLevel::kOff},        {"off", LogLevel::kOff},    {"TRACE", LogLevel::kTrace},
      {"debug", LogLevel::kDebug}, {"Info", LogLevel::kInfo},  {"WARN", LogLevel::kWarn},
      {"ERROR", LogLevel::kError}, {"JSON", LogLevel::kTrace}, {"loud", LogLevel::kTrace},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseLogLevel(c.text), c.want) << c.text;
}

// The empty-provider case shows that an empty TF_LOG_PROVIDER defers to TF_LOG rather than turning
// logging off.
TEST(LogLevelTest, ProviderVariableWinsOverTheGeneralOne) {
  const struct {
    std::map<std::string, std::string> variables;
    LogLevel want;
  } cases[] = {
      {{}, LogLevel::kOff},
      {{{"TF_LOG", "DEBUG"}}, LogLevel::kDebug},
      {{{"TF_LOG", "DEBUG"}, {"TF_LOG_PROVIDER", "ERROR"}}, LogLevel::kError},
      {{{"TF_LOG", "TRACE"}, {"TF_LOG_PROVIDER", "off"}}, LogLevel::kOff},
      {{{"TF_LOG", "INFO"}, {"TF_LOG_PROVIDER", ""}}, LogLevel::kInfo},
      {{{"TF_LOG_PROVIDER", "trace"}}, LogLevel::kTrace},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LogLevelFromEnvironment(testing::FakeEnv(c.variables)), c.want);
  }
}

// A logger whose lines land in `lines`.
Logger CapturingLogger(LogLevel level, std::vector<std::string>& lines) {
  // The clock comes from Env::Default(), so timestamps are real and only their shape can be
  // checked.
  return Logger(
      level, [&lines](std::string_view line) { lines.emplace_back(line); }, Env::Default());
}

TEST(LoggerTest, WritesOneHclogJSONObjectPerLine) {
  std::vector<std::string> lines;
  const Logger log = CapturingLogger(LogLevel::kTrace, lines).Named("console");
  // One field of each value kind. The command holds a quote and a newline, and "control" holds the
  // byte 0x01, all of which must be escaped.
  log.Debug("console command", {{"command", "lssyscfg -r sys -F \"name\"\n"},
                                {"exit_status", 1},
                                {"duration", std::chrono::milliseconds(1500)},
                                {"lost", false},
                                {"share", 0.25},
                                {"control", std::string_view("a\x01z", 3)}});
  ASSERT_EQ(lines.size(), 1u);
  ASSERT_TRUE(lines[0].ends_with("}\n"));
  // The only newline is the final one, so the newline inside the command was escaped rather than
  // written raw.
  EXPECT_EQ(lines[0].find('\n'), lines[0].size() - 1) << "one physical line";
  const auto entry = nlohmann::json::parse(lines[0]);
  EXPECT_EQ(entry["@level"], "debug");
  EXPECT_EQ(entry["@message"], "console command");
  EXPECT_EQ(entry["@module"], "vantrel.console");
  EXPECT_EQ(entry["command"], "lssyscfg -r sys -F \"name\"\n");
  EXPECT_EQ(entry["exit_status"], 1);
  // 1500 milliseconds must come out as Go's "1.5s", not as a count.
  EXPECT_EQ(entry["duration"], "1.5s");
  EXPECT_EQ(entry["lost"], false);
  EXPECT_EQ(entry["share"], 0.25);
  EXPECT_EQ(entry["control"], std::string("a\x01z", 3));
  // Terraform drops a line whose timestamp does not parse as 2006-01-02T15:04:05.000000Z07:00.
  EXPECT_THAT(entry["@timestamp"].get<std::string>(),
              ::testing::MatchesRegex("[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}"
                                      "\\.[0-9]{6}Z"));
}

TEST(LoggerTest, WritesOnlyAtItsLevelAndAbove) {
  std::vector<std::string> lines;
  // At warn, the trace, debug and info calls below write nothing.
  const Logger log = CapturingLogger(LogLevel::kWarn, lines);
  log.Trace("t");
  log.Debug("d");
  log.Info("i");
  log.Warn("w");
  log.Error("e");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_THAT(lines[0], HasSubstr(R"("@level":"warn")"));
  EXPECT_THAT(lines[1], HasSubstr(R"("@level":"error")"));
  EXPECT_FALSE(log.Enabled(LogLevel::kInfo));
  EXPECT_TRUE(log.Enabled(LogLevel::kError));

  std::vector<std::string> none;
  // Both the default-made logger and a kOff logger have no shared state, so nothing reaches the
  // sink.
  for (const Logger& silent : {Logger(), CapturingLogger(LogLevel::kOff, none)}) {
    EXPECT_FALSE(silent.Enabled(LogLevel::kError));
    silent.Error("nothing");
  }
  EXPECT_TRUE(none.empty());
}

TEST(LoggerTest, CapsLongTextWithoutSplittingACharacter) {
  EXPECT_EQ(CappedForLog("short", 10), "short");
  EXPECT_EQ(CappedForLog("abcdefghij", 4), "abcd… (6 more bytes)");
  // "zażółć": the cut at byte 3 would fall inside "ż" (2 bytes from byte 2).
  EXPECT_EQ(CappedForLog("zażółć", 3), "za… (8 more bytes)");
}

}  // namespace
}  // namespace vantrel
