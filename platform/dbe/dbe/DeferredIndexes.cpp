#include "dbe/DeferredIndexes.h"

#include <exception>

#include <sqlite3.h>

#include "dbe/Session.h"
#include "dbe/Table.h"
#include "dbe/sqlite/Database.h"

namespace dbe {

namespace {

QStringList texts(detail::Database &db, sqlite3_stmt *s, const QString &table)
{
    QStringList out;
    while (db.stepRow(s, table))
        out << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)));
    sqlite3_reset(s);
    return out;
}

} // namespace

int DeferIndexes(TTable &table)
{
    detail::Database &db = table.Session().databaseFor(table.DatabaseName());
    if (!db.inTransaction() || db.readOnly())
        return 0;
    const auto info = db.table(table.TableName());
    if (!info)
        return 0;
    // The key check reads by the primary key's index and those of unique indexes (named after their
    // place in the definition, as the storage made them).
    QStringList keep{info->key + QStringLiteral("$pk")};
    for (int i = 0; i < info->def.indexes.size(); ++i)
        if (info->def.indexes[i].options & (ixUnique | ixPrimary))
            keep << info->key + QStringLiteral("$") + QString::number(i + 1);
    // The order read now: its fields, then the rest of the primary key, as an index for it begins.
    QStringList order = table.IndexFields();
    for (const QString &p : info->def.primaryKey)
        if (!order.contains(p, Qt::CaseInsensitive))
            order << p;
    const QByteArray key = info->key.toUtf8();
    sqlite3_stmt *names = db.prepare(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = ? AND sql IS NOT NULL "
        "AND sql NOT LIKE 'CREATE UNIQUE%'"));
    sqlite3_bind_text(names, 1, key.constData(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    int setAside = 0;
    for (const QString &name : texts(db, names, info->def.name)) {
        if (keep.contains(name, Qt::CaseInsensitive))
            continue;
        sqlite3_stmt *columnsOf =
            db.prepare(QStringLiteral("SELECT name FROM pragma_index_info(?) ORDER BY seqno"));
        const QByteArray n = name.toUtf8();
        sqlite3_bind_text(columnsOf, 1, n.constData(), static_cast<int>(n.size()), SQLITE_TRANSIENT);
        const QStringList cols = texts(db, columnsOf, info->def.name);
        bool readsOrder = !order.isEmpty() && cols.size() >= order.size();
        for (int i = 0; readsOrder && i < order.size(); ++i)
            readsOrder = cols[i].compare(order[i], Qt::CaseInsensitive) == 0;
        if (readsOrder)
            continue;
        // A saving only: where the storage refuses (a statement still reading the table, say),
        // the rest stay and the posts update them as usual.
        try {
            db.exec(QStringLiteral("DROP INDEX %1").arg(detail::quoteIdent(name)));
        } catch (const std::exception &) {
            break;
        }
        ++setAside;
    }
    if (setAside > 0)
        db.forgetIndexes(*info);
    return setAside;
}

} // namespace dbe
