#include "base/ProgramModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

namespace base {

ProgramModule::ProgramModule(const char *file, const char *entry, const char *missing)
    : file_(file), entry_(entry), missingText_(missing)
{
}

const void *ProgramModule::load(Start start)
{
    if (tried_)
        return interface_;
    tried_ = true;
    if (linked_) {
        interface_ = start(linked_);
        return interface_;
    }
    // Beside the executable, never by the working directory or the search path.
    const QString file =
        !path_.isEmpty() ? path_
                         : QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(file_));
    // Never unloaded: what the module made lives as long as the program.
    QLibrary library(file);
    if (QFunctionPointer entry = library.resolve(entry_))
        interface_ = start(entry);
    if (!interface_) {
        error_ = QString::fromUtf8(missingText_).arg(QDir::toNativeSeparators(file));
        qWarning("%s (%s)", qUtf8Printable(error_), qUtf8Printable(library.errorString()));
    }
    return interface_;
}

void ProgramModule::useLinked(QFunctionPointer entry)
{
    linked_ = entry;
    forget();
}

void ProgramModule::setPath(const QString &file)
{
    linked_ = nullptr;
    path_ = file;
    forget();
}

void ProgramModule::forget()
{
    tried_ = false;
    interface_ = nullptr;
    error_.clear();
}

} // namespace base
