/*
 * Builds a row of captioned picture buttons on a drawn window and translates between their
 * numbers, captions and control ids. Create makes the buttons out of sight, PlaceLeft brings each
 * to its place, and NumberOf turns a click's control id into the button's number. Numbers start at
 * 1, so 0 can stand for no button.
 */
#include "core/kit_image_buttons.h"

#include "core/kit_form_surface.h"
#include "core/program_lifetime.h"
#include "platform/fs/program_folder.h"
#include "uikit/dui_window.h"
#include "uikit/kit_input.h"

namespace core {

int ToolPictureOf(const std::string& caption) {
  static const std::pair<const char*, int> kPictures[] = {
      {"新建", 1},     {"新建报表", 1}, {"修改", 2},      {"删除", 3},     {"删除报表", 3}, {"打印", 4},
      {"彩色打印", 4}, {"自定打印", 4}, {"连打", 4},      {"保存", 5},     {"保存报表", 5}, {"窗口调整", 6},
      {"列调整", 6},   {"表格扩展", 7}, {"汇总", 7},      {"工资统计", 7}, {"上一个", 8},   {"下一个", 9},
      {"年末结转", 9}, {"打开", 10},    {"帐套管理", 10}, {"预览", 11},    {"查询", 11},    {"打印设置", 12},
      {"设置", 12},    {"调出", 13}};
  // The whole caption has to match: "打印" gives 4, while a longer caption that merely begins with
  // it and is not in the table gives 0.
  for (const auto& [text, picture] : kPictures)
    if (caption == text) return picture;
  return 0;
}

void KitImageButtonRow::Create(uikit::DuiWindow& host, const std::string& programFolder,
                               const std::vector<std::string>& captions, const ImageButtonRowLook& look) {
  captions_ = captions;
  // A second call builds the row anew, and pointers handed out earlier by Button are then no
  // longer valid.
  pictures_.clear();
  buttons_.clear();
  for (std::size_t i = 0; i < captions.size(); ++i) {
    const int known = ToolPictureOf(captions[i]);
    // For the captions "保存" and "X" the pictures are 5, from the table, and 2, from the place in
    // the row.
    pictures_.push_back(known > 0 ? known : static_cast<int>(i) + 1);
    uikit::ImageButtonOptions options;
    options.Image =
        PictureBytes(platform::InstalledPath(programFolder, "skin/rs/" + std::to_string(pictures_.back()) + ".png"));
    options.ImageAbove = true;
    options.TextColour = look.textColour;
    options.Font.Size = look.fontSize;
    auto button = std::make_unique<uikit::DuiImageButton>(host.Kit());
    button->Create(host, captions[i], -160, look.top, look.width, look.height, options);
    buttons_.push_back(std::move(button));
  }
}

int KitImageButtonRow::PictureOf(int number) const {
  return number >= 1 && number <= Count() ? pictures_[number - 1] : 0;
}

int KitImageButtonRow::NumberOf(int controlId) const {
  for (std::size_t i = 0; i < buttons_.size(); ++i)
    if (buttons_[i]->GetId() == controlId) return static_cast<int>(i) + 1;
  return 0;
}

int KitImageButtonRow::NumberOf(const std::string& caption) const {
  for (std::size_t i = 0; i < captions_.size(); ++i)
    if (captions_[i] == caption) return static_cast<int>(i) + 1;
  return 0;
}

void KitImageButtonRow::PlaceLeft(int number, int left) {
  if (number >= 1 && number <= Count()) buttons_[number - 1]->Move(left);
}

uikit::DuiImageButton* KitImageButtonRow::Button(int number) const {
  return number >= 1 && number <= Count() ? buttons_[number - 1].get() : nullptr;
}

void KitImageButtonRow::Click(int number) const {
  if (uikit::DuiImageButton* button = Button(number)) uikit::SimulateClick(*button);
}

}  // namespace core
