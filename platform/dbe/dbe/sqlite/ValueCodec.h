#pragma once

#include <string>

#include <QString>
#include <QVariant>

#include "dbe/Schema.h"

struct sqlite3_stmt;

namespace dbe::detail {

// Values as the storage keeps them, by field type: texts as UTF-8, numbers, dates and times as
// numbers, yes/no as 0/1, blobs as bytes; blank as null.
void bindValue(sqlite3_stmt *stmt, int index, const QVariant &value, FieldType type);
// A text as UTF-8 into a buffer the caller keeps (its bytes replaced).
void textToUtf8(const QString &text, std::string &out);
QVariant columnValue(sqlite3_stmt *stmt, int column, FieldType type);

} // namespace dbe::detail
