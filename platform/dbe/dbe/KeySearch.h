#pragma once

#include <vector>

#include <QString>
#include <QVariantList>

#include "dbe/Record.h"

namespace dbe {

class TDataSet;
namespace detail {
class Cursor;
}

// A search without an index (Locate, Lookup): the fields named and the values sought in their
// fields' storage form, and how a row matches them under the search options.
class KeySearch {
public:
    // Field names separated by ';' (raises for a name the dataset has not); with dataOnly a
    // calculated or lookup field is refused.
    KeySearch(const TDataSet &dataSet, const QString &keyFields, const QVariantList &values, bool dataOnly);
    // The first visible row that matches; exact and case-sensitive unless the options (TLocateOption)
    // say otherwise. False when there is none.
    bool find(detail::Cursor &cursor, unsigned options, Record &row) const;

private:
    bool matches(const Record &row, unsigned options) const;

    std::vector<int> columns_;
    QVariantList values_;
};

} // namespace dbe
