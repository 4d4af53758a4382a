#pragma once
// The registration card: two grid pages of the same shape. The card page holds
// the title, the labels (field names) and the empty value cells; the reference
// page holds, at every value cell, what the cell is: the field's type code
// ("10" text, "8" date-time, "12" memo) or "照片" for the photo block, with the
// same field name as the card in the cell to its left.
//
// Both pages are stored as grid table files (see platform/grid/grid_file.cpp
// for the format): the card page as "rsk/drk.grd", the reference page as
// "rsk/czy.grd" of the program folder. Row heights and column widths are kept
// in the card's own units; a card shown at zoom z draws a unit as z / 260
// pixels (z = 100 draws 263 units as 101 pixels).
//
// Rows and columns here count from 1, as the card's users count them.
#include <string>

#include "platform/grid/grid_model.h"

namespace personnel::editing {

inline constexpr const char* kCardFile = "rsk/drk.grd";
inline constexpr const char* kReferenceFile = "rsk/czy.grd";
inline constexpr const char* kPhotoMarker = "照片";
inline constexpr const char* kTextCode = "10";
inline constexpr const char* kDateCode = "8";
inline constexpr const char* kMemoCode = "12";

struct CardPages {
  platform::grid::GridModel card;
  platform::grid::GridModel reference;
};

// Cell text of a page, rows and columns from 1; empty outside the page.
std::string CellText(const platform::grid::GridModel& page, int row, int column);
bool SetCellText(platform::grid::GridModel& page, int row, int column, const std::string& text);

// The built-in pages: 42 rows by 7 columns, the labels of the staff table.
CardPages DefaultCardPages();

std::string CardFilePath(const std::string& programFolder);
std::string ReferenceFilePath(const std::string& programFolder);

// Reads both pages. A missing file gives an empty page (nothing to show); a file
// that is not a whole card page, or two pages of different shapes, gives false
// with the reason and leaves `pages` as they were.
bool LoadCardPages(const std::string& programFolder, CardPages& pages, std::string* error);
// Writes both pages (each file replaced atomically); false with the reason.
bool SaveCardPages(const std::string& programFolder, const CardPages& pages, std::string* error);
// Writes the built-in pages when the card file is missing.
bool EnsureCardPages(const std::string& programFolder, std::string* error);

// The pages the card windows show: both files (the built-in pages written
// first when the card file is missing); when they cannot be written or read,
// the built-in pages as saved (marked for use) and false with the reason,
// which ends by saying the default card is shown. The files stay as they are
// until the designer saves.
bool LoadCardPagesOrDefault(const std::string& programFolder, CardPages& pages, std::string* error);

}  // namespace personnel::editing
