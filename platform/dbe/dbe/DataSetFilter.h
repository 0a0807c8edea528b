#pragma once

#include <functional>
#include <memory>

#include <QString>

#include "dbe/Record.h"

namespace dbe {

namespace detail {
class Cursor;
}
namespace filter {
class FilterText;
}

// A dataset's filter text and whether filters apply (Filtered), and the filter program the text
// compiles to for the open cursor.
class DataSetFilter {
public:
    DataSetFilter();
    ~DataSetFilter();

    const QString &text() const { return text_; }
    bool filtered() const { return filtered_; }
    // Whether setting this text changes what the dataset shows or has to compile.
    bool changesWith(const QString &text) const;
    void setText(const QString &text);
    void setFiltered(bool filtered) { filtered_ = filtered; }
    // Compiles the text (while filters apply) for the cursor's fields and hands the cursor it and
    // the record filter (null for none); an invalid text leaves the cursor without filters and raises.
    void applyTo(detail::Cursor &cursor, std::function<bool(const Record &)> recordFilter);
    // Drops the program made for a cursor.
    void release();

private:
    QString text_;
    bool filtered_ = false;
    std::shared_ptr<filter::FilterText> program_;
};

} // namespace dbe
