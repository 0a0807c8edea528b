#pragma once

#include <QString>

// The storage's failures in German: its own texts are English, so each failure gets one naming the
// table (where known) and the data directory.
namespace dbe::detail {

// "Das Datenverzeichnis … ist schreibgeschützt; es kann nur gelesen werden", after the table.
QString readOnlyMessage(const QString &table, const QString &directory);
// Raises the engine error for a storage result code.
[[noreturn]] void raiseStorageError(int code, const QString &table, const QString &directory);

} // namespace dbe::detail
