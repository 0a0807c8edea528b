#include "dbe/sqlite/RowFeed.h"

#include <utility>

#include <sqlite3.h>

namespace dbe::detail {

namespace {

constexpr const char *kPointerType = "dbe::detail::RowFeed";

void feedRow(sqlite3_context *context, int count, sqlite3_value **values)
{
    auto *feed = static_cast<RowFeed *>(sqlite3_value_pointer(values[0], kPointerType));
    if (!feed) {
        sqlite3_result_error(context, "dbe_rows: kein Empfänger gebunden", -1);
        return;
    }
    if (feed->error)
        return;
    try {
        feed->onRow(values + 1, count - 1);
    } catch (...) {
        // No exception crosses the storage's own code: the read ends here and the caller raises it.
        feed->error = std::current_exception();
        sqlite3_result_error(context, "dbe_rows: abgebrochen", -1);
    }
}

void feedDone(sqlite3_context *context)
{
    sqlite3_result_null(context);
}

// What the step under way on this thread asked for.
thread_local bool keyColumnsOnly = false;

void wholeRow(sqlite3_context *context, int, sqlite3_value **)
{
    sqlite3_result_int(context, keyColumnsOnly ? 0 : 1);
}

} // namespace

KeyColumnsOnly::KeyColumnsOnly(bool only) : was_(std::exchange(keyColumnsOnly, only)) {}

KeyColumnsOnly::~KeyColumnsOnly()
{
    keyColumnsOnly = was_;
}

void registerRowFeed(sqlite3 *db)
{
    sqlite3_create_function_v2(db, kRowFeedFunction, -1, SQLITE_UTF8 | SQLITE_DIRECTONLY, nullptr, nullptr,
                               &feedRow, &feedDone, nullptr);
    // Not deterministic: asked again for every row, never once for the statement.
    sqlite3_create_function_v2(db, kWholeRowFunction, 0, SQLITE_UTF8 | SQLITE_DIRECTONLY, nullptr, &wholeRow,
                               nullptr, nullptr, nullptr);
}

void bindRowFeed(sqlite3_stmt *statement, int index, RowFeed *feed)
{
    sqlite3_bind_pointer(statement, index, feed, kPointerType, nullptr);
}

} // namespace dbe::detail
