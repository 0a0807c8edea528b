#include "ui/BandedStyle.h"

#include <QGroupBox>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>
#include <QStyleOption>

#include <map>
#include <optional>
#include <tuple>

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

// The picture the base style stretches over a group box's frame, its border
// and the colour of its middle, where every pixel of the middle has one.
struct GroupBoxPicture {
    QPixmap pixmap;
    static constexpr int border = 6;
    std::optional<QRgb> middle; // premultiplied
};

const GroupBoxPicture &groupBoxPicture()
{
    static const GroupBoxPicture picture = [] {
        GroupBoxPicture p;
        p.pixmap = QPixmap(QStringLiteral(":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png"));
        const QImage image = p.pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const int b = GroupBoxPicture::border;
        const QRect middle = image.rect().adjusted(b, b, -b, -b);
        if (middle.isEmpty())
            return p;
        // The pixels as stored, premultiplied.
        const auto pixel = [&image](int x, int y) {
            return reinterpret_cast<const QRgb *>(image.constScanLine(y))[x];
        };
        const QRgb first = pixel(middle.left(), middle.top());
        // A fill takes its colour unpremultiplied.
        if (qPremultiply(qUnpremultiply(first)) != first)
            return p;
        for (int y = middle.top(); y <= middle.bottom(); ++y)
            for (int x = middle.left(); x <= middle.right(); ++x)
                if (pixel(x, y) != first)
                    return p;
        p.middle = first;
        return p;
    }();
    return picture;
}

// The middle of a group box frame the base style (Fusion) would cover with
// the middle of its picture, stretched: a rectangle of one colour, which a
// fill blends to the same pixels at a fraction of the cost of scaling the
// picture over the whole box. Empty where that cannot be told or the fill
// could come out otherwise (a painter not on the raster engine, not at whole
// pixels or translucent, a picture of several colours in the middle).
QRect groupBoxMiddle(const QStyle *base, const QStyleOption *option, const QPainter *painter,
                     const QWidget *widget)
{
    if (!option || !painter || !painter->isActive() ||
        painter->paintEngine()->type() != QPaintEngine::Raster ||
        base->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0 ||
        painter->opacity() != 1.0 || painter->transform().type() > QTransform::TxTranslate ||
        painter->transform().dx() != qRound(painter->transform().dx()) ||
        painter->transform().dy() != qRound(painter->transform().dy()) || !groupBoxPicture().middle)
        return {};
    // The frame's top as the base style sets it: below the title, if any.
    constexpr int topMargin = 3;
    const auto *box = qobject_cast<const QGroupBox *>(widget);
    const int top =
        box && !box->isCheckable() && box->title().isEmpty()
            ? topMargin
            : qMax(base->pixelMetric(QStyle::PM_ExclusiveIndicatorHeight), option->fontMetrics.height()) +
                  topMargin;
    const int border = GroupBoxPicture::border;
    return option->rect.adjusted(border, top + border, -border, -border);
}

// A group box frame whose picture has a middle of one colour: above and below
// the middle the base style's drawing under a clip, so that the stretched
// middle is cut before any pixel of it is fetched, at the sides the pieces of
// the picture it stretches there, and the middle filled with its colour,
// which blends to the same pixels. The fill goes in bands as the other tall
// primitives (cut by the opaque fields in the box, it makes several spans a
// row), the sides in bands three times as tall (a span a row); above and
// below the middle lie only the frame's few rows. Parts outside the painter's
// clip are left out.
template <typename Draw>
void drawGroupBoxFrame(QPainter *painter, const QRect &middle, QRgb colour, Draw base)
{
    const bool clipped = painter->hasClipping();
    const QRectF open = clipped ? painter->clipBoundingRect() : QRectF();
    const auto seen = [&](const QRect &part) { return !clipped || open.intersects(part); };
    const auto under = [&](const QRect &part) {
        if (!seen(part))
            return;
        painter->save();
        painter->setClipRect(part, Qt::IntersectClip);
        base();
        painter->restore();
    };
    constexpr int far = QWIDGETSIZE_MAX / 2;
    inBand = true;
    under(QRect(QPoint(-far, -far), QPoint(far, middle.top() - 1)));
    under(QRect(QPoint(-far, middle.bottom() + 1), QPoint(far, far)));
    // Each side is the base style's piece of its picture for that side,
    // stretched as it stretches it (qDrawBorderPixmap), without the others.
    const QPixmap &picture = groupBoxPicture().pixmap;
    const int b = GroupBoxPicture::border;
    const int sourceHeight = picture.height() - 2 * b;
    const auto side = [&](int sourceLeft, qreal centre, int top, int bottom) {
        const QRect band(QPoint(centre < middle.left() ? -far : middle.right() + 1, top),
                         QPoint(centre < middle.left() ? middle.left() - 1 : far, bottom));
        if (!seen(band))
            return;
        const auto piece = QPainter::PixmapFragment::create(
            QPointF(centre, 0.5 * (middle.top() + middle.bottom() + 1)),
            QRectF(sourceLeft, b, b, sourceHeight), 1.0, qreal(middle.height()) / sourceHeight);
        painter->save();
        painter->setClipRect(band, Qt::IntersectClip);
        // The base style's drawing turns antialiasing off on a moved painter.
        if (painter->combinedTransform().type() != QTransform::TxNone)
            painter->setRenderHint(QPainter::Antialiasing, false);
        painter->drawPixmapFragments(&piece, 1, picture);
        painter->restore();
    };
    constexpr int sideRows = 3 * BandedStyle::kBandRows - 1;
    for (int top = middle.top(); top <= middle.bottom(); top += sideRows) {
        const int bottom = qMin(top + sideRows - 1, middle.bottom());
        side(0, middle.left() - 0.5 * b, top, bottom);
        side(picture.width() - b, middle.right() + 1 + 0.5 * b, top, bottom);
    }
    const QColor fill = QColor::fromRgba(qUnpremultiply(colour));
    for (int top = middle.top(); top <= middle.bottom(); top += BandedStyle::kBandRows) {
        const QRect band(QPoint(middle.left(), top),
                         QPoint(middle.right(), qMin(top + BandedStyle::kBandRows - 1, middle.bottom())));
        if (seen(band))
            painter->fillRect(band, fill);
    }
    inBand = false;
}

// Whether a painter draws on the raster engine at whole pixels, unscaled and
// opaque: where a fill of a colour blends as the base style's drawing does.
bool atWholePixels(const QPainter *painter)
{
    if (!painter || !painter->isActive() || painter->paintEngine()->type() != QPaintEngine::Raster ||
        painter->opacity() != 1.0 || painter->compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    const QTransform &t = painter->transform();
    return t.type() <= QTransform::TxTranslate && t.dx() == qRound(t.dx()) && t.dy() == qRound(t.dy());
}

// A frame that is a line of one opaque colour round its rectangle, drawn as
// four fills, which copy the colour as the base style's outline does; its
// sides (a span a row) in bands just under the thread pool's threshold.
void drawFrameLine(QPainter *painter, const QRect &r, QRgb colour)
{
    const QColor line = QColor::fromRgba(colour);
    painter->fillRect(QRect(r.left(), r.top(), r.width(), 1), line);
    painter->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), line);
    constexpr int rows = 3 * BandedStyle::kBandRows - 1;
    for (int top = r.top() + 1; top < r.bottom(); top += rows) {
        const int height = qMin(rows, r.bottom() - top);
        painter->fillRect(QRect(r.left(), top, 1, height), line);
        painter->fillRect(QRect(r.right(), top, 1, height), line);
    }
}

} // namespace

// The line of one opaque colour a pixel wide round the rectangle that the base
// style draws as the frame (PE_Frame) of that option on that widget, learnt
// from its drawing of a small frame on nothing; none where that drawing is
// anything else. Kept by what enters it.
class FrameLines {
public:
    std::optional<QRgb> line(const QStyle *base, const QStyleOption *option, const QWidget *widget)
    {
        const auto *frame = qstyleoption_cast<const QStyleOptionFrame *>(option);
        const Key key{option->palette.cacheKey(),
                      int(option->state),
                      option->direction,
                      frame ? frame->lineWidth : -1,
                      frame ? frame->midLineWidth : -1,
                      frame ? int(frame->features) : -1,
                      frame ? int(frame->frameShape) : -1,
                      widget ? widget->metaObject() : nullptr};
        const auto found = lines_.find(key);
        if (found != lines_.end())
            return found->second;
        if (lines_.size() > 64)
            lines_.clear();
        return lines_[key] = learn(base, option, frame, widget);
    }

private:
    using Key = std::tuple<qint64, int, int, int, int, int, int, const QMetaObject *>;

    static std::optional<QRgb> learn(const QStyle *base, const QStyleOption *option,
                                     const QStyleOptionFrame *frame, const QWidget *widget)
    {
        QImage probe(8, 7, QImage::Format_ARGB32_Premultiplied);
        probe.fill(Qt::transparent);
        const QRect ring(1, 1, 6, 5);
        {
            QPainter painter(&probe);
            if (frame) {
                QStyleOptionFrame small = *frame;
                small.rect = ring;
                base->drawPrimitive(QStyle::PE_Frame, &small, &painter, widget);
            } else {
                QStyleOption small = *option;
                small.rect = ring;
                base->drawPrimitive(QStyle::PE_Frame, &small, &painter, widget);
            }
        }
        const QRgb colour = reinterpret_cast<const QRgb *>(probe.constScanLine(ring.top()))[ring.left()];
        if (qAlpha(colour) != 255)
            return std::nullopt;
        for (int y = 0; y < probe.height(); ++y)
            for (int x = 0; x < probe.width(); ++x) {
                const bool onLine = ring.contains(x, y) && !ring.adjusted(1, 1, -1, -1).contains(x, y);
                if (reinterpret_cast<const QRgb *>(probe.constScanLine(y))[x] != (onLine ? colour : 0u))
                    return std::nullopt;
            }
        return colour;
    }

    std::map<Key, std::optional<QRgb>> lines_;
};

BandedStyle::BandedStyle(const QString &baseKey)
    : QProxyStyle(baseKey), panels_(std::make_unique<KeptLinePanels>(kBandRows)),
      frameLines_(std::make_unique<FrameLines>())
{
}

BandedStyle::BandedStyle(QStyle *base)
    : QProxyStyle(base), panels_(std::make_unique<KeptLinePanels>(kBandRows)),
      frameLines_(std::make_unique<FrameLines>())
{
}

BandedStyle::~BandedStyle() = default;

bool BandedStyle::fillsGroupBoxMiddles()
{
    return groupBoxPicture().middle.has_value();
}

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
    if (element == PE_Frame && !inBand && option && option->rect.width() >= 3 && option->rect.height() >= 3 &&
        atWholePixels(painter)) {
        if (const std::optional<QRgb> line = frameLines_->line(baseStyle(), option, widget)) {
            drawFrameLine(painter, option->rect, *line);
            return;
        }
    }
    if (element == PE_FrameGroupBox && !inBand) {
        if (const QRect middle = groupBoxMiddle(baseStyle(), option, painter, widget); !middle.isEmpty()) {
            drawGroupBoxFrame(painter, middle, *groupBoxPicture().middle,
                              [&] { QProxyStyle::drawPrimitive(element, option, painter, widget); });
            return;
        }
    }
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
