/*
 * Paints the two round marker pictures in memory and keeps each as PNG bytes for the life of the
 * program.
 */
#include "allocation_markers.h"

#include <QBuffer>
#include <QFont>
#include <QImage>
#include <QPainter>

namespace vouchers {

namespace {

std::string DrawMarker(const QColor& disc, const QString& sign) {
  QImage image(20, 20, QImage::Format_ARGB32);
  // A new QImage holds undefined pixels, so without this the corners around the disc could show
  // garbage.
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(disc);
  painter.drawEllipse(1, 1, 18, 18);
  QFont font = painter.font();
  font.setPixelSize(14);
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(Qt::white);
  painter.drawText(QRect(0, 0, 20, 20), Qt::AlignCenter, sign);
  painter.end();
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes.toStdString();
}

}  // namespace

const std::string& PendingAllocationMarker() {
  // Painted once, on the first call, which needs a running QGuiApplication because the sign is
  // drawn with a font.
  static const std::string marker = DrawMarker(QColor(240, 190, 0), "!");
  return marker;
}

const std::string& StoredAllocationMarker() {
  static const std::string marker = DrawMarker(QColor(30, 100, 220), "i");
  return marker;
}

}  // namespace vouchers
