/*
 * Replaces the marked expressions in a box text by their values. ExpandExpressions cuts out each
 * marked piece, EvaluateExpression splits off its format suffix, and Parser computes the rest in
 * one left-to-right pass over pos_, asking the NameResolver for names and system variables. Values
 * travel as ExprValue, text plus optional number: arithmetic uses the number and builds a new
 * text, while a lone name passes through untouched.
 */
#include "platform/report/expression.h"

#include <cctype>

#include "platform/report/number_format.h"

namespace platform::report {
namespace {

bool IsOperatorChar(char c) { return c == '+' || c == '-' || c == '*' || c == '/' || c == '(' || c == ')'; }

// Recursive descent over "sum := product {(+|-) product}", "product := unary
// {(*|/) unary}", "unary := [-] primary", "primary := number | name |
// SystemVar(name) | ( sum )". A single name keeps its own printed text.
class Parser {
 public:
  Parser(std::string_view text, const NameResolver& names) : s_(text), names_(names) {}

  ExprValue Parse() {
    ExprValue v = Sum();
    SkipBlanks();
    if (pos_ != s_.size()) return {};  // trailing garbage: nothing printed
    return v;
  }

 private:
  void SkipBlanks() {
    while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t')) ++pos_;
  }
  // Consumes c, after any blanks, only if it comes next; on a mismatch just the blanks are
  // skipped, so callers can try one operator after another.
  bool Accept(char c) {
    SkipBlanks();
    if (pos_ < s_.size() && s_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }
  static ExprValue Number(double v) { return {FormatNumber(v, ""), v}; }
  // An unknown name or a value that is only text counts as 0, so one such operand does not blank
  // the whole sum.
  static double AsNumber(const ExprValue& v) { return v.number.value_or(0.0); }

  ExprValue Sum() {
    // Returned as it is when no operator follows, which keeps a name's own text. Looping rather
    // than recursing makes equal operators group from the left: 10-3-2 is (10-3)-2 = 5.
    ExprValue left = Product();
    for (;;) {
      if (Accept('+'))
        left = Number(AsNumber(left) + AsNumber(Product()));
      else if (Accept('-'))
        left = Number(AsNumber(left) - AsNumber(Product()));
      else
        return left;
    }
  }
  ExprValue Product() {
    ExprValue left = Unary();
    for (;;) {
      if (Accept('*')) {
        left = Number(AsNumber(left) * AsNumber(Unary()));
      } else if (Accept('/')) {
        // A zero divisor gives 0, so no infinity or NaN gets printed.
        const double d = AsNumber(Unary());
        left = Number(d == 0 ? 0 : AsNumber(left) / d);
      } else {
        return left;
      }
    }
  }
  ExprValue Unary() {
    if (Accept('-')) return Number(-AsNumber(Primary()));
    return Primary();
  }
  ExprValue Primary() {
    if (Accept('(')) {
      ExprValue v = Sum();
      Accept(')');
      return v;
    }
    SkipBlanks();
    const size_t start = pos_;
    while (pos_ < s_.size() && !IsOperatorChar(s_[pos_]) && s_[pos_] != ' ' && s_[pos_] != '\t') ++pos_;
    // A word runs to the next blank or operator character, so 预支-SummaryBox2 is a subtraction of
    // two names, not one name.
    std::string word(s_.substr(start, pos_ - start));
    if (word.empty()) return {};
    // A leading digit or point marks a number; such a word is never looked up as a name.
    if (std::isdigit(static_cast<unsigned char>(word[0])) || word[0] == '.') {
      if (auto v = ParseNumber(word)) return Number(*v);
      return {};
    }
    // Without a bracket after it, SystemVar is resolved like an ordinary name.
    if (word == "SystemVar" && Accept('(')) {
      SkipBlanks();
      const size_t argStart = pos_;
      while (pos_ < s_.size() && s_[pos_] != ')') ++pos_;
      std::string arg(s_.substr(argStart, pos_ - argStart));
      while (!arg.empty() && arg.back() == ' ') arg.pop_back();
      Accept(')');
      if (auto v = names_.SystemVar(arg)) return Number(*v);
      return {};
    }
    return names_.Resolve(word).value_or(ExprValue{});
  }

  std::string_view s_;
  const NameResolver& names_;
  size_t pos_ = 0;
};

}  // namespace

std::string EvaluateExpression(std::string_view expression, const NameResolver& names) {
  // The format suffix follows the last ':' outside brackets.
  std::string_view body = expression;
  std::string_view format;
  int depth = 0;
  for (size_t i = 0; i < expression.size(); ++i) {
    if (expression[i] == '(')
      ++depth;
    else if (expression[i] == ')')
      --depth;
    else if (expression[i] == ':' && depth == 0) {
      // The scan goes on, so a later colon at depth 0 replaces this split. "预支-SummaryBox2:0.00"
      // gives the body "预支-SummaryBox2" and the format "0.00".
      body = expression.substr(0, i);
      format = expression.substr(i + 1);
    }
  }
  const ExprValue v = Parser(body, names).Parse();
  // The format applies to numbers only; a value without one prints its own text.
  if (!format.empty() && v.number) return FormatNumber(*v.number, format);
  return v.text;
}

std::string ExpandExpressions(std::string_view text, const NameResolver& names) {
  std::string out;
  size_t pos = 0;
  for (;;) {
    const size_t open = text.find("[#", pos);
    if (open == std::string_view::npos) break;
    // Starting past the opening mark keeps its '#' from being taken for the closing one, as in
    // "[#]". An opening mark without a closing one ends the loop, and the remaining text is copied
    // as it stands.
    const size_t close = text.find("#]", open + 2);
    if (close == std::string_view::npos) break;
    out.append(text.substr(pos, open - pos));
    out += EvaluateExpression(text.substr(open + 2, close - open - 2), names);
    pos = close + 2;
  }
  out.append(text.substr(pos));
  return out;
}

}  // namespace platform::report
