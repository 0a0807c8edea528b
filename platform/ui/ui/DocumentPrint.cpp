/*
 * Prints a scaled copy of a text document, so the caller's document keeps its margins and indents.
 */
#include "ui/DocumentPrint.h"

#include <memory>

#include <QPagedPaintDevice>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace ui {

void printTextDocument(const QTextDocument &document, QPagedPaintDevice &printer)
{
    std::unique_ptr<QTextDocument> copy(document.clone());
    // At 600 dpi the scale is 6.25, so a 20-pixel left margin becomes 125 device units.
    const double scale = printer.logicalDpiX() / 96.0;
    for (QTextBlock block = copy->begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat format = block.blockFormat();
        format.setLeftMargin(format.leftMargin() * scale);
        format.setTextIndent(format.textIndent() * scale);
        format.setRightMargin(format.rightMargin() * scale);
        QTextCursor(block).setBlockFormat(format);
    }
    copy->print(&printer);
}

} // namespace ui
