/*
 * Saves, modifies and deletes vouchers, answering with messages for the user. Save and modify
 * share CheckAndWrite: it reads the header, checks the lines, stamps them with date and number,
 * totals them, and then hands them to WriteVoucher. Deletion checks the stored voucher and writes
 * by itself. Both paths end in vouchers::WriteVoucherLines, which takes the table changes as a
 * function returning whether they succeeded. The lines belong to the caller and are changed on the
 * way, so a refusal after the totals leaves them stamped and summed.
 */
#include "voucher_commands.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "accounts/posting_accounts.h"
#include "core/scoped_table.h"
#include "platform/fs/file_io.h"
#include "platform/fs/folders.h"
#include "platform/table/table.h"
#include "vouchers/allocation_tables.h"
#include "vouchers/voucher_lines_write.h"

namespace vouchers {

namespace {

enum class WriteMode { Save, Modify };

// An empty message gives a refusal without a word to the user. Unlike Failed it does not set the
// error flag, which keeps a broken rule apart from a table that could not be read or written.
VoucherCommandResult Refused(std::string message, int box = VoucherHeaderBoxes::kNoHeaderBox) {
  VoucherCommandResult r;
  if (!message.empty()) r.messages.push_back(std::move(message));
  r.refusedBox = box;
  return r;
}

// A failed write with the table layer's reason (a read-only folder, a full disk, ...).
VoucherCommandResult Failed(const std::string& what, const std::string& why) {
  VoucherCommandResult r;
  r.messages.push_back(why.empty() ? what : what + "：" + why);
  r.error = true;
  return r;
}

// Whether "pz.edb" holds the number; none when the table cannot be read.
std::optional<bool> NumberTaken(const core::UnitBooks& place, const VoucherId& id) {
  const core::ScopedTable lines = place.Open(place.VoucherLines());
  std::vector<std::size_t> found;
  // An unreadable table gives no answer rather than false, so that the caller does not take the
  // number for free.
  if (!lines || !platform::TableFindKeyed(*lines, {id.year, id.month, id.number}, found)) return std::nullopt;
  return !found.empty();
}

VoucherId HeaderId(const VoucherHeader& header) { return {header.Year(), header.Month(), header.Number()}; }

void StampLines(VoucherLines& lines, const VoucherHeader& header, WriteMode mode) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    VoucherLine& line = lines[i];
    if (!line.IsLine()) continue;
    line.year = header.Year();
    line.month = header.Month();
    line.day = header.Day();
    line.number = header.Number();
    // On saving, an allocation line painted as a sum becomes an account line. VoucherTotals then
    // treats it as the head of its detail rows, and the apportioning check and move pass it by,
    // which is why stamping comes before them.
    if (mode == WriteMode::Save && line.kind == kAllocationLine && line.amountColour == kAccountLineColour)
      line.kind = kAccountLine;
  }
}

// Each account is listed once, in the order first met, so that its apportionings are removed a
// single time.
std::vector<std::string> AllocationAccounts(const VoucherLines& lines) {
  std::vector<std::string> accounts;
  for (const VoucherLine& line : lines)
    if (line.IsLine() && line.kind == kAllocationLine &&
        std::find(accounts.begin(), accounts.end(), line.account) == accounts.end())
      accounts.push_back(line.account);
  return accounts;
}

bool DeleteVoucherLines(const core::UnitBooks& place, const std::string& path, const VoucherId& id) {
  core::ScopedTable table = place.Open(path);
  if (!table) return false;
  std::vector<std::size_t> found;
  bool ok = platform::TableFindKeyed(*table, {id.year, id.month, id.number}, found);
  // The record numbers were found before any deletion, so the purge waits until the loop is
  // through with them.
  for (std::size_t r : found) ok = ok && platform::TableGoTo(*table, r) && platform::TableDeleteCurrent(*table);
  ok = ok && (found.empty() || platform::TablePurge(*table));
  // Close stands first so that the table is closed even when an earlier step failed.
  return table.Close() && ok;
}

bool AppendVoucherLines(const core::UnitBooks& place, const std::string& path, const VoucherLines& lines) {
  core::ScopedTable table = place.Open(path);
  if (!table) return false;
  bool ok = true;
  for (const VoucherLine& line : lines)
    if (line.IsLine()) ok = ok && platform::TableAppendRecord(*table, LineToValues(line));
  return table.Close() && ok;
}

// Every table a voucher write touches, in one transaction: "pz.edb", the
// voucher window's copies of it and the multi-column ledgers.
VoucherLinesWritten WriteVoucher(const core::UnitBooks& place, const VoucherLines& lines, const VoucherId& id,
                                 const std::optional<VoucherId>& replaced,
                                 const std::vector<std::string>& replacedAccounts) {
  return vouchers::WriteVoucherLines(place, [&](std::string&) {
    bool ok = true;
    // The old voucher goes before the new one is added: deletion finds rows by year, month and
    // number, so with an unchanged number it would otherwise take the new rows too.
    if (replaced) {
      ok = DeleteVoucherLines(place, place.VoucherLines(), *replaced);
      // These accounts come from the stored voucher, so an allocation line the operator has since
      // removed loses its apportionings as well.
      for (const std::string& account : replacedAccounts) ok = ok && RemoveApportionings(place, account, *replaced);
    }
    for (const VoucherLine& line : lines)
      if (line.IsLine() && line.kind == kAllocationLine)
        ok = ok && MoveApportioning(place, line.account, id, line.lineNo);
    return ok && AppendVoucherLines(place, place.VoucherLines(), lines);
  });
}

// A stored summary stays as it was kept; the user is told when a written
// voucher of its range no longer gives its figures, so that it is summarised again.
void TellSummariesToRedo(VoucherLinesWritten& written, VoucherCommandResult& r) {
  if (!written.summariseAgain.empty()) r.messages.push_back(std::move(written.summariseAgain));
}

// `shown` holds the stored voucher's id when modifying and nothing when saving, in which case
// WriteVoucher has no old voucher to remove.
VoucherCommandResult CheckAndWrite(const core::UnitBooks& place, const VoucherHeaderBoxes& boxes, VoucherLines& lines,
                                   const std::string& signedInOperator, WriteMode mode,
                                   const std::optional<VoucherId>& shown) {
  std::vector<std::string> replacedAccounts;
  if (mode == WriteMode::Modify) {
    const core::Reading<VoucherLines> read = ReadStoredVoucher(place, *shown);
    if (!read) return Failed("修改失败", read.Refusal());
    const VoucherLines& stored = *read;
    if (stored.empty()) return Refused("修改失败");
    // Origin and maker are judged by the first stored line, read afresh, not by what the window
    // shows.
    if (stored.front().generated) return Refused("该凭证为系统自动生成，不能修改");
    if (stored.front().maker != signedInOperator) return Refused("不能修改他人制作的凭证");
    replacedAccounts = AllocationAccounts(stored);
  }
  int refusedBox = VoucherHeaderBoxes::kNoHeaderBox;
  const core::Reading<VoucherHeader> read = VoucherHeader::Read(boxes, signedInOperator, &refusedBox);
  if (!read) return Refused(read.Refusal(), refusedBox);
  const VoucherHeader& header = *read;
  const VoucherId id = HeaderId(header);
  // The open year's lists hold only that year: a voucher moved to another year would stay in them.
  if (mode == WriteMode::Modify && id.year != shown->year)
    return Refused("修改不能改变凭证的年份", VoucherHeaderBoxes::kYear);
  // Nor to another month: its apportionings were prepared for the month it is stored in. Both
  // months are named, so that a month typed by mistake is seen.
  if (mode == WriteMode::Modify && id.month != shown->month)
    return Refused("修改不能把" + std::to_string(shown->month) + "月的凭证改到" + std::to_string(id.month) + "月",
                   VoucherHeaderBoxes::kMonth);
  const char* failed = mode == WriteMode::Save ? "保存失败" : "修改失败";
  // An unchanged number is not looked up when modifying, since the voucher would find itself.
  // Changing 5 to 8 within the month is looked up, and refused if 8 exists.
  if (mode == WriteMode::Save || id != *shown) {
    const std::optional<bool> taken = NumberTaken(place, id);
    if (!taken) return Failed(failed, platform::TableLastError());
    if (*taken) return Refused("编号重复，请修改", VoucherHeaderBoxes::kNumber);
  }
  if (std::string why = CheckVoucherLines(lines, header); !why.empty()) return Refused(why);
  // A unit without a chart yet has no detail accounts to hold a line to.
  if (platform::FileExists(place.Accounts())) {
    accounts::PostingChart chart;
    std::string unreadable;
    if (!accounts::ReadPostingChart(place, chart, &unreadable)) return Failed(failed, unreadable);
    if (std::string why = CheckLineDetails(lines, chart); !why.empty()) return Refused(why);
  }
  StampLines(lines, header, mode);
  // Run after stamping, which may have made new account lines, and before CheckStoredAmounts,
  // which measures the sums put in here.
  const VoucherTotalsResult totals = VoucherTotals(lines);
  if (!totals.balanced) {
    VoucherCommandResult r = Refused(totals.message);
    r.messages.push_back(mode == WriteMode::Save ? "借贷不相等，请修改,有明细科目时必须符合规则" : "借贷不相等");
    return r;
  }
  // An empty grid totals zero on both sides and so passes as balanced; it is turned away here
  // without a message, before CheckStoredAmounts would complain of a zero amount.
  if (std::none_of(lines.begin(), lines.end(), [](const VoucherLine& l) { return l.IsLine(); })) return Refused("");
  if (std::string why = CheckStoredAmounts(lines); !why.empty()) return Refused(why);
  for (const VoucherLine& line : lines)
    if (line.IsLine() && line.kind == kAllocationLine)
      if (std::string why = CheckApportioningPrepared(place, line.account, line.lineNo); !why.empty())
        return Refused(why);

  // Left until every check has passed, so a refused voucher keeps the attachments and signers its
  // lines had.
  for (VoucherLine& line : lines) {
    if (!line.IsLine()) continue;
    line.attachments = header.Attachments();
    line.chief = header.Chief();
    line.cashier = header.Cashier();
    line.reviewer = header.Reviewer();
    line.maker = signedInOperator;
  }
  VoucherLinesWritten written = WriteVoucher(place, lines, id, shown, replacedAccounts);
  if (!written.written) return Failed(failed, written.why);
  // Reached after a successful write; a failed one returns earlier and leaves the work folder as
  // it is for another try.
  ClearAllocationWork(place);
  VoucherCommandResult r;
  r.done = true;
  r.written = id;
  r.messages.push_back(mode == WriteMode::Save ? "保存成功" : "修改成功");
  TellSummariesToRedo(written, r);
  return r;
}

}  // namespace

VoucherCommandResult SaveVoucher(const core::UnitBooks& place, const VoucherHeaderBoxes& header, VoucherLines& lines,
                                 const std::string& signedInOperator) {
  return CheckAndWrite(place, header, lines, signedInOperator, WriteMode::Save, std::nullopt);
}

// `shown` says which stored voucher is replaced, the header boxes where the lines go: the number
// may differ, the year and month may not.
VoucherCommandResult ModifyVoucher(const core::UnitBooks& place, const VoucherHeaderBoxes& header, VoucherLines& lines,
                                   const VoucherId& shown, const std::string& signedInOperator) {
  return CheckAndWrite(place, header, lines, signedInOperator, WriteMode::Modify, shown);
}

VoucherCommandResult DeleteVoucher(const core::UnitBooks& place, const VoucherId& shown,
                                   const std::string& signedInOperator) {
  const core::Reading<VoucherLines> read = ReadStoredVoucher(place, shown);
  if (!read) return Failed("删除失败", read.Refusal());
  const VoucherLines& stored = *read;
  if (stored.empty()) return Refused("");
  if (stored.front().generated) return Refused("该凭证为系统自动生成，不能删除");
  if (stored.front().maker != signedInOperator) return Refused("凭证删除权属于填制人");
  VoucherLinesWritten written = vouchers::WriteVoucherLines(place, [&](std::string&) {
    bool ok = DeleteVoucherLines(place, place.VoucherLines(), shown);
    for (const std::string& account : AllocationAccounts(stored)) ok = ok && RemoveApportionings(place, account, shown);
    return ok;
  });
  if (!written.written) return written.why.empty() ? Failed("删除失败！", "") : Failed("删除失败", written.why);
  VoucherCommandResult r;
  r.done = true;
  r.written = shown;
  r.messages.push_back("删除成功！");
  TellSummariesToRedo(written, r);
  return r;
}

bool ClearAllocationWork(const core::UnitBooks& place) {
  // Without a folder name nothing is removed or created.
  if (place.AllocationWorkFolder().empty()) return false;
  // The whole folder is dropped and made anew, so success leaves an empty folder even if there was
  // none before; if the old one cannot be removed, nothing is created.
  if (platform::IsDirectory(place.AllocationWorkFolder()) && !platform::RemoveFolderTree(place.AllocationWorkFolder()))
    return false;
  return platform::CreateFolder(place.AllocationWorkFolder());
}

}  // namespace vouchers
