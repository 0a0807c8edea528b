/*
 * Keeps, beside a stored table, a table of each row's order key with an index on it, so that
 * ordered reads walk that index instead of sorting. ready decides at each ordered read whether the
 * key table can be used: it looks up existence at most once per change count, skips small tables,
 * makes the key table through create and refills noted rows through fill before returning its
 * quoted name. The triggers made by create note inserted or changed rows in the "$d" table and
 * drop the keys of deleted rows, and fill replaces the keys of the noted rows and clears the
 * notes. Writes go through db_.tryWrite; when one is refused, the empty name makes the caller
 * compare in the collation, and makeRefused tries again later.
 */
#include "dbe/sqlite/SortKeys.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <iterator>

#include <QByteArray>
#include <QStringList>

#include "dbe/detail/TextCollation.h"
#include "dbe/sqlite/Database.h"

namespace dbe::detail {

namespace {

// SQL function body: NULL stays NULL, numbers pass through unchanged, and anything else is read as
// UTF-8 text and replaced by the blob from sortKeyUtf8. The argument count is not read because the
// function is registered with exactly one argument.
void sortKeyOf(sqlite3_context *context, int, sqlite3_value **args)
{
    switch (sqlite3_value_type(args[0])) {
    case SQLITE_NULL:
        sqlite3_result_null(context);
        return;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        // A number compares below every text, as in the column.
        sqlite3_result_value(context, args[0]);
        return;
    default: {
        const char *text = reinterpret_cast<const char *>(sqlite3_value_text(args[0]));
        const QByteArray key = sortKeyUtf8(text, sqlite3_value_bytes(args[0]));
        // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because key is a local
        // array that goes away on return.
        sqlite3_result_blob(context, key.constData(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    }
    }
}

// Only String and Memo fields go through the key function in keyValues; all other types are stored
// in the key table as they are.
bool isTextField(const TableInfo &info, int field)
{
    const FieldType type = info.def.fields[field].type;
    return type == FieldType::String || type == FieldType::Memo;
}

// The suffix is appended before quoting, so one quoted identifier covers the whole name, e.g.
// "orders$s_name$d".
QString quoted(const QString &side, const char *suffix)
{
    return quoteIdent(side + QLatin1String(suffix));
}

} // namespace

// Registered on each connection: the statements built by keyValues call the function by this name,
// both when a key table is made and when it is filled.
void SortKeys::registerFunction(sqlite3 *db)
{
    sqlite3_create_function_v2(db, kKeyFunction, 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                               nullptr, &sortKeyOf, nullptr, nullptr, nullptr);
}

// Example: table key "orders" with key columns for the fields Name and City gives
// "orders$s_name_city"; the name is cached in info.sortKeyNames under that column list.
QString SortKeys::sideName(const TableInfo &info, const std::vector<int> &keyColumns)
{
    // Asked at every ordered read: spelled out once per layout.
    QString &name = info.sortKeyNames[keyColumns];
    if (name.isEmpty()) {
        name = info.key + QStringLiteral("$s");
        for (const int f : keyColumns)
            name += QLatin1Char('_') + info.def.fields[f].name.toLower();
    }
    return name;
}

QString SortKeys::ready(const TableInfo &info, const std::vector<int> &keyColumns)
{
    if (db_.readOnly() || keyColumns.empty())
        return {};
    const QString side = sideName(info, keyColumns);
    Side &s = sides_[side];
    s.keyColumns = keyColumns;
    s.table = info.key;
    // The change count identifies the state that was checked: a second read with no change in
    // between returns at once without looking at the catalogue.
    const quint64 now = db_.changeCount();
    if (s.exists && s.verified == now)
        return quoteIdent(side);
    if (!s.exists) {
        // A table found small stays so while no other connection committed (it may have made the
        // key table or added rows; the caller has just looked for that) and this one's own inserts,
        // each one above the highest row, cannot have brought it to minRows: its deletions and
        // updates do not look again.
        const quint64 inserts = inserts_[info.key];
        // Example: last looked at with highest row 1500, minRows 2000, and 300 inserts by this
        // connection since then, so 1500 + 300 = 1800 < 2000 and the table still counts as small.
        // A version of -1 means it was never looked at, and a changed data version means another
        // connection committed.
        const bool small = s.looked != 0 && s.version != -1 && s.version == db_.dataVersion() &&
                           s.rows + static_cast<qint64>(inserts - s.inserts) < minRows;
        if (s.looked != now && !small) {
            // Another connection may have made it meanwhile.
            s.exists = exists(side);
            s.looked = now;
            s.version = db_.dataVersion();
            s.inserts = inserts;
            sqlite3_stmt *highest =
                db_.prepare(QStringLiteral("SELECT max(rowid) FROM %1").arg(info.sqlName));
            // The highest row identity is used, not a row count; on an empty table max() yields
            // NULL, which reads as 0.
            s.rows = db_.stepRow(highest, info.def.name) ? sqlite3_column_int64(highest, 0) : 0;
            sqlite3_reset(highest);
        }
        if (!s.exists) {
            const auto time = std::chrono::steady_clock::now();
            // A refusal less than kRetry ago is not tried again, so a file that cannot be written
            // now is not asked at every read.
            if (s.rows < minRows || (s.refused && time - *s.refused < kRetry))
                return {};
            if (!db_.tryWrite([&] { create(info, keyColumns, side); })) {
                // The refusal time lets both the retry after kRetry and makeRefused (through
                // refusedDue) find this side.
                s.refused = time;
                return {};
            }
            s.exists = true;
            s.verified = now;
            return quoteIdent(side);
        }
    }
    if (!s.exists)
        return {};
    switch (noted(side)) {
    case Noted::Gone:
        // A part is missing (another program dropped the table, which takes its triggers along,
        // or the key table): what is left is dropped and the keys made anew from the rows.
        if (!db_.tryWrite([&] { create(info, keyColumns, side); })) {
            // Resetting the whole entry makes the next ready look up existence and the row count
            // again.
            s = Side();
            return {};
        }
        break;
    case Noted::Some:
        // verified is left as it was, so the next read checks the noted rows again.
        if (!db_.tryWrite([&] { fill(info, keyColumns, side); }))
            return {};
        break;
    case Noted::None:
        break;
    }
    s.verified = now;
    return quoteIdent(side);
}

void SortKeys::inserted(const TableInfo &info)
{
    // Compared in ready with the count stored in Side::inserts when the table was last looked at.
    ++inserts_[info.key];
}

bool SortKeys::refusedDue() const
{
    // The same condition that makeRefused uses to pick which key tables it makes.
    return std::any_of(sides_.begin(), sides_.end(), [](const auto &entry) {
        const Side &s = entry.second;
        return !s.exists && s.refused && s.rows >= minRows;
    });
}

void SortKeys::makeRefused()
{
    for (auto &[side, s] : sides_) {
        if (s.exists || !s.refused || s.rows < minRows)
            continue;
        try {
            // The TableInfo is looked up again by its key, because the side entry holds only the
            // key; a null result leaves the side refused.
            const std::shared_ptr<TableInfo> info = db_.table(s.table);
            const quint64 now = db_.changeCount();
            const QString &name = side; // a lambda may not name a structured binding (clang 14)
            const auto &columns = s.keyColumns;
            if (info && db_.tryWrite([&] { create(*info, columns, name); })) {
                s.exists = true;
                s.looked = s.verified = now;
                s.refused.reset();
            }
        } catch (const std::exception &) {
            // Made when a read next asks for them.
        }
    }
}

void SortKeys::fillWithin(const TableInfo &info)
{
    // A transaction of many writes (an import) has them filled once, when next read.
    if (sides_.empty() || db_.inTransaction())
        return;
    // The "$s_" suffix limits the loop to this table's key tables, whose names begin with the
    // table key.
    const QString prefix = info.key + QStringLiteral("$s_");
    for (auto &[side, s] : sides_) {
        const QString &name = side; // a lambda may not name a structured binding (clang 14)
        const auto &columns = s.keyColumns;
        if (s.exists && name.startsWith(prefix) && noted(name) == Noted::Some)
            db_.tryWrite([&] { fill(info, columns, name); });
    }
}

void SortKeys::emptyTable(const TableInfo &info)
{
    // The delete triggers of this table's complete key tables (those of any connection), with the
    // statements that made them.
    sqlite3_stmt *s = db_.prepare(
        QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'trigger' AND tbl_name = ?1 "
                       "AND substr(name, 1, length(?1) + 3) = ?1 || '$s_' AND substr(name, -2) = '$r'"));
    const QByteArray table = info.key.toUtf8();
    sqlite3_bind_text(s, 1, table.constData(), static_cast<int>(table.size()), SQLITE_TRANSIENT);
    std::vector<std::pair<QString, QString>> triggers;
    // The catalogue gives each matching "$r" trigger's name and the CREATE statement, so the
    // trigger can be restored exactly after the delete.
    while (db_.stepRow(s, info.def.name)) {
        const auto text = [s](int c) {
            return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, c)),
                                     sqlite3_column_bytes(s, c));
        };
        triggers.emplace_back(text(0), text(1));
    }
    sqlite3_reset(s);
    // chopped(2) removes "$r" to give the key table's name; triggers of incomplete key tables are
    // not dropped and stay on the table during the delete.
    std::erase_if(triggers, [this](const auto &trigger) { return !complete(trigger.first.chopped(2)); });
    for (const auto &trigger : triggers)
        db_.exec(QStringLiteral("DROP TRIGGER %1").arg(quoteIdent(trigger.first)));
    // The insert and update triggers stay in place; a DELETE does not fire them, so no rows are
    // noted.
    db_.exec(QStringLiteral("DELETE FROM %1").arg(info.sqlName));
    for (const auto &[name, sql] : triggers) {
        const QString side = name.chopped(2);
        db_.exec(QStringLiteral("DELETE FROM %1").arg(quoteIdent(side)));
        db_.exec(QStringLiteral("DELETE FROM %1").arg(quoted(side, "$d")));
        // Runs the stored CREATE TRIGGER text again, so the delete trigger comes back as it was.
        db_.exec(sql);
    }
}

bool SortKeys::exists(const QString &side)
{
    // Checks only the key table itself, not its index, notes table or triggers; complete checks
    // those.
    sqlite3_stmt *s =
        db_.prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"));
    const QByteArray name = side.toUtf8();
    sqlite3_bind_text(s, 1, name.constData(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
    const bool found = db_.stepRow(s, QString());
    sqlite3_reset(s);
    return found;
}

bool SortKeys::complete(const QString &side)
{
    sqlite3_stmt *s =
        db_.prepare(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name IN (?, ?, ?, ?, ?, ?)"));
    int i = 0;
    for (const char *part : kParts) {
        const QByteArray name = (side + QLatin1String(part)).toUtf8();
        sqlite3_bind_text(s, ++i, name.constData(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
    }
    const bool all =
        db_.stepRow(s, QString()) && sqlite3_column_int(s, 0) == static_cast<int>(std::size(kParts));
    sqlite3_reset(s);
    return all;
}

SortKeys::Noted SortKeys::noted(const QString &side)
{
    if (!complete(side))
        return Noted::Gone;
    // Looking at a single row is enough to tell Some from None without counting the notes.
    sqlite3_stmt *s = db_.prepare(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(quoted(side, "$d")));
    const int rc = sqlite3_step(s);
    sqlite3_reset(s);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        db_.raise(QString());
    return rc == SQLITE_ROW ? Noted::Some : Noted::None;
}

QString SortKeys::keyValues(const TableInfo &info, const std::vector<int> &keyColumns, const QString &row)
{
    // Example: row "t" with key columns Name (text) and Amount gives "t.rowid,
    // dbe_sortkey(t.\"Name\"), t.\"Amount\"", in the order of the columns "$id", "$k0", "$k1".
    QStringList values{row + QStringLiteral(".rowid")};
    for (const int f : keyColumns) {
        const QString column = row + QLatin1Char('.') + info.quotedColumns[f];
        values << (isTextField(info, f)
                       ? QLatin1String(kKeyFunction) + QLatin1Char('(') + column + QLatin1Char(')')
                       : column);
    }
    return values.join(QStringLiteral(", "));
}

void SortKeys::create(const TableInfo &info, const std::vector<int> &keyColumns, const QString &side)
{
    // Made by another connection since it was looked up: only its noted rows are filled.
    if (complete(side)) {
        // The other connection's triggers already note rows, so only the notes still waiting need
        // to be filled.
        fill(info, keyColumns, side);
        return;
    }
    // The triggers belong to the stored table and are not removed when the key table is dropped,
    // so leftovers from a partial key table are dropped by name first.
    for (const char *trigger : {"$i", "$u", "$r"})
        db_.exec(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(quoted(side, trigger)));
    for (const char *table : {"", "$d"})
        db_.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(quoted(side, table)));
    const QString keys = quoteIdent(side);
    QStringList columns{QStringLiteral("\"$id\" INTEGER PRIMARY KEY")}, indexed,
        changed{QStringLiteral("new.rowid IS NOT old.rowid")};
    for (size_t k = 0; k < keyColumns.size(); ++k) {
        const QString column = QStringLiteral("\"$k%1\"").arg(k);
        columns << column;
        indexed << column;
        const QString &stored = info.quotedColumns[keyColumns[k]];
        changed << QStringLiteral("new.%1 IS NOT old.%1").arg(stored);
    }
    db_.exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(keys, columns.join(QStringLiteral(", "))));
    db_.exec(QStringLiteral("CREATE TABLE %1 (id INTEGER PRIMARY KEY)").arg(quoted(side, "$d")));
    // The index is made after the keys are in: one sort instead of a seek per row.
    db_.exec(QStringLiteral("INSERT INTO %1 SELECT %2 FROM %3 t")
                 .arg(keys, keyValues(info, keyColumns, QStringLiteral("t")), info.sqlName));
    db_.exec(QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                 .arg(quoted(side, "$k"), keys, indexed.join(QStringLiteral(", "))));
    const QString noted = quoted(side, "$d");
    db_.exec(QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2 BEGIN "
                            "INSERT OR IGNORE INTO %3 (id) VALUES (new.rowid); END")
                 .arg(quoted(side, "$i"), info.sqlName, noted));
    db_.exec(QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE ON %2 WHEN %3 BEGIN "
                            "INSERT OR IGNORE INTO %4 (id) VALUES (old.rowid), (new.rowid); END")
                 .arg(quoted(side, "$u"), info.sqlName, changed.join(QStringLiteral(" OR ")), noted));
    // A deleted row's key is removed at once instead of being noted, since fill would find no row
    // to read it from.
    db_.exec(QStringLiteral("CREATE TRIGGER %1 AFTER DELETE ON %2 BEGIN "
                            "DELETE FROM %3 WHERE \"$id\" = old.rowid; END")
                 .arg(quoted(side, "$r"), info.sqlName, keys));
}

void SortKeys::fill(const TableInfo &info, const std::vector<int> &keyColumns, const QString &side)
{
    const QString keys = quoteIdent(side), noted = quoted(side, "$d");
    // Example: notes {5, 9} where row 9 was deleted meanwhile: both keys go, the join re-inserts
    // only the key of row 5, and then the notes are cleared.
    run(QStringLiteral("DELETE FROM %1 WHERE \"$id\" IN (SELECT id FROM %2)").arg(keys, noted));
    run(QStringLiteral("INSERT INTO %1 SELECT %2 FROM %3 d JOIN %4 t ON t.rowid = d.id")
            .arg(keys, keyValues(info, keyColumns, QStringLiteral("t")), noted, info.sqlName));
    run(QStringLiteral("DELETE FROM %1").arg(noted));
}

// A statement kept by the connection: a table written often has its noted rows filled often.
void SortKeys::run(const QString &sql)
{
    sqlite3_stmt *s = db_.prepare(sql);
    // The statement is reset before an error is raised, so the kept statement holds no read open
    // afterwards.
    const int rc = sqlite3_step(s);
    sqlite3_reset(s);
    if (rc != SQLITE_DONE)
        db_.raise(QString());
}

} // namespace dbe::detail
