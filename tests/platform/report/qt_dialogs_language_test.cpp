// The dialogs Qt draws itself for the program read in Chinese: the print
// dialog behind the preview's 打印, the file pickers. The test entry loads
// Qt's Chinese texts as the program entry does.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <optional>

#include "platform/forms/dialogs.h"
#include "platform/report/report_api.h"
#include "platform/report/report_preview.h"
#include "platform/win/modal_front.h"
#include "report_fixtures.h"
#include "support/popup_menus.h"
#include "support/test_support.h"

namespace {

const char kOneLineReport[] = R"(Report 清单
  Field 名称
  DetailGrid
    RowHeight = 1
    Column 名称
      Width = 6
)";

// What a modal dialog showed: its title and the texts of its visible push
// buttons.
struct DialogSeen {
  QString title;
  QStringList buttons;
};

// Runs `open` (which waits in the dialog's own loop), notes the first dialog
// the program waits for, saves its picture and cancels it. Nothing when none
// showed.
std::optional<DialogSeen> DialogShownBy(const std::function<void()>& open, const std::string& screenshot) {
  std::optional<DialogSeen> seen;
  QTimer poll;
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QDialog*>(platform::win::WaitingWindow());
    if (seen || !dialog || !dialog->isVisible()) return;
    seen = DialogSeen{dialog->windowTitle(), {}};
    for (const QPushButton* button : dialog->findChildren<QPushButton*>())
      if (button->isVisible()) seen->buttons << button->text();
    dialog->grab().save(QString::fromStdString(testsupport::OutputFolder("report") + "/" + screenshot));
    dialog->reject();
  });
  poll.start();
  open();
  poll.stop();
  return seen;
}

TEST(QtDialogsLanguage, ThePrintDialogAndTheFilePickersReadInChinese) {
  reporttest::UseChineseFonts();
  QPointer<platform::ReportPreviewWindow> preview = platform::ReportPreview(reporttest::FromText(kOneLineReport));
  ASSERT_TRUE(preview);

  std::string path;
  const struct {
    const char* name;  // also the screenshot's
    std::function<void()> open;
    const char* button;  // one of the dialog's buttons, as it must read
  } cases[] = {
      {"print_dialog", [&] { EXPECT_FALSE(preview->Print()) << "cancelled"; }, "打印(&P)"},
      {"open_file_dialog", [&] { platform::forms::OpenFileDialog("打开", "文本文件|*.txt", "", &path); }, "打开(&O)"},
      {"save_file_dialog", [&] { platform::forms::SaveFileDialog("另存为", "文本文件|*.txt", "", &path); }, "保存(&S)"},
  };
  for (const auto& c : cases) {
    const std::optional<DialogSeen> seen = DialogShownBy(c.open, std::string(c.name) + ".png");
    ASSERT_TRUE(seen) << c.name << ": no dialog showed";
    const std::string all = seen->buttons.join('|').toStdString();
    EXPECT_TRUE(seen->buttons.contains(QString::fromUtf8(c.button))) << c.name << ": " << all;
    EXPECT_TRUE(seen->buttons.contains(QStringLiteral("取消"))) << c.name << ": " << all;
    for (const QString& b : seen->buttons)
      EXPECT_FALSE(testsupport::HasLatinWord(b)) << c.name << ": " << b.toStdString();
    EXPECT_FALSE(testsupport::HasLatinWord(seen->title)) << c.name << ": " << seen->title.toStdString();
  }
  EXPECT_TRUE(path.empty()) << "every picker was cancelled";
  preview->close();
}

}  // namespace
