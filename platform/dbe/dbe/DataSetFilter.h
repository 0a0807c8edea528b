#pragma once

#include <functional>
#include <memory>

#include <QString>

#include "dbe/Record.h"

namespace dbe {

class TDataSet;
namespace detail {
class ValueSet;
}
namespace filter {
class FilterText;
}

// A dataset's filters: the filter text, whether filters apply (Filtered), the program the text
// compiles to for the open cursor, and the record filter (OnFilterRecord) the cursor asks.
class DataSetFilter {
public:
    explicit DataSetFilter(TDataSet &dataSet);
    ~DataSetFilter();
    DataSetFilter(const DataSetFilter &) = delete;
    DataSetFilter &operator=(const DataSetFilter &) = delete;

    const QString &text() const { return text_; }
    bool filtered() const { return filtered_; }
    // An open dataset applies a change at once and goes to its first row; a text that does not
    // parse leaves the filter as it was.
    void setText(const QString &text);
    void setFiltered(bool filtered);
    // The set of values a text field must hold (null: none), applied while filters apply and
    // selected by the storage; setting an equal set changes nothing.
    const std::shared_ptr<const detail::ValueSet> &valueSet() const { return valueSet_; }
    void setValueSet(std::shared_ptr<const detail::ValueSet> set);
    // Compiles the text (while filters apply) for the dataset's cursor and hands the cursor it and
    // the record filter; an invalid text leaves the cursor without filters and raises.
    void rebuild();
    // Whether the record passes the record filter (OnFilterRecord).
    bool accepts(const Record &record) const;
    // Drops the program made for a cursor.
    void release() { program_.reset(); }

private:
    void applyChange(const std::function<void()> &undo);

    TDataSet &ds_;
    QString text_;
    bool filtered_ = false;
    std::shared_ptr<filter::FilterText> program_;
    std::shared_ptr<const detail::ValueSet> valueSet_;
};

} // namespace dbe
