#include "uikit/kit_instance.h"

#include <QApplication>
#include <QFontDatabase>

#include "uikit/caption_sprite.h"
#include "uikit/dui_window.h"
#include "uikit/menu_skin.h"
#include "uikit/program_icon.h"

using namespace platform::win;
using namespace platform::gdip;

namespace uikit {
namespace {

constexpr char kDefaultTypeface[] = "宋体";

GpFont* FontFromFamily(const std::string& typeface, float size, int style) {
  GpFontFamily* family = nullptr;
  if (GdipCreateFontFamilyFromName(typeface, nullptr, &family) != Ok) {
    if (family) GdipDeleteFontFamily(family);
    return nullptr;
  }
  GpFont* font = nullptr;
  GdipCreateFont(family, size, style, UnitPixel, &font);
  GdipDeleteFontFamily(family);
  return font;
}

}  // namespace

KitInstance::KitInstance(std::string groupName, std::string messageBoxClass)
    : groupName_(std::move(groupName)), messageBoxClass_(std::move(messageBoxClass)) {
  if (!messageBoxClass_.empty()) settings_.MessageBoxClass = messageBoxClass_;
}

KitInstance::KitInstance(std::string groupName, KitGroupSettings settings)
    : groupName_(std::move(groupName)), settings_(std::move(settings)) {
  if (settings_.MessageBoxClass != "DuiHost") messageBoxClass_ = settings_.MessageBoxClass;
}

// The instance goes after the kit objects made with it (see
// core::ProgramGlobals), so no control holds the default font any more. A
// window still attached (the program ended with it open) has its drawing
// buffers freed here; the window system may be gone, so nothing else.
KitInstance::~KitInstance() {
  if (settings_.SkinPopupMenus) RemovePopupMenuSkin(*this);
  for (int index = 1; index <= Registry.Count(); ++index) {
    DuiWindowRecord* record = Registry.At(index);
    if (record->Owner) record->Owner->FreeBuffers(*record);
  }
  if (DefaultKitFont) GdipDeleteFont(DefaultKitFont);
}

int KitInstance::DuiModuleInit() {
  DuiStartup();
  return 0;
}

void KitInstance::DuiStartup(int gdiplusVersion) {
  GdiplusStartupInput input;
  input.GdiplusVersion = UINT(gdiplusVersion);
  GdiplusStartup(&KitGdiplusToken, &input, nullptr);
  // The title drawing takes the path of systems before major version 6.
  KitOsMajorVersion = 5;
  // A second start-up keeps the font controls may already hold.
  if (DefaultKitFont == nullptr) DefaultKitFont = CreateDefaultKitFont();
  KitTimerInterval = 80;
  KitSkinSprite.LoadFromMemory(CaptionSpritePng());
  // Only the first registration of a class name takes effect; later ones fail quietly.
  RegisterKitWindowClass(&KitDefWindowProc, "DuiHost");
  if (!messageBoxClass_.empty()) RegisterKitWindowClass(&KitDefWindowProc, messageBoxClass_);
  // Every window without an icon of its own shows the program's on the desktop.
  if (QApplication::windowIcon().isNull()) QApplication::setWindowIcon(ProgramQIcon());
  if (settings_.SkinPopupMenus) InstallPopupMenuSkin(*this);
}

LRESULT KitDefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(hwnd, message, wParam, lParam);
}

bool RegisterKitWindowClass(WNDPROC procedure, const std::string& className, HICON icon) {
  WNDCLASSEX wc;
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = procedure;
  wc.hIcon = icon ? icon : ProgramIcon(false);
  wc.hIconSm = icon ? icon : ProgramIcon(true);
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = className.c_str();
  return RegisterClassEx(&wc) != 0;
}

std::string GetFontFamilyName(GpFont* font) {
  GpFontFamily* family = nullptr;
  if (!font || GdipGetFamily(font, &family) != Ok) return std::string();
  std::string name;
  GdipGetFamilyName(family, &name, 0);
  GdipDeleteFontFamily(family);
  return name;
}

GpFont* CreateFontByName(const KitInstance& kit, const std::string& typeface, float size, int style) {
  if (GpFont* font = FontFromFamily(typeface, size, style)) return font;
  const std::string fallback = GetFontFamilyName(kit.DefaultKitFont);
  return fallback.empty() ? nullptr : FontFromFamily(fallback, size, style);
}

std::string SystemFontName(int which) {
  const QFontDatabase::SystemFont kind = which == 1   ? QFontDatabase::GeneralFont
                                         : which == 3 ? QFontDatabase::GeneralFont
                                                      : QFontDatabase::TitleFont;
  std::string name = QFontDatabase::systemFont(kind).family().toStdString();
  if (name.empty() || name == "Tahoma") return kDefaultTypeface;
  if (GpFont* probe = FontFromFamily(name, 12.0f, 0)) {
    GdipDeleteFont(probe);
    return name;
  }
  return kDefaultTypeface;
}

GpFont* CreateDefaultKitFont() {
  if (GpFont* font = FontFromFamily(kDefaultTypeface, 12.0f, 0)) return font;
  return FontFromFamily(SystemFontName(2), 12.0f, 0);
}

}  // namespace uikit
