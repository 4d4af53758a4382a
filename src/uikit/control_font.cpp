/*
 * Chooses between the kit's shared default font and one made for the control, with owned_
 * recording whether Release has to delete it.
 */
#include "uikit/control_font.h"

#include "uikit/kit_instance.h"

using namespace platform::gdip;

namespace uikit {

void ControlFont::Build(const KitInstance& kit, const FontArguments& arguments) {
  Release();
  if (!arguments.AnyGiven()) {
    font_ = kit.DefaultKitFont;
    owned_ = false;
    return;
  }
  const std::string name = arguments.Name.value_or(GetFontFamilyName(kit.DefaultKitFont));
  font_ = CreateFontByName(kit, name, arguments.Size.value_or(12.0f), arguments.Style.value_or(0));
  // A failed creation leaves a null font that isn't owned.
  owned_ = font_ != nullptr;
}

void ControlFont::Release() {
  if (owned_ && font_) GdipDeleteFont(font_);
  font_ = nullptr;
  owned_ = false;
}

}  // namespace uikit
