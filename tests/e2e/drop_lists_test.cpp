// The lists 财务单据's boxes drop answer a hand's clicks on a real X server: each opens
// under its box (never with its current item laid over the box), and a second click on the
// box, where a list laid over it would have had another item, closes it and picks nothing.
// Screenshots into build/test-output/e2e.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QComboBox>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <string>

#include "app/main_window.h"
#include "documents/document_window.h"
#include "e2e_program.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "platform/forms/unasked_close.h"
#include "screen_checks.h"
#include "uikit/dui_image_button.h"

namespace {

using e2e::BecomesTrue;

class DropListsByHand : public e2e::ScreenProgramTest {};

TEST_F(DropListsByHand, TheDocumentsListsOpenUnderTheirBoxesAndASecondClickPicksNothing) {
  ASSERT_NO_FATAL_FAILURE(Start());
  HeldClick(e2e::ScreenMiddleOf(MainWidget(), main->Tile(6).GetRect()));
  platform::forms::Form* documents = nullptr;
  ASSERT_TRUE(BecomesTrue([&] {
    documents = platform::forms::FindForm(documents::kDocumentsWindowName);
    return documents && e2e::StackPlace(x, documents->Window()) >= 0;
  })) << "财务单据 did not open";
  const QPointer<QWidget> window = documents->Window();
  e2e::SettlesOnScreen(x, window);
  int judged = 0;
  for (const QPointer<QComboBox> combo : window->findChildren<QComboBox*>()) {
    if (!combo || !combo->isVisible() || combo->isEditable() || combo->count() < 2) continue;
    SCOPED_TRACE("combo box " + combo->objectName().toStdString());
    ++judged;
    const QRect box(combo->mapToGlobal(QPoint(0, 0)), combo->size());
    const QPoint middle = box.center();
    QAbstractItemView* view = combo->view();
    // The second item picked by hand, so that a list laid over the box would have the first
    // one where the box stood.
    HeldClick(middle);
    ASSERT_TRUE(BecomesTrue([&] { return view->isVisible(); })) << "a click did not open the list";
    const QRect second = view->visualRect(combo->model()->index(1, combo->modelColumn()));
    HeldClick(view->viewport()->mapToGlobal(second.center()));
    ASSERT_TRUE(BecomesTrue([&] { return !view->isVisible() && combo->currentIndex() == 1; }))
        << "a click on the second item did not pick it";

    HeldClick(middle);
    ASSERT_TRUE(BecomesTrue([&] { return view->isVisible(); })) << "a click did not open the list";
    const QRect list(view->window()->mapToGlobal(QPoint(0, 0)), view->window()->size());
    EXPECT_FALSE(list.intersects(box)) << "the list lies over its box: list " << list.y() << ".." << list.bottom()
                                       << ", box " << box.y() << ".." << box.bottom();
    SaveScreen("drop_list_open_" + combo->objectName().toStdString());
    HeldClick(middle);
    EXPECT_TRUE(BecomesTrue([&] { return !view->isVisible(); })) << "the second click left the list open";
    EXPECT_EQ(combo->currentIndex(), 1) << "the second click picked " << combo->currentText().toStdString();
  }
  EXPECT_GT(judged, 0) << "no list to drop";
  platform::forms::CloseFormUnasked(documents);
}

}  // namespace
