/*
 * Reads a typed size with the amount parser and holds it to whole-yuan bounds; the refusal text
 * runs the same read first, so the two agree on what is accepted.
 */
#include "core/typed_figure.h"

#include "core/money.h"

namespace core {

std::optional<double> ReadTypedFigure(std::string_view text, int low, int high) {
  if (text.find_first_not_of(' ') == std::string_view::npos) return std::nullopt;
  const std::optional<Money> figure = ParseFenAmount(text);
  // Compared as Money, before the conversion to double; both bounds are allowed.
  if (!figure || *figure < Money::Yuan(low) || *figure > Money::Yuan(high)) return std::nullopt;
  return figure->ToDouble();
}

std::string FigureRefusal(std::string_view what, std::string_view text, int low, int high) {
  if (ReadTypedFigure(text, low, high)) return {};
  if (text.find_first_not_of(' ') == std::string_view::npos) return "请填写" + std::string(what);
  return std::string(what) + "应为" + std::to_string(low) + "至" + std::to_string(high) + "之间的数：" +
         std::string(text);
}

}  // namespace core
