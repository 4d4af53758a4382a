// The drawn text box: its key contract, Chinese text, modes, maximum length,
// clipboard, mouse selection, caret blink and horizontal scrolling.
#include <QClipboard>
#include <QGuiApplication>

#include "control_input.h"
#include "kit_fixture.h"
#include "platform/text/gbk.h"
#include "support/test_support.h"
#include "uikit/dui_edit.h"
#include "uikit/dui_edit_text.h"

using namespace platform::win;
using namespace uikit;
using namespace kittest;

namespace {

// Drives a drawn text box with real key, mouse and input-method events and checks its text, caret,
// anchor and selection. The fixture attaches a host window, creates the box on it and clicks it,
// since keys go to the box that has the focus. Caret and anchor are character positions in which a
// Chinese character counts as one, while the maximum length counts GBK bytes. The box takes and
// returns UTF-8, whereas the text model functions work on GBK. Timer ticks and split double-byte
// characters are dispatched straight to a control, so no test waits for the clock.
constexpr int kEditX = 20, kEditY = 40, kEditW = 200, kEditH = 24;
// The vertical middle of the box, 40 + 24 / 2 = 52, where the mouse tests click.
constexpr int kMidY = kEditY + kEditH / 2;

// Literals here are UTF-8, but the text model counts and cuts GBK bytes.
std::string Gbk(const char* utf8) { return platform::ToGbk(utf8); }

class EditTest : public KitTest {
 protected:
  // The base goes first because it provides the kit the box is built on; the click comes last
  // because it needs the box in place.
  void SetUp() override {
    KitTest::SetUp();
    AttachOptions options;
    options.CaptionFlags = 0;
    options.ThemeColour = 0x00A06030;
    window = &AttachedWindow(400, 300, options);
    window->Record()->AnimateControls = 0;
    edit = std::make_unique<DuiEdit>(*kit);
    edit->Create(Host(), "", kEditX, kEditY, kEditW, kEditH);
    ClickAt(Host(), kEditX + 10, kMidY);  // takes the focus
  }
  // The boxes go before the base teardown, because they were built on its kit and window; left to
  // the destructor, they would outlive that call.
  void TearDown() override {
    edit.reset();
    other.reset();
    KitTest::TearDown();
  }
  HWND Host() const { return window->Record()->Hwnd; }
  // Messages are dispatched by a control's index in its window, so the index is looked up from the
  // id at each use.
  int IndexOf(const DuiControl& control) const {
    return kit->Registry.ControlIndexById(window->WindowIndex, control.GetId());
  }
  void Key(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { TapKey(Host(), qtKey, modifiers); }
  void Repeat(int count, int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    for (int i = 0; i < count; ++i) Key(qtKey, modifiers);
  }
  // Text, then the anchor by plain moves and the caret by Shift moves.
  void StartAt(const char* text, int caret, int anchor) {
    // Home brings caret and anchor to 0 wherever the last case left them, so the moves below count
    // from the start.
    edit->Text(text);
    Key(Qt::Key_Home);
    Repeat(anchor, Qt::Key_Right);
    // For caret 3 and anchor 1, one plain Right gives 1/1 and two Shift+Right give 3/1.
    if (caret > anchor) Repeat(caret - anchor, Qt::Key_Right, Qt::ShiftModifier);
    // For caret 1 and anchor 3, three plain Rights give 3/3 and two Shift+Left bring the caret
    // back to 1.
    if (caret < anchor) Repeat(anchor - caret, Qt::Key_Left, Qt::ShiftModifier);
  }
  // Delivers one blink tick at once, under the box's own timer id. It works only for controls on
  // the fixture's window.
  void Tick(DuiControl& control) {
    DispatchControlMessage(*kit, window->WindowIndex, IndexOf(control), Host(), WM_TIMER, control.TimerId(), 0, 1);
  }
  std::string Clipboard() const { return QGuiApplication::clipboard()->text().toStdString(); }
  void SetClipboard(const char* text) { QGuiApplication::clipboard()->setText(QString::fromUtf8(text)); }

  // Not owned here: it points at the window AttachedWindow handed out.
  DuiWindow* window = nullptr;
  // Tests may replace this box, as the scrolling test does to get a narrow one.
  std::unique_ptr<DuiEdit> edit;
  // A second box for tests that need two. As a member it is still freed in time when an ASSERT
  // ends a test early.
  std::unique_ptr<DuiEdit> other;
};

// The keystroke a table row sends. Failure traces print its number, counted from Home = 0, so 8 is
// Delete and 12 is TypeZhong.
enum class Press {
  Home,
  End,
  Left,
  Right,
  ShiftHome,
  ShiftEnd,
  ShiftLeft,
  ShiftRight,
  Delete,
  Backspace,
  CtrlA,
  TypeX,
  TypeZhong
};

TEST_F(EditTest, KeysMoveTheCaretAndAnchorAndEditAsTheContractSays) {
  // One row: the starting text, caret and anchor, one keystroke, and the state it must leave. The
  // selection is what lies between anchor and caret, whichever comes first.
  struct Case {
    const char* start;
    int caret, anchor;
    Press press;
    const char* text;
    int newCaret, newAnchor;
    const char* selection;
  };
  const Case cases[] = {
      {"abc", 3, 3, Press::Left, "abc", 2, 2, ""},
      {"abc", 0, 0, Press::Left, "abc", 0, 0, ""},
      {"abc", 1, 1, Press::Right, "abc", 2, 2, ""},
      {"abc", 3, 3, Press::Right, "abc", 3, 3, ""},
      {"abc", 1, 1, Press::ShiftRight, "abc", 2, 1, "b"},
      {"abc", 3, 3, Press::ShiftLeft, "abc", 2, 3, "c"},
      {"abc", 0, 0, Press::ShiftLeft, "abc", 0, 0, ""},
      {"abc", 3, 3, Press::ShiftRight, "abc", 3, 3, ""},
      {"abc", 2, 2, Press::ShiftHome, "abc", 0, 2, "ab"},
      {"abc", 1, 1, Press::ShiftEnd, "abc", 3, 1, "bc"},
      {"abc", 3, 1, Press::ShiftLeft, "abc", 2, 1, "b"},
      // Plain moves collapse the selection at the caret, then move.
      {"abc", 3, 1, Press::Left, "abc", 2, 2, ""},
      {"abc", 1, 3, Press::Right, "abc", 2, 2, ""},
      {"abc", 3, 1, Press::Home, "abc", 0, 0, ""},
      {"abc", 1, 3, Press::End, "abc", 3, 3, ""},
      // Delete works like Backspace: the selection, else the character before the caret.
      {"abc", 3, 1, Press::Delete, "a", 1, 1, ""},
      {"abc", 3, 1, Press::Backspace, "a", 1, 1, ""},
      {"abc", 2, 2, Press::Delete, "ac", 1, 1, ""},
      {"abc", 0, 0, Press::Backspace, "abc", 0, 0, ""},
      // A Chinese character is one position.
      {"a中b", 1, 1, Press::Right, "a中b", 2, 2, ""},
      {"a中b", 2, 2, Press::Backspace, "ab", 1, 1, ""},
      {"a中b", 3, 3, Press::ShiftLeft, "a中b", 2, 3, "b"},
      {"a中b", 1, 1, Press::ShiftRight, "a中b", 2, 1, "中"},
      {"中文", 0, 0, Press::ShiftEnd, "中文", 2, 0, "中文"},
      {"abc", 2, 2, Press::CtrlA, "abc", 3, 0, "abc"},
      // Typing replaces the selection.
      {"abc", 2, 0, Press::TypeX, "xc", 1, 1, ""},
      {"ab", 1, 1, Press::TypeZhong, "a中b", 2, 2, ""},
      {"", 0, 0, Press::Backspace, "", 0, 0, ""},
      {"", 0, 0, Press::Right, "", 0, 0, ""},
      {"", 0, 0, Press::TypeX, "x", 1, 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.start) + " caret " + std::to_string(c.caret) + " anchor " + std::to_string(c.anchor) +
                 " key " + std::to_string(int(c.press)));
    StartAt(c.start, c.caret, c.anchor);
    // Without the right starting state the results below would mean nothing, so a mismatch ends
    // the test.
    ASSERT_EQ(edit->Caret(), c.caret);
    ASSERT_EQ(edit->Anchor(), c.anchor);
    switch (c.press) {
      case Press::Home: Key(Qt::Key_Home); break;
      case Press::End: Key(Qt::Key_End); break;
      case Press::Left: Key(Qt::Key_Left); break;
      case Press::Right: Key(Qt::Key_Right); break;
      case Press::ShiftHome: Key(Qt::Key_Home, Qt::ShiftModifier); break;
      case Press::ShiftEnd: Key(Qt::Key_End, Qt::ShiftModifier); break;
      case Press::ShiftLeft: Key(Qt::Key_Left, Qt::ShiftModifier); break;
      case Press::ShiftRight: Key(Qt::Key_Right, Qt::ShiftModifier); break;
      case Press::Delete: Key(Qt::Key_Delete); break;
      // Backspace is sent with its "\b" character as well as its key code, while Delete carries no
      // text.
      case Press::Backspace: TapKey(Host(), Qt::Key_Backspace, Qt::NoModifier, "\b"); break;
      case Press::CtrlA: Key(Qt::Key_A, Qt::ControlModifier); break;
      case Press::TypeX: TypeKeys(Host(), "x"); break;
      // Goes through the input method, because TypeKeys is for ASCII only.
      case Press::TypeZhong: CommitText(Host(), QString::fromUtf8("中")); break;
    }
    EXPECT_EQ(edit->Text(), c.text);
    EXPECT_EQ(edit->Caret(), c.newCaret);
    EXPECT_EQ(edit->Anchor(), c.newAnchor);
    EXPECT_EQ(edit->SelectedText(), c.selection);
  }
}

TEST(EditTextModel, PositionsCountCharactersNotBytes) {
  const std::string text = Gbk("a中b文");  // bytes: a, 2, b, 2
  EXPECT_EQ(CharCount(text), 4);
  EXPECT_EQ(CountDoubleByteChars(text), 2);
  struct Case {
    int position, byteIndex;
  };
  // Byte indexes count from 1: a is byte 1, 中 is 2 and 3, b is 4, 文 starts at 5. Positions at or
  // past the end, here 4 and 9, give 0.
  for (const Case& c : {Case{0, 1}, Case{1, 2}, Case{2, 4}, Case{3, 5}, Case{4, 0}, Case{9, 0}})
    EXPECT_EQ(ByteIndexOfChar(text, c.position), c.byteIndex) << c.position;
  // Starting at -1 makes it visible whether the call wrote to them.
  int first = -1, end = -1;
  // The positions may come in either order. Positions 1 to 3 cover bytes 2 to 4, and the end
  // returned is one past them, 5.
  EXPECT_EQ(TextBetweenPositions(text, 3, 1, &first, &end), Gbk("中b"));
  EXPECT_EQ(first, 2);
  EXPECT_EQ(end, 5);
  first = end = -1;
  EXPECT_EQ(TextBetweenPositions(text, 2, 2, &first, &end), "");
  EXPECT_EQ(first, -1);  // equal positions leave the outs alone
  // Cutting never leaves half a character.
  EXPECT_EQ(CutToBytes(text, 2), "a");
  // Three bytes hold a and the whole of 中; with two, 中 would be split, so only a stays.
  EXPECT_EQ(CutToBytes(text, 3), Gbk("a中"));
  EXPECT_EQ(CutToBytes(text, 0), "");
}

TEST_F(EditTest, ChineseInputIsOnePositionAndTwoBytesAndPasswordShowsTwoStars) {
  CommitText(Host(), QString::fromUtf8("会计"));
  TypeKeys(Host(), "1001");
  EXPECT_EQ(edit->Text(), "会计1001");
  // Two Chinese characters and four digits make six positions, though they take eight bytes.
  EXPECT_EQ(edit->Caret(), 6);
  // A second byte below 128 (說 is D5 66) completes its character instead of
  // arriving as the letter "f".
  CommitText(Host(), QString::fromUtf8("說明"));
  EXPECT_EQ(edit->Text(), "会计1001說明");
  EXPECT_EQ(edit->Caret(), 8);

  edit->Text("");
  edit->Mode(DuiEdit::ModePassword);
  TypeKeys(Host(), "a");
  CommitText(Host(), QString::fromUtf8("中"));
  EXPECT_EQ(edit->Text(), "a中");
  // One star per byte: a gives one and 中 two, while the caret still counts two characters.
  EXPECT_EQ(edit->ShownText(), "***");
  EXPECT_EQ(edit->Caret(), 2);
}

// One character is split over two boxes: the first gets its lead byte, the second its trail byte,
// and the whole character appears in the second.
TEST_F(EditTest, TheLeadByteWaitsInTheKitNotInTheBox) {
  other = std::make_unique<DuiEdit>(*kit);
  other->Create(Host(), "", kEditX, 100, kEditW, kEditH);
  const std::string zhong = Gbk("中");
  // The cast to an unsigned byte matters: where char is signed, a GBK lead byte would sign-extend
  // into a huge WPARAM.
  DispatchControlMessage(*kit, window->WindowIndex, IndexOf(*edit), Host(), WM_CHAR, WPARAM(std::uint8_t(zhong[0])), 0,
                         1);
  DispatchControlMessage(*kit, window->WindowIndex, IndexOf(*other), Host(), WM_CHAR, WPARAM(std::uint8_t(zhong[1])), 0,
                         1);
  EXPECT_EQ(edit->Text(), "");
  EXPECT_EQ(other->Text(), "中");
  // Zero means no lead byte is waiting any more.
  EXPECT_EQ(kit->EditLeadByte, 0u);
}

TEST_F(EditTest, ModesFilterTypedCharacters) {
  struct Case {
    int mode;
    const char* typed;
    const char* chinese;
    const char* expected;
  };
  // Digits mode drops the point, letter and minus of "1.a-2" and keeps 12. Decimal mode also lets
  // points through, however many, so it does not ensure a valid number.
  const Case cases[] = {
      {DuiEdit::ModeDigits, "1.a-2", "", "12"}, {DuiEdit::ModeDecimal, "1.a-2.3.", "", "1.2.3."},
      {DuiEdit::ModeDigits, "7", "中", "7"},    {DuiEdit::ModeDecimal, "", "文", ""},
      {DuiEdit::ModeReadOnly, "ab", "中", "x"}, {DuiEdit::ModeNormal, "a b~", "文", "a b~文"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    // Back to normal first, so that the starting text is not set under the previous row's mode.
    edit->Mode(DuiEdit::ModeNormal);
    edit->Text(c.mode == DuiEdit::ModeReadOnly ? "x" : "");
    edit->Mode(c.mode);
    Key(Qt::Key_End);
    TypeKeys(Host(), QString::fromUtf8(c.typed));
    CommitText(Host(), QString::fromUtf8(c.chinese));
    EXPECT_EQ(edit->Text(), c.expected);
    // A refused Chinese character must not leave its first half waiting, or it would join the next
    // typed byte.
    EXPECT_EQ(kit->EditLeadByte, 0u);
  }
  edit->Mode(DuiEdit::ModeNormal);
  edit->Text("x");
  edit->Mode(DuiEdit::ModeReadOnly);
  Key(Qt::Key_End);
  TapKey(Host(), Qt::Key_Backspace, Qt::NoModifier, "\b");
  Key(Qt::Key_Delete);
  EXPECT_EQ(edit->Text(), "x");  // read-only: no deletion either
}

TEST_F(EditTest, MaximumLengthCountsBytesAndNeverHoldsHalfACharacter) {
  // Four bytes are exactly filled by "ab中": one each for a and b, two for 中.
  edit->MaxLength(4);
  edit->Text("ab中");
  Key(Qt::Key_End);
  TypeKeys(Host(), "c");
  EXPECT_EQ(edit->Text(), "ab中");  // full: typing at the end changes nothing
  Key(Qt::Key_Home);
  TypeKeys(Host(), "x");
  EXPECT_EQ(edit->Text(), "ab中");  // nor in the middle: the last character is not pushed out
  EXPECT_EQ(edit->Caret(), 0);

  edit->Text("abcdef");
  // Text set by the program is cut to the limit as well, not only typed text.
  EXPECT_EQ(edit->Text(), "abcd");
  edit->MaxLength(5);
  edit->Text("ab中文");
  EXPECT_EQ(edit->Text(), "ab中");  // 5 bytes would end inside 文
  Key(Qt::Key_End);
  // Only one byte is free (4 of 5 used), so the two-byte character is refused whole; the one-byte
  // z below still fits.
  CommitText(Host(), QString::fromUtf8("文"));
  EXPECT_EQ(edit->Text(), "ab中");
  TypeKeys(Host(), "z");
  EXPECT_EQ(edit->Text(), "ab中z");
}

TEST_F(EditTest, ClipboardKeysCopyCutAndPasteFiltered) {
  edit->Text("hello");
  Key(Qt::Key_Home);
  // Selects "he" from the start, with the caret at 2 and the anchor at 0.
  Repeat(2, Qt::Key_Right, Qt::ShiftModifier);
  Key(Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(Clipboard(), "he");
  Key(Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(Clipboard(), "he");
  EXPECT_EQ(edit->Text(), "llo");
  Key(Qt::Key_C, Qt::ControlModifier);  // nothing selected: an empty text is copied
  EXPECT_EQ(Clipboard(), "");

  SetClipboard("中文");
  Key(Qt::Key_End);
  Key(Qt::Key_V, Qt::ControlModifier);
  // The earlier cut left "llo", and the paste goes in at the caret behind it.
  EXPECT_EQ(edit->Text(), "llo中文");

  edit->Text("");
  edit->Mode(DuiEdit::ModeDigits);
  SetClipboard("12\r\n34");
  Key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(edit->Text(), "1234");  // the line break is dropped

  edit->Mode(DuiEdit::ModeReadOnly);
  Key(Qt::Key_V, Qt::ControlModifier);
  // With everything selected, a cut that worked would empty the box, so the unchanged text shows
  // that it was refused.
  Key(Qt::Key_A, Qt::ControlModifier);
  Key(Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(edit->Text(), "1234");
}

// A paste goes in at the caret through the typing filters and the maximum length (each
// character refused whole), and however long it is, the box lays it out and draws it once:
// 240,000 characters pasted into a password box keep a password's worth.
TEST_F(EditTest, APasteGoesInAtOnceThroughTheFilters) {
  // One paste: mode, starting text with a collapsed caret, limit in bytes, clipboard text and the
  // expected outcome. A maxLength of 0 sets no limit, as the plain row that keeps all 240,000
  // characters shows.
  struct Case {
    const char* name;
    int mode;
    const char* start;
    int caret;
    int maxLength;
    std::string pasted;
    std::string text;
    int newCaret;
  };
  const std::string huge(240000, 'a');
  // In the third row "ab" takes 2 of 5 bytes and the first 中 makes 4. The second 中 would make 6
  // and is skipped, but x still fits, so the caret ends at 4 characters.
  const Case cases[] = {
      {"at the caret, line breaks dropped", DuiEdit::ModeNormal, "abcd", 2, 0, "中x\r\ny", "ab中xycd", 5},
      {"digits only", DuiEdit::ModeDigits, "12", 1, 0, "a3\r\n4b5", "13452", 4},
      {"a character past the length refused whole", DuiEdit::ModeNormal, "ab", 2, 5, "中中x", "ab中x", 4},
      {"a long paste into a plain box", DuiEdit::ModeNormal, "", 0, 0, huge, huge, 240000},
      {"a long paste into a password box", DuiEdit::ModePassword, "", 0, 64, huge, std::string(64, 'a'), 64},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    edit->Mode(c.mode);
    edit->MaxLength(c.maxLength);
    // Runs before the paint counter is installed, so its own key presses are not counted.
    StartAt(c.start, c.caret, c.caret);
    QGuiApplication::clipboard()->setText(QString::fromStdString(c.pasted));
    int paints = 0;
    edit->SetOnPaint([&paints](int, int) { ++paints; });
    Key(Qt::Key_V, Qt::ControlModifier);
    // The callback refers to a counter that lives for one pass of the loop, so it is removed
    // before that ends.
    edit->SetOnPaint({});
    EXPECT_EQ(edit->Text(), c.text);
    EXPECT_EQ(edit->Caret(), c.newCaret);
    EXPECT_EQ(edit->Anchor(), c.newCaret);
    // The bound leaves room for a few redraws, yet fails at once if drawing grows with the length
    // of the paste.
    EXPECT_LE(paints, 3) << "drawn again for every character pasted";
  }
}

TEST_F(EditTest, PasswordModeKeepsTheTextOffTheClipboard) {
  edit->Mode(DuiEdit::ModePassword);
  edit->Text("secret");
  // A known marker: if copy or cut wrote anything, even an empty text, the clipboard would no
  // longer hold it.
  SetClipboard("before");
  Key(Qt::Key_A, Qt::ControlModifier);
  Key(Qt::Key_C, Qt::ControlModifier);
  Key(Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(Clipboard(), "before");
  // Cut must also leave the text in place, since what it removed could not be pasted back.
  EXPECT_EQ(edit->Text(), "secret");
  Key(Qt::Key_V, Qt::ControlModifier);  // paste is allowed and replaces the selection
  EXPECT_EQ(edit->Text(), "before");
}

TEST_F(EditTest, MouseClicksDragsAndDoubleClicksSelect) {
  edit->Text("");
  ClickAt(Host(), kEditX + 100, kMidY);  // an empty box: position 0, no division by zero
  EXPECT_EQ(edit->Caret(), 0);

  edit->Text("abc中");
  Key(Qt::Key_End);
  // Both ends of the text are measured through the caret, so the clicks below do not depend on the
  // font's widths.
  const int textEnd = int(edit->CaretX());
  Key(Qt::Key_Home);
  const int textStart = int(edit->CaretX());
  // Ensures that a point 1 px after the start and one 2 px before the end fall on different
  // characters.
  ASSERT_GT(textEnd, textStart + 20);

  ClickAt(Host(), textEnd - 2, kMidY);  // right half of the last character
  // A click in the right half of a character puts the caret behind it, here at 4 after three
  // letters and 中.
  EXPECT_EQ(edit->Caret(), 4);
  EXPECT_EQ(edit->Anchor(), 4);
  ClickAt(Host(), textStart + 1, kMidY);  // left half of the first
  EXPECT_EQ(edit->Caret(), 0);
  ClickAt(Host(), kEditX + kEditW - 5, kMidY);  // beyond the text
  EXPECT_EQ(edit->Caret(), 4);

  // The press sets the anchor at 0 and the moves carry the caret along, so the drag selects from
  // left to right.
  PressMouse(Host(), textStart + 1, kMidY);
  MoveMouse(Host(), textEnd - 2, kMidY);
  EXPECT_FALSE(edit->CaretVisible());  // hidden while dragging
  ReleaseMouse(Host(), textEnd - 2, kMidY);
  EXPECT_EQ(edit->Anchor(), 0);
  EXPECT_EQ(edit->Caret(), 4);
  EXPECT_EQ(edit->SelectedText(), "abc中");

  ClickAt(Host(), textStart + 1, kMidY);
  EXPECT_EQ(edit->SelectedText(), "");
  // A double click selects the whole text wherever it lands, with the caret at the end.
  DoubleClickAt(Host(), textStart + 1, kMidY);
  EXPECT_EQ(edit->Anchor(), 0);
  EXPECT_EQ(edit->Caret(), 4);
  EXPECT_EQ(edit->SelectedText(), "abc中");
  EXPECT_NEAR(edit->CaretX(), textEnd, 1.0);
}

TEST_F(EditTest, CaretBlinksOnlyWhileFocused) {
  EXPECT_TRUE(edit->HasFocus());
  EXPECT_TRUE(edit->BlinkRunning());
  EXPECT_TRUE(edit->CaretVisible());
  // Ticks are sent by hand, so the blink is checked step by step without waiting.
  Tick(*edit);
  EXPECT_FALSE(edit->CaretVisible());  // even ticks hide it
  Tick(*edit);
  EXPECT_TRUE(edit->CaretVisible());
  EXPECT_TRUE(edit->BlinkRunning());

  // The focus moves to another box: the caret goes and the timer stops at once.
  other = std::make_unique<DuiEdit>(*kit);
  other->Create(Host(), "", kEditX, 100, kEditW, kEditH);
  // The second box starts at y 100 and is 24 high, so 112 is its middle.
  ClickAt(Host(), kEditX + 10, 112);
  EXPECT_TRUE(other->HasFocus());
  EXPECT_FALSE(edit->BlinkRunning());
  EXPECT_FALSE(edit->CaretVisible());
  // KillTimer finds nothing to stop, which shows that the window's timer is really gone and not
  // just marked as stopped.
  EXPECT_EQ(KillTimer(Host(), edit->TimerId()), FALSE);
  EXPECT_TRUE(other->BlinkRunning());

  // A greyed box stops blinking at its next tick but still takes keys.
  other->UserData(1);
  // The greyed state takes effect on the blink only when a tick arrives, so one is sent before the
  // check.
  Tick(*other);
  EXPECT_FALSE(other->BlinkRunning());
  TypeKeys(Host(), "k");
  EXPECT_EQ(other->Text(), "k");
  ClickAt(Host(), kEditX + 10, kMidY);  // and the mouse does not reach it
  EXPECT_TRUE(edit->HasFocus());
}

TEST_F(EditTest, OnALayeredWindowTheCaretGoesThroughTheLayer) {
  AttachOptions options;
  options.CaptionFlags = 0;
  options.Alpha = 200;
  DuiWindow& layered = AttachedWindow(300, 200, options);
  DuiEdit box(*kit);
  box.Create(layered.Record()->Hwnd, "分层", 20, 40, 150, 24);
  // The click leaves the caret behind the two characters, so the typed letters are appended.
  ClickAt(layered.Record()->Hwnd, 60, 52);
  EXPECT_TRUE(box.HasFocus());
  EXPECT_TRUE(box.CaretVisible());
  TypeKeys(layered.Record()->Hwnd, "ab");
  EXPECT_EQ(box.Text(), "分层ab");
  const int index = kit->Registry.ControlIndexById(layered.WindowIndex, box.GetId());
  // Dispatched by hand because Tick always uses the fixture's own window, and this box is on
  // another.
  DispatchControlMessage(*kit, layered.WindowIndex, index, layered.Record()->Hwnd, WM_TIMER, box.TimerId(), 0, 1);
  EXPECT_FALSE(box.CaretVisible());
}

TEST_F(EditTest, HorizontalScrollingKeepsTheCaretInView) {
  // The box from SetUp is dropped first, so the narrow one is the only box on the window.
  edit.reset();
  edit = std::make_unique<DuiEdit>(*kit);
  edit->Create(Host(), "", kEditX, 100, 60, kEditH);
  ClickAt(Host(), kEditX + 10, 112);
  const KitRect area = edit->TextArea();
  // The caret may stand on either edge of the text area; the 0.01 absorbs float rounding.
  auto inView = [&] { return edit->CaretX() >= area.x - 0.01f && edit->CaretX() <= area.x + area.width + 0.01f; };
  TypeKeys(Host(), "abcdefghijklmnopqrstuvwxyz");
  EXPECT_TRUE(inView()) << edit->CaretX();
  // A negative offset means the text is shifted to the left, which 26 letters need in a box 60
  // wide.
  EXPECT_LT(edit->ScrollOffset(), 0.0f);
  Key(Qt::Key_Home);
  EXPECT_FLOAT_EQ(edit->ScrollOffset(), 0.0f);
  EXPECT_FLOAT_EQ(edit->CaretX(), area.x);
  // Crosses the text one step at a time, so scrolling is tested from a caret move and not only
  // from typing or a jump.
  Repeat(20, Qt::Key_Right);
  EXPECT_TRUE(inView()) << edit->CaretX();
  Key(Qt::Key_End);
  EXPECT_TRUE(inView()) << edit->CaretX();
  Repeat(20, Qt::Key_Left);
  EXPECT_TRUE(inView()) << edit->CaretX();
  Key(Qt::Key_End);
  // One Backspace per letter typed. The emptied box must return to offset 0, or new text would
  // start out of view.
  for (int i = 0; i < 26; ++i) TapKey(Host(), Qt::Key_Backspace, Qt::NoModifier, "\b");
  EXPECT_EQ(edit->Text(), "");
  EXPECT_FLOAT_EQ(edit->ScrollOffset(), 0.0f);
}

// A moved box draws, hit-tests and places its caret at its new place: a click
// there reaches the text, and the caret keeps its position in the text.
TEST_F(EditTest, AMovedBoxKeepsItsTextAreaAndCaretWithIt) {
  edit->Text("abc中");
  Key(Qt::Key_End);
  // Measured from the text area rather than the window, so it must stay the same after the move.
  const float caretInText = edit->CaretX() - edit->TextArea().x;
  constexpr int kNewX = 120, kNewY = 150;
  edit->Move(kNewX, kNewY);
  // The text area is inset by 2 on each side: x becomes 120 + 2 = 122, and the width 200 - 4 =
  // 196.
  EXPECT_FLOAT_EQ(edit->TextArea().x, kNewX + 2.0f);
  EXPECT_FLOAT_EQ(edit->TextArea().y, kNewY + 2.0f);
  EXPECT_FLOAT_EQ(edit->TextArea().width, kEditW - 4.0f);
  EXPECT_NEAR(edit->CaretX() - edit->TextArea().x, caretInText, 0.01);

  // Three pixels into the box is one pixel into its text, which reaches position 0 only if
  // hit-testing uses the new place.
  ClickAt(Host(), kNewX + 3, kNewY + kEditH / 2);  // left half of the first character
  EXPECT_EQ(edit->Caret(), 0);
  EXPECT_FLOAT_EQ(edit->CaretX(), kNewX + 2.0f);

  // Narrowed below its text: the caret at the end scrolls into the smaller area.
  Key(Qt::Key_End);
  // Only a new width is given; less the inset of 2 on both sides, 24 leaves 20 for the text.
  edit->Move({}, {}, 24);
  const KitRect area = edit->TextArea();
  EXPECT_FLOAT_EQ(area.width, 20.0f);
  EXPECT_LT(edit->ScrollOffset(), 0.0f);
  EXPECT_LE(edit->CaretX(), area.x + area.width + 0.01f);
  EXPECT_GE(edit->CaretX(), area.x - 0.01f);
}

TEST_F(EditTest, ScreenshotWithChineseText) {
  std::vector<std::unique_ptr<DuiEdit>> boxes;
  // The boxes are kept in the vector so that all three still exist when the frame is taken.
  auto add = [&](const char* text, int y, int mode) {
    EditOptions options;
    options.Mode = mode;
    boxes.push_back(std::make_unique<DuiEdit>(*kit));
    boxes.back()->Create(Host(), text, 20, y, 260, 26, options);
  };
  add("会计科目 1001 现金", 90, DuiEdit::ModeNormal);
  add("密码", 130, DuiEdit::ModePassword);
  add("12345.67", 170, DuiEdit::ModeDecimal);
  // The first box spans y 90 to 116, so 103 is its middle; the pixel check reads the same row.
  ClickAt(Host(), 30, 103);
  Key(Qt::Key_End);
  // Leaves the last two characters, 现金, selected in the picture.
  Repeat(2, Qt::Key_Left, Qt::ShiftModifier);
  const QImage shot = FrameImage(*window).copy(0, 0, 400, 300);
  const std::string path = testsupport::OutputFolder("uikit") + "/edit.png";
  ASSERT_TRUE(shot.save(QString::fromStdString(path)));
  // Some pixels inside the first box are dark text.
  int dark = 0;
  // Stays inside the box, which runs from x 20 to 280, so its side borders are not counted as
  // text.
  for (int x = 22; x < 270; ++x)
    if (qGray(shot.pixel(x, 103)) < 100) ++dark;
  // A low threshold proves that text was drawn without tying the test to one font's exact pixels.
  EXPECT_GT(dark, 5);
}

}  // namespace
