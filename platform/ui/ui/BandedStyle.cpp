#include "ui/BandedStyle.h"

#include <QPaintEngine>
#include <QPainter>
#include <QStyleOption>

namespace ui {

namespace {

// A primitive that draws others through the proxy, this style, is banded
// once, at the outermost call.
thread_local bool inBand = false;

} // namespace

BandedStyle::BandedStyle(const QString &baseKey) : QProxyStyle(baseKey) {}

BandedStyle::BandedStyle(QStyle *base) : QProxyStyle(base) {}

void BandedStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                const QWidget *widget) const
{
    // Only the raster engine has the thread pool; a scaled or turned painter
    // is drawn whole, as a band of rows is one on the device only when the
    // painter just moves.
    if (inBand || !option || !painter || !painter->isActive() || option->rect.height() <= kBandRows ||
        painter->paintEngine()->type() != QPaintEngine::Raster ||
        painter->transform().type() > QTransform::TxTranslate) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    inBand = true;
    const QRect &rect = option->rect;
    // The first band reaches up and the last down without end, so that
    // nothing drawn beyond the rectangle is cut.
    constexpr int far = QWIDGETSIZE_MAX;
    for (int top = rect.top(); top <= rect.bottom(); top += kBandRows) {
        const int from = top == rect.top() ? -far : top;
        const int to = top + kBandRows > rect.bottom() ? far : top + kBandRows;
        painter->save();
        painter->setClipRect(QRect(-far, from, 2 * far, to - from), Qt::IntersectClip);
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        painter->restore();
    }
    inBand = false;
}

} // namespace ui
