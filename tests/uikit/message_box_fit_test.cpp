// Whatever its text, a kit message box of either look fits the screen's work
// area with its buttons on it: a long text wraps (a word without break
// opportunities is broken where needed) and the box grows in height instead,
// and a text taller than the work area is cut with an ellipsis.
#include <gtest/gtest.h>

#include <QPixmap>
#include <QWidget>

#include "kit_fixture.h"
#include "platform/forms/modal.h"
#include "support/test_support.h"
#include "uikit/dui_button.h"
#include "uikit/dui_label.h"
#include "uikit/message_box.h"

using namespace platform::win;
using namespace uikit;
using platform::forms::ModalAnswer;
using platform::forms::ModalRequest;
using platform::forms::ScopedModalHandler;

namespace kittest {
namespace {

std::string Repeated(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

std::string ManyLines(int lines) {
  std::string text;
  for (int i = 1; i <= lines; ++i) text += "第" + std::to_string(i) + "行：凭证已保存\n";
  return text;
}

struct TextCase {
  const char* name;
  std::string text;
};

const std::vector<TextCase>& TextCases() {
  static const std::vector<TextCase> cases = {
      {"one_line", "单位名称太长：" + Repeated("核算单位名称", 40)},
      {"unbroken_chinese", Repeated("名", 200)},
      {"five_thousand", Repeated("x", 5000)},
      {"many_lines", ManyLines(200)},
  };
  return cases;
}

using MessageBoxFitTest = DocumentsKitTest;

bool Inside(const RECT& area, const RECT& r) {
  return r.left >= area.left && r.top >= area.top && r.right <= area.right && r.bottom <= area.bottom;
}

TEST_F(MessageBoxFitTest, EveryTextFitsTheWorkAreaWithTheButtonsOnIt) {
  RECT area{};
  ASSERT_TRUE(SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0));
  for (const auto& lookAndGroup :
       std::vector<std::pair<std::string, KitInstance*>>{{"kit", kit.get()}, {"documents", documents.get()}}) {
    // Named copies: lambdas below capture them (clang before 16 cannot capture structured bindings).
    const std::string& look = lookAndGroup.first;
    KitInstance* const group = lookAndGroup.second;
    for (const TextCase& c : TextCases()) {
      SCOPED_TRACE(look + " box, " + c.name);
      bool driven = false;
      ScopedModalHandler handler([&](const ModalRequest&) -> ModalAnswer {
        driven = true;
        const HWND box = ActiveMessageBox(*group);
        RECT shown{};
        GetWindowRect(box, &shown);
        EXPECT_TRUE(Inside(area, shown)) << "box " << shown.left << "," << shown.top << " to " << shown.right << ","
                                         << shown.bottom;
        auto* window = static_cast<DuiWindow*>(GetProp(box, "addr_wnd"));
        std::vector<DuiButton*> buttons;
        std::vector<DuiLabel*> labels;
        for (const DuiControlRecord& record : window->Record()->Controls) {
          if (auto* button = dynamic_cast<DuiButton*>(record.Object)) buttons.push_back(button);
          if (auto* label = dynamic_cast<DuiLabel*>(record.Object)) labels.push_back(label);
        }
        EXPECT_EQ(buttons.size(), 2u);
        for (DuiButton* button : buttons) {
          const KitRect r = button->GetRect();
          const RECT onScreen{shown.left + LONG(r.x), shown.top + LONG(r.y), shown.left + LONG(r.x + r.width),
                              shown.top + LONG(r.y + r.height)};
          EXPECT_TRUE(Inside(area, onScreen)) << button->Text() << " is off the screen";
          EXPECT_TRUE(Inside(shown, onScreen)) << button->Text() << " is outside its box";
        }
        EXPECT_EQ(labels.size(), 1u);
        for (DuiLabel* label : labels) {
          const KitRect text = label->GetRect();
          EXPECT_LE(text.x + text.width, float(shown.right - shown.left)) << "the text runs past the box";
          EXPECT_LE(text.y + text.height, float(shown.bottom - shown.top - 40)) << "the text runs into the buttons";
        }
        Pump(30);
        const QImage face = WidgetFromWindow(box)->grab().toImage();
        face.save(QString::fromStdString(testsupport::OutputFolder("uikit") + "/message_box_fit_" + look + "_" +
                                         c.name + ".png"));
        SendMessage(box, WM_KEYDOWN, VK_RETURN, 0);
        ModalAnswer answer;
        answer.button = -100;  // matches no button: Return answered it
        return answer;
      });
      // 取消 and 确认; Return presses the focused one, 取消 on the right.
      EXPECT_EQ(ShowMessageBox(*group, nullptr, c.text, 1, "提示：", 16, {}, false), MbCancel);
      EXPECT_TRUE(driven);
    }
  }
}

}  // namespace
}  // namespace kittest
