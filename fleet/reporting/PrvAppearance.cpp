/*
 * Holds the preview's look for the job job_: zoom, position and size. Each setter first asks
 * accepts and stores the value only if it passes. It is sent to the engine only when in range:
 * zoom, width and height above 0, left and top 0 or above. A value outside that range is stored
 * but not sent.
 */
#include "PrvAppearance.h"

#include "reportengine/api/IEngine.h"

namespace reporting {

void TPrvAppearance::SetZoomPerc(int value)
{
    if (!accepts(value))
        return;
    zoomPerc_ = value;
    if (value > 0)
        tb::engine().TbSetOption(job_, tb::opt::PreviewZoom, value);
}

void TPrvAppearance::SetLeft(int value)
{
    if (!accepts(value))
        return;
    left_ = value;
    if (value >= 0)
        tb::engine().TbSetOption(job_, tb::opt::PreviewLeft, value);
}

void TPrvAppearance::SetTop(int value)
{
    if (!accepts(value))
        return;
    top_ = value;
    if (value >= 0)
        tb::engine().TbSetOption(job_, tb::opt::PreviewTop, value);
}

void TPrvAppearance::SetWidth(int value)
{
    if (!accepts(value))
        return;
    width_ = value;
    if (value > 0)
        tb::engine().TbSetOption(job_, tb::opt::PreviewWidth, value);
}

void TPrvAppearance::SetHeight(int value)
{
    if (!accepts(value))
        return;
    height_ = value;
    if (value > 0)
        tb::engine().TbSetOption(job_, tb::opt::PreviewHeight, value);
}

} // namespace reporting
