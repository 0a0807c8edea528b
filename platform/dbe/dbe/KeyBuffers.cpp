/*
 * Writes and reads a table's three key buffers, each a Record whose values are indexed by physical
 * field slot. The fields of the active index, taken from IndexFields, are mapped to slots through
 * the open cursor's table definition, so the table must have a cursor whenever values, assigned or
 * fill is called.
 */
#include "dbe/KeyBuffers.h"

#include "dbe/MasterLink.h"
#include "dbe/Table.h"
#include "dbe/detail/Cursor.h"

namespace dbe {

namespace {

int physicalSlot(const TTable &table, const QString &name)
{
    return detail::fieldSlot(table.cursor()->def(), name);
}

} // namespace

// A buffer whose width differs from the record width is replaced rather than resized, so no value
// is left in a slot that may now belong to another field.
Record &KeyBuffers::edit(int which, bool clear, int width)
{
    Record &buf = buffers_[which];
    if (clear || buf.values.size() != width) {
        buf = Record();
        buf.values.resize(width);
    }
    return buf;
}

QVariantList KeyBuffers::values(const TTable &table, int which, int count) const
{
    QVariantList out;
    const QStringList idx = table.IndexFields();
    for (int i = 0; i < count && i < idx.size(); ++i)
        out << buffers_[which].values.value(physicalSlot(table, idx[i]));
    return out;
}

int KeyBuffers::assigned(const TTable &table, int which) const
{
    const QStringList idx = table.IndexFields();
    int n = 0;
    // Gives the position after the last index field that holds a value, gaps included: with index
    // fields A, B, C and only B set, the result is 2.
    for (int i = 0; i < idx.size(); ++i)
        if (buffers_[which].values.value(physicalSlot(table, idx[i])).isValid())
            n = i + 1;
    return n;
}

void KeyBuffers::fill(const TTable &table, int which, int width, const QVariantList &values)
{
    const QStringList idx = table.IndexFields();
    Record &buf = buffers_[which];
    // The buffer is always cleared first, so index fields past the end of values stay blank.
    buf = Record();
    buf.values.resize(width);
    for (int i = 0; i < values.size() && i < idx.size(); ++i)
        buf.values[physicalSlot(table, idx[i])] = normalizeFor(table, *table.cursor(), idx[i], values[i]);
}

} // namespace dbe
