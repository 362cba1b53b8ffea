/*
 * Runs one line of the restricted shell. RunLine parses the line, then a Runner walks its
 * pipelines, honouring && and ||, stores each status in last_status and stops after a fatal step.
 * Each simple command goes through assignment expansion, word expansion, the observer, read-only
 * checks and redirection planning. It then either sets variables, when no command word remains, or
 * runs the named command through the ShellHost with its environment and input. Parts of a
 * multi-command pipeline run on copies of the variables, each receiving the previous part's stdout
 * as input.
 */
#include "hmcsim/shell/shell_run.h"

#include <algorithm>
#include <cctype>

#include <fmt/format.h>

namespace vantrel::hmcsim::shell {
namespace {

Outcome Failure(std::string message, int status) {
  return {.out = "", .err = std::move(message), .status = status};
}

// What a command gets as its environment: the shell's exported variables, overridden or
// extended by the assignments written before it.
Environment CommandEnvironment(const Variables& variables,
                               std::vector<std::pair<std::string, std::string>> assignments) {
  Environment environment = variables.Exported();
  for (auto& [name, value] : assignments) {
    // An assignment before a command replaces an exported value of the same name or adds a new
    // one, for that command only; the shell's own variables stay unchanged.
    const auto found = std::ranges::find(environment, name, &Environment::value_type::first);
    if (found != environment.end()) {
      found->second = std::move(value);
    } else {
      environment.emplace_back(name, std::move(value));
    }
  }
  return environment;
}

bool IsDescriptor(std::string_view text) {
  // "2" and "10" are descriptors; "" and "1a" are not.
  return !text.empty() && std::ranges::all_of(text, [](char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
  });
}

// Where a command's two output streams end up after its redirections.
struct Streams {
  bool err_to_out = false;
  bool out_to_err = false;
  bool close_out = false;
  bool close_err = false;
  // When set, this replaces whatever input the pipeline would have given the command.
  std::optional<std::string> input;

  void Apply(Outcome& outcome) const {
    // Closed streams are emptied before any merging, so a closed stream contributes nothing to the
    // other.
    std::string out = close_out ? "" : std::move(outcome.out);
    std::string err = close_err ? "" : std::move(outcome.err);
    if (out_to_err && err_to_out) {  // 1>&2 2>&1: both end where stderr was
      outcome.out.clear();
      outcome.err = out + err;
    } else if (err_to_out) {
      // With 2>&1, stderr text is appended after all of stdout rather than interleaved.
      outcome.out = out + err;
      outcome.err.clear();
    } else if (out_to_err) {
      outcome.out.clear();
      outcome.err = out + err;
    } else {
      outcome.out = std::move(out);
      outcome.err = std::move(err);
    }
  }
};

// A simple command's outcome. Expansion errors and assignments to read-only variables end
// the whole line in a non-interactive bash, not just the one command.
struct Step {
  Outcome outcome;
  bool fatal = false;
};

class Runner {
 public:
  Runner(Variables& variables, const ShellHost& host, const CommandObserver& observer)
      : variables_(variables), host_(host), observer_(observer) {}

  Outcome RunList(const CommandList& list) {
    Outcome total;
    for (const ListItem& item : list) {
      // A skipped item leaves last_status alone, so in "false && a || b" the status 1 from false
      // skips a and runs b.
      if (item.connector == Connector::kAnd && variables_.last_status != 0) continue;
      if (item.connector == Connector::kOr && variables_.last_status == 0) continue;
      Step step = RunPipeline(item.pipeline);
      total.out += step.outcome.out;
      total.err += step.outcome.err;
      variables_.last_status = step.outcome.status;
      // Output gathered before the fatal step is kept; the rest of the line does not run.
      if (step.fatal) break;
    }
    // An empty list reports whatever last_status already held.
    total.status = variables_.last_status;
    return total;
  }

 private:
  Step RunPipeline(const Pipeline& pipeline) {
    if (pipeline.commands.size() == 1) {
      // A lone command runs on the shell's own variables, so its bare assignments persist.
      Step step = RunSimple(pipeline.commands.front(), "", variables_);
      // Negation does not apply to fatal steps, which keep their status of 1.
      if (pipeline.negated && !step.fatal) step.outcome.status = step.outcome.status == 0 ? 1 : 0;
      return step;
    }
    Outcome result;
    std::string input;
    for (std::size_t i = 0; i < pipeline.commands.size(); ++i) {
      // Each part of a real pipeline runs in a subshell: what it sets or breaks stays there.
      Variables scratch = variables_;
      Outcome outcome = RunSimple(pipeline.commands[i], input, scratch).outcome;
      result.err += outcome.err;
      // The last part's status is the pipeline's, and stderr from every part is kept in order.
      result.status = outcome.status;
      if (i + 1 < pipeline.commands.size()) {
        input = std::move(outcome.out);
      } else {
        result.out = std::move(outcome.out);
      }
    }
    if (pipeline.negated) result.status = result.status == 0 ? 1 : 0;
    // Pipelines never report fatal, so an expansion error inside one does not stop the rest of the
    // line.
    return {.outcome = std::move(result)};
  }

  Step RunSimple(const SimpleCommand& command, std::string_view input, Variables& variables) {
    std::vector<std::pair<std::string, std::string>> assignments;
    std::size_t first_word = 0;
    for (; first_word < command.words.size(); ++first_word) {
      const std::optional<Assignment> assignment = AsAssignment(command.words[first_word]);
      if (!assignment) break;
      // Values are expanded against variables as they were before this command, because none are
      // set until later: "A=1 B=$A" with A unset gives B empty.
      auto value = ExpandWord(assignment->value, variables);
      if (!value) return {.outcome = Failure(value.error(), 1), .fatal = true};
      assignments.emplace_back(assignment->name, std::move(*value));
    }
    auto argv = ExpandWords(
        std::vector<Word>(command.words.begin() + static_cast<std::ptrdiff_t>(first_word),
                          command.words.end()),
        variables);
    if (!argv) return {.outcome = Failure(argv.error(), 1), .fatal = true};
    // The observer sees the expanded arguments before the read-only and redirection checks, and
    // only when a command word exists.
    if (observer_ && !argv->empty()) observer_(*argv);

    std::string readonly_errors;
    for (const auto& [name, value] : assignments) {
      if (Variables::IsReadOnly(name)) {
        readonly_errors += fmt::format("{}: {}: readonly variable\n", kShellName, name);
      }
    }
    // A bare read-only assignment ends the line; with a command, the errors go ahead of the
    // command's stderr and the command still runs with those assignments in its environment.
    if (argv->empty() && !readonly_errors.empty()) {
      return {.outcome = Failure(readonly_errors, 1), .fatal = true};
    }

    auto streams = PlanStreams(command.redirections, variables);
    // A redirection failure gives status 1 but is not fatal, and assignments on that command are
    // not applied.
    if (!streams) return {.outcome = std::move(streams).error()};
    if (argv->empty()) {
      // Inside a pipeline this sets only the part's copy, so the change is lost afterwards.
      for (auto& [name, value] : assignments) variables.Set(name, std::move(value));
      // A bare assignment yields empty output and status 0.
      return {};
    }

    Outcome outcome =
        RunNamed(*std::move(argv), CommandEnvironment(variables, std::move(assignments)),
                 streams->input ? std::string_view(*streams->input) : input);
    streams->Apply(outcome);
    outcome.err.insert(0, readonly_errors);
    return {.outcome = std::move(outcome)};
  }

  Outcome RunNamed(std::vector<std::string> argv, Environment environment,
                   std::string_view input) const {
    const std::string& name = argv.front();
    // The slash check comes before the lookup, so "/bin/ls" gives status 1, not 127.
    if (name.find('/') != std::string::npos) {
      return Failure(
          fmt::format("{}: {}: restricted: cannot specify `/' in command names\n", kShellName, name),
          1);
    }
    if (!host_.HasCommand(name)) {
      return Failure(fmt::format("{}: {}: command not found\n", kShellName, name), 127);
    }
    return host_.RunCommand(
        {.argv = std::move(argv), .environment = std::move(environment), .input = input});
  }

  // Checks the redirections in order, as bash does before it starts the command.
  std::expected<Streams, Outcome> PlanStreams(
      const std::vector<Redirection>& redirections, const Variables& variables) const {
    Streams streams;
    for (const Redirection& redirection : redirections) {
      auto target = ExpandWord(redirection.target, variables);
      if (!target) return std::unexpected(Failure(target.error(), 1));
      const std::string& op = redirection.op;
      // >& and <& count as duplication only with a digit or "-" target; ">&file" falls through to
      // the refusal at the end.
      if ((op == ">&" || op == "<&") && (IsDescriptor(*target) || *target == "-")) {
        const std::string fd =
            !redirection.fd.empty() ? redirection.fd : (op == ">&" ? "1" : "0");
        if (*target == "-") {
          streams.close_out |= fd == "1";
          streams.close_err |= fd == "2";
        } else if (fd == "2" && *target == "1") {
          streams.err_to_out = true;
        } else if (fd == "1" && *target == "2") {
          streams.out_to_err = true;
        } else if (*target != fd) {
          return std::unexpected(
              Failure(fmt::format("{}: {}: Bad file descriptor\n", kShellName, *target), 1));
        }
      } else if (op == "<") {
        std::optional<std::string> content = host_.ReadFile(*target);
        if (!content) {
          return std::unexpected(Failure(
              fmt::format("{}: {}: No such file or directory\n", kShellName, *target), 1));
        }
        // When several input redirections are given, the last one supplies the input.
        streams.input = std::move(*content);
      } else if (op == "<<<") {
        // A here-string gets a trailing newline, as in bash.
        streams.input = *target + "\n";
      } else {
        // Every other operator, including > and >>, is refused.
        return std::unexpected(Failure(
            fmt::format("{}: {}: restricted: cannot redirect output\n", kShellName, *target), 1));
      }
    }
    return streams;
  }

  Variables& variables_;
  const ShellHost& host_;
  const CommandObserver& observer_;
};

}  // namespace

Outcome RunLine(std::string_view line, Variables& variables, const ShellHost& host,
                const CommandObserver& observer) {
  auto list = Parse(line);
  if (!list) {
    // A parse error also sets $? to 2, which later lines of the session see.
    variables.last_status = 2;
    return Failure(list.error().message, 2);
  }
  return Runner(variables, host, observer).RunList(*list);
}

}  // namespace vantrel::hmcsim::shell
