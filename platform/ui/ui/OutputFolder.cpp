/*
 * One process-wide string holds the folder of the last chosen output file; outputFolder proposes
 * it while it exists, else documents, else home.
 */
#include "ui/OutputFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace ui {

namespace {
QString &chosen()
{
    static QString folder;
    return folder;
}
} // namespace

QString outputFolder()
{
    // A remembered folder that has been deleted since is skipped, not recreated.
    if (!chosen().isEmpty() && QDir(chosen()).exists())
        return chosen();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return documents.isEmpty() || !QDir(documents).exists() ? QDir::homePath() : documents;
}

void rememberOutputFolder(const QString &file)
{
    if (!file.trimmed().isEmpty())
        chosen() = QFileInfo(file).absolutePath();
}

void forgetOutputFolder()
{
    chosen().clear();
}

} // namespace ui
