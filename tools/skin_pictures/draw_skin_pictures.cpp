// Draws the main window's tile pictures and the module windows' tool-button
// pictures, the same glyph language for both: white shapes, round joins.
//
//   tavrin_draw_skin_pictures <resources/skin folder>
//
// Tiles ("<n>.png", 48 x 48): a rounded square in the tile's colour with the
// module's glyph. Tool buttons ("rs/<n>.png", 32 x 32): the glyph alone, white
// with a soft shadow, so that it reads on every skin banner.
#include <QColor>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <cstdio>
#include <functional>
#include <initializer_list>

namespace {

const QColor kWhite(255, 255, 255);

QPen Stroke(const QColor& colour, double width) {
  QPen pen(colour, width);
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  return pen;
}

// Strokes without fill from now on.
void Outline(QPainter& p, const QColor& ink, double width = 2) {
  p.setPen(Stroke(ink, width));
  p.setBrush(Qt::NoBrush);
}

// Lines through the points in order; `closed` joins the last back to the first.
void Lines(QPainter& p, std::initializer_list<QPointF> points, bool closed = false) {
  QPainterPath path;
  for (const QPointF& point : points) {
    if (path.elementCount() == 0)
      path.moveTo(point);
    else
      path.lineTo(point);
  }
  if (closed) path.closeSubpath();
  p.drawPath(path);
}

// ---- tile glyphs, drawn on a 48 x 48 canvas; `ink` is the glyph, `cut` the tile's colour ----

void VoucherGlyph(QPainter& p, const QColor& cut) {  // 会计凭证: a voucher slip with a stamp
  p.setPen(Qt::NoPen);
  p.setBrush(kWhite);
  p.drawRoundedRect(QRectF(11, 12, 26, 25), 3, 3);
  Outline(p, cut, 2.4);
  Lines(p, {{16, 19}, {32, 19}});
  Lines(p, {{16, 25}, {27, 25}});
  Lines(p, {{16, 31}, {24, 31}});
  Outline(p, cut);
  p.drawEllipse(QPointF(31, 30.5), 3.2, 3.2);
}

void LedgerGlyph(QPainter& p, const QColor& cut) {  // 会计账簿: an open book with ruled pages
  p.setPen(Qt::NoPen);
  p.setBrush(kWhite);
  QPainterPath left;
  left.moveTo(23, 15);
  left.cubicTo(19, 12.5, 14, 12, 9, 13);
  left.lineTo(9, 34);
  left.cubicTo(14, 33, 19, 33.5, 23, 36);
  left.closeSubpath();
  QPainterPath right;
  right.moveTo(25, 15);
  right.cubicTo(29, 12.5, 34, 12, 39, 13);
  right.lineTo(39, 34);
  right.cubicTo(34, 33, 29, 33.5, 25, 36);
  right.closeSubpath();
  p.drawPath(left);
  p.drawPath(right);
  p.setPen(Stroke(cut, 1.8));
  for (double y : {19.0, 24.0, 29.0}) {
    p.drawLine(QPointF(12.5, y - 1), QPointF(20, y));
    p.drawLine(QPointF(28, y), QPointF(35.5, y - 1));
  }
}

void StatementGlyph(QPainter& p, const QColor&) {  // 会计报表: columns over a base line
  p.setPen(Qt::NoPen);
  p.setBrush(kWhite);
  p.drawRoundedRect(QRectF(12, 24, 6, 11), 1.5, 1.5);
  p.drawRoundedRect(QRectF(21, 15, 6, 20), 1.5, 1.5);
  p.drawRoundedRect(QRectF(30, 20, 6, 15), 1.5, 1.5);
  p.setPen(Stroke(kWhite, 2.6));
  p.drawLine(QPointF(10, 38), QPointF(38, 38));
}

void PersonnelGlyph(QPainter& p, const QColor&) {  // 人事管理: a person
  p.setPen(Qt::NoPen);
  p.setBrush(kWhite);
  p.drawEllipse(QPointF(24, 18), 6.5, 6.5);
  QPainterPath body;
  body.moveTo(11, 37);
  body.cubicTo(11, 29, 17, 26.5, 24, 26.5);
  body.cubicTo(31, 26.5, 37, 29, 37, 37);
  body.closeSubpath();
  p.drawPath(body);
}

void YuanSign(QPainter& p, QPointF centre, double size, const QPen& pen) {
  p.setPen(pen);
  const double h = size / 2;
  p.drawLine(QPointF(centre.x() - h * 0.7, centre.y() - h), centre + QPointF(0, -h * 0.05));
  p.drawLine(QPointF(centre.x() + h * 0.7, centre.y() - h), centre + QPointF(0, -h * 0.05));
  p.drawLine(centre + QPointF(0, -h * 0.05), centre + QPointF(0, h));
  p.drawLine(centre + QPointF(-h * 0.55, h * 0.1), centre + QPointF(h * 0.55, h * 0.1));
  p.drawLine(centre + QPointF(-h * 0.55, h * 0.5), centre + QPointF(h * 0.55, h * 0.5));
}

void PayrollGlyph(QPainter& p, const QColor& cut) {  // 工资管理: a coin with the yuan sign
  p.setPen(Qt::NoPen);
  p.setBrush(kWhite);
  p.drawEllipse(QPointF(24, 24), 13.5, 13.5);
  YuanSign(p, QPointF(24, 24.5), 15, Stroke(cut, 2.6));
}

void DocumentsGlyph(QPainter& p, const QColor& cut) {  // 单据中心: stacked documents
  p.setPen(Stroke(kWhite, 2.2));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(QRectF(18, 10, 19, 24), 2.5, 2.5);
  p.setPen(Qt::NoPen);
  p.setBrush(cut);
  p.drawRect(QRectF(10, 14.5, 21, 25));
  p.setBrush(kWhite);
  Lines(p, {{11, 16}, {23, 16}, {29, 22}, {29, 38}, {11, 38}}, true);
  Outline(p, cut, 1.8);
  Lines(p, {{14.5, 27}, {25.5, 27}});
  Lines(p, {{14.5, 32}, {25.5, 32}});
  Lines(p, {{23, 16}, {23, 22}, {29, 22}});
}

using TileGlyph = std::function<void(QPainter&, const QColor&)>;

QImage Tile(const QColor& colour, const TileGlyph& glyph) {
  QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  p.drawRoundedRect(QRectF(2, 2, 44, 44), 9, 9);
  glyph(p, colour);
  return image;
}

// ---- tool-button glyphs, on a 32 x 32 canvas; drawn twice: shadow, then white ----

using ToolGlyph = std::function<void(QPainter&, const QColor& ink)>;

void NewGlyph(QPainter& p, const QColor& ink) {  // a fresh page with a plus
  Outline(p, ink);
  Lines(p, {{17, 28}, {7, 28}, {7, 4}, {18, 4}, {24, 10}, {24, 16}});
  Lines(p, {{18, 4}, {18, 10}, {24, 10}});
  Outline(p, ink, 2.6);
  Lines(p, {{23, 18}, {23, 28}});
  Lines(p, {{18, 23}, {28, 23}});
}

void EditGlyph(QPainter& p, const QColor& ink) {  // a pencil over a line
  Outline(p, ink);
  Lines(p, {{7, 21}, {20, 8}, {24, 12}, {11, 25}, {6, 26}}, true);
  Lines(p, {{17, 11}, {21, 15}});
  Lines(p, {{16, 27}, {27, 27}});
}

void DeleteGlyph(QPainter& p, const QColor& ink) {  // a waste bin
  Outline(p, ink);
  Lines(p, {{6, 8}, {26, 8}});
  Lines(p, {{13, 8}, {13, 5}, {19, 5}, {19, 8}});
  Lines(p, {{8.5, 11}, {10, 27}, {22, 27}, {23.5, 11}});
  Lines(p, {{13.5, 14}, {14, 23}});
  Lines(p, {{18.5, 14}, {18, 23}});
}

void PrintGlyph(QPainter& p, const QColor& ink) {  // a printer with its sheet
  Outline(p, ink);
  Lines(p, {{10, 11}, {10, 5}, {22, 5}, {22, 11}});
  p.drawRoundedRect(QRectF(5, 11, 22, 11), 2.5, 2.5);
  p.drawRect(QRectF(10, 18, 12, 9));
  p.drawPoint(QPointF(23, 14.5));
}

void SaveGlyph(QPainter& p, const QColor& ink) {  // a disk
  Outline(p, ink);
  Lines(p, {{6, 5}, {22, 5}, {27, 10}, {27, 27}, {6, 27}}, true);
  p.drawRect(QRectF(11, 5, 9, 6));
  p.drawRect(QRectF(10, 17, 13, 10));
}

void AdjustGlyph(QPainter& p, const QColor& ink) {  // a window with a sizing arrow
  Outline(p, ink);
  p.drawRoundedRect(QRectF(4, 6, 24, 20), 2.5, 2.5);
  Lines(p, {{4, 11}, {28, 11}});
  Lines(p, {{11, 15}, {22, 23}});
  Lines(p, {{22, 18.5}, {22, 23}, {17, 23}});
}

void SheetGlyph(QPainter& p, const QColor& ink) {  // a ruled table
  Outline(p, ink);
  p.drawRoundedRect(QRectF(5, 6, 22, 20), 2, 2);
  Lines(p, {{5, 12.5}, {27, 12.5}});
  Lines(p, {{5, 19}, {27, 19}});
  Lines(p, {{12.5, 6}, {12.5, 26}});
}

void ArrowGlyph(QPainter& p, const QColor& ink, bool forward) {  // a round arrow button
  Outline(p, ink);
  p.drawEllipse(QPointF(16, 16), 11, 11);
  const double s = forward ? 1 : -1;
  Outline(p, ink, 2.4);
  Lines(p, {{16 - 5 * s, 16}, {16 + 5 * s, 16}});
  Lines(p, {{16 + 0.5 * s, 11.5}, {16 + 5 * s, 16}, {16 + 0.5 * s, 20.5}});
}

void OpenGlyph(QPainter& p, const QColor& ink) {  // an open folder
  Outline(p, ink);
  Lines(p, {{5, 25}, {5, 7}, {12, 7}, {15, 10}, {24, 10}, {24, 14}});
  Lines(p, {{5, 25}, {10, 14}, {28, 14}, {23, 25}}, true);
}

void PreviewGlyph(QPainter& p, const QColor& ink) {  // a magnifier over a page
  Outline(p, ink);
  Lines(p, {{14, 28}, {6, 28}, {6, 4}, {22, 4}, {22, 9}});
  p.drawEllipse(QPointF(18, 17), 6, 6);
  Outline(p, ink, 2.8);
  Lines(p, {{22.5, 21.5}, {27.5, 26.5}});
}

void SetupGlyph(QPainter& p, const QColor& ink) {  // a gear
  Outline(p, ink);
  p.drawEllipse(QPointF(16, 16), 4, 4);
  QPainterPath teeth;
  for (int i = 0; i < 16; ++i) {
    const double angle = (i * 22.5 - 11.25) * 3.14159265358979 / 180.0;
    const double radius = (i % 2 == 0) ? 11.5 : 8.5;
    const QPointF a(16 + radius * std::cos(angle), 16 + radius * std::sin(angle));
    const double next = ((i + 1) * 22.5 - 11.25) * 3.14159265358979 / 180.0;
    const QPointF b(16 + radius * std::cos(next), 16 + radius * std::sin(next));
    if (i == 0) teeth.moveTo(a);
    teeth.lineTo(a);
    teeth.lineTo(b);
  }
  teeth.closeSubpath();
  p.drawPath(teeth);
}

void FetchGlyph(QPainter& p, const QColor& ink) {  // a tray with an arrow coming out
  Outline(p, ink);
  Lines(p, {{5, 18}, {5, 27}, {27, 27}, {27, 18}});
  Lines(p, {{10, 18}, {13, 22}, {19, 22}, {22, 18}});
  Outline(p, ink, 2.6);
  Lines(p, {{16, 17}, {16, 4}});
  Lines(p, {{11, 9}, {16, 4}, {21, 9}});
}

QImage ToolPicture(const ToolGlyph& glyph) {
  QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.translate(0.6, 0.9);
  glyph(p, QColor(0, 0, 0, 70));
  p.translate(-0.6, -0.9);
  glyph(p, kWhite);
  return image;
}

bool Save(const QImage& image, const QString& path) {
  if (image.save(path, "PNG")) return true;
  std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <resources/skin folder>\n", argv[0]);
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]);
  if (!QDir().mkpath(folder + "/rs")) {
    std::fprintf(stderr, "cannot make %s/rs\n", argv[1]);
    return 1;
  }
  // The main window's tiles, by position: their colours are those of the skins.
  const struct {
    QColor colour;
    TileGlyph glyph;
  } tiles[] = {
      {QColor(0xf2, 0xa5, 0x41), VoucherGlyph},   {QColor(0x3f, 0xb9, 0xd6), LedgerGlyph},
      {QColor(0x7b, 0xc9, 0x6f), StatementGlyph}, {QColor(0xe0, 0x60, 0x7e), PersonnelGlyph},
      {QColor(0x9b, 0x7f, 0xd1), PayrollGlyph},   {QColor(0xf0, 0x7f, 0x3c), DocumentsGlyph},
  };
  bool ok = true;
  for (int i = 0; i < 6; ++i)
    ok = Save(Tile(tiles[i].colour, tiles[i].glyph), folder + QString("/%1.png").arg(i + 1)) && ok;

  // The tool buttons' pictures by number; each window puts its own caption under them.
  const ToolGlyph tools[] = {
      NewGlyph,
      EditGlyph,
      DeleteGlyph,
      PrintGlyph,
      SaveGlyph,
      AdjustGlyph,
      SheetGlyph,
      [](QPainter& p, const QColor& ink) { ArrowGlyph(p, ink, false); },
      [](QPainter& p, const QColor& ink) { ArrowGlyph(p, ink, true); },
      OpenGlyph,
      PreviewGlyph,
      SetupGlyph,
      FetchGlyph,
  };
  for (int i = 0; i < 13; ++i) ok = Save(ToolPicture(tools[i]), folder + QString("/rs/%1.png").arg(i + 1)) && ok;
  return ok ? 0 : 1;
}
