#pragma once

#include <exception>
#include <functional>

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_value;

namespace dbe::detail {

// The rows of a read handed to C++ from inside the storage's own loop: the statement
// "SELECT dbe_rows(?, a, b, ...) FROM ..." calls onRow with each row's values a, b, ... (the
// first parameter bound with bindRowFeed), one call of the storage for the whole read instead of a
// step and a column call per value. For bulk reads of many rows and few columns.
struct RowFeed {
    std::function<void(sqlite3_value **values, int count)> onRow;
    // What onRow threw; the read then ends with an error of the storage. Raise it after the step.
    std::exception_ptr error;
};

// The function's name in the statements; registered on each connection by registerRowFeed.
inline constexpr const char *kRowFeedFunction = "dbe_rows";
void registerRowFeed(sqlite3 *db);
void bindRowFeed(sqlite3_stmt *statement, int index, RowFeed *feed);

// A row stepped to for the columns of the index a statement reads alone (where a run of rows ends)
// need not have its table row read: a select list naming a column as "CASE WHEN dbe_whole_row()
// THEN col END" reads it at a step made under KeyColumnsOnly(false), and gives blank for it at one
// made under KeyColumnsOnly(true). Each step says which (a read the step itself runs, as a wait for
// another workstation may, says its own). Registered with the row feed.
inline constexpr const char *kWholeRowFunction = "dbe_whole_row";
class KeyColumnsOnly {
public:
    explicit KeyColumnsOnly(bool only);
    ~KeyColumnsOnly();
    KeyColumnsOnly(const KeyColumnsOnly &) = delete;
    KeyColumnsOnly &operator=(const KeyColumnsOnly &) = delete;

private:
    bool was_;
};

} // namespace dbe::detail
