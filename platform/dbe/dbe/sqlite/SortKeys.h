#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <vector>

#include <QString>
#include <QtGlobal>

struct sqlite3;

namespace dbe::detail {

class Database;
struct TableInfo;

// The German order of a large table served by an index: beside the table, a table of its own
// holds each row's key in the order (per text key column the bytes of sortKeyUtf8, whose plain
// order is the collation's; the other key columns as stored) with an index on it, so that a read in
// the order walks that index instead of sorting the table. Made only when an order would otherwise
// compare in the collation, and only for tables of some size.
//
// Other programs write the files with plain SQL: the table's triggers (plain SQL too) note the
// rows they insert or change in a table of noted rows and drop the keys of rows they delete; the
// keys of noted rows are filled before the next read through them. Where that cannot be written
// now (a read-only file, another's write, a check of the file not through, a statement still
// reading), the order is read in the collation as before.
//
// Names: "<table>$s_<field>_<field>..." for the keys, with "$k" (its index), "$d" (noted rows),
// "$i", "$u", "$r" (triggers) appended; the catalogue lists none of them.
class SortKeys {
public:
    explicit SortKeys(Database &db) : db_(db) {}

    // Tables whose highest row identity is below this are read in the collation (tests lower it).
    static inline qint64 minRows = 2000;

    // The quoted key table of the order's key columns (field indexes), every row's key in it filled;
    // empty when the order is to compare in the collation.
    QString ready(const TableInfo &info, const std::vector<int> &keyColumns);
    // At the end of a write of the table outside an explicit transaction: fills the keys of the rows
    // it noted in the key tables this connection reads through (others are filled when read).
    void fillWithin(const TableInfo &info);
    // Deletes every row of the table, inside a write under way. The storage empties a table at once
    // only while no delete trigger is on it: the key tables' triggers are taken off for it and put
    // back as they were, the key tables and their noted rows emptied by statements of their own,
    // all in the same transaction.
    void emptyTable(const TableInfo &info);
    // What was filled may have been rolled back: looked at again before the next read.
    void forget() { sides_.clear(); }
    // A row this connection inserted into the table: a small table without a key table is looked
    // at again only once its inserts could have brought it to minRows.
    void inserted(const TableInfo &info);
    // Makes the key tables that were refused while the file check's verdict was not in (a start's
    // reads), once it is: the next connection (the next start) reads through them.
    void makeRefused();
    // Whether a key table was refused that makeRefused would make.
    bool refusedDue() const;

    static QString sideName(const TableInfo &info, const std::vector<int> &keyColumns);
    // The key of a stored text as the key table holds it (an SQL function of this name gives it).
    static constexpr const char *kKeyFunction = "dbe_sortkey";
    static void registerFunction(sqlite3 *db);

private:
    bool exists(const QString &side);
    // Whether every part of the key table is there: its table, index, noted rows and triggers.
    bool complete(const QString &side);
    static constexpr const char *kParts[] = {"", "$k", "$d", "$i", "$u", "$r"};
    // Whether rows are noted for their keys; Gone when the table of noted rows is not there.
    enum class Noted { None, Some, Gone };
    Noted noted(const QString &side);
    void create(const TableInfo &info, const std::vector<int> &keyColumns, const QString &side);
    void fill(const TableInfo &info, const std::vector<int> &keyColumns, const QString &side);
    void run(const QString &sql);
    // The key columns as the key table holds them: the key function of a text, the value otherwise.
    static QString keyValues(const TableInfo &info, const std::vector<int> &keyColumns, const QString &row);

    static constexpr std::chrono::seconds kRetry{1};

    Database &db_;
    struct Side {
        bool exists = false;
        quint64 looked = 0;   // the change count existence was last looked up at (0: never)
        quint64 verified = 0; // the change count every key was known filled at
        // When it could not be made (the file not writable now, a check not through): tried again
        // after kRetry.
        std::optional<std::chrono::steady_clock::time_point> refused;
        qint64 rows = 0;     // the table's highest row identity when looked up
        int version = -1;    // the storage's data version then (another connection's commits)
        quint64 inserts = 0; // this connection's inserts into the table then
        std::vector<int> keyColumns;
        QString table; // the table's key
    };
    std::map<QString, Side> sides_;
    std::map<QString, quint64> inserts_; // per table key
};

} // namespace dbe::detail
