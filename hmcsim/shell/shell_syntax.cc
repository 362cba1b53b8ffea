/*
 * Turns a command line into a CommandList in two passes: a Lexer walks the text one character at a
 * time, building quoted and unquoted word parts and operator tokens, and a Parser groups those
 * tokens into simple commands, pipelines and a list. The lexer always ends its tokens with exactly
 * one kEnd token, which lets the parser call Peek without bounds checks. Either pass stops at the
 * first problem and returns a SyntaxError whose message is built by UnexpectedToken, UnexpectedEnd
 * or UnmatchedQuote in bash's wording. Parse runs the lexer first, so an unmatched quote is
 * reported before any grammar error on the same line.
 */
#include "hmcsim/shell/shell_syntax.h"

#include <array>
#include <cctype>
#include <optional>
#include <utility>

#include <fmt/format.h>

namespace vantrel::hmcsim::shell {
namespace {

// One lexer output; `line` is the 1-based line the lexer was on when the token was emitted, and it
// is used only in error messages.
struct Token {
  enum class Kind { kWord, kOperator, kEnd };
  Kind kind = Kind::kEnd;
  Word word;
  std::string op;  // for operators; "\n" for a line break
  std::string fd;  // digits before a redirection operator
  int line = 1;
};

// Operators, longest first so that the first match is the longest one.
constexpr std::array<std::string_view, 22> kOperators = {
    "&>>", "<<<", "<<-", ";;", "&&", "||", "|&", "&>", "<<", "<>", "<&", ">>", ">|", ">&",
    ";",   "&",   "|",   "(",  ")",  "<",  ">",  "\n"};

// Any operator containing < or > counts, so "<<<", "&>", "<&" and "<>" are redirections, while
// "|&" is not.
bool IsRedirection(std::string_view op) {
  return op.find_first_of("<>") != std::string_view::npos;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The characters that end an unquoted word; '#' is not among them, so "a#b" stays one word.
bool IsMeta(char c) {
  return IsBlank(c) || c == '\n' || c == ';' || c == '&' || c == '|' || c == '(' || c == ')' ||
         c == '<' || c == '>';
}

bool IsNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '_'; }

bool ShellSyntaxIsNameChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

std::string LineOf(std::string_view text, int line) {
  int current = 1;
  std::size_t start = 0;
  while (current < line) {
    const std::size_t newline = text.find('\n', start);
    if (newline == std::string_view::npos) return "";
    start = newline + 1;
    ++current;
  }
  const std::size_t end = text.find('\n', start);
  return std::string(text.substr(start, end == std::string_view::npos ? end : end - start));
}

// Two lines of output: the error itself, then the offending source line quoted between ` and '.
SyntaxError UnexpectedToken(std::string_view text, int line, std::string_view token) {
  return {fmt::format(
      "{0}: -c: line {1}: syntax error near unexpected token `{2}'\n{0}: -c: line {1}: `{3}'\n",
      kShellName, line, token, LineOf(text, line))};
}

SyntaxError UnexpectedEnd(std::string_view text) {
  int lines = 1;
  for (const char c : text) lines += c == '\n' ? 1 : 0;
  return {fmt::format("{}: -c: line {}: syntax error: unexpected end of file\n", kShellName,
                      lines + 1)};
}

SyntaxError UnmatchedQuote(int line, char quote) {
  return {fmt::format("{}: -c: line {}: unexpected EOF while looking for matching `{}'\n",
                      kShellName, line, quote)};
}

// Turns the line into words and operators, removing quotes as bash does.
class Lexer {
 public:
  explicit Lexer(std::string_view text) : text_(text) {}

  // Stops at the first failing Step; otherwise it flushes any word still being built before
  // appending the kEnd sentinel.
  std::expected<std::vector<Token>, SyntaxError> Run() {
    while (pos_ < text_.size()) {
      if (auto failed = Step(); failed) return std::unexpected(*failed);
    }
    FinishWord();
    tokens_.push_back({.kind = Token::Kind::kEnd, .word = {}, .op = "", .fd = "", .line = line_});
    return std::move(tokens_);
  }

 private:
  using Failure = std::optional<SyntaxError>;

  // Yields '\0' past the end so lookahead needs no bounds checks.
  [[nodiscard]] char At(std::size_t index) const {
    return index < text_.size() ? text_[index] : '\0';
  }

  // Dispatches on the current character; each branch advances pos_ at least one character, so the
  // Run loop always ends.
  Failure Step() {
    const char c = text_[pos_];
    if (IsBlank(c)) {
      FinishWord();
      ++pos_;
    } else if (c == '#' && !in_word_) {
      while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
    } else if (IsMeta(c)) {
      ReadOperator();
    } else if (c == '\\') {
      ReadBackslash();
    } else if (c == '\'') {
      return ReadSingleQuoted();
    } else if (c == '"') {
      return ReadDoubleQuoted();
    } else if (c == '$') {
      return ReadDollar(false);
    } else if (c == '`') {
      return ReadBackquote(false);
    } else if (c == '~' && !in_word_ && (At(pos_ + 1) == '/' || At(pos_ + 1) == '\0' ||
                                         IsMeta(At(pos_ + 1)))) {
      // A tilde at the start of a word that is followed by '/', the end, or a metacharacter
      // becomes a quoted $HOME, so its value is never split; "a~" and "~x" stay literal.
      AddPart(WordPart::Kind::kParameter, "HOME", true);
      ++pos_;
    } else {
      AddText(std::string(1, c), false);
      ++pos_;
    }
    return std::nullopt;
  }

  // Appends to the last text part when quotedness matches, so "ab" stays one part; it marks a word
  // as started even for empty text, which is how "" and '' produce empty words.
  void AddText(std::string_view text, bool quoted) {
    in_word_ = true;
    auto& parts = word_.parts;
    if (!parts.empty() && parts.back().kind == WordPart::Kind::kText &&
        parts.back().quoted == quoted) {
      parts.back().text += text;
    } else {
      parts.push_back({.kind = WordPart::Kind::kText, .text = std::string(text), .quoted = quoted});
    }
  }

  void AddPart(WordPart::Kind kind, std::string text, bool quoted) {
    in_word_ = true;
    word_.parts.push_back({.kind = kind, .text = std::move(text), .quoted = quoted});
  }

  // Does nothing when no word has begun, so runs of blanks never yield empty words.
  void FinishWord() {
    if (!in_word_) return;
    tokens_.push_back(
        {.kind = Token::Kind::kWord, .word = std::move(word_), .op = "", .fd = "", .line = line_});
    word_ = {};
    in_word_ = false;
  }

  // A word of digits right before < or > names the file descriptor to redirect.
  std::string TakeDescriptorPrefix() {
    // Only a single unquoted text part made entirely of digits qualifies: "2>" gives fd "2", while
    // "a2>" or "\"2\">" keep their word; the word is then cleared so FinishWord does not emit it.
    const auto& parts = word_.parts;
    if (!in_word_ || parts.size() != 1 || parts[0].quoted ||
        parts[0].kind != WordPart::Kind::kText || parts[0].text.empty()) {
      return "";
    }
    for (const char c : parts[0].text) {
      if (std::isdigit(static_cast<unsigned char>(c)) == 0) return "";
    }
    std::string fd = parts[0].text;
    word_ = {};
    in_word_ = false;
    return fd;
  }

  // The descriptor prefix must be taken before FinishWord, or the digits would become an argument.
  // Every metacharacter except blanks is a one-character entry of kOperators, so a match is always
  // found and pos_ always moves.
  void ReadOperator() {
    const char c = text_[pos_];
    std::string fd = (c == '<' || c == '>') ? TakeDescriptorPrefix() : "";
    FinishWord();
    for (const std::string_view op : kOperators) {
      if (text_.substr(pos_).starts_with(op)) {
        tokens_.push_back(
            {.kind = Token::Kind::kOperator, .word = {}, .op = std::string(op), .fd = fd, .line = line_});
        pos_ += op.size();
        if (op == "\n") ++line_;
        return;
      }
    }
  }

  // The escaped character is added as quoted text so it is never split or expanded; a
  // backslash-newline vanishes but still counts as a line.
  void ReadBackslash() {
    if (pos_ + 1 >= text_.size()) {  // a trailing backslash stays
      AddText("\\", false);
      ++pos_;
    } else if (text_[pos_ + 1] == '\n') {  // line continuation
      pos_ += 2;
      ++line_;
    } else {
      AddText(std::string(1, text_[pos_ + 1]), true);
      pos_ += 2;
    }
  }

  // Nothing is special inside single quotes; newlines inside still advance line_, and an unmatched
  // quote reports the line where it opened.
  Failure ReadSingleQuoted() {
    const std::size_t close = text_.find('\'', pos_ + 1);
    if (close == std::string_view::npos) return UnmatchedQuote(line_, '\'');
    const std::string_view inside = text_.substr(pos_ + 1, close - pos_ - 1);
    AddText(inside, true);
    for (const char c : inside) line_ += c == '\n' ? 1 : 0;
    pos_ = close + 1;
    return std::nullopt;
  }

  Failure ReadDoubleQuoted() {
    const int start_line = line_;
    ++pos_;
    AddText("", true);
    while (pos_ < text_.size() && text_[pos_] != '"') {
      const char c = text_[pos_];
      if (c == '\\' && std::string_view("$`\"\\\n").find(At(pos_ + 1)) != std::string_view::npos &&
          At(pos_ + 1) != '\0') {
        if (text_[pos_ + 1] == '\n') {
          ++line_;
        } else {
          AddText(std::string(1, text_[pos_ + 1]), true);
        }
        pos_ += 2;
      } else if (c == '$') {
        if (auto failed = ReadDollar(true); failed) return failed;
      } else if (c == '`') {
        if (auto failed = ReadBackquote(true); failed) return failed;
      } else {
        AddText(std::string(1, c), true);
        line_ += c == '\n' ? 1 : 0;
        ++pos_;
      }
    }
    if (pos_ >= text_.size()) return UnmatchedQuote(start_line, '"');
    ++pos_;
    return std::nullopt;
  }

  // ${...} takes everything up to the first '}' without nesting, so "${a b}" becomes a parameter
  // named "a b". $(...) keeps its whole source, including "$(" and ")". $NAME takes the longest
  // run of name characters, so "$HOME/x" stops at '/'. $' only opens ANSI-C quoting outside double
  // quotes, and $" just drops the $ so the next Step reads an ordinary double quote. Anything
  // else, such as a trailing "$", stays a literal dollar.
  Failure ReadDollar(bool quoted) {
    const char next = At(pos_ + 1);
    if (next == '{') {
      const std::size_t close = text_.find('}', pos_ + 2);
      if (close == std::string_view::npos) return UnmatchedQuote(line_, '}');
      AddPart(WordPart::Kind::kParameter, std::string(text_.substr(pos_ + 2, close - pos_ - 2)),
              quoted);
      pos_ = close + 1;
    } else if (next == '(') {
      const std::optional<std::size_t> close = MatchingParenthesis(pos_ + 2);
      if (!close) return UnmatchedQuote(line_, ')');
      AddPart(WordPart::Kind::kSubstitution, std::string(text_.substr(pos_, *close + 1 - pos_)),
              quoted);
      pos_ = *close + 1;
    } else if (IsNameStart(next)) {
      std::size_t end = pos_ + 1;
      while (end < text_.size() && ShellSyntaxIsNameChar(text_[end])) ++end;
      AddPart(WordPart::Kind::kParameter, std::string(text_.substr(pos_ + 1, end - pos_ - 1)),
              quoted);
      pos_ = end;
    } else if (next != '\0' && std::string_view("0123456789?$#!@*-").find(next) !=
                                   std::string_view::npos) {
      AddPart(WordPart::Kind::kParameter, std::string(1, next), quoted);
      pos_ += 2;
    } else if (!quoted && next == '\'') {
      return ReadAnsiCQuoted();
    } else if (!quoted && next == '"') {
      ++pos_;  // $"..." is a translated string; the console has one language
    } else {
      AddText("$", quoted);
      ++pos_;
    }
    return std::nullopt;
  }

  // depth starts at 1 because the opening parenthesis has already been passed. Quoted and
  // backslash-escaped characters are skipped, so in "$(echo ')')" the quoted ')' does not close
  // it. Returns the index of the closing parenthesis.
  std::optional<std::size_t> MatchingParenthesis(std::size_t from) const {
    int depth = 1;
    for (std::size_t i = from; i < text_.size(); ++i) {
      const char c = text_[i];
      if (c == '\\') {
        ++i;
      } else if (c == '\'') {
        i = text_.find('\'', i + 1);
        if (i == std::string_view::npos) return std::nullopt;
      } else if (c == '"') {
        for (++i; i < text_.size() && text_[i] != '"'; ++i) {
          if (text_[i] == '\\') ++i;
        }
      } else if (c == '(') {
        ++depth;
      } else if (c == ')' && --depth == 0) {
        return i;
      }
    }
    return std::nullopt;
  }

  // A backslash skips the character after it, so \` does not end the substitution; the part keeps
  // the source with both backquotes.
  Failure ReadBackquote(bool quoted) {
    std::size_t i = pos_ + 1;
    while (i < text_.size() && text_[i] != '`') i += text_[i] == '\\' ? 2 : 1;
    if (i >= text_.size()) return UnmatchedQuote(line_, '`');
    AddPart(WordPart::Kind::kSubstitution, std::string(text_.substr(pos_, i + 1 - pos_)), quoted);
    pos_ = i + 1;
    return std::nullopt;
  }

  // $'...': bash's C-style escapes.
  Failure ReadAnsiCQuoted() {
    std::string out;
    std::size_t i = pos_ + 2;
    for (; i < text_.size() && text_[i] != '\''; ++i) {
      if (text_[i] != '\\' || i + 1 >= text_.size()) {
        out += text_[i];
        continue;
      }
      const char e = text_[++i];
      if (const auto shared = ReadSharedEscape(text_, i)) {
        out += *shared;
        continue;
      }
      switch (e) {
        case '\\': case '\'': case '"': case '?': out += e; break;
        default:
          if (e >= '0' && e <= '7') {
            int value = e - '0';
            for (int digits = 1; digits < 3 && At(i + 1) >= '0' && At(i + 1) <= '7'; ++digits) {
              value = value * 8 + (text_[++i] - '0');
            }
            out += static_cast<char>(value);
          } else {
            out += '\\';
            out += e;
          }
      }
    }
    if (i >= text_.size()) return UnmatchedQuote(line_, '\'');
    AddText(out, true);
    pos_ = i + 1;
    return std::nullopt;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  // 1-based line of pos_, advanced by newline operators, line continuations and newlines inside
  // quotes.
  int line_ = 1;
  Word word_;
  // Tracks whether a word has begun separately from its parts, because a word may begin with
  // nothing yet in it.
  bool in_word_ = false;
  std::vector<Token> tokens_;
};

// Builds lists, pipelines and commands out of the tokens.
class Parser {
 public:
  Parser(std::string_view text, std::vector<Token> tokens)
      : text_(text), tokens_(std::move(tokens)) {}

  // `connector` holds the operator read after the previous pipeline and joins it to the next one.
  // Reaching the end after && or || is an unexpected end ("echo a &&"), but reaching it after ; or
  // & is not. & is joined like ;, so the next pipeline simply follows. Any other operator, such as
  // ";;" or ")", is reported as an unexpected token.
  std::expected<CommandList, SyntaxError> Run() {
    CommandList list;
    Connector connector = Connector::kAlways;
    while (true) {
      SkipNewlines();
      if (Peek().kind == Token::Kind::kEnd) {
        if (connector != Connector::kAlways) return std::unexpected(UnexpectedEnd(text_));
        return list;
      }
      auto pipeline = ParsePipeline();
      if (!pipeline) return std::unexpected(pipeline.error());
      list.push_back({.connector = connector, .pipeline = std::move(*pipeline)});
      const Token& next = Peek();
      if (next.kind == Token::Kind::kEnd) return list;
      if (next.op == ";" || next.op == "\n" || next.op == "&") {
        connector = Connector::kAlways;
      } else if (next.op == "&&") {
        connector = Connector::kAnd;
      } else if (next.op == "||") {
        connector = Connector::kOr;
      } else {
        return std::unexpected(Unexpected(next));
      }
      ++index_;
    }
  }

 private:
  [[nodiscard]] const Token& Peek() const { return tokens_[index_]; }

  // Lets blank lines appear between commands and after a pipe.
  void SkipNewlines() {
    while (Peek().kind == Token::Kind::kOperator && Peek().op == "\n") ++index_;
  }

  // A line-break token is named "newline" in the message, as bash names it.
  [[nodiscard]] SyntaxError Unexpected(const Token& token) const {
    if (token.kind == Token::Kind::kEnd) return UnexpectedEnd(text_);
    if (token.op == "\n") return UnexpectedToken(text_, token.line, "newline");
    return UnexpectedToken(text_, token.line, token.op);
  }

  // Only a bare unquoted "!" negates; "\"!\"" is read as a command word.
  static bool IsBang(const Token& token) {
    return token.kind == Token::Kind::kWord && token.word.parts.size() == 1 &&
           !token.word.parts[0].quoted && token.word.parts[0].kind == WordPart::Kind::kText &&
           token.word.parts[0].text == "!";
  }

  // A command with neither words nor redirections is an error on the token that stopped it, so
  // "echo a | | echo b" reports "|" and "; echo a" reports ";".
  std::expected<Pipeline, SyntaxError> ParsePipeline() {
    Pipeline pipeline;
    if (IsBang(Peek())) {
      pipeline.negated = true;
      ++index_;
    }
    while (true) {
      auto command = ParseSimpleCommand();
      if (!command) return std::unexpected(command.error());
      if (command->words.empty() && command->redirections.empty()) {
        return std::unexpected(Unexpected(Peek()));
      }
      pipeline.commands.push_back(std::move(*command));
      if (Peek().kind != Token::Kind::kOperator || (Peek().op != "|" && Peek().op != "|&")) {
        return pipeline;
      }
      if (Peek().op == "|&") {  // |& also sends the command's stderr down the pipe
        // Appended after the command's own redirections, so 2>&1 is applied last.
        pipeline.commands.back().redirections.push_back(
            {.fd = "2", .op = ">&", .target = {.parts = {{.text = "1"}}}});
      }
      ++index_;
      SkipNewlines();
      if (Peek().kind == Token::Kind::kEnd) return std::unexpected(UnexpectedEnd(text_));
    }
  }

  // Words and redirections may interleave, and each keeps its order of appearance. The command
  // ends at the first operator that is not a redirection, or at the end, and that token is left
  // for the caller. "echo a >" reports "newline".
  std::expected<SimpleCommand, SyntaxError> ParseSimpleCommand() {
    SimpleCommand command;
    while (true) {
      const Token& token = Peek();
      if (token.kind == Token::Kind::kWord) {
        command.words.push_back(token.word);
        ++index_;
        continue;
      }
      if (token.kind != Token::Kind::kOperator || !IsRedirection(token.op)) return command;
      // Here-documents need lines the console never gets over an exec request.
      if (token.op == "<<" || token.op == "<<-") return std::unexpected(Unexpected(token));
      ++index_;
      const Token& target = Peek();
      if (target.kind == Token::Kind::kEnd) {
        return std::unexpected(UnexpectedToken(text_, target.line, "newline"));
      }
      if (target.kind != Token::Kind::kWord) return std::unexpected(Unexpected(target));
      command.redirections.push_back({.fd = token.fd, .op = token.op, .target = target.word});
      ++index_;
    }
  }

  std::string_view text_;
  std::vector<Token> tokens_;
  std::size_t index_ = 0;
};

}  // namespace

// Lexer errors such as unmatched quotes are returned before any parsing happens.
std::expected<CommandList, SyntaxError> Parse(std::string_view line) {
  auto tokens = Lexer(line).Run();
  if (!tokens) return std::unexpected(tokens.error());
  return Parser(line, std::move(*tokens)).Run();
}

std::optional<std::string> ReadSharedEscape(std::string_view text, std::size_t& at) {
  switch (text[at]) {
    case 'n': return "\n";
    case 't': return "\t";
    case 'r': return "\r";
    case 'a': return "\a";
    case 'b': return "\b";
    case 'e': case 'E': return "\x1b";
    case 'f': return "\f";
    case 'v': return "\v";
    case 'x': {
      int value = 0;
      int digits = 0;
      while (digits < 2 && at + 1 < text.size() &&
             std::isxdigit(static_cast<unsigned char>(text[at + 1])) != 0) {
        const char h = text[++at];
        // Each hex digit shifts the value by 4 bits: "\x41" gives 4*16+1 = 65, with `at` left on
        // the '1'; at most two digits are read, so "\x414" leaves the final '4' for the caller.
        value = value * 16 + (std::isdigit(static_cast<unsigned char>(h)) != 0
                                  ? h - '0'
                                  : std::tolower(static_cast<unsigned char>(h)) - 'a' + 10);
        ++digits;
      }
      // Without a hex digit both keep the escape as written.
      return digits == 0 ? std::string("\\x") : std::string(1, static_cast<char>(value));
    }
    default:
      return std::nullopt;
  }
}

}  // namespace vantrel::hmcsim::shell
