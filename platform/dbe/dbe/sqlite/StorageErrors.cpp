/*
 * Turns a storage result code into an engine error with a German message. The message names the
 * data directory and is prefixed "Tabelle <name>: " when a table is given.
 */
#include "dbe/sqlite/StorageErrors.h"

#include <sqlite3.h>

#include "dbe/Errors.h"

namespace dbe::detail {

QString readOnlyMessage(const QString &table, const QString &directory)
{
    // An empty table name gives no prefix, so the message begins with the directory text.
    const QString tabelle = table.isEmpty() ? QString() : QStringLiteral("Tabelle %1: ").arg(table);
    return tabelle +
           QStringLiteral("Das Datenverzeichnis %1 ist schreibgeschützt; es kann nur gelesen werden")
               .arg(directory);
}

[[noreturn]] void raiseStorageError(int code, const QString &table, const QString &directory)
{
    // The storage's own texts are English: each failure gets a German one
    // naming the table (where known) and the data directory.
    const QString tabelle = table.isEmpty() ? QString() : QStringLiteral("Tabelle %1: ").arg(table);
    // Masking to the low byte folds extended codes into their primary case; only the default case
    // shows the code as it was passed, extended bits included.
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        // SQLITE_BUSY and SQLITE_LOCKED both read as another workstation writing and map to
        // ErrorCode::Locked, which callers can tell apart from the general failures below.
        engineError(ErrorCode::Locked,
                    tabelle + QStringLiteral("Ein anderer Arbeitsplatz schreibt seit 30 Sekunden in das "
                                             "Datenverzeichnis %1; bitte versuchen Sie es später noch einmal")
                                  .arg(directory));
    case SQLITE_READONLY:
        // The text comes from readOnlyMessage, so this error and any other caller of that function
        // word a read-only directory the same way.
        engineError(ErrorCode::ReadOnly, readOnlyMessage(table, directory));
    case SQLITE_FULL:
        engineError(ErrorCode::General,
                    tabelle +
                        QStringLiteral("Der Datenträger des Datenverzeichnisses %1 ist voll").arg(directory));
    case SQLITE_IOERR:
        engineError(ErrorCode::General,
                    tabelle +
                        QStringLiteral("Lese- oder Schreibfehler im Datenverzeichnis %1").arg(directory));
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        engineError(ErrorCode::General,
                    tabelle +
                        QStringLiteral("Die Datenbank im Datenverzeichnis %1 ist beschädigt").arg(directory));
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH:
        engineError(ErrorCode::General,
                    tabelle +
                        QStringLiteral("Die Datenbank im Datenverzeichnis %1 kann nicht geöffnet werden")
                            .arg(directory));
    default:
        engineError(ErrorCode::General,
                    tabelle +
                        QStringLiteral("Speicherfehler %1 im Datenverzeichnis %2").arg(code).arg(directory));
    }
}

} // namespace dbe::detail
