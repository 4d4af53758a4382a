// Index files (".enx"). Tables are small and always scanned in table order, so an
// index keeps no record positions: the file records which table and which key
// field it belongs to, three UTF-8 lines:
//   TVIX1
//   <file name of the table>
//   <key field name>
// Because it holds no positions it never goes stale: appends and purges need no
// index maintenance, and a rebuild rewrites the same three lines.
#include <filesystem>

#include "platform/fs/file_io.h"
#include "platform/table/table_registry.h"

namespace platform {

using tabledata::Cursor;
using tabledata::Fail;
using tabledata::FailOn;
using tabledata::FindCursor;

namespace {

constexpr const char* kIndexMagic = "TVIX1";

std::string TableFileName(const Cursor& c) { return std::filesystem::path(c.table->data.path).filename().string(); }

bool WriteIndex(Cursor& c, const std::string& indexPath, const std::string& keyField) {
  if (tabledata::ResolveField(c.Data(), keyField) < 0) return false;
  std::string text = std::string(kIndexMagic) + "\n" + TableFileName(c) + "\n" + keyField + "\n";
  if (!WriteFileBytes(indexPath, text)) return Fail("写入索引文件失败：" + FsLastError());
  return true;
}

// Reads an index file; false with TableLastError when it is missing or not ours.
bool ReadIndex(const std::string& indexPath, std::string& tableName, std::string& keyField) {
  std::string bytes;
  if (!FileExists(indexPath)) return FailOn("索引文件不存在", indexPath);
  if (!ReadFileBytes(indexPath, bytes)) return Fail("读取索引文件失败：" + FsLastError());
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t nl; (nl = bytes.find('\n', start)) != std::string::npos; start = nl + 1) {
    lines.push_back(bytes.substr(start, nl - start));
  }
  if (lines.size() != 3 || lines[0] != kIndexMagic || start != bytes.size()) {
    return FailOn("不是索引文件或已损坏", indexPath);
  }
  tableName = lines[1];
  keyField = lines[2];
  return true;
}

}  // namespace

bool TableIndexCreate(TableHandle h, const std::string& indexPath, const std::string& keyField) {
  Cursor* c = FindCursor(h);
  return c && WriteIndex(*c, indexPath, keyField);
}

bool TableIndexOpen(TableHandle h, const std::string& indexPath) {
  Cursor* c = FindCursor(h);
  if (!c) return false;
  std::string tableName, keyField;
  if (!ReadIndex(indexPath, tableName, keyField)) return false;
  if (tableName != TableFileName(*c)) {
    return FailOn("索引文件属于另一个数据表（" + tableName + "）", indexPath);
  }
  return tabledata::ResolveField(c->Data(), keyField) >= 0;
}

bool TableIndexRebuild(TableHandle h, const std::string& indexPath) {
  Cursor* c = FindCursor(h);
  if (!c) return false;
  std::string tableName, keyField;
  if (!ReadIndex(indexPath, tableName, keyField)) return false;
  return WriteIndex(*c, indexPath, keyField);
}

}  // namespace platform
