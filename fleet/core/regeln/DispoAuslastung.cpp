/*
 * Computes the dispatch utilisation as a percentage text and leaves it in DispoAuslastungText.
 * DispoAuslastungBerechnen first resets that text to "n.v.". It then turns the view data into a
 * day range and its hours with DispoZeitraum, and sums the booked hours with DispoBelegteStunden.
 * DispoBelegteStunden borrows the data module's helper table TTblVar, sets it up like TTblDispo
 * and resets it on exit. DispoAnteil clips each booking to the range in day units, and
 * DispoProzentText formats the ratio of booked to available hours.
 */
#include "regeln/DispoAuslastung.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <exception>

#include "daten/Aliase.h"
#include "daten/DataModule1.h"
#include "daten/Hilfstabellen.h"
#include "dbe/Table.h"
#include "dienste/Protokoll.h"
#include "regeln/FahrzeugFilter.h"

namespace fleet {

// Shared result; it holds "n.v." whenever the last computation was skipped or failed.
QString DispoAuslastungText = QStringLiteral("n.v.");

namespace {

const QString kNichtVerfuegbar = QStringLiteral("n.v.");

// A booking's begin or end: the date field plus the time-of-day field.
base::TDateTime zeitpunkt(const QVariant &datum, const QVariant &uhrzeit)
{
    // The date keeps only its whole day and the time only its fraction; a null part counts as 0.
    // For example, datum 45000.7 and uhrzeit 1.5 give 45000 + 0.5 = 45000.5.
    const double tag = datum.isNull() ? 0.0 : std::floor(datum.toDouble());
    const double zeit = uhrzeit.isNull() ? 0.0 : uhrzeit.toDouble() - std::floor(uhrzeit.toDouble());
    return tag + zeit;
}

} // namespace

DispoPeriode DispoZeitraum(const DispoSichtDaten &s)
{
    DispoPeriode p;
    // The range covers whole days, both ends included. In mode 1, von 10.3 and bis 12.9 become
    // days 10 to 12, which is 3 days or 72 hours. A mode not listed, or a month that DispoMonatAus
    // rejects, returns the default DispoPeriode.
    switch (s.modus) {
    case 1:
        p.von = std::floor(s.von);
        p.bis = std::floor(s.bis);
        p.stunden = std::round((p.bis - p.von + 1) * 24);
        break;
    case 2:
        if (const std::optional<DispoMonat> monat = DispoMonatAus(s.jahr, s.monat)) {
            p.von = monat->ersterTag;
            p.bis = monat->letzterTag;
            p.stunden = (p.bis - p.von + 1) * 24;
        }
        break;
    case 3:
    case 4:
        // Modes 3 and 4 each cover one day: mode 4 uses today and mode 3 uses von.
        p.von = p.bis = std::floor(s.modus == 4 ? s.heute : s.von);
        p.stunden = 24;
        break;
    default:
        break;
    }
    return p;
}

double DispoAnteil(base::TDateTime beginn, base::TDateTime ende, base::TDateTime von, base::TDateTime bis)
{
    // The end is clipped to bis + 1, the end of the last day, and a booking outside the range
    // gives 0. For example, booking 9.5–11.25 in range 10–10 gives min(11.25, 11) − max(9.5, 10) =
    // 1 day.
    return std::max(0.0, std::min(ende, bis + 1) - std::max(beginn, von));
}

QString DispoProzentText(double stunden, double belegt)
{
    // nearbyint rounds a half to the even neighbour in the default rounding mode.
    const int alt = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double prozent = std::nearbyint(100.0 / stunden * belegt);
    std::fesetround(alt);
    return QString::number(static_cast<qlonglong>(prozent));
}

double DispoBelegteStunden(base::TDateTime bis, base::TDateTime von)
{
    TDataModule1 &dm = *DataModule1;
    dbe::TTable &var = dm.TTblVar;
    // Closed and reset on every path.
    struct Zuruecksetzen {
        ~Zuruecksetzen() { HilfstabelleZuruecksetzen(); }
    } zuruecksetzen;
    // The table is opened on the bookings table with TTblDispo's master link and filter text, and
    // the vehicle set is added, so it sees the same bookings.
    var.SetDatabaseName(kAliasFuhrpark);
    var.SetTableName(QStringLiteral("KfzDispo.db"));
    var.SetMasterSource(dm.TTblDispo.MasterSource());
    var.SetMasterFields(dm.TTblDispo.MasterFields());
    var.SetFilter(dm.TTblDispo.Filter());
    FahrzeugFilterSetzen(var);
    var.SetFiltered(true);
    var.Open();
    const dbe::TField *datumVon = var.FieldByName(QStringLiteral("DatumVon"));
    const dbe::TField *uhrzeitVon = var.FieldByName(QStringLiteral("UhrzeitVon"));
    const dbe::TField *datumBis = var.FieldByName(QStringLiteral("DatumBis"));
    const dbe::TField *uhrzeitBis = var.FieldByName(QStringLiteral("UhrzeitBis"));
    double summe = 0;
    for (var.First(); !var.Eof(); var.Next())
        summe += DispoAnteil(zeitpunkt(datumVon->Value(), uhrzeitVon->Value()),
                             zeitpunkt(datumBis->Value(), uhrzeitBis->Value()), von, bis);
    // The sum is in days; × 24 turns it into hours.
    return summe * 24;
}

void DispoAuslastungBerechnen(const DispoAuslastungLage &lage)
{
    DispoAuslastungText = kNichtVerfuegbar;
    try {
        // Skipped when TTblVar is already open, since this function reconfigures and resets that
        // shared table.
        if (!DataModule1 || !DataModule1->TTblDispo.Active() || DataModule1->TTblVar.Active())
            return;
        if (lage.fahrzeugFilterAktiv && lage.fahrzeugAuswahl == 1)
            return;
        const DispoPeriode periode = DispoZeitraum(lage.sicht);
        double stunden = periode.stunden;
        // Choices 1 and 2 count every row of TTblMain, e.g. 72 hours × 5 vehicles = 360 hours
        // available.
        if (lage.fahrzeugAuswahl == 1 || lage.fahrzeugAuswahl == 2)
            stunden *= DataModule1->TTblMain.RecordCount();
        // Zero or negative hours would make the division in DispoProzentText meaningless.
        if (stunden <= 0)
            return;
        const double belegt = DispoBelegteStunden(periode.bis, periode.von);
        if (belegt < 0)
            return;
        DispoAuslastungText = DispoProzentText(stunden, belegt);
    } catch (const std::exception &e) {
        Verschluckt(Q_FUNC_INFO, e);
        DispoAuslastungText = kNichtVerfuegbar;
    }
}

} // namespace fleet
