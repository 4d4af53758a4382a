#pragma once
// The voucher book's order of one year's lines: by month, voucher number (a
// summary's number in "zzk.edb") and line. The tables hold lines in the order
// they were written, and a modified voucher is written again at the table's
// end, so a ledger sorts the lines it lists. Lines in the same place (the
// lines of a table without 行次, opening lines under 号 0) keep their table
// order.
#include <algorithm>
#include <compare>
#include <vector>

namespace ledgers {

struct BookPlace {
  int month = 0;
  int number = 0;  // 号
  int line = 0;    // 行次; 0 where the table has none
  friend auto operator<=>(const BookPlace&, const BookPlace&) = default;
};

// Sorts `items` of one year by `placeOf(item)` (a BookPlace), keeping the
// table order of items in the same place.
template <class Item, class PlaceOf>
void SortInBookOrder(std::vector<Item>& items, PlaceOf placeOf) {
  std::stable_sort(items.begin(), items.end(),
                   [&placeOf](const Item& a, const Item& b) { return placeOf(a) < placeOf(b); });
}

}  // namespace ledgers
