#pragma once
// Sizes typed into a window's boxes (a margin, a paper's width): a figure as
// an amount is typed ("1,234.5" is 1234.5), to two decimals, within a range;
// or the message that names the box and the text. "abc" or a blank box is
// told, never taken as 0.
#include <optional>
#include <string>
#include <string_view>

namespace core {

// The figure, when the text reads as one within low..high; none otherwise.
std::optional<double> ReadTypedFigure(std::string_view text, int low, int high);

// "" when the text reads; "请填写<what>" when it is blank; else
// "<what>应为<low>至<high>之间的数：<text>".
std::string FigureRefusal(std::string_view what, std::string_view text, int low, int high);

}  // namespace core
