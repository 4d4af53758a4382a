#pragma once
// Expressions inside box texts: "[#SystemVar(PageNumber)#]/[#SystemVar(PageCount)#]",
// "[#预支-SummaryBox2:0.00#]". An expression is a name, a number, SystemVar(...)
// or arithmetic of them (+ - * / and brackets), optionally followed by
// ":<format>" (number_format.h). Names are parameters, summary boxes or fields,
// as the resolver knows them; an unknown name counts as empty (0 in arithmetic).
#include <optional>
#include <string>
#include <string_view>

namespace platform::report {

struct ExprValue {
  std::string text;              // as the value prints by its own format
  std::optional<double> number;  // when the value is a number
};

class NameResolver {
 public:
  virtual ~NameResolver() = default;
  virtual std::optional<ExprValue> Resolve(const std::string& name) const = 0;
  // SystemVar(name): PageNumber, PageCount, GroupPageNumber, GroupPageCount;
  // none for an unknown name.
  virtual std::optional<double> SystemVar(const std::string& name) const = 0;
};

// The text of one expression (without the [# #] marks).
std::string EvaluateExpression(std::string_view expression, const NameResolver& names);

// A text with every "[#...#]" replaced by its value; other text unchanged.
std::string ExpandExpressions(std::string_view text, const NameResolver& names);

}  // namespace platform::report
