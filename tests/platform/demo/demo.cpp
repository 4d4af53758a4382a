// Shows the window layer and the form runtime at work: a window painted from a
// skin JPEG with a caption in the Song face, a layered translucent window, a
// form holding one of each standard control, and a form hosting a grid, a
// report viewer, colour pickers, spin boxes and shapes.
// --screenshot <folder> saves a PNG of each window (and of the screen) and exits.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>
#include <cstdio>

#include "platform/forms/dialogs.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/grid/grid_operations.h"
#include "platform/report/report_api.h"
#include "platform/win/win.h"

using namespace platform::win;
using namespace platform::gdip;
namespace forms = platform::forms;

namespace {

// Must hold the skin bitmap before the skin window is created, because SkinProc reads its image on
// each paint.
HDC g_skinDC = nullptr;

// A skin picture made here and written as JPEG, then read back like a shipped one.
QImage MakeSkinJpeg(const QString& path) {
  QImage skin(640, 400, QImage::Format_RGB32);
  QPainter p(&skin);
  QLinearGradient g(0, 0, 640, 400);
  g.setColorAt(0, QColor(32, 86, 150));
  g.setColorAt(1, QColor(150, 200, 235));
  p.fillRect(skin.rect(), g);
  p.setPen(QColor(255, 255, 255, 60));
  // Each stripe climbs 400 pixels over 400 pixels of width, so it runs at 45 degrees. Starting at
  // -400 makes the first one end in the top left corner; starting at 0 would leave the upper left
  // half bare.
  for (int x = -400; x < 640; x += 24) p.drawLine(x, 400, x + 400, 0);
  // The painter has to finish before the image is saved.
  p.end();
  skin.save(path, "JPG", 90);
  return QImage(path);
}

// Draws one line of text with its top left corner near x, y; size is in pixels and color carries
// alpha in its top byte. The GDI+ objects live only for this call, so nothing is kept between
// paints.
void DrawText(HDC dc, const std::string& text, float x, float y, float size, ARGB color, const char* face) {
  GpGraphics* g = nullptr;
  if (GdipCreateFromHDC(dc, &g) != Ok) return;
  GdipSetTextRenderingHint(g, TextRenderingHintAntiAliasGridFit);
  GpFontFamily* family = nullptr;
  GpFont* font = nullptr;
  GpSolidFill* brush = nullptr;
  GdipCreateFontFamilyFromName(face, nullptr, &family);
  GdipCreateFont(family, size, 0, UnitPixel, &font);
  GdipCreateSolidFill(color, &brush);
  // A layout rectangle of zero width and height sets only the starting point: GDI+ then neither
  // wraps nor clips the text. The length -1 means the string ends at its null character.
  RectF rect{x, y, 0, 0};
  GdipDrawString(g, text, -1, font, &rect, nullptr, brush);
  GdipDeleteBrush(brush);
  GdipDeleteFont(font);
  GdipDeleteFontFamily(family);
  GdipDeleteGraphics(g);
}

LRESULT SkinProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // BeginPaint marks the window's dirty area as painted. Without this pair, WM_PAINT would
      // keep coming back.
      HDC dc = BeginPaint(hwnd, &ps);
      RECT rc;
      GetClientRect(hwnd, &rc);
      QImage* skin = DCImage(g_skinDC);
      // The whole skin is stretched over the client area, so the picture follows the window's
      // size. At the initial 640 by 400 it is drawn one to one.
      StretchBlt(dc, 0, 0, rc.right, rc.bottom, g_skinDC, 0, 0, skin->width(), skin->height(), SRCCOPY);
      DrawText(dc, "Tavrin财务软件 — 皮肤窗口", 24, 20, 28, 0xFFFFFFFF, "宋体");
      DrawText(dc, "凭证 · 账簿 · 报表 · 工资 · 人事", 24, 70, 18, 0xFFFFF0C0, "宋体");
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_LBUTTONDOWN:
      // The popup style gives the window no title bar, so a press anywhere is passed on as a press
      // on the caption.
      SendMessage(hwnd, WM_NCLBUTTONDOWN, HTCAPTION, 0);  // drag by the background
      return 0;
    case WM_KEYDOWN:
      // Posted rather than sent, so the window closes after this message has been dealt with.
      if (wParam == VK_ESCAPE) PostMessage(hwnd, WM_CLOSE, 0, 0);
      return 0;
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

HWND CreateSkinWindow() {
  WNDCLASSEX wc;
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = &SkinProc;
  wc.lpszClassName = "DemoSkin";
  RegisterClassEx(&wc);
  HWND hwnd = CreateWindowEx(0, "DemoSkin", "皮肤窗口", WS_POPUP | WS_VISIBLE, 60, 60, 640, 400, nullptr, nullptr,
                             nullptr, nullptr);
  // A region leaves out its right and bottom edges, hence 641 by 401 for a window of 640 by 400.
  // The 16 is the width of the corner ellipse, giving a radius of 8. The window owns the region
  // after this call, so it is not deleted here.
  SetWindowRgn(hwnd, CreateRoundRectRgn(0, 0, 641, 401, 16, 16), TRUE);
  return hwnd;
}

HWND CreateLayeredWindow() {
  HWND hwnd = CreateWindowEx(WS_EX_LAYERED | WS_EX_TOPMOST, "DemoLayer", "分层窗口", WS_POPUP | WS_VISIBLE, 740, 80,
                             320, 200, nullptr, nullptr, nullptr, nullptr);
  BITMAPINFO info;
  info.bmiHeader.biWidth = 320;
  // A negative height makes the rows run from top to bottom, so row 0 is the top of the window.
  info.bmiHeader.biHeight = -200;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC dc = CreateCompatibleDC(nullptr);
  // The previous object is kept because a bitmap must be taken out of its device context before it
  // is deleted.
  HGDIOBJ old = SelectObject(dc, bitmap);
  {
    // The block ends this painter before DrawText draws on the same bitmap, as Qt allows one
    // active painter per image.
    QPainter p(DCImage(dc));
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 320, 0);
    // Opacity falls from 230 on the left to 140 on the right, so what lies behind shows through
    // more and more.
    g.setColorAt(0, QColor(20, 120, 60, 230));
    g.setColorAt(1, QColor(20, 120, 60, 140));
    p.setBrush(g);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(0.5, 0.5, 319, 199), 18, 18);
  }
  DrawText(dc, "半透明分层窗口", 24, 70, 30, 0xFFFFFFFF, "宋体");
  SIZE size{320, 200};
  POINT origin{0, 0};
  // The constant alpha of 255 adds no fading of its own, which leaves the transparency to the
  // alpha of each pixel.
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  // The null position keeps the window where it was created. The window takes its content from the
  // device context during this call, so the bitmap and context can be released right after it.
  UpdateLayeredWindow(hwnd, nullptr, nullptr, &size, dc, &origin, 0, &blend, ULW_ALPHA);
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return hwnd;
}

forms::FormDefinition Definition(const char* name, const char* caption, QRect place) {
  forms::FormDefinition definition;
  definition.name = name;
  definition.caption = caption;
  definition.x = place.x();
  definition.y = place.y();
  definition.width = place.width();
  definition.height = place.height();
  return definition;
}

forms::Form* CreateControlsForm(const QImage& skin) {
  using forms::ControlKind;
  forms::FormDefinition definition = Definition("控件样例", "控件样例 — 表单运行库", QRect(60, 500, 700, 420));
  // Each entry gives name, kind, x, y, width, height and properties. A control with a parent is
  // placed inside that parent: 图片框1 at 8, 22 lies within 分组框1. The names are the keys for the
  // calls below, so a renamed control must be changed there too.
  definition.controls = {
      {"标签1", ControlKind::Label, 12, 12, 90, 22, {{"text", "姓名："}}},
      {"编辑框1", ControlKind::Edit, 100, 12, 140, 22, {{"text", "张三"}}},
      {"标签2", ControlKind::Label, 12, 42, 90, 22, {{"text", "密码："}}},
      {"密码框", ControlKind::Edit, 100, 42, 140, 22, {{"password", "1"}, {"text", "secret"}}},
      {"多行框",
       ControlKind::Edit,
       12,
       72,
       228,
       60,
       {{"multiline", "1"}, {"text", "摘要：收到货款\n备注：多行编辑框"}}},
      {"按钮1", ControlKind::Button, 12, 140, 100, 28, {{"text", "保存(&W)"}}},
      {"按钮2", ControlKind::Button, 120, 140, 120, 28, {{"text", "消息框"}}},
      {"选择框1", ControlKind::CheckBox, 12, 176, 110, 22, {{"text", "允许编辑"}, {"checked", "1"}}},
      {"单选框1", ControlKind::RadioButton, 120, 176, 60, 22, {{"text", "借方"}, {"checked", "1"}}},
      {"单选框2", ControlKind::RadioButton, 180, 176, 60, 22, {{"text", "贷方"}}},
      {"组合框1", ControlKind::ComboBox, 12, 206, 110, 24, {{"items", "总分类账\n凭证"}, {"text", "凭证"}}},
      {"组合框2",
       ControlKind::ComboBox,
       130,
       206,
       110,
       24,
       {{"items", "A4\nA5\nB5"}, {"editable", "1"}, {"text", "自定义"}}},
      {"日期框1", ControlKind::DateBox, 12, 238, 228, 24, {{"date", "2024-03-05"}}},
      {"进度条1", ControlKind::ProgressBar, 12, 270, 228, 20, {{"value", "65"}}},
      {"列表框1", ControlKind::ListBox, 252, 12, 130, 120, {{"items", "现金\n银行存款\n应收账款\n原材料"}}},
      {"选择列表框1", ControlKind::CheckListBox, 252, 140, 130, 110, {{"items", "张三\n李四\n王五"}}},
      {"树型框1", ControlKind::TreeView, 392, 12, 150, 238, {}},
      {"分组框1", ControlKind::GroupBox, 552, 12, 136, 120, {{"text", "图片框"}}},
      {"图片框1", ControlKind::PictureBox, 8, 22, 120, 88, {{"parent", "分组框1"}, {"stretch", "1"}}},
      {"选择夹1", ControlKind::TabBox, 12, 298, 370, 70, {{"tabs", "总账\n明细账\n往来"}}},
      {"标签3", ControlKind::Label, 10, 12, 200, 22, {{"parent", "选择夹1"}, {"text", "选择夹的第一页"}}},
      {"工具条1", ControlKind::ToolBar, 392, 258, 296, 30, {{"items", "新建\n打开\n保存\n-\n打印"}}},
      {"时钟1", ControlKind::Timer, 0, 0, 0, 0, {{"interval", "500"}}},
      {"状态条", ControlKind::StatusBar, 0, 0, 0, 0, {{"parts", "200,200,0"}, {"text", "就绪"}}},
  };
  // Menus nest through their last member: 数据管理 is an entry of 工具帮助 and itself opens a list of two
  // entries.
  definition.menus = {{"财务凭证",
                       "财务凭证",
                       "",
                       false,
                       {{"凭证制作", "凭证制作", "Ctrl+N", false, {}}, {"凭证汇总", "凭证汇总", "", false, {}}}},
                      {"工具帮助",
                       "工具帮助",
                       "",
                       false,
                       {{"数据管理",
                         "数据管理",
                         "",
                         false,
                         {{"数据备份", "数据备份", "", false, {}}, {"数据清理", "数据清理", "", false, {}}}}}}};
  auto* form = new forms::Form(definition);
  // The returned number serves as the parent of later items, and -1 adds at the top level.
  int dept = form->TreeAddItem("树型框1", -1, "管理部");
  form->TreeAddItem("树型框1", dept, "财务科");
  form->TreeAddItem("树型框1", dept, "人事科");
  int sales = form->TreeAddItem("树型框1", -1, "销售部");
  form->TreeAddItem("树型框1", sales, "华东区");
  form->TreeExpandItem("树型框1", 0);
  // The tree now has five items, numbered 0 to 4 in the order shown. Count minus 2 is 3, which is
  // 销售部, the parent of the last item.
  form->TreeExpandItem("树型框1", form->TreeItemCount("树型框1") - 2);
  form->SetListItemChecked("选择列表框1", 1, true);
  form->SetListIndex("列表框1", 1);
  form->SetPicture("图片框1", skin);
  form->StatusBarSetPart("状态条", 1, "操作员：管理员");
  form->StatusBarSetPart("状态条", 2, "2024年3月");
  // The handlers keep a plain pointer to the form they are attached to, so they must not be called
  // once it is gone.
  form->On("按钮2", forms::EventKind::Click, [form](forms::Event&) {
    forms::RuntimeMessageBox("说明书不存在，需要下载", forms::kButtonsOkCancel + forms::kIconInformation, "提示",
                             form->Window());
  });
  // The bar moves by 5 per tick and wraps before it is full: from 65 it reaches 95 after six
  // ticks, and the seventh gives 100 % 100 = 0.
  form->On("时钟1", forms::EventKind::Timer,
           [form](forms::Event&) { form->SetValue("进度条1", (form->Value("进度条1") + 5) % 100); });
  return form;
}

// The field names 摘要 and 金额 are also used by the fetch handler in CreateHostedForm, so both places
// must change together. The columns take their values from the fields of the same name.
const char kVoucherList[] = R"(Report 凭证清单
  Field 摘要
  Field 金额
  ReportHeader
    Height = 0.9
    StaticBox 标题
      Text = 凭证清单
      Font = 黑体, 14, Bold
      Align = MiddleCenter
  DetailGrid
    RowHeight = 0.7
    Column 摘要
      Width = 6
    Column 金额
      Width = 3
      Format = #,##0.00
)";

// A form with the controls that hold other engines: a grid with a user's
// pointer and colours, a report viewer fed by its fetch event, and the small
// controls of the property windows.
forms::Form* CreateHostedForm(platform::ReportHandle& report) {
  using forms::ControlKind;
  // Fills the caller's report handle as well as building the form, because the viewer's data comes
  // from a handler that points at that report.
  forms::FormDefinition definition =
      Definition("宿主样例", "宿主样例 — 表格、报表与属性控件", QRect(780, 500, 720, 470));
  definition.controls = {
      {"外形框1", ControlKind::Shape, 8, 8, 704, 206, {{"colour", "0x999999"}, {"fill", "0xFAF4EE"}}},
      {"工资表", ControlKind::Grid, 16, 16, 420, 190, {{"events", "paysheet"}}},
      {"标签1", ControlKind::Label, 450, 18, 90, 22, {{"text", "年："}}},
      {"年框1", ControlKind::Edit, 530, 18, 90, 22, {{"spin", "2000,3000"}, {"text", "2024"}, {"input", "integer"}}},
      {"标签2", ControlKind::Label, 450, 48, 90, 22, {{"text", "月："}}},
      {"起月框1", ControlKind::Edit, 530, 48, 90, 22, {{"spin", "1,12"}, {"text", "3"}, {"input", "integer"}}},
      {"标签3", ControlKind::Label, 450, 78, 90, 22, {{"text", "文字颜色："}}},
      {"文字颜色选择器", ControlKind::ColourPicker, 530, 76, 60, 26, {{"colour", "255"}}},
      {"标签4", ControlKind::Label, 450, 110, 90, 22, {{"text", "背景颜色："}}},
      {"表背景颜色选择器", ControlKind::ColourPicker, 530, 108, 60, 26, {{"colour", "0xFAE6D5"}}},
      {"标签5", ControlKind::Label, 450, 142, 90, 22, {{"text", "单据编号："}}},
      {"单据编号框", ControlKind::Edit, 530, 142, 170, 22, {{"text", "NO.000123"}}},
      {"日期框1", ControlKind::DateBox, 530, 174, 170, 24, {{"date", "2024-03-05"}}},
      {"外形框2", ControlKind::Shape, 8, 222, 704, 2, {{"shape", "line"}, {"colour", "0x0000C0"}}},
      {"查询显示器1", ControlKind::ReportViewer, 8, 232, 704, 230},
  };
  auto* form = new forms::Form(definition);
  // The name must match a grid in the definition above, since the result is dereferenced without a
  // test.
  platform::GridControl& grid = *form->Grid("工资表");
  platform::GridSetRowCount(grid, 8);
  platform::GridSetColumnCount(grid, 5);
  platform::GridSetFixedRows(grid, 1);
  const char* titles[] = {"编号", "姓名", "基本工资", "奖金", "实发"};
  for (int c = 0; c < 5; ++c) platform::GridSetCell(grid, 0, c, titles[c]);
  const char* names[] = {"张三", "李四", "王五", "赵六", "钱七", "孙八", "周九"};
  // Row 0 holds the titles, so person r sits at names[r - 1]. Row 2, for example, gets 李四, 3000 +
  // 300 = 3300 and 200 * 2 = 400. A change to the row count must keep to the seven names.
  for (int r = 1; r < 8; ++r) {
    platform::GridSetCell(grid, r, 0, std::to_string(r));
    platform::GridSetCell(grid, r, 1, names[r - 1]);
    platform::GridSetCell(grid, r, 2, std::to_string(3000 + 150 * r));
    platform::GridSetCell(grid, r, 3, std::to_string(200 * (r % 3)));
  }
  for (int c : {2, 3, 4}) {
    platform::GridColumnType(grid, c, platform::grid::kNumber);
    platform::GridColumnDecimals(grid, c, 2);
  }
  // The loop above leaves column 4 empty because its values come from columns 2 and 3 through this
  // formula.
  platform::GridColumnFormula(grid, 4, 2, 3, 1);
  platform::GridRangeBackColour(grid, 1, 4, 7, 4, 0xFAE6D5);  // RGB(213, 230, 250)
  // Row 2, column 2 is a data cell, clear of the fixed title row.
  platform::GridSetCurrentCell(grid, 2, 2);
  form->SetMousePointer("工资表", forms::kPointerArrow);
  form->SetColours("单据编号框", 0x0000C0, 0xF0F0F0);
  form->SetReadOnly("单据编号框", true);
  form->SetToolTip("单据编号框", "系统自动填写不能手动填写");

  platform::ReportCreate(report);
  platform::LoadReportTemplate(*report, kVoucherList);
  // The handler is bound to the report itself, so it takes a plain pointer. A counted handle
  // stored there could keep the report alive through its own handler.
  platform::Report* r = report.get();
  // The first handler is left null; the second supplies the records. Each record is appended,
  // filled and then posted, in that order. Amounts go in as text, and the template's format shows
  // 1260.5 as 1,260.50.
  platform::ReportBindEvents(*report, {nullptr, [r] {
                                         const char* items[] = {"收到货款", "支付房租", "报销差旅费", "提取现金"};
                                         const char* amounts[] = {"12800", "4500", "1260.5", "2000"};
                                         for (int i = 0; i < 4; ++i) {
                                           platform::ReportAppendRecord(*r);
                                           platform::ReportFieldValue(*r, "摘要", items[i]);
                                           platform::ReportFieldValue(*r, "金额", amounts[i]);
                                           platform::ReportPostRecord(*r);
                                         }
                                       }});
  platform::ReportViewerSetReport(*form->ReportViewer("查询显示器1"), report);
  // Starting comes last because the viewer needs the template and the fetch handler in place to
  // produce its pages.
  platform::ReportViewerStart(*form->ReportViewer("查询显示器1"));
  return form;
}

// Keeps events running for about ms milliseconds, so windows can paint while main is not inside
// the message loop. Each round handles events for at most about 20 ms before the time is checked
// again.
void Pump(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

}  // namespace

// Sets up the shared skin, opens the four windows, and then either runs until the user ends it or
// takes the pictures and returns an exit code.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  forms::SetDefaultMessageBoxTitle("Tavrin财务综合管理系统");
  std::uintptr_t token = 0;
  GdiplusStartupInput input;
  // GDI+ must be started before the first window paints, since DrawText relies on it.
  GdiplusStartup(&token, &input, nullptr);

  QString shotFolder;
  // Stopping one short of the end makes argv[i + 1] valid, so a --screenshot without a folder is
  // ignored and the demo runs interactively. If it is given twice, the last folder counts.
  for (int i = 1; i + 1 < argc; ++i) {
    if (QString(argv[i]) == "--screenshot") shotFolder = QString::fromLocal8Bit(argv[i + 1]);
  }

  // The folder is deleted when main returns; by then the skin has long been read into memory.
  QTemporaryDir temp;
  QImage skin = MakeSkinJpeg(temp.filePath("skin.jpg"));
  HBITMAP skinBitmap = CreateBitmapFromImage(skin);
  g_skinDC = CreateCompatibleDC(nullptr);
  SelectObject(g_skinDC, skinBitmap);

  HWND skinWindow = CreateSkinWindow();
  HWND layered = CreateLayeredWindow();
  forms::Form* form = CreateControlsForm(skin);
  forms::OpenForm(form, nullptr, false);
  // Declared in main so that the report outlives CreateHostedForm, whose fetch handler points at
  // it.
  platform::ReportHandle report;
  forms::Form* hosted = CreateHostedForm(report);
  forms::OpenForm(hosted, nullptr, false);

  // Without a folder the program stays in the message loop, and its result becomes the exit code.
  // What follows is for screenshots only.
  if (shotFolder.isEmpty()) return forms::RunMessageLoop();

  QDir().mkpath(shotFolder);
  Pump(400);
  bool ok = forms::GrabWindow(skinWindow, (shotFolder + "/skin_window.png").toStdString());
  // The grab stands before "&& ok" so that each window is still captured after an earlier one
  // failed, while ok remembers the failure.
  ok = forms::GrabWindow(layered, (shotFolder + "/layered_window.png").toStdString()) && ok;
  ok = forms::GrabWindow(form->Window(), (shotFolder + "/controls_form.png").toStdString()) && ok;
  ok = forms::GrabWindow(hosted->Window(), (shotFolder + "/hosted_form.png").toStdString()) && ok;
  // The picture of the whole screen is an extra: its result does not affect ok, and it is skipped
  // when there is no screen.
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    screen->grabWindow(0).save(shotFolder + "/screen.png");  // as the display shows them
  }
  std::printf("%s: screenshots in %s\n", ok ? "ok" : "failed", shotFolder.toLocal8Bit().constData());
  forms::EndProgram(0);
  DestroyWindow(skinWindow);
  DestroyWindow(layered);
  return ok ? 0 : 1;
}
