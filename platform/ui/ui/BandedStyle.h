#pragma once

#include <QProxyStyle>

namespace ui {

// A style with tall primitives (the group box frame, frames around pages and
// lists) drawn in horizontal bands, each the base style's own drawing under a
// clip to a few dozen rows, so the pixels are the same. The raster engine
// hands every fill of 96 spans or more to its thread pool in pieces of 64 rows
// and waits for them. The group box frame is a picture stretched over the
// whole box: the four group boxes of the main window's first page took about
// a quarter of its first painting, and drawn in bands about half as long.
// Controls, which draw text, are drawn whole, as the text would be laid out
// again for every band. Everything else is the base style's.
class BandedStyle : public QProxyStyle {
    Q_OBJECT
public:
    // Over the style of that key (QStyleFactory).
    explicit BandedStyle(const QString &baseKey);
    // Over `base`, which it takes ownership of.
    explicit BandedStyle(QStyle *base);

    // The tallest band: the thread pool's threshold over three spans a row,
    // for a frame whose clip leaves out the opaque fields it holds.
    static constexpr int kBandRows = 32;

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
};

} // namespace ui
