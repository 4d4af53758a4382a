// A label a window hides is not on the screen, on every opening, judged by the pixels the
// X server shows: 财务单据's labels of the field groups its document type hides (资金平衡
// under 资金类型, 银行账号, 抵作费用金额, 费用科目) at its first and its second opening, and
// 数据修复's status line "修复正在运行中" before 开始修复 and after the pass.
// Screenshots of the whole screen into build/test-output/e2e.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <QImage>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <string>
#include <vector>

#include "datamgmt/repair_window.h"
#include "documents/document_window.h"
#include "e2e_program.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "screen_checks.h"
#include "support/window_closing.h"
#include "uikit/caption_button.h"
#include "uikit/dui_button.h"
#include "uikit/dui_control.h"
#include "uikit/dui_image_button.h"
#include "uikit/dui_window.h"
#include "window_controls.h"

namespace {

using e2e::BecomesTrue;
using platform::forms::Form;

// How many pixels of two pictures of one place differ.
int DifferingPixels(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return a.width() * a.height();
  int differing = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) differing += a.pixel(x, y) != b.pixel(x, y);
  return differing;
}

class HiddenLabels : public e2e::ScreenProgramTest {
 protected:
  // The window the program opened under that name, once it shows on the screen.
  Form* ShownWindow(const char* name) {
    Form* form = FormOnScreen(name);
    platform::forms::Delay(300);  // drawn
    return form;
  }

  void ExpectNoHiddenLabelOnScreen(const QWidget* window, const std::string& when) {
    for (const std::string& fault : e2e::HiddenLabelsOnScreen(window)) ADD_FAILURE() << when << ": " << fault;
  }
};

TEST_F(HiddenLabels, AHiddenLabelLeavesNoPixelsOnAnyOpening) {
  ASSERT_NO_FATAL_FAILURE(Start());
  // 财务单据 twice: its hidden labels are off the screen both times, and the place of 资金类型
  // (资金平衡 hidden under it) shows the same pixels.
  QImage fundTypeFirst;
  for (int opening = 1; opening <= 2; ++opening) {
    const std::string when = "财务单据, opening " + std::to_string(opening);
    SCOPED_TRACE(when);
    ClickDrawnOnScreen(MainWidget(), main->Tile(6));
    Form* form = ShownWindow(documents::kDocumentsWindowName);
    ASSERT_NE(form, nullptr) << "its tile opened no 财务单据";
    const QPointer<QWidget> window = form->Window();
    SaveScreen("hidden_labels_documents_" + std::to_string(opening));
    ExpectNoHiddenLabelOnScreen(window, when);
    const QImage fundType = e2e::ScreenPixelsOf(window, form->Geometry("资金类型标签"));
    if (opening == 1) {
      fundTypeFirst = fundType;
    } else {
      EXPECT_LE(DifferingPixels(fundType, fundTypeFirst) * 50, fundType.width() * fundType.height())
          << "资金类型 shows otherwise than at the first opening (资金平衡 drawn over it)";
    }
    const uikit::DuiCaptionButton* close = testsupport::DrawnCaptionButton(window, uikit::CaptionClose);
    ASSERT_NE(close, nullptr);
    ClickDrawnOnScreen(window, *close);
    ASSERT_TRUE(e2e::LeavesScreen(window)) << "its close button left it open";
  }

  // 数据修复: the status line is off the screen before 开始修复 and after the pass.
  ASSERT_TRUE(ClickToolsMenuItem({"数据管理", "数据修复"}));
  Form* repair = ShownWindow(datamgmt::kRepairWindowName);
  ASSERT_NE(repair, nullptr) << "the tools menu opened no 数据修复";
  const QPointer<QWidget> window = repair->Window();
  ExpectNoHiddenLabelOnScreen(window, "数据修复 before 开始修复");
  const uikit::DuiButton* start = nullptr;
  for (uikit::DuiButton* button : e2e::DrawnControlsOf<uikit::DuiButton>(*repair, uikit::KindButton))
    if (button->Text() == "开始修复") start = button;
  ASSERT_NE(start, nullptr);
  ClickDrawnOnScreen(window, *start);
  ASSERT_TRUE(BecomesTrue([&] { return !repair->Text("错误汇总框").empty(); })) << "the pass never ended";
  platform::forms::Delay(300);
  SaveScreen("hidden_labels_repair_after_the_pass");
  ExpectNoHiddenLabelOnScreen(window, "数据修复 after the pass");
  x.Key(XK_Escape);
  EXPECT_TRUE(e2e::LeavesScreen(window)) << "Esc left 数据修复 open";
}

}  // namespace
