#include "ui/FontsAhead.h"

#include <QCoreApplication>
#include <QFontDatabase>

namespace ui {

FontsAhead::FontsAhead()
{
    // Qt's font database is made by the platform's integration, which the application object
    // brings; without one there is no list to make.
    if (QCoreApplication::instance())
        reader_ = std::thread([] { QFontDatabase::families(); });
}

FontsAhead::~FontsAhead()
{
    finish();
}

void FontsAhead::finish()
{
    if (reader_.joinable())
        reader_.join();
}

} // namespace ui
