#pragma once

#include <vector>

#include <QString>

#include "reportengine/pages/PageModel.h"

// The floor of a report's PDF: the same laid-out pages on a QPdfWriter, no
// engine between: each text drawn with plain QPainter::drawText in its font at
// its place, the lines and boxes with plain drawLine, fillRect and drawRect.
// Returns the CPU seconds it took.
double PdfFloorCpuSeconds(const std::vector<tb::Page> &pages, const QString &file);
