#pragma once
// Whether a folder tree about to take the place of data is whole: every entry
// is a folder or a file, and every table of the books opens under the
// installation's table password and reads to its last record. A restore, an
// import and the first run check what they are about to put in place with it,
// so a table of noise or one sealed elsewhere is refused by name before it
// replaces anything, instead of being found unreadable by a module later.
#include <functional>
#include <string>

#include "platform/table/record.h"

namespace datamgmt {

// Opens the table and reads every record to the last (each block is checked
// whole as it is read); empty, or why not (the table layer's reason alone: the
// caller names the file). `visit` sees each unmarked record.
std::string TableFault(const std::string& path, const std::string& password,
                       const std::function<void(const platform::Record&)>& visit = {});

// Empty when every entry below `folder` is a folder or a file (a link to a
// file counts as the file) and every table of the books among them, in
// sub-folders too, reads whole under `password`; otherwise why not, naming the
// first entry that fails by `relative` (the name of `folder` in the message)
// and its path below it: "“gzk/gzjl.edb”不能读取：…". `folder` lies at `place`
// below a data folder ("gzk"; "" for a whole data folder or the template),
// which tells the tables of the books (HoldsBookTable) from other files. A
// link to nothing or to a folder, which a folder copy passes over, is named
// too. A table for which `readElsewhere` (given its path and its name in
// messages) answers true is left to the caller.
using TableFilter = std::function<bool(const std::string& path, const std::string& name)>;
std::string TablesBelowFault(const std::string& folder, const std::string& place, const std::string& relative,
                             const std::string& password, const TableFilter& readElsewhere = {});

// The same walk without opening the tables: empty when a copy of `folder`
// takes every entry of it (no link to nothing, no linked folder, nothing but
// folders and files), else the first entry it would pass over.
std::string UncopiedEntryBelow(const std::string& folder, const std::string& relative);

}  // namespace datamgmt
