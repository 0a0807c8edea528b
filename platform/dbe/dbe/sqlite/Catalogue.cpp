/*
 * Keeps each table's definition as a JSON row of _dbe_tables under its table key, and turns it
 * into a TableInfo with quoted names and a select list, cached in tables_ after the first read.
 * Making a table writes the CREATE TABLE, its indexes and the catalogue row in one write
 * transaction, then drops the cached entry and every remembered index name so later look-ups read
 * the storage again. ensureIndex remembers each index name it has handled, so the storage's index
 * lists are queried once per name until forgetIndexes or a new table clears them. createTable and
 * dropAllRows raise a read-only error on a read-only storage, while ensureIndex just returns.
 */
#include "dbe/sqlite/Catalogue.h"

#include <sqlite3.h>

#include <QByteArray>

#include "dbe/Errors.h"
#include "dbe/detail/TableDefJson.h"
#include "dbe/sqlite/Database.h"

namespace dbe::detail {

namespace {

// A value outside these cases yields an empty string, so the column is declared without a type
// name.
const char *sqlType(FieldType t)
{
    switch (t) {
    case FieldType::String:
    case FieldType::Memo:
        return "TEXT";
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::AutoInc:
    case FieldType::Boolean:
        return "INTEGER";
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::DateTime:
        return "REAL";
    case FieldType::Graphic:
    case FieldType::Blob:
        return "BLOB";
    }
    return "";
}

} // namespace

std::shared_ptr<TableInfo> Catalogue::table(const QString &tableName)
{
    // tableKeyOf drops any path and extension and lower-cases, e.g. "data/Kunden.DB" becomes
    // "kunden", so different spellings share one cache entry and one catalogue row.
    const QString key = tableKeyOf(tableName);
    auto it = tables_.find(key);
    if (it != tables_.end())
        return *it;
    // Misses are never cached, so a table another workstation makes later is found at the next
    // call.
    if (!present_)
        return nullptr;
    sqlite3_stmt *s = db_.prepare(QStringLiteral("SELECT def FROM _dbe_tables WHERE key = ?"));
    const QByteArray k = key.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, since k is destroyed when the function
    // returns.
    sqlite3_bind_text(s, 1, k.constData(), static_cast<int>(k.size()), SQLITE_TRANSIENT);
    std::shared_ptr<TableInfo> info;
    const int found = sqlite3_step(s);
    if (found != SQLITE_ROW && found != SQLITE_DONE) {
        // A damaged catalogue is no missing table: nothing may be created over it.
        sqlite3_reset(s);
        db_.raise(tableName);
    }
    if (found == SQLITE_ROW) {
        // The text is copied before the reset below, which ends the pointer's validity;
        // sqlite3_column_bytes gives its UTF-8 length.
        const QByteArray json(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)),
                              sqlite3_column_bytes(s, 0));
        info = std::make_shared<TableInfo>();
        info->def = tableDefFromJson(json);
        info->key = key;
        info->sqlName = quoteIdent(key);
        info->quotedColumns.reserve(info->def.fields.size());
        for (const FieldDef &f : info->def.fields)
            info->quotedColumns << quoteIdent(f.name);
        // rowid is result column 0, so field i of the definition is column i + 1.
        info->selectList = QStringLiteral("rowid, ") + info->quotedColumns.join(QStringLiteral(", "));
    }
    sqlite3_reset(s);
    if (info)
        tables_.insert(key, info);
    return info;
}

void Catalogue::createTable(const TableDef &def, bool ifMissing)
{
    const QString key = tableKeyOf(def.name);
    QStringList cols;
    for (const FieldDef &f : def.fields)
        cols << quoteIdent(f.name) + QLatin1Char(' ') + QLatin1String(sqlType(f.type));
    // Nothing is written into a file the background check is about to find damaged.
    db_.awaitCheck();
    if (db_.readOnly())
        engineError(ErrorCode::ReadOnly, db_.readOnlyText(def.name));
    db_.beginWrite();
    try {
        // Asked under the write lock: another workstation may have made it since this one looked.
        if (ifMissing) {
            sqlite3_stmt *s = db_.prepare(QStringLiteral("SELECT 1 FROM _dbe_tables WHERE key = ?"));
            const QByteArray k = key.toUtf8();
            sqlite3_bind_text(s, 1, k.constData(), static_cast<int>(k.size()), SQLITE_TRANSIENT);
            const bool made = db_.stepRow(s, def.name);
            sqlite3_reset(s);
            // Another workstation made the table first: the empty write is committed and the cache
            // entry dropped, so table() returns that workstation's definition rather than def.
            if (made) {
                db_.endWrite(true);
                tables_.remove(key);
                return;
            }
        }
        // Without ifMissing an existing table makes this fail, and the catch rolls the whole write
        // back.
        db_.exec(
            QStringLiteral("CREATE TABLE %1 (%2)").arg(quoteIdent(key), cols.join(QStringLiteral(", "))));
        // Appends the primary-key columns the index lacks, e.g. fields (Name) with key (Nr) give
        // (Name, Nr), so equal index values are ordered by the key.
        auto indexColumns = [&](const QStringList &fields) {
            QStringList all = fields;
            for (const QString &p : def.primaryKey)
                if (!all.contains(p, Qt::CaseInsensitive))
                    all << p;
            return all;
        };
        int n = 0;
        if (!def.primaryKey.isEmpty())
            db_.exec(QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                         .arg(quoteIdent(key + QStringLiteral("$pk")), quoteIdent(key), [&] {
                             QStringList q;
                             for (const QString &c : def.primaryKey)
                                 q << quoteIdent(c);
                             return q.join(QStringLiteral(", "));
                         }()));
        // Indexes are named key$1, key$2, … in the order of def.indexes, next to key$pk.
        for (const IndexDef &ix : def.indexes) {
            QStringList q;
            for (const QString &c : indexColumns(ix.fields))
                q << quoteIdent(c);
            db_.exec(QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                         .arg(quoteIdent(key + QStringLiteral("$") + QString::number(++n)), quoteIdent(key),
                              q.join(QStringLiteral(", "))));
        }
        // Written in the same transaction as the table, so a failure anywhere leaves neither the
        // table nor its catalogue row.
        sqlite3_stmt *s = db_.prepare(QStringLiteral("INSERT INTO _dbe_tables (key, def) VALUES (?, ?)"));
        const QByteArray k = key.toUtf8();
        const QByteArray json = tableDefToJson(def);
        sqlite3_bind_text(s, 1, k.constData(), static_cast<int>(k.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 2, json.constData(), static_cast<int>(json.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(s) != SQLITE_DONE)
            db_.raise(def.name);
        sqlite3_reset(s);
        db_.endWrite(true);
    } catch (...) {
        db_.endWrite(false);
        throw;
    }
    tables_.remove(key);
    ensuredIndexes_.clear();
    db_.noteChange();
}

void Catalogue::ensureIndex(const TableInfo &info, const QStringList &columns)
{
    // A read-only storage reads in the order asked for without an index.
    if (columns.isEmpty() || db_.readOnly())
        return;
    QStringList q;
    // The name is built from the lower-cased columns, e.g. (Name, Nr) on "kunden" gives
    // kunden$o_name_nr, so one column list always maps to one name whatever its case.
    QString name = info.key + QStringLiteral("$o");
    for (const QString &c : columns) {
        q << quoteIdent(c);
        name += QLatin1Char('_') + c.toLower();
    }
    if (ensuredIndexes_.contains(name))
        return;
    // Remembered before anything is asked, so a later call for the same columns returns at once
    // even when an existing index served.
    ensuredIndexes_.insert(name);
    // The index list of SQLite tells whether an index with that column list exists.
    sqlite3_stmt *s = db_.prepare(QStringLiteral("SELECT il.name FROM pragma_index_list(?) il"));
    const QByteArray k = info.key.toUtf8();
    sqlite3_bind_text(s, 1, k.constData(), static_cast<int>(k.size()), SQLITE_TRANSIENT);
    QStringList existing;
    while (db_.stepRow(s, info.def.name))
        existing << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)));
    sqlite3_reset(s);
    for (const QString &ix : existing) {
        sqlite3_stmt *c = db_.prepare(QStringLiteral("SELECT name FROM pragma_index_info(?) ORDER BY seqno"));
        const QByteArray n = ix.toUtf8();
        sqlite3_bind_text(c, 1, n.constData(), static_cast<int>(n.size()), SQLITE_TRANSIENT);
        QStringList cols;
        while (db_.stepRow(c, info.def.name))
            cols << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(c, 0)));
        sqlite3_reset(c);
        // An index whose leading columns match serves as well, e.g. one on (Name, Nr, Ort) serves
        // (Name, Nr); the comparison ignores case.
        if (cols.size() >= columns.size()) {
            bool same = true;
            for (int i = 0; i < columns.size() && same; ++i)
                same = cols[i].compare(columns[i], Qt::CaseInsensitive) == 0;
            if (same)
                return;
        }
    }
    // Not into a file the check behind finds damaged.
    db_.awaitCheck();
    // Asked again because the check just awaited may have made the storage read-only.
    if (db_.readOnly())
        return;
    // A write like any other: it ends a shared read transaction rather than joining it.
    db_.beginWrite(info.def.name);
    try {
        // IF NOT EXISTS covers an index another workstation made since the index list was read.
        db_.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
                     .arg(quoteIdent(name), info.sqlName, q.join(QStringLiteral(", "))));
        db_.endWrite(true, info.def.name);
    } catch (...) {
        db_.endWrite(false);
        throw;
    }
}

void Catalogue::forgetIndexes(const TableInfo &info)
{
    // The prefix key$ matches every index name this class builds for the table, so the next
    // ensureIndex consults the storage again.
    info.orders.clear();
    const QString prefix = info.key + QLatin1Char('$');
    for (auto it = ensuredIndexes_.begin(); it != ensuredIndexes_.end();)
        it = it->startsWith(prefix) ? ensuredIndexes_.erase(it) : std::next(it);
}

void Catalogue::dropAllRows(const TableInfo &info)
{
    db_.awaitCheck();
    if (db_.readOnly())
        engineError(ErrorCode::ReadOnly, db_.readOnlyText(info.def.name));
    db_.beginWrite();
    try {
        // Removes every row but keeps the table, its indexes and its catalogue row.
        db_.exec(QStringLiteral("DELETE FROM %1").arg(info.sqlName));
        db_.endWrite(true);
    } catch (...) {
        db_.endWrite(false);
        throw;
    }
    db_.noteChange();
}

} // namespace dbe::detail
