#pragma once

#include <functional>
#include <utility>
#include <vector>

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include "dbe/FieldTotals.h"
#include "dbe/Record.h"

namespace dbe {

class TDataSet;
namespace detail {
class Cursor;
}

// Totals and bulk reads over the rows a dataset shows (its range, master link and filters applied),
// read through its cursor without moving it: SumFields, ScanRows, SumFieldsBy, ReadFields...,
// DistinctValues... (TDataSet describes them).
class DataSetReads {
public:
    explicit DataSetReads(TDataSet &dataSet) : ds_(dataSet) {}
    DataSetReads(const DataSetReads &) = delete;
    DataSetReads &operator=(const DataSetReads &) = delete;

    // The physical slots of fields to be added up; text and blob fields are refused.
    std::vector<int> totalSlots(const QStringList &fields);
    TFieldTotals sumFields(const QStringList &fields, bool inOrder);
    void scanRows(const std::function<bool()> &onRow);
    std::vector<std::pair<QVariant, TFieldTotals>> sumFieldsBy(const QString &keyField,
                                                               const QStringList &fields);
    void readFieldsIf(const QStringList &fields, bool inOrder,
                      const std::function<bool(const QVariant &)> &accept,
                      const std::function<bool(const std::vector<QVariant> &)> &onRow);
    void readTextAndNumbers(const QString &textField, const QStringList &numberFields, bool inOrder,
                            const std::function<bool(const QString &, const double *)> &onRow);
    QVariantList distinctValues(const QString &field);
    QVariantList distinctValuesUnopened(const QString &field);

    // The dataset's cursor is made anew (perhaps at the old one's address).
    void forgetCursor() { totalsCursor_ = nullptr; }
    // A row the record filter accepted, its fields calculated: while scanRows runs it is kept for
    // the scan, which hands it on as the filter saw it.
    void keepAccepted(Record &row);

private:
    TDataSet &ds_;
    // While scanRows runs over rows with calculated fields: the last row the record filter accepted.
    struct CalculatedRow {
        Record row;
        bool set = false;
    };
    CalculatedRow *scanAccepted_ = nullptr;
    // The slots of the fields last added up, for the cursor they were looked up in.
    const detail::Cursor *totalsCursor_ = nullptr;
    QStringList totalNames_;
    std::vector<int> totalSlots_;
};

} // namespace dbe
