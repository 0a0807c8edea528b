#include "dbe/DataSetFilter.h"

#include "dbe/Errors.h"
#include "dbe/detail/Cursor.h"
#include "dbe/detail/RecordView.h"
#include "dbe/filter/FilterError.h"
#include "dbe/filter/FilterText.h"

namespace dbe {

DataSetFilter::DataSetFilter() = default;
DataSetFilter::~DataSetFilter() = default;

bool DataSetFilter::changesWith(const QString &text) const
{
    return !(text == text_ && (program_ || text.trimmed().isEmpty() || !filtered_));
}

void DataSetFilter::setText(const QString &text)
{
    text_ = text;
    program_.reset();
}

void DataSetFilter::applyTo(detail::Cursor &cursor, std::function<bool(const Record &)> recordFilter)
{
    program_.reset();
    if (filtered_ && !text_.trimmed().isEmpty()) {
        try {
            auto program = std::make_shared<filter::FilterText>(filter::FilterText::parse(text_));
            detail::RecordView fields(cursor.def());
            program->bind(fields);
            program_ = program;
        } catch (const filter::FilterError &e) {
            cursor.setFilterText(nullptr);
            cursor.setPredicate(nullptr);
            engineError(ErrorCode::InvalidFilter, e.message());
        }
    }
    cursor.setFilterText(program_);
    cursor.setPredicate(std::move(recordFilter));
}

void DataSetFilter::release()
{
    program_.reset();
}

} // namespace dbe
