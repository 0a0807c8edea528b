#pragma once

#include <QString>
#include <QVariant>
#include <QVector>

namespace dbe {

// One row as the layer holds it: the values of the physical fields in
// field-number order, then those of calculated and lookup fields, and the
// storage's row identity (0 for a row not stored yet).
struct Record {
    QVector<QVariant> values;
    qint64 rowId = 0;
};

// Whether a value counts as blank: none, null or empty text. The one rule of the layer: filters,
// totals, keys and the engine cursor all ask it.
inline bool isBlank(const QVariant &value)
{
    return value.isNull() || (value.typeId() == QMetaType::QString &&
                              static_cast<const QString *>(value.constData())->isEmpty());
}

} // namespace dbe
