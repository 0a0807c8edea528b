/*
 * Gives every cursor its shared filter state and default bulk reads built only on the virtual
 * first, next and last, so a storage overriding none of them still totals, scans and reads fields.
 * Filter setters bump filterEpoch_, and accepts applies value set, active trees and filter text
 * before the record predicate. Free helpers define how stored values compare, count in totals,
 * become null when blank and are keyed for hashing; totalsBy and distinctValues use storedKey so
 * equal stored values share one entry.
 */
#include "dbe/detail/Cursor.h"
#include "dbe/Errors.h"
#include "dbe/detail/RecordView.h"
#include "dbe/detail/TextCollation.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace dbe::detail {

void Cursor::setPredicate(std::function<bool(const Record &)> predicate)
{
    predicate_ = std::move(predicate);
    // Every filter setter ends here, so filterEpoch changes whenever the filters a storage builds
    // its statements from change.
    filtersChanged();
}

void Cursor::setValueSet(std::shared_ptr<const ValueSet> set)
{
    // The slot is bound against this cursor's definition; a null set leaves slot -1, which
    // acceptsView never reads because it tests valueSet_ first.
    valueSlot_ = set ? set->bind(def()) : -1;
    valueSet_ = std::move(set);
    filtersChanged();
}

void Cursor::setFilterText(std::shared_ptr<const filter::FilterText> text)
{
    filterText_ = std::move(text);
    filtersChanged();
}

void Cursor::filtersChanged()
{
    ++filterEpoch_;
}

bool Cursor::filtered() const
{
    // Trees count only while active, so inactive trees in trees_ leave the view unfiltered.
    if (predicate_ || filterText_ || valueSet_)
        return true;
    for (const TreeFilter &t : trees_)
        if (t.active)
            return true;
    return false;
}

QVariantList Cursor::keyOf(const Record &record) const
{
    QVariantList key;
    // keyColumns_ lists order fields then primary key fields, so the key carries the order's
    // tie-breaks.
    key.reserve(static_cast<int>(keyColumns_.size()));
    for (int c : keyColumns_)
        key << record.values.value(c);
    return key;
}

namespace {

int typeRank(const QVariant &v)
{
    // Rank decides across types: numbers, dates and anything else rank 1, texts 2, byte arrays 3,
    // so a number always sorts before a text.
    switch (v.typeId()) {
    case QMetaType::QString:
        return 2;
    case QMetaType::QByteArray:
        return 3;
    default:
        return 1;
    }
}

double asNumber(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::QDate:
        // Dates become Julian day numbers, date-times epoch milliseconds and times milliseconds
        // since midnight, so each type compares with itself numerically.
        return v.toDate().toJulianDay();
    case QMetaType::QDateTime:
        return static_cast<double>(v.toDateTime().toMSecsSinceEpoch());
    case QMetaType::QTime:
        return v.toTime().msecsSinceStartOfDay();
    default:
        return v.toDouble();
    }
}

} // namespace

int compareValues(const QVariant &a, const QVariant &b)
{
    // Invalid and null values are blank and sort before every value; two blanks are equal, so
    // compareValues(QVariant(), 5) gives -1.
    const bool an = !a.isValid() || a.isNull();
    const bool bn = !b.isValid() || b.isNull();
    if (an || bn)
        return an == bn ? 0 : (an ? -1 : 1);
    const int ra = typeRank(a), rb = typeRank(b);
    if (ra != rb)
        return ra < rb ? -1 : 1;
    if (ra == 2) {
        // compareText may return any magnitude; it is folded to -1, 0 or 1.
        const int c = compareText(a.toString(), b.toString());
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    if (ra == 3) {
        const QByteArray x = a.toByteArray(), y = b.toByteArray();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    const double x = asNumber(a), y = asNumber(b);
    return x < y ? -1 : (y < x ? 1 : 0);
}

int Cursor::removeRange(const KeyRange &)
{
    engineError(ErrorCode::ReadOnly, readOnlyText());
}

double totalValue(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return 0.0;
    return value.toDouble();
}

void Cursor::scan(const std::function<bool(const Record &)> &fn)
{
    Record r;
    for (bool more = first(r); more && fn(r);) {
        // The current row is copied so that next never receives the same object as both from and
        // out.
        const Record from = r;
        more = next(from, r);
    }
}

namespace {

TFieldTotals noTotals(size_t fields)
{
    TFieldTotals t;
    t.sums.assign(fields, 0.0);
    t.amounts.assign(fields, base::Currency());
    return t;
}

void addRow(TFieldTotals &out, const Record &r, const std::vector<int> &fields)
{
    ++out.count;
    for (size_t i = 0; i < fields.size(); ++i) {
        // Each value goes into both the double sum and the currency amount of its field.
        const double v = totalValue(r.values.value(fields[i]));
        out.sums[i] += v;
        out.amounts[i] += v;
    }
}

} // namespace

void Cursor::totals(const std::vector<int> &fields, bool, TFieldTotals &out)
{
    // The inOrder flag is ignored: the base always walks first/next in order, which serves either
    // request.
    out = noTotals(fields.size());
    Record r;
    for (bool more = first(r); more;) {
        addRow(out, r, fields);
        Record n;
        more = next(r, n);
        r = std::move(n);
    }
}

TFieldTotals &KeyedTotals::of(const QVariant &stored)
{
    const QVariant key = blankAsNull(stored);
    // Rows of one key mostly follow each other: the last one first.
    if (!runs_.empty() && runs_.back().first == key)
        return runs_.back().second;
    // Otherwise the stored key finds an earlier run; a new key gets an index entry and empty
    // totals appended, so keys A, B, A give runs A then B, with the third row added to A.
    const QString name = storedKey(key);
    const auto it = index_.constFind(name);
    if (it != index_.cend())
        return runs_[*it].second;
    index_.insert(name, runs_.size());
    runs_.emplace_back(key, noTotals(fields_));
    return runs_.back().second;
}

std::vector<std::pair<QVariant, TFieldTotals>> Cursor::totalsBy(int keyField, const std::vector<int> &fields)
{
    KeyedTotals keyed(fields.size());
    Record r;
    for (bool more = first(r); more;) {
        addRow(keyed.of(r.values.value(keyField)), r, fields);
        Record n;
        more = next(r, n);
        r = std::move(n);
    }
    return keyed.take();
}

QVariant blankAsNull(QVariant value)
{
    return isBlank(value) ? QVariant() : value;
}

QString storedKey(const QVariant &value)
{
    // The type id prefix keeps the number 1 and the text "1" apart; every blank maps to the empty
    // string.
    return isBlank(value) ? QString() : QString::number(value.typeId()) + QLatin1Char(':') + value.toString();
}

int fieldSlot(const TableDef &def, const QString &name)
{
    // sameName decides the match and the first matching field wins; no match raises FieldNotFound.
    for (int i = 0; i < def.fields.size(); ++i)
        if (sameName(def.fields[i].name, name))
            return i;
    engineError(ErrorCode::FieldNotFound, QStringLiteral("Feld '%1' nicht gefunden").arg(name));
}

void Cursor::readFields(const std::vector<int> &fields, bool inOrder,
                        const std::function<bool(const std::vector<QVariant> &)> &fn)
{
    // One values vector is reused for every row, so fn must copy anything it keeps past its call.
    std::vector<QVariant> values(fields.size());
    const auto pick = [&](const Record &r) {
        for (size_t i = 0; i < fields.size(); ++i)
            values[i] = blankAsNull(r.values.value(fields[i]));
        return fn(values);
    };
    // Unordered reads go through scan, which a storage may override with a faster walk; ordered
    // reads walk first/next here.
    if (!inOrder) {
        scan(pick);
        return;
    }
    Record r;
    for (bool more = first(r); more && pick(r);) {
        Record n;
        more = next(r, n);
        r = std::move(n);
    }
}

void Cursor::readFieldsIf(const std::vector<int> &fields, bool inOrder,
                          const std::function<bool(const QVariant &)> &accept,
                          const std::function<bool(const std::vector<QVariant> &)> &fn)
{
    readFields(fields, inOrder, [&](const std::vector<QVariant> &values) {
        // Returning true for a refused row keeps the read going without calling fn; an empty
        // accept, or no fields, lets every row through.
        return (accept && !values.empty() && !accept(values.front())) || fn(values);
    });
}

void Cursor::readTextAndNumbers(int textField, const std::vector<int> &numberFields, bool inOrder,
                                const std::function<bool(const QString &, const double *)> &fn)
{
    // The text field takes slot 0 and the number fields follow, so values[i + 1] is the i-th
    // number.
    std::vector<int> fields{textField};
    fields.insert(fields.end(), numberFields.begin(), numberFields.end());
    std::vector<double> numbers(numberFields.size());
    readFields(fields, inOrder, [&](const std::vector<QVariant> &values) {
        for (size_t i = 0; i < numbers.size(); ++i)
            numbers[i] = totalValue(values[i + 1]);
        // The numbers buffer is reused per row, so the pointer is good only during the call; a
        // blank text arrives as an empty string.
        return fn(values[0].toString(), numbers.data());
    });
}

void DistinctValues::add(const QVariant &stored)
{
    const QVariant value = blankAsNull(stored);
    if (value.isNull()) {
        // std::exchange keeps a single null however many blanks arrive.
        if (!std::exchange(blankSeen_, true))
            values_ << value;
        return;
    }
    if (value.typeId() == QMetaType::QString) {
        // Texts are kept apart by exact equality, not by the collation, so "Nord" and "nord" are
        // both kept.
        const qsizetype before = seenTexts_.size();
        seenTexts_.insert(value.toString());
        if (seenTexts_.size() != before)
            values_ << value;
        return;
    }
    // Other values are keyed by storedKey, so an int 1 and a double 1.0 differ by type id and are
    // both kept.
    const QString key = storedKey(value);
    if (!seen_.contains(key)) {
        seen_.insert(key);
        values_ << value;
    }
}

QVariantList Cursor::distinctValues(int field)
{
    DistinctValues distinct;
    scan([&](const Record &r) {
        distinct.add(r.values.value(field));
        return true;
    });
    return distinct.take();
}

bool Cursor::totalsToLast(const std::vector<int> &fields, TFieldTotals &out, Record &lastRow)
{
    totals(fields, true, out);
    // last() runs only when totals counted a row, so an empty view skips the second read.
    return out.count > 0 && last(lastRow);
}

bool Cursor::acceptsView(const filter::RecordAccessor &row) const
{
    if (valueSet_ && !valueSet_->holds(row, valueSlot_ + 1))
        return false;
    for (const TreeFilter &t : trees_)
        if (t.active && !t.tree.matches(row))
            return false;
    return !filterText_ || filterText_->matches(row);
}

bool Cursor::accepts(const Record &record) const
{
    // A RecordView is built only when some view filter exists; the record predicate then runs last
    // on the Record itself.
    if (!trees_.empty() || filterText_ || valueSet_) {
        const RecordView view(def(), &record);
        if (!acceptsView(view))
            return false;
    }
    return !predicate_ || predicate_(record);
}

} // namespace dbe::detail
