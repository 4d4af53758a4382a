#pragma once
// Draws laid-out reports with QPainter: sheets into images, onto printers and
// into PDF files. A sheet holds formsPerSheet forms, each below the other with
// its own margins, and a dashed dividing line between them when asked for.
#include <QImage>
#include <string>

#include "platform/report/report_layout.h"

class QPainter;
class QPrinter;

namespace platform::report {

// Paints sheet `sheet` (from 0) with its top-left corner at the painter's
// origin, pxPerCm device pixels to the centimetre.
void PaintSheet(QPainter& painter, const LaidReport& report, int sheet, double pxPerCm);

// A white image of one sheet at that resolution.
QImage RenderSheet(const LaidReport& report, int sheet, double dpi);

// Every sheet, one printer page each; the printer gets the sheet size and the
// report title as its document name. False with a reason when nothing could be printed.
bool PrintReport(const LaidReport& report, QPrinter& printer, std::string& error);

bool WriteReportPdf(const LaidReport& report, const std::string& path, std::string& error);

}  // namespace platform::report
