// Which windows belong to which: child windows and transients alike, each listed before the
// windows it owns in turn, so that raising them in that order leaves every one above its owner.
#include "platform/win/window_owners.h"

#include <gtest/gtest.h>

#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <string>
#include <vector>

namespace {

using platform::win::BelongsTo;
using platform::win::OwnedWindows;

// An owner with a child window that has one of its own, a top-level window made its transient
// that owns a child window too, a plain child widget, and a stranger.
struct Family {
  Family() {
    owner.winId();
    dialog = new QWidget(&owner, Qt::Dialog);
    dialogsOwn = new QWidget(dialog, Qt::Dialog);
    plainChild = new QWidget(&owner);
    transient.winId();
    transient.windowHandle()->setTransientParent(owner.windowHandle());
    transientsOwn = new QWidget(&transient, Qt::Dialog);
    for (QWidget* w : {dialog, dialogsOwn, transientsOwn, &stranger}) w->winId();
  }
  QWidget owner;
  QWidget transient;
  QWidget stranger;
  QWidget* dialog = nullptr;
  QWidget* dialogsOwn = nullptr;
  QWidget* plainChild = nullptr;
  QWidget* transientsOwn = nullptr;
};

bool Before(const std::vector<QWidget*>& list, const QWidget* first, const QWidget* second) {
  const auto a = std::find(list.begin(), list.end(), first), b = std::find(list.begin(), list.end(), second);
  return a != list.end() && b != list.end() && a < b;
}

TEST(WindowOwners, OwnedWindowsFollowChildWindowsAndTransientsEachBeforeItsOwn) {
  Family f;
  const std::vector<QWidget*> all = OwnedWindows(&f.owner, [](const QWidget*) { return true; });
  EXPECT_EQ(all.size(), 4u);
  EXPECT_TRUE(Before(all, f.dialog, f.dialogsOwn));
  EXPECT_TRUE(Before(all, &f.transient, f.transientsOwn));
  EXPECT_EQ(std::count(all.begin(), all.end(), &f.stranger), 0);
  EXPECT_EQ(std::count(all.begin(), all.end(), f.plainChild), 0) << "a child widget is no window";

  // A window refused keeps the ones it owns out too.
  const std::vector<QWidget*> some = OwnedWindows(&f.owner, [&](const QWidget* w) { return w != &f.transient; });
  EXPECT_EQ(some, (std::vector<QWidget*>{f.dialog, f.dialogsOwn}));
  EXPECT_TRUE(OwnedWindows(nullptr, [](const QWidget*) { return true; }).empty());
}

TEST(WindowOwners, BelongsToGoesUpParentsAndTransientParents) {
  Family f;
  struct Case {
    const char* what;
    const QWidget* window;
    const QWidget* owner;
    bool belongs;
  };
  const Case cases[] = {
      {"itself", &f.owner, &f.owner, true},
      {"a child window's own", f.dialogsOwn, &f.owner, true},
      {"a transient", &f.transient, &f.owner, true},
      {"a transient's own child window", f.transientsOwn, &f.owner, true},
      {"a stranger", &f.stranger, &f.owner, false},
      {"the owner to what it owns", &f.owner, f.dialog, false},
      {"no window", nullptr, &f.owner, false},
      {"no owner", f.dialog, nullptr, false},
  };
  for (const Case& c : cases) EXPECT_EQ(BelongsTo(c.window, c.owner), c.belongs) << c.what;
}

}  // namespace
