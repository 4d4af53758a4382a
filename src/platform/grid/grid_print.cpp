/*
 * Splits a grid into pages and draws them on a printer, into a PDF or in a preview. ApplyPageSetup
 * has to run before PrintGrid, which reads the paintable area from the printer, lets PlanPages cut
 * the grid and has DrawPage draw each piece. Layout is reckoned in grid pixels, 96 to the inch,
 * and the painter is scaled to the printer's resolution. Planning and drawing share the same
 * height functions, so the space set aside matches the space used.
 */
#include "platform/grid/grid_print.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

#include "platform/grid/grid_painter.h"
#include "platform/print/paper_sizes.h"
#include "platform/print/print_dialog.h"
#include "platform/print/print_faces.h"
#include "platform/win/keyboard_place.h"

namespace platform::grid {

namespace {

constexpr double kScreenDpi = 96.0;

// An inch is 254 tenths of a millimetre, and adding 0.5 rounds to the nearest pixel: 60 tenths are
// 22.7 pixels, so 23.
int TenthsToPixels(int tenths) { return static_cast<int>(tenths / 254.0 * kScreenDpi + 0.5); }

// Sized in pixels like the cells, so the painter's scale applies to it equally; at least 1,
// because Qt refuses a pixel size of 0.
QFont HeadingFont(const PrintSettings& s) {
  QFont font(QString::fromStdString(s.headingFont));
  font.setPixelSize(std::max(1, s.headingSize * 96 / 72));
  font.setBold(s.headingBold);
  return font;
}

// The size is fixed at 12 pixels, whatever the grid's font size, to fit the strip of 18 that
// FooterHeight sets aside.
QFont FooterFont(const GridModel& m) {
  QFont font(QString::fromStdString(m.settings().fontName));
  font.setPixelSize(12);
  return font;
}

// Heights of the heading block and the footer block, in grid pixels.
int HeadingHeight(const PrintSettings& s) {
  if (s.headingText.empty()) return 0;
  // The factor 1.6 leaves air round the line. At 18 points the text is 24 pixels, the strip 38,
  // and a space of 60 tenths adds 23, which makes 61.
  return static_cast<int>(s.headingSize * 96 / 72 * 1.6) + TenthsToPixels(s.headerSpace);
}
// The 18 is the height of the strip DrawPage writes the page number in, so the two must change
// together. Without a page number its space is dropped too.
int FooterHeight(const PrintSettings& s) { return s.pageNumber == 0 ? 0 : 18 + TenthsToPixels(s.footerSpace); }

// Both ends are included.
struct Band {
  int first, last;
};

// Cuts [first, count) into bands that fit into space, each at least one entry.
std::vector<Band> CutBands(int first, int count, int space, const std::function<int(int)>& size) {
  std::vector<Band> bands;
  int start = first, used = 0;
  for (int i = first; i < count; ++i) {
    const int s = size(i);
    // An entry larger than the space gets a band of its own, because a band is closed only once it
    // holds something. That also keeps the loop sound when space is zero or negative. Three rows
    // of 40 in a space of 100 give the bands 0-1 and 2-2.
    if (i > start && used + s > space) {
      bands.push_back({start, i - 1});
      start = i;
      used = 0;
    }
    used += s;
  }
  // Closes the last band. When first is not below count the result is empty, which PlanPages has
  // to handle.
  if (start < count) bands.push_back({start, count - 1});
  return bands;
}

// The setting is a pair of bits, 1 for rows and 2 for columns, so 3 repeats both.
bool RepeatRows(const GridModel& m) { return (m.printSettings().repeatTitles & 1) && m.fixedRows() > 0; }
bool RepeatColumns(const GridModel& m) { return (m.printSettings().repeatTitles & 2) && m.fixedColumns() > 0; }

// The top of the first row below the titles is the height of all title rows. The minimum covers a
// grid with fewer rows than fixed rows.
int TitleRowsHeight(const GridModel& m) { return RepeatRows(m) ? m.rowTop(std::min(m.fixedRows(), m.rowCount())) : 0; }
int TitleColumnsWidth(const GridModel& m) {
  return RepeatColumns(m) ? m.columnLeft(std::min(m.fixedColumns(), m.columnCount())) : 0;
}

void DrawPage(QPainter& p, const GridModel& m, const PrintPage& page, int number, int count, int width, int height) {
  const PrintSettings& s = m.printSettings();
  int top = 0;
  if (!s.headingText.empty()) {
    const int align = s.headingAlignment == 1   ? Qt::AlignLeft
                      : s.headingAlignment == 3 ? Qt::AlignRight
                                                : Qt::AlignHCenter;
    p.setFont(HeadingFont(s));
    p.setPen(Qt::black);
    // The gap below the heading is taken off again, so the text is centred in its own strip and
    // the gap stays blank.
    const int h = HeadingHeight(s) - TenthsToPixels(s.headerSpace);
    p.drawText(QRect(0, 0, width, h), align | Qt::AlignVCenter, QString::fromStdString(s.headingText));
    top = HeadingHeight(s);
  }
  // Row segments (repeated titles, then the page's rows) by column segments.
  std::vector<Band> rowSegments, columnSegments;
  // The titles are added only when the page starts below them. A page that already holds the title
  // rows would otherwise show them twice.
  if (RepeatRows(m) && page.firstRow >= m.fixedRows()) rowSegments.push_back({0, m.fixedRows() - 1});
  rowSegments.push_back({page.firstRow, page.lastRow});
  if (RepeatColumns(m) && page.firstColumn >= m.fixedColumns()) columnSegments.push_back({0, m.fixedColumns() - 1});
  columnSegments.push_back({page.firstColumn, page.lastColumn});
  PaintOptions options;
  options.interactive = false;
  int y = top;
  for (const Band& rows : rowSegments) {
    const int h = m.rowTop(rows.last + 1) - m.rowTop(rows.first);
    int x = 0;
    for (const Band& columns : columnSegments) {
      const int w = m.columnLeft(columns.last + 1) - m.columnLeft(columns.first);
      // PaintBlock adds each cell's offset in the grid to the origin, so the offset of the first
      // cell is subtracted here. With the first row at 600 and y at 61 the origin is -539, and the
      // row lands at 61. The clip's extra pixel leaves room for the closing lines.
      PaintBlock(p, m, CellRange{rows.first, columns.first, rows.last, columns.last},
                 QPoint(x - m.columnLeft(columns.first), y - m.rowTop(rows.first)), QRect(x, y, w + 1, h + 1), options);
      x += w;
    }
    y += h;
  }
  if (s.pageNumber != 0) {
    const int align = s.pageNumber == 1 ? Qt::AlignLeft : s.pageNumber == 3 ? Qt::AlignRight : Qt::AlignHCenter;
    p.setFont(FooterFont(m));
    p.setPen(Qt::black);
    // Placed from the foot of the page, so the number stays put on a last page with few rows.
    p.drawText(QRect(0, height - 18, width, 18), align | Qt::AlignVCenter,
               QString::fromUtf8("第%1页/共%2页").arg(number).arg(count));
  }
}

}  // namespace

void ApplyPageSetup(const PrintSettings& s, QPrinter& printer) {
  // A paper name that is neither in the paper table nor a standard size keeps
  // the printer's own paper.
  QPageSize size = printer.pageLayout().pageSize();
  // The table gives centimetres, hence the factor 10. ExactMatch keeps Qt from replacing the size
  // with a standard one close to it.
  if (const auto paper = print::PaperSizeCm(s.paperName))
    size = QPageSize(QSizeF(paper->width * 10, paper->height * 10), QPageSize::Millimeter,
                     QString::fromStdString(s.paperName), QPageSize::ExactMatch);
  // With a least margin of 30, a side set to 20 becomes 3 mm, while one set to 80 stays at 8 mm.
  const auto mm = [&](int tenths) { return std::max(tenths, s.leastMargin) / 10.0; };
  const QPageLayout layout(size, s.orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait,
                           QMarginsF(mm(s.marginLeft), mm(s.marginTop), mm(s.marginRight), mm(s.marginBottom)),
                           QPageLayout::Millimeter);
  printer.setPageLayout(layout);
}

std::vector<PrintPage> PlanPages(const GridModel& m, int width, int height) {
  std::vector<PrintPage> pages;
  if (m.rowCount() == 0 || m.columnCount() == 0) return pages;
  const PrintSettings& s = m.printSettings();
  // Repeated titles take their height from every page. A height of 1000 with 61 for the heading,
  // 41 for the footer and 50 for titles leaves 848 for rows.
  const int bodyHeight = height - HeadingHeight(s) - FooterHeight(s) - TitleRowsHeight(m);
  const int bodyWidth = width - TitleColumnsWidth(m);
  // Repeated titles are kept out of the bands, because DrawPage adds them to each page itself.
  const int firstRow = RepeatRows(m) ? std::min(m.fixedRows(), m.rowCount()) : 0;
  const int firstColumn = RepeatColumns(m) ? std::min(m.fixedColumns(), m.columnCount()) : 0;
  // The title rows go on the first page even when they do not repeat.
  std::vector<Band> rows = CutBands(firstRow, m.rowCount(), bodyHeight, [&](int r) { return m.rowHeight(r); });
  std::vector<Band> columns =
      CutBands(firstColumn, m.columnCount(), bodyWidth, [&](int c) { return m.columnWidth(c); });
  // A grid of nothing but repeated title rows yields no band. The titles then become the page's
  // own rows, so that it still prints.
  if (rows.empty()) rows.push_back({0, std::min(m.fixedRows(), m.rowCount()) - 1});
  if (columns.empty()) columns.push_back({0, std::min(m.fixedColumns(), m.columnCount()) - 1});
  // Pages run down all rows before moving right: with three row bands and two column bands, pages
  // 1 to 3 hold the left columns and 4 to 6 the right ones.
  for (const Band& c : columns)
    for (const Band& r : rows) pages.push_back(PrintPage{r.first, r.last, c.first, c.last});
  return pages;
}

// Gives the number of pages drawn; 0 when the painter cannot start on the printer or the grid has
// no rows or no columns.
int PrintGrid(const GridModel& m, QPrinter& printer) {
  print::UsePrintFaces();
  QPainter p;
  if (!p.begin(&printer)) return 0;
  // At 1200 dots to the inch the scale is 12.5. The area is divided by it, so planning and drawing
  // both work in grid pixels.
  const double scale = printer.resolution() / kScreenDpi;
  const QRect area = printer.pageLayout().paintRectPixels(printer.resolution());
  const int width = static_cast<int>(area.width() / scale), height = static_cast<int>(area.height() / scale);
  const std::vector<PrintPage> pages = PlanPages(m, width, height);
  p.scale(scale, scale);
  for (size_t i = 0; i < pages.size(); ++i) {
    // begin() has already opened the first page, so a new one is asked for only from the second
    // on.
    if (i > 0) printer.newPage();
    DrawPage(p, m, pages[i], static_cast<int>(i) + 1, static_cast<int>(pages.size()), width, height);
  }
  p.end();
  return static_cast<int>(pages.size());
}

bool PrintGridToPdf(const GridModel& model, const std::string& path) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(path));
  ApplyPageSetup(model.printSettings(), printer);
  return PrintGrid(model, printer) > 0;
}

bool PrintGridOnDefaultPrinter(const GridModel& model, QWidget* parent) {
  QPrinter printer(QPrinter::HighResolution);
  ApplyPageSetup(model.printSettings(), printer);
  // The page setup is applied before the dialog and not again after it, so PrintGrid works with
  // the layout the printer holds once the dialog is done.
  const bool chosen = model.printSettings().showPrintDialog ? print::RunPrintDialog(printer, parent)
                                                            : print::DefaultPrinterOrDialog(printer, parent);
  // When the choice is cancelled, the second half is not run and nothing is drawn.
  return chosen && PrintGrid(model, printer) > 0;
}

GridPrintPreview::GridPrintPreview(const GridModel& model, QWidget* parent)
    : QDialog(parent), model_(model), printer_(new QPrinter(QPrinter::HighResolution)) {
  model_.onChanged = nullptr;  // a snapshot: no link back to the window it came from
  setWindowTitle(QString::fromUtf8("打印预览"));
  setAttribute(Qt::WA_DeleteOnClose);
  ApplyPageSetup(model_.printSettings(), *printer_);
  preview_ = new QPrintPreviewWidget(printer_.get(), this);
  // The widget asks for its pages through this signal, so the preview is planned and drawn by the
  // same code as the print.
  connect(preview_, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* p) { PrintGrid(model_, *p); });

  auto* buttons = new QHBoxLayout;
  auto* print = new QPushButton(QString::fromUtf8("打印"), this);
  auto* zoomIn = new QPushButton(QString::fromUtf8("放大"), this);
  auto* zoomOut = new QPushButton(QString::fromUtf8("缩小"), this);
  auto* close = new QPushButton(QString::fromUtf8("关闭"), this);
  print->setVisible(model_.printSettings().previewPrintButton);
  // Prints the snapshot on a new printer object with the page setup applied afresh, not on the one
  // behind the preview. The preview stays open whatever the result.
  connect(print, &QPushButton::clicked, this, [this] { PrintGridOnDefaultPrinter(model_, this); });
  connect(zoomIn, &QPushButton::clicked, preview_, [this] { preview_->zoomIn(); });
  connect(zoomOut, &QPushButton::clicked, preview_, [this] { preview_->zoomOut(); });
  connect(close, &QPushButton::clicked, this, &QDialog::close);
  // Esc leaves the preview as 关闭 does, wherever the keyboard is in it.
  connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, &QDialog::close);
  for (QPushButton* b : {print, zoomIn, zoomOut}) buttons->addWidget(b);
  buttons->addStretch();
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(buttons);
  layout->addWidget(preview_);
  resize(900, 700);
  platform::win::TakeKeyboardWhileShown(this);
}

// Defaulted here, where QPrinter is a complete type, as deleting it through the smart pointer
// printer_ requires.
GridPrintPreview::~GridPrintPreview() = default;

int GridPrintPreview::pageCount() const { return preview_->pageCount(); }

}  // namespace platform::grid
