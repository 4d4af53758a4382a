#include "platform/print/print_faces.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

namespace platform::print {

namespace {

// The ideographs whose glyphs a radical may borrow: CJK Extension A and the
// unified block. Every character below them that maps to one of their glyphs
// is an alias the PDF writer would prefer.
constexpr std::uint32_t kFirstIdeograph = 0x3400;
constexpr std::uint32_t kLastIdeograph = 0x9FFF;

std::uint16_t U16(const QByteArray& b, qsizetype at) {
  return static_cast<std::uint16_t>(static_cast<std::uint8_t>(b[at]) << 8 | static_cast<std::uint8_t>(b[at + 1]));
}
std::uint32_t U32(const QByteArray& b, qsizetype at) { return std::uint32_t{U16(b, at)} << 16 | U16(b, at + 2); }
void Put16(QByteArray& b, qsizetype at, std::uint16_t v) {
  b[at] = static_cast<char>(v >> 8);
  b[at + 1] = static_cast<char>(v);
}
void Put32(QByteArray& b, qsizetype at, std::uint32_t v) {
  Put16(b, at, static_cast<std::uint16_t>(v >> 16));
  Put16(b, at + 2, static_cast<std::uint16_t>(v));
}
void Append16(QByteArray& b, std::uint16_t v) {
  b.append(static_cast<char>(v >> 8));
  b.append(static_cast<char>(v));
}
void Append32(QByteArray& b, std::uint32_t v) {
  Append16(b, static_cast<std::uint16_t>(v >> 16));
  Append16(b, static_cast<std::uint16_t>(v));
}

// A mapping as a subtable holds it; unmap() points it at glyph 0 where the
// subtable's encoding allows that for one character alone, and says whether it did.
using MappingVisitor =
    std::function<void(std::uint32_t character, std::uint32_t glyph, const std::function<bool()>& unmap)>;

// Format 12: groups of characters mapped to consecutive glyphs.
bool WalkSegmentedCoverage(QByteArray& cmap, qsizetype at, const MappingVisitor& visit) {
  if (at + 16 > cmap.size()) return false;
  const std::uint32_t groups = U32(cmap, at + 12);
  if (groups > static_cast<std::uint32_t>((cmap.size() - at - 16) / 12)) return false;
  for (std::uint32_t g = 0; g < groups; ++g) {
    const qsizetype group = at + 16 + 12 * static_cast<qsizetype>(g);
    const std::uint32_t first = U32(cmap, group), last = U32(cmap, group + 4), glyph = U32(cmap, group + 8);
    if (last < first || last > 0x10FFFF) return false;
    const auto unmap = [&] {
      if (first != last) return false;
      Put32(cmap, group + 8, 0);
      return true;
    };
    for (std::uint32_t c = first; c <= last; ++c) visit(c, glyph + (c - first), unmap);
  }
  return true;
}

// Format 4: segments of the first 65536 characters, each by a delta or by a
// glyph array.
bool WalkSegmentDeltas(QByteArray& cmap, qsizetype at, const MappingVisitor& visit) {
  if (at + 14 > cmap.size()) return false;
  const int twiceSegments = U16(cmap, at + 6);
  const qsizetype ends = at + 14, starts = ends + twiceSegments + 2, deltas = starts + twiceSegments,
                  offsets = deltas + twiceSegments;
  if (offsets + twiceSegments > cmap.size()) return false;
  for (int i = 0; i < twiceSegments / 2; ++i) {
    const std::uint16_t last = U16(cmap, ends + 2 * i), first = U16(cmap, starts + 2 * i);
    const std::uint16_t delta = U16(cmap, deltas + 2 * i), offset = U16(cmap, offsets + 2 * i);
    for (std::uint32_t c = first; c <= last && c != 0xFFFF; ++c) {
      if (offset == 0) {
        const auto unmap = [&] {
          if (first != last) return false;
          Put16(cmap, deltas + 2 * i, static_cast<std::uint16_t>(0x10000 - c));
          return true;
        };
        visit(c, (c + delta) & 0xFFFF, unmap);
        continue;
      }
      const qsizetype entry = offsets + 2 * i + offset + 2 * static_cast<qsizetype>(c - first);
      if (entry + 2 > cmap.size()) return false;
      const std::uint16_t raw = U16(cmap, entry);
      const auto unmap = [&] {
        Put16(cmap, entry, static_cast<std::uint16_t>(0x10000 - delta));
        return true;
      };
      visit(c, raw == 0 ? 0 : (raw + delta) & 0xFFFF, unmap);
    }
  }
  return true;
}

// Every format 4 and format 12 subtable of the map, each once (subtables may
// be shared between encodings); false when one cannot be read.
bool WalkCharacterMap(QByteArray& cmap, const MappingVisitor& visit) {
  if (cmap.size() < 4) return false;
  const int records = U16(cmap, 2);
  std::set<std::uint32_t> seen;
  bool any = false;
  for (int i = 0; i < records && 4 + 8 * i + 8 <= cmap.size(); ++i) {
    const std::uint32_t at = U32(cmap, 8 + 8 * i);
    if (at + 2 > static_cast<std::uint32_t>(cmap.size()) || !seen.insert(at).second) continue;
    const int format = U16(cmap, at);
    if (format == 12 && !WalkSegmentedCoverage(cmap, at, visit)) return false;
    if (format == 4 && !WalkSegmentDeltas(cmap, at, visit)) return false;
    any = any || format == 12 || format == 4;
  }
  return any;
}

QByteArray WithoutRadicalAliases(QByteArray cmap) {
  std::set<std::uint32_t> ideographGlyphs;
  const bool readable = WalkCharacterMap(cmap, [&](std::uint32_t c, std::uint32_t glyph, const auto&) {
    if (c >= kFirstIdeograph && c <= kLastIdeograph) ideographGlyphs.insert(glyph);
  });
  if (!readable) return {};
  WalkCharacterMap(cmap, [&](std::uint32_t c, std::uint32_t glyph, const std::function<bool()>& unmap) {
    if (c < kFirstIdeograph && glyph != 0 && ideographGlyphs.count(glyph) > 0) unmap();
  });
  return cmap;
}

// The glyphs a PDF's text can be read back from: those a character of the
// first 65536 maps to, the only characters the PDF writer looks them up by.
std::set<std::uint32_t> ReadableGlyphs(QByteArray cmap) {
  std::set<std::uint32_t> glyphs;
  WalkCharacterMap(cmap, [&](std::uint32_t c, std::uint32_t glyph, const auto&) {
    if (c < 0x10000 && glyph != 0) glyphs.insert(glyph);
  });
  return glyphs;
}

// Every glyph of a coverage table with its coverage index; false when the
// table cannot be read.
bool WalkCoverage(const QByteArray& table, qsizetype at,
                  const std::function<void(std::uint32_t, std::uint32_t)>& visit) {
  if (at + 4 > table.size()) return false;
  const int format = U16(table, at), count = U16(table, at + 2);
  if (format == 1) {
    if (at + 4 + 2 * static_cast<qsizetype>(count) > table.size()) return false;
    for (int i = 0; i < count; ++i) visit(U16(table, at + 4 + 2 * i), static_cast<std::uint32_t>(i));
    return true;
  }
  if (format != 2 || at + 4 + 6 * static_cast<qsizetype>(count) > table.size()) return false;
  for (int i = 0; i < count; ++i) {
    const qsizetype range = at + 4 + 6 * i;
    const std::uint32_t first = U16(table, range), last = U16(table, range + 2), index = U16(table, range + 4);
    for (std::uint32_t g = first; g <= last; ++g) visit(g, index + (g - first));
  }
  return true;
}

// A single substitution that lists its substitutes (format 2): each one that
// trades a readable glyph for an unreadable one gives the glyph back unchanged.
void KeepReadableSubstitutes(QByteArray& gsub, qsizetype at, const std::set<std::uint32_t>& readable) {
  if (at + 6 > gsub.size() || U16(gsub, at) != 2) return;
  const std::uint32_t count = U16(gsub, at + 4);
  if (at + 6 + 2 * static_cast<qsizetype>(count) > gsub.size()) return;
  WalkCoverage(gsub, at + U16(gsub, at + 2), [&](std::uint32_t glyph, std::uint32_t index) {
    if (index >= count) return;
    const qsizetype entry = at + 6 + 2 * static_cast<qsizetype>(index);
    if (readable.count(glyph) > 0 && readable.count(U16(gsub, entry)) == 0)
      Put16(gsub, entry, static_cast<std::uint16_t>(glyph));
  });
}

// The glyph substitutions without those that would draw a character with a
// glyph no character maps to. CJK faces give digits in a Latin run other
// glyphs of their own (the Latin script's local forms); the PDF writer finds
// no character for those, and "FH261214" would read back as "FH".
QByteArray WithReadableSubstitutions(QByteArray gsub, const std::set<std::uint32_t>& readable) {
  if (gsub.size() < 10) return gsub;
  const qsizetype lookups = U16(gsub, 8);
  if (lookups + 2 > gsub.size()) return gsub;
  const int count = U16(gsub, lookups);
  for (int i = 0; i < count && lookups + 2 + 2 * i + 2 <= gsub.size(); ++i) {
    const qsizetype lookup = lookups + U16(gsub, lookups + 2 + 2 * i);
    if (lookup + 6 > gsub.size()) continue;
    const int type = U16(gsub, lookup), subtables = U16(gsub, lookup + 4);
    for (int s = 0; s < subtables && lookup + 6 + 2 * s + 2 <= gsub.size(); ++s) {
      qsizetype subtable = lookup + U16(gsub, lookup + 6 + 2 * s);
      int subtableType = type;
      if (type == 7) {  // an extension: the real subtable is further on
        if (subtable + 8 > gsub.size()) continue;
        subtableType = U16(gsub, subtable + 2);
        subtable += U32(gsub, subtable + 4);
      }
      if (subtableType == 1) KeepReadableSubstitutes(gsub, subtable, readable);
    }
  }
  return gsub;
}

// A naming table of the few names a font database reads (Windows, US English).
QByteArray NamingTable(const QString& family, bool bold) {
  const QString style = bold ? QStringLiteral("Bold") : QStringLiteral("Regular");
  QString postscript = family + QLatin1Char('-') + style;
  postscript.remove(QLatin1Char(' '));
  const std::vector<std::pair<int, QString>> names{
      {1, family}, {2, style}, {4, family + QLatin1Char(' ') + style}, {6, postscript}};
  QByteArray table, strings;
  Append16(table, 0);
  Append16(table, static_cast<std::uint16_t>(names.size()));
  Append16(table, static_cast<std::uint16_t>(6 + 12 * names.size()));
  for (const auto& [id, text] : names) {
    const qsizetype start = strings.size();
    for (const QChar ch : text) Append16(strings, ch.unicode());
    for (const int v : {3, 1, 0x409, id}) Append16(table, static_cast<std::uint16_t>(v));
    Append16(table, static_cast<std::uint16_t>(strings.size() - start));
    Append16(table, static_cast<std::uint16_t>(start));
  }
  return table + strings;
}

std::uint32_t TableChecksum(const QByteArray& padded) {
  std::uint32_t sum = 0;
  for (qsizetype i = 0; i + 4 <= padded.size(); i += 4) sum += U32(padded, i);
  return sum;
}

// The first installed face of a substitute list.
QString FirstInstalled(const QStringList& faces) {
  for (const QString& face : faces)
    if (QFontDatabase::hasFamily(face)) return face;
  return {};
}

// Registers the print copy of `face` (its regular and, when installed, its bold
// style); the copy's family name, or empty when the regular style failed.
QString AddPrintFace(const QString& face) {
  const QString family = face + QStringLiteral(" Print");
  bool regular = false;
  for (const bool bold : {false, true}) {
    QFont font(face);
    font.setBold(bold);
    const QRawFont raw = QRawFont::fromFont(font);
    // A bold style the face lacks is drawn emboldened from the regular one.
    if (!raw.isValid() || (raw.weight() >= QFont::DemiBold) != bold) continue;
    const QByteArray data = PrintCopyOfFace(raw, family);
    const bool added = !data.isEmpty() && QFontDatabase::addApplicationFontFromData(data) >= 0;
    if (!bold) regular = added;
  }
  return regular ? family : QString();
}

}  // namespace

QByteArray PrintCopyOfFace(const QRawFont& face, const QString& family) {
  const QByteArray cmap = WithoutRadicalAliases(face.fontTable("cmap"));
  if (cmap.isEmpty()) return {};
  const QByteArray gsub = WithReadableSubstitutions(face.fontTable("GSUB"), ReadableGlyphs(cmap));
  // Sorted by tag, as a font file's table directory is.
  static const char* const kTags[] = {"BASE", "CFF ", "GDEF", "GPOS", "GSUB", "OS/2", "VORG", "cmap",
                                      "cvt ", "fpgm", "gasp", "glyf", "hdmx", "head", "hhea", "hmtx",
                                      "kern", "loca", "maxp", "name", "post", "prep", "vhea", "vmtx"};
  std::vector<std::pair<QByteArray, QByteArray>> tables;
  for (const char* tag : kTags) {
    const QByteArray name(tag);
    QByteArray data = name == "cmap"   ? cmap
                      : name == "GSUB" ? gsub
                      : name == "name" ? NamingTable(family, face.weight() >= QFont::DemiBold)
                                       : face.fontTable(tag);
    if (!data.isEmpty()) tables.emplace_back(name, std::move(data));
  }
  const bool outlinesInCff = std::any_of(tables.begin(), tables.end(), [](const auto& t) { return t.first == "CFF "; });

  QByteArray file;
  const auto count = static_cast<std::uint16_t>(tables.size());
  std::uint16_t selector = 0;
  while ((2u << selector) <= count) ++selector;
  const auto searchRange = static_cast<std::uint16_t>(16u << selector);
  Append32(file, outlinesInCff ? 0x4F54544F /* "OTTO" */ : 0x00010000);
  Append16(file, count);
  Append16(file, searchRange);
  Append16(file, selector);
  Append16(file, static_cast<std::uint16_t>(count * 16 - searchRange));
  const qsizetype directory = file.size();
  file.resize(directory + 16 * static_cast<qsizetype>(count));
  for (std::size_t i = 0; i < tables.size(); ++i) {
    QByteArray& data = tables[i].second;
    const auto length = static_cast<std::uint32_t>(data.size());
    data.append(QByteArray((4 - data.size() % 4) % 4, '\0'));
    const qsizetype record = directory + 16 * static_cast<qsizetype>(i);
    file.replace(record, 4, tables[i].first);
    Put32(file, record + 4, TableChecksum(data));
    Put32(file, record + 8, static_cast<std::uint32_t>(file.size()));
    Put32(file, record + 12, length);
    file.append(data);
  }
  return file;
}

void UsePrintFaces() {
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) return;
  static std::mutex mutex;
  static std::map<QString, QString> printFaceOf;  // installed face -> its print copy ("" when it failed)
  static std::set<QString> handled;               // substituted names already given their print face
  const std::lock_guard<std::mutex> lock(mutex);
  // Names substituted after an earlier call (a later font set-up) are taken on too.
  for (const QString& name : QFont::substitutions()) {
    if (!handled.insert(name).second) continue;
    QStringList faces = QFont::substitutes(name);
    const QString installed = FirstInstalled(faces);
    if (installed.isEmpty()) continue;
    auto [entry, first] = printFaceOf.try_emplace(installed);
    if (first) entry->second = AddPrintFace(installed);
    if (entry->second.isEmpty()) continue;
    faces.prepend(entry->second);
    QFont::removeSubstitutions(name);
    QFont::insertSubstitutions(name, faces);
  }
}

}  // namespace platform::print
