#include "reportengine/layout/TextFit.h"

#include <cmath>

namespace tb {

FittedText fitToWidth(const QString &text, const RunFont &font, double widthPt, bool wrap, double clipPt)
{
    const auto &measurer = TextMeasurer::instance();
    FittedText fitted{font, {}, false};
    fitted.lines = measurer.breakLines(text, font, widthPt, wrap, clipPt, &fitted.cut);
    if (!fitted.cut || font.sizePt <= kMinFitPt)
        return fitted;
    // Half-point steps from just below the font's size; most texts need one or two.
    for (double size = std::ceil(font.sizePt * 2 - 1) / 2; size >= kMinFitPt - 0.001; size -= 0.5) {
        RunFont smaller = font;
        smaller.sizePt = std::max(size, kMinFitPt);
        bool cut = false;
        auto lines = measurer.breakLines(text, smaller, widthPt, wrap, clipPt, &cut);
        fitted = {smaller, std::move(lines), cut};
        if (!cut)
            break;
    }
    // A word too long even at the smallest size goes on in the next line rather than lose its end.
    if (fitted.cut && wrap && !isNumberText(text))
        fitted.lines = measurer.breakLines(text, fitted.font, widthPt, wrap, clipPt, &fitted.cut, true);
    return fitted;
}

} // namespace tb
