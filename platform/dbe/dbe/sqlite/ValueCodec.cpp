/*
 * Converts values between Qt and SQLite statements by field type. bindValue binds SQL NULL for a
 * missing or null variant and otherwise binds by the field's type, encoding texts through
 * textToUtf8. columnValue reads a column back through rowValue over a StatementRow. Every text and
 * blob bind passes SQLITE_TRANSIENT, so SQLite copies the bytes and the source buffers may be
 * reused or freed straight after the call.
 */
#include "dbe/sqlite/ValueCodec.h"

#include <string>

#include <sqlite3.h>

#include <QByteArray>

#include "dbe/sqlite/StoredRow.h"

namespace dbe::detail {

// Copies ASCII one byte per character. At the first character of 0x80 or above it discards that
// work and encodes the whole text with toUtf8. For example, "Abc" gives 41 62 63 directly, while
// "Äb" stops at n = 0 and takes the encoder's 3 bytes.
void textToUtf8(const QString &text, std::string &out)
{
    // Plain ASCII (most keys and names) byte for byte, without an encoder's copy.
    out.resize(static_cast<size_t>(text.size()));
    qsizetype n = 0;
    for (const QChar c : text) {
        if (c.unicode() >= 0x80)
            break;
        out[static_cast<size_t>(n++)] = static_cast<char>(c.unicode());
    }
    if (n != text.size()) {
        const QByteArray encoded = text.toUtf8();
        out.assign(encoded.constData(), static_cast<size_t>(encoded.size()));
    }
}

namespace {

// A value that is neither missing nor null, bound by its field's type.
void bindPresent(sqlite3_stmt *stmt, int index, const QVariant &value, FieldType type)
{
    switch (type) {
    case FieldType::String:
    case FieldType::Memo: {
        // A QString is read in place without a QVariant conversion. The buffer is per thread, so
        // binds on different threads never share it.
        if (value.typeId() == QMetaType::QString) {
            // The buffer is the storage's to copy at the bind: kept for the next text, not made anew.
            thread_local std::string utf8;
            textToUtf8(*static_cast<const QString *>(value.constData()), utf8);
            sqlite3_bind_text(stmt, index, utf8.data(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
            return;
        }
        // Any other variant type is converted to text first.
        const QByteArray u = value.toString().toUtf8();
        sqlite3_bind_text(stmt, index, u.constData(), static_cast<int>(u.size()), SQLITE_TRANSIENT);
        return;
    }
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::AutoInc:
        sqlite3_bind_int64(stmt, index, value.toLongLong());
        return;
    case FieldType::Boolean:
        sqlite3_bind_int(stmt, index, value.toBool() ? 1 : 0);
        return;
    // Dates and times are bound as doubles; a variant already holding a double is read directly.
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::DateTime:
        sqlite3_bind_double(stmt, index,
                            value.typeId() == QMetaType::Double
                                ? *static_cast<const double *>(value.constData())
                                : value.toDouble());
        return;
    case FieldType::Graphic:
    case FieldType::Blob: {
        const QByteArray b = value.toByteArray();
        sqlite3_bind_blob(stmt, index, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
        return;
    }
    }
}

} // namespace

void bindValue(sqlite3_stmt *stmt, int index, const QVariant &value, FieldType type)
{
    // Both an invalid and a null variant become SQL NULL whatever the field type.
    if (!value.isValid() || value.isNull()) {
        sqlite3_bind_null(stmt, index);
        return;
    }
    bindPresent(stmt, index, value, type);
}

QVariant columnValue(sqlite3_stmt *stmt, int column, FieldType type)
{
    return rowValue(StatementRow{stmt}, column, type);
}

} // namespace dbe::detail
