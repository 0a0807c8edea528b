#include "ui/KeptLinePanels.h"

#include <array>
#include <cmath>

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QHash>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QStyleOption>
#include <QThread>

namespace ui {

namespace {

// The widest line edit panel kept as drawn.
constexpr int kWidestPanel = 2048;

} // namespace

// Line edit panels drawn so far, by all that the base style's drawing of one
// reads; a form's edits come in a few sizes and palettes and sit on one
// background.
struct KeptLinePanels::Store {
    int tallest = 0;
    struct Key {
        const QStyle *base;
        QSize size;
        uint state;
        int group, lineWidth, midLineWidth, features, shape, direction, hints;
        // Every colour of the palette: a form's edits have palettes of their
        // own with the same colours.
        std::array<quint64, int(QPalette::NColorGroups) * int(QPalette::NColorRoles)> colours;

        bool operator==(const Key &other) const
        {
            return base == other.base && size == other.size && state == other.state && group == other.group &&
                   lineWidth == other.lineWidth && midLineWidth == other.midLineWidth &&
                   features == other.features && shape == other.shape && direction == other.direction &&
                   hints == other.hints && colours == other.colours;
        }
        friend size_t qHash(const Key &key, size_t seed = 0)
        {
            return qHashMulti(seed, key.base, key.size.width(), key.size.height(), key.state, key.group,
                              key.lineWidth, key.midLineWidth, key.features, key.shape, key.direction,
                              key.hints, qHashBits(key.colours.data(), sizeof key.colours));
        }
    };
    struct Panel {
        // The pixels whose colour the drawing takes from what lies under it:
        // left alone or drawn over in part.
        QList<QPoint> seeThrough;
        // The whole panel as drawn over one opaque colour, by that colour.
        QHash<QRgb, QImage> over;
        // As drawn over black and over white to find the pixels above: an
        // edit filling its own background in white lies over the latter.
        QImage overBlack, overWhite;
    };
    // Enough for the edits of several forms; past it they are drawn anew.
    static constexpr qsizetype kMostBytes = 4 << 20;
    QHash<Key, Panel> panels;
    qsizetype bytes = 0;

    // Room for an image of `size` more; false when all kept so far had to go.
    bool makeRoom(QSize size)
    {
        const qsizetype more = qsizetype(size.width()) * size.height() * 4;
        bytes += more;
        if (bytes <= kMostBytes)
            return true;
        panels.clear();
        bytes = more;
        return false;
    }
};

KeptLinePanels::KeptLinePanels(int tallest) : store_(std::make_unique<Store>())
{
    store_->tallest = tallest;
}

KeptLinePanels::~KeptLinePanels() = default;

qsizetype KeptLinePanels::count() const
{
    qsizetype count = 0;
    for (const Store::Panel &panel : std::as_const(store_->panels))
        count += panel.over.size();
    return count;
}

// Reads the device painted on: a raster image, reached pixel for pixel (moved
// by whole pixels, one device pixel a pixel), painted opaquely; kept images
// belong to the GUI thread.
bool KeptLinePanels::draw(const QStyleOption *option, QPainter *painter, const QWidget *widget,
                          const QStyle *baseStyle, const BaseDrawing &base)
{
    const auto *frame = qstyleoption_cast<const QStyleOptionFrame *>(option);
    if (!frame || !painter || !painter->isActive() || option->rect.isEmpty() ||
        option->rect.height() > store_->tallest || option->rect.width() > kWidestPanel)
        return false;
    // The base style leaves the panel of a combo box's or spin box's edit to the box.
    if (const QWidget *parent = widget ? widget->parentWidget() : nullptr)
        if (qobject_cast<const QComboBox *>(parent) || qobject_cast<const QAbstractSpinBox *>(parent))
            return false;
    const QTransform moved = painter->deviceTransform();
    const QPaintDevice *device = painter->paintEngine()->paintDevice();
    if (painter->paintEngine()->type() != QPaintEngine::Raster || !device ||
        device->devType() != QInternal::Image || moved.type() > QTransform::TxTranslate ||
        moved.dx() != std::floor(moved.dx()) || moved.dy() != std::floor(moved.dy()) ||
        painter->opacity() != 1.0 || painter->compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    const QImage &image = *static_cast<const QImage *>(device);
    const QRect onImage(option->rect.topLeft() + QPoint(int(moved.dx()), int(moved.dy())),
                        option->rect.size());
    if ((image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32_Premultiplied) ||
        image.devicePixelRatio() != 1.0 || !image.rect().contains(onImage))
        return false;
    const QCoreApplication *application = QCoreApplication::instance();
    if (!application || QThread::currentThread() != application->thread())
        return false;

    Store::Key key{baseStyle,
                   option->rect.size(),
                   uint(option->state),
                   int(option->palette.currentColorGroup()),
                   frame->lineWidth,
                   frame->midLineWidth,
                   int(frame->features),
                   int(frame->frameShape),
                   int(option->direction),
                   int(painter->renderHints()),
                   {}};
    // A palette of plain colours is known by them; one with a pattern is drawn as it comes.
    for (int group = 0; group < QPalette::NColorGroups; ++group)
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const QBrush &brush =
                option->palette.brush(QPalette::ColorGroup(group), QPalette::ColorRole(role));
            if (brush.style() != Qt::SolidPattern && role != QPalette::NoRole)
                return false;
            key.colours[group * QPalette::NColorRoles + role] = brush.color().rgba64();
        }
    const auto drawOver = [&](QRgb under) {
        QImage panel(option->rect.size(), QImage::Format_ARGB32_Premultiplied);
        panel.fill(under);
        QPainter onPanel(&panel);
        onPanel.setRenderHints(onPanel.renderHints(), false);
        onPanel.setRenderHints(painter->renderHints());
        QStyleOptionFrame at(*frame);
        at.rect = panel.rect();
        base(&at, &onPanel);
        return panel;
    };
    QHash<Store::Key, Store::Panel> &panels = store_->panels;
    auto found = panels.find(key);
    if (found == panels.end()) {
        store_->makeRoom(QSize(option->rect.width(), 2 * option->rect.height()));
        // A pixel comes out differently over black and over white exactly
        // when the drawing lets what lies under it through.
        Store::Panel panel;
        panel.overBlack = drawOver(qRgb(0, 0, 0));
        panel.overWhite = drawOver(qRgb(255, 255, 255));
        for (int y = 0; y < panel.overBlack.height(); ++y) {
            const auto *black = reinterpret_cast<const QRgb *>(panel.overBlack.constScanLine(y));
            const auto *white = reinterpret_cast<const QRgb *>(panel.overWhite.constScanLine(y));
            for (int x = 0; x < panel.overBlack.width(); ++x)
                if (black[x] != white[x])
                    panel.seeThrough.append(QPoint(x, y));
        }
        found = panels.insert(key, panel);
    }
    Store::Panel &panel = *found;
    const auto under = [&](QPoint at) {
        return reinterpret_cast<const QRgb *>(
            image.constScanLine(onImage.top() + at.y()))[onImage.left() + at.x()];
    };
    const QRgb colour = panel.seeThrough.isEmpty() ? qRgb(0, 0, 0) : under(panel.seeThrough.first());
    if (qAlpha(colour) != 255)
        return false;
    for (const QPoint at : std::as_const(panel.seeThrough))
        if (under(at) != colour)
            return false;
    auto over = panel.over.constFind(colour);
    if (over == panel.over.cend()) {
        QImage drawn = colour == qRgb(0, 0, 0)         ? panel.overBlack
                       : colour == qRgb(255, 255, 255) ? panel.overWhite
                                                       : drawOver(colour);
        if (store_->makeRoom(option->rect.size()))
            panel.over.insert(colour, drawn);
        painter->drawImage(option->rect.topLeft(), drawn);
        return true;
    }
    painter->drawImage(option->rect.topLeft(), *over);
    return true;
}

} // namespace ui
