/*
 * Answers paper names with sizes from a fixed table and, for names the table lacks, from Qt's list
 * of standard pages. FindPaperSize looks at the table alone. PaperSizeCm asks it first, so a name
 * known to both takes the table's size.
 */
#include "platform/print/paper_sizes.h"

#include <QPageSize>
#include <QSizeF>
#include <QString>

namespace platform::print {

const std::vector<PaperSize>& PaperSizeTable() {
  // Built at the first call and kept unchanged until the program ends, so the row pointers
  // FindPaperSize hands out stay valid.
  static const std::vector<PaperSize> table = {
      {"A3", "29.7", "42.0", 29.7, 42.0},
      {"A4", "21.0", "29.7", 21.0, 29.7},
      {"A5", "14.8", "21.0", 14.8, 21.0},
      {"A6", "10.5", "14.8", 10.5, 14.8},
      {"A7", "7.4", "10.5", 7.4, 10.5},
      {"B3", "35.3", "50.0", 35.3, 50.0},
      {"B4", "25.0", "35.3", 25.0, 35.3},
      {"B5", "17.6", "25.0", 17.6, 25.0},
      {"B6", "12.5", "17.6", 12.5, 17.6},
      {"C3", "32.4", "45.8", 32.4, 45.8},
      {"C4", "22.9", "32.4", 22.9, 32.4},
      {"C5", "16.2", "22.9", 16.2, 22.9},
      {"C6", "11.4", "16.2", 11.4, 16.2},
      {"8K", "29.0", "42.2", 29.0, 42.2},
      {"16K", "18.4", "26.0", 18.4, 26.0},
      {"32K", "13.0", "18.4", 13.0, 18.4},
      {"Letter", "21.59", "27.94", 21.59, 27.94},
      {"LetterSmall", "21.59", "27.94", 21.59, 27.94},
      {"Tabloid", "27.94", "43.18", 27.94, 43.18},
      // Ledger is stored wider than high, Tabloid higher than wide.
      {"Ledger", "43.18", "27.94", 43.18, 27.94},
      {"Legal", "21.59", "35.56", 21.59, 35.56},
      {"A4Small", "20.99", "29.7", 20.99, 29.7},
      {"Note", "21.59", "27.94", 21.59, 27.94},
  };
  return table;
}

const PaperSize* FindPaperSize(std::string_view name) {
  // Two names are written with a blank on screen and without one once stored.
  if (name == "Letter Small") name = "LetterSmall";
  if (name == "A4 Small") name = "A4Small";
  for (const PaperSize& p : PaperSizeTable())
    if (p.name == name) return &p;
  return nullptr;
}

std::optional<PaperCm> PaperSizeCm(std::string_view name) {
  if (const PaperSize* p = FindPaperSize(name)) return PaperCm{p->widthCm, p->heightCm};
  // An empty name ends here, before Qt's list is searched.
  if (name.empty()) return std::nullopt;
  const QString wanted = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
  for (int id = 0; id <= QPageSize::LastPageSize; ++id) {
    const QPageSize::PageSizeId sizeId = static_cast<QPageSize::PageSizeId>(id);
    // Custom has no fixed size to give, so its name must not match.
    if (sizeId == QPageSize::Custom) continue;
    // Qt's name is the display text and may be translated; the key does not change with the
    // language.
    if (QPageSize::name(sizeId) == wanted || QPageSize::key(sizeId) == wanted) {
      const QSizeF mm = QPageSize::size(sizeId, QPageSize::Millimeter);
      // Millimetres to centimetres: A2, which is not in the table, is 420 x 594 mm and becomes
      // 42.0 x 59.4.
      return PaperCm{mm.width() / 10.0, mm.height() / 10.0};
    }
  }
  return std::nullopt;
}

}  // namespace platform::print
