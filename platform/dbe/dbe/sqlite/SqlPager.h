#pragma once

#include <optional>
#include <vector>

#include <QString>
#include <QVariantList>

#include "dbe/Record.h"
#include "dbe/detail/Cursor.h"
#include "dbe/sqlite/KeyOrder.h"

struct sqlite3_stmt;

namespace dbe::detail {

class Database;
struct TableInfo;

// A row of the table by its identity (the statement of fetchSql); false when it no longer exists.
QString fetchSql(const TableInfo &info);
bool fetchRow(Database &db, const TableDef &def, const QString &sql, qint64 rowId, Record &out);

// The rows of a cursor's view read a page at a time by key: each move asks for the rows after or
// before a record, so the cursor never holds more than one page however large the table is. A run
// of steps the same way doubles the page; a master's move reads its details' first rows ahead.
class SqlPager {
public:
    SqlPager(Database &db, const TableInfo &info, const Cursor &view, KeyOrder &order)
        : db_(db), info_(info), view_(view), order_(order)
    {
    }

    bool first(Record &out);
    // A table just opened reads only the row it shows (most are not walked, and a grid reads its
    // rows itself); the page a walk needs follows at its first step.
    bool openFirst(Record &out) { return fillPage(true, nullptr, QString(), {}, out, 1); }
    void prefetchFirst(std::vector<SharedReads *> &held);
    bool last(Record &out);
    bool next(const Record &from, Record &out);
    bool prior(const Record &from, Record &out);
    // The first row whose leading key fields equal (exact) or are not below (nearest) the values.
    bool seek(const QVariantList &key, bool nearest, Record &out);
    // A row by identity; false when it no longer exists.
    bool fetch(qint64 rowId, Record &out);
    // The view changed: nothing read stays.
    void clear() { page_.clear(); }
    // The row was deleted: the next read from it takes the place it leaves.
    void removed(qint64 rowId) { removed_ = rowId; }
    // The cursor stands on the view's last row, read elsewhere: nothing after it, the rows before it
    // read when asked.
    void standOnLast(const Record &lastRow);

private:
    static constexpr int kPage = 16;        // rows of a first page; a run of steps doubles it
    static constexpr int kGroupRows = 4096; // rows of a run sorted here at most, beyond a page

    // The rows a read from a start (the view's first row, a key search, a master's move) takes: the
    // row alone when nobody walked past the one the last such read found (a search, a sum after a
    // range, a form showing one record), else a page.
    int firstRows();
    SharedReads *startReads();
    void noticeOtherWriters();
    int pageIndex(const Record &from);
    // keysPast: selecting keyColumnsSelect (KeyOrder), for a read of one row.
    sqlite3_stmt *endStatement(bool forward, const QString &order, bool keysPast);
    // The row read whole by its identity, when its key columns still hold the values read.
    bool fetchSameKey(Record &row);
    // fixed: the key columns the extra condition holds to one stored value (KeyOrder::orderFixed).
    bool fillPage(bool forward, const Record *from, const QString &extra, std::vector<Bind> extraBinds,
                  Record &out, int firstPage = kPage, quint64 fixed = 0);
    bool readPage(bool forward, const Record *from, const QString &extra, const std::vector<Bind> &extraBinds,
                  Record &out, int firstPage, quint64 fixed);

    Database &db_;
    const TableInfo &info_;
    const Cursor &view_;
    KeyOrder &order_;
    std::vector<Record> page_;
    std::vector<Record> spare_; // the last page's buffer, emptied
    bool prefetched_ = false;   // page_ holds the first page read ahead
    bool pageForward_ = true;
    bool pageAtEnd_ = false;
    quint64 pageChange_ = 0;
    quint64 pageEpoch_ = 0;
    int hint_ = -1;
    int pageSize_ = kPage;
    bool walked_ = true;            // a step went past the first row since the last read from a start
    std::optional<qint64> removed_; // the row this cursor deleted last
    QString fetchSql_;              // a row by its identity
    struct EndSql {
        QString where, order;
        sqlite3_stmt *stmt = nullptr; // the connection's, kept while it lives
    } firstSql_, lastSql_, firstRowSql_;
};

} // namespace dbe::detail
