#pragma once

// A module of the program's own that cannot be loaded: no file, or a file
// that is no library. For the tests of what the program does without it.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTest>

namespace testsupport {

// The cases as QTest data: the column "content" holds the module file's
// bytes, empty for no file.
inline void unloadableModuleCases()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("missing") << QByteArray();
    QTest::newRow("no library") << QByteArray("\x7f"
                                              "ELF broken");
}

// Writes the case's module file (none when `content` is empty); false when it could not be written.
inline bool writeUnloadableModule(const QString &file, const QByteArray &content)
{
    if (content.isEmpty())
        return true;
    QFile f(file);
    return f.open(QIODevice::WriteOnly) && f.write(content) == content.size();
}

} // namespace testsupport
