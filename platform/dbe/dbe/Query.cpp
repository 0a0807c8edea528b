/*
 * Runs a single read-only SELECT and holds its full result in memory as a rows cursor. openCursor
 * checks the text, prepares it (through the connection's cache when parameters are given), binds
 * the parameters and reads every row. Columns that come from a table column take that column's
 * type and are converted as each row is read; any other column is typed after all rows are read
 * and converted in place. The SQL text, database name and parameters can be set only while the
 * query is closed.
 */
#include "dbe/Query.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>

#include "dbe/Session.h"
#include "dbe/detail/Cursor.h"
#include "dbe/detail/TextCollation.h"
#include "dbe/sqlite/Database.h"
#include "dbe/sqlite/ValueCodec.h"

namespace dbe {

namespace {

[[noreturn]] void openError()
{
    databaseError(QStringLiteral("Diese Operation ist bei einer geöffneten Datenmenge nicht zulässig"));
}

// A value as the storage handed it over (integer, real, text or bytes).
QVariant rawValue(sqlite3_stmt *stmt, int column)
{
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
        return static_cast<qlonglong>(sqlite3_column_int64(stmt, column));
    case SQLITE_FLOAT:
        return sqlite3_column_double(stmt, column);
    case SQLITE_TEXT:
        return detail::storedText(reinterpret_cast<const char *>(sqlite3_column_text(stmt, column)),
                                  sqlite3_column_bytes(stmt, column));
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char *>(sqlite3_column_blob(stmt, column)),
                          sqlite3_column_bytes(stmt, column));
    default:
        return QVariant();
    }
}

// The layer's type of a column that is no table column: by its declared
// type, else by the storage type of its first value.
FieldType typeOfExpression(const char *declared, const QVariant &firstValue)
{
    const QString decl = QString::fromLatin1(declared ? declared : "").toUpper();
    if (decl.contains(QLatin1String("INT")))
        return FieldType::Integer;
    if (decl.contains(QLatin1String("REAL")) || decl.contains(QLatin1String("FLOA")) ||
        decl.contains(QLatin1String("DOUB")))
        return FieldType::Float;
    if (decl.contains(QLatin1String("BLOB")))
        return FieldType::Blob;
    if (!decl.isEmpty())
        return FieldType::String;
    switch (firstValue.typeId()) {
    case QMetaType::LongLong:
        return FieldType::Integer;
    case QMetaType::Double:
        return FieldType::Float;
    case QMetaType::QByteArray:
        return FieldType::Blob;
    default:
        return FieldType::String;
    }
}

QVariant convertTo(const QVariant &raw, FieldType type)
{
    // Null stays an invalid QVariant for every type, so no null becomes 0, false or an empty text.
    if (!raw.isValid() || raw.isNull())
        return QVariant();
    switch (type) {
    case FieldType::String:
    case FieldType::Memo:
        return raw.toString();
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::AutoInc:
        return raw.toInt();
    case FieldType::Boolean:
        // A boolean is any non-zero integer.
        return raw.toLongLong() != 0;
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::DateTime:
        // Dates and times are stored as day numbers, like float values.
        return raw.toDouble();
    case FieldType::Graphic:
    case FieldType::Blob:
        return raw.toByteArray();
    }
    return raw;
}

// The statement of one open: a kept one (from the connection) made ready for the next open, any
// other finalized.
struct Statement {
    sqlite3_stmt *stmt = nullptr;
    bool kept = false;
    // Runs when openCursor returns or raises: a kept statement is reset and its bindings cleared
    // so the connection can use it again, and any other statement is finalized.
    ~Statement()
    {
        if (!kept) {
            sqlite3_finalize(stmt);
        } else if (stmt) {
            sqlite3_reset(stmt);
            sqlite3_clear_bindings(stmt);
        }
    }
};

// The field type a parameter's value binds as: the storage's form of the value's own type.
FieldType parameterType(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return FieldType::Boolean;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return FieldType::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return FieldType::Float;
    case QMetaType::QByteArray:
        return FieldType::Blob;
    default:
        return FieldType::String;
    }
}

} // namespace

TQuery::TQuery(TSession *session) : TDataSet(session) {}

TQuery::~TQuery()
{
    Close();
}

void TQuery::SetDatabaseName(const QString &name)
{
    if (Active())
        openError();
    databaseName_ = name;
}

void TQuery::SetSQL(const QStringList &lines)
{
    if (Active())
        openError();
    sql_ = lines;
}

void TQuery::SetParams(const QVariantList &values)
{
    if (Active())
        openError();
    params_ = values;
    paramsGiven_ = true;
}

std::unique_ptr<detail::Cursor> TQuery::openCursor()
{
    QString text = sql_.join(QLatin1Char('\n')).trimmed();
    // Trailing semicolons and spaces are dropped, so "SELECT 1; ;" is taken as one statement.
    while (text.endsWith(QLatin1Char(';')))
        text = text.chopped(1).trimmed();
    if (text.isEmpty())
        databaseError(QStringLiteral("Keine SQL-Anweisung angegeben"));
    // This check looks only at the start of the text; sqlite3_stmt_readonly below refuses a
    // statement that would write.
    if (!text.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive))
        databaseError(QStringLiteral("Nur SELECT-Abfragen sind erlaubt"));
    detail::Database &db = Session().databaseFor(databaseName_);
    const QByteArray utf8 = text.toUtf8();
    Statement s;
    bool whole = true;
    // With parameters, the statement comes from the connection's cache, and kept makes the
    // destructor reset it instead of finalizing it.
    if (paramsGiven_) {
        s.stmt = db.tryPrepare(text);
        if (!s.stmt)
            db.raise(QString());
        s.kept = true;
        // The connection keeps the text's first statement only.
        whole = std::strlen(sqlite3_sql(s.stmt)) == static_cast<size_t>(utf8.size());
    } else {
        const char *tail = nullptr;
        if (sqlite3_prepare_v2(db.handle(), utf8.constData(), static_cast<int>(utf8.size()), &s.stmt,
                               &tail) != SQLITE_OK ||
            !s.stmt)
            db.raise(QString());
        // Without parameters, any text left after the first statement other than whitespace means
        // more than one statement.
        whole = !tail || QByteArray(tail).trimmed().isEmpty();
    }
    if (!whole)
        databaseError(QStringLiteral("Nur eine SQL-Anweisung ist erlaubt"));
    if (!sqlite3_stmt_readonly(s.stmt))
        databaseError(QStringLiteral("Nur SELECT-Abfragen sind erlaubt"));
    // Without values given the parameters stay blank (null).
    if (paramsGiven_ && sqlite3_bind_parameter_count(s.stmt) != params_.size())
        databaseError(QStringLiteral("Die Abfrage hat %1 Parameter, angegeben sind %2 Werte")
                          .arg(sqlite3_bind_parameter_count(s.stmt))
                          .arg(params_.size()));
    // SQLite numbers parameters from 1, and each value binds as its own type through
    // parameterType.
    for (int i = 0; i < params_.size(); ++i)
        detail::bindValue(s.stmt, i + 1, params_[i], parameterType(params_[i]));

    // The fields of table columns take their column's type before the first row is read, so their
    // values are stored as they will be shown; an expression's type may depend on its values, so
    // its column is typed, and its values converted in place, once all rows are read. Either way
    // the result is held once.
    const int columns = sqlite3_column_count(s.stmt);
    TableDef def;
    def.name = QStringLiteral("Query");
    std::vector<int> expressions;
    for (int c = 0; c < columns; ++c) {
        FieldDef field;
        field.name = QString::fromUtf8(sqlite3_column_name(s.stmt, c));
        const char *table = sqlite3_column_table_name(s.stmt, c);
        const char *origin = sqlite3_column_origin_name(s.stmt, c);
        // A column counts as a table column only when SQLite names its table and origin column and
        // that column is found in the table's definition; anything else is an expression.
        std::shared_ptr<detail::TableInfo> info = table ? db.table(QString::fromUtf8(table)) : nullptr;
        const int slot = info && origin ? info->fieldIndex(QString::fromUtf8(origin)) : -1;
        if (slot >= 0) {
            const FieldDef &from = info->def.fields[slot];
            field.type = from.type;
            field.size = from.size;
        } else {
            expressions.push_back(c);
        }
        def.fields << field;
    }
    // Columns are marked false for expressions, whose raw values are stored until the column is
    // typed.
    std::vector<bool> typed(static_cast<size_t>(columns), true);
    for (int c : expressions)
        typed[static_cast<size_t>(c)] = false;

    std::vector<Record> rows;
    for (;;) {
        const int rc = sqlite3_step(s.stmt);
        if (rc == SQLITE_DONE)
            break;
        // Any step result other than a row or done raises the connection's error.
        if (rc != SQLITE_ROW)
            db.raise(QString());
        Record r;
        // Row ids count from 1 in the order the rows were read.
        r.rowId = static_cast<qint64>(rows.size()) + 1;
        r.values.resize(columns);
        for (int c = 0; c < columns; ++c)
            r.values[c] = typed[static_cast<size_t>(c)] ? convertTo(rawValue(s.stmt, c), def.fields[c].type)
                                                        : rawValue(s.stmt, c);
        rows.push_back(std::move(r));
    }

    for (int c : expressions) {
        FieldDef &field = def.fields[c];
        // The first non-null value in the column decides its type when the column has no declared
        // type.
        QVariant first;
        for (const Record &row : rows)
            if (row.values[c].isValid() && !row.values[c].isNull()) {
                first = row.values[c];
                break;
            }
        field.type = typeOfExpression(sqlite3_column_decltype(s.stmt, c), first);
        if (field.type == FieldType::String) {
            // A string expression column is as wide as its longest value, and at least 1: values
            // "ab" and "abcde" give a size of 5.
            int longest = 1;
            for (const Record &row : rows)
                longest = std::max(longest, static_cast<int>(row.values[c].toString().size()));
            field.size = longest;
        }
        // Raw values are converted to the type just chosen, so every value in the column has the
        // same type.
        for (Record &row : rows)
            row.values[c] = convertTo(row.values[c], field.type);
    }
    detail::RowsCursorTexts texts;
    texts.driverName = QStringLiteral("QUERY");
    texts.noIndex = QStringLiteral("Abfragen haben keinen Index");
    texts.readOnly = QStringLiteral("Abfrageergebnis kann nicht geändert werden");
    return detail::makeRowsCursor(std::move(def), std::move(rows), std::move(texts));
}

// Quotes an identifier for use in SQL text.
QString QuotedName(const QString &name)
{
    return detail::quoteIdent(name);
}

QString QuotedTableName(const QString &tableName)
{
    // The table name is first mapped by tableKeyOf and then quoted as an identifier.
    return detail::quoteIdent(detail::tableKeyOf(tableName));
}

QString QuotedText(const QString &text)
{
    // Each single quote is doubled inside the quotes: it's becomes 'it''s'.
    QString literal = text;
    return QLatin1Char('\'') + literal.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

} // namespace dbe
