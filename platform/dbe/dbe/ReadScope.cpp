/*
 * Holds one storage's read transaction for the scope's life: reads are entered on construction and
 * left on destruction, and they pause each time the thread's event loop is about to block.
 */
#include "dbe/ReadScope.h"

#include <QAbstractEventDispatcher>

#include "dbe/Session.h"
#include "dbe/Table.h"
#include "dbe/sqlite/Database.h"

namespace dbe {

TReadScope::TReadScope(const TTable &table)
    : TReadScope(!table.Active() || table.isTextTable() ? nullptr
                                                        : &table.Session().databaseFor(table.DatabaseName()))
{
}

TReadScope::TReadScope(detail::Database *db) : db_(db)
{
    if (!db_)
        return;
    db_->enterReads();
    if (QAbstractEventDispatcher *events = QAbstractEventDispatcher::instance()) {
        detail::Database *db = db_;
        waiting_ =
            QObject::connect(events, &QAbstractEventDispatcher::aboutToBlock, [db] { db->pauseReads(); });
    }
}

TReadScope::~TReadScope()
{
    // Disconnected first, so the event loop cannot pause reads of this storage after the scope has
    // left them.
    QObject::disconnect(waiting_);
    if (db_)
        db_->leaveReads();
}

} // namespace dbe
