/*
 * Draws already laid-out pages straight onto a PDF with QPainter and returns the CPU seconds this
 * took. Each page gets its own size, or 595 by 842 points when it has none; text, lines and
 * rectangles are drawn, and other kinds are skipped.
 */
#include "pdf_floor.h"

#include <QFont>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include "process_usage.h"

namespace {

QPageSize pageSize(const tb::Page &page)
{
    return QPageSize(page.sizePt.isValid() ? page.sizePt : QSizeF(595, 842), QPageSize::Point);
}

} // namespace

double PdfFloorCpuSeconds(const std::vector<tb::Page> &pages, const QString &file)
{
    const double start = testsupport::cpuSeconds();
    // With no pages, no file is written and the result is 0.
    if (pages.empty())
        return 0;
    QPdfWriter writer(file);
    writer.setResolution(72); // device units are points, as the pages are
    // The first page's size is set before the painter begins, because beginning opens that page.
    writer.setPageSize(pageSize(pages.front()));
    QPainter painter(&writer);
    bool first = true;
    for (const tb::Page &page : pages) {
        if (!first) {
            // The size is set before newPage so the new page takes it.
            writer.setPageSize(pageSize(page));
            writer.newPage();
        }
        first = false;
        for (const tb::Primitive &p : page.items) {
            switch (p.kind) {
            case tb::Primitive::Kind::Text: {
                QFont font(p.font.family);
                font.setPointSizeF(p.font.sizePt);
                font.setBold(p.font.bold);
                font.setItalic(p.font.italic);
                painter.setFont(font);
                painter.setPen(p.color);
                painter.drawText(p.origin, p.text);
                break;
            }
            case tb::Primitive::Kind::Line:
                painter.setPen(QPen(p.color, p.penWidth));
                painter.drawLine(p.p1, p.p2);
                break;
            case tb::Primitive::Kind::Rect:
                if (p.fill.isValid())
                    painter.fillRect(p.rect, p.fill);
                if (p.penWidth > 0) {
                    painter.setPen(QPen(p.color, p.penWidth));
                    // Without this, a brush left from earlier would fill over the fill drawn
                    // above.
                    painter.setBrush(Qt::NoBrush);
                    painter.drawRect(p.rect);
                }
                break;
            default:
                break; // pictures and the table marks have no plain counterpart here
            }
        }
    }
    // Ending flushes the file, so writing it is inside the timed span.
    painter.end();
    return testsupport::cpuSeconds() - start;
}
