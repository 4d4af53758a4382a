/*
 * Reads a form's list box by index into a vector and deletes the item that is chosen.
 */
#include "core/form_lists.h"

#include "platform/forms/form.h"

namespace core {

std::vector<std::string> FormListItems(const platform::forms::Form& form, const std::string& list) {
  std::vector<std::string> items;
  const int count = form.ListCount(list);
  // A negative count would turn into a huge size here.
  items.reserve(count > 0 ? count : 0);
  for (int i = 0; i < count; ++i) items.push_back(form.ListItemText(list, i));
  return items;
}

void DeleteChosenListItem(platform::forms::Form& form, const std::string& list) {
  if (const int chosen = form.ListIndex(list); chosen >= 0) form.ListDeleteItem(list, chosen);
}

}  // namespace core
