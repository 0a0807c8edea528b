#pragma once

#include <optional>

#include <QString>

namespace dbe::detail {

class Database;
struct TableInfo;

// Counts, per table and text column, the texts any connection writes outside a plain-order set
// (PlainUpper, PlainLower, TextCollation.h): a row of the layer's table _dbe_textmarks, kept by two
// triggers of the table (after an insert, after an update of the column). They are plain SQL, so
// that another program writing the file with plain SQLite counts its texts too. While the triggers
// are there, a count that did not move says that no text outside its set was written: what was read
// of the column's texts holds without reading them again.
class TextMarks {
public:
    explicit TextMarks(Database &db) : db_(db) {}

    struct Counts {
        qint64 upper = 0; // texts written outside PlainUpper
        qint64 lower = 0; // texts written outside PlainLower
        bool operator==(const Counts &) const = default;
    };
    // The column's counts as the file holds them now; none unless both triggers are there to keep
    // them.
    std::optional<Counts> read(const TableInfo &info, int field);
    // Makes the column's triggers and row where missing, in a write transaction of their own, when
    // this connection can write at once (see Database::writeAtOnce). `version` is the data version
    // the caller read the column's texts at: the counts are returned when no other connection
    // committed since, so that they go with what was read. None otherwise, or when nothing could be
    // made (read-only, busy, a statement under way).
    std::optional<Counts> make(const TableInfo &info, int field, qint64 version);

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
