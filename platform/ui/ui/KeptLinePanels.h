#pragma once

#include <functional>
#include <memory>

#include <QtGlobal>

class QPainter;
class QStyle;
class QStyleOption;
class QWidget;

namespace ui {

// Line edit panels as the base style draws them, kept and copied where that
// comes out the same. The base style fills the panel with the base brush and
// strokes a rounded frame round it, antialiased: on a form's first painting
// that took longer than the rest of its edits' painting. Where the frame covers
// a pixel in part it is blended more than once, so a panel drawn once over
// nothing does not blend onto a background to the same pixels. But where every
// pixel that the panel lets through holds the same opaque colour, as on a form,
// what the base style would draw there is the panel drawn over that colour,
// which is kept by size, state, palette and colour and copied from then on.
class KeptLinePanels {
public:
    // Draws one panel as the base style does, with the option's rectangle.
    using BaseDrawing = std::function<void(const QStyleOption *option, QPainter *painter)>;

    // Panels taller than `tallest` rows are left to the caller.
    explicit KeptLinePanels(int tallest);
    ~KeptLinePanels();
    KeptLinePanels(const KeptLinePanels &) = delete;
    KeptLinePanels &operator=(const KeptLinePanels &) = delete;

    // Draws the panel of `option` (a frame option) by a kept copy, drawing
    // and keeping it first by `base`, the drawing of `baseStyle`; false, with
    // nothing drawn, where a copy could come out otherwise than the base
    // style's drawing: then the caller draws it itself.
    bool draw(const QStyleOption *option, QPainter *painter, const QWidget *widget, const QStyle *baseStyle,
              const BaseDrawing &base);

    // The panels kept as drawn over a background colour, now.
    qsizetype count() const;

private:
    struct Store;
    std::unique_ptr<Store> store_;
};

} // namespace ui
