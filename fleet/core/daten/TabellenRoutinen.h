#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

namespace dbe {
class TTable;
}

// Whole-table routines shared by the evaluations, the fuel import and the
// cascade deletion. None of them raises; the result tells.
namespace fleet {

// Empties the table under an exclusive open and opens it again. False when the
// table could not be had exclusively or not emptied; the table is then opened
// again (not exclusively) as far as that is possible.
bool TabelleLeeren(dbe::TTable &tabelle, QString *ursache = nullptr);

// A workstation's result table emptied as TabelleLeeren does; while another program instance has it
// open (two instances started with one configuration share the workstation directory), waits as a
// post waits for a table lock. Raises EDatabaseError when it cannot be emptied, saying so when the
// other instance keeps it.
void ErgebnisTabelleLeeren(dbe::TTable &tabelle);

// Whole-table write lock shared between workstations; false when another one holds it.
bool TabelleSperren(dbe::TTable &tabelle);
bool TabelleEntsperren(dbe::TTable &tabelle);

// Stores fields of a settings row (Kfzsyste.DB, Kfzsyspr.DB) for a command of
// its own, such as the warning time the driver form keeps. A change the
// settings form holds unsaved in that row stays unsaved: only these fields
// are written, and the pending row takes their values too, so that saving it
// later keeps them. Raises what the table raises; the row is then as it was.
void EinstellungenSpeichern(dbe::TTable &einstellungen, const QList<QPair<QString, QVariant>> &felder);
void EinstellungSpeichern(dbe::TTable &einstellungen, const QString &feld, const QVariant &wert);

} // namespace fleet
