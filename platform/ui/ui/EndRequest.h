#pragma once

#include <functional>

#include <QObject>

class QSocketNotifier;
class QWidget;

namespace ui {

// A request from outside to end the program: SIGTERM (the machine shutting down), SIGHUP (the
// session going) and SIGINT. The signal only notes it; `end` runs in the event loop, where it can
// close the windows as the user would, so that the data is closed properly and the next start
// needs no full check of the files. A second request while the first is still being handled ends
// the program at once, as without this object. The signals are the process's: one object at a time.
class EndRequest : public QObject {
public:
    explicit EndRequest(std::function<void()> end, QObject *parent = nullptr);
    ~EndRequest() override;

private:
    void take();

    std::function<void()> end_;
    QSocketNotifier *notifier_ = nullptr;
};

// The program's reaction to such a request: a window waiting for an answer is cancelled first, each in
// its own turn of the loop so that the code waiting on it goes on; then the main window closes as if
// the user closed it (the program without one quits). A window that keeps refusing leaves the
// program running; a second request ends it.
void closeForEnd(QWidget *mainWindow);

} // namespace ui
