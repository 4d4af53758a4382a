// The print faces: copies of the installed CJK faces whose PDF text reads back
// as the characters printed, not as the radicals that share their glyphs nor
// with the digits of a Latin run left out.
#include "platform/print/print_faces.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontDatabase>
#include <QPainter>
#include <QPdfWriter>
#include <QRawFont>

#include "support/test_support.h"

namespace {

// The CJK face of this machine that the tests print with; empty without one.
QString InstalledCjkFace() {
  for (const char* face : {"Noto Serif CJK SC", "Noto Sans CJK SC", "AR PL UMing CN", "WenQuanYi Zen Hei"})
    if (QFontDatabase::hasFamily(face)) return face;
  return {};
}

quint32 GlyphOf(const QRawFont& font, char32_t character) {
  const QList<quint32> glyphs = font.glyphIndexesForString(QString::fromUcs4(&character, 1));
  return glyphs.size() == 1 ? glyphs.front() : 0;
}

TEST(PrintFaceCopies, RadicalsSharingAnIdeographsGlyphAreLeftOutAndNothingElse) {
  const QString face = InstalledCjkFace();
  if (face.isEmpty()) GTEST_SKIP() << "no CJK face installed";
  const QRawFont installed = QRawFont::fromFont(QFont(face));
  const QRawFont copy(platform::print::PrintCopyOfFace(installed, "Print Copy"), 16);
  ASSERT_TRUE(copy.isValid());
  EXPECT_EQ(copy.familyName(), "Print Copy");

  // radical, the ideograph drawn with the same glyph
  const std::pair<char32_t, char32_t> aliases[] = {
      {U'\u2EDA', U'页'}, {U'\u2FA6', U'金'}, {U'\u2F00', U'一'}, {U'\u2F47', U'日'}, {U'\u2F6C', U'目'}};
  for (const auto& [radical, ideograph] : aliases) {
    const quint32 shared = GlyphOf(installed, ideograph);
    ASSERT_NE(shared, 0u);
    EXPECT_EQ(GlyphOf(copy, ideograph), shared) << static_cast<int>(ideograph);
    if (GlyphOf(installed, radical) == shared) {
      EXPECT_EQ(GlyphOf(copy, radical), 0u) << static_cast<int>(radical);
    }
  }
  for (const char32_t kept : {U'A', U'1', U'.', U'，', U'、', U'账', U'银', U'〇'})
    EXPECT_EQ(GlyphOf(copy, kept), GlyphOf(installed, kept)) << static_cast<int>(kept);
}

TEST(PrintFaceCopies, AFaceWithoutACharacterMapGivesNoCopy) {
  EXPECT_TRUE(platform::print::PrintCopyOfFace(QRawFont(), "Print Copy").isEmpty());
}

TEST(PrintFaceSubstitutes, APdfReadsBackAsTheCharactersPrinted) {
  const QString face = InstalledCjkFace();
  if (face.isEmpty()) GTEST_SKIP() << "no CJK face installed";
  QFont::insertSubstitution("打印测试宋体", face);
  platform::print::UsePrintFaces();
  // The font database keeps substitutes in lower case.
  EXPECT_EQ(QFont::substitutes("打印测试宋体").value(0), (face + " Print").toLower());

  // A number of Latin letters and digits: the face draws the digits of a Latin
  // run with forms of its own, which the copy does not.
  const QString typed = QString::fromUtf8("第1页 库存现金 总账科目 银行存款 一日 NO：FH261214t4");
  const std::string path = testsupport::OutputFolder("platform") + "/print_faces.pdf";
  {
    QPdfWriter writer(QString::fromStdString(path));
    QPainter painter(&writer);
    QFont font("打印测试宋体");
    font.setPointSize(14);
    painter.setFont(font);
    painter.drawText(400, 600, typed);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(400, 1200, typed);
  }
  const std::optional<std::string> text = testsupport::PdfText(path);
  if (!text) GTEST_SKIP() << "pdftotext is missing";
  const QStringList lines = QString::fromStdString(*text).split('\n', Qt::SkipEmptyParts);
  ASSERT_GE(lines.size(), 2);
  EXPECT_EQ(lines[0].trimmed(), typed);
  EXPECT_EQ(lines[1].trimmed(), typed) << "bold";
}

}  // namespace
