#pragma once

#include <memory>

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include "dbe/Schema.h"

namespace dbe::detail {

class Database;
struct TableInfo;

// The tables of a storage: their definitions as the catalogue table keeps them (read once, then
// kept), the tables made, and the indexes the reading orders need.
class Catalogue {
public:
    explicit Catalogue(Database &db) : db_(db) {}

    // Whether the storage holds a catalogue at all (a read-only storage of none has no tables).
    void setPresent(bool present) { present_ = present; }
    std::shared_ptr<TableInfo> table(const QString &tableName);
    // ifMissing: a table another workstation made in the meantime is kept as it is (a table opened
    // for the first time by two workstations at once); otherwise making an existing table fails.
    void createTable(const TableDef &def, bool ifMissing = false);
    void dropAllRows(const TableInfo &info);
    void ensureIndex(const TableInfo &info, const QStringList &columns);
    void forgetIndexes(const TableInfo &info);

private:
    Database &db_;
    bool present_ = true;
    QHash<QString, std::shared_ptr<TableInfo>> tables_;
    QSet<QString> ensuredIndexes_;
};

} // namespace dbe::detail
