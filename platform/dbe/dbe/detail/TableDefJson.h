#pragma once

#include <QByteArray>

#include "dbe/Schema.h"

// A table's definition as the storage's catalogue keeps it: one JSON object per table.
namespace dbe::detail {

QByteArray tableDefToJson(const TableDef &def);

// The definition in a catalogue entry; any bytes are read (what is no definition gives an empty
// one, and unknown keys are passed over).
TableDef tableDefFromJson(const QByteArray &json);
// The same through a whole JSON document: what tableDefFromJson does with any entry it does not
// read straight from the bytes, and the measure of what it reads so.
TableDef tableDefFromJsonDocument(const QByteArray &json);

} // namespace dbe::detail
