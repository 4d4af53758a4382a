// The card designer used as a person would: the default card when none is
// stored, rows and columns changed on both pages, a cell bound through the
// field chooser, saved with the marks for use, and previewed.
#include "personnel/card_designer_window.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <filesystem>

#include "personnel/card_page.h"
#include "personnel/card_shape.h"
#include "personnel/card_view.h"
#include "personnel_card_fixture.h"
#include "platform/forms/form.h"
#include "platform/forms/modal.h"
#include "platform/forms/runtime.h"
#include "platform/fs/file_io.h"
#include "platform/grid/grid_control.h"
#include "platform/grid/grid_print.h"
#include "platform/ini/ini_file.h"
#include "platform/table/table.h"
#include "support/kit_start.h"

using namespace personnel::editing;
using platform::forms::Form;

namespace {

class CardDesignerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::StartKitsOnce();
    folder.CopySkins();
    std::string error;
    ASSERT_TRUE(EnsureCardPages(folder.path(), &error)) << error;
  }
  void TearDown() override {
    if (Form* f = platform::forms::FindForm(kCardDesignerName)) platform::forms::CloseForm(f);
    platform::forms::ProcessEvents();
    platform::TableCloseAll();
  }

  platform::forms::ScopedModalHandler Answering() {
    return platform::forms::ScopedModalHandler([this](const platform::forms::ModalRequest& request) {
      messages.push_back(request.text);
      return platform::forms::ModalAnswer{};
    });
  }

  Form& Open() {
    EXPECT_TRUE(OpenCardDesigner(folder.books(), folder.path(), folder.staffTable(), nullptr, false));
    Form* form = platform::forms::FindForm(kCardDesignerName);
    EXPECT_NE(form, nullptr);
    platform::forms::ProcessEvents();
    return *form;
  }

  personnelcard::StaffFolder folder;
  std::vector<std::string> messages;
};

}  // namespace

TEST_F(CardDesignerTest, ShapeBindSaveAndLookAtTheCard) {
  auto answers = Answering();
  Form& form = Open();
  CardPages* pages = OpenCardDesignerPages();
  ASSERT_NE(pages, nullptr);
  EXPECT_EQ(pages->card.rowCount(), 42);
  platform::grid::GridControl& grid = *form.Grid(kCardDesignerGrid);
  EXPECT_EQ(grid.model().columnWidth(0), 138);  // 263 units at 136 %

  // A row below row 2 and a column after column 6, on both pages.
  grid.model().setCurrent(1, 5);
  ASSERT_TRUE(ClickCardDesignerButton("下插入行"));
  ASSERT_TRUE(ClickCardDesignerButton("后插入列"));
  EXPECT_EQ(pages->card.rowCount(), 43);
  EXPECT_EQ(pages->reference.columnCount(), 8);
  EXPECT_EQ(grid.model().rowCount(), 43);
  // 删除行 from the menu takes the new row away again.
  grid.model().setCurrent(2, 0);
  form.TriggerMenu("菜单3");
  EXPECT_EQ(pages->reference.rowCount(), 42);
  EXPECT_EQ(CellText(pages->card, 3, 1), "民族");
  grid.model().setCurrent(1, 5);
  ASSERT_TRUE(ClickCardDesignerButton("下插入行"));

  // The new row's first cell bound to 应收款 (field 9 of the staff table, not on the card yet).
  ASSERT_TRUE(ChooseCardDesignerField(3, 1, 8));
  EXPECT_EQ(CellText(pages->card, 3, 1), "应收款");
  EXPECT_EQ(CellText(pages->reference, 3, 2), "6");
  EXPECT_EQ(grid.model().text(2, 0), "应收款");
  EXPECT_FALSE(form.Control(kFieldChooser)->isVisible());
  EXPECT_TRUE(messages.empty());

  // A field that is on the card already is refused, the cell left as it was.
  ASSERT_TRUE(ChooseCardDesignerField(3, 3, 2));
  EXPECT_EQ(messages, std::vector<std::string>{"文化程度已在登记卡上"});
  EXPECT_EQ(CellText(pages->card, 3, 3), "");
  EXPECT_EQ(CellText(pages->reference, 3, 4), "");
  EXPECT_FALSE(form.Control(kFieldChooser)->isVisible());
  messages.clear();

  platform::forms::GrabWindow(form.Window(), testsupport::OutputFolder("personnel") + "/card_designer.png");

  ASSERT_TRUE(ClickCardDesignerButton("保存"));
  EXPECT_EQ(messages, std::vector<std::string>{"保存完成！"});
  CardPages saved;
  std::string error;
  ASSERT_TRUE(LoadCardPages(folder.path(), saved, &error)) << error;
  EXPECT_EQ(saved.card.rowCount(), 43);
  EXPECT_EQ(saved.reference.columnCount(), 8);
  EXPECT_TRUE(saved.card.isReadOnly(2, 0));                        // the new label
  EXPECT_FALSE(saved.card.isReadOnly(2, 1));                       // its value
  EXPECT_EQ(saved.card.cellType(1, 7), platform::grid::kPicture);  // the photo block moved right
  // While designing every cell stays editable.
  EXPECT_FALSE(pages->card.isReadOnly(2, 0));

  // The card as printed.
  const std::string pdf = testsupport::OutputFolder("personnel") + "/card_designer.pdf";
  EXPECT_TRUE(platform::grid::PrintGridToPdf(CardPrintModel(grid.model(), pages->card), pdf));
}

TEST_F(CardDesignerTest, ResizingWritesTheSizeAtOnce) {
  Form& form = Open();
  form.Window()->resize(900, 640);
  platform::forms::ProcessEvents();
  const std::string ini = folder.path() + "/rsk/dycc.ini";
  EXPECT_EQ(platform::IniRead(ini, kCardDesignerName, "宽度"), "900");
  EXPECT_EQ(platform::IniRead(ini, kCardDesignerName, "高度"), "640");
}

TEST_F(CardDesignerTest, ADamagedCardFileOffersTheDefaultCardAndTheSaveMendsIt) {
  ASSERT_TRUE(platform::WriteFileBytes(CardFilePath(folder.path()), "SDTW"));
  auto answers = Answering();
  Open();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(messages[0].ends_with("现显示默认的登记卡。")) << messages[0];
  CardPages* pages = OpenCardDesignerPages();
  ASSERT_NE(pages, nullptr);
  EXPECT_EQ(pages->card.rowCount(), 42);
  EXPECT_EQ(CellText(pages->card, 2, 1), "档案编号");

  ASSERT_TRUE(ClickCardDesignerButton("保存"));
  EXPECT_EQ(messages.back(), "保存完成！");
  CardPages saved;
  std::string error;
  ASSERT_TRUE(LoadCardPages(folder.path(), saved, &error)) << error;
  EXPECT_EQ(saved.card.rowCount(), 42);
}
