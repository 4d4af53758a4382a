// Ledger timings on a generated unit (one year of vouchers, a chart of 150
// general and 1,000 detail accounts, last December's balances), each step next
// to its peer in the `ledger` command-line tool on the same postings written as
// a plain-text journal: the carry-forward, the cumulative trial balance and
// the trial balance against `ledger balance`, the general and three-column ledgers against
// `ledger register <account>`. Prints each step as a ratio to its peer, peak
// memory beside the peer's, and checks that the account totals agree. The year
// is summarised month by month first, as the summary window does, and the
// general ledger reads those summaries.
//
//   ledger_bench [voucher lines]   (default 100,000; --large: 1,000,000; files
//   go to a folder of this run's own under the temporary directory). Exits
//   non-zero when a check fails or compared nothing.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "bench_size.h"
#include "core/installation_settings.h"
#include "core/password_store.h"
#include "core/text_table.h"
#include "core/typed_period.h"
#include "ledger_bench_data.h"
#include "ledgers/carry_forward.h"
#include "ledgers/ledger_period.h"
#include "ledgers/running_ledger.h"
#include "platform/fs/file_io.h"
#include "platform/fs/folders.h"
#include "platform/grid/grid_file.h"
#include "platform/table/table.h"
#include "statements/statement_formula.h"
#include "statements/statement_layout_source.h"
#include "statements/statement_loading.h"
#include "statements/trial_balance.h"
#include "vouchers/summary_tables.h"
#include "vouchers/voucher_commands.h"
#include "vouchers/voucher_summary.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

struct PeerRun {
  double seconds = -1;
  long peakKb = 0;
};

// Runs the peer with its output thrown away; its wall time and peak memory.
PeerRun RunPeer(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::fflush(stdout);  // the child must not print our buffered lines again
  const auto start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    std::freopen("/dev/null", "w", stdout);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (pid < 0 || wait4(pid, &status, 0, &usage) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
  return {Seconds(start), usage.ru_maxrss};
}

long OwnPeakKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

void Report(const char* step, double seconds, const PeerRun& peer) {
  if (peer.seconds > 0)
    std::printf("%-44s %8.3f s   peer %8.3f s   ratio %6.3f %s\n", step, seconds, peer.seconds, seconds / peer.seconds,
                seconds <= peer.seconds / 10 ? "(within a tenth)" : "(ABOVE a tenth)");
  else
    std::printf("%-44s %8.3f s   (no peer run)\n", step, seconds);
}

// Per account, debit − credit in cents, from `ledger balance` at the top level.
std::map<std::string, long long> PeerTotals(const std::string& journal) {
  std::map<std::string, long long> totals;
  const std::string command = "ledger -f '" + journal +
                              "' balance --flat --depth 1 --no-total "
                              "--balance-format '%(account)\\t%(quantity(scrub(display_total)))\\n'";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return totals;
  char line[256];
  while (std::fgets(line, sizeof line, pipe) != nullptr) {
    std::string text(line);
    const auto tab = text.find('\t');
    if (tab == std::string::npos) continue;
    totals[text.substr(0, tab)] = std::llround(std::strtod(text.c_str() + tab + 1, nullptr) * 100);
  }
  pclose(pipe);
  return totals;
}

// A shipped statement's layout with the chart's account names replaced by the
// generated ones (the same number of accounts and terms), written into `grf`.
bool InstallStatement(const std::string& source, const std::string& grf, std::string& name) {
  std::string text, error;
  statements::StatementLayout layout;
  if (!platform::ReadFileBytes(std::string(TAVRIN_SOURCE_DIR) + "/resources/statements/" + source + ".txt", text) ||
      !statements::ReadStatementLayoutSource(text, layout, &error)) {
    std::fprintf(stderr, "%s: %s\n", source.c_str(), error.c_str());
    return false;
  }
  static std::map<std::string, int> generated;  // shipped name -> generated account
  platform::grid::GridModel& grid = layout.grid;
  for (int r = 1; r < grid.rowCount(); ++r)
    for (int c = 1; c < grid.columnCount(); ++c) {
      const statements::StatementCell cell = statements::ReadStatementCell(grid.text(r, c));
      if (cell.kind != statements::CellKind::Accounts) continue;
      core::TextTable terms = core::SplitTo2D(cell.content, "#", "*");
      for (std::vector<std::string>& term : terms) {
        const bool detail = !term[1].empty() && term[1] != " ";
        auto [it, added] = generated.try_emplace(term[0] + (detail ? "/" : ""), 0);
        if (added) {  // spread over the chart; detail terms go to accounts with details
          int a = static_cast<int>(generated.size() * 2) % ledgerbench::kGeneralAccounts;
          while (detail && !ledgerbench::HasDetails(a)) ++a;
          it->second = a;
        }
        term[0] = ledgerbench::GeneralName(it->second);
        if (detail) term[1] = ledgerbench::DetailName(it->second, 0);
      }
      grid.setText(r, c, "2|" + core::JoinFrom2D(terms, "#", "*"));
    }
  name = layout.name;
  return platform::grid::SaveGridFile(grid, grf + "/" + name + ".egd");
}

// This run's own folder under the temporary directory, so that two runs at
// once never share or remove each other's files; empty when it cannot be made.
std::filesystem::path runFolder;

std::filesystem::path MakeRunFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tavrin-ledger-bench-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    std::perror("mkdtemp");
    return {};
  }
  return runFolder = pattern;
}

struct SideTotals {
  long long debitCents = 0;
  long long creditCents = 0;
};

// The account's postings of the year (its detail accounts included, the
// opening balances not) from `ledger register`, debits and credits apart.
SideTotals PeerRegisterTotals(const std::string& journal, const std::string& account, int year) {
  SideTotals totals;
  // A query's parentheses group terms, so the account is matched as a prefix:
  // the generated names all have the same length.
  const std::string command = "ledger -f '" + journal + "' register '^" + account + "' --begin " +
                              std::to_string(year) + "/01/01 --format '%(quantity(scrub(amount)))\n'";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return totals;
  char line[256];
  while (std::fgets(line, sizeof line, pipe) != nullptr) {
    const long long cents = std::llround(std::strtod(line, nullptr) * 100);
    (cents >= 0 ? totals.debitCents : totals.creditCents) += std::llabs(cents);
  }
  pclose(pipe);
  return totals;
}

// The table password as a module holds it (sealed), for the voucher module's
// reads and writes.
core::ModuleTablePassword SealedPassword(const std::string& password) {
  core::InstallationSettings settings;
  settings.settingsPassword = "ledger-bench";
  settings.tablePassword = password;
  return core::CopyTablePassword(core::BuildPasswordStore(settings));
}

// One summary per month over all of its voucher numbers, as a user makes them
// in the summary window (汇1号 .. 汇12号), each saved into "zzk.edb". False with
// a message on stderr when a month cannot be read or saved.
struct SummaryTimes {
  std::size_t postings = 0;
  double read = 0, summarise = 0, save = 0;  // seconds
};
bool SummariseYear(const core::UnitBooks& place, int year, SummaryTimes& times) {
  times = {};
  for (int month = 1; month <= 12; ++month) {
    auto start = Clock::now();
    const core::Reading<vouchers::SummaryLines> lines = vouchers::ReadMonthLines(place, year, month);
    times.read += Seconds(start);
    if (!lines) {
      std::fprintf(stderr, "read month %d: %s\n", month, lines.Refusal().c_str());
      return false;
    }
    if (lines->empty()) continue;
    int first = lines->front().number, last = first;
    for (const vouchers::SummaryLine& line : *lines) {
      first = std::min(first, line.number);
      last = std::max(last, line.number);
    }
    vouchers::SummaryBoxes request;
    request.year = std::to_string(year);
    request.month = std::to_string(month);
    request.first = std::to_string(first);
    request.last = std::to_string(last);
    request.summaryNumber = std::to_string(month);
    start = Clock::now();
    const vouchers::SummaryResult result = vouchers::SummariseVouchers(request, *lines, 28);
    times.summarise += Seconds(start);
    start = Clock::now();
    const bool saved = vouchers::SaveSummary(place, result.postings) == vouchers::SummarySave::Saved;
    times.save += Seconds(start);
    if (!result.message.empty() || !saved) {
      std::fprintf(stderr, "summarise month %d: %s %s\n", month, result.message.c_str(),
                   platform::TableLastError().c_str());
      return false;
    }
    times.postings += result.postings.size();
  }
  return true;
}

void Goal(const char* step, double seconds, double goal) {
  std::printf("%-44s %8.3f s   goal %6.3f s %s\n", step, seconds, goal, seconds <= goal ? "(met)" : "(MISSED)");
}

// The voucher window on the generated unit: a month opened the first time
// (its month table made), a two-line voucher saved through
// `vouchers::SaveVoucher`, the month opened again and another month chosen.
bool VoucherWindowSteps(const core::UnitBooks& books) {
  if (!platform::CreateFolder(books.AllocationWorkFolder())) return false;
  const auto openMonth = [&](int month) { return vouchers::BuildMonthTable(books, ledgerbench::kYear, month); };
  auto start = Clock::now();
  if (!openMonth(6)) return false;
  std::printf("%-44s %8.3f s\n", "voucher window: month 6, month table made", Seconds(start));
  start = Clock::now();
  const std::optional<std::vector<int>> numbers = openMonth(6);
  if (!numbers) return false;
  Goal("  month 6 opened again", Seconds(start), 1.0);

  const auto line = [](const std::string& account, long long debitCents, long long creditCents) {
    vouchers::VoucherLine l;
    l.kind = vouchers::kOrdinaryLine;
    l.account = l.bookedAccount = account;
    l.direction = "真";
    l.debit = core::Money::Cents(debitCents);
    l.credit = core::Money::Cents(creditCents);
    l.narration = "基准测试凭证";
    return l;
  };
  vouchers::VoucherLines lines{line(ledgerbench::GeneralName(1), 12345, 0),
                               line(ledgerbench::GeneralName(2), 0, 12345)};
  lines[0].lineNo = 1;
  lines[1].lineNo = 2;
  const vouchers::VoucherHeaderBoxes header{std::to_string(ledgerbench::kYear),
                                            "6",
                                            "30",
                                            std::to_string(vouchers::NextVoucherNumber(*numbers)),
                                            "1",
                                            "",
                                            "",
                                            "",
                                            "基准"};
  start = Clock::now();
  const vouchers::VoucherCommandResult saved = vouchers::SaveVoucher(books, header, lines, "基准");
  Goal("  SaveVoucher, two lines", Seconds(start), 0.1);
  if (!saved.done) {
    std::fprintf(stderr, "save: %s\n", saved.messages.empty() ? "" : saved.messages.back().c_str());
    return false;
  }
  start = Clock::now();
  if (!openMonth(6)) return false;
  Goal("  month 6 opened after the save", Seconds(start), 1.0);
  start = Clock::now();
  if (!openMonth(7)) return false;
  Goal("  month 7 chosen (month table made)", Seconds(start), 1.0);
  return true;
}

[[noreturn]] void Die(const std::string& what) {
  std::fprintf(stderr, "%s: %s\n", what.c_str(), platform::TableLastError().c_str());
  if (!runFolder.empty()) std::filesystem::remove_all(runFolder);
  std::exit(1);
}

// The value of a reading of a whole table; a refusal ends the run.
template <class T>
T Whole(const core::Reading<T>& reading) {
  if (!reading) Die(reading.Refusal());
  return *reading;
}

}  // namespace

int main(int argc, char** argv) {
  constexpr const char* kUsage = "ledger_bench [voucher lines | --large]";
  if (argc > 2) {
    std::fprintf(stderr, "usage: %s\n", kUsage);
    return 2;
  }
  const std::optional<std::size_t> size = benchsize::OneSize(argc > 1 ? argv[1] : nullptr, 100000, 1000000, kUsage);
  if (!size) return 2;
  const std::size_t lines = *size;
  const std::string password = "账簿口令";
  const std::filesystem::path folder = MakeRunFolder();
  if (folder.empty()) return 1;
  const std::string unit = folder.string(), journal = (folder / "journal.ledger").string();
  const std::string pzPath = unit + "/pz.edb", bbPath = unit + "/bb.edb", mxbbPath = unit + "/mxbb.edb";
  const auto open = [&](const std::string& path) { return platform::TableOpen(path, password); };

  auto start = Clock::now();
  ledgerbench::GeneratedUnit generated;
  if (!ledgerbench::GenerateUnit(unit, password, journal, lines, generated)) Die("generate the unit");
  std::printf("generated %zu voucher lines in %.1f s; busiest account %s, detail %s\n", generated.voucherLines,
              Seconds(start), generated.busiestAccount.c_str(), generated.busiestDetail.c_str());

  const PeerRun peerBalance = RunPeer({"ledger", "-f", journal, "balance"});
  const PeerRun peerRegister = RunPeer({"ledger", "-f", journal, "register", generated.busiestAccount});
  if (peerBalance.seconds < 0) std::printf("the `ledger` tool did not run: install the Debian package ledger\n");

  start = Clock::now();
  platform::TableHandle pz = open(pzPath);
  if (pz == 0) Die("open pz.edb");
  Report("open the voucher table", Seconds(start), peerBalance);
  start = Clock::now();
  std::size_t read = 0;
  Whole(ledgers::ForEachPostedLine(pz, [&](const ledgers::PostedLineView&) { ++read; }));
  std::printf("%-44s %8.3f s   (%zu lines)\n", "  scan every voucher line", Seconds(start), read);
  start = Clock::now();
  platform::TableClose(pz);
  std::printf("%-44s %8.3f s\n", "  close the voucher table", Seconds(start));

  start = Clock::now();
  const core::UnitBooks summaryPlace(unit, "测试单位", "1", SealedPassword(password), unit);
  SummaryTimes summaryTimes;
  if (!SummariseYear(summaryPlace, ledgerbench::kYear, summaryTimes)) return 1;
  Report("summarise the year, month by month", Seconds(start), peerBalance);
  std::printf("%-44s %8.3f s\n", "  read each month's voucher lines", summaryTimes.read);
  std::printf("%-44s %8.3f s\n", "  total them per account", summaryTimes.summarise);
  std::printf("%-44s %8.3f s   (%zu postings in 12 summaries)\n", "  save each summary", summaryTimes.save,
              summaryTimes.postings);

  // What the summary window shows first on opening: the month's highest voucher number.
  start = Clock::now();
  Whole(vouchers::HighestVoucherNumber(summaryPlace, ledgerbench::kYear, 6));
  Goal("highest voucher number of month 6", Seconds(start), 1.0);

  start = Clock::now();
  const ledgers::CarryForwardResult carried = ledgers::CarryForwardBalances(summaryPlace, ledgerbench::kYear, 12);
  if (!carried.ok) Die(carried.message);
  Report("carry-forward for month 12", Seconds(start), peerBalance);

  // The cumulative trial balance of the year (辅助报表, 本年累计 at month 12).
  start = Clock::now();
  statements::TwoSidedBalance trial;
  std::string trialError;
  if (!statements::ComputeBalanceReport(summaryPlace, statements::BalanceReport::Cumulative,
                                        *core::YearMonth::Of(ledgerbench::kYear, 12), &trial, &trialError))
    Die(trialError);
  Report("cumulative trial balance for month 12", Seconds(start), peerBalance);
  // The year's vouchers balance; the generated December rows do not (the
  // journal closes them against an opening-equity account), so debit less
  // credit must be exactly their difference. Each account's balance is the one
  // the carry-forward wrote for December.
  bool trialAgrees = false;
  {
    core::Money opening;
    std::map<std::string, core::Money> carriedBalance;
    platform::TableHandle h = open(bbPath);
    if (h == 0) Die("open bb.edb");
    for (const ledgers::BalanceRow& row : Whole(ledgers::ReadBalanceRows(h))) {
      if (row.year == ledgerbench::kYear - 1 && row.month == 12) opening += row.debit - row.credit;
      if (row.year == ledgerbench::kYear && row.month == 12) carriedBalance[row.account] = row.balance;
    }
    platform::TableClose(h);
    const core::Money debit = trial.debitSide.debit + trial.creditSide.debit;
    const core::Money credit = trial.debitSide.credit + trial.creditSide.credit;
    std::size_t differ = 0;
    for (const statements::BalanceSide* side : {&trial.debitSide, &trial.creditSide})
      for (const statements::BalanceSideRow& row : side->rows)
        if (carriedBalance[row.account] != row.balance) ++differ;
    std::printf(
        "trial balance: %zu + %zu accounts, debit - credit %s, December rows %s; %zu accounts differ from "
        "the carried balances\n",
        trial.debitSide.rows.size(), trial.creditSide.rows.size(), (debit - credit).ToText().c_str(),
        opening.ToText().c_str(), differ);
    // No rows on either side compares nothing: that is a failure, not agreement.
    trialAgrees = !carriedBalance.empty() && trial.debitSide.rows.size() + trial.creditSide.rows.size() > 0 &&
                  differ == 0 && debit - credit == opening;
  }

  // The lines of the account, whole or by its details, as a ledger window reads them.
  const auto readLines = [&] {
    platform::TableHandle h = open(pzPath);
    if (h == 0) Die("open pz.edb");
    std::vector<ledgers::PostedLine> all =
        Whole(ledgers::ReadPostedLines(h, [&](double, std::string_view account, std::string_view carrying) {
          return account == generated.busiestAccount || carrying == generated.busiestAccount;
        }));
    platform::TableClose(h);
    return all;
  };
  const auto readBalances = [&](const std::string& path) {
    platform::TableHandle h = open(path);
    if (h == 0) Die("open " + path);
    std::vector<ledgers::BalanceRow> rows = Whole(ledgers::ReadBalanceRows(h));
    platform::TableClose(h);
    return rows;
  };
  const ledgers::LedgerPeriod yearRound = *ledgers::LedgerPeriod::Of(ledgerbench::kYear, 1, 12);
  const std::string direction = "真";

  // The general ledger over the summaries, read as its window reads them: the
  // account's postings of the year and the account balance rows.
  start = Clock::now();
  std::vector<ledgers::PostedLine> accountPostings;
  {
    platform::TableHandle h = open(unit + "/zzk.edb");
    if (h == 0) Die("open zzk.edb");
    accountPostings = Whole(ledgers::ReadPostedLines(h, [&](double y, std::string_view account, std::string_view) {
      return std::fabs(y - ledgerbench::kYear) < 1e-7 && account == generated.busiestAccount;
    }));
    platform::TableClose(h);
  }
  const std::vector<ledgers::BalanceRow> accountBalances = readBalances(bbPath);
  std::string generalDirection = "真";
  for (const ledgers::BalanceRow& row : accountBalances)
    if (row.account == generated.busiestAccount) generalDirection = row.direction;
  const ledgers::LedgerView general = ledgers::BuildGeneralLedger(
      {yearRound, generated.busiestAccount, "", generalDirection}, accountPostings, accountBalances);
  Report("general ledger of the busiest account", Seconds(start), peerRegister);
  // Its month totals against the peer's register of the year; its last balance
  // against the peer's balance of the account (opening included).
  bool generalAgrees = false;
  {
    core::Money debit, credit, closing;
    for (const ledgers::LedgerRow& row : general.rows) {
      if (row.kind == ledgers::LedgerRowKind::MonthTotal) {
        debit += row.debit;
        credit += row.credit;
      }
      if (row.kind == ledgers::LedgerRowKind::Line) closing = row.balance;
    }
    const SideTotals peerYear = PeerRegisterTotals(journal, generated.busiestAccount, ledgerbench::kYear);
    const std::map<std::string, long long> peerBalances = PeerTotals(journal);
    const auto peerClosing = peerBalances.find(generated.busiestAccount);
    const long long closingCents = (generalDirection == "真" ? closing : -closing).Units() / 100;
    generalAgrees = debit.Units() / 100 == peerYear.debitCents && credit.Units() / 100 == peerYear.creditCents &&
                    peerClosing != peerBalances.end() && peerClosing->second == closingCents;
    std::printf("general ledger: debit %s credit %s closing %s; peer debit %lld credit %lld closing %lld cents: %s\n",
                debit.ToText().c_str(), credit.ToText().c_str(), closing.ToText().c_str(), peerYear.debitCents,
                peerYear.creditCents, peerClosing == peerBalances.end() ? 0LL : peerClosing->second,
                generalAgrees ? "agree" : "DIFFER");
  }

  start = Clock::now();
  const ledgers::LedgerView threeColumn = ledgers::BuildThreeColumnLedger(
      {yearRound, generated.busiestAccount, "", direction}, readLines(), readBalances(bbPath));
  Report("three-column ledger, account run", Seconds(start), peerRegister);

  start = Clock::now();
  const ledgers::LedgerView detail = ledgers::BuildThreeColumnLedger(
      {yearRound, generated.busiestAccount, generated.busiestDetail, direction}, readLines(), readBalances(mxbbPath));
  Report("three-column ledger, detail run", Seconds(start), peerRegister);
  std::printf("ledger rows: general %zu, account run %zu, detail run %zu\n", general.rows.size(),
              threeColumn.rows.size(), detail.rows.size());

  // The four statements for December over the year's voucher lines, each
  // loaded, computed and formatted as the statement window does it.
  std::filesystem::create_directories(folder / "grf");
  const auto computeStatement = [&](const std::string& name) {
    std::string error;
    platform::grid::GridModel grid;
    if (!statements::LoadStatement(grid, summaryPlace,
                                   {name, {ledgerbench::kYear, 12}, statements::StatementSource::Vouchers}, &error))
      Die(error);
  };
  for (const char* source : {"balance_sheet", "cash_flow_statement", "income_statement", "profit_distribution"}) {
    std::string name;
    if (!InstallStatement(source, (folder / "grf").string(), name)) return 1;
    // A handle kept open (as a window holds the table it shows) shares the
    // table with the statement's own: the first compute reads the voucher
    // lines, the second finds them loaded, so what is left is the statement's
    // own work. The table leaves memory between statements.
    platform::TableHandle held = open(pzPath);
    start = Clock::now();
    computeStatement(name);
    Report((std::string("statement ") + source + ", month 12").c_str(), Seconds(start), peerBalance);
    start = Clock::now();
    computeStatement(name);
    Report("  the same, voucher table already loaded", Seconds(start), peerBalance);
    platform::TableClose(held);
  }

  if (!VoucherWindowSteps(summaryPlace)) Die("voucher window");

  const double peakMb = OwnPeakKb() / 1024.0, peerPeakMb = std::max(peerBalance.peakKb, peerRegister.peakKb) / 1024.0;
  std::printf("peak memory: ours %.0f MB, peer balance %.0f MB, peer register %.0f MB%s\n", peakMb,
              peerBalance.peakKb / 1024.0, peerRegister.peakKb / 1024.0,
              peerPeakMb <= 0            ? ""
              : peakMb <= peerPeakMb / 3 ? " (within a third of the peer's)"
                                         : " (ABOVE a third of the peer's)");

  // The December rows written by the carry-forward against the peer's totals.
  const std::map<std::string, long long> peer = PeerTotals(journal);
  std::size_t compared = 0, differ = 0;
  for (const ledgers::BalanceRow& row : readBalances(bbPath)) {
    if (row.year != ledgerbench::kYear || row.month != 12) continue;
    ++compared;
    const auto it = peer.find(row.account);
    const long long ours = (row.debit - row.credit).Units() / 100;
    if (it == peer.end() ? ours != 0 : it->second != ours) {
      if (++differ <= 5)
        std::printf("  %s: ours %lld cents, peer %lld cents\n", row.account.c_str(), ours,
                    it == peer.end() ? 0LL : it->second);
    }
  }
  std::printf("account totals: %zu compared, %zu differ%s\n", compared, differ,
              peer.empty() ? " (no peer totals)" : "");
  std::filesystem::remove_all(folder);
  return differ == 0 && compared > 0 && !peer.empty() && trialAgrees && generalAgrees ? 0 : 1;
}
