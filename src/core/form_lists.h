#pragma once
// A form list box taken as a whole: its items read in order, its chosen item removed.
#include <string>
#include <vector>

namespace platform::forms {
class Form;
}

namespace core {

// The texts of the items of list `list`, from the first.
std::vector<std::string> FormListItems(const platform::forms::Form& form, const std::string& list);
// Removes the chosen item of `list`; nothing when none is chosen.
void DeleteChosenListItem(platform::forms::Form& form, const std::string& list);

}  // namespace core
