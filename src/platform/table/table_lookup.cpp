// Lookups through the file's index of 年, 月 and 号, the watch of changed keys,
// and the table's note.
#include "platform/table/table_key_watch.h"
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

bool TableWatchKeys(TableHandle h) {
  Cursor* c = FindCursor(h);
  if (!c) return false;
  c->Data().WatchKeys();
  return true;
}

bool TableEndKeyWatch(TableHandle h, std::vector<RecordKey>& keys, bool& cleared) {
  keys.clear();
  cleared = false;
  Cursor* c = FindCursor(h);
  if (!c) return false;
  for (const tabledata::KeyValues& key : c->Data().EndKeyWatch(cleared)) keys.push_back({key[0], key[1], key[2]});
  return true;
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
