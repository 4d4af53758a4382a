#pragma once
// One kit instance per window group. Every group's windows attach to their
// own instance; instances share only the "DuiHost" window class and talk to
// each other through window messages.
#include <cstdint>
#include <string>

#include "platform/gdiplus/gdiplus.h"
#include "uikit/dui_image.h"
#include "uikit/dui_window_registry.h"
#include "uikit/kit_groups.h"

namespace uikit {

class KitInstance {
 public:
  // messageBoxClass: a second window class this group's start-up registers
  // for its message boxes (the documents group's "DuiHost_MsgBox").
  explicit KitInstance(std::string groupName, std::string messageBoxClass = {});
  KitInstance(std::string groupName, KitGroupSettings settings);
  ~KitInstance();
  KitInstance(const KitInstance&) = delete;
  KitInstance& operator=(const KitInstance&) = delete;

  // The module initialiser of the group: runs the start-up, returns 0.
  int DuiModuleInit();
  // Starts the drawing layer, picks the default font, sets the control timer
  // interval, loads the caption-button sprite and registers "DuiHost".
  void DuiStartup(int gdiplusVersion = 1);

  const std::string& GroupName() const { return groupName_; }
  const KitGroupSettings& Settings() const { return settings_; }

  std::uintptr_t KitGdiplusToken = 0;
  int KitOsMajorVersion = 0;
  // 12 px regular; null when no candidate typeface exists. Controls use it when
  // given no font and never delete it.
  platform::gdip::GpFont* DefaultKitFont = nullptr;
  int KitTimerInterval = 0;  // ms; the default of StartTimer
  DuiImage KitSkinSprite;    // caption-button faces, 729 x 20
  DuiWindowRegistry Registry;
  // First byte of a double-byte character typed into a text box of this group.
  std::uint32_t EditLeadByte = 0;
  // The shared check-box sprite of the groups that have check boxes.
  DuiImage CheckSprite;

 private:
  std::string groupName_;
  std::string messageBoxClass_;
  KitGroupSettings settings_;
};

// Kit window class registration (message boxes create their windows with it);
// without an icon the class takes the program's icon.
bool RegisterKitWindowClass(platform::win::WNDPROC procedure, const std::string& className = "DuiHost",
                            platform::win::HICON icon = nullptr);
platform::win::LRESULT KitDefWindowProc(platform::win::HWND, platform::win::UINT, platform::win::WPARAM,
                                        platform::win::LPARAM);

// Fonts in pixel units. A typeface that does not exist falls back to the
// typeface of the instance's default font; null when neither exists.
platform::gdip::GpFont* CreateFontByName(const KitInstance& kit, const std::string& typeface, float size, int style);
std::string GetFontFamilyName(platform::gdip::GpFont* font);
// "宋体", else the face name of the system caption font ("Tahoma" counting as "宋体").
platform::gdip::GpFont* CreateDefaultKitFont();
// which: 1 menu, 2 caption, 3 message font.
std::string SystemFontName(int which = 2);

}  // namespace uikit
