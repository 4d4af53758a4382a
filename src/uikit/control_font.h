#pragma once
// The font rule of the text controls: with no font argument a control draws
// with the kit's default font (never deleting it); with any of name, size and
// style it makes a font of its own from the given values, the default font's
// typeface, 12 pixels and regular filling in the rest.
#include <optional>
#include <string>

#include "platform/gdiplus/gdiplus.h"

namespace uikit {

class KitInstance;

struct FontArguments {
  std::optional<std::string> Name;
  std::optional<float> Size;
  std::optional<int> Style;
  bool AnyGiven() const { return Name || Size || Style; }
};

class ControlFont {
 public:
  ControlFont() = default;
  ~ControlFont() { Release(); }
  ControlFont(const ControlFont&) = delete;
  ControlFont& operator=(const ControlFont&) = delete;

  void Build(const KitInstance& kit, const FontArguments& arguments);
  // Deletes an own font; the kit's default font stays.
  void Release();
  platform::gdip::GpFont* Get() const { return font_; }
  bool Owned() const { return owned_; }

 private:
  platform::gdip::GpFont* font_ = nullptr;
  bool owned_ = false;
};

}  // namespace uikit
