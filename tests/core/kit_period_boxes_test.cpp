// The typing overlay of period boxes, on the form's own boxes (no kit instance runs here):
// where the editor lies over a box, and what it writes into which box.
#include "core/kit_period_boxes.h"

#include <gtest/gtest.h>

#include <QRect>

#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "support/key_typing.h"

namespace {

using platform::forms::ControlDefinition;
using platform::forms::ControlKind;
using platform::forms::Form;

constexpr const char* kEditor = "编辑框1";
constexpr const char* kBoxes[3] = {"年框", "月框", "号框"};

// A wide year box and a narrow month box on one row, a lower and shorter number box.
Form* OpenBoxesForm() {
  platform::forms::FormDefinition definition;
  definition.name = "期间框";
  definition.width = 320;
  definition.height = 120;
  definition.controls = {ControlDefinition(kBoxes[0], ControlKind::Edit, 10, 10, 80, 22),
                         ControlDefinition(kBoxes[1], ControlKind::Edit, 100, 10, 40, 22),
                         ControlDefinition(kBoxes[2], ControlKind::Edit, 150, 14, 50, 18),
                         ControlDefinition(kEditor, ControlKind::Edit, 0, 0, 10, 10)};
  auto* form = new Form(definition);
  EXPECT_TRUE(platform::forms::OpenForm(form, nullptr, false));
  return form;
}

std::vector<core::PeriodBox> Boxes() { return {{kBoxes[0], 0}, {kBoxes[1], 12}, {kBoxes[2], 31}}; }

TEST(KitPeriodBoxesOverlay, TheEditorLiesWhereItsShapeSays) {
  core::OverlayShape firstBox;  // the ledger windows': sized from the first box
  const core::OverlayShape inside{0, 1, 2, true};
  core::OverlayShape ownBox;  // boxes of different sizes: exactly over the clicked one
  ownBox.widthLess = 0;
  ownBox.fromClickedBox = true;
  struct Case {
    const char* name;
    core::OverlayShape shape;
    int box;
    QRect place;
  };
  for (const Case& c :
       {Case{"first box", firstBox, 1, QRect(100, 10, 64, 22)},
        Case{"first box, lower box", firstBox, 2, QRect(150, 10, 64, 22)},
        Case{"inside the first box", inside, 2, QRect(150, 11, 80, 20)},
        Case{"own box", ownBox, 1, QRect(100, 10, 40, 22)}, Case{"own lower box", ownBox, 2, QRect(150, 14, 50, 18)}}) {
    SCOPED_TRACE(c.name);
    Form* form = OpenBoxesForm();
    {
      core::KitPeriodBoxes boxes(*form, kEditor, Boxes(), c.shape);
      boxes.Wire();
      boxes.Open(c.box);
      EXPECT_TRUE(form->Visible(kEditor));
      EXPECT_EQ(form->Geometry(kEditor), c.place);
      // The editor follows the box it covers when the box moves.
      boxes.Place(c.box, 200, 60, 50, 18);
      EXPECT_EQ(form->Geometry(kEditor).topLeft(), QPoint(200, c.shape.fromClickedBox ? 60 : c.place.y()));
    }
    platform::forms::CloseForm(form);
  }
}

// Typed text goes into the covered box only; a box the window writes while the editor covers
// it shows in the editor, so the next key does not bring the old text back; once closed, the
// editor writes nowhere.
TEST(KitPeriodBoxesOverlay, TheEditorWritesIntoTheBoxItCoversUntilClosed) {
  Form* form = OpenBoxesForm();
  {
    core::KitPeriodBoxes boxes(*form, kEditor, Boxes());
    boxes.Wire();
    EXPECT_FALSE(form->Visible(kEditor));
    for (int i = 0; i < 3; ++i) form->SetText(kBoxes[i], "1");
    boxes.Open(1);
    EXPECT_EQ(form->Text(kEditor), "1");
    testsupport::SendKey(form->Control(kEditor), Qt::Key_2, "2");
    EXPECT_EQ(form->Text(kBoxes[1]), "12");
    EXPECT_EQ(form->Text(kBoxes[0]), "1");
    EXPECT_EQ(form->Text(kBoxes[2]), "1");

    form->SetText(kBoxes[1], "5");
    EXPECT_EQ(form->Text(kEditor), "5");
    testsupport::SendKey(form->Control(kEditor), Qt::Key_1, "1");
    EXPECT_EQ(form->Text(kBoxes[1]), "51");
    form->SetText(kBoxes[2], "9");  // not the covered box: the editor keeps its text
    EXPECT_EQ(form->Text(kEditor), "51");

    boxes.Close();
    EXPECT_FALSE(form->Visible(kEditor));
    form->SetText(kEditor, "77");
    for (const char* box : kBoxes) EXPECT_NE(form->Text(box), "77") << box;
    form->SetText(kBoxes[1], "3");
    EXPECT_EQ(form->Text(kEditor), "77");
    EXPECT_EQ(boxes.IndexOf(kBoxes[2]), 2);
    EXPECT_EQ(boxes.IndexOf(kEditor), -1);
  }
  platform::forms::CloseForm(form);
}

}  // namespace
