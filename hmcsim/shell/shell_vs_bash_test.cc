// The console's shell against real bash: the same line must give the same words, and the
// restricted shell's refusals must read exactly as bash -r prints them.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "hmcsim/console/console.h"
#include "hmcsim/testing/test_process.h"
#include "hmcsim/world/world.h"

namespace vantrel::hmcsim {
namespace {

using testing::RunProcess;
using testing::TempDir;

constexpr const char* kShellVsBashUser = "hscroot";

WorldData SmallWorld() {
  WorldData world;
  world.console.hostname = "hmc01";
  return world;
}

// bash with the console's login environment, in an empty directory so globs match nothing.
testing::ProcessResult RunBash(const std::vector<std::string>& flags, const std::string& script,
                               const TempDir& directory) {
  std::vector<std::string> argv = {"/bin/bash"};
  argv.insert(argv.end(), flags.begin(), flags.end());
  argv.push_back("-c");
  argv.push_back(script);
  return RunProcess(argv, {"HOME=/home/hscroot", "PATH=/nonexistent"}, directory.path());
}

// Each simple command as its words, NUL after each word, sorted: bash runs the parts of a
// pipeline side by side, so only the set of commands is certain, not their order.
std::vector<std::string> Serialize(const std::vector<std::vector<std::string>>& commands) {
  std::vector<std::string> out;
  for (const auto& words : commands) {
    std::string record;
    for (const std::string& word : words) record += word + '\0';
    out.push_back(record);
  }
  std::ranges::sort(out);
  return out;
}

// The records the bash side wrote: the same form, each ended by \1, in one file per
// process so that the parts of a pipeline cannot interleave their writes.
std::vector<std::string> ReadRecords(const std::string& directory) {
  std::vector<std::string> out;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::string record;
    while (std::getline(in, record, '\1')) out.push_back(record);
  }
  std::ranges::sort(out);
  return out;
}

class ShellVsBashTest : public ::testing::TestWithParam<std::string> {
 protected:
  World world_{SmallWorld()};
  Console console_{world_, kShellVsBashUser};
  TempDir directory_;
};

// None of the command names exist, so bash hands every simple command to
// command_not_found_handle, which appends its words to a file (stdout would vanish into the
// pipes); 127 keeps && and || in step with the console, which does not know these names.
TEST_P(ShellVsBashTest, SplitsWordsLikeBash) {
  const std::string prelude =
      "command_not_found_handle() { { printf '%s\\0' \"$@\"; printf '\\1'; } >> " +
      directory_.path() + "/words.$BASHPID; return 127; }\n";
  const testing::ProcessResult bash = RunBash({}, prelude + GetParam(), directory_);
  ASSERT_NE(bash.status, -1) << "bash did not run";
  EXPECT_EQ(Serialize(console_.Preview(GetParam())), ReadRecords(directory_.path()))
      << "line: " << GetParam();
}

INSTANTIATE_TEST_SUITE_P(
    TrickyLines, ShellVsBashTest,
    ::testing::Values(
        "lssyscfg -r sys -F name,state",
        "lssyscfg   -r  lpar\t-m  sys1\t\t-F name  ",
        R"(chsyscfg -r lpar -m "my lpar" -i 'name=a b')",
        R"(chsyscfg -i "name=\"x\",lpar_env=aixlinux" -m 'it'"'"'s')",
        R"(mkvterm -p "a\\b" -m 'c\d' e\\f g\h "i\j")",
        R"(lssyscfg -m "\$HOME" $HOME "$HOME" '$HOME' \$HOME ${HOME}/x "${HOME}"y)",
        R"(lssyscfg "\`id\`" '`id`' \`id\` "a\"b")",
        "lssyscfg a;lsfoo b c;  lsbar d;",
        R"(lssyscfg "" '' x""y ''z "")",
        R"(lssyscfg my\ lpar "x"'y'z \  \")",
        "lssyscfg $NOT_SET x \"$NOT_SET\" y $NOT_SET",
        "A=\"a  b\"; lssyscfg $A \"$A\" x$A",
        "X=1 Y=\"2 3\" lssyscfg $X -y \"$Y\"",
        R"(lssyscfg "a;b" 'c|d' e\;f "g&&h" i\|j)",
        "lssyscfg \"tab\tinside\" 'line\nbreak' \"two\nlines\"",
        "lssyscfg ~ ~/x a~ \"~\" '~'",
        "lssyscfg $'a\\tb' $'it\\'s' $\"c\" $",
        "lssyscfg a#b # the rest is a comment",
        "lssyscfg -m x | lsbar -y && lsbaz z || lsqux w",
        "! lssyscfg -r lpar | lsfilter -i -q",
        R"(lssyscfg 'a'\''b' "$?" "${#HOME}")",
        "lssyscfg * a?b [x] -F 'name*'",
        R"(lssyscfg -r lpar -m "my lpar \"x\" \$HOME \`id\` a;b\\c" -F name)",
        "lssyscfg a\\\nb \"c\\\nd\"",
        "lssyscfg one\nlssyscfg two"));

// The console's bash is older than the one here: its run-time errors carry no "line 1:"
// (a captured console prints "/bin/bash: last: command not found"). Syntax errors keep it.
std::string WithoutLineNumbers(std::string text) {
  const std::string noisy = "/bin/bash: line 1: ";
  for (std::size_t at = text.find(noisy); at != std::string::npos; at = text.find(noisy, at)) {
    text.replace(at, noisy.size(), "/bin/bash: ");
  }
  return text;
}

// A line and what bash -r (named /bin/bash, as on the console) prints and returns for it.
class RestrictedShellTest : public ::testing::TestWithParam<std::string> {
 protected:
  World world_{SmallWorld()};
  Console console_{world_, kShellVsBashUser};
  TempDir directory_;
};

TEST_P(RestrictedShellTest, AnswersLikeRestrictedBash) {
  const testing::ProcessResult bash = RunBash({"-r"}, GetParam(), directory_);
  ASSERT_NE(bash.status, -1) << "bash did not run";
  const shell::Outcome console = console_.Execute(GetParam());
  EXPECT_EQ(console.out, bash.out) << "line: " << GetParam();
  EXPECT_EQ(console.err, WithoutLineNumbers(bash.err)) << "line: " << GetParam();
  EXPECT_EQ(console.status, bash.status) << "line: " << GetParam();
}

INSTANTIATE_TEST_SUITE_P(
    Lines, RestrictedShellTest,
    ::testing::Values(
        "last", "nosuchcmd -a; echo $?", "echo a > out.txt", "echo a; echo b >> out.txt; echo c",
        "echo a 2>/dev/null", "echo a >| f", "echo a &> f", "echo a 2>&1", "echo a >&2",
        "echo a 1>&2 2>&1", "echo x >&3", "echo < /nonexistent", "echo a <<< input",
        "/bin/ls -l", "cd /tmp", "exec lshmc", "PATH=/x", "echo a; PATH=/x; echo b",
        "PATH=/x echo still runs", "echo \"unterminated", "echo 'unterminated",
        "echo a | | echo b", "echo a ;; echo b", "echo a &&", "echo a |", "; echo a",
        "echo a >", "echo ${a b}; echo x", "false || echo yes && echo also", "! false; echo $?",
        "false; echo $?; true; echo $?", "echo -n a; echo -e 'b\\tc'; echo -- -n; echo -nE x",
        "x=5; echo $x ${#x}; echo \"$x\"'$x'", "echo a | nosuch | echo b", "echo $0",
        "echo a && nosuch || echo recovered",
        "echo -e 'a\\x41\\x4g\\xZ\\e\\v\\0101\\q'; echo $'b\\x42\\x\\t\\101\\''"));

}  // namespace
}  // namespace vantrel::hmcsim
