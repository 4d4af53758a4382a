/*
 * Describes the tables behind the demo data, lists the files of a demo book and opens or creates a
 * table from such a description. The fixed definitions are function-local statics, built on first
 * use and returned by const reference, so code that needs a variant changes a copy. DemoBookFiles
 * draws its file names and fields from these same functions, so a field changed in a definition
 * also changes what the book list expects.
 */
#include "datamgmt/demo_tables.h"

#include <utility>

#include "core/data_folders.h"
#include "core/installation_settings.h"
#include "core/password_store.h"
#include "core/unit_tables.h"
#include "personnel/department_tree.h"
#include "platform/fs/file_io.h"
#include "platform/fs/folders.h"
#include "platform/table/table.h"

namespace datamgmt {

using platform::FieldType;

namespace {

// Turns name and width pairs into text fields, keeping their order. Fields of another type are
// appended by the caller or written out in full, as in RegionTableDef.
std::vector<platform::FieldDef> Texts(std::initializer_list<std::pair<const char*, int>> fields) {
  std::vector<platform::FieldDef> defs;
  for (const auto& [name, width] : fields) defs.push_back({name, FieldType::Text, width});
  return defs;
}

}  // namespace

const platform::TableDef& TreeTableDef() {
  static const platform::TableDef def{"rsbm.edb", personnel::TreeRowFields()};
  return def;
}

// 挂账金额 is a text field of width 20 like its neighbours, so an amount has to be turned into text
// before it is stored.
const platform::TableDef& SupplierTableDef() {
  static const platform::TableDef def{"gysz.edb", Texts({{"单位编号", 12},
                                                         {"单位名称", 80},
                                                         {"快捷方式", 20},
                                                         {"联系人", 20},
                                                         {"手机", 20},
                                                         {"上次单据号", 20},
                                                         {"挂账金额", 20},
                                                         {"地址", 80},
                                                         {"所属分类", 60}})};
  return def;
}

// DemoBookFiles names 单位编号, 所属区域 and 单位名称 as the keys of this table's three indexes, so renaming
// one of these fields means changing the key there too.
const platform::TableDef& CustomerTableDef() {
  static const platform::TableDef def{"khsz.edb", Texts({{"单位编号", 12},
                                                         {"单位名称", 80},
                                                         {"联系人", 20},
                                                         {"会员级别", 20},
                                                         {"上次单据号", 20},
                                                         {"客户代码", 20},
                                                         {"地址", 80},
                                                         {"月结额度", 20},
                                                         {"信用额度", 20},
                                                         {"手机", 20},
                                                         {"所属区域", 20},
                                                         {"挂账金额", 20},
                                                         {"会员卡号", 20},
                                                         {"快捷方式", 20},
                                                         {"折扣", 10}})};
  return def;
}

const platform::TableDef& RegionTableDef() {
  static const platform::TableDef def{"fqsz.edb", {{"编号", FieldType::Double}, {"区域名称", FieldType::Text, 40}}};
  return def;
}

// The lambda lets the definition be completed before it becomes const: nine text fields first,
// then the two dates, which Texts cannot make.
const platform::TableDef& MemberLevelTableDef() {
  static const platform::TableDef def = [] {
    platform::TableDef d{"khjb.edb", Texts({{"会员级别", 20},
                                            {"积分", 4},
                                            {"打折", 4},
                                            {"折扣", 10},
                                            {"限额", 4},
                                            {"额度", 20},
                                            {"返利", 4},
                                            {"系数", 10},
                                            {"升级", 4}})};
    d.fields.push_back({"开始日期", FieldType::DateTime});
    d.fields.push_back({"结束日期", FieldType::DateTime});
    return d;
  }();
  return def;
}

const platform::TableDef& CommissionSchemeTableDef() {
  static const platform::TableDef def{
      "fcbl.edb", Texts({{"方案名称", 20}, {"下限", 20}, {"上限", 20}, {"降低", 20}, {"比例", 20}})};
  return def;
}

// The widths equal those of the matching fields elsewhere: 客户名称 has the 80 of 单位名称, 业务员 the 20 of
// 姓名 and 提成方案 the 20 of 方案名称. Widening one side alone would let in names that the other cannot
// hold.
const platform::TableDef& CommissionLinkTableDef() {
  static const platform::TableDef def{"glyg.edb", Texts({{"客户名称", 80}, {"业务员", 20}, {"提成方案", 20}})};
  return def;
}

const platform::TableDef& CommissionStaffTableDef() {
  static const platform::TableDef def{"tcyg.edb", Texts({{"姓名", 20}})};
  return def;
}

const platform::TableDef& WarehouseTableDef() {
  static const platform::TableDef def{"cksz.edb", Texts({{"编号", 10}, {"仓库名称", 40}})};
  return def;
}

// Returned by value because the fields depend on the argument: eleven fixed ones, then a quantity
// and an amount memo per warehouse. For "01" and "02" that adds K01数量, K01金额, K02数量 and K02金额,
// fifteen fields in all. The numbers must be distinct, since a repeated one would add the same two
// names again.
platform::TableDef GoodsTableDef(const std::vector<std::string>& warehouseNumbers) {
  platform::TableDef def{"spkc.edb", Texts({{"商品编号", 20}, {"商品名称", 60}, {"扩展方式", 30}})};
  for (const char* memo : {"表头", "价格", "总条码", "图片", "合计数量", "合计金额", "提成比例"})
    def.fields.push_back({memo, FieldType::Memo});
  def.fields.push_back({"方式", FieldType::Logical});
  for (const std::string& number : warehouseNumbers) {
    def.fields.push_back({"K" + number + "数量", FieldType::Memo});
    def.fields.push_back({"K" + number + "金额", FieldType::Memo});
  }
  return def;
}

core::BookFiles DemoBookFiles() {
  using core::BookTable;
  // The supplier categories have the same fields as the department tree and differ only in the
  // file name, which is changed on a copy to leave the shared definition alone.
  platform::TableDef supplierTree = TreeTableDef();
  supplierTree.file = "gyfl.edb";
  core::BookFiles files{BookTable(core::kCustomersFolder, CustomerTableDef()),
                        BookTable(core::kCustomersFolder, RegionTableDef()),
                        BookTable(core::kCustomersFolder, MemberLevelTableDef()),
                        BookTable(core::kSuppliersFolder, SupplierTableDef()),
                        BookTable(core::kSuppliersFolder, supplierTree),
                        BookTable(core::kGoodsFolder, WarehouseTableDef()),
                        BookTable(core::kCommissionFolder, CommissionSchemeTableDef()),
                        BookTable(core::kCommissionFolder, CommissionLinkTableDef()),
                        BookTable(core::kPersonnelFolder, CommissionStaffTableDef()),
                        BookTable(core::kUnitsFolder, core::DetailAccountTableDef())};
  // The goods and their commission copy: the fixed fields, then a pair per warehouse.
  platform::TableDef goods = GoodsTableDef({});
  // With no warehouse numbers the definition has only the eleven fixed fields. The pairs differ
  // from book to book, so these two tables are entered with the Holds layout, unlike the tables
  // above.
  files.push_back(BookTable(core::kGoodsFolder, goods, core::BookLayout::Holds));
  goods.file = "tcb.edb";
  files.push_back(BookTable(core::kCommissionFolder, goods, core::BookLayout::Holds));
  // The customers' indexes, in the order the repair makes them again.
  for (const auto& [index, key] : {std::pair{"dwbh.enx", "单位编号"}, {"qy.enx", "所属区域"}, {"dwmc.enx", "单位名称"}})
    files.push_back(core::BookIndex(core::kCustomersFolder, index, CustomerTableDef().file, key));
  files.push_back(core::BookOtherFile(core::kSalesFolder, "spltt.edb", core::BookFileKind::Table));
  // back() is the entry pushed just before, so this line must directly follow that push.
  files.back().naming = core::BookNaming::YearLetters;
  return files;
}

// Fills in the table password alone, leaves the other settings at their defaults, and takes the
// sealed form out of a password store built from them.
core::ModuleTablePassword SealedTablePassword(const std::string& password) {
  core::InstallationSettings settings;
  settings.tablePassword = password;
  return core::CopyTablePassword(core::BuildPasswordStore(settings));
}

// The path alone decides which file is used; def.file is not read. An existing file is opened as
// it stands, without comparing its fields to def. A missing one is created first, folder before
// table, and then opened with the password it was created with. The result is 0 when the folder or
// the table cannot be made, so callers must check the handle before using it.
platform::TableHandle OpenOrCreateTable(const std::string& path, const platform::TableDef& def,
                                        const std::string& password) {
  if (!platform::FileExists(path)) {
    if (!platform::CreateFolder(platform::FolderOfPath(path)) || !platform::TableCreate(path, def.fields, password))
      return 0;
  }
  return platform::TableOpen(path, password);
}

}  // namespace datamgmt
