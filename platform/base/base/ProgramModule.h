#pragma once

#include <QString>
#include <QtGlobal>

namespace base {

// A module of the program's own (a shared library beside its executable),
// loaded the first time its code is wanted, so that the libraries it brings
// are not loaded at every start. Its one entry point is called once and gives
// the module's interface; a module missing or unloadable is looked for again
// after forget(), and one loaded stays loaded (what it made lives as long as
// the program).
class ProgramModule {
public:
    // Calls the resolved entry point and gives what it returns (null: refused).
    using Start = const void *(*)(QFunctionPointer entry);

    // `file` is the module's file name, `entry` its entry point's name, and
    // `missing` the German text saying what is not available when it cannot
    // be loaded, with %1 for the file.
    ProgramModule(const char *file, const char *entry, const char *missing);

    // The module's interface, loaded on the first call; null when missing.
    const void *load(Start start);
    // The interface if loaded already; never loads.
    const void *loaded() const { return interface_; }
    // Why the module is missing, in German; empty while it is not.
    QString missing() const { return error_; }

    // The module's code linked into the binary itself (the tests): its entry
    // point is used instead of the file.
    void useLinked(QFunctionPointer entry);
    // Where the module is looked for (empty: beside the executable); forgets
    // a module already looked for.
    void setPath(const QString &file);

private:
    void forget();

    const char *file_;
    const char *entry_;
    const char *missingText_;
    bool tried_ = false;
    const void *interface_ = nullptr;
    QFunctionPointer linked_ = nullptr;
    QString path_;
    QString error_;
};

} // namespace base
