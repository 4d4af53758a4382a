#pragma once
// Typing into the voucher window's grid as a user does.
#include <QString>
#include <Qt>
#include <string>

namespace platform::forms {
class Form;
}

namespace e2e {

// Enter on the row's 总账科目 cell, the shortcut typed into the follow box,
// Enter twice: the first account the shortcut finds is picked.
void PickAccountByShortcut(platform::forms::Form& form, int row, const std::string& shortcut);

// 新建 clicked, then two lines typed as a user types them: 提现 from 库存现金 with a debit
// of 100, and 缴税 to 应交税费 / 应交增值税 with the credit `credit`. With `leaveInEditor`
// the credit stays in its cell's open editor, typed but not entered.
void TypeNewVoucher(platform::forms::Form& form, const std::string& credit, bool leaveInEditor = false);

// A key pressed and released on the form's window, which hands it to its focus widget as
// the keyboard does (shortcuts first); `text` is what it types.
void KeyOnWindow(platform::forms::Form& form, int key, const QString& text = {}, Qt::KeyboardModifiers modifiers = {});

// Row `row` (from 0) of the open voucher window's drawn list `name` (the month or number
// list), clicked by a hand; back once the window has taken the click in.
void ClickDrawnListRow(platform::forms::Form& form, const std::string& name, int row);

}  // namespace e2e
