#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include "dbe/Table.h"

namespace fleet {

// Whether a vehicle passes the vehicle filter in force on the vehicle table
// (its range, filter text, record filter and filter trees). The test reads a
// clone of the table's cursor, so the vehicle table does not move and its
// after-scroll rules do not run. The vehicles that pass are read once and read
// again when the table's rows or filters change.
class FahrzeugFilter {
public:
    explicit FahrzeugFilter(dbe::TTable &fahrzeuge);
    bool Enthaelt(const QString &kfzNr);
    // The vehicles that pass (their KfzNr), in no particular order.
    QStringList Kennzeichen();

private:
    // Reads the vehicles again when the table's rows or filters changed.
    void aktualisieren();
    void neuLesen();

    dbe::TTable &fahrzeuge_;
    QSet<QString> kennzeichen_;
    bool gelesen_ = false;
    const void *cursor_ = nullptr;
    quint64 version_ = 0;
    QString filterText_;
    bool gefiltert_ = false;
};

// The record filter for tables over the dispatch bookings: with the dispatch
// page's vehicle choice on 2 ("Filter") a booking passes when its vehicle passes
// the vehicle filter; with any other choice every booking passes.
void FahrzeugFilterRecord(dbe::TDataSet &buchung, bool &accept, int fahrzeugAuswahl, FahrzeugFilter &filter);

// The same rule given to the storage as the bookings' vehicle set (it applies while the table is
// filtered, as a record filter would): with the choice on 2 the bookings of the vehicles that pass
// the vehicle filter now, else every booking. The storage then reads only those bookings; it is set
// again when the choice or the vehicle filter changes.
void FahrzeugFilterSetzen(dbe::TDataSet &buchungen, int fahrzeugAuswahl, FahrzeugFilter &filter);

// The same for the main window's choice and the data module's vehicle table.
void FahrzeugFilterSetzen(dbe::TDataSet &buchungen);

} // namespace fleet
