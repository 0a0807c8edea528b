#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include <QString>

struct sqlite3;

namespace dbe::detail {

// Marks this process's use of a data directory ("<directory>/.locks/in-use-..." held locked) until
// it ends cleanly; a marker whose lock is gone was left by a process that ended without closing.
class UseMarker {
public:
    explicit UseMarker(const QString &directory);
    ~UseMarker();
    UseMarker(const UseMarker &) = delete;
    UseMarker &operator=(const UseMarker &) = delete;

    // A process before this one ended without closing the directory's storage (it crashed, was
    // killed, or its machine stopped).
    bool previousEndedUncleanly() const { return unclean_; }

private:
    QString path_;
    int fd_ = -1;
    bool unclean_ = false;
};

enum class CheckDepth {
    Quick, // the pages and their structure
    Full   // also every index against its table
};

// Whether the storage's own check finds damage. A check that cannot run now (another workstation
// writing) or that is interrupted finds none.
bool storageDamaged(sqlite3 *db, CheckDepth depth);

// The storage's check of a whole file on a read-only connection and a thread of their own, so that
// nobody waits for it who need not: it begins after `delay` or when begun earlier, and its verdict is
// asked for without waiting or waited for (before the first write, say). `prepare` gives the
// connection the functions and collations the file's indexes name.
class CheckBehind {
public:
    enum class Verdict { Running, Sound, Damaged };
    CheckBehind(const QString &file, CheckDepth depth, void (*prepare)(sqlite3 *),
                std::chrono::milliseconds delay);
    // A check still running is interrupted and left to end on its own thread.
    ~CheckBehind();
    CheckBehind(const CheckBehind &) = delete;
    CheckBehind &operator=(const CheckBehind &) = delete;

    Verdict verdict() const;
    void beginNow();
    // Begins the check now and waits for its verdict, calling `waiting` about every `step` meanwhile.
    Verdict wait(const std::function<void()> &waiting = {},
                 std::chrono::milliseconds step = std::chrono::milliseconds(50));

private:
    struct State;
    std::shared_ptr<State> state_;
};

} // namespace dbe::detail
