#pragma once

#include <memory>

#include <QProxyStyle>

namespace ui {

class KeptLinePanels;
class FrameLines;

// A style with tall primitives (the group box frame, frames around pages and
// lists) drawn in horizontal bands, each the base style's own drawing under a
// clip to a few dozen rows, so the pixels are the same. The raster engine
// hands every fill of 96 spans or more to its thread pool in pieces of 64 rows
// and waits for them; the first painting of the main window made over 200
// such hand-overs, in its group box frames (a picture stretched over the
// whole box) and its two scroll bars, which took about a third of that
// painting. Banded, the frames make none and take about half as long.
// Scroll bars are drawn whole under one clip: the base style sets clips of
// its own inside a scroll bar, so bands would draw its translucent parts more
// than once, but under a clip the horizontal bar's fills no longer went to the
// pool, and both bars took about a third as long. Other controls, most of
// which draw text, are drawn whole, as the text would be laid out again for
// every band. A line edit's panel on a background of one colour is drawn once
// for each size, state, palette and colour and copied from then on (see
// KeptLinePanels). A frame the base style draws as a line of one opaque
// colour round its rectangle is drawn as four fills of that colour, and a
// group box frame's middle, one colour in the base style's picture, is filled
// instead of the picture stretched over it: the same pixels without the
// stroking and the scaling. Everything else is the base style's.
class BandedStyle : public QProxyStyle {
    Q_OBJECT
public:
    // Over the style of that key (QStyleFactory).
    explicit BandedStyle(const QString &baseKey);
    // Over `base`, which it takes ownership of.
    explicit BandedStyle(QStyle *base);
    ~BandedStyle() override;

    // The tallest band of a primitive: the thread pool's threshold over three
    // spans a row, for a frame whose clip leaves out the opaque fields it holds.
    static constexpr int kBandRows = 32;

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget = nullptr) const override;

    // Whether group box frames over the base style (Fusion) have their
    // middle filled with its one colour instead of the style's picture
    // stretched over it.
    static bool fillsGroupBoxMiddles();

    // Line edit panels kept as drawn over a background colour, now.
    qsizetype keptPanels() const;

private:
    std::unique_ptr<KeptLinePanels> panels_;
    std::unique_ptr<FrameLines> frameLines_;
};

} // namespace ui
