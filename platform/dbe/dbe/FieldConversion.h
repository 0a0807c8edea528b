#pragma once

#include <QString>
#include <QVariant>

#include "dbe/Field.h"

namespace dbe {

// A field's values brought into the storage form of its type (texts cut at a character, numbers,
// dates and times as numbers), from values and from typed texts; what the type cannot hold is
// refused in German, naming the field.
class FieldConversion {
public:
    explicit FieldConversion(const TField &field)
        : field_(field), type_(field.DataType()), size_(field.Size())
    {
    }

    // A value known to be neither missing nor null.
    QVariant normalizePresent(const QVariant &value) const;
    QVariant fromText(const QString &text) const;
    // Dates, times, integers and floats: the types whose values compare as numbers.
    static bool isNumeric(TFieldType type);
    // Integers and floats.
    static bool isNumber(TFieldType type);

private:
    // Values in the storage form of the field's type; out of its range raises.
    QVariant integerValue(const QVariant &value) const;
    QVariant floatValue(double value) const;
    QVariant dateTimeValue(double value) const;
    QVariant textValue(const QString &text) const;
    [[noreturn]] void rangeError(const QString &value) const;

    const TField &field_;
    TFieldType type_;
    int size_;
};

} // namespace dbe
