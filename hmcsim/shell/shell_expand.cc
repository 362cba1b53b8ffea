/*
 * Expands the shell's parsed words into strings, and holds the Variables store the expansion
 * reads. PartValue resolves one WordPart: literal text stays as it is, parameters go through
 * ParameterValue, and command substitution always becomes an error in bash's stderr form.
 * ExpandWords joins each word's parts and splits only unquoted parameter values at space, tab and
 * newline; ExpandWord joins them without splitting. AsAssignment recognises NAME=value words so
 * the runner can expand their values apart from the command words.
 */
#include "hmcsim/shell/shell_expand.h"

#include <cctype>

#include <fmt/format.h>

namespace vantrel::hmcsim::shell {
namespace {

bool IsName(std::string_view text) {
  // A name is non-empty, does not start with a digit, and holds only letters, digits and
  // underscores: "A_1" is one, "1A" and "A-B" are not.
  if (text.empty() || std::isdigit(static_cast<unsigned char>(text[0])) != 0) return false;
  for (const char c : text) {
    if (std::isalnum(static_cast<unsigned char>(c)) == 0 && c != '_') return false;
  }
  return true;
}

bool IsSpecialParameter(std::string_view text) {
  return text.size() == 1 &&
         std::string_view("0123456789?$#!@*-").find(text[0]) != std::string_view::npos;
}

// Splitting uses these three characters whatever the IFS variable holds.
bool IsFieldSeparator(char c) { return c == ' ' || c == '\t' || c == '\n'; }

std::expected<std::string, std::string> ParameterValue(const std::string& name,
                                                       const Variables& variables) {
  if (name == "?") return std::to_string(variables.last_status);
  // These checks come before IsSpecialParameter, so $?, $0, $# and $$ get fixed values; every
  // other special or positional parameter expands to nothing.
  if (name == "0") return std::string(kShellName);
  if (name == "#") return std::string("0");
  if (name == "$") return std::string("4242");
  if (IsSpecialParameter(name)) return std::string();  // no positional parameters, no jobs
  // An unset variable expands to empty text, not an error.
  if (IsName(name)) return variables.Get(name).value_or("");
  if (name.size() > 1 && name[0] == '#' && IsName(name.substr(1))) {
    // ${#NAME} gives the value's length: with FOO=abc, ${#FOO} gives "3", and an unset FOO gives
    // "0".
    return std::to_string(variables.Get(name.substr(1)).value_or("").size());
  }
  // Anything else, such as an operator form like "a-b", is a bash-style error that ends expansion
  // of the whole command.
  return std::unexpected(fmt::format("{}: ${{{}}}: bad substitution\n", kShellName, name));
}

std::expected<std::string, std::string> PartValue(const WordPart& part,
                                                  const Variables& variables) {
  switch (part.kind) {
    case WordPart::Kind::kText:
      return part.text;
    case WordPart::Kind::kParameter:
      return ParameterValue(part.text, variables);
    case WordPart::Kind::kSubstitution:
      // The console runs nothing but its own commands; output of one cannot feed another's
      // arguments.
      return std::unexpected(fmt::format("{}: {}: restricted: cannot use command substitution\n",
                                         kShellName, part.text));
  }
  // Reached only for a kind value outside the enumerators; it gives an empty string.
  return std::string();
}

}  // namespace

Variables Variables::ForLogin(std::string_view user, std::string_view hostname) {
  Variables variables;
  const std::string home = fmt::format("/home/{}", user);
  variables.Export("HOME", home);
  variables.Export("PWD", home);
  variables.Export("USER", std::string(user));
  variables.Export("LOGNAME", std::string(user));
  variables.Export("HOSTNAME", std::string(hostname));
  variables.Export("SHELL", std::string(kShellName));
  variables.Export("PATH", "/hmcrbin:/usr/hmcrbin");
  // IFS is set but not exported, so commands do not see it in their environment.
  variables.Set("IFS", " \t\n");
  return variables;
}

void Variables::Export(const std::string& name, std::string value) {
  // Setting the value before recording the name is what lets Exported look up every exported name
  // with at().
  Set(name, std::move(value));
  exported_.insert(name);
}

Environment Variables::Exported() const {
  Environment environment;
  // Names come out in ascending order, because exported_ is an ordered set.
  for (const std::string& name : exported_) environment.emplace_back(name, values_.at(name));
  return environment;
}

std::optional<std::string> Variables::Get(const std::string& name) const {
  const auto found = values_.find(name);
  if (found == values_.end()) return std::nullopt;
  return found->second;
}

bool Variables::IsReadOnly(std::string_view name) {
  return name == "PATH" || name == "SHELL" || name == "ENV" || name == "BASH_ENV" ||
         name == "HISTFILE";
}

std::optional<Assignment> AsAssignment(const Word& word) {
  if (word.parts.empty()) return std::nullopt;
  const WordPart& first = word.parts.front();
  // Only an unquoted literal first part can start an assignment, so 'A=1' in quotes stays an
  // ordinary word.
  if (first.kind != WordPart::Kind::kText || first.quoted) return std::nullopt;
  const std::size_t equals = first.text.find('=');
  if (equals == std::string::npos || !IsName(std::string_view(first.text).substr(0, equals))) {
    return std::nullopt;
  }
  // For parts [text "A=x", parameter B], the name is A and the value word is [text "x", parameter
  // B]; "A=" alone gives a value word with no parts.
  Assignment assignment{.name = first.text.substr(0, equals), .value = {}};
  if (equals + 1 < first.text.size()) {
    assignment.value.parts.push_back({.text = first.text.substr(equals + 1)});
  }
  assignment.value.parts.insert(assignment.value.parts.end(), word.parts.begin() + 1,
                                word.parts.end());
  return assignment;
}

std::expected<std::vector<std::string>, std::string> ExpandWords(const std::vector<Word>& words,
                                                                 const Variables& variables) {
  std::vector<std::string> fields;
  for (const Word& word : words) {
    std::string current;
    bool has_current = false;
    for (const WordPart& part : word.parts) {
      auto value = PartValue(part, variables);
      if (!value) return std::unexpected(value.error());
      // Quoted parts and literal text are appended whole; a quoted part, even an empty one, makes
      // a field.
      if (part.quoted || part.kind == WordPart::Kind::kText) {
        current += *value;
        has_current = true;
        continue;
      }
      // With X set to "a  b", the word pre$X gives the fields "prea" and "b": runs of separators
      // end a field once and never produce empty fields.
      for (const char c : *value) {  // an unquoted expansion splits at blanks
        if (!IsFieldSeparator(c)) {
          current += c;
          has_current = true;
        } else if (has_current) {
          fields.push_back(std::move(current));
          current.clear();
          has_current = false;
        }
      }
    }
    // An unquoted expansion that yields only blanks or nothing produces no field at all.
    if (has_current) fields.push_back(std::move(current));
  }
  return fields;
}

std::expected<std::string, std::string> ExpandWord(const Word& word, const Variables& variables) {
  std::string out;
  for (const WordPart& part : word.parts) {
    auto value = PartValue(part, variables);
    if (!value) return std::unexpected(value.error());
    out += *value;
  }
  return out;
}

}  // namespace vantrel::hmcsim::shell
