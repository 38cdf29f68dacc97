/*
 * Measures print tables in the pixels of a paged device, cuts them into pages and paints those
 * pages. TPageMetrics and TTableLayout hold the measurements, Pages turns them into a page list,
 * and PaintPrintPages draws heading, table part and page number for each entry. Counting, preview
 * and PDF go through the same Layouts and Pages steps, so they agree for the same device settings.
 * Tables are laid out at natural size; the shrinking happens in the painter while a table is
 * drawn.
 */
#include "gui/uQtPrint.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QLocale>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSaveFile>
#include <algorithm>
#include <cmath>

#include "gui/uDView.h"
#include "storage/uFiles.h"
#include "storage/uMsg.h"
#include "text/uDictionary.h"

namespace {

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

// The fonts and the measures of one device: everything in device pixels.
struct TPageMetrics {
  QFont Body, Bold, Name, Title;
  QRectF Area;        // the printable area, painter coordinates
  double Line = 0;    // height of a body line
  double Row = 0;     // height of a table row
  double Padding = 0; // space left and right in a cell
  double Top = 0;     // heading and title above the header row
  double Footer = 0;  // the page number line

  explicit TPageMetrics(QPagedPaintDevice& device) {
    const QFont base = QApplication::font();
    Body = base;
    Body.setPointSizeF(9);
    Bold = Body;
    Bold.setBold(true);
    Name = Body;
    Name.setPointSizeF(13);
    Name.setBold(true);
    Title = Body;
    Title.setPointSizeF(10.5);
    Title.setBold(true);
    const QPageLayout layout = device.pageLayout();
    // Just the size of the paint rectangle is used: the painter's origin already sits at the
    // corner of the printable area, so keeping the rectangle's offset would add the margins twice.
    Area = QRectF(QPointF(0, 0), layout.paintRectPixels(device.logicalDpiX()).size());
    // Measured against the device, not the screen, since the same point size gives far more pixels
    // on a printer.
    const QFontMetricsF body(Body, &device);
    Line = body.height();
    Row = std::ceil(Line * 1.35);
    Padding = std::ceil(body.averageCharWidth());
    // Must match what PaintHeading uses up: the name, then 1.2 + 0.4 = 1.6 body lines for site,
    // rule and gaps, then the title. The extra 0.6 of the title's height is the gap above the
    // table.
    Top = QFontMetricsF(Name, &device).height() + Line * 1.6 + QFontMetricsF(Title, &device).height() * 1.6;
    Footer = Line * 1.8;
  }
};

// The column widths at natural size and the factor that makes the table fit the page width.
struct TTableLayout {
  std::vector<double> Widths;
  double Scale = 1;

  TTableLayout(QPagedPaintDevice& device, const TPageMetrics& m, const TPrintTable& table) {
    const QFontMetricsF body(m.Body, &device), bold(m.Bold, &device);
    Widths.assign(table.Columns.size(), 0);
    for (std::size_t c = 0; c < table.Columns.size(); ++c)
      Widths[c] = std::max(bold.horizontalAdvance(Q(table.Columns[c].Caption)),
                           body.horizontalAdvance(Q(table.Columns[c].Sample)));
    // Each cell is measured in the font PaintRow will use for it, because bold text runs wider and
    // would be cut off in a column measured with the body font.
    for (std::int32_t r = 0; r < table.RowCount(); ++r)
      for (std::size_t c = 0; c < table.Columns.size(); ++c) {
        const QFontMetricsF& fm = table.IsBold(r, c) ? bold : body;
        Widths[c] = std::max(Widths[c], fm.horizontalAdvance(Q(table.Cell(r, c))));
      }
    double total = 0;
    // From here on the widths include the padding of both sides: a text of 80 with a padding of 6
    // makes a column of 92. PaintRow takes it off again.
    for (double& w : Widths) total += (w += 2 * m.Padding);
    // A total of 1200 on a page 900 wide gives a scale of 0.75. Narrower tables keep the scale 1
    // and are widened through their columns instead, so the text is not enlarged.
    if (total > m.Area.width()) {
      Scale = m.Area.width() / total;
    } else {
      // The name columns share the rest of the line, so every table spans the page.
      std::size_t stretching = 0;
      for (const TPrintColumn& column : table.Columns) stretching += column.Stretch ? 1 : 0;
      // With 100 pixels to spare and two stretching columns, each gains 50. If no column
      // stretches, the division by zero is not reached and the table keeps its natural width.
      for (std::size_t c = 0; c < table.Columns.size(); ++c)
        if (table.Columns[c].Stretch) Widths[c] += (m.Area.width() - total) / static_cast<double>(stretching);
    }
  }
};

int RowsPerPage(const TPageMetrics& m, const TTableLayout& layout) {
  // The table's header row shrinks with the table, the heading and the page number do not. Height
  // 1000, Top 100, Footer 40, Row 20 and scale 0.5 leave 850, which holds 85 rows of 10.
  const double room = m.Area.height() - m.Top - m.Footer - m.Row * layout.Scale;
  // Rounded down, so a row that fits only in part moves to the next page; at least 1, even when
  // the room is negative.
  return std::max(1, static_cast<int>(room / (m.Row * layout.Scale)));
}

// Every table is measured once: its layout serves the cutting into pages and the painting.
std::vector<TTableLayout> Layouts(QPagedPaintDevice& device, const TPageMetrics& m,
                                  const std::vector<TPrintTable>& tables) {
  std::vector<TTableLayout> layouts;
  layouts.reserve(tables.size());
  for (const TPrintTable& table : tables) layouts.emplace_back(device, m, table);
  return layouts;
}

// The row limits stand in the order of the tables, as the layouts do, so a page's Table number can
// index both tables and layouts.
std::vector<TPrintPage> Pages(const TPageMetrics& m, const std::vector<TPrintTable>& tables,
                              const std::vector<TTableLayout>& layouts) {
  std::vector<std::int32_t> rowsPerPage;
  for (const TTableLayout& layout : layouts) rowsPerPage.push_back(RowsPerPage(m, layout));
  return PaginateTables(tables, rowsPerPage);
}

void PaintHeading(QPainter& p, const TPageMetrics& m, const TPrintHeading& heading,
                  const std::string& title) {
  double y = m.Area.top();
  p.setPen(Qt::black);
  p.setFont(m.Name);
  const double nameHeight = QFontMetricsF(m.Name, p.device()).height();
  p.drawText(QRectF(m.Area.left(), y, m.Area.width(), nameHeight), Qt::AlignLeft | Qt::AlignVCenter,
             Q(heading.Name));
  y += nameHeight;
  p.setFont(m.Body);
  const QRectF line(m.Area.left(), y, m.Area.width(), m.Line);
  // Site and round share one rectangle, one aligned left and the other right.
  p.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, Q(heading.Site));
  p.drawText(line, Qt::AlignRight | Qt::AlignVCenter, Q(heading.Round));
  y += m.Line * 1.2;
  p.setPen(QPen(Qt::black, std::max(1.0, m.Line / 14)));
  p.drawLine(QPointF(m.Area.left(), y), QPointF(m.Area.right(), y));
  y += m.Line * 0.4;
  p.setFont(m.Title);
  const double titleHeight = QFontMetricsF(m.Title, p.device()).height();
  p.drawText(QRectF(m.Area.left(), y, m.Area.width(), titleHeight), Qt::AlignLeft | Qt::AlignVCenter,
             Q(title));
}

// A negative row means the header row. Positions are in the table's unscaled coordinates, as the
// caller has already moved and scaled the painter.
void PaintRow(QPainter& p, const TPageMetrics& m, const TTableLayout& layout, const TPrintTable& table,
              std::int32_t row, double y) {
  double x = 0;
  for (std::size_t c = 0; c < table.Columns.size(); ++c) {
    const bool header = row < 0;
    // The header test comes first, so IsBold is not asked about row -1.
    p.setFont(header || table.IsBold(row, c) ? m.Bold : m.Body);
    const QRectF cell(x + m.Padding, y, layout.Widths[c] - 2 * m.Padding, m.Row);
    p.drawText(cell, AlignmentOf(table.Columns[c].Alignment),
               Q(header ? table.Columns[c].Caption : table.Cell(row, c)));
    x += layout.Widths[c];
  }
}

void PaintTablePage(QPainter& p, const TPageMetrics& m, const TTableLayout& layout, const TPrintTable& table,
                    const TPrintPage& page) {
  double width = 0;
  for (double w : layout.Widths) width += w;
  p.save();
  // Move first, then scale: the offset below the heading stays in page pixels. The other way round
  // it would shrink with the table, which would then slide up into the title.
  p.translate(m.Area.left(), m.Area.top() + m.Top);
  p.scale(layout.Scale, layout.Scale);
  const double thin = std::max(1.0, m.Line / 24);
  // The header row on a grey band with a rule under it, on every page of the table.
  p.fillRect(QRectF(0, 0, width, m.Row), QColor(225, 225, 225));
  p.setPen(Qt::black);
  PaintRow(p, m, layout, table, -1, 0);
  p.setPen(QPen(Qt::black, 2 * thin));
  p.drawLine(QPointF(0, m.Row), QPointF(width, m.Row));
  for (std::int32_t i = 0; i < page.Rows; ++i) {
    // Shading goes by the row's number in the table, not its place on the page, so the pattern
    // carries on across a page break: a page starting with row 35 begins shaded.
    const std::int32_t row = page.FirstRow + i;
    // The header row takes the first slot, so row i of the page starts one row height further
    // down.
    const double y = m.Row * (i + 1);
    // Every other row shaded, so a line can be followed across a wide table.
    if (row % 2 == 1) p.fillRect(QRectF(0, y, width, m.Row), QColor(243, 243, 243));
    // Set again for each row, as the grey pen of the previous row's rule would otherwise colour
    // the text.
    p.setPen(Qt::black);
    PaintRow(p, m, layout, table, row, y);
    p.setPen(QPen(QColor(190, 190, 190), thin));
    p.drawLine(QPointF(0, y + m.Row), QPointF(width, y + m.Row));
  }
  // Undoes the move and the scale, so the page number is placed in page coordinates again.
  p.restore();
}

QPageSize DefaultPageSize() {
  const auto system = QLocale::system().measurementSystem();
  return QPageSize(system == QLocale::ImperialUSSystem ? QPageSize::Letter : QPageSize::A4);
}

} // namespace

int PrintPageCount(QPagedPaintDevice& device, const std::vector<TPrintTable>& tables) {
  const TPageMetrics m(device);
  return static_cast<int>(Pages(m, tables, Layouts(device, m, tables)).size());
}

bool PaintPrintPages(QPagedPaintDevice& device, const TPrintHeading& heading,
                     const std::vector<TPrintTable>& tables) {
  const TPageMetrics m(device);
  const std::vector<TTableLayout> layouts = Layouts(device, m, tables);
  const std::vector<TPrintPage> pages = Pages(m, tables, layouts);
  QPainter p;
  if (!p.begin(&device)) return false;
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  for (std::size_t n = 0; n < pages.size(); ++n) {
    // The painter's begin already opens the first page, so a new one is asked for only from the
    // second on; otherwise the output would start with an empty sheet.
    if (n > 0 && !device.newPage()) return false;
    const TPrintPage& page = pages[n];
    const TPrintTable& table = tables[static_cast<std::size_t>(page.Table)];
    PaintHeading(p, m, heading, table.Title);
    PaintTablePage(p, m, layouts[static_cast<std::size_t>(page.Table)], table, page);
    p.setFont(m.Body);
    p.setPen(Qt::black);
    p.drawText(QRectF(m.Area.left(), m.Area.bottom() - m.Line, m.Area.width(), m.Line),
               Qt::AlignHCenter | Qt::AlignVCenter,
               Q(PageNumberText(static_cast<std::int32_t>(n) + 1, static_cast<std::int32_t>(pages.size()))));
  }
  return p.end();
}

void ShowPrintPreview(QWidget* parent, const TPrintHeading& heading, const std::vector<TPrintTable>& tables) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageSize(DefaultPageSize());
  printer.setDocName(Q(heading.Name));
  QPrintPreviewDialog dialog(&printer, parent);
  dialog.setObjectName("PrintPreview");
  dialog.setWindowTitle(Q(Translate("Print Preview")));
  // Runs whenever the preview needs its pages, for instance after a change of paper, and measures
  // anew for the printer it is given. Capturing by reference works because exec does not return
  // before the dialog closes.
  QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                   [&](QPrinter* target) { PaintPrintPages(*target, heading, tables); });
  dialog.exec();
}

bool WritePdf(const std::string& fileName, const TPrintHeading& heading,
              const std::vector<TPrintTable>& tables) {
  // QSaveFile writes to a temporary file and puts it in place on commit. Without the commit the
  // target stays as it was.
  QSaveFile file(Q(fileName));
  bool written = false;
  if (file.open(QIODevice::WriteOnly)) {
    {
      // The inner block ends the writer before the file is committed. Page size and resolution
      // have to be set before painting, because the metrics are taken from them.
      QPdfWriter writer(&file);
      writer.setPageSize(DefaultPageSize());
      writer.setResolution(300);
      writer.setTitle(Q(heading.Name));
      writer.setCreator(QStringLiteral("Zendrik"));
      written = PaintPrintPages(writer, heading, tables);
    }
    written = written && file.commit();
  }
  // One message covers all three failures: opening, painting and committing.
  if (!written) Error("The file %1 could not be written.", {DisplayPath(fileName)});
  return written;
}
