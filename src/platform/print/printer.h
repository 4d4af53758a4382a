#pragma once
// The printer object of the set-up windows and of the windows that print on
// their own: the default printer's paper names and a print job on it.
#include <memory>
#include <string>
#include <vector>

class QPageSize;
class QPrinter;

namespace platform::print {

// True when the system has at least one printer.
bool HasPrinter();

// The paper forms the default printer offers, named as page layouts store
// them ("A4", "B5", "Letter", "Ledger"...); names without such a form keep the
// printer's own name. Empty when no printer is installed.
std::vector<std::string> PrinterPaperNames();

// The name a page layout stores for a printer's paper form: the paper-size
// table's row of that name, else the first row of the same size (within a
// millimetre), else the printer's own name for it.
std::string StoredPaperName(const QPageSize& size);

// One print job at a time on the default printer.
class Printer {
 public:
  Printer();
  ~Printer();
  Printer(const Printer&) = delete;
  Printer& operator=(const Printer&) = delete;

  // Starts a job under that document name; null (and LastError() says why)
  // when there is no printer or a job is already running.
  QPrinter* BeginJob(const std::string& documentName);
  // Ends the running job; false when none was running.
  bool EndJob();
  bool InJob() const { return job_ != nullptr; }
  const std::string& LastError() const { return error_; }

 private:
  std::unique_ptr<QPrinter> job_;
  std::string error_;
};

// The message a print command shows when the system has no printer.
inline constexpr const char* kNoPrinterMessage = "没有安装打印机，无法打印。可以使用打印预览或输出为PDF文件。";

}  // namespace platform::print
