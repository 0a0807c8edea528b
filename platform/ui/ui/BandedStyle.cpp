#include "ui/BandedStyle.h"

#include <QPaintEngine>
#include <QPainter>
#include <QStyleOption>

#include "ui/KeptLinePanels.h"

namespace ui {

namespace {

// A part that draws others through the proxy, this style, is banded once, at
// the outermost call.
thread_local bool inBand = false;

// Draws `rect` by `draw` in bands of `rows` rows, each under a clip; the first
// band reaches up and the last down without end, so that nothing drawn beyond
// the rectangle is cut, and a rectangle of one band is drawn under a clip that
// cuts nothing. Only the raster engine has the thread pool; a scaled or turned
// painter is drawn as it comes, as a band of rows is one on the device only
// when the painter just moves.
template <typename Draw> void drawInBands(QPainter *painter, const QRect &rect, int rows, Draw draw)
{
    if (inBand || rect.height() <= 0 || !painter || !painter->isActive() ||
        painter->paintEngine()->type() != QPaintEngine::Raster ||
        painter->transform().type() > QTransform::TxTranslate) {
        draw();
        return;
    }
    inBand = true;
    constexpr int far = QWIDGETSIZE_MAX;
    for (int top = rect.top(); top <= rect.bottom(); top += rows) {
        const int from = top == rect.top() ? -far : top;
        const int to = top + rows > rect.bottom() ? far : top + rows;
        painter->save();
        painter->setClipRect(QRect(-far, from, 2 * far, to - from), Qt::IntersectClip);
        draw();
        painter->restore();
    }
    inBand = false;
}

} // namespace

BandedStyle::BandedStyle(const QString &baseKey)
    : QProxyStyle(baseKey), panels_(std::make_unique<KeptLinePanels>(kBandRows))
{
}

BandedStyle::BandedStyle(QStyle *base)
    : QProxyStyle(base), panels_(std::make_unique<KeptLinePanels>(kBandRows))
{
}

BandedStyle::~BandedStyle() = default;

qsizetype BandedStyle::keptPanels() const
{
    return panels_->count();
}

void BandedStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                const QWidget *widget) const
{
    if (element == PE_PanelLineEdit && panels_->draw(option, painter, widget, baseStyle(),
                                                     [&](const QStyleOption *panel, QPainter *onPanel) {
                                                         QProxyStyle::drawPrimitive(PE_PanelLineEdit, panel,
                                                                                    onPanel, widget);
                                                     }))
        return;
    const auto draw = [&] { QProxyStyle::drawPrimitive(element, option, painter, widget); };
    if (option && option->rect.height() > kBandRows)
        drawInBands(painter, option->rect, kBandRows, draw);
    else
        draw();
}

void BandedStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                                     QPainter *painter, const QWidget *widget) const
{
    const auto draw = [&] { QProxyStyle::drawComplexControl(control, option, painter, widget); };
    if (control == CC_ScrollBar && option)
        drawInBands(painter, option->rect, QWIDGETSIZE_MAX, draw); // one band
    else
        draw();
}

} // namespace ui
