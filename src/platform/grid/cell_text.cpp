/*
 * Turns the text stored in a grid cell into a number, a date or a tick, and builds the text its
 * column shows. ParseNumber and ParseDate do the reading; display, normalising and the check on
 * typed entries all go through them, so a text the check accepts can also be formatted. Nothing
 * here keeps state or changes a cell. Text that cannot be read as its column's type is shown as it
 * stands.
 */
#include "platform/grid/cell_text.h"

#include <QDate>
#include <QLocale>
#include <QString>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/text/date_time.h"
#include "platform/text/number_text.h"

namespace platform::grid {

namespace {

std::string Trimmed(const std::string& text) {
  size_t b = text.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  size_t e = text.find_last_not_of(" \t");
  // Both ends are inclusive, hence the 1: " 12 " has b = 1 and e = 2, which gives two characters.
  return text.substr(b, e - b + 1);
}

QDate ParseDate(const std::string& text) {
  const QString t = QString::fromStdString(Trimmed(text));
  if (t.isEmpty()) return {};
  // What is typed is read by the program's one reader of typed dates; the rest are the
  // forms the column's display writes.
  if (const platform::DateTime typed = platform::ReadTypedDate(text); !typed.IsEmpty())
    return QDate(typed.year, typed.month, typed.day);
  // Month comes first in these forms, so a "3/4/2026" that gets this far is March 4.
  static const char* const kForms[] = {"M/d/yyyy", "M-d-yyyy"};
  for (const char* form : kForms) {
    QDate d = QDate::fromString(t, QString::fromUtf8(form));
    if (d.isValid()) return d;
  }
  // Month names are read in English whatever the system's language, matching what DateText writes
  // for formats 6 and 7.
  const QLocale english(QLocale::English, QLocale::UnitedStates);
  for (const char* form : {"MMM d, yyyy", "MMMM d, yyyy"}) {
    QDate d = english.toDate(t, QString::fromUtf8(form));
    if (d.isValid()) return d;
  }
  return {};
}

}  // namespace

bool ParseNumber(const std::string& text, double& value) {
  const std::string t = Trimmed(text);
  if (t.empty()) return false;
  char* end = nullptr;
  double v = std::strtod(t.c_str(), &end);
  // The number must reach the end of the text, so "12 kg" fails, and "1e999" fails because it
  // overflows to infinity. The caller's value is left alone on failure.
  if (end != t.c_str() + t.size() || !std::isfinite(v)) return false;
  // strtod also reads "inf", "nan" and hexadecimal; cells hold plain decimals only.
  for (char ch : t)
    if (!(std::isdigit(static_cast<unsigned char>(ch)) || ch == '.' || ch == '-' || ch == '+' || ch == 'e' ||
          ch == 'E'))
      return false;
  value = v;
  return true;
}

double CellNumber(const std::string& text) {
  double v = 0;
  return ParseNumber(text, v) ? v : 0.0;
}

std::string NumberText(double value, int decimals) {
  char buf[64];
  if (decimals >= 0) {
    std::snprintf(buf, sizeof buf, "%.*f", decimals > 15 ? 15 : decimals, value);
    std::string s = buf;
    // A small negative can round to zero: -0.001 with 2 decimals prints "-0.00" and loses its
    // sign, while "-0.05" has another digit and keeps it.
    if (s.find_first_not_of("-0.") == std::string::npos && s[0] == '-') s.erase(0, 1);  // no "-0.00"
    return s;
  }
  return ToText(value);
}

std::string DateText(const std::string& text, int dateFormat) {
  const QDate d = ParseDate(text);
  if (!d.isValid()) return text;
  const QLocale english(QLocale::English, QLocale::UnitedStates);
  switch (dateFormat) {
    case 2: return d.toString("yyyy/MM/dd").toStdString();
    case 3: return d.toString("yyyy.MM.dd").toStdString();
    case 4: return d.toString("MM/dd/yyyy").toStdString();
    case 5: return d.toString("MM-dd-yyyy").toStdString();
    case 6: return english.toString(d, "MMM d, yyyy").toStdString();
    case 7: return english.toString(d, "MMMM d, yyyy").toStdString();
    case 8: return d.toString(QString::fromUtf8("yyyy年M月d日")).toStdString();
    // Format 1 and any unlisted number end here.
    default: return d.toString("yyyy-MM-dd").toStdString();
  }
}

std::string NormalizedDate(const std::string& text) {
  const QDate d = ParseDate(text);
  // The empty result is the sign for "not a date", which AcceptsText relies on.
  return d.isValid() ? d.toString("yyyy-MM-dd").toStdString() : std::string();
}

std::string CurrencySymbol(const ColumnFormat& column) {
  switch (column.currency) {
    case kUsd: return "$";
    case kEur: return "€";
    case kGbp: return "£";
    case kCustomCurrency: return column.currencyText;
    // Any currency value not listed above shows the yen sign.
    default: return "¥";
  }
}

std::string DisplayText(const ColumnFormat& column, const std::string& text) {
  double v = 0;
  switch (column.type) {
    case kNumber:
      // With negative decimals the text is shown as typed, so "007" stays "007".
      if (column.decimals >= 0 && ParseNumber(text, v)) return NumberText(v, column.decimals);
      return text;
    case kCurrency:
      // Currency always gets fixed decimals, 2 when the column sets none: "12.5" in a dollar
      // column shows "$12.50".
      if (ParseNumber(text, v))
        return CurrencySymbol(column) + NumberText(v, column.decimals >= 0 ? column.decimals : 2);
      return text;
    case kDate: return DateText(text, column.dateFormat);
    case kCheck:
    case kPicture: return {};
    default: return text;
  }
}

bool AcceptsText(const ColumnFormat& column, const std::string& text) {
  // Must come before the type checks, which refuse blank text; otherwise a number or date cell
  // could not be emptied by typing.
  if (Trimmed(text).empty()) return true;
  double v = 0;
  switch (column.type) {
    case kNumber:
    case kCurrency: return ParseNumber(text, v);
    case kDate: return !NormalizedDate(text).empty();
    default: return true;
  }
}

}  // namespace platform::grid

namespace platform::grid {
// The match is exact: "TRUE", " 1" and empty text all count as not ticked.
bool IsTicked(const std::string& text) { return text == "1" || text == "true" || text == "True" || text == "真"; }
}  // namespace platform::grid
