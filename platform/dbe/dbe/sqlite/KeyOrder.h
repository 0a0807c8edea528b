#pragma once

#include <array>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include "dbe/Record.h"
#include "dbe/Schema.h"
#include "dbe/detail/Cursor.h"
#include "dbe/detail/TextCollation.h"
#include "dbe/sqlite/TextMarks.h"

struct sqlite3_stmt;

namespace dbe::detail {

class Database;
struct TableInfo;

// What the German-order shortcut knows of one connection's stored texts: which plain-order sets
// (PlainUpper | PlainLower, TextCollation.h) hold every stored text of a column, so that the
// column's storage index reads in the layer's order. Found by reading the column once, then kept:
// the rows cursors write are looked at as they are written (stepRowWrite). After another
// connection's commit (once Database::checkExternalChanges saw it) the column's marks (TextMarks)
// tell which sets it wrote outside of; those are dropped, the rest holds. Without marks (a column
// of few texts, a read-only file, one busy when they were to be made) such a commit has the column
// read anew, as a rollback has.
class PlainTexts {
public:
    explicit PlainTexts(Database &db) : db_(db), marks_(db) {}

    // indexLeads: an index of the table starts with the field, so each text can be read once by
    // seeking past it.
    unsigned order(const TableInfo &info, int field, bool indexLeads);
    // The sets every stored text of the column lies in where that is known without reading it (0:
    // not known, or none holds), so that a range of its rows lies in them too. Once reads of its
    // ranges (rangeRead) have stepped through a share of the table, the column is read whole: a
    // walk over every vehicle then reads no vehicle's texts.
    unsigned wholeSets(const TableInfo &info, int field);
    void rangeRead(const TableInfo &info, int field, quint64 rows);
    // The sets holding every text the statement (made ready, of one column) reads.
    unsigned textSets(sqlite3_stmt *texts, const QString &table);
    // Steps a statement that writes one row of the table with these field values (insert or update):
    // their texts count at once, the storage is not asked for them again.
    int stepRowWrite(const TableInfo &info, sqlite3_stmt *statement, const QVariantList &values);
    // A row read shows the column's sets out of date: the column is read anew when next asked.
    void forget(const TableInfo &info, int field);
    // Marks the columns read whole while their marks could not be written (before the file check's
    // verdict, at a start): so that the next start knows them without reading them.
    void markWhatWasRead();
    // Whether a column was read whole while its marks could not be written (markWhatWasRead has
    // something to do).
    bool marksDue() const;
    void clear()
    {
        known_.clear();
        marks_.forget();
        ++cleared_;
        ++generation_;
    }
    // Changes whenever an answer of wholeSets may have changed but for the data version (what is
    // known of a column, or a column's ranges read far enough to have it read whole): a caller that
    // asked before keeps its answers while this and the data version stay.
    quint64 generation() const { return generation_; }
    // How often this connection wrote a text of the field outside one of these plain-order sets, or
    // forgot what it knew (a rollback): what was read of the field's texts holds while this stays
    // and no other connection commits.
    quint64 textWrites(const QString &tableKey, int field, unsigned sets) const
    {
        const auto it = textWrites_.find({tableKey, field});
        if (it == textWrites_.end())
            return cleared_;
        return cleared_ + (sets & PlainUpper ? it->second[0] : 0) + (sets & PlainLower ? it->second[1] : 0);
    }

private:
    struct Known;
    // Whether what is known holds at the data version after other connections' commits (the
    // sets their marks moved for are dropped).
    bool current(Known &known, const TableInfo &info, int field, qint64 version);
    // order through an index the column leads; false when the storage has none.
    bool sought(const TableInfo &info, const QString &column, unsigned &sets);

    // A column whose reading steps through fewer texts is read again rather than marked.
    static constexpr quint64 kMarkedFrom = 100;
    // A column whose ranges were read for this share of the table's rows is read whole.
    static constexpr quint64 kRangeShare = 8;

    Database &db_;
    TextMarks marks_;
    quint64 textsRead_ = 0; // rows the column reads stepped through
    struct Known {
        unsigned sets = 0;
        qint64 version = -1; // the data version they hold for
        // The column's marks as they were when the sets held: none when it has no marks.
        std::optional<TextMarks::Counts> marks;
        bool marksDue = false; // read whole, but the marks could not be made then
    };
    // Per table key and field.
    std::map<std::pair<QString, int>, Known> known_;
    // Per table key and field: rows the reads of its ranges stepped through since it was last read
    // whole, and how many make it worth reading whole (0: not asked yet).
    struct Ranges {
        quint64 rows = 0;
        quint64 due = 0;
    };
    std::map<std::pair<QString, int>, Ranges> ranges_;
    // Per table key and field: texts written outside PlainUpper, outside PlainLower.
    std::map<std::pair<QString, int>, std::array<quint64, 2>> textWrites_;
    quint64 cleared_ = 0;
    quint64 generation_ = 0;
};

// An order's ORDER BY lists as its key columns compare (TableInfo::orderTexts).
struct OrderText {
    QString asc, desc;           // the whole key both ways, rowid last
    int groupKeys = 0;           // leading columns a page is read in (0: the whole key)
    QString groupAsc, groupDesc; // their lists both ways
};

// A value bound to a statement's parameter, converted as its field's type says.
struct Bind {
    QVariant value;
    FieldType type;
};
// Binds the values from parameter `first` on; returns the parameter after the last.
int bindAll(sqlite3_stmt *s, const std::vector<Bind> &binds, int first);

enum class Cmp { Gt, Ge, Lt, Le };

// A text read from bytes that are no UTF-8 (another program's, see storedText) encodes to other
// bytes than stored; only one with a letter of U+0080..U+00FF can have been.
bool mayBeOtherBytes(const QVariant &value);
// A text of a stored row (its column) and the value read from it.
struct StoredTextSlot {
    QString column;
    QVariant *value;
};
// Each value that still reads as the row's stored text but encodes to other bytes becomes those
// bytes (bound as they are: a key's condition or a write compares with what is stored). False when
// none does.
bool restoreStoredBytes(Database &db, const TableInfo &info, qint64 rowId,
                        const std::vector<StoredTextSlot> &texts);

// How a cursor's view reads in SQL: the ORDER BY lists of its key both ways, the key conditions
// (tuple comparisons, equality, ranges), and the condition every statement of the view carries (the
// range, and the filter texts and trees said in SQL). A text key column compares in the layer's
// collation, unless the German-order shortcut applies: leading columns a point range holds to one
// value, and a first free column whose stored texts all lie in one plain-order set (TextCollation.h),
// compare as stored, so that the storage's index serves the order; under a point range so do the
// later text columns whose texts among the rows it holds lie in one set (a vehicle's receipt
// numbers, its evaluation years), or, at a read of a range's first row, whose whole column is known
// to. Rebuilt when the view's
// definition (the cursor's filter epoch) or those texts change.
class KeyOrder {
public:
    KeyOrder(Database &db, const TableInfo &info, const Cursor &view) : db_(db), info_(info), view_(view) {}

    // The condition and order as the view stands now (sync), or the condition alone for a statement
    // that reads in no order (syncWhere).
    void sync();
    void syncWhere();
    // sync, then whether the rows the storage selects must still pass the filters in C++.
    bool checkInCpp()
    {
        sync();
        return checkInCpp_;
    }
    // The same as last decided (after sync or syncWhere).
    bool inCpp() const { return checkInCpp_; }
    // A new point range of the same shape as the one the condition holds (blank values where it had
    // blank values): only the values bound change. False when the condition must be built anew.
    bool rebindPoint(const KeyRange &to);
    // The condition stays as built for the view's filter epoch now (after rebindPoint).
    void keepSynced()
    {
        if (synced_.epoch == baseEpoch_)
            synced_.epoch = view_.filterEpoch();
        baseEpoch_ = view_.filterEpoch();
    }

    // " WHERE <view's condition> AND <extra>", or empty.
    QString where(const QString &extra) const;
    const QString &baseWhere() const { return baseWhere_; }
    const std::vector<Bind> &baseBinds() const { return baseBinds_; }
    const QString &orderAsc() const { return orderAsc_; }
    const QString &orderDesc() const { return orderDesc_; }
    // The ORDER BY list (ascending or descending) of a statement whose condition holds each key
    // column of `fixed` (bit k: key column k) to one stored value, by a byte equality or IS NULL:
    // their terms order nothing, and left out, one in the collation no longer keeps the storage's
    // index from serving the rest (a name's rows by their row identity). Where none of them
    // compares in the collation, the list as it stands.
    QString orderFixed(quint64 fixed, bool ascending) const;
    // The leading key columns a page is read in when a later one compares in the collation (0: the
    // statement orders by the whole key), and their ORDER BY lists both ways.
    int groupKeys() const { return groupKeys_; }
    // The leading key columns a point range holds to one value (as of the last sync).
    int fixedKeys() const { return fixed_; }
    const QString &groupAsc() const { return groupAsc_; }
    const QString &groupDesc() const { return groupDesc_; }

    // The view's key: order fields, then the primary key's remaining fields (field indexes).
    const std::vector<int> &keyColumns() const { return view_.keyColumns(); }
    // Whether the order is read through the key table of its key (SortKeys): a whole table (or a
    // range of it) whose first key column would compare in the collation. Its statements then read
    // from(), select selectList() and name the row identity rowId().
    bool keyed() const { return !keys_.isEmpty(); }
    // The table the view's statements read: joined with the key table where they order by the key
    // or the view's condition compares it.
    const QString &from(bool ordered) const;
    const QString &selectList() const;
    // The table's select list with each column outside the view's key read only for a whole row
    // (KeyColumnsOnly, RowFeed.h): a row stepped to past those a read takes, to see whether it ends
    // a run, is then read from the index alone. Not for the key table's join.
    const QString &keyColumnsSelect() const;
    QString rowId() const;
    bool whereKeyed() const { return keyed() && whereKeyed_; }
    // The key table alone ("<keys> o") answers a statement on the key: the view's condition names
    // no column of the table itself.
    bool keysAlone() const { return keyed() && !filtered_; }
    QString keyTable() const { return keys_ + QStringLiteral(" o"); }
    // Key column k (the row identity past the key) as conditions compare it.
    QString keyName(int keyIndex) const;
    QString colName(int keyIndex) const;
    bool isText(int keyIndex) const;
    FieldType colType(int keyIndex) const;
    QString eqCond(int k, const QVariant &v, std::vector<Bind> &binds) const;
    // Tuple comparison of the first n key columns with values (blank smallest), text in the layer's
    // collation. With hint (Gt/Ge, Le/Lt), a redundant bound on the first column lets the storage
    // seek in its index (a number's); a Lt/Le hint leaves out the rows whose first column is blank,
    // which the caller reads separately.
    QString tupleCond(int n, const QVariantList &vals, Cmp op, std::vector<Bind> &binds,
                      bool hint = false) const;
    // The condition of a key range on the order's leading fields (empty: no range).
    QString rangeWhere(const KeyRange &range, std::vector<Bind> &binds) const;
    // The same in the collation throughout, whatever the view's range lets compare as stored.
    QString collatedRangeWhere(const KeyRange &range, std::vector<Bind> &binds);
    // A record's key in the order, its row identity last.
    QVariantList fullKey(const Record &r) const;

    // A walk from either end of a whole table (or a range of it) whose first key column is text the
    // storage's index serves: another workstation's text in another spelling may need the collation.
    bool watchesOtherWriters() const { return fixed_ == 0 && leadAsked_.field >= 0 && leadSets_ != 0; }
    // Whether a stored row's text in the first free key column lies outside the sets the view's
    // order was built for: another connection wrote it after this one last looked.
    bool outsideLeadSets(const Record &r) const;
    // The column is read anew before the next statement orders by it.
    void forgetLeadSets();
    // The view is read on past its first page: under a point range its later key texts are read
    // too (once per range), so that the storage's index can serve their order. A move that reads
    // only a range's first rows (a master's move) does not pay for reading all of them.
    void readOn();
    // A read under a point range stepped `rows` rows past those it asked for, to end a run whose
    // later key text compares in the collation: they count as read of that column's ranges, so that
    // enough such reads have the column read whole (PlainTexts::wholeSets) and the index serve.
    void steppedForOrder(quint64 rows);
    // How often forgetLeadSets was called (a caller sees whether its read had the sets forgotten).
    quint64 leadForgotten() const { return leadForgotten_; }

    // Whether two rows are equal in the key columns the storage's index orders (groupKeys).
    bool sameGroup(const Record &a, const Record &b) const;
    // The same with the row a statement of the view's select list stands on, read no further.
    bool sameGroup(const Record &a, sqlite3_stmt *row) const;
    // Puts each run of rows equal in the indexed key columns into the view's order (the rest of the
    // key in the collation, then the row identity), ascending or descending.
    void sortGroups(std::vector<Record> &rows, bool ascending) const;

private:
    const std::vector<int> &keys() const { return view_.keyColumns(); }
    // The column as the order compares it (with `value`, when given).
    QString orderedName(int keyIndex, const QVariant *value = nullptr) const;
    // Whether the column compares as stored (with `value`, when given), not in the collation.
    bool asStored(int keyIndex, const QVariant *value) const;
    // tupleCond's text; `bound`: the first column's bound in its texts' spelling (empty: none).
    QString tupleText(int n, const QVariantList &vals, Cmp op, bool hint, const QString &bound) const;
    // A value bound against key column k as keyName compares it.
    Bind keyBind(int keyIndex, const QVariant &value) const;
    void buildWhere();
    // Whether the point range is the one its view was read on for (readOn).
    bool readOnRange(const KeyRange &range) const;
    // The ORDER BY lists as the key columns compare now.
    OrderText orderText() const;
    // The plain-order sets of each of these text key columns' texts among the rows the point range
    // holds, read in one pass through the index the range seeks in; `rows`: the rows it stepped
    // through.
    std::vector<unsigned> rangeTextSets(const std::vector<int> &keyIndexes, quint64 &rows);
    // The plain-order sets a key column after the first free one compares in as stored (0: none).
    unsigned trailSets(int keyIndex) const
    {
        return keyIndex < static_cast<int>(trailSets_.size()) ? trailSets_[keyIndex] : 0;
    }

    Database &db_;
    const TableInfo &info_;
    const Cursor &view_;
    QString orderAsc_, orderDesc_; // ORDER BY lists both ways, rowid last
    int groupKeys_ = 0;
    QString groupAsc_, groupDesc_;
    int fixed_ = 0;         // leading key columns a point range holds to one value
    unsigned leadSets_ = 0; // plain-order sets of the first free key column's texts
    // Per key column after the first free one, under a point range: the plain-order sets of its
    // texts among the rows the range holds (0: it compares in the collation).
    std::vector<unsigned> trailSets_;
    std::vector<unsigned> trailScratch_; // sync's list before it becomes trailSets_
    QVariantList readsOn_;               // the range's values when its view was read on
    struct LeadAsked {
        int field = -1;
        // What the texts were read at: the storage's change count (whole table), or under a point
        // range another connection's commits and this one's writes of texts outside a plain-order
        // set (PlainTexts::textWrites), which alone can change what was read.
        qint64 version = -1;
        quint64 change = 0;
        QVariantList range; // the point range's values (fixed_ > 0)
        bool later = false; // the later key texts were read as well
        bool operator==(const LeadAsked &) const = default;
    } leadAsked_;
    quint64 leadForgotten_ = 0; // forgetLeadSets calls
    QString keys_;              // the quoted key table the order reads through (empty: none)
    QString joined_;            // the table joined with it
    QString keyedSelect_;       // the select list naming the table's row identity
    bool whereKeyed_ = false;   // the view's condition compares key table columns
    bool filtered_ = false;     // the view's condition names columns of the table
    // tupleCond's texts by the shape of the comparison (keyed, n, op, hint, bound, key columns, and
    // how each value compares).
    mutable std::map<std::vector<int>, QString> tupleTexts_;
    QString baseWhere_;
    std::vector<Bind> baseBinds_;
    quint64 baseEpoch_ = ~0ULL;
    quint64 whereEpoch_ = ~0ULL; // the condition alone built for this filter epoch (syncWhere)
    // The point range the condition was built for: its number of values (-1: none) and which of
    // them are blank (IS NULL in the condition), so that a master's move checks only the new one.
    int pointSize_ = -1;
    quint64 pointBlanks_ = 0;
    // What a sync that read no range's texts depended on, so that the next one (a master's move)
    // finds it holds without asking again: the view's filter epoch, whether the range was read on,
    // what was known of the texts (PlainTexts::generation) at which data version, and whether a
    // later column known whole had other writers' commits looked for.
    struct Synced {
        quint64 epoch = ~0ULL;
        quint64 texts = 0;
        int version = -1;
        bool later = false;
        bool looked = false;
    } synced_;
    bool checkInCpp_ = false;
};

} // namespace dbe::detail
