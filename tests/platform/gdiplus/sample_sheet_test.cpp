// Draws a sample sheet of everything the drawing layer does into a PNG for a
// person to look at (build/test-output/gdiplus/sample_sheet.png).

#include <gtest/gtest.h>

#include <fstream>

#include "drawing_fixtures.h"
#include "support/test_support.h"

using namespace platform::gdip;
using namespace gdiptest;

namespace {

// The font handle lives to the end of the function and the brush to the end of the draw call, so
// nothing is left to free. The draw's status is dropped: a failed draw shows only as text missing
// from the sheet.
void Text(GpGraphics* g, const std::string& text, const char* face, float size, const RectF& rect,
          GpStringFormat* format, ARGB colour = 0xFF202020) {
  Font font = MakeFont(face, size);
  GdipDrawString(g, text, -1, font.get(), &rect, format, MakeBrush(colour).get());
}

// Chains four quarter arcs clockwise from the left edge; the path joins them with straight sides
// and closing adds the last one. r is the width of each arc's box, so the corner radius is r / 2.
// The caller owns the path and must delete it.
GpPath* RoundRect(float x, float y, float w, float h, float r) {
  GpPath* path = nullptr;
  GdipCreatePath(FillModeAlternate, &path);
  GdipAddPathArc(path, x, y, r, r, 180, 90);
  // The extra 1 leaves room for a one-pixel outline: with x 12, w 100 and r 7 the arc's box starts
  // at 104 and ends at 111, the last of the 100 columns.
  GdipAddPathArc(path, x + w - r - 1, y, r, r, 270, 90);
  GdipAddPathArc(path, x + w - r - 1, y + h - r - 1, r, r, 0, 90);
  GdipAddPathArc(path, x, y + h - r - 1, r, r, 90, 90);
  GdipClosePathFigure(path);
  return path;
}

TEST(GdipSampleSheet, DrawsEveryKindOfDrawing) {
  std::uintptr_t token = 0;
  GdiplusStartupInput input;
  GdiplusStartup(&token, &input, nullptr);

  QImage sheet = Canvas(640, 420, 0xFFF4F4F0);
  Graphics g(&sheet, SmoothingModeAntiAlias);
  GdipSetTextRenderingHint(g, TextRenderingHintAntiAliasGridFit);
  // One format serves every Text call below, so each setting stays in force until it is set back.
  Format format = MakeTypographic();

  // Gradient band with a title in the Song face.
  const RectF band{0, 0, 640, 48};
  GpLineGradient* gradient = nullptr;
  GdipCreateLineBrushFromRect(&band, 0xFF2A5CAA, 0xFF8FC4F0, LinearGradientModeHorizontal, WrapModeTileFlipXY,
                              &gradient);
  GdipFillRectangle(g, gradient, 0, 0, 640, 48);
  GdipDeleteBrush(gradient);
  GdipSetStringFormatLineAlign(format.get(), StringAlignmentCenter);
  Text(g, "Tavrin 财务软件 — 会计凭证 (宋体 20px)", "宋体", 20, RectF{12, 0, 600, 48}, format.get(), 0xFFFFFFFF);

  // Shapes.
  GdipFillRectangle(g, MakeBrush(0xFFCC3333).get(), 12, 60, 60, 40);
  // An outline covers one pixel more than its width and height, so 59 by 39 comes out as large as
  // the 60 by 40 fill beside it.
  GdipDrawRectangle(g, MakePen(0xFF000000).get(), 82, 60, 59, 39);
  GdipFillEllipse(g, MakeBrush(0xFF33AA55).get(), 152, 60, 60, 40);
  // Angles run clockwise from the right: this is the upper left quarter, the next call the lower
  // right one.
  GdipDrawArc(g, MakePen(0xFF2244AA, 2).get(), 222, 60, 40, 40, 180, 90);
  GdipDrawArc(g, MakePen(0xFFAA4422, 2).get(), 222, 60, 40, 40, 0, 90);
  const PointF triangle[] = {{282, 100}, {312, 60}, {342, 100}};
  GdipFillPolygon(g, MakeBrush(0xFFDDAA22).get(), triangle, 3, FillModeAlternate);
  Pen dashed = MakePen(0x5A000000);
  GdipSetPenDashStyle(dashed.get(), DashStyleDash);
  GdipDrawRectangle(g, dashed.get(), 352, 60, 59, 39);
  for (int i = 0; i < 5; ++i) GdipDrawLine(g, MakePen(0xFF000000).get(), 422, 60 + i * 10, 482, 60 + i * 10);

  // Round rectangles: filled and outlined, then a translucent one over them.
  for (int i = 0; i < 3; ++i) {
    // Left edges fall at 12, 122 and 232, and r grows from 7 through 13 to 19.
    GpPath* path = RoundRect(12 + i * 110, 115, 100, 50, 7 + i * 6);
    GdipFillPath(g, MakeBrush(0xFFE0E8F8).get(), path);
    GdipDrawPath(g, MakePen(0x78000000).get(), path);
    GdipDeletePath(path);
  }
  GpPath* glass = RoundRect(60, 135, 240, 40, 20);
  GdipFillPath(g, MakeBrush(0x6033AA55).get(), glass);
  GdipDeletePath(glass);

  // Text: faces, alignment, trimming, hot-key prefix, wrapping.
  GdipSetStringFormatLineAlign(format.get(), StringAlignmentNear);
  Text(g, "宋体 12px：凭证录入、科目汇总、总分类账", "宋体", 12, RectF{350, 115, 280, 20}, format.get());
  Text(g, "黑体 14px：工资管理 人事档案", "黑体", 14, RectF{350, 137, 280, 20}, format.get());
  Text(g, "Tahoma 12px: 系统设置 Settings", "Tahoma", 12, RectF{350, 159, 280, 20}, format.get());
  // Trimming needs NoWrap here: 19 characters of 12 px make 228 px, which would otherwise wrap in
  // the 140 px box instead of ending in an ellipsis.
  GdipSetStringFormatFlags(format.get(), StringFormatFlagsNoWrap);
  GdipSetStringFormatTrimming(format.get(), StringTrimmingEllipsisCharacter);
  GdipDrawRectangle(g, MakePen(0xFFAAAAAA).get(), 12, 190, 139, 19);
  Text(g, "这是一段很长的说明文字，会被省略号截断", "宋体", 12, RectF{12, 192, 140, 18}, format.get());
  GdipSetStringFormatHotkeyPrefix(format.get(), HotkeyPrefixShow);
  GdipSetStringFormatAlign(format.get(), StringAlignmentCenter);
  GdipDrawRectangle(g, MakePen(0xFFAAAAAA).get(), 162, 190, 139, 19);
  Text(g, "确定(&O)  &File", "宋体", 12, RectF{162, 192, 140, 18}, format.get());
  GdipSetStringFormatHotkeyPrefix(format.get(), HotkeyPrefixNone);
  GdipSetStringFormatAlign(format.get(), StringAlignmentNear);
  // Zero clears NoWrap so that the last sample can wrap; it does not bring back the flags the
  // format was made with.
  GdipSetStringFormatFlags(format.get(), 0);
  GdipSetStringFormatTrimming(format.get(), StringTrimmingNone);
  GdipDrawRectangle(g, MakePen(0xFFAAAAAA).get(), 312, 190, 139, 59);
  Text(g, "自动换行：会计凭证会计凭证会计凭证会计凭证 wrap words", "宋体", 12, RectF{312, 192, 140, 58}, format.get());

  // Clipping: a circle clipped by a rectangle with a hole.
  GdipSetClipRect(g, 470, 190, 150, 60, CombineModeReplace);
  // Exclude cuts the hole out of the region set just before, so the Replace call has to come
  // first.
  GdipSetClipRect(g, 530, 205, 30, 30, CombineModeExclude);
  GdipFillEllipse(g, MakeBrush(0xFF8844CC).get(), 480, 170, 130, 100);
  // The images below start at y 270, outside the clip's 190 to 250, and would not appear without
  // this reset.
  GdipResetClip(g);

  // A GIF frame, scaled, and an image at half alpha.
  std::ifstream in(testsupport::DataFolder() + "/gdiplus/three_frames.gif", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  GpImage* gif = nullptr;
  ASSERT_EQ(GdipLoadImageFromStream(bytes.data(), bytes.size(), &gif), Ok);
  for (UINT frame = 0; frame < 3; ++frame) {
    GdipImageSelectActiveFrame(gif, &FrameDimensionTime, frame);
    GdipSetInterpolationMode(g, InterpolationModeNearestNeighbor);
    GdipDrawImageRect(g, gif, 12 + frame * 70, 270, 60, 40);
  }
  GpImageAttributes* attributes = nullptr;
  GdipCreateImageAttributes(&attributes);
  // An identity matrix keeps the colours; 0.5 on the alpha diagonal then halves the opacity.
  ColorMatrix half{};
  for (int i = 0; i < 5; ++i) half.m[i][i] = 1;
  half.m[3][3] = 0.5f;
  GdipSetImageAttributesColorMatrix(attributes, ColorAdjustTypeBitmap, 1, &half, nullptr, ColorMatrixFlagsDefault);
  // Frame 2 is still selected from the loop, so that is the frame drawn, its 6 by 4 source pixels
  // enlarged twenty times.
  GdipDrawImageRectRect(g, gif, 222, 270, 120, 80, 0, 0, 6, 4, UnitPixel, attributes);
  GdipDisposeImageAttributes(attributes);
  GdipDisposeImage(gif);

  const std::string path = testsupport::OutputFolder("gdiplus") + "/sample_sheet.png";
  ASSERT_TRUE(sheet.save(QString::fromStdString(path)));
  // The first point lies in the red rectangle, the second in a corner that nothing draws on.
  EXPECT_NE(sheet.pixel(40, 80), sheet.pixel(630, 410)) << "something was drawn";
}

}  // namespace
