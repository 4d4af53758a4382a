#pragma once
// Window files lay out their controls one line each:
//
//   const ControlAdder add(definition);
//   add("按钮1", ControlKind::Button, 20, 20, 80, 28, {{"text", "打开"}});
//
// An adder made for a container (a group box, or a tab box's page) also gives
// each control the "parent" (and "page") properties that put it there.
#include <map>
#include <string>
#include <utility>

#include "platform/forms/form.h"

namespace platform::forms {

using ControlProperties = std::map<std::string, std::string>;

class ControlAdder {
 public:
  explicit ControlAdder(FormDefinition& form) : form_(form) {}
  // Controls inside `parent`; with page >= 0, on that page of the tab box `parent`.
  ControlAdder(FormDefinition& form, std::string parent, int page = -1)
      : form_(form), parent_(std::move(parent)), page_(page) {}

  void operator()(std::string name, ControlKind kind, int x, int y, int width, int height,
                  ControlProperties properties = {}) const {
    if (!parent_.empty()) properties["parent"] = parent_;
    if (page_ >= 0) properties["page"] = std::to_string(page_);
    form_.controls.emplace_back(std::move(name), kind, x, y, width, height, std::move(properties));
  }

 private:
  FormDefinition& form_;
  std::string parent_;
  int page_ = -1;
};

}  // namespace platform::forms
