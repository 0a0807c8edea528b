#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

namespace dbe {
class TTable;
}

// Pieces of statements that the rules run over the tables of a database
// (dbe::TQuery), where one statement reads what a walk through a table would.
namespace fleet {

// The table of a table component as a statement names it: its file name
// without extension, quoted.
QString TabelleImSql(const dbe::TTable &tabelle);

// The quoted fields as a column list; "1" without fields, so that a row is
// still read for every row of the table.
QString SpaltenImSql(const QStringList &felder);

// A text field equal to the statement's parameter `nummer` as the tables
// compare keys, its value given by TextParameter: a blank value is a missing
// one, any other the exact text. One statement text for every value, so the
// storage prepares it once.
QString TextGleichImSql(const QString &feld, int nummer);
QVariant TextParameter(const QString &wert);

// The number of stored rows of the table (not a text file), whatever range,
// filter or master link the component has in force.
int GespeicherteZeilen(const dbe::TTable &tabelle);

} // namespace fleet
