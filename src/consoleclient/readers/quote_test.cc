/*
 * Checks quoteArg and escapeForDoubleQuotes against fixed expected strings, then runs their output
 * through a real bash to confirm that the shell receives each argument unchanged. runBash writes
 * the script to a temporary file, runs it with bash without startup files and returns what it
 * printed, or nullopt so the shell tests skip when bash cannot be run.
 */
#include "consoleclient/readers/quote.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace vantrel::console {
namespace {

// Arguments that a shell would take apart or expand if they were not quoted right.
const std::vector<std::string>& trickyArguments() {
  // Includes the empty string, a line feed and a tab, which separate or vanish as words, and
  // characters that expand or end commands.
  static const std::vector<std::string> kArguments = {
      "",
      "my lpar",
      "a\"b",
      "back\\slash",
      "trailing\\",
      "$HOME",
      "${x:-y}",
      "`id`",
      "$(id)",
      "a;b",
      "a|b&c",
      "it's",
      "*",
      "~root",
      "!x",
      "line\nbreak",
      "tab\there",
      "Zespół",
      "\\\"$`",
  };
  return kArguments;
}

TEST(QuoteArgTest, QuotesAllButPlainWords) {
  const struct {
    std::string arg;
    std::string want;
  } cases[] = {
      {"lpar1", "lpar1"},
      {"Server-9009-22A-SN78C3200", "Server-9009-22A-SN78C3200"},
      {"a_b.c:d/e+f,g=h", "a_b.c:d/e+f,g=h"},
      {"", "\"\""},
      {"my lpar", "\"my lpar\""},
      {"a\"b", "\"a\\\"b\""},
      {"back\\slash", "\"back\\\\slash\""},
      {"$HOME", "\"\\$HOME\""},
      {"`id`", "\"\\`id\\`\""},
      {"a;b", "\"a;b\""},
      {"9131-52A*6535CCG", "\"9131-52A*6535CCG\""},
      {"it's", "\"it's\""},
      {"Zespół", "\"Zespół\""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(quoteArg(c.arg), c.want) << c.arg;
  }
}

TEST(EscapeForDoubleQuotesTest, EscapesWhatBashReadsInsideDoubleQuotes) {
  const struct {
    std::string value;
    std::string want;
  } cases[] = {
      {"", ""},
      {"plain", "plain"},
      {"a b;c'd", "a b;c'd"},
      {"a\"b", "a\\\"b"},
      {"\\", "\\\\"},
      {"$x", "\\$x"},
      {"`x`", "\\`x\\`"},
      {"Zespół", "Zespół"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(escapeForDoubleQuotes(c.value), c.want) << c.value;
  }
}

// Runs `script` with bash and returns what it printed, or nullopt when bash is missing.
std::optional<std::string> runBash(const std::string& script) {
  // Without an executable bash the two shell tests skip rather than fail.
  if (access("/bin/bash", X_OK) != 0) return std::nullopt;
  std::string path = (std::filesystem::temp_directory_path() / "quote_test_XXXXXX").string();
  // mkstemp replaces the trailing XXXXXX in place, which is why it writes through path.data().
  const int fd = mkstemp(path.data());
  if (fd < 0) return std::nullopt;
  close(fd);
  // The temporary stream is flushed and closed at the end of this statement, so the script is
  // complete before bash opens it.
  std::ofstream(path) << script;
  std::string output;
  // --noprofile and --norc keep startup files from adding output or changing the shell's
  // behaviour.
  if (FILE* pipe = popen(("/bin/bash --noprofile --norc " + path).c_str(), "r")) {
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    pclose(pipe);
  }
  std::filesystem::remove(path);
  return output;
}

// The console's shell is bash: what it hands the command must be exactly the argument,
// as one word, even when the argument is empty.
TEST(QuoteArgTest, BashSeesExactlyTheArgumentAsOneWord) {
  std::string script;
  for (const std::string& arg : trickyArguments()) {
    // "set --" makes the quoted text the positional parameters, so "$#" shows how many words bash
    // made of it; values end with a NUL because some contain line feeds.
    script += "set -- " + quoteArg(arg) + "; printf '%s:%s\\0' \"$#\" \"$1\"\n";
  }
  const std::optional<std::string> output = runBash(script);
  if (!output) GTEST_SKIP() << "bash is not available";
  std::string want;
  for (const std::string& arg : trickyArguments()) want += "1:" + arg + '\0';
  EXPECT_EQ(*output, want);
}

TEST(EscapeForDoubleQuotesTest, BashSeesTheValueInsideADoubleQuotedSegment) {
  std::string script;
  for (const std::string& value : trickyArguments()) {
    // The escaped value sits inside one double-quoted word, as the console's attribute lists put
    // it.
    script += "printf '%s\\0' \"lpar_names=" + escapeForDoubleQuotes(value) + "\"\n";
  }
  const std::optional<std::string> output = runBash(script);
  if (!output) GTEST_SKIP() << "bash is not available";
  std::string want;
  for (const std::string& value : trickyArguments()) want += "lpar_names=" + value + '\0';
  EXPECT_EQ(*output, want);
}

}  // namespace
}  // namespace vantrel::console
