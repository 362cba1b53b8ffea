// vantrel-console: the console client library at the terminal and in scripts.

#include <cstdio>
#include <string_view>
#include <vector>

#include "cli/console_tool.h"

int main(int argc, char **argv) {
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  return vantrel::cli::RunConsoleTool(arguments, vantrel::Env::Default(),
                                      stdout, stderr);
}
