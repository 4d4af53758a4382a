// The window that names a new statement and adds its row to "bbzt.edb".
#include "statements/new_statement_window.h"

#include "core/field_width.h"
#include "core/table_transaction.h"
#include "core/table_walk.h"
#include "platform/forms/control_adder.h"
#include "platform/forms/runtime.h"
#include "platform/table/table.h"
#include "statements/designer_dialog_parts.h"
#include "statements/designer_dialogs.h"
#include "statements/statement_table.h"

namespace statements {

namespace {

using platform::forms::ControlKind;
using platform::forms::Event;
using platform::forms::EventKind;
using platform::forms::Form;

platform::forms::FormDefinition NewStatementForm() {
  platform::forms::FormDefinition d;
  d.name = kNewStatementWindowName;
  d.frameless = true;  // no caption; Esc closes it
  d.width = 300;
  d.height = 96;
  d.resizable = false;
  const platform::forms::ControlAdder add(d);
  add("边框", ControlKind::Shape, 0, 0, 300, 96, {{"shape", "rectangle"}, {"colour", "8421504"}});
  add("标签1", ControlKind::Label, 16, 12, 200, 20, {{"text", "请填写报表标题"}});
  add(kStatementNameBox, ControlKind::Edit, 16, 38, 190, 26);
  add(kCreateStatementButton, ControlKind::Button, 214, 37, 70, 28, {{"text", "创建"}, {"default", "1"}});
  return d;
}

enum class Creation { Added, Duplicate, Failed };

// Adds the statement's row under the transaction guard: a duplicate or a
// failed write leaves the table as it was.
Creation AddStatement(const core::UnitBooks& books, const std::string& name, std::string* error) {
  if (!EnsureStatementTable(books, error)) return Creation::Failed;
  core::TableTransaction save;
  if (!save.Began()) {
    *error = save.Error();
    return Creation::Failed;
  }
  bool duplicate = false, written = false, listRead = true;
  {
    core::ScopedTable table = books.Open(books.Path(StatementTableDef().file));
    if (table) {
      // Only a list read whole tells that the name is new.
      const core::Reading<std::size_t> search = core::SearchTable(*table, [&](const platform::Record& r) {
        duplicate = r.Text("名称") == name;
        return !duplicate;
      });
      listRead = static_cast<bool>(search);
      written = listRead && (duplicate || platform::TableAppendRecord(*table, {platform::Value(name)}));
      written = table.Close() && written;
      if (!listRead) *error = search.Refusal();
    }
    if (!written && listRead) *error = platform::TableLastError();
  }
  if (duplicate || !written) {
    save.Rollback();
    return duplicate ? Creation::Duplicate : Creation::Failed;
  }
  if (!save.Commit()) {
    *error = save.Error();
    return Creation::Failed;
  }
  return Creation::Added;
}

}  // namespace

bool OpenNewStatementWindow(QWidget*, const core::UnitBooks& books, std::string* createdName) {
  auto* form = new Form(NewStatementForm());
  bool created = false;
  form->On(kCreateStatementButton, EventKind::Click, [&, form](Event&) {
    const std::string name = form->Text(kStatementNameBox);
    // The name becomes a file name: refused before anything is written.
    if (!IsUsableStatementName(name)) return SayOver(*form, kUnusableStatementNameMessage);
    const int width = core::TextFieldWidth(StatementTableDef(), "名称");
    if (std::string why = core::WidthRefusal("报表名称", name, width); !why.empty()) return SayOver(*form, why);
    std::string error;
    switch (AddStatement(books, name, &error)) {
      case Creation::Duplicate: return SayOver(*form, kDuplicateStatementMessage);
      case Creation::Failed: return SayOver(*form, kStatementNotCreatedMessage + error);
      case Creation::Added: break;
    }
    created = true;
    if (createdName != nullptr) *createdName = name;
    // One name goes back to the designer's list: the window closes with it.
    platform::forms::CloseForm(form);
  });
  // Modal, with no owner.
  if (!platform::forms::OpenForm(form, nullptr, true)) delete form;
  return created;
}

}  // namespace statements
