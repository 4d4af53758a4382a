// Stand-ins for the designer's helper windows until the real ones come in:
// they show nothing and change nothing.
#include "statements/designer_dialogs.h"

namespace statements {

void OpenItemProperties(QWidget*, platform::grid::GridControl&, const core::UnitBooks&) {}

struct TablePropertiesWindow::Impl {};
TablePropertiesWindow::TablePropertiesWindow(QWidget*, platform::grid::GridControl&) : impl_(nullptr) {}
TablePropertiesWindow::~TablePropertiesWindow() = default;
void TablePropertiesWindow::Show() {}
QWidget* TablePropertiesWindow::widget() const { return nullptr; }

struct CellColourWindow::Impl {};
CellColourWindow::CellColourWindow(QWidget*, platform::grid::GridControl&) : impl_(nullptr) {}
CellColourWindow::~CellColourWindow() = default;
void CellColourWindow::Show() {}
QWidget* CellColourWindow::widget() const { return nullptr; }

void OpenRangeSelection(QWidget*, platform::grid::GridControl&) {}

bool OpenNewStatementWindow(QWidget*, const core::UnitBooks&, std::string*) { return false; }

}  // namespace statements
