/*
 * Paints a rounded gradient band with a title and a smaller line below it in memory, then returns
 * the picture encoded as PNG.
 */
#include "login_banner.h"

#include <QBuffer>
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

namespace operators {

std::string LoginBannerImage() {
  QImage image(468, 88, QImage::Format_ARGB32_Premultiplied);
  // A new QImage has undefined pixels; clearing them keeps the area outside the rounded corners
  // transparent.
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient band(0, 0, 468, 88);
  band.setColorAt(0, QColor(18, 72, 128, 220));
  band.setColorAt(1, QColor(60, 150, 200, 200));
  p.setBrush(band);
  p.setPen(Qt::NoPen);
  p.drawRoundedRect(QRectF(0, 0, 468, 88), 8, 8);
  p.setPen(QColor(255, 255, 255, 235));
  QFont title(QStringLiteral("Noto Sans CJK SC"));
  title.setPixelSize(30);
  title.setBold(true);
  p.setFont(title);
  p.drawText(QRect(24, 8, 420, 44), Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8("Tavrin 财务综合管理"));
  // Copied from the title font to keep its family, so size and bold must be reset.
  QFont line(title);
  line.setPixelSize(14);
  line.setBold(false);
  p.setFont(line);
  p.drawText(QRect(26, 52, 420, 24), Qt::AlignLeft | Qt::AlignVCenter,
             QString::fromUtf8("凭证 · 账簿 · 报表 · 工资 · 人事 · 单据"));
  // Painting must finish before the image is saved.
  p.end();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes.toStdString();
}

}  // namespace operators
