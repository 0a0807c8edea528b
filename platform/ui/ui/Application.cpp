#include "ui/Application.h"

#include <fontconfig/fontconfig.h>

#include <thread>

#include <QStyle>
#include <QThreadPool>

#include "ui/DeferredIconStyle.h"
#include "ui/Guard.h"
#include "ui/StylePixmaps.h"

namespace ui {

namespace {

// Fontconfig reads its configuration files and font caches when first asked, some milliseconds
// that the first window with text would wait for. Begun on a thread of its own before the
// application object is made, the reading runs while the program sets up the application and
// opens its data, and the font list Qt makes for the first text finds it done. Fontconfig makes
// its configuration once, for whichever thread asks first.
struct FontsAhead {
    std::thread reader;
    ~FontsAhead() { finish(); }
    void finish()
    {
        if (reader.joinable())
            reader.join();
    }
};

FontsAhead &fontsAhead()
{
    static FontsAhead ahead;
    return ahead;
}

char **readFontsAhead(char **argv)
{
    FontsAhead &ahead = fontsAhead();
    if (!ahead.reader.joinable())
        ahead.reader = std::thread([] { FcInit(); });
    return argv;
}

} // namespace

Application::Application(int &argc, char **argv) : QApplication(argc, readFontsAhead(argv))
{
    setStyle(new DeferredIconStyle(style()->name()));
    preloadStylePixmaps();
    // Qt spreads large fills and image conversions over the global thread
    // pool, one thread per core. For the program's windows, starting those
    // threads and handing work over cost more than they saved: the first
    // painting of the main window took about a seventh more CPU time with
    // eight threads than with two, in the same time on the clock. Two keep
    // large pictures scaled in parallel; the program puts no work of its own
    // into the pool.
    QThreadPool *pool = QThreadPool::globalInstance();
    pool->setMaxThreadCount(qMin(2, pool->maxThreadCount()));
}

Application::~Application()
{
    fontsAhead().finish();
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    bool result = false;
    guard(receiver, [&] { result = QApplication::notify(receiver, event); });
    return result;
}

} // namespace ui
