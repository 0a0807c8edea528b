#pragma once
// What the start-up benchmark's processes share: the end of a start at a
// window's first paint, and the bare main window the starts are set against.

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <utility>

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>

#include "process_usage.h"

namespace startup {

// Runs `then` once the window's first paint is through (the backing store is
// painted in one go; the zero timer runs after it).
class FirstPaint : public QObject {
public:
    FirstPaint(QWidget *window, std::function<void()> then) : window_(window), then_(std::move(then))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == window_ && event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            QTimer::singleShot(0, then_);
        }
        return false;
    }

private:
    QWidget *window_;
    std::function<void()> then_;
    bool seen_ = false;
};

// The process ends without tearing anything down; the parent removes the use
// markers a fleet start leaves, so that the next start counts as after a
// clean end.
[[noreturn]] inline void leave()
{
    std::fflush(stdout);
    std::_Exit(0);
}

// QApplication and an empty QMainWindow; with `withText` a menu bar, a line of
// text and a status line too. Prints the CPU time at the first paint and ends.
inline int startBare(int argc, char **argv, bool withText)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(1024, 768);
    if (withText) {
        window.menuBar()->addMenu(QStringLiteral("&Datei"))->addAction(QStringLiteral("&Beenden"));
        window.setCentralWidget(new QLabel(QStringLiteral("Fahrzeug M-KV 1234, Kilometerstand 123.456")));
        window.statusBar()->showMessage(QStringLiteral("Bereit"));
    }
    FirstPaint done(&window, [] {
        std::printf("cpu=%.6f\n", testsupport::cpuSeconds());
        leave();
    });
    window.show();
    return QApplication::exec();
}

} // namespace startup
