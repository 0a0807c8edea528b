#include "ui/Label.h"

#include <QFontMetrics>
#include <QMovie>
#include <QPicture>
#include <QPixmap>
#include <QStyle>
#include <QTextDocument>

namespace ui {

QSize Label::sizeHint() const
{
    if (const std::optional<QSize> line = lineSize())
        return *line;
    return QLabel::sizeHint();
}

QSize Label::minimumSizeHint() const
{
    if (const std::optional<QSize> line = lineSize())
        return *line;
    return QLabel::minimumSizeHint();
}

std::optional<QSize> Label::lineSize() const
{
    const QString line = text();
    // Where Qt's label lays out a document, wraps, underlines a mnemonic or
    // shows no text, it measures itself.
    const Qt::TextFormat format = textFormat();
    if (line.isEmpty() || wordWrap() || line.contains(QLatin1Char('&')) || format == Qt::RichText ||
        format == Qt::MarkdownText || (format == Qt::AutoText && Qt::mightBeRichText(line)) ||
        (textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard)) ||
        !pixmap().isNull() || !picture().isNull() || movie())
        return std::nullopt;
    ensurePolished();
    Measured now{line,          font(), alignment(), indent(), margin(), frameWidth(), contentsMargins(),
                 minimumSize(), {}};
    if (measured_ && *measured_ == now)
        return measured_->size;
    // As Qt's label measures a line without a width: the indent a frame
    // brings, the flags less the centring (only the size is wanted), the
    // text in a rectangle far wider than the line.
    const QFontMetrics metrics = fontMetrics();
    int horizontal = 2 * now.margin, vertical = horizontal;
    const int align =
        QStyle::visualAlignment(line.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight, now.alignment);
    int indent = now.indent;
    if (indent < 0 && now.frameWidth)
        indent = metrics.horizontalAdvance(QLatin1Char('x')) - now.margin * 2;
    if (indent > 0) {
        if (align & (Qt::AlignLeft | Qt::AlignRight))
            horizontal += indent;
        if (align & (Qt::AlignTop | Qt::AlignBottom))
            vertical += indent;
    }
    const int flags = (align | Qt::TextExpandTabs) & ~(Qt::AlignVCenter | Qt::AlignHCenter);
    const int width = (now.minimum.width() > 0 ? now.minimum.width() : 2000) -
                      (horizontal + now.contents.left() + now.contents.right());
    const QRect bounds = metrics.boundingRect(0, 0, width, 2000, flags, line);
    now.size = (QSize(bounds.width() + horizontal, bounds.height() + vertical) +
                QSize(now.contents.left() + now.contents.right(), now.contents.top() + now.contents.bottom()))
                   .expandedTo(now.minimum);
    measured_ = std::move(now);
    return measured_->size;
}

} // namespace ui
