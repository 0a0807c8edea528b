#pragma once

#include <QVariantList>

#include "dbe/Record.h"

namespace dbe {

class TTable;

// A table's key buffers, which its fields write while it is in dsSetKey (SetKey, SetRangeStart,
// ...): 0 the search key, 1 the range start, 2 the range end; read by the fields of the active index.
class KeyBuffers {
public:
    // The buffer to write, made blank when asked or when the table's records changed width.
    Record &edit(int which, bool clear, int width);
    // The buffer's values of the first count fields of the table's active index.
    QVariantList values(const TTable &table, int which, int count) const;
    // Number of leading fields of the active index that hold a value in the buffer.
    int assigned(const TTable &table, int which) const;
    // The buffer holds these values of the leading index fields (in their storage form), else blank.
    void fill(const TTable &table, int which, int width, const QVariantList &values);

private:
    Record buffers_[3];
};

} // namespace dbe
