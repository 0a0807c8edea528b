#include "ui/EndRequest.h"

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

#include "ui/FormBase.h"

namespace ui {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};

// The pipe from the signal handler to the event loop; write end first.
int pipeEnds[2] = {-1, -1};
volatile sig_atomic_t requested = 0;

void noteRequest(int signal)
{
    if (requested) {
        // The first request is still being handled: this one ends the program as it would have.
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    requested = 1;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(pipeEnds[1], &byte, 1);
}

} // namespace

EndRequest::EndRequest(std::function<void()> end, QObject *parent) : QObject(parent), end_(std::move(end))
{
    int ends[2];
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return; // the signals keep their default: the program ends as before
    pipeEnds[0] = ends[0];
    pipeEnds[1] = ends[1];
    requested = 0;
    notifier_ = new QSocketNotifier(ends[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &EndRequest::take);
    struct sigaction action = {};
    action.sa_handler = noteRequest;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int s : kSignals)
        sigaction(s, &action, nullptr);
}

EndRequest::~EndRequest()
{
    if (!notifier_)
        return;
    for (const int s : kSignals)
        std::signal(s, SIG_DFL);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    pipeEnds[0] = pipeEnds[1] = -1;
}

void EndRequest::take()
{
    char byte;
    while (read(pipeEnds[0], &byte, 1) == 1) {
    }
    if (end_)
        end_();
}

namespace {

void closeForEnd(const QPointer<QWidget> &mainWindow, int attempts)
{
    if (QWidget *waiting = QApplication::activeModalWidget()) {
        cancelWindow(waiting);
        if (attempts > 0)
            QTimer::singleShot(0, [mainWindow, attempts] { closeForEnd(mainWindow, attempts - 1); });
        return;
    }
    if (mainWindow)
        mainWindow->close();
    else
        QCoreApplication::quit();
}

} // namespace

void closeForEnd(QWidget *mainWindow)
{
    closeForEnd(QPointer<QWidget>(mainWindow), 50);
}

} // namespace ui
