#include "dbe/sqlite/TextMarks.h"

#include <sqlite3.h>

#include <QByteArray>
#include <QStringList>

#include "dbe/detail/TextCollation.h"
#include "dbe/sqlite/Database.h"

namespace dbe::detail {

namespace {

QString literal(const QString &text)
{
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) +
           QLatin1Char('\'');
}

QString fieldKey(const TableInfo &info, int field)
{
    return info.def.fields[field].name.toLower();
}

// The names of the column's two triggers (after an insert, after an update of the column).
QStringList triggerNames(const TableInfo &info, int field)
{
    const QString stem = QStringLiteral("_dbe_textmark$%1$%2$").arg(info.key, fieldKey(info, field));
    return {stem + QLatin1Char('i'), stem + QLatin1Char('u')};
}

void bindText(sqlite3_stmt *s, int index, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    sqlite3_bind_text(s, index, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
}

bool execQuietly(sqlite3 *db, const QString &sql)
{
    return sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

} // namespace

QString TextMarks::outside(const QString &expression, unsigned set)
{
    // The characters of the set written as a class of the storage's pattern match: every character
    // from U+0001 up to 'Z' and from '{' up to U+007F (PlainUpper), up to '@' and from '[' on
    // (PlainLower). A byte of 0x80 and above reads as a character outside either. The control
    // characters stand in the pattern as they are: built at every row, it would cost each write.
    const QString allowed = set == PlainUpper ? QStringLiteral("-Z{-") : QStringLiteral("-@[-");
    return QStringLiteral("(%1 GLOB '*[^%2%3%4]*' OR instr(%1, char(0)) > 0)")
        .arg(expression, QChar(0x01), allowed, QChar(0x7f));
}

bool TextMarks::tablePresent()
{
    if (present_)
        return true;
    sqlite3_stmt *s = db_.prepare(
        QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = '_dbe_textmarks'"));
    present_ = sqlite3_step(s) == SQLITE_ROW;
    sqlite3_reset(s);
    return present_;
}

std::optional<TextMarks::Counts> TextMarks::read(const TableInfo &info, int field)
{
    if (!tablePresent())
        return std::nullopt;
    sqlite3_stmt *s = db_.tryPrepare(QStringLiteral(
        "SELECT upper, lower, (SELECT count(*) FROM sqlite_master WHERE type = 'trigger' AND tbl_name = ?1 "
        "AND name IN (?3, ?4)), upper = upper_read, lower = lower_read FROM _dbe_textmarks WHERE key = ?1 "
        "AND field = ?2"));
    if (!s) {
        present_ = false;
        return std::nullopt;
    }
    const QStringList triggers = triggerNames(info, field);
    bindText(s, 1, info.key);
    bindText(s, 2, fieldKey(info, field));
    bindText(s, 3, triggers[0]);
    bindText(s, 4, triggers[1]);
    std::optional<Counts> counts;
    const int rc = sqlite3_step(s);
    const auto count = [s](int column) {
        return sqlite3_column_type(s, column) == SQLITE_NULL ? -1 : sqlite3_column_int64(s, column);
    };
    if (rc == SQLITE_ROW && sqlite3_column_int(s, 2) == 2)
        counts = Counts{count(0), count(1),
                        (sqlite3_column_int(s, 3) == 1 ? unsigned(PlainUpper) : 0u) |
                            (sqlite3_column_int(s, 4) == 1 ? unsigned(PlainLower) : 0u)};
    else if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        present_ = false; // another program dropped it: asked again next time
    sqlite3_reset(s);
    return counts;
}

std::optional<TextMarks::Counts> TextMarks::make(const TableInfo &info, int field, unsigned sets,
                                                 qint64 version)
{
    std::optional<Counts> counts;
    const bool made = db_.writeAtOnce([&] {
        sqlite3 *db = db_.handle();
        if (!execQuietly(
                db, QStringLiteral("CREATE TABLE IF NOT EXISTS _dbe_textmarks (key TEXT NOT NULL, "
                                   "field TEXT NOT NULL, upper INTEGER, lower INTEGER, upper_read INTEGER, "
                                   "lower_read INTEGER, PRIMARY KEY (key, field))")))
            return false;
        present_ = false; // asked again: a rollback takes it back
        if (!read(info, field)) {
            // Only the sets the texts lie in are watched: a column of capitals is written capitals
            // without the triggers counting anything. Texts written while a trigger was missing went
            // uncounted: whoever read the counts before sees them move.
            const QString key = literal(info.key), column = literal(fieldKey(info, field));
            const QString upper = sets & PlainUpper ? QStringLiteral("0") : QStringLiteral("NULL");
            const QString lower = sets & PlainLower ? QStringLiteral("0") : QStringLiteral("NULL");
            if (!execQuietly(
                    db, QStringLiteral("INSERT INTO _dbe_textmarks (key, field, upper, lower) VALUES (%1, "
                                       "%2, %3, %4) ON CONFLICT (key, field) DO UPDATE SET upper = "
                                       "coalesce(upper, -1) + 1 + %3, lower = coalesce(lower, -1) + 1 + %4")
                            .arg(key, column, upper, lower)))
                return false;
            const QString value = QStringLiteral("NEW.") + info.quotedColumns[field];
            QStringList when, counting;
            for (const auto &[set, name] : {std::pair{unsigned(PlainUpper), QStringLiteral("upper")},
                                            std::pair{unsigned(PlainLower), QStringLiteral("lower")}})
                if (sets & set) {
                    when << outside(value, set);
                    counting << QStringLiteral("%1 = %1 + (%2)").arg(name, outside(value, set));
                }
            const QString body =
                QStringLiteral("WHEN %1 BEGIN UPDATE _dbe_textmarks SET %2 WHERE key = %3 AND "
                               "field = %4; END")
                    .arg(when.join(QStringLiteral(" OR ")), counting.join(QStringLiteral(", ")), key, column);
            const QStringList triggers = triggerNames(info, field);
            if (!execQuietly(db, QStringLiteral("DROP TRIGGER IF EXISTS %1; DROP TRIGGER IF EXISTS %2")
                                     .arg(quoteIdent(triggers[0]), quoteIdent(triggers[1]))) ||
                !execQuietly(db, QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2 %3")
                                     .arg(quoteIdent(triggers[0]), info.sqlName, body)) ||
                !execQuietly(
                    db, QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE OF %2 ON %3 %4")
                            .arg(quoteIdent(triggers[1]), info.quotedColumns[field], info.sqlName, body)))
                return false;
        }
        // The counts go with the texts read at `version` only when nobody committed since; then
        // they are kept as the counts the column was read whole at.
        db_.checkExternalChanges();
        if (db_.dataVersion() == version) {
            if (!execQuietly(db,
                             QStringLiteral("UPDATE _dbe_textmarks SET upper_read = CASE WHEN %3 THEN upper "
                                            "END, lower_read = CASE WHEN %4 THEN lower END WHERE key = %1 "
                                            "AND field = %2")
                                 .arg(literal(info.key), literal(fieldKey(info, field)),
                                      QString::number(sets & PlainUpper ? 1 : 0),
                                      QString::number(sets & PlainLower ? 1 : 0))))
                return false;
            counts = read(info, field);
        }
        return true;
    });
    if (!made)
        present_ = false;
    return made ? counts : std::nullopt;
}

} // namespace dbe::detail
