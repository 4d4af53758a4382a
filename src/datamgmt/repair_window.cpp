/*
 * Puts a window around RunRepairPass: a click on the button runs the pass and its RepairSummary
 * fills the read-only box. The pass runs inside the click handler, calling back after each piece
 * of work so that the progress bar moves and events are handled. Because events arrive in the
 * middle of a pass, busy_ links the handlers: it turns away a second start and cancels closing.
 */
#include "datamgmt/repair_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <memory>

#include "core/program_lifetime.h"
#include "datamgmt/archive_window_frame.h"
#include "datamgmt/data_window_frame.h"
#include "datamgmt/repair.h"
#include "platform/forms/control_adder.h"
#include "platform/forms/form.h"
#include "platform/forms/runtime.h"

namespace datamgmt {

using platform::forms::ControlAdder;
using platform::forms::ControlKind;
using platform::forms::Event;
using platform::forms::EventKind;

namespace {

platform::forms::FormDefinition RepairWindowDefinition() {
  platform::forms::FormDefinition d;
  d.name = kRepairWindowName;
  d.caption = kRepairWindowName;
  d.width = 560;
  d.height = 440;
  const ControlAdder add(d);
  add("透明标签2", ControlKind::Label, 20, 44, 300, 36, {{"text", "数据修复"}});
  add("透明标签1", ControlKind::Label, 20, 100, 300, 20, {{"text", "错误以及错误修复情况记录："}});
  add("错误汇总框", ControlKind::Edit, 20, 124, 520, 220, {{"multiline", "1"}, {"readonly", "1"}});
  add("标签1", ControlKind::Label, 20, 356, 300, 20, {{"text", "修复正在运行中"}, {"visible", "0"}});
  add("进度条1", ControlKind::ProgressBar, 20, 384, 400, 18, {{"min", "0"}, {"max", "100"}, {"value", "0"}});
  add("按钮2", ControlKind::Button, 440, 376, 100, 32, {{"text", "开始修复"}});
  return d;
}

class RepairWindow : public DataWindowBase<DataWindowContext> {
 public:
  RepairWindow(platform::forms::Form* form, const DataWindowContext& context, std::string ownerCaption)
      : DataWindowBase(form, context, std::move(ownerCaption), context.programFolder) {}

  void Wire() {
    form_->On("", EventKind::Created, [this](Event&) {
      frame_.Attach("透明标签2", {"按钮2"}, {"透明标签1", "标签1"});
    });
    form_->On("按钮2", EventKind::Click, [this](Event&) { Repair(); });
    // The bar's steps let events run: the window stays open until the pass ends.
    form_->On("", EventKind::QueryClose, [this](Event& e) { e.cancel = busy_; });
  }

 private:
  void Repair() {
    // busy_ is tested first, so a click that arrives during a pass never calls mayAct, which may
    // show its own message. An empty mayAct allows the repair.
    if (busy_ || (context_.mayAct && !context_.mayAct())) return;
    BusyGuard guard(*form_, {"按钮2"}, busy_);
    form_->SetText("错误汇总框", "");
    form_->SetValue("进度条1", 0);
    // "修复正在运行中" while the pass runs, and only then.
    frame_.ShowLabel("标签1", true);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The pass runs here, on the window's thread: between records the bar
    // takes one step for every 10 ms gone by and the window is repainted.
    int position = 0;
    QElapsedTimer clock;
    clock.start();
    const auto stepBar = [&] {
      // Whole ticks only: 34 ms gives 3. A call under 10 ms returns without restarting the clock,
      // so short steps add up until a tick is due.
      const qint64 ticks = clock.elapsed() / 10;
      if (ticks == 0) return;
      clock.restart();
      // From 95, 7 ticks give (95 + 7 - 1) % 100 + 1 = 2; from 100, one tick gives 1.
      position = static_cast<int>((position + ticks - 1) % 100) + 1;  // 1..100, again from 1
      form_->SetValue("进度条1", position);
      BusyGuard::Step();
    };
    const RepairResult result =
        RunRepairPass(context_.programFolder, core::RevealPassword(context_.passwords, core::kTablePasswordIndex),
                      platform::CurrentTime(), stepBar);
    QApplication::restoreOverrideCursor();
    form_->SetText("错误汇总框", RepairSummary(result));
    // The bar may have stopped anywhere in its cycle. Full means the pass has ended, even when the
    // summary names problems.
    form_->SetValue("进度条1", 100);
    frame_.ShowLabel("标签1", false);
  }

  bool busy_ = false;
};

}  // namespace

void OpenRepairWindow(const DataWindowContext& context, platform::forms::Form* owner) {
  OpenDataWindowOf<RepairWindow>(RepairWindowDefinition(), context, owner);
}

}  // namespace datamgmt
