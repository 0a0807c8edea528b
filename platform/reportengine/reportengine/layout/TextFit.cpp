#include "reportengine/layout/TextFit.h"

#include <algorithm>
#include <cmath>

namespace tb {

int firstFittingStep(int last, int guess, const std::function<bool(int step)> &fits)
{
    int low = 0;     // does not fit
    int high = last; // fits, or the last step, taken either way
    if (last <= 1)
        return last;
    guess = std::clamp(guess, 1, last);
    if (guess == last || fits(guess)) {
        high = guess;
        for (int span = 1; high - span > low; span *= 2) {
            if (!fits(high - span)) {
                low = high - span;
                break;
            }
            high -= span;
        }
    } else {
        low = guess;
        for (int span = 1; low + span < high; span *= 2) {
            if (fits(low + span)) {
                high = low + span;
                break;
            }
            low += span;
        }
    }
    while (high - low > 1) {
        const int middle = low + (high - low) / 2;
        if (fits(middle))
            high = middle;
        else
            low = middle;
    }
    return high;
}

FittedText fitToWidth(const QString &text, const RunFont &font, double widthPt, bool wrap, double clipPt)
{
    const auto &measurer = TextMeasurer::instance();
    FittedText fitted{font, {}, false};
    fitted.lines = measurer.breakLines(text, font, widthPt, wrap, clipPt, &fitted.cut);
    if (!fitted.cut || !(font.sizePt > kMinFitPt))
        return fitted;
    // Half points from just below the font's size down to the smallest. The widest piece no line
    // break splits, set so that it just fits, tells where to begin the search.
    const double top = std::ceil(font.sizePt * 2 - 1) / 2;
    const int last = int(std::min((top - kMinFitPt) * 2, kMaxFitSteps)) + 1;
    const auto sizeAt = [&](int step) {
        return step >= last ? kMinFitPt : std::max(top - (step - 1) * 0.5, kMinFitPt);
    };
    RunFont measured = font;
    measured.sizePt = kEstimatePt;
    const double widest = measurer.extent(text, measured, wrap).widestPiecePt;
    const int guess = firstFittingStep(
        last, last, [&](int step) { return widest * sizeAt(step) / kEstimatePt <= widthPt; });
    const int step = firstFittingStep(last, guess, [&](int step) {
        RunFont smaller = font;
        smaller.sizePt = sizeAt(step);
        bool cut = false;
        auto lines = measurer.breakLines(text, smaller, widthPt, wrap, clipPt, &cut);
        if (!cut)
            fitted = {smaller, std::move(lines), false};
        return !cut;
    });
    if (fitted.cut) { // not even the smallest size fits
        fitted.font.sizePt = sizeAt(step);
        fitted.lines = measurer.breakLines(text, fitted.font, widthPt, wrap, clipPt, &fitted.cut);
    }
    // A word too long even at the smallest size goes on in the next line rather than lose its end.
    if (fitted.cut && wrap && !isNumberText(text))
        fitted.lines = measurer.breakLines(text, fitted.font, widthPt, wrap, clipPt, &fitted.cut, true);
    return fitted;
}

} // namespace tb
