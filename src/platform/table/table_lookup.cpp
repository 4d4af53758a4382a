// Lookups through the file's index of 年, 月 and 号, and the table's note.
#include "platform/table/table_registry.h"

namespace platform {

using tabledata::Cursor;
using tabledata::FindCursor;

bool TableFindKeyed(TableHandle h, const RecordKey& key, std::vector<std::size_t>& recnos) {
  recnos.clear();
  Cursor* c = FindCursor(h);
  if (!c) return false;
  const tabledata::KeyValues wanted{key.year, key.month, key.number};
  return c->Data().FindKeyed(wanted, recnos) || tabledata::CheckReadable(c->Data());
}

bool TableForEachKeyed(TableHandle h, const RecordKey& key, const std::function<bool(const Record&)>& visit) {
  Cursor* c = FindCursor(h);
  if (!c) return false;
  // A visit may close the handle (the walk ends there): the table stays alive
  // through it.
  const std::shared_ptr<tabledata::OpenTable> table = c->table;
  const tabledata::KeyValues wanted{key.year, key.month, key.number};
  const bool read = table->data.ForEachKeyed(wanted, [&](std::size_t recno) {
    Cursor* now = FindCursor(h);
    if (!now) return false;
    now->recno = recno;
    return visit(Record(table->data, recno));
  });
  return tabledata::CheckReadable(table->data) && read;
}

std::string TableNote(TableHandle h) {
  Cursor* c = FindCursor(h);
  return c ? c->Data().note : std::string();
}

bool TableSetNote(TableHandle h, const std::string& note) {
  Cursor* c = tabledata::FindCursorForChange(h);
  if (!c) return false;
  c->Data().note = note;
  c->Data().noteSet = true;
  c->Data().dirty = true;
  return true;
}

}  // namespace platform
