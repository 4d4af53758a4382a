/*
 * Turns operator records into the lists a login form offers and decides whether its entries sign
 * in. Choices travel as positions: a group index picks a record, and a name index picks that
 * record's password hash and unit list, so these lists must stay parallel. The text-based
 * CheckLogin only looks up positions and passes them to the form-based one, which makes every
 * decision.
 */
#include "login.h"

#include "operators/operator_password.h"
#include "platform/text/text_ops.h"

namespace operators {

namespace {

// The pointer refers into `records`, so it holds only while that vector is unchanged. An index of
// -1, meaning nothing chosen, gives null.
const OperatorRecord* RecordAt(const std::vector<OperatorRecord>& records, int index) {
  return index >= 0 && static_cast<std::size_t>(index) < records.size() ? &records[index] : nullptr;
}

template <typename T>
int IndexOf(const std::vector<T>& items, const std::string& wanted, std::string T::*member) {
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i].*member == wanted) return static_cast<int>(i);
  return -1;
}

int IndexOf(const std::vector<std::string>& items, const std::string& wanted) {
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i] == wanted) return static_cast<int>(i);
  return -1;
}

LoginResult Refuse(const char* message, int icon = kIconNone) {
  LoginResult r;
  r.message = message;
  r.icon = icon;
  return r;
}

}  // namespace

std::string GroupDisplayName(const std::string& group) {
  // "A|B|C" gives "C", and a name ending in "|" gives an empty text.
  auto bar = group.rfind('|');
  return bar == std::string::npos ? group : group.substr(bar + 1);
}

std::vector<std::string> GroupDisplayNames(const std::vector<OperatorRecord>& records) {
  std::vector<std::string> names;
  names.reserve(records.size());
  // One entry per record, duplicates included, so a position here is also an index into `records`.
  for (const auto& r : records) names.push_back(GroupDisplayName(r.group));
  return names;
}

std::vector<UnitChoice> UnitsOf(const std::string& unitList) {
  std::vector<UnitChoice> units;
  for (const auto& text : platform::SplitText(unitList, "&")) {
    // "East!01&West" gives {East, 01} and {West, empty}; parts after a second "!" are ignored.
    auto parts = platform::SplitText(text, "!");
    UnitChoice u;
    if (!parts.empty()) u.name = parts[0];
    if (parts.size() > 1) u.code = parts[1];
    units.push_back(std::move(u));
  }
  return units;
}

std::vector<UnitChoice> UnitsOfOperator(const std::vector<OperatorRecord>& records, int groupIndex, int nameIndex) {
  const OperatorRecord* record = RecordAt(records, groupIndex);
  // The bound is the unit lists' own size, as a record may hold fewer of them than names.
  if (record == nullptr || nameIndex < 0 || static_cast<std::size_t>(nameIndex) >= record->unitLists.size()) return {};
  return UnitsOf(record->unitLists[nameIndex]);
}

LoginResult CheckLogin(const std::vector<OperatorRecord>& records, const LoginForm& form) {
  if (form.groupText.empty()) return Refuse("请填写分组名称");
  if (form.nameText.empty()) return Refuse("请填写用户名称");
  if (form.password.empty()) return Refuse("请填写密码");
  if (form.unitIndex < 0) return Refuse("请选择核算单位");

  // The hash at the position of the chosen item: two operators of one name keep
  // their own passwords. A typed-in group or name has no hash and fails here.
  const OperatorRecord* chosen = RecordAt(records, form.groupIndex);
  // The order matters: the null and range tests must pass before the hash is indexed.
  if (chosen == nullptr || form.nameIndex < 0 ||
      static_cast<std::size_t>(form.nameIndex) >= chosen->passwordHashes.size() ||
      !VerifyOperatorPassword(chosen->passwordHashes[form.nameIndex], form.password))
    return Refuse(kWrongPasswordMessage, kIconExclamation);
  const OperatorRecord& record = *chosen;

  // The unit box may still list the units of the operator chosen before: only
  // a unit of this operator's own list signs in.
  auto units = UnitsOfOperator(records, form.groupIndex, form.nameIndex);
  // The cast is sound because negative indexes were refused above; with two units, index 2 is
  // refused here.
  if (static_cast<std::size_t>(form.unitIndex) >= units.size()) return Refuse("请选择核算单位");

  LoginResult r;
  r.ok = true;
  r.group = record.group;
  r.operatorName = form.nameText;
  r.unitName = units[form.unitIndex].name;
  r.unitCode = units[form.unitIndex].code;
  r.rights = ParseRights(record.rightNames, record.rightFlags);
  return r;
}

LoginResult CheckLogin(const std::vector<OperatorRecord>& records, const std::string& group, const std::string& name,
                       const std::string& password, const std::string& unitName) {
  LoginForm form;
  form.groupText = group;
  form.nameText = name;
  form.password = password;
  // An empty group stays -1 rather than matching a record whose display name is empty.
  form.groupIndex = group.empty() ? -1 : IndexOf(GroupDisplayNames(records), group);
  if (const OperatorRecord* record = RecordAt(records, form.groupIndex); record != nullptr && !name.empty())
    form.nameIndex = IndexOf(record->names, name);
  // A unit that is not found leaves -1, which is refused before the password is checked.
  if (!unitName.empty())
    form.unitIndex = IndexOf(UnitsOfOperator(records, form.groupIndex, form.nameIndex), unitName, &UnitChoice::name);
  return CheckLogin(records, form);
}

}  // namespace operators
