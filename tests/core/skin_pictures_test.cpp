// The pictures shipped in the skin folder: every one the windows name is there,
// decodes, and has the size the button layouts leave for it.
#include <gtest/gtest.h>

#include <QImage>
#include <string>

namespace {

TEST(SkinPictures, TilesAndToolButtonPicturesDecodeAtTheirSizes) {
  const std::string skin = TAVRIN_SOURCE_DIR "/resources/skin/";
  const struct {
    const char* folder;
    int count;
    int size;
  } sets[] = {{"", 6, 48}, {"rs/", 13, 32}};
  for (const auto& set : sets) {
    for (int n = 1; n <= set.count; ++n) {
      const std::string path = skin + set.folder + std::to_string(n) + ".png";
      const QImage image(QString::fromStdString(path));
      ASSERT_FALSE(image.isNull()) << path;
      EXPECT_EQ(image.size(), QSize(set.size, set.size)) << path;
      EXPECT_TRUE(image.hasAlphaChannel()) << path;  // drawn over the skin
    }
  }
}

}  // namespace
