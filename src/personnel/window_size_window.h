#pragma once
// "窗口显示调整": the size of another personnel window (the staff editor, the
// card designer) and the zoom of the table inside it, applied while typed and
// kept per window in the personnel settings file (section: the window's caption).
//
//   WindowSizeTarget target{&editorForm, "表格1", [&](double zoom) { card.SetZoom(zoom); }};
//   OpenWindowSizeDialog(files.Settings(), target);
#include <functional>
#include <optional>
#include <string>

namespace platform::forms {
class Form;
}

namespace personnel {

inline constexpr char kWindowSizeCaption[] = "窗口显示调整";

struct WindowSizeTarget {
  platform::forms::Form* window = nullptr;
  std::string table;                 // the table control laid out in it
  std::function<void(double)> zoom;  // applies the zoom to that table
};

// The stored texts of a window's section ("宽度", "高度", "比例"), defaults
// "800", "600", "136".
struct WindowSizeTexts {
  std::string width = "800", height = "600", zoom = "136";
};
WindowSizeTexts ReadWindowSize(const std::string& settingsPath, const std::string& windowCaption);
bool WriteWindowSize(const std::string& settingsPath, const std::string& windowCaption, const WindowSizeTexts& texts);

// A typed width or height in pixels, read as a figure ("1,200"): at least 10
// and at most 10000, to the whole pixel; none otherwise ("800abc", "9").
std::optional<int> WindowLength(const std::string& text);

// The table at x 16 (its top kept), 16 pixels from the window's right and bottom edges.
void LayOutSizedTable(platform::forms::Form& window, const std::string& table);

// Modal, without owner. A box that does not read changes nothing while typed;
// 保存 names it (窗口宽度, 窗口高度 10..10000, 表格缩放 10..400) and keeps nothing.
void OpenWindowSizeDialog(const std::string& settingsPath, const WindowSizeTarget& target);

}  // namespace personnel
