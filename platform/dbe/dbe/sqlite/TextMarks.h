#pragma once

#include <optional>

#include <QString>

namespace dbe::detail {

class Database;
struct TableInfo;

// Counts, per table and text column, the texts written outside the plain-order sets (PlainUpper,
// PlainLower, TextCollation.h) the column's texts lay in when it was marked: a row of the layer's
// table _dbe_textmarks. Every write is counted by two triggers of the table (after an insert, after
// an update of the column), plain SQL, so that any program writing the file with plain SQLite
// counts its texts as the layer's connections do. While the triggers are there, a count that did not move
// says that no text outside its set was written: what was read of the column's texts holds without reading
// them again. The row also keeps the counts at which the column was last read whole and found in its sets, so
// that a connection opened later (the next start) knows them without reading the column.
class TextMarks {
public:
    explicit TextMarks(Database &db) : db_(db) {}

    // Texts written outside PlainUpper, outside PlainLower; -1 for a set the marks do not watch.
    struct Counts {
        qint64 upper = -1;
        qint64 lower = -1;
        // The sets the column's texts lay in when it was last read whole, with no count moved since.
        unsigned held = 0;
        bool operator==(const Counts &) const = default;
    };
    // The column's counts as the file holds them now; none unless both triggers are there to keep
    // them.
    std::optional<Counts> read(const TableInfo &info, int field);
    // Marks the column for the sets its texts lie in (`sets`, as just read): the triggers and row
    // where missing, when this connection can write at once (see Database::writeAtOnce). `version`
    // is the data version the caller read the texts at: the counts are returned when no other
    // connection committed since, so that they go with what was read. None otherwise, or when
    // nothing could be made (read-only, busy, a statement under way).
    std::optional<Counts> make(const TableInfo &info, int field, unsigned sets, qint64 version);

    // A rollback may have taken the marks table back: it is asked for again.
    void forget() { present_ = false; }

    // The SQL condition that the value of `expression` (a column of a row) is a text outside `set`.
    // The storage's pattern match stops at a NUL, so a text holding one counts as outside either set.
    static QString outside(const QString &expression, unsigned set);

private:
    // Whether the marks table is there (asked of the storage while not known to be).
    bool tablePresent();

    Database &db_;
    bool present_ = false;
};

} // namespace dbe::detail
