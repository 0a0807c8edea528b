#pragma once

#include <functional>
#include <vector>

#include <QString>

#include "reportengine/layout/TextMeasurer.h"

namespace tb {

// Text laid out so that a reader loses none of it: at its own size where it fits, else in a smaller
// font, down to kMinFitPt.
constexpr double kMinFitPt = 6;
// Half-point steps a search for the size goes through at most; beyond them (a font larger than any
// paper) the last step is the smallest size.
constexpr double kMaxFitSteps = 1e6;
// The size at which a text is measured to estimate the size it fits in, whatever size it is set in.
constexpr double kEstimatePt = 12;

struct FittedText {
    RunFont font;
    std::vector<TextMeasurer::Line> lines;
    bool cut = false; // even the smallest font leaves part of the text outside its width
};

// The lines of `text` in `font` or the largest smaller size (in half points, not below kMinFitPt)
// where no line is cut at `widthPt`; at the smallest size the lines are cut as breakLines cuts them.
FittedText fitToWidth(const QString &text, const RunFont &font, double widthPt, bool wrap, double clipPt);

// The first of the steps 1..last at which `fits` holds, each step setting a text half a point smaller
// and step 0 known not to fit; `last` when none before it does. `fits` is taken to hold from some
// step on, as a smaller font holds more. The search starts at `guess`, an estimate, and widens its
// steps from there, so that it costs a few calls where the guess is near, whatever the number of
// steps. The last call that answered true, if any, was for the step returned.
int firstFittingStep(int last, int guess, const std::function<bool(int step)> &fits);

// What a cell shows of a number that does not fit even at the smallest size.
inline QString overflowMark()
{
    return QStringLiteral("###");
}

} // namespace tb
