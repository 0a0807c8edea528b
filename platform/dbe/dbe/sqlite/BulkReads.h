#pragma once

#include <functional>
#include <utility>
#include <vector>

#include <QString>
#include <QVariant>
#include <QVariantList>

#include "dbe/FieldTotals.h"
#include "dbe/Record.h"
#include "dbe/detail/Cursor.h"
#include "dbe/sqlite/StoredRow.h"

struct sqlite3_stmt;

namespace dbe::detail {

class Database;
class KeyOrder;
struct TableInfo;

// A cursor's reads over many rows at once: counts and positions, rows by number, a search by
// values, totals (per key value too), distinct values and the values of a few fields of every
// visible row. Each reads only the columns it needs in one statement, unless the filters must see
// the rows in C++.
class BulkReads {
public:
    BulkReads(Database &db, const TableInfo &info, const Cursor &view, KeyOrder &order)
        : db_(db), info_(info), view_(view), order_(order)
    {
    }

    int count();
    int position(const Record &record);
    void rowsAt(int recNo, int n, std::vector<Record> &out);
    bool locate(const std::vector<int> &fields, const QVariantList &values,
                const std::function<bool(const Record &)> &compare, Record &out);
    void scan(const std::function<bool(const Record &)> &fn);
    // Adds up the fields over the visible rows, reading only them (and the row identity, when
    // lastRowId asks for the last row's) unless the filters must see the rows in C++.
    void totals(const std::vector<int> &fields, bool inOrder, TFieldTotals &out, qint64 *lastRowId = nullptr);
    std::vector<std::pair<QVariant, TFieldTotals>> totalsBy(int keyField, const std::vector<int> &fields);
    void readFieldsIf(const std::vector<int> &fields, bool inOrder,
                      const std::function<bool(const QVariant &)> &accept,
                      const std::function<bool(const std::vector<QVariant> &)> &fn);
    void readTextAndNumbers(int textField, const std::vector<int> &numberFields, bool inOrder,
                            const std::function<bool(const QString &, const double *)> &fn);
    QVariantList distinctValues(int field);

private:
    // Steps a statement of the reads: true on a row, false past the last one; a failure is raised.
    bool stepRow(sqlite3_stmt *s) const;
    int countSelected();
    void rowsAtByKey(int recNo, int n, std::vector<Record> &out);
    void addRow(TFieldTotals &out, sqlite3_stmt *s, const std::vector<int> &fields, int column,
                bool byField) const;
    // totals in the view's order when a later key column compares in the collation: read in the
    // order of the columns before it (the storage's index serves it), each run sorted here.
    void totalsByRuns(const std::vector<int> &fields, TFieldTotals &out, qint64 *lastRowId);
    template <class Pick> void readColumns(const std::vector<int> &fields, bool inOrder, const Pick &pick);
    bool rowAccepted(sqlite3_stmt *s);
    bool rowAccepted(sqlite3_stmt *s, Record &row, bool &wasRead);
    void scanAll(const std::function<bool(sqlite3_stmt *)> &fn, bool ordered = true);

    Database &db_;
    const TableInfo &info_;
    const Cursor &view_;
    KeyOrder &order_;
    Record scratch_;
    std::vector<int> usedFields_; // fields the filters read (1-based)
    quint64 usedFieldsEpoch_ = 0;
    struct TotalsSql {
        QString where, order; // the view's condition and order it was made for
        std::vector<int> fields;
        bool inOrder = false, rowId = false;
        QString sql;
        sqlite3_stmt *stmt = nullptr; // the connection's, kept while it lives (runsSql_)
    } totalsSql_, runsSql_;
    QString runKeysSql_;             // the key columns runsSql_ reads, of one row by its identity
    QString runsSteppedSql_;         // runsSql_'s rows stepped through in the view's order
    bool runsFeedUnordered_ = false; // runsSql_'s plan reads otherwise than the leading columns' order
    // totalsByRuns' slots, kept from one read to the next.
    struct RunSlots {
        std::vector<qint64> ids;                    // the run's rows
        std::vector<double> values;                 // their fields, one after the other
        std::vector<std::vector<StoredValue>> keys; // read for the rows of a run of several only
        std::vector<char> keyRead;
        std::vector<size_t> order;
        std::vector<StoredValue> last; // the run's leading columns
    } runSlots_;
};

} // namespace dbe::detail
