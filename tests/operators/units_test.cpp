#include "operators/units.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "operator_fixture.h"
#include "operators/operator_tables.h"
#include "operators/unit_window.h"
#include "platform/forms/form.h"
#include "platform/forms/modal.h"
#include "platform/forms/runtime.h"
#include "platform/fs/file_io.h"
#include "platform/fs/folders.h"
#include "platform/table/table.h"
#include "support/kit_start.h"
#include "support/leaving_typed_work.h"
#include "support/test_support.h"

namespace {

using namespace operators;
using platform::Value;

TEST(UnitCode, OnlyPlainCodesAreAccepted) {
  struct Case {
    const char* text;
    bool plain;
  } cases[] = {{"1001", true},  {"7", true},   {"01002", false},      {"0", false},
               {"", false},     {"..", false}, {" 1002", false},      {"1002 ", false},
               {"10a2", false}, {"-5", false}, {"1234567890", false}, {"１００２", false}};
  for (const auto& c : cases) EXPECT_EQ(IsPlainUnitCode(c.text), c.plain) << "\"" << c.text << "\"";
}

TEST(UnitCode, BoxChecksInTheirOrder) {
  const std::vector<UnitRecord> units = {{1001, "演示单位"}, {1002, "分公司"}};
  struct Case {
    UnitBoxes boxes;
    int self;
    const char* message;
  } cases[] = {
      {{"", "新单位"}, -1, "请填写单位代码和单位名称"},
      {{"1003", ""}, -1, "请填写单位代码和单位名称"},
      {{"01003", "新单位"}, -1, "单位代码只能是数字，不能以0开头，也不能含有空格"},
      {{"..", "新单位"}, -1, "单位代码只能是数字，不能以0开头，也不能含有空格"},
      {{"1003", "新!单位"}, -1, "单位名称不能含有“|”“&”“!”"},
      {{"1002", "新单位"}, -1, "单位代码或名称重复，请修改"},
      {{"1003", "分公司"}, -1, "单位代码或名称重复，请修改"},
      {{"1003", "新单位"}, -1, ""},
      {{"1002", "分公司"}, 1, ""},  // a unit does not duplicate itself
      {{"1001", "分公司"}, 1, "代码或名称重复，请修改"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ValidateUnitBoxes(units, c.boxes, c.self), c.message) << c.boxes.code << " " << c.boxes.name;
}

TEST(UnitList, RewriteReplacesOrDropsTheUnitByCode) {
  EXPECT_EQ(RewriteUnitList("演示单位!1001&分公司!1002", "1002", "子公司", "1003"), "演示单位!1001&子公司!1003");
  EXPECT_EQ(RewriteUnitList("演示单位!1001&分公司!1002", "1001", "", ""), "分公司!1002");
  EXPECT_EQ(RewriteUnitList("分公司!10020", "1002", "", ""), "分公司!10020");
  EXPECT_EQ(RewriteUnitList("", "1002", "", ""), "");
}

void MakeTable(const std::string& path, int records) {
  ASSERT_TRUE(platform::TableCreate(path, {{"名称", platform::FieldType::Text, 20}}, fixture::kTablePassword)) << path;
  platform::TableHandle h = platform::TableOpen(path, fixture::kTablePassword);
  for (int i = 0; i < records; ++i) ASSERT_TRUE(platform::TableAppendRecord(h, {Value("x")}));
  platform::TableClose(h);
}

std::size_t Count(const std::string& path) {
  platform::TableHandle h = platform::TableOpen(path, fixture::kTablePassword);
  EXPECT_NE(h, 0) << path;
  const std::size_t n = platform::TableRecordCount(h);
  platform::TableClose(h);
  return n;
}

// Every book the template unit carries, and a multi-column ledger of another
// account than the template's.
constexpr const char* kBooks[] = {"bb",     "mxbb", "zzkm", "slkm", "dlkm",         "dwxx",           "fpfa",
                                  "fpfamb", "pz",   "wl",   "zzk",  "管理费用fzpz", "管理费用fzpzmb", "工资fzpz"};

class Units : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(platform::CreateFolder(folder / "cdk"));
    ASSERT_TRUE(platform::CreateFolder(folder / "ys/hsk/1001"));
    ASSERT_TRUE(platform::CreateFolder(folder / "hsk/1001"));
    for (const char* name : kBooks) {
      MakeTable(folder / ("ys/hsk/1001/" + std::string(name) + ".edb"), 2);
      MakeTable(folder / ("hsk/1001/" + std::string(name) + ".edb"), 2);
    }
    MakeTable(folder / "ys/hsk/1001/xjll.edb", 2);
    MakeTable(folder / "hsk/1001/xjll.edb", 2);
    ASSERT_TRUE(platform::TableCreate(UnitTablePath(folder.path()), UnitTableDef().fields, fixture::kTablePassword));
    platform::TableHandle h = platform::TableOpen(UnitTablePath(folder.path()), fixture::kTablePassword);
    ASSERT_TRUE(platform::TableAppendRecord(h, {Value(1001), Value("演示单位")}));
    platform::TableClose(h);
    fixture::WriteOperatorTable(OperatorTablePath(folder.path()),
                                {fixture::Group("管理员", {{"yyy", "168", "演示单位!1001"}}),
                                 fixture::Group("会计", {{"张三", "a", "演示单位!1001"}, {"李四", "b", ""}})});
    setup = {folder.path(), folder / "ys/hsk/1001", fixture::kTablePassword, "1001"};
  }

  std::vector<UnitRecord> Read() {
    std::vector<UnitRecord> units;
    EXPECT_TRUE(ReadUnits(UnitTablePath(folder.path()), fixture::kTablePassword, units));
    return units;
  }

  std::vector<std::string> UnitListsOf(std::size_t group) {
    std::vector<OperatorRecord> records;
    EXPECT_TRUE(ReadOperatorRecords(OperatorTablePath(folder.path()), fixture::kTablePassword, records));
    return records.at(group).unitLists;
  }

  void GrantBothUnits() {
    fixture::WriteOperatorTable(OperatorTablePath(folder.path()),
                                {fixture::Group("管理员", {{"yyy", "168", "演示单位!1001&分公司!1002"}}),
                                 fixture::Group("会计", {{"张三", "a", "分公司!1002"}, {"李四", "b", ""}})});
  }

  testsupport::ScopedProgramFolder folder;
  UnitSetup setup;
};

TEST_F(Units, AddCopiesTheTemplateWithEmptyBooks) {
  const auto outcome = AddUnit(setup, {"1002", "分公司", "北京", "王", "123"});
  ASSERT_TRUE(outcome.ok) << (outcome.messages.empty() ? "" : outcome.messages[0]);
  ASSERT_EQ(Read().size(), 2u);
  EXPECT_EQ(Read()[1].code, 1002);
  EXPECT_EQ(Read()[1].phone, "123");
  for (const char* emptied : kBooks)
    EXPECT_EQ(Count(folder / ("hsk/1002/" + std::string(emptied) + ".edb")), 0u) << emptied;
  EXPECT_EQ(Count(folder / "hsk/1002/xjll.edb"), 2u);  // not a book: kept as shipped

  // The same again is a duplicate.
  EXPECT_EQ(AddUnit(setup, {"1002", "另一个"}).messages[0], "单位代码或名称重复，请修改");
}

TEST_F(Units, AddWithAFailedFolderStepLeavesNoUnit) {
  // A book the unit password cannot open stops the add.
  ASSERT_TRUE(platform::TableCreate(folder / "ys/hsk/1001/bb.edb", {{"a", platform::FieldType::Text, 4}}, "other"));
  const auto outcome = AddUnit(setup, {"1002", "分公司"});
  EXPECT_FALSE(outcome.ok);
  EXPECT_EQ(outcome.messages[0].rfind("添加失败", 0), 0u);
  EXPECT_EQ(Read().size(), 1u);
  EXPECT_FALSE(platform::IsDirectory(folder / "hsk/1002"));
}

// 保存 and a re-code killed at each of their steps, then the next start: the
// unit is listed with its whole folder or not at all, no folder is marked or
// left unlisted, and the code can be added again.
TEST_F(Units, AnAddOrReCodeKilledAtAnyStepLeavesTheUnitWholeOrAbsentAndItsCodeFree) {
  ASSERT_TRUE(AddUnit(setup, {"1002", "分公司"}).ok);
  GrantBothUnits();
  // The tables and unit folders as they are now, to start each run from.
  const std::string before = folder / "before";
  std::filesystem::create_directories(before);
  for (const char* part : {"cdk", "hsk"})
    std::filesystem::copy(folder / part, before + "/" + part, std::filesystem::copy_options::recursive);
  const struct {
    const char* name;
    std::function<bool()> run;
  } operations[] = {
      {"add",
       [&] {
         return AddUnit(setup, {"1003", "新单位"}).ok;
       }},
      {"re-code",
       [&] {
         return ModifyUnit(setup, "1002", "分公司", {"1003", "分公司"}).ok;
       }},
  };
  const auto listed = [&](std::int64_t code) {
    const auto units = Read();
    return std::any_of(units.begin(), units.end(), [&](const UnitRecord& u) { return u.code == code; });
  };
  for (const auto& operation : operations) {
    int killed = 0;
    for (int step = 1; step < 20; ++step) {
      SCOPED_TRACE(std::string(operation.name) + " killed at step " + std::to_string(step));
      platform::TableCloseAll();
      std::filesystem::remove_all(folder / "cdk");
      std::filesystem::remove_all(folder / "hsk");
      std::filesystem::remove_all(folder / "lsk");
      std::filesystem::copy(before, folder.path(), std::filesystem::copy_options::recursive);
      const pid_t child = ::fork();
      if (child == 0) {
        SetUnitFolderStepHook([step](int at) {
          if (at == step) ::kill(::getpid(), SIGKILL);
        });
        ::_exit(operation.run() ? 0 : 1);
      }
      int status = 0;
      ASSERT_EQ(::waitpid(child, &status, 0), child);
      SettleUnfinishedUnitFolders(folder.path(), fixture::kTablePassword);
      for (const std::int64_t code : {1001, 1002, 1003}) {
        const std::string unitFolder = folder / ("hsk/" + std::to_string(code));
        EXPECT_EQ(listed(code), platform::IsDirectory(unitFolder)) << code;
        EXPECT_FALSE(platform::FileExists(unitFolder + "/.tavrin-adding")) << code;
        if (listed(code)) {
          EXPECT_EQ(Count(unitFolder + "/pz.edb"), code == 1001 ? 2u : 0u) << code;
        }
      }
      EXPECT_FALSE(platform::IsDirectory(folder / "lsk/.unit-adding"));
      // Whatever was left, the code can be taken.
      if (!listed(1003)) {
        EXPECT_TRUE(AddUnit(setup, {"1003", "新单位"}).ok);
      }
      if (!WIFSIGNALED(status)) {
        EXPECT_EQ(WEXITSTATUS(status), 0);
        break;
      }
      ++killed;
    }
    EXPECT_GE(killed, 4) << operation.name;
  }
}

TEST_F(Units, ModifyMovesTheFolderAndRewritesOperatorLists) {
  ASSERT_TRUE(AddUnit(setup, {"1002", "分公司"}).ok);
  GrantBothUnits();
  const auto outcome = ModifyUnit(setup, "1002", "分公司", {"2002", "子公司", "上海"});
  ASSERT_TRUE(outcome.ok) << outcome.messages[0];
  EXPECT_EQ(outcome.messages, std::vector<std::string>{"修改成功"});
  EXPECT_EQ(Read()[1].code, 2002);
  EXPECT_EQ(Read()[1].name, "子公司");
  EXPECT_TRUE(platform::IsDirectory(folder / "hsk/2002"));
  EXPECT_FALSE(platform::IsDirectory(folder / "hsk/1002"));
  EXPECT_EQ(UnitListsOf(0), std::vector<std::string>{"演示单位!1001&子公司!2002"});
  EXPECT_EQ(UnitListsOf(1), (std::vector<std::string>{"子公司!2002", ""}));

  // A name change alone leaves the folder where it is.
  ASSERT_TRUE(ModifyUnit(setup, "2002", "子公司", {"2002", "子公司二"}).ok);
  EXPECT_TRUE(platform::IsDirectory(folder / "hsk/2002"));
  EXPECT_EQ(UnitListsOf(1)[0], "子公司二!2002");
}

TEST_F(Units, ModifyRefusals) {
  ASSERT_TRUE(AddUnit(setup, {"1002", "分公司"}).ok);
  EXPECT_EQ(ModifyUnit(setup, "1009", "没有", {"1009", "没有"}).messages,
            (std::vector<std::string>{
                "单位代码不存在，单位名称和代码不能修改，如果需要修改单位代码，请用新建命令创建一个", "修改失败"}));
  EXPECT_EQ(ModifyUnit(setup, "1002", "分公司", {"1001", "分公司"}).messages[0], "代码或名称重复，请修改");
  // The signed-in unit keeps its code (its windows stand on its folder).
  EXPECT_FALSE(ModifyUnit(setup, "1001", "演示单位", {"1005", "演示单位"}).ok);
  EXPECT_TRUE(platform::IsDirectory(folder / "hsk/1001"));
  EXPECT_TRUE(ModifyUnit(setup, "1001", "演示单位", {"1001", "演示单位改"}).ok);
}

TEST_F(Units, DeleteRemovesUnitFolderAndGrants) {
  EXPECT_EQ(DeleteUnit(setup, "1001").messages[0], "只有一个核算单位，不能删除，否则不能登陆");
  ASSERT_TRUE(AddUnit(setup, {"1002", "分公司"}).ok);
  GrantBothUnits();
  EXPECT_FALSE(DeleteUnit(setup, "1001").ok);  // signed in

  const auto outcome = DeleteUnit(setup, "1002");
  ASSERT_TRUE(outcome.ok) << outcome.messages[0];
  ASSERT_EQ(Read().size(), 1u);
  EXPECT_FALSE(platform::IsDirectory(folder / "hsk/1002"));
  EXPECT_EQ(UnitListsOf(0), std::vector<std::string>{"演示单位!1001"});
  EXPECT_EQ(UnitListsOf(1), (std::vector<std::string>{"", ""}));
  EXPECT_TRUE(platform::FileExists(folder / "lsk/hsdw.edb"));
}

TEST_F(Units, DeleteStopsWhenTheBackupFails) {
  ASSERT_TRUE(AddUnit(setup, {"1002", "分公司"}).ok);
  ASSERT_TRUE(platform::CreateFolder(folder / "lsk/pswd.edb"));
  const auto outcome = DeleteUnit(setup, "1002");
  EXPECT_FALSE(outcome.ok);
  EXPECT_TRUE(outcome.errorIcon);
  EXPECT_EQ(Read().size(), 2u);
  EXPECT_TRUE(platform::IsDirectory(folder / "hsk/1002"));
}

// The unit's folder file by file, relative to it.
std::vector<std::string> FilesBelow(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, ec))
    names.push_back(std::filesystem::relative(entry.path(), folder).string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(Units, DeleteFailingInTheTablesKeepsEveryFileOfTheUnit) {
  ASSERT_TRUE(AddUnit(setup, {"1002", "分公司"}).ok);
  const std::vector<std::string> before = FilesBelow(folder / "hsk/1002");
  ASSERT_FALSE(before.empty());
  // An operator table the unit table's password does not open: the tables refuse after the backup.
  const std::string operatorTable = OperatorTablePath(setup.programFolder);
  ASSERT_TRUE(platform::TableCreate(operatorTable, {{"分组", platform::FieldType::Text, 20}}, "another password"));

  const auto outcome = DeleteUnit(setup, "1002");
  EXPECT_FALSE(outcome.ok);
  EXPECT_TRUE(outcome.errorIcon);
  EXPECT_EQ(Read().size(), 2u);
  EXPECT_EQ(FilesBelow(folder / "hsk/1002"), before);
  EXPECT_FALSE(platform::IsDirectory(folder / "hsk/1002.deleted"));
}

// A folder that cannot be removed whole: the unit is still deleted from the
// tables, and what is left of its files lies under a name that is no unit's.
TEST_F(Units, DeleteWhoseFolderRemovalFailsPartWayLeavesNoHalfUnit) {
  ASSERT_TRUE(AddUnit(setup, {"1002", "分公司"}).ok);
  const std::string locked = folder / "hsk/1002/zz";
  ASSERT_TRUE(platform::CreateFolder(locked));
  ASSERT_TRUE(platform::WriteFileBytes(locked + "/kept.txt", "x"));
  // A folder without write permission stops an ordinary user; an immutable file stops root.
  ::chmod(locked.c_str(), 0555);
  int fd = ::open((locked + "/kept.txt").c_str(), O_RDONLY);
  int flags = 0;
  const bool immutable = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 &&
                         (flags |= FS_IMMUTABLE_FL, ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
  const bool blocked = immutable || ::geteuid() != 0;

  const auto outcome = DeleteUnit(setup, "1002");
  if (immutable) {
    flags &= ~FS_IMMUTABLE_FL;
    ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
  }
  if (fd >= 0) ::close(fd);
  ::chmod((folder / "hsk/1002.deleted/zz").c_str(), 0755);
  ::chmod(locked.c_str(), 0755);
  if (!blocked) GTEST_SKIP() << "nothing here stops the removal of a folder";

  ASSERT_TRUE(outcome.ok) << outcome.messages[0];
  EXPECT_EQ(Read().size(), 1u);
  EXPECT_FALSE(platform::IsDirectory(folder / "hsk/1002"));
  EXPECT_TRUE(platform::FileExists(folder / "hsk/1002.deleted/zz/kept.txt"));
  // The stray folder goes with the next delete of the same code.
  ASSERT_TRUE(AddUnit(setup, {"1002", "分公司"}).ok);
  ASSERT_TRUE(DeleteUnit(setup, "1002").ok);
  EXPECT_FALSE(platform::IsDirectory(folder / "hsk/1002.deleted"));
}

// 删除 killed at each of its steps, then the next start: the unit is listed
// with every file of its folder, or neither, nothing lies aside, and the start
// says which way it went.
TEST_F(Units, ADeleteKilledAtAnyStepIsFinishedOrUndoneAtTheNextStart) {
  ASSERT_TRUE(AddUnit(setup, {"1002", "分公司"}).ok);
  GrantBothUnits();
  const std::vector<std::string> unitFiles = FilesBelow(folder / "hsk/1002");
  const std::string before = folder / "before";
  std::filesystem::create_directories(before);
  for (const char* part : {"cdk", "hsk"})
    std::filesystem::copy(folder / part, before + "/" + part, std::filesystem::copy_options::recursive);
  const struct {
    int step;
    bool listed;
    const char* told;
  } cases[] = {
      {1, true, "上次删除核算单位1002时程序被中断，没有完成：该单位及其数据仍在。"},       // moved aside
      {2, false, "上次删除核算单位1002时没有做完：该单位已删除，其余下的文件现已删除。"},  // tables saved
      {3, false, nullptr},                                                                 // folder removed
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("killed at step " + std::to_string(c.step));
    platform::TableCloseAll();
    std::filesystem::remove_all(folder / "cdk");
    std::filesystem::remove_all(folder / "hsk");
    std::filesystem::copy(before, folder.path(), std::filesystem::copy_options::recursive);
    const pid_t child = ::fork();
    if (child == 0) {
      SetUnitFolderStepHook([step = c.step](int at) {
        if (at == step) ::kill(::getpid(), SIGKILL);
      });
      ::_exit(DeleteUnit(setup, "1002").ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status));
    const std::vector<std::string> told = SettleUnfinishedUnitFolders(folder.path(), fixture::kTablePassword);
    EXPECT_EQ(told, c.told ? std::vector<std::string>{c.told} : std::vector<std::string>{});
    EXPECT_EQ(Read().size(), c.listed ? 2u : 1u);
    EXPECT_EQ(UnitListsOf(1)[0], c.listed ? "分公司!1002" : "");
    EXPECT_EQ(FilesBelow(folder / "hsk/1002"), c.listed ? unitFiles : std::vector<std::string>{});
    EXPECT_FALSE(std::filesystem::exists(folder / "hsk/1002.deleted"));
    EXPECT_EQ(SettleUnfinishedUnitFolders(folder.path(), fixture::kTablePassword), std::vector<std::string>{})
        << "said once";
  }
}

std::string Bytes(const std::string& path) {
  std::string bytes;
  EXPECT_TRUE(platform::ReadFileBytes(path, bytes)) << path;
  return bytes;
}

using testsupport::Repeated;

// A name the unit table cannot hold is refused by its limit before either
// table or any folder is touched, and the message does not repeat the name.
TEST_F(Units, ALongNameIsRefusedByItsLimitWithTheTablesUnchanged) {
  ASSERT_TRUE(AddUnit(setup, {"1002", "分公司"}).ok);
  const std::string units = Bytes(UnitTablePath(folder.path()));
  const std::string operators = Bytes(OperatorTablePath(folder.path()));
  const std::string name = Repeated("长", 200);
  const std::vector<std::string> refusal{"单位名称太长：最多60个字节（30个汉字）"};
  EXPECT_EQ(AddUnit(setup, {"1003", name}).messages, refusal);
  EXPECT_EQ(ModifyUnit(setup, "1002", "分公司", {"1002", name}).messages, refusal);
  EXPECT_EQ(ModifyUnit(setup, "1002", "分公司", {"1004", name}).messages, refusal);
  EXPECT_EQ(Bytes(UnitTablePath(folder.path())), units);
  EXPECT_EQ(Bytes(OperatorTablePath(folder.path())), operators);
  EXPECT_FALSE(platform::IsDirectory(folder / "hsk/1003"));
  EXPECT_FALSE(platform::IsDirectory(folder / "hsk/1004"));
}

// Every text box against its field: one byte over is refused naming the box
// by its label, exactly the width is saved.
TEST_F(Units, EachTextBoxIsHeldToItsFieldWidth) {
  struct Case {
    const char* label;
    std::string UnitBoxes::*box;
    int width;
  } cases[] = {{"单位名称", &UnitBoxes::name, 60},
               {"单位地址", &UnitBoxes::address, 100},
               {"法人代表", &UnitBoxes::legal, 30},
               {"联系电话", &UnitBoxes::phone, 30}};
  int code = 1100;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    UnitBoxes over{std::to_string(++code), "单位" + std::to_string(code)};
    over.*c.box = Repeated("号", c.width / 2) + "x";
    EXPECT_EQ(AddUnit(setup, over).messages,
              std::vector<std::string>{std::string(c.label) + "太长：最多" + std::to_string(c.width) + "个字节（" +
                                       std::to_string(c.width / 2) + "个汉字）"});
    UnitBoxes fitting = over;
    fitting.*c.box = Repeated("号", c.width / 2);
    ASSERT_TRUE(AddUnit(setup, fitting).ok);
    UnitRecord saved = Read().back();
    const UnitBoxes stored{UnitCodeText(saved.code), saved.name, saved.address, saved.legal, saved.phone};
    EXPECT_EQ(stored.*c.box, fitting.*c.box);
  }
}

// A unit typed after 新建 and not saved: Esc or the close button of 设置核算单位 asks first;
// 是 adds it, 否 drops it, 取消 keeps the window with it.
TEST_F(Units, TheUnitWindowAsksBeforeDroppingATypedUnit) {
  testsupport::StartKitsOnce();
  const std::string question = "是否保存当前核算单位？";
  std::vector<std::string> names = {"演示单位"};
  int typed = 0;
  for (const testsupport::LeavingCase& c : testsupport::LeavingCases()) {
    SCOPED_TRACE(c.name);
    const std::string code = std::to_string(1002 + typed), name = "分公司" + std::to_string(++typed);
    std::vector<std::string> asked;
    bool openAfter = false;
    platform::forms::ScopedModalHandler handler([&](const platform::forms::ModalRequest& r) {
      platform::forms::ModalAnswer answer;
      if (r.kind == platform::forms::ModalKind::Form && r.form && r.form->Name() == kUnitWindowName) {
        platform::forms::Form& f = *r.form;
        f.Click("按钮1");  // 新建
        f.SetText("代码编辑框", code);
        f.SetText("名称编辑框", name);
        EXPECT_TRUE(testsupport::Leave(f.Window(), c));
        openAfter = platform::forms::FindForm(kUnitWindowName) != nullptr;
      } else if (r.kind == platform::forms::ModalKind::MessageBox ||
                 r.kind == platform::forms::ModalKind::KitMessageBox) {
        asked.push_back(r.text);
        if (r.text == question) answer.button = c.answer;
      }
      return answer;
    });
    UnitWindowSetup window;
    window.kit = &core::Kit(core::KitGroup::System);
    window.programFolder = folder.path();
    window.templateUnitFolder = folder / "ys/hsk/1001";
    window.tablePassword = [] { return std::string(fixture::kTablePassword); };
    window.signedInUnitCode = "1001";
    ShowUnitWindow(nullptr, window);
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked[0], question);
    EXPECT_EQ(openAfter, !c.closes);
    if (c.saves) names.push_back(name);
    std::vector<std::string> stored;
    for (const UnitRecord& unit : Read()) stored.push_back(unit.name);
    EXPECT_EQ(stored, names);
  }
}

}  // namespace
