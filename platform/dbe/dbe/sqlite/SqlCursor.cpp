#include <algorithm>
#include <cstring>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <utility>

#include <sqlite3.h>

#include <QHash>

#include "dbe/Errors.h"
#include "dbe/detail/Cursor.h"
#include "dbe/detail/TextCollation.h"
#include "dbe/filter/SqlFilter.h"
#include "dbe/lock/TableLocks.h"
#include "dbe/sqlite/Database.h"
#include "dbe/sqlite/RowFeed.h"
#include "dbe/sqlite/StoredRow.h"

namespace dbe::detail {

namespace {

struct Bind {
    QVariant value;
    FieldType type;
};

enum class Cmp { Gt, Ge, Lt, Le };

// A text column read row after row, decoded only where its bytes differ from the row before's:
// the rows of one vehicle mostly follow each other.
class RepeatedText {
public:
    // Reads the column's text; false when it is the text of the row before (`text` holds it still).
    bool read(sqlite3_stmt *s, int column)
    {
        const char *p = reinterpret_cast<const char *>(sqlite3_column_text(s, column));
        const auto size = static_cast<size_t>(sqlite3_column_bytes(s, column));
        if (kept_ && bytes_.size() == size && std::memcmp(bytes_.data(), p, size) == 0)
            return false;
        bytes_.assign(p, size); // kept in place: no allocation a row
        text = QString::fromUtf8(p, static_cast<qsizetype>(size));
        kept_ = true;
        return true;
    }
    // The row's value was no text: the next text is decoded whatever it is.
    void forget() { kept_ = false; }

    QString text;

private:
    std::string bytes_;
    bool kept_ = false;
};

// The row a statement stands on, read column by column only as far as a
// filter asks (column 0 is the row identity, field n is column n).
class StatementView : public filter::RecordAccessor {
public:
    // columns: statement column of each field (index fieldNo - 1), -1 when the
    // statement does not select it; null: field n is column n.
    StatementView(const TableDef &def, sqlite3_stmt *stmt, const std::vector<int> *columns = nullptr)
        : def_(def), stmt_(stmt), columns_(columns)
    {
    }
    int fieldCount() const override { return static_cast<int>(def_.fields.size()); }
    int fieldNumber(const QString &name) const override
    {
        for (int i = 0; i < def_.fields.size(); ++i)
            if (sameName(def_.fields[i].name, name))
                return i + 1;
        return 0;
    }
    QString fieldName(int fieldNo) const override
    {
        return fieldNo >= 1 && fieldNo <= def_.fields.size() ? def_.fields[fieldNo - 1].name : QString();
    }
    FieldType fieldType(int fieldNo) const override
    {
        return fieldNo >= 1 && fieldNo <= def_.fields.size() ? def_.fields[fieldNo - 1].type
                                                             : FieldType::String;
    }
    QVariant value(int fieldNo) const override
    {
        const int c = column(fieldNo);
        return c < 0 ? QVariant() : columnValue(stmt_, c, fieldType(fieldNo));
    }
    bool isBlank(int fieldNo) const override
    {
        const int c = column(fieldNo);
        if (c < 0)
            return true;
        const int t = sqlite3_column_type(stmt_, c);
        return t == SQLITE_NULL || (t == SQLITE_TEXT && sqlite3_column_bytes(stmt_, c) == 0);
    }
    // The first field a filter asked for that the statement does not select.
    mutable int missing = 0;

private:
    int column(int fieldNo) const
    {
        if (!columns_)
            return fieldNo;
        if (fieldNo < 1 || fieldNo > static_cast<int>(columns_->size()))
            return -1;
        const int c = (*columns_)[fieldNo - 1];
        if (c < 0 && missing == 0)
            missing = fieldNo;
        return c;
    }

    const TableDef &def_;
    sqlite3_stmt *stmt_;
    const std::vector<int> *columns_;
};

class SqlCursor : public Cursor {
public:
    SqlCursor(Database &db, std::shared_ptr<TableInfo> info, QString lockTable)
        : db_(db), info_(std::move(info)), lockTable_(std::move(lockTable)), columns_(info_->quotedColumns)
    {
        setOrder(QStringList());
    }

    const TableDef &def() const override { return info_->def; }
    QString driverName() const override { return QStringLiteral("PARADOX"); }
    bool readOnly() const override { return db_.readOnly(); }
    QString readOnlyText() const override { return db_.readOnlyText(info_->def.name); }
    quint64 version() override
    {
        db_.checkExternalChanges();
        return localVersion();
    }
    quint64 localVersion() const override { return db_.changeCount() * 1000003ULL + filterEpoch_; }

    std::unique_ptr<Cursor> clone() const override
    {
        auto c = std::make_unique<SqlCursor>(db_, info_, lockTable_);
        c->setOrder(orderFields_);
        c->setRange(range_);
        c->predicate_ = predicate_;
        c->filterText_ = filterText_;
        c->trees_ = trees_;
        return c;
    }

    void setOrder(const QStringList &fields) override
    {
        // A master move sets the same order again: nothing to rebuild.
        if (orderBuilt_ && fields == orderAskedFor_)
            return;
        if (orderBuilt_ && fields.size() == orderFields_.size()) {
            bool same = true;
            for (int i = 0; i < fields.size() && same; ++i)
                same = fields[i].compare(orderFields_[i], Qt::CaseInsensitive) == 0;
            if (same) {
                orderAskedFor_ = fields;
                return;
            }
        }
        orderBuilt_ = false; // until it is built
        const QString key = fields.join(QLatin1Char(';')).toLower();
        auto built = info_->orders.value(key);
        if (!built)
            built = buildOrder(fields);
        orderFields_ = built->fields;
        keyColumns_ = built->keyColumns;
        info_->orders.insert(key, built);
        orderBuilt_ = true;
        orderAskedFor_ = fields;
        rebuildBase();
    }

    std::shared_ptr<const TableInfo::Order> buildOrder(const QStringList &fields)
    {
        orderFields_.clear();
        keyColumns_.clear();
        for (const QString &f : fields) {
            const int i = info_->fieldIndex(f);
            if (i < 0)
                engineError(ErrorCode::FieldNotFound, QStringLiteral("Feld '%1' nicht gefunden").arg(f));
            orderFields_ << info_->def.fields[i].name;
            keyColumns_.push_back(i);
        }
        QStringList indexCols = orderFields_;
        for (const QString &p : info_->def.primaryKey) {
            const int i = info_->fieldIndex(p);
            if (i >= 0 && std::find(keyColumns_.begin(), keyColumns_.end(), i) == keyColumns_.end()) {
                keyColumns_.push_back(i);
                indexCols << info_->def.fields[i].name;
            }
        }
        if (!indexCols.isEmpty())
            db_.ensureIndex(*info_, indexCols);
        auto order = std::make_shared<TableInfo::Order>();
        order->fields = orderFields_;
        order->keyColumns = keyColumns_;
        return order;
    }

    void setRange(const KeyRange &range) override
    {
        if (range.active == range_.active && range.low == range_.low && range.high == range_.high &&
            range.lowExclusive == range_.lowExclusive && range.highExclusive == range_.highExclusive)
            return; // the view stays as it is
        // A master move: the same condition with other values, so only the values bound change.
        if (baseEpoch_ == filterEpoch_ && samePointShape(range_, range)) {
            range_ = range;
            const int n = std::min<int>(range.low.size(), static_cast<int>(keyColumns_.size()));
            size_t b = 0;
            for (int i = 0; i < n; ++i)
                if (!isBlank(range.low[i]))
                    baseBinds_[b++].value = range.low[i];
            rebuildBase();
            baseEpoch_ = filterEpoch_;
            return;
        }
        range_ = range;
        rebuildBase();
    }

    // Two point ranges whose condition reads the same (blank values say IS NULL, others bind).
    bool samePointShape(const KeyRange &a, const KeyRange &b) const
    {
        auto point = [](const KeyRange &r) {
            return r.active && r.low == r.high && !r.lowExclusive && !r.highExclusive;
        };
        if (!point(a) || !point(b) || a.low.size() != b.low.size())
            return false;
        const int n = std::min<int>(a.low.size(), static_cast<int>(keyColumns_.size()));
        for (int i = 0; i < n; ++i)
            if (isBlank(a.low[i]) != isBlank(b.low[i]))
                return false;
        return true;
    }

    bool first(Record &out) override
    {
        noticeOtherWriters();
        if (std::exchange(prefetched_, false) && pageChange_ == db_.changeCount() &&
            pageEpoch_ == filterEpoch_) {
            if (page_.empty())
                return false;
            hint_ = 0;
            out = page_[0];
            return true;
        }
        return fillPage(true, nullptr, QString(), {}, out);
    }

    // A table just opened reads only the row it shows (most are not walked, and a grid reads its
    // rows itself); the page a walk needs follows at its first step.
    bool openFirst(Record &out) override { return fillPage(true, nullptr, QString(), {}, out, 1); }

    void prefetchFirst(std::vector<Database *> &held) override
    {
        if (std::find(held.begin(), held.end(), &db_) == held.end()) {
            db_.enterReads();
            held.push_back(&db_);
        }
        // A detail nobody walked past its first row since the last move reads only that row; the
        // page a walk needs follows at its first step.
        Record r;
        fillPage(true, nullptr, QString(), {}, r, walked_ ? kPage : 1);
        prefetched_ = true;
        walked_ = false;
    }

    bool last(Record &out) override
    {
        noticeOtherWriters();
        return fillPage(false, nullptr, QString(), {}, out);
    }

    // A walk from either end of a whole table (or a range of it) whose first key column is text the
    // storage's index serves asks whether another workstation wrote since: a text in another spelling
    // may need the collation. (The rows of one master record are asked at every move of the master;
    // whatever they read is checked, see fillPage.)
    void noticeOtherWriters()
    {
        if (fixed_ == 0 && leadAsked_.field >= 0 && leadSets_ != 0)
            db_.checkExternalChanges();
    }

    bool next(const Record &from, Record &out) override
    {
        walked_ = true;
        const int i = pageIndex(from);
        if (i >= 0 && i + 1 < static_cast<int>(page_.size())) {
            hint_ = i + 1;
            out = page_[hint_];
            return true;
        }
        if (i >= 0 && i + 1 == static_cast<int>(page_.size()) && pageAtEnd_ && pageForward_)
            return false;
        return fillPage(true, &from, QString(), {}, out);
    }

    bool prior(const Record &from, Record &out) override
    {
        const int i = pageIndex(from);
        if (i > 0) {
            hint_ = i - 1;
            out = page_[hint_];
            return true;
        }
        if (i == 0 && pageAtEnd_ && !pageForward_)
            return false;
        return fillPage(false, &from, QString(), {}, out);
    }

    bool seek(const QVariantList &key, bool nearest, Record &out) override
    {
        // The rows from a key on in the order as it compares with other workstations' texts: the
        // row a nearest key finds need not be among those read after it.
        if (nearest)
            db_.checkExternalChanges();
        for (int attempt = 0;; ++attempt) {
            syncBase(); // the key's condition compares as the view's order does
            QString cond;
            std::vector<Bind> binds;
            const int n = std::min<int>(key.size(), static_cast<int>(orderFields_.size()));
            if (nearest) {
                cond = tupleCond(n, key, Cmp::Ge, binds, true);
            } else {
                QStringList parts;
                for (int i = 0; i < n; ++i)
                    parts << eqCond(i, key[i], binds);
                cond = parts.join(QStringLiteral(" AND "));
            }
            const quint64 forgotten = leadForgotten_;
            const bool found = fillPage(true, nullptr, cond, binds, out);
            if (forgotten == leadForgotten_ || attempt > 0)
                return found;
        }
    }

    bool fetch(qint64 rowId, Record &out) override
    {
        if (fetchSql_.isEmpty())
            fetchSql_ =
                QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(info_->selectList, info_->sqlName);
        sqlite3_stmt *s = db_.prepare(fetchSql_);
        sqlite3_bind_int64(s, 1, rowId);
        const bool found = sqlite3_step(s) == SQLITE_ROW;
        if (found)
            read(s, out);
        sqlite3_reset(s);
        return found;
    }

    bool visible(const Record &record) override
    {
        if (range_.active) {
            const QVariantList key = keyOf(record);
            if (!inBound(key, range_.low, range_.lowExclusive, true) ||
                !inBound(key, range_.high, range_.highExclusive, false))
                return false;
        }
        return accepts(record);
    }

    int count() override
    {
        db_.checkExternalChanges();
        if (!checkInCpp()) {
            sqlite3_stmt *s = db_.prepare(
                QStringLiteral("SELECT count(*) FROM %1%2").arg(info_->sqlName, where(QString())));
            bindAll(s, baseBinds_, 1);
            int n = 0;
            if (sqlite3_step(s) == SQLITE_ROW)
                n = sqlite3_column_int(s, 0);
            sqlite3_reset(s);
            return n;
        }
        if (!predicate_)
            return countSelected();
        int n = 0;
        scanAll(
            [&](sqlite3_stmt *s) {
                if (rowAccepted(s))
                    ++n;
                return true;
            },
            false); // counting needs no order: the storage may read the table straight
        return n;
    }

    // Counting under filter texts and trees reads only the fields they use:
    // the fields are learnt as the filters ask for them (a field not read yet
    // restarts the count with it), and the storage reads the table straight.
    int countSelected()
    {
        if (usedFieldsEpoch_ != filterEpoch_) {
            usedFields_.clear();
            usedFieldsEpoch_ = filterEpoch_;
        }
        for (;;) {
            QStringList cols{QStringLiteral("rowid")};
            std::vector<int> columnOf(info_->def.fields.size(), -1);
            for (int f : usedFields_) {
                columnOf[f - 1] = static_cast<int>(cols.size());
                cols << quoteIdent(info_->def.fields[f - 1].name);
            }
            sqlite3_stmt *s =
                db_.prepare(QStringLiteral("SELECT %1 FROM %2%3")
                                .arg(cols.join(QStringLiteral(", ")), info_->sqlName, where(QString())));
            bindAll(s, baseBinds_, 1);
            const StatementView view(info_->def, s, &columnOf);
            int n = 0;
            try {
                while (sqlite3_step(s) == SQLITE_ROW) {
                    const bool ok = acceptsView(view);
                    if (view.missing)
                        break;
                    n += ok ? 1 : 0;
                }
            } catch (...) {
                sqlite3_reset(s);
                throw;
            }
            sqlite3_reset(s);
            if (!view.missing)
                return n;
            usedFields_.push_back(view.missing);
        }
    }

    int position(const Record &record) override
    {
        // The rows below it are counted, not read: another workstation's rows must count in the
        // order as it compares now.
        db_.checkExternalChanges();
        if (!checkInCpp()) {
            std::vector<Bind> binds = baseBinds_;
            const QString cond =
                tupleCond(static_cast<int>(keyColumns_.size()) + 1, fullKey(record), Cmp::Lt, binds);
            sqlite3_stmt *s =
                db_.prepare(QStringLiteral("SELECT count(*) FROM %1%2").arg(info_->sqlName, where(cond)));
            bindAll(s, binds, 1);
            int n = 0;
            if (sqlite3_step(s) == SQLITE_ROW)
                n = sqlite3_column_int(s, 0);
            sqlite3_reset(s);
            return n + 1;
        }
        int n = 0, found = 0;
        scanAll([&](sqlite3_stmt *s) {
            if (rowAccepted(s))
                ++n;
            if (sqlite3_column_int64(s, 0) == record.rowId) {
                found = n;
                return false;
            }
            return true;
        });
        return found;
    }

    void rowsAt(int recNo, int n, std::vector<Record> &out) override
    {
        out.clear();
        if (recNo < 1 || n <= 0)
            return;
        // The rows before recNo are passed unread: the order must know other workstations' texts.
        db_.checkExternalChanges();
        // A row that shows the order's plain comparison out of date has the rows read again.
        for (int attempt = 0; !checkInCpp(); ++attempt) {
            sqlite3_stmt *s =
                db_.prepare(QStringLiteral("SELECT %1 FROM %2%3 ORDER BY %4 LIMIT ? OFFSET ?")
                                .arg(info_->selectList, info_->sqlName, where(QString()), orderAsc_));
            int i = bindAll(s, baseBinds_, 1);
            sqlite3_bind_int(s, i++, n);
            sqlite3_bind_int(s, i, recNo - 1);
            bool outside = false;
            while (sqlite3_step(s) == SQLITE_ROW) {
                out.emplace_back();
                read(s, out.back());
                outside = outside || outsideLeadSets(out.back());
            }
            sqlite3_reset(s);
            if (!outside || attempt > 0)
                return;
            forgetLeadSets();
            out.clear();
        }
        int k = 0;
        Record r;
        scanAll([&](sqlite3_stmt *s) {
            bool wasRead = false;
            if (!rowAccepted(s, r, wasRead))
                return true;
            if (++k >= recNo) {
                if (!wasRead)
                    read(s, r);
                out.push_back(std::move(r));
            }
            return static_cast<int>(out.size()) < n;
        });
    }

    bool locate(const std::vector<int> &fields, const QVariantList &values,
                const std::function<bool(const Record &)> &compare, Record &out) override
    {
        // The first match in the order as it compares with other workstations' texts.
        db_.checkExternalChanges();
        const bool inCpp = checkInCpp();
        QString cond;
        std::vector<Bind> binds = baseBinds_;
        if (!compare) {
            QStringList parts;
            for (size_t i = 0; i < fields.size(); ++i) {
                const FieldDef &f = info_->def.fields[fields[i]];
                if (isBlank(values.value(static_cast<int>(i)))) {
                    parts << quoteIdent(f.name) + QStringLiteral(" IS NULL");
                } else {
                    parts << quoteIdent(f.name) + QStringLiteral(" = ?");
                    binds.push_back({values.value(static_cast<int>(i)), f.type});
                }
            }
            cond = parts.join(QStringLiteral(" AND "));
        }
        sqlite3_stmt *s = db_.prepare(QStringLiteral("SELECT %1 FROM %2%3 ORDER BY %4")
                                          .arg(info_->selectList, info_->sqlName, where(cond), orderAsc_));
        bindAll(s, binds, 1);
        bool found = false;
        Record r;
        while (sqlite3_step(s) == SQLITE_ROW) {
            read(s, r);
            if ((!compare || compare(r)) && (!inCpp || accepts(r))) {
                out = r;
                found = true;
                break;
            }
        }
        sqlite3_reset(s);
        return found;
    }

    void insert(Record &record) override
    {
        WriteScope w(*this);
        for (int i = 0; i < info_->def.fields.size(); ++i) {
            if (info_->def.fields[i].type == FieldType::AutoInc && isBlank(record.values.value(i))) {
                // The next number is the highest plus one: an index makes that a probe, not a scan.
                db_.ensureIndex(*info_, {info_->def.fields[i].name});
                sqlite3_stmt *s =
                    db_.prepare(QStringLiteral("SELECT coalesce(max(%1), 0) + 1 FROM %2")
                                    .arg(quoteIdent(info_->def.fields[i].name), info_->sqlName));
                if (sqlite3_step(s) == SQLITE_ROW)
                    record.values[i] = sqlite3_column_int(s, 0);
                sqlite3_reset(s);
            }
        }
        checkUnique(record, 0);
        sqlite3_stmt *s = insertStatement_;
        if (s) {
            // Only the fields with a value are bound below: the others are null as cleared.
            sqlite3_reset(s);
            sqlite3_clear_bindings(s);
        } else {
            QStringList marks;
            for (int i = 0; i < columns_.size(); ++i)
                marks << QStringLiteral("?");
            s = insertStatement_ = db_.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                                   .arg(info_->sqlName, columns_.join(QStringLiteral(", ")),
                                                        marks.join(QStringLiteral(", "))));
        }
        bindInsert(s, record.values);
        if (db_.stepRowWrite(*info_, s, record.values) != SQLITE_DONE) {
            sqlite3_reset(s);
            db_.raise(info_->def.name);
        }
        sqlite3_reset(s);
        record.rowId = sqlite3_last_insert_rowid(db_.handle());
        w.done();
    }

    // The insert's values bound: a text as UTF-8 from a buffer the cursor keeps, which the storage
    // reads at the step instead of copying it at the bind (the next insert clears the bindings
    // before it changes the buffers); every other value as bindValue binds it.
    void bindInsert(sqlite3_stmt *s, const QList<QVariant> &values)
    {
        const QList<FieldDef> &defs = std::as_const(info_->def).fields;
        const qsizetype n = std::min(values.size(), defs.size());
        if (insertTexts_.size() < static_cast<size_t>(n))
            insertTexts_.resize(static_cast<size_t>(n));
        for (qsizetype i = 0; i < n; ++i) {
            const QVariant &value = values[i];
            if (!value.isValid() || value.isNull())
                continue;
            const FieldType type = defs[i].type;
            if ((type != FieldType::String && type != FieldType::Memo) ||
                value.typeId() != QMetaType::QString) {
                bindValue(s, static_cast<int>(i) + 1, value, type);
                continue;
            }
            std::string &utf8 = insertTexts_[static_cast<size_t>(i)];
            textToUtf8(*static_cast<const QString *>(value.constData()), utf8);
            sqlite3_bind_text(s, static_cast<int>(i) + 1, utf8.data(), static_cast<int>(utf8.size()),
                              SQLITE_STATIC);
        }
    }

    void update(const Record &record) override
    {
        WriteScope w(*this);
        writeUpdate(record);
        w.done();
    }

    RowClaim claimRow(qint64 rowId) override
    {
        if (db_.readOnly())
            return {};
        RowClaim claim;
        claim.lock = lockRow(rowId);
        // Asked after the lock is had: a commit from then on shows, one before it is in what Edit reads.
        claim.externalCommits = db_.externalCommits();
        claim.claimed = true;
        return claim;
    }

    void updateClaimed(const Record &record, const Record &readAtClaim, const RowClaim &claim) override
    {
        if (!claim.claimed) {
            update(record);
            return;
        }
        WriteScope w(*this);
        // Only another workstation can have changed the row behind the claim (this process's own
        // cursors share it): when none has committed since, nothing needs comparing.
        if (db_.externalCommits() != claim.externalCommits) {
            Record stored;
            if (!fetch(record.rowId, stored))
                engineError(ErrorCode::RecordNotFound,
                            QStringLiteral("Tabelle %1: Der Datensatz wurde inzwischen an einem anderen "
                                           "Arbeitsplatz gelöscht. Ihre Eingaben sind nicht gespeichert; mit "
                                           "Abbrechen werden sie verworfen.")
                                .arg(info_->def.name));
            for (int i = 0; i < info_->def.fields.size(); ++i)
                if (stored.values.value(i) != readAtClaim.values.value(i))
                    engineError(
                        ErrorCode::RecordChanged,
                        QStringLiteral("Tabelle %1: Der Datensatz wurde inzwischen an einem anderen "
                                       "Arbeitsplatz geändert. Ihre Eingaben sind nicht gespeichert; mit "
                                       "Abbrechen wird der gespeicherte Stand neu gelesen.")
                            .arg(info_->def.name));
        }
        writeUpdate(record);
        w.done();
    }

    void remove(qint64 rowId) override
    {
        lock::LockHandle claim = lockRow(rowId);
        WriteScope w(*this);
        sqlite3_stmt *s = db_.prepare(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(info_->sqlName));
        sqlite3_bind_int64(s, 1, rowId);
        if (sqlite3_step(s) != SQLITE_DONE) {
            sqlite3_reset(s);
            db_.raise(info_->def.name);
        }
        sqlite3_reset(s);
        w.done();
        db_.keepForTransaction(claim);
    }

    void empty() override
    {
        WriteScope w(*this);
        db_.exec(QStringLiteral("DELETE FROM %1").arg(info_->sqlName));
        w.done();
    }

private:
    // The record lock of a row, or the refusal naming the table.
    lock::LockHandle lockRow(qint64 rowId)
    {
        try {
            return db_.locks()->lockRecord(info_->def.name, rowId);
        } catch (const lock::LockError &e) {
            engineError(e.reason() == lock::LockError::Reason::ReadOnly   ? ErrorCode::ReadOnly
                        : e.reason() == lock::LockError::Reason::LockFile ? ErrorCode::General
                                                                          : ErrorCode::Locked,
                        e.message());
        }
    }

    // The UPDATE of a stored row, inside a write scope.
    void writeUpdate(const Record &record)
    {
        checkUnique(record, record.rowId);
        if (updateSql_.isEmpty()) {
            QStringList sets;
            for (const QString &c : std::as_const(columns_))
                sets << c + QStringLiteral(" = ?");
            updateSql_ = QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                             .arg(info_->sqlName, sets.join(QStringLiteral(", ")));
        }
        sqlite3_stmt *s = db_.prepare(updateSql_);
        int i = 0;
        for (; i < info_->def.fields.size(); ++i)
            bindValue(s, i + 1, record.values.value(i), info_->def.fields[i].type);
        sqlite3_bind_int64(s, i + 1, record.rowId);
        if (db_.stepRowWrite(*info_, s, record.values) != SQLITE_DONE) {
            sqlite3_reset(s);
            db_.raise(info_->def.name);
        }
        const bool changed = sqlite3_changes(db_.handle()) > 0;
        sqlite3_reset(s);
        if (!changed)
            engineError(ErrorCode::RecordNotFound, Msg::RecordNotFound);
    }

    // A write: the lock between processes, then one storage transaction
    // (inside an explicit transaction when one is open), committed at the end.
    struct WriteScope {
        SqlCursor &c;
        lock::LockHandle handle;
        bool ok = false;
        explicit WriteScope(SqlCursor &cursor) : c(cursor)
        {
            if (c.db_.readOnly())
                engineError(ErrorCode::ReadOnly, c.readOnlyText());
            if (!c.db_.holdsTransactionWrite(c.lockTable_)) {
                try {
                    handle = c.db_.locks()->beginWrite(c.lockTable_);
                } catch (const lock::LockError &e) {
                    engineError(ErrorCode::Locked, e.message());
                }
                if (c.db_.inTransaction())
                    c.db_.keepTransactionWrite(c.lockTable_, std::move(handle));
            }
            c.db_.beginWrite(c.info_->def.name);
        }
        void done()
        {
            c.db_.endWrite(true, c.info_->def.name);
            ok = true;
            c.db_.noteChange();
        }
        ~WriteScope()
        {
            if (!ok) {
                try {
                    c.db_.endWrite(false);
                } catch (...) {
                }
            }
        }
    };

    // Adds up the fields over the visible rows, reading only them (and the row identity, when
    // lastRowId asks for the last row's) unless the filters must see the rows in C++.
    void addUp(const std::vector<int> &fields, bool inOrder, TFieldTotals &out, qint64 *lastRowId)
    {
        out = TFieldTotals();
        out.sums.assign(fields.size(), 0.0);
        out.amounts.assign(fields.size(), base::Currency());
        auto add = [&](sqlite3_stmt *s, int column, bool byField) {
            addRow(out, s, fields, column, byField);
            if (lastRowId)
                *lastRowId = sqlite3_column_int64(s, 0);
        };
        db_.checkExternalChanges();
        if (checkInCpp()) {
            scanAll(
                [&](sqlite3_stmt *s) {
                    if (rowAccepted(s))
                        add(s, 1, true);
                    return true;
                },
                inOrder);
            return;
        }
        // Only the fields asked for leave the storage. A walk asks the same at every record: the
        // statement's text is kept while the view stays.
        TotalsSql &kept = totalsSql_;
        if (kept.sql.isEmpty() || kept.where != baseWhere_ || kept.order != orderAsc_ ||
            kept.fields != fields || kept.inOrder != inOrder || kept.rowId != (lastRowId != nullptr)) {
            QStringList cols;
            if (lastRowId)
                cols << QStringLiteral("rowid");
            for (int f : fields)
                cols << quoteIdent(info_->def.fields[f].name);
            if (cols.isEmpty())
                cols << QStringLiteral("1");
            kept = {baseWhere_,
                    orderAsc_,
                    fields,
                    inOrder,
                    lastRowId != nullptr,
                    QStringLiteral("SELECT %1 FROM %2%3%4")
                        .arg(cols.join(QStringLiteral(", ")), info_->sqlName, where(QString()),
                             inOrder ? QStringLiteral(" ORDER BY ") + orderAsc_ : QString())};
        }
        sqlite3_stmt *s = db_.prepare(kept.sql);
        bindAll(s, baseBinds_, 1);
        while (sqlite3_step(s) == SQLITE_ROW)
            add(s, lastRowId ? 1 : 0, false);
        sqlite3_reset(s);
    }

    // One row of a statement into the totals. column: the statement column of the first field;
    // byField: field n is column n + 1.
    void addRow(TFieldTotals &out, sqlite3_stmt *s, const std::vector<int> &fields, int column,
                bool byField) const
    {
        ++out.count;
        for (size_t i = 0; i < fields.size(); ++i) {
            const int c = byField ? fields[i] + 1 : column + static_cast<int>(i);
            const double v = numberAt(s, c, info_->def.fields[fields[i]].type);
            out.sums[i] += v;
            out.amounts[i] += v;
        }
    }

    int removeRange(const KeyRange &range) override
    {
        // The range's own condition, in the collation throughout: the view's range and what its
        // order may compare as stored play no part in it.
        std::vector<Bind> binds;
        const auto view = std::pair(fixed_, leadSets_);
        fixed_ = 0;
        leadSets_ = 0;
        const QString cond = rangeWhere(range, binds);
        std::tie(fixed_, leadSets_) = view;
        if (cond.isEmpty())
            engineError(
                ErrorCode::General,
                QStringLiteral("Tabelle %1: kein Bereich zum Löschen angegeben").arg(info_->def.name));
        WriteScope w(*this);
        // Every row that goes is claimed first: none another workstation edits goes.
        std::vector<lock::LockHandle> claims;
        sqlite3_stmt *rows =
            db_.prepare(QStringLiteral("SELECT rowid FROM %1 WHERE %2").arg(info_->sqlName, cond));
        bindAll(rows, binds, 1);
        int rc;
        while ((rc = sqlite3_step(rows)) == SQLITE_ROW) {
            const qint64 rowId = sqlite3_column_int64(rows, 0);
            try {
                claims.push_back(lockRow(rowId));
            } catch (...) {
                sqlite3_reset(rows);
                throw;
            }
        }
        sqlite3_reset(rows);
        if (rc != SQLITE_DONE)
            db_.raise(info_->def.name);
        sqlite3_stmt *s = db_.prepare(QStringLiteral("DELETE FROM %1 WHERE %2").arg(info_->sqlName, cond));
        bindAll(s, binds, 1);
        if (sqlite3_step(s) != SQLITE_DONE) {
            sqlite3_reset(s);
            db_.raise(info_->def.name);
        }
        sqlite3_reset(s);
        const int n = sqlite3_changes(db_.handle());
        w.done();
        for (lock::LockHandle &claim : claims)
            db_.keepForTransaction(claim);
        return n;
    }

    // One statement over the table as it is stored: no index walk, no page restarts.
    void scan(const std::function<bool(const Record &)> &fn) override
    {
        db_.checkExternalChanges();
        const bool inCpp = checkInCpp();
        Record r;
        scanAll(
            [&](sqlite3_stmt *s) {
                bool wasRead = false;
                if (inCpp && !rowAccepted(s, r, wasRead))
                    return true;
                if (!wasRead)
                    read(s, r);
                return fn(r);
            },
            false);
    }

    void totals(const std::vector<int> &fields, bool inOrder, TFieldTotals &out) override
    {
        addUp(fields, inOrder, out, nullptr);
    }

    // The totals as totals() reads them, run by run of the key's value; only the key and the fields
    // asked for leave the storage.
    std::vector<std::pair<QVariant, TFieldTotals>> totalsBy(int keyField,
                                                            const std::vector<int> &fields) override
    {
        KeyedTotals keyed(fields.size());
        const FieldType keyType = info_->def.fields[keyField].type;
        // keyColumn: the statement column of the key.
        auto add = [&](sqlite3_stmt *s, int keyColumn, int column, bool byField) {
            addRow(keyed.of(columnValue(s, keyColumn, keyType)), s, fields, column, byField);
        };
        db_.checkExternalChanges();
        if (checkInCpp()) {
            scanAll([&](sqlite3_stmt *s) {
                if (rowAccepted(s))
                    add(s, keyField + 1, 1, true);
                return true;
            });
            return keyed.take();
        }
        if (auto stored = totalsByAsStored(keyField, fields))
            return std::move(*stored);
        QStringList cols{quoteIdent(info_->def.fields[keyField].name)};
        for (int f : fields)
            cols << quoteIdent(info_->def.fields[f].name);
        sqlite3_stmt *s = db_.prepare(
            QStringLiteral("SELECT %1 FROM %2%3 ORDER BY %4")
                .arg(cols.join(QStringLiteral(", ")), info_->sqlName, where(QString()), orderAsc_));
        bindAll(s, baseBinds_, 1);
        while (sqlite3_step(s) == SQLITE_ROW)
            add(s, 0, 1, false);
        sqlite3_reset(s);
        return keyed.take();
    }

    // One statement that reads only the fields asked for, unless the filters must see the rows in
    // C++; ordered as the view is only when asked to be.
    void readFields(const std::vector<int> &fields, bool inOrder,
                    const std::function<bool(const std::vector<QVariant> &)> &fn) override
    {
        readFieldsIf(fields, inOrder, nullptr, fn);
    }

    // A row accept refuses leaves its other fields undecoded (and the texts kept from the rows before
    // as they were).
    void readFieldsIf(const std::vector<int> &fields, bool inOrder,
                      const std::function<bool(const QVariant &)> &accept,
                      const std::function<bool(const std::vector<QVariant> &)> &fn) override
    {
        std::vector<QVariant> values(fields.size());
        std::vector<RepeatedText> texts(fields.size());
        const auto pick = [&](sqlite3_stmt *s, int column, bool byField) {
            for (size_t i = 0; i < fields.size(); ++i) {
                const int c = byField ? fields[i] + 1 : column + static_cast<int>(i);
                const FieldType type = info_->def.fields[fields[i]].type;
                if ((type == FieldType::String || type == FieldType::Memo) &&
                    sqlite3_column_type(s, c) == SQLITE_TEXT) {
                    if (texts[i].read(s, c))
                        values[i] = blankAsNull(texts[i].text);
                } else {
                    texts[i].forget();
                    values[i] = blankAsNull(columnValue(s, c, type));
                }
                if (i == 0 && accept && !accept(values[0]))
                    return true;
            }
            return fn(values);
        };
        readColumns(fields, inOrder, pick);
    }

    void readTextAndNumbers(int textField, const std::vector<int> &numberFields, bool inOrder,
                            const std::function<bool(const QString &, const double *)> &fn) override
    {
        std::vector<int> fields{textField};
        fields.insert(fields.end(), numberFields.begin(), numberFields.end());
        std::vector<FieldType> types;
        for (int f : numberFields)
            types.push_back(info_->def.fields[f].type);
        std::vector<double> numbers(numberFields.size());
        const FieldType textType = info_->def.fields[textField].type;
        const bool storedAsText = textType == FieldType::String || textType == FieldType::Memo;
        RepeatedText repeated;
        QString text;
        readColumns(fields, inOrder, [&](sqlite3_stmt *s, int column, bool byField) {
            const int c = byField ? textField + 1 : column;
            if (storedAsText && sqlite3_column_type(s, c) == SQLITE_TEXT) {
                if (repeated.read(s, c))
                    text = repeated.text;
            } else {
                repeated.forget();
                text = blankAsNull(columnValue(s, c, textType)).toString();
            }
            for (size_t i = 0; i < numbers.size(); ++i)
                numbers[i] =
                    numberAt(s, byField ? numberFields[i] + 1 : column + 1 + static_cast<int>(i), types[i]);
            return fn(text, numbers.data());
        });
    }

    // Every visible row with the fields asked for, in one statement that reads only them unless the
    // filters must see the rows in C++: pick gets the statement and where the fields stand (from
    // `column` on, or field n as column n + 1 when byField); it returns false to stop.
    template <class Pick> void readColumns(const std::vector<int> &fields, bool inOrder, const Pick &pick)
    {
        db_.checkExternalChanges();
        if (checkInCpp()) {
            scanAll([&](sqlite3_stmt *s) { return !rowAccepted(s) || pick(s, 1, true); }, inOrder);
            return;
        }
        QStringList cols;
        for (int f : fields)
            cols << quoteIdent(info_->def.fields[f].name);
        if (cols.isEmpty())
            cols << QStringLiteral("1");
        sqlite3_stmt *s =
            db_.prepare(QStringLiteral("SELECT %1 FROM %2%3%4")
                            .arg(cols.join(QStringLiteral(", ")), info_->sqlName, where(QString()),
                                 inOrder ? QStringLiteral(" ORDER BY ") + orderAsc_ : QString()));
        bindAll(s, baseBinds_, 1);
        try {
            while (sqlite3_step(s) == SQLITE_ROW)
                if (!pick(s, 0, false))
                    break;
        } catch (...) {
            sqlite3_reset(s);
            throw;
        }
        sqlite3_reset(s);
    }

    // The storage keeps each value once, unless the filters must see the rows in C++.
    QVariantList distinctValues(int field) override
    {
        DistinctValues distinct;
        const FieldType type = info_->def.fields[field].type;
        db_.checkExternalChanges();
        syncWhere(); // a set needs no order
        if (checkInCpp_) {
            scanAll(
                [&](sqlite3_stmt *s) {
                    if (rowAccepted(s))
                        distinct.add(columnValue(s, field + 1, type));
                    return true;
                },
                false);
            return distinct.take();
        }
        sqlite3_stmt *s = db_.prepare(
            QStringLiteral("SELECT DISTINCT %1 FROM %2%3")
                .arg(quoteIdent(info_->def.fields[field].name), info_->sqlName, where(QString())));
        bindAll(s, baseBinds_, 1);
        while (sqlite3_step(s) == SQLITE_ROW)
            distinct.add(columnValue(s, 0, type));
        sqlite3_reset(s);
        return distinct.take();
    }

    // One stored value of an order column, compared as the order's statement compares it: blank
    // first, then numbers, texts (in the layer's collation when the field is a text), blobs.
    struct StoredValue {
        int type = SQLITE_NULL;
        sqlite3_int64 integer = 0;
        double number = 0;
        std::string bytes;

        void read(sqlite3_stmt *s, int column) { read(StatementRow{s}, column); }
        template <class Row> void read(const Row &row, int column)
        {
            type = row.type(column);
            if (type == SQLITE_INTEGER) {
                integer = row.int64(column);
                number = static_cast<double>(integer);
            } else if (type == SQLITE_FLOAT) {
                number = row.number(column);
            } else if (type == SQLITE_TEXT || type == SQLITE_BLOB) {
                const void *p =
                    type == SQLITE_TEXT ? static_cast<const void *>(row.text(column)) : row.blob(column);
                bytes.assign(static_cast<const char *>(p), static_cast<size_t>(row.bytes(column)));
            }
        }
        // The same stored value as the row's column (type and bytes).
        template <class Row> bool sameAs(const Row &row, int column) const
        {
            const int t = row.type(column);
            if (t != type)
                return false;
            if (t == SQLITE_INTEGER)
                return row.int64(column) == integer;
            if (t == SQLITE_FLOAT)
                return row.number(column) == number;
            if (t == SQLITE_NULL)
                return true;
            const void *p = t == SQLITE_TEXT ? static_cast<const void *>(row.text(column)) : row.blob(column);
            const int n = row.bytes(column);
            return static_cast<size_t>(n) == bytes.size() && (n == 0 || std::memcmp(p, bytes.data(), n) == 0);
        }
        void bind(sqlite3_stmt *s, int index) const
        {
            if (type == SQLITE_INTEGER)
                sqlite3_bind_int64(s, index, integer);
            else if (type == SQLITE_FLOAT)
                sqlite3_bind_double(s, index, number);
            else if (type == SQLITE_TEXT)
                sqlite3_bind_text(s, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
            else if (type == SQLITE_BLOB)
                sqlite3_bind_blob(s, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
            else
                sqlite3_bind_null(s, index);
        }
        static int rank(int type)
        {
            switch (type) {
            case SQLITE_NULL:
                return 0;
            case SQLITE_INTEGER:
            case SQLITE_FLOAT:
                return 1;
            case SQLITE_TEXT:
                return 2;
            default:
                return 3;
            }
        }
        // Three-way comparison of two stored values (type, number, bytes).
        static int compareRaw(int ta, sqlite3_int64 ia, double na, const char *pa, size_t la, int tb,
                              sqlite3_int64 ib, double nb, const char *pb, size_t lb, bool collated)
        {
            const int ra = rank(ta), rb = rank(tb);
            if (ra != rb)
                return ra < rb ? -1 : 1;
            if (ra == 1) {
                if (ta == SQLITE_INTEGER && tb == SQLITE_INTEGER)
                    return ia < ib ? -1 : ia > ib ? 1 : 0;
                return na < nb ? -1 : na > nb ? 1 : 0;
            }
            if (ra < 2)
                return 0;
            // Equal only as the same bytes, in the collation too.
            if (la == lb && (la == 0 || std::memcmp(pa, pb, la) == 0))
                return 0;
            if (ra == 2 && collated)
                return compareTextUtf8(pa, static_cast<int>(la), pb, static_cast<int>(lb));
            const int c = std::memcmp(pa, pb, std::min(la, lb));
            if (c != 0)
                return c < 0 ? -1 : 1;
            return la < lb ? -1 : 1;
        }
        static int compare(const StoredValue &a, const StoredValue &b, bool collated)
        {
            return compareRaw(a.type, a.integer, a.number, a.bytes.data(), a.bytes.size(), b.type, b.integer,
                              b.number, b.bytes.data(), b.bytes.size(), collated);
        }
        // This value against the row's column, read in place.
        template <class Row> int compareWith(const Row &row, int column, bool collated) const
        {
            const int t = row.type(column);
            sqlite3_int64 i = 0;
            double n = 0;
            const char *p = nullptr;
            size_t l = 0;
            if (t == SQLITE_INTEGER) {
                i = row.int64(column);
                n = static_cast<double>(i);
            } else if (t == SQLITE_FLOAT) {
                n = row.number(column);
            } else if (t == SQLITE_TEXT || t == SQLITE_BLOB) {
                p = t == SQLITE_TEXT ? row.text(column) : static_cast<const char *>(row.blob(column));
                l = static_cast<size_t>(row.bytes(column));
            }
            return compareRaw(type, integer, number, bytes.data(), bytes.size(), t, i, n, p, l, collated);
        }
    };
    // A row's place in the order: its key columns, then its identity.
    struct OrderKey {
        std::vector<StoredValue> values;
        qint64 rowId = 0;
    };
    int compareOrderKeys(const OrderKey &a, const OrderKey &b) const
    {
        for (size_t k = 0; k < a.values.size(); ++k)
            if (const int c = StoredValue::compare(a.values[k], b.values[k], isText(static_cast<int>(k))))
                return c;
        return a.rowId < b.rowId ? -1 : a.rowId > b.rowId ? 1 : 0;
    }

    // One read of the rows as stored through a row feed: `sql` selects the feed's function with the
    // view's condition (`where`), its first parameter the feed, the view's values next, then `past`
    // where given (a row id bound). The storage's failure is returned, onRow's exception raised.
    int feedRows(sqlite3 *db, const QString &sql, std::optional<qint64> past,
                 const std::function<void(sqlite3_value **)> &onRow)
    {
        RowFeed feed;
        feed.onRow = [&onRow](sqlite3_value **values, int) { onRow(values); };
        // This connection's statements come from its cache; the side reader's are made for the read.
        const bool own = db == db_.handle();
        sqlite3_stmt *s = nullptr;
        if (own) {
            s = db_.prepare(sql);
        } else {
            const QByteArray utf8 = sql.toUtf8();
            if (const int rc =
                    sqlite3_prepare_v2(db, utf8.constData(), static_cast<int>(utf8.size()), &s, nullptr);
                rc != SQLITE_OK)
                return rc;
        }
        bindRowFeed(s, 1, &feed);
        const int next = bindAll(s, baseBinds_, 2);
        if (past)
            sqlite3_bind_int64(s, next, *past);
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        }
        if (own)
            sqlite3_reset(s);
        else
            sqlite3_finalize(s);
        if (feed.error)
            std::rethrow_exception(feed.error);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    // A table of at least Database::splitScanRows row ids read as stored in two halves at once: the rows up
    // to the middle row id by this connection, the rest by the side reader on a thread of its own. Both read
    // the same state of the storage: this connection holds its read lock from before the side reader begins
    // until both are done, and no workstation commits under a read lock. Where the side reader fails (another
    // workstation is about to commit, say), this connection reads its half after its own, under the same
    // lock. onRow(half, values) gets every row; false when nothing was read (a smaller table, a write of this
    // connection's own under way, which the side reader would not see, or one processor only): the caller
    // reads the table in one.
    template <class OnRow> bool feedHalvesAtOnce(const QString &feedSql, const OnRow &onRow)
    {
        sqlite3 *db = db_.handle();
        if (std::thread::hardware_concurrency() < 2 || sqlite3_txn_state(db, "main") == SQLITE_TXN_WRITE)
            return false;
        sqlite3_stmt *hold =
            db_.prepare(QStringLiteral("SELECT (SELECT min(rowid) FROM %1), (SELECT max(rowid) FROM %1)")
                            .arg(info_->sqlName));
        struct Release {
            sqlite3_stmt *s;
            ~Release() { sqlite3_reset(s); }
        } release{hold};
        if (sqlite3_step(hold) != SQLITE_ROW || sqlite3_column_type(hold, 0) != SQLITE_INTEGER)
            return false;
        const qint64 low = sqlite3_column_int64(hold, 0), high = sqlite3_column_int64(hold, 1);
        sqlite3 *side = high - low + 1 >= Database::splitScanRows ? db_.sideReader() : nullptr;
        if (!side)
            return false;
        const qint64 middle = low + (high - low) / 2;
        const QString firstHalf = feedSql + where(QStringLiteral("rowid <= ?"));
        const QString secondHalf = feedSql + where(QStringLiteral("rowid > ?"));
        int sideRc = SQLITE_OK;
        std::exception_ptr sideError;
        {
            std::thread reader([&] {
                try {
                    sideRc = feedRows(side, secondHalf, middle, [&](sqlite3_value **v) { onRow(1, v); });
                } catch (...) {
                    sideError = std::current_exception();
                }
            });
            struct Join {
                std::thread &t;
                ~Join() { t.join(); }
            } join{reader};
            if (feedRows(db, firstHalf, middle, [&](sqlite3_value **v) { onRow(0, v); }) != SQLITE_OK)
                db_.raise(info_->def.name);
        }
        if (sideError)
            std::rethrow_exception(sideError);
        if (sideRc != SQLITE_OK) {
            onRow(1, nullptr); // what the side reader found is dropped
            if (feedRows(db, secondHalf, middle, [&](sqlite3_value **v) { onRow(1, v); }) != SQLITE_OK)
                db_.raise(info_->def.name);
        }
        return true;
    }

    // totalsBy read as the rows are stored, with one statement and no sorting: each row's place in
    // the order is compared with the last row met of its key value, so that the rows of a value
    // met in the order are added as the ordered read adds them; a value whose rows are stored out
    // of the order is added up again by a read of its own rows in the order. The values are then
    // put in the order of their first rows. Nothing (the caller reads in order) when the rows of
    // such a value cannot be read again exactly.
    std::optional<std::vector<std::pair<QVariant, TFieldTotals>>>
    totalsByAsStored(int keyField, const std::vector<int> &fields)
    {
        const int keys = static_cast<int>(keyColumns_.size());
        const QList<FieldDef> &defs = std::as_const(info_->def).fields;
        // The key is read once when the order begins with it (the usual case: rows grouped by it).
        const bool keyLeads = keys > 0 && keyColumns_[0] == keyField;
        QStringList cols{QStringLiteral("rowid")};
        if (!keyLeads)
            cols << quoteIdent(defs[keyField].name);
        const int orderColumn = static_cast<int>(cols.size()), fieldColumn = orderColumn + keys;
        const int keyColumn = keyLeads ? orderColumn : 1;
        std::vector<char> textKey; // isText of each key column, asked once
        for (int k = 0; k < keys; ++k) {
            cols << colName(k);
            textKey.push_back(isText(k));
        }
        for (int f : fields)
            cols << quoteIdent(defs[f].name);
        const FieldType keyType = defs[keyField].type;
        std::vector<FieldType> types;
        bool allReal = true; // every field is read as a double (no integer or yes/no column)
        for (int f : fields) {
            const FieldType t = defs[f].type;
            types.push_back(t);
            allReal = allReal && t != FieldType::SmallInt && t != FieldType::Integer &&
                      t != FieldType::AutoInc && t != FieldType::Boolean;
        }
        // addRow with the fields' types looked up once and the running totals at hand.
        const auto addValue = [](double v, double &sum, base::Currency &amount) {
            sum += v;
            amount += v;
        };
        const auto add = [&types, allReal, &addValue](TFieldTotals &out, const auto &row, int column) {
            ++out.count;
            double *sums = out.sums.data();
            base::Currency *amounts = out.amounts.data();
            const size_t n = types.size();
            if (allReal) {
                for (size_t i = 0; i < n; ++i)
                    addValue(row.number(column + static_cast<int>(i)), sums[i], amounts[i]);
                return;
            }
            const FieldType *type = types.data();
            for (size_t i = 0; i < n; ++i)
                addValue(numberAt(row, column + static_cast<int>(i), type[i]), sums[i], amounts[i]);
        };

        struct Run {
            QVariant key;
            QString name;       // the key as storedKey spells it
            StoredValue stored; // the key as stored, for reading the run again
            TFieldTotals totals;
            OrderKey first, last;
            bool outOfOrder = false;
            bool lastKeyStored = true; // last's leading value is `stored` (keyLeads)
            int known = 0;             // last's values held: its first `known` order columns
        };
        // What one read of rows as stored found: its runs in the order met.
        struct Part {
            std::vector<Run> runs;
            QHash<QString, size_t> index;
            size_t current = 0; // the run of the row before, while the next has the same stored key
            int depth = 0;      // order columns kept of each row (see onRow)
        };
        auto readKey = [&](const auto &row, OrderKey &k) {
            k.values.resize(static_cast<size_t>(keys));
            for (int i = 0; i < keys; ++i)
                k.values[static_cast<size_t>(i)].read(row, orderColumn + i);
            k.rowId = row.int64(0);
        };
        const auto onRow = [&](Part &part, const auto &row) {
            std::vector<Run> &runs = part.runs;
            size_t &current = part.current;
            int &depth = part.depth;
            const bool sameStored = !runs.empty() && runs[current].stored.sameAs(row, keyColumn);
            if (!sameStored) {
                const QVariant key = blankAsNull(rowValue(row, keyColumn, keyType));
                QString name = storedKey(key);
                const auto it = part.index.constFind(name);
                if (it != part.index.cend()) {
                    current = *it;
                } else {
                    current = runs.size();
                    part.index.insert(name, current);
                    Run r;
                    r.key = key;
                    r.name = std::move(name);
                    r.stored.read(row, keyColumn);
                    r.totals.sums.assign(fields.size(), 0.0);
                    r.totals.amounts.assign(fields.size(), base::Currency());
                    readKey(row, r.first);
                    r.last = r.first;
                    r.known = keys;
                    runs.push_back(std::move(r));
                    add(runs.back().totals, row, fieldColumn);
                    return;
                }
            }
            Run &r = runs[current];
            if (!r.outOfOrder) {
                // The row's place against the run's last row, its key read where it differs only.
                // A leading key stored as the last row's is equal without a look. Of a row's order
                // columns only the first `depth` are kept: a row equal to the run's last in all it
                // holds cannot be placed, and its run is read again in the order (depth grows).
                int c = 0, k = keyLeads && sameStored && r.lastKeyStored ? 1 : 0;
                for (; k < keys && c == 0; ++k) {
                    if (k == r.known)
                        break;
                    c = r.last.values[static_cast<size_t>(k)].compareWith(
                        row, orderColumn + k, textKey[static_cast<size_t>(k)] != 0);
                }
                if (c == 0 && k < keys) {
                    r.outOfOrder = true;
                    depth = std::max(depth, k + 1);
                } else {
                    const qint64 rowId = row.int64(0);
                    if (c == 0)
                        c = r.last.rowId < rowId ? -1 : r.last.rowId > rowId ? 1 : 0;
                    if (c > 0)
                        r.outOfOrder = true;
                    k = std::max(0, k - 1);
                    if (k == 0)
                        r.lastKeyStored = sameStored;
                    // Columns before k are the last row's already; k decided.
                    r.known = std::min(keys, std::max(depth, k + 1));
                    for (; k < r.known; ++k)
                        r.last.values[static_cast<size_t>(k)].read(row, orderColumn + k);
                    r.last.rowId = rowId;
                }
            }
            add(r.totals, row, fieldColumn);
        };
        // The rows are handed over from inside the storage's loop (one call for the read, not a step
        // and a column call per value). A large table is read in two halves of its row ids at once,
        // the second by a connection of its own on another thread.
        const QString feedSql =
            QStringLiteral("SELECT %1(?, %2) FROM %3")
                .arg(QLatin1String(kRowFeedFunction), cols.join(QStringLiteral(", ")), info_->sqlName);
        const auto newPart = [&] {
            Part p;
            p.depth = std::min(keys, 1);
            return p;
        };
        std::vector<Part> parts(2, newPart());
        const bool halves = feedHalvesAtOnce(feedSql, [&](int half, sqlite3_value **values) {
            Part &p = parts[static_cast<size_t>(half)];
            if (values)
                onRow(p, FedRow{values});
            else
                p = newPart();
        });
        if (!halves) {
            parts.resize(1);
            if (feedRows(db_.handle(), feedSql + where(QString()), std::nullopt,
                         [&](sqlite3_value **values) { onRow(parts[0], FedRow{values}); }) != SQLITE_OK)
                db_.raise(info_->def.name);
        }
        // The halves joined: a value met in both is read again in the order, as one out of order.
        std::vector<Run> runs = std::move(parts[0].runs);
        for (size_t h = 1; h < parts.size(); ++h) {
            for (Run &r : parts[h].runs) {
                const auto it = parts[0].index.constFind(r.name);
                if (it == parts[0].index.cend()) {
                    runs.push_back(std::move(r));
                    continue;
                }
                Run &met = runs[*it];
                met.outOfOrder = true;
                met.totals.count += r.totals.count;
            }
        }
        int rc;
        // Values whose rows are stored out of the order: their rows again, in the order.
        sqlite3_stmt *again = nullptr;
        for (Run &r : runs) {
            if (!r.outOfOrder)
                continue;
            if (!again) {
                QStringList ordered{QStringLiteral("rowid")};
                for (int k = 0; k < keys; ++k)
                    ordered << colName(k);
                for (int f : fields)
                    ordered << quoteIdent(info_->def.fields[f].name);
                again = db_.prepare(
                    QStringLiteral("SELECT %1 FROM %2%3 ORDER BY %4")
                        .arg(ordered.join(QStringLiteral(", ")), info_->sqlName,
                             where(quoteIdent(info_->def.fields[keyField].name) + QStringLiteral(" IS ?")),
                             orderAsc_));
            }
            const int count = r.totals.count;
            r.totals.count = 0;
            r.totals.sums.assign(fields.size(), 0.0);
            r.totals.amounts.assign(fields.size(), base::Currency());
            r.stored.bind(again, bindAll(again, baseBinds_, 1));
            while ((rc = sqlite3_step(again)) == SQLITE_ROW) {
                if (r.totals.count == 0) {
                    // The statement's columns shift by one against the first read (no key column).
                    r.first.rowId = sqlite3_column_int64(again, 0);
                    r.first.values.resize(static_cast<size_t>(keys));
                    for (int i = 0; i < keys; ++i)
                        r.first.values[static_cast<size_t>(i)].read(again, 1 + i);
                }
                add(r.totals, StatementRow{again}, 1 + keys);
            }
            sqlite3_reset(again);
            if (rc != SQLITE_DONE)
                db_.raise(info_->def.name);
            if (r.totals.count != count)
                return std::nullopt; // the value's rows are not the rows read as stored
        }

        // In the order of their first rows.
        const auto before = [this](const Run &a, const Run &b) {
            return compareOrderKeys(a.first, b.first) < 0;
        };
        if (!std::is_sorted(runs.begin(), runs.end(), before))
            std::sort(runs.begin(), runs.end(), before);
        std::vector<std::pair<QVariant, TFieldTotals>> out;
        out.reserve(runs.size());
        for (Run &r : runs)
            out.emplace_back(std::move(r.key), std::move(r.totals));
        return out;
    }

    // The totals as totals() reads them, with the identity of the last row, then that row in full.
    bool totalsToLast(const std::vector<int> &fields, TFieldTotals &out, Record &lastRow) override
    {
        // Both reads in one read transaction, unless a record filter (a caller's code) runs.
        struct Reads {
            Database *db;
            ~Reads()
            {
                if (db)
                    db->leaveReads();
            }
        } reads{predicate_ ? nullptr : &db_};
        if (reads.db)
            reads.db->enterReads();
        qint64 lastRowId = 0;
        addUp(fields, true, out, &lastRowId);
        if (out.count == 0)
            return false;
        if (!fetch(lastRowId, lastRow))
            return last(lastRow); // gone meanwhile (another workstation): the last row there is now
        // The cursor stands on the last row: nothing after it, the rows before it read when asked.
        page_.assign(1, lastRow);
        prefetched_ = false;
        pageForward_ = true;
        pageAtEnd_ = true;
        pageChange_ = db_.changeCount();
        pageEpoch_ = filterEpoch_;
        hint_ = 0;
        return true;
    }

    // Unique keys where blank equals blank (the storage's own unique indexes
    // would let blanks repeat): one query per key, its text kept per pattern
    // of blank key fields.
    void buildUniqueKeys()
    {
        if (!uniqueKeysBuilt_) {
            QList<QStringList> keys;
            if (!info_->def.primaryKey.isEmpty())
                keys << info_->def.primaryKey;
            for (const IndexDef &ix : info_->def.indexes)
                if (ix.options & (ixUnique | ixPrimary))
                    keys << ix.fields;
            for (const QStringList &k : keys) {
                std::vector<int> cols;
                for (const QString &f : k)
                    if (const int i = info_->fieldIndex(f); i >= 0)
                        cols.push_back(i);
                if (!cols.empty() && cols.size() <= 32)
                    uniqueKeys_.push_back(std::move(cols));
            }
            uniqueKeysBuilt_ = true;
        }
    }

    static quint64 blankMask(const Record &record, const std::vector<int> &cols)
    {
        quint64 blanks = 0;
        for (size_t j = 0; j < cols.size(); ++j)
            if (isBlank(record.values.value(cols[j])))
                blanks |= 1ULL << j;
        return blanks;
    }

    void checkUnique(const Record &record, qint64 self)
    {
        buildUniqueKeys();
        for (size_t k = 0; k < uniqueKeys_.size(); ++k) {
            const std::vector<int> &cols = uniqueKeys_[k];
            const quint64 blanks = blankMask(record, cols);
            // Every parameter is bound below: a reset is all a kept statement needs.
            sqlite3_stmt *&s = uniqueStatements_[(static_cast<quint64>(k) << 32) | blanks];
            if (s) {
                sqlite3_reset(s);
            } else {
                QStringList parts;
                for (size_t j = 0; j < cols.size(); ++j)
                    parts << quoteIdent(info_->def.fields[cols[j]].name) +
                                 (blanks & (1ULL << j) ? QStringLiteral(" IS NULL") : QStringLiteral(" = ?"));
                s = db_.prepare(QStringLiteral("SELECT 1 FROM %1 WHERE %2 AND rowid <> ? LIMIT 1")
                                    .arg(info_->sqlName, parts.join(QStringLiteral(" AND "))));
            }
            int n = 1;
            for (size_t j = 0; j < cols.size(); ++j)
                if (!(blanks & (1ULL << j)))
                    bindValue(s, n++, record.values.value(cols[j]), info_->def.fields[cols[j]].type);
            sqlite3_bind_int64(s, n, self);
            const bool dup = sqlite3_step(s) == SQLITE_ROW;
            sqlite3_reset(s);
            if (dup)
                engineError(ErrorCode::KeyViolation, Msg::KeyViolation);
        }
    }

    // A field's value as a total counts it, read straight from the statement (totalValue of
    // columnValue without the variant): the storage reads blank as 0.
    static double numberAt(sqlite3_stmt *s, int column, FieldType type)
    {
        return numberAt(StatementRow{s}, column, type);
    }
    template <class Row> static double numberAt(const Row &row, int column, FieldType type)
    {
        switch (type) {
        case FieldType::SmallInt:
        case FieldType::Integer:
        case FieldType::AutoInc:
            return row.integer(column);
        case FieldType::Boolean:
            return row.integer(column) != 0 ? 1.0 : 0.0;
        default:
            return row.number(column);
        }
    }

    QString colName(int keyIndex) const
    {
        if (keyIndex >= static_cast<int>(keyColumns_.size()))
            return QStringLiteral("rowid");
        return quoteIdent(info_->def.fields[keyColumns_[keyIndex]].name);
    }
    bool isText(int keyIndex) const
    {
        const FieldType type = colType(keyIndex);
        return type == FieldType::String || type == FieldType::Memo;
    }
    // The column as the order compares it (with `value`, when given): text in the layer's collation,
    // unless the storage's plain comparison gives the same (see syncBase), so that its index serves.
    QString orderedName(int keyIndex, const QVariant *value = nullptr) const
    {
        if (!isText(keyIndex) || keyIndex < fixed_ ||
            (keyIndex == fixed_ && leadSets_ != 0 &&
             (!value || isBlank(*value) || (plainOrderSets(value->toString()) & leadSets_) != 0)))
            return colName(keyIndex);
        return colName(keyIndex) + QStringLiteral(" COLLATE ") + QLatin1String(kTextCollation);
    }
    FieldType colType(int keyIndex) const
    {
        if (keyIndex >= static_cast<int>(keyColumns_.size()))
            return FieldType::Integer;
        return info_->def.fields[keyColumns_[keyIndex]].type;
    }

    QString eqCond(int k, const QVariant &v, std::vector<Bind> &binds) const
    {
        if (isBlank(v))
            return colName(k) + QStringLiteral(" IS NULL");
        binds.push_back({v, colType(k)});
        return colName(k) + QStringLiteral(" = ?");
    }

    // Tuple comparison of the first n key columns with values (blank
    // smallest), text in the layer's collation. With hint (Gt/Ge, Le/Lt), a redundant bound on the
    // first column lets the storage seek in its index (a number's); a Lt/Le hint leaves out the
    // rows whose first column is blank, which the caller reads separately.
    QString tupleCond(int n, const QVariantList &vals, Cmp op, std::vector<Bind> &binds,
                      bool hint = false) const
    {
        QStringList terms;
        std::vector<Bind> all;
        for (int i = 0; i < n; ++i) {
            QStringList t;
            std::vector<Bind> tb;
            for (int j = 0; j < i; ++j)
                t << eqCond(j, vals.value(j), tb);
            const QVariant v = vals.value(i);
            if (op == Cmp::Gt || op == Cmp::Ge) {
                if (isBlank(v)) {
                    t << colName(i) + QStringLiteral(" IS NOT NULL");
                } else {
                    t << orderedName(i, &v) + QStringLiteral(" > ?");
                    tb.push_back({v, colType(i)});
                }
            } else {
                if (isBlank(v))
                    continue; // nothing lies below blank
                t << QStringLiteral("(%1 < ? OR %2 IS NULL)").arg(orderedName(i, &v), colName(i));
                tb.push_back({v, colType(i)});
            }
            terms << QLatin1Char('(') + t.join(QStringLiteral(" AND ")) + QLatin1Char(')');
            all.insert(all.end(), tb.begin(), tb.end());
        }
        if (op == Cmp::Ge || op == Cmp::Le) {
            QStringList t;
            for (int j = 0; j < n; ++j)
                t << eqCond(j, vals.value(j), all);
            terms << QLatin1Char('(') +
                         (t.isEmpty() ? QStringLiteral("1") : t.join(QStringLiteral(" AND "))) +
                         QLatin1Char(')');
        }
        QString cond = terms.isEmpty()
                           ? QStringLiteral("0")
                           : QLatin1Char('(') + terms.join(QStringLiteral(" OR ")) + QLatin1Char(')');
        if (hint && n > 0 && !isBlank(vals.value(0))) {
            const bool up = op == Cmp::Gt || op == Cmp::Ge;
            const QVariant first = vals.value(0);
            const QString firstName = orderedName(0, &first);
            cond = firstName + (up ? QStringLiteral(" >= ? AND ") : QStringLiteral(" <= ? AND ")) + cond;
            // A key in another spelling than the column's texts is compared in the collation; a bound
            // in their spelling still lets the index seek near it.
            const QString bound =
                up && fixed_ == 0 && leadSets_ != 0 && firstName != colName(0)
                    ? plainLowerBound(first.toString(), leadSets_ & PlainUpper ? PlainUpper : PlainLower)
                    : QString();
            if (!bound.isEmpty()) {
                cond = colName(0) + QStringLiteral(" >= ? AND ") + cond;
                binds.push_back({bound, colType(0)});
            }
            binds.push_back({vals.value(0), colType(0)});
        }
        binds.insert(binds.end(), all.begin(), all.end());
        return cond;
    }

    QVariantList fullKey(const Record &r) const
    {
        QVariantList k = keyOf(r);
        k << r.rowId;
        return k;
    }

    // The condition of a key range on the order's leading fields (empty: no range).
    QString rangeWhere(const KeyRange &range, std::vector<Bind> &binds) const
    {
        QStringList parts;
        if (range.active) {
            const bool point = range.low == range.high && !range.lowExclusive && !range.highExclusive;
            const int nl = std::min<int>(range.low.size(), static_cast<int>(keyColumns_.size()));
            const int nh = std::min<int>(range.high.size(), static_cast<int>(keyColumns_.size()));
            if (point) {
                for (int i = 0; i < nl; ++i)
                    parts << eqCond(i, range.low[i], binds);
            } else {
                if (nl > 0)
                    parts << tupleCond(nl, range.low, range.lowExclusive ? Cmp::Gt : Cmp::Ge, binds);
                if (nh > 0)
                    parts << tupleCond(nh, range.high, range.highExclusive ? Cmp::Lt : Cmp::Le, binds);
            }
        }
        return parts.join(QStringLiteral(" AND "));
    }

    void rebuildBase()
    {
        filtersChanged();
        page_.clear();
    }

    // The condition every statement of the view carries: the range, and the filter texts and trees
    // said in SQL. What SQL cannot say exactly, and a record filter, the rows still pass in C++.
    void syncBase()
    {
        // How the key columns compare in the storage: leading columns a point range holds to one
        // value, and a first free column whose texts the storage's index reads in the layer's
        // order, compare as stored (the index serves the order); the rest in the collation.
        fixed_ = 0;
        if (range_.active && range_.low == range_.high && !range_.lowExclusive && !range_.highExclusive)
            fixed_ = std::min<int>(range_.low.size(), static_cast<int>(keyColumns_.size()));
        unsigned leadSets = PlainUpper | PlainLower;
        if (fixed_ < static_cast<int>(keyColumns_.size()) && isText(fixed_)) {
            // Under a point range only the rows it holds are ordered (a vehicle's rows): their texts
            // alone are read, not every text of the table (a month table holds 36 rows a vehicle).
            const LeadAsked asked{keyColumns_[fixed_], db_.changeCount(),
                                  fixed_ > 0 ? range_.low.mid(0, fixed_) : QVariantList()};
            leadSets = asked == leadAsked_ ? leadSets_
                       : fixed_ > 0        ? rangeTextSets()
                                           : db_.plainTextOrder(*info_, asked.field, true);
            leadAsked_ = asked;
        } else {
            leadAsked_ = {};
        }
        if (baseEpoch_ == filterEpoch_ && leadSets == leadSets_)
            return;
        leadSets_ = leadSets;
        QStringList asc, desc;
        for (int k = 0; k < static_cast<int>(keyColumns_.size()); ++k) {
            asc << orderedName(k);
            desc << orderedName(k) + QStringLiteral(" DESC");
        }
        asc << QStringLiteral("rowid");
        desc << QStringLiteral("rowid DESC");
        orderAsc_ = asc.join(QStringLiteral(", "));
        orderDesc_ = desc.join(QStringLiteral(", "));
        // A text key column in the collation cannot be read from the storage's index: ordered by it,
        // a statement would sort every run of rows equal in the columns before it (mostly one row
        // each). Pages are read in the order of those columns then, and their runs sorted here.
        groupKeys_ = 0;
        for (int k = fixed_; k < static_cast<int>(keyColumns_.size()); ++k)
            if (orderedName(k) != colName(k)) {
                groupKeys_ = k > fixed_ ? k : 0;
                break;
            }
        groupAsc_ = QStringList(asc.mid(0, groupKeys_)).join(QStringLiteral(", "));
        groupDesc_ = QStringList(desc.mid(0, groupKeys_)).join(QStringLiteral(", "));
        buildWhere();
        baseEpoch_ = filterEpoch_;
    }

    // syncBase for a statement that reads the view in no order: without a range (whose bounds
    // compare in the order) the condition does not depend on how the key texts compare, so that is
    // not decided for it. A view synced whole already stays as syncBase keeps it.
    void syncWhere()
    {
        if (range_.active || baseEpoch_ == filterEpoch_) {
            syncBase();
            return;
        }
        if (whereEpoch_ == filterEpoch_)
            return;
        buildWhere();
        whereEpoch_ = filterEpoch_;
    }

    // The range and the filters as the base condition (baseWhere_, baseBinds_, checkInCpp_).
    void buildWhere()
    {
        baseBinds_.clear();
        QStringList parts;
        if (const QString range = rangeWhere(range_, baseBinds_); !range.isEmpty())
            parts << range;
        filter::SqlCondition filters;
        if (filterText_)
            filter::conjoin(filters, filter::toSql(*filterText_, info_->def, columns_));
        for (const TreeFilter &t : trees_)
            if (t.active)
                filter::conjoin(filters, filter::toSql(t.tree, info_->def, columns_));
        if (!filters.sql.isEmpty()) {
            parts << filters.sql;
            for (const QVariant &v : std::as_const(filters.values))
                baseBinds_.push_back(
                    {v, v.typeId() == QMetaType::QString ? FieldType::String : FieldType::Float});
        }
        checkInCpp_ = predicate_ || !filters.exact;
        baseWhere_ = parts.join(QStringLiteral(" AND "));
    }

    // Whether the rows the storage selects must still pass the filters in C++.
    bool checkInCpp()
    {
        syncBase();
        return checkInCpp_;
    }

    QString where(const QString &extra) const
    {
        QStringList p;
        if (!baseWhere_.isEmpty())
            p << baseWhere_;
        if (!extra.isEmpty())
            p << extra;
        return p.isEmpty() ? QString() : QStringLiteral(" WHERE ") + p.join(QStringLiteral(" AND "));
    }

    int bindAll(sqlite3_stmt *s, const std::vector<Bind> &binds, int first) const
    {
        int i = first;
        for (const Bind &b : binds)
            bindValue(s, i++, b.value, b.type);
        return i;
    }

    void read(sqlite3_stmt *s, Record &r) const
    {
        const int n = static_cast<int>(info_->def.fields.size());
        r.rowId = sqlite3_column_int64(s, 0);
        r.values.resize(n);
        for (int i = 0; i < n; ++i)
            r.values[i] = columnValue(s, i + 1, info_->def.fields[i].type);
    }

    bool inBound(const QVariantList &key, const QVariantList &bound, bool exclusive, bool low) const
    {
        const int n = std::min<int>(bound.size(), key.size());
        int c = 0;
        for (int i = 0; i < n && c == 0; ++i)
            c = compareValues(key[i], bound[i]);
        if (low)
            return exclusive ? c > 0 : c >= 0;
        return exclusive ? c < 0 : c <= 0;
    }

    // Whether the statement's row passes every filter; the row is read in
    // full only when a record filter has to see it.
    bool rowAccepted(sqlite3_stmt *s)
    {
        bool wasRead = false;
        return rowAccepted(s, scratch_, wasRead);
    }
    // The same, the row read into `row` when the record filter saw it (wasRead tells): a caller that
    // hands the accepted row on reads it no second time.
    bool rowAccepted(sqlite3_stmt *s, Record &row, bool &wasRead)
    {
        wasRead = false;
        const StatementView view(info_->def, s);
        if (!acceptsView(view))
            return false;
        if (!predicate_)
            return true;
        read(s, row);
        wasRead = true;
        return predicate_(row);
    }

    void scanAll(const std::function<bool(sqlite3_stmt *)> &fn, bool ordered = true)
    {
        if (ordered)
            syncBase();
        else
            syncWhere();
        sqlite3_stmt *s =
            db_.prepare(QStringLiteral("SELECT %1 FROM %2%3%4")
                            .arg(info_->selectList, info_->sqlName, where(QString()),
                                 ordered ? QStringLiteral(" ORDER BY ") + orderAsc_ : QString()));
        bindAll(s, baseBinds_, 1);
        try {
            while (sqlite3_step(s) == SQLITE_ROW) {
                if (!fn(s))
                    break;
            }
        } catch (...) {
            sqlite3_reset(s);
            throw;
        }
        sqlite3_reset(s);
    }

    // The rows of the view from its start or its end, a page at a time: asked at every move of a
    // master, so the text is kept while the view's condition and order stay.
    sqlite3_stmt *endStatement(bool forward, const QString &order)
    {
        EndSql &kept = forward ? firstSql_ : lastSql_;
        if (kept.stmt && kept.where == baseWhere_ && kept.order == order)
            return db_.again(kept.stmt);
        kept = {baseWhere_, order, nullptr};
        kept.stmt = db_.prepare(QStringLiteral("SELECT %1 FROM %2%3 ORDER BY %4 LIMIT ?")
                                    .arg(info_->selectList, info_->sqlName, where(QString()), order));
        return kept.stmt;
    }

    int pageIndex(const Record &from)
    {
        if (page_.empty() || pageChange_ != db_.changeCount() || pageEpoch_ != filterEpoch_)
            return -1;
        if (hint_ >= 0 && hint_ < static_cast<int>(page_.size()) && page_[hint_].rowId == from.rowId)
            return hint_;
        for (int i = 0; i < static_cast<int>(page_.size()); ++i)
            if (page_[i].rowId == from.rowId)
                return i;
        return -1;
    }

    // The plain-order sets of the first free key column's texts among the rows the point range holds,
    // read through the index the range seeks in.
    unsigned rangeTextSets()
    {
        std::vector<Bind> binds;
        QStringList parts;
        for (int i = 0; i < fixed_; ++i)
            parts << eqCond(i, range_.low.value(i), binds);
        const QString column = colName(fixed_);
        parts << column + QStringLiteral(" IS NOT NULL");
        sqlite3_stmt *s = db_.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                                          .arg(column, info_->sqlName, parts.join(QStringLiteral(" AND "))));
        bindAll(s, binds, 1);
        return db_.plainTextSets(s, info_->def.name);
    }

    // Whether a stored row's text in the first free key column lies outside the sets the view's
    // order was built for: another connection wrote it after this one last looked.
    bool outsideLeadSets(const Record &r) const
    {
        if (leadAsked_.field < 0 || fixed_ >= static_cast<int>(keyColumns_.size()) || !isText(fixed_) ||
            leadSets_ == 0)
            return false;
        const QVariant v = r.values.value(keyColumns_[fixed_]);
        return !isBlank(v) && (plainOrderSets(v.toString()) & leadSets_) != leadSets_;
    }
    // The column is read anew before the next statement orders by it.
    void forgetLeadSets()
    {
        db_.forgetPlainTextOrder(*info_, leadAsked_.field);
        leadAsked_ = {};
        ++leadForgotten_;
    }

    // Whether two rows are equal in the key columns the storage's index orders (groupKeys_).
    bool sameGroup(const Record &a, const Record &b) const
    {
        for (int k = 0; k < groupKeys_; ++k)
            if (compareValues(a.values.value(keyColumns_[k]), b.values.value(keyColumns_[k])) != 0)
                return false;
        return true;
    }
    // Puts each run of rows equal in the indexed key columns into the view's order (the rest of the
    // key in the collation, then the row identity), ascending or descending.
    void sortGroups(std::vector<Record> &rows, bool ascending) const
    {
        auto before = [&](const Record &a, const Record &b) {
            for (size_t k = static_cast<size_t>(groupKeys_); k < keyColumns_.size(); ++k)
                if (const int c =
                        compareValues(a.values.value(keyColumns_[k]), b.values.value(keyColumns_[k])))
                    return ascending ? c < 0 : c > 0;
            return ascending ? a.rowId < b.rowId : a.rowId > b.rowId;
        };
        for (size_t i = 0; i < rows.size();) {
            size_t end = i + 1;
            while (end < rows.size() && sameGroup(rows[i], rows[end]))
                ++end;
            if (end - i > 1)
                std::sort(rows.begin() + static_cast<long>(i), rows.begin() + static_cast<long>(end), before);
            i = end;
        }
    }

    // Reads the next page of visible rows after (forward) or before `from` (or from the start/end),
    // with an extra condition on the first query. A row that shows the order's plain comparison
    // out of date has the page read again in the collation (with an extra condition, the caller
    // builds it anew).
    bool fillPage(bool forward, const Record *from, const QString &extra, std::vector<Bind> extraBinds,
                  Record &out, int firstPage = kPage)
    {
        if (from && outsideLeadSets(*from))
            forgetLeadSets();
        const bool found = readPage(forward, from, extra, extraBinds, out, firstPage);
        for (const Record &r : page_)
            if (outsideLeadSets(r)) {
                forgetLeadSets();
                return extra.isEmpty() ? readPage(forward, from, extra, extraBinds, out, firstPage) : found;
            }
        return found;
    }

    bool readPage(bool forward, const Record *from, const QString &extra, const std::vector<Bind> &extraBinds,
                  Record &out, int firstPage)
    {
        prefetched_ = false;
        const bool inCpp = checkInCpp();
        const bool sameRun = from && pageForward_ == forward && pageIndex(*from) >= 0;
        pageSize_ = sameRun ? std::clamp(pageSize_ * 2, kPage, 512) : firstPage;
        std::vector<Record> rows;
        rows.reserve(static_cast<size_t>(pageSize_));
        Record cursorKey;
        bool haveKey = false;
        if (from) {
            cursorKey = *from;
            haveKey = true;
        }
        bool atEnd = false;
        bool groupTooLarge = false;
        // Takes a row read into the page when the filters accept it; true when the page is full. A
        // full page ends on its last row: the rows read past it belong to the next page, and they
        // say nothing of the end.
        auto take = [&](Record &r) {
            cursorKey = r;
            haveKey = true;
            if (!inCpp || accepts(r))
                rows.push_back(std::move(r));
            return static_cast<int>(rows.size()) >= pageSize_;
        };
        const bool nullPhaseNeeded = !forward;
        bool nullPhase = false;
        while (static_cast<int>(rows.size()) < pageSize_) {
            std::vector<Bind> binds; // after the view's own
            QStringList conds;
            if (!extra.isEmpty()) {
                conds << extra;
                binds.insert(binds.end(), extraBinds.begin(), extraBinds.end());
            }
            if (haveKey) {
                const QVariantList key = fullKey(cursorKey);
                const int n = static_cast<int>(key.size());
                if (forward)
                    conds << tupleCond(n, key, Cmp::Gt, binds, !keyColumns_.empty());
                else if (!nullPhase)
                    conds << tupleCond(n, key, Cmp::Lt, binds, !keyColumns_.empty());
                else
                    conds << colName(0) + QStringLiteral(" IS NULL") << tupleCond(n, key, Cmp::Lt, binds);
            }
            const int want = pageSize_ - static_cast<int>(rows.size());
            const int limit = inCpp ? std::max(want, 64) : want;
            const bool grouped = groupKeys_ > 0 && !groupTooLarge;
            const QString &order =
                grouped ? (forward ? groupAsc_ : groupDesc_) : (forward ? orderAsc_ : orderDesc_);
            sqlite3_stmt *s = conds.isEmpty()
                                  ? endStatement(forward, order)
                                  : db_.prepare(QStringLiteral("SELECT %1 FROM %2%3 ORDER BY %4 LIMIT ?")
                                                    .arg(info_->selectList, info_->sqlName,
                                                         where(conds.join(QStringLiteral(" AND "))), order));
            const int li = bindAll(s, binds, bindAll(s, baseBinds_, 1));
            sqlite3_bind_int(s, li, grouped ? -1 : limit);
            bool more = false; // the statement had rows after those taken
            std::vector<Record> batch;
            try {
                if (grouped) {
                    // At least `limit` rows, then the rest of the last run (a run larger than
                    // kGroupRows is left to the statement's own sort).
                    while (sqlite3_step(s) == SQLITE_ROW) {
                        Record r;
                        read(s, r);
                        if (static_cast<int>(batch.size()) >= limit && !sameGroup(batch.back(), r)) {
                            more = true;
                            break;
                        }
                        if (static_cast<int>(batch.size()) >= limit + kGroupRows) {
                            groupTooLarge = true;
                            break;
                        }
                        batch.push_back(std::move(r));
                    }
                } else {
                    int got = 0;
                    while (sqlite3_step(s) == SQLITE_ROW) {
                        Record r; // a row of its own: the page keeps it, the next is read anew
                        read(s, r);
                        ++got;
                        if (take(r))
                            break;
                    }
                    more = got >= limit;
                }
            } catch (...) {
                sqlite3_reset(s);
                throw;
            }
            sqlite3_reset(s);
            if (groupTooLarge && grouped)
                continue; // read again in the full order
            if (grouped) {
                sortGroups(batch, forward);
                for (Record &r : batch)
                    if (take(r))
                        break;
            }
            if (static_cast<int>(rows.size()) >= pageSize_)
                break;
            if (!more) {
                const bool canNullPhase = nullPhaseNeeded && !nullPhase && haveKey && !keyColumns_.empty() &&
                                          !isBlank(fullKey(cursorKey).value(0));
                if (canNullPhase) {
                    nullPhase = true;
                    continue;
                }
                atEnd = true;
                break;
            }
        }
        if (!forward)
            std::reverse(rows.begin(), rows.end());
        page_ = std::move(rows);
        pageForward_ = forward;
        pageAtEnd_ = atEnd;
        pageChange_ = db_.changeCount();
        pageEpoch_ = filterEpoch_;
        if (page_.empty())
            return false;
        hint_ = forward ? 0 : static_cast<int>(page_.size()) - 1;
        out = page_[hint_];
        return true;
    }

    Database &db_;
    std::shared_ptr<TableInfo> info_;
    QString lockTable_;
    QString orderAsc_, orderDesc_; // ORDER BY lists both ways, rowid last (syncBase)
    // The leading key columns a page is read in when a later one compares in the collation (0: the
    // statement orders by the whole key), and their ORDER BY lists both ways (syncBase).
    int groupKeys_ = 0;
    QString groupAsc_, groupDesc_;
    static constexpr int kGroupRows = 4096; // rows of a run sorted here at most, beyond a page
    int fixed_ = 0;                         // leading key columns a point range holds to one value
    unsigned leadSets_ = 0;                 // plain-order sets of the first free key column's texts
    struct LeadAsked {
        int field = -1;
        quint64 change = 0; // the storage's change count then
        QVariantList range; // the point range's values (fixed_ > 0)
        bool operator==(const LeadAsked &) const = default;
    } leadAsked_;
    quint64 leadForgotten_ = 0; // forgetLeadSets calls
    QStringList columns_;       // quoted column of each field
    QString baseWhere_;
    std::vector<Bind> baseBinds_;
    quint64 baseEpoch_ = ~0ULL;
    quint64 whereEpoch_ = ~0ULL; // the condition alone built for this filter epoch (syncWhere)
    bool checkInCpp_ = false;
    std::vector<Record> page_;
    Record scratch_;
    QString fetchSql_; // a row by its identity
    struct EndSql {
        QString where, order;
        sqlite3_stmt *stmt = nullptr; // the connection's, kept while it lives
    } firstSql_, lastSql_;
    struct TotalsSql {
        QString where, order; // the view's condition and order it was made for
        std::vector<int> fields;
        bool inOrder = false, rowId = false;
        QString sql;
    } totalsSql_;
    std::vector<int> usedFields_; // fields the filters read (1-based)
    quint64 usedFieldsEpoch_ = 0;
    // Statements of the connection (it keeps them while it lives, as long as the cursor).
    sqlite3_stmt *insertStatement_ = nullptr;
    std::vector<std::string> insertTexts_; // the texts bound by the last insert (bindInsert)
    QString updateSql_;
    bool uniqueKeysBuilt_ = false;
    std::vector<std::vector<int>> uniqueKeys_;
    QHash<quint64, sqlite3_stmt *> uniqueStatements_; // by unique key and its blank fields
    bool orderBuilt_ = false;
    QStringList orderAskedFor_; // the fields setOrder was last given
    bool prefetched_ = false;   // page_ holds the first page read ahead
    bool pageForward_ = true;
    bool pageAtEnd_ = false;
    quint64 pageChange_ = 0;
    quint64 pageEpoch_ = 0;
    int hint_ = -1;
    static constexpr int kPage = 16; // rows of a first page; a run of steps doubles it
    int pageSize_ = kPage;
    bool walked_ = true; // a step went past the first row since the last read-ahead for a master
};

} // namespace

std::unique_ptr<Cursor> makeSqlCursor(Database &db, std::shared_ptr<TableInfo> info, const QString &lockTable)
{
    return std::make_unique<SqlCursor>(db, std::move(info), lockTable);
}

} // namespace dbe::detail
