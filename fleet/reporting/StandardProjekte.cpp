/*
 * Puts the projects and the manual bundled as Qt resources into a directory on disk.
 * StandardProjekteKopieren copies only the missing projects listed by StandardProjektNamen, and
 * HandbuchKopieren rewrites the manual only when its bytes differ.
 */
#include "StandardProjekte.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace reporting {

namespace {

const QString kRessourcen = QStringLiteral(":/reports");
const QString kHandbuch = QStringLiteral("KARVFHB7.pdf");

} // namespace

QStringList StandardProjektNamen()
{
    return QDir(kRessourcen).entryList(QDir::Files, QDir::Name);
}

QStringList StandardProjekteKopieren(const QString &verzeichnis)
{
    QStringList fehler;
    const QDir ziel(verzeichnis);
    // When the directory can neither be found nor made, every shipped name counts as failed.
    if (!ziel.exists() && !QDir().mkpath(verzeichnis))
        return StandardProjektNamen();
    for (const QString &name : StandardProjektNamen()) {
        const QString datei = ziel.filePath(name);
        if (QFileInfo::exists(datei))
            continue;
        if (!QFile::copy(kRessourcen + QLatin1Char('/') + name, datei)) {
            fehler << name;
            continue;
        }
        // Copies out of the resources are read-only; the designer must be able to save them.
        QFile::setPermissions(datei,
                              QFile::permissions(datei) | QFileDevice::WriteOwner | QFileDevice::ReadOwner);
    }
    return fehler;
}

bool HandbuchKopieren(const QString &verzeichnis)
{
    QFile mitgeliefert(QStringLiteral(":/handbuch/") + kHandbuch);
    if (!mitgeliefert.open(QIODevice::ReadOnly))
        return false;
    const QByteArray inhalt = mitgeliefert.readAll();
    const QString datei = QDir(verzeichnis).filePath(kHandbuch);
    QFile vorhanden(datei);
    // Same bytes: nothing is written. Otherwise QSaveFile writes a temporary file and replaces the
    // old one only on commit, so a failed write leaves the old file in place.
    if (vorhanden.open(QIODevice::ReadOnly) && vorhanden.readAll() == inhalt)
        return true;
    // The read handle is closed before the commit replaces the file.
    vorhanden.close();
    QSaveFile neu(datei);
    return neu.open(QIODevice::WriteOnly) && neu.write(inhalt) == inhalt.size() && neu.commit();
}

} // namespace reporting
