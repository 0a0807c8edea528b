#pragma once

#include <functional>

#include <QObject>

class QSocketNotifier;

namespace ui {

// A request from outside to end the program: SIGTERM (the machine shutting down), SIGHUP (the
// session going) and SIGINT. The signal only notes it; `end` runs in the event loop, where it can
// close the windows as the user would, so that the data is closed properly and the next start
// needs no full check of the files. A second request while the first is still being handled ends
// the program at once, as without this object.
class EndRequest : public QObject {
public:
    explicit EndRequest(std::function<void()> end, QObject *parent = nullptr);
    ~EndRequest() override;

private:
    void take();

    std::function<void()> end_;
    QSocketNotifier *notifier_ = nullptr;
};

} // namespace ui
