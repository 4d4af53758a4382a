/*
 * Unpacks an edition's catalogue string into the parallel "|" lists of names and flags, and parses
 * such lists back into flags that can be looked up by name. Position ties a group to its title and
 * a name to its flag. Titles take a place in both lists, matching the title rows of the rights
 * grid.
 */
#include "rights.h"

#include "platform/text/text_ops.h"

namespace operators {

namespace {

// Three "*" make four groups, matching the four titles set for editions 21 and 22. Stored flags
// are applied by position, so inserting or moving a right here shifts what saved flags refer to.
constexpr const char* kFinanceCatalogue =
    "会计凭证|会计帐薄|会计报表|科目设置|差旅专管|凭证汇总*数据备份|数据清理|数据修复|数据转移*人事档案|工资管理*"
    "管理员权";
constexpr const char* kSystemCatalogue = "数据备份|数据清理|数据修复|数据转移*人事档案|工资管理*管理员权";

}  // namespace

void BuildPermissionCatalogue(PermissionCatalogue& catalogue, int editionCode) {
  switch (editionCode) {
    case 21:
    case 22:
      catalogue.text = kFinanceCatalogue;
      catalogue.titles = {"财务管理", "数据管理", "人事工资", "核心权限"};
      return;
    case 31:
      catalogue.text = kSystemCatalogue;
      catalogue.titles = {"数据管理", "人事工资", "核心权限"};
      return;
    default:
      // The goods and sales editions' catalogues cover modules this system does not have.
      return;
  }
}

RightTexts BuildRightTexts(const PermissionCatalogue& catalogue, bool granted) {
  std::vector<std::string> names;
  std::vector<std::string> flags;
  auto groups = platform::SplitText(catalogue.text, "*");
  for (std::size_t g = 0; g < groups.size(); ++g) {
    names.push_back(g < catalogue.titles.size() ? catalogue.titles[g] : std::string());
    // A title stays "0" even when `granted` is true: edition 31 fully granted gives
    // "0|1|1|1|1|0|1|1|0|1".
    flags.push_back("0");
    for (auto& right : platform::SplitText(groups[g], "|")) {
      names.push_back(right);
      flags.push_back(granted ? "1" : "0");
    }
  }
  RightTexts out;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) {
      out.names += '|';
      out.flags += '|';
    }
    out.names += names[i];
    out.flags += flags[i];
  }
  return out;
}

// `names` sets the length, so surplus flags are dropped.
RightsList ParseRights(std::string_view names, std::string_view flags) {
  RightsList rights;
  rights.names = platform::SplitText(names, "|");
  auto flagTexts = platform::SplitText(flags, "|");
  rights.flags.reserve(rights.names.size());
  // A 权限 list shorter than 名称 refuses the rights it has no entry for.
  for (std::size_t i = 0; i < rights.names.size(); ++i)
    rights.flags.push_back(i < flagTexts.size() && flagTexts[i] == "1" ? 1 : 0);
  return rights;
}

int HasRight(const RightsList& rights, std::string_view right) { return rights.Flag(right); }

}  // namespace operators
