/*
 * Builds the all-vehicles monthly evaluation and then works with its result rows.
 * MonatsauswertungAlleBerechnen empties the result table inside an ErgebnisTransaktion. It then
 * fills one MonatsauswertungEingabe per vehicle, either from month data read in one go or from a
 * walk of the vehicle cursor, runs MonatsauswertungBerechnen on it and appends one row. The later
 * helpers read those rows. MonatsAlleSummenBerechnen totals them, MonatsAlleWarnung and
 * MonatsZeileOhneWerte judge empty results, and GespeicherteMonate and MonateSpeichern compare and
 * copy them into a target table by the four-field key that schluessel builds.
 */
#include "logik/MonatsauswertungAlle.h"

#include <cmath>

#include "base/Abort.h"
#include "base/GermanFormat.h"
#include "daten/DataModule1.h"
#include "daten/Einstellungswerte.h"
#include "daten/SichtLesen.h"
#include "daten/TabellenRoutinen.h"
#include "dbe/Field.h"
#include "dbe/ReadScope.h"
#include "dbe/Session.h"
#include "logik/ErgebnisTransaktion.h"
#include "logik/FahrzeugDurchlauf.h"
#include "regeln/Monatsauswertung.h"
#include "regeln/MonatsauswertungDaten.h"

namespace fleet {

namespace {

// Looks a field up by its Latin-1 name; every field access in this file goes through it.
dbe::TField *feld(dbe::TDataSet &t, const char *name)
{
    return t.FieldByName(QString::fromLatin1(name));
}

// The columns MonateSpeichern copies by name from a result row into the target table.
// GesamtFixKosten and GesamtVarKosten, which the evaluation writes, are not among them and so are
// never stored.
const char *const kGespeicherteFelder[] = {
    "KfzNr",           "AuswJahr",          "AuswMonatNum",       "AuswMonatText",   "GefKilometer",
    "GesamtKosten",    "GesamtKostenProKm", "VerbrauchLiter",     "VerbrauchKosten", "VerbrauchLiterPro100Km",
    "ReparaturKosten", "WartungKosten",     "UntersuchungKosten", "ReifenKosten",    "SonstigeKosten",
    "PflegeKosten",    "Sonstige2Kosten",   "Sonstige3Kosten",    "Sonstige4Kosten", "Ertrag"};

// The lookup key of a result row, in the order vehicle, year, month number, month name; FindKey
// matches these values against the target table's index fields in this order.
QVariantList schluessel(dbe::TDataSet &zeile)
{
    return {feld(zeile, "KfzNr")->Value(), feld(zeile, "AuswJahr")->Value(),
            feld(zeile, "AuswMonatNum")->Value(), feld(zeile, "AuswMonatText")->Value()};
}

} // namespace

bool MonatsauswertungAlleBerechnen(TDataModule1 &dm, dbe::TTable &ergebnis, std::uint16_t jahr,
                                   std::uint16_t monat, const QString &monatText,
                                   const std::function<void()> &schritt,
                                   const std::function<void()> &geoeffnet,
                                   const std::function<void()> &gelesen)
{
    // Wraps the optional gelesen callback so each progress step can be reported without checking
    // for it again.
    const auto teil = [&gelesen] {
        if (gelesen)
            gelesen();
    };
    // Opened before the emptying: a run the user ends takes the emptying back with its rows.
    ErgebnisTransaktion transaktion(ergebnis);
    // A table that cannot be emptied ends the run with false before any row is written or any
    // callback runs.
    if (!TabelleLeeren(ergebnis))
        return false;
    // Opened here if the emptying left it closed, so geoeffnet and the appends always find an
    // active table.
    if (!ergebnis.Active())
        ergebnis.Open();
    if (geoeffnet)
        geoeffnet();
    // The first progress step, reported once the emptied table is open.
    teil();
    // Frozen only now: the emptying closes and reopens the table, which its
    // grid must hear of.
    ergebnis.DisableControls();
    // Re-enables the grid controls on every way out of the function, the rethrown SilentAbort and
    // other exceptions included.
    struct Frei {
        dbe::TTable &t;
        ~Frei() { t.EnableControls(); }
    } frei{ergebnis};
    // The year goes into AuswJahr as text, while the month number goes into AuswMonatNum as a
    // float.
    const QString jahrText = QString::number(jahr);
    // Computes one vehicle's month and appends it as one posted row. schritt runs before the
    // computation, so a SilentAbort thrown from it stops the run before that vehicle's row.
    const auto zeileSchreiben = [&](const MonatsauswertungEingabe &e) {
        if (schritt)
            schritt();
        const TMonatsauswertungErgebnis r = MonatsauswertungBerechnen(e).Ergebnis;
        // Each vehicle's result is also copied into the shared MonatsauswertungErgebnis record, so
        // after the run it holds the last vehicle's values.
        MonatsauswertungErgebnis = r;
        ergebnis.Append();
        feld(ergebnis, "KfzNr")->SetAsString(e.KfzNr);
        feld(ergebnis, "AuswJahr")->SetAsString(jahrText);
        feld(ergebnis, "AuswMonatNum")->SetAsFloat(monat);
        feld(ergebnis, "AuswMonatText")->SetAsString(monatText);
        feld(ergebnis, "GefKilometer")->SetAsFloat(r.GefKilometer);
        feld(ergebnis, "VerbrauchLiter")->SetAsFloat(r.VerbrauchLiter);
        feld(ergebnis, "VerbrauchLiterPro100Km")->SetAsFloat(r.VerbrauchLiterPro100Km);
        // Money fields are written as Currency from one name-value table. The fixed and variable
        // totals land in GesamtFixKosten and GesamtVarKosten, which MonatsAlleSummenBerechnen adds
        // up later.
        const std::pair<const char *, base::Currency> geld[] = {{"GesamtKosten", r.GesamtKosten},
                                                                {"GesamtKostenProKm", r.GesamtKostenProKm},
                                                                {"GesamtFixKosten", r.FixKosten},
                                                                {"GesamtVarKosten", r.VarKosten},
                                                                {"VerbrauchKosten", r.VerbrauchKosten},
                                                                {"ReparaturKosten", r.ReparaturKosten},
                                                                {"WartungKosten", r.WartungKosten},
                                                                {"UntersuchungKosten", r.UntersuchungKosten},
                                                                {"ReifenKosten", r.ReifenKosten},
                                                                {"PflegeKosten", r.PflegeKosten},
                                                                {"SonstigeKosten", r.SonstigeKosten},
                                                                {"Sonstige2Kosten", r.Sonstige2Kosten},
                                                                {"Sonstige3Kosten", r.Sonstige3Kosten},
                                                                {"Sonstige4Kosten", r.Sonstige4Kosten},
                                                                {"Ertrag", r.Ertrag}};
        for (const auto &[name, wert] : geld)
            feld(ergebnis, name)->SetAsCurrency(wert);
        ergebnis.Post();
    };
    try {
        // One input record serves all vehicles; each branch overwrites the vehicle number, master
        // amounts and costs, and tours where there is a tour table, before each row.
        MonatsauswertungEingabe e;
        e.Jahr = jahr;
        e.Monat = monat;
        e.TourenModus = TourenModus;
        // Tours are read only in tour mode; otherwise a null tour table is passed on and no tour
        // rows are collected.
        dbe::TTable *touren = TourenModus ? &dm.TTblTouren : nullptr;
        if (MonatsEingabenLesbar(dm.TTblVarKosten, touren)) {
            // The month's rows of every vehicle at once, the vehicles through a
            // cursor of their own: the vehicle table stays where it is.
            MonatsEingaben daten = MonatsEingabenLesen(dm.TTblVarKosten, touren, jahr, monat, teil);
            // Only without a tour table is one more gelesen step reported here, so the number of
            // steps does not depend on whether tours are read.
            if (!touren)
                teil();
            // The view's columns are KfzNr followed by kStammFelder, so fahrzeug[0] is the vehicle
            // number and fahrzeug[i + 1] the i-th master amount.
            QStringList felder{QStringLiteral("KfzNr")};
            for (const char *f : kStammFelder)
                felder << QString::fromLatin1(f);
            const dbe::TReadScope lesen(dm.TTblMain);
            SichtLesen(dm.TTblMain, felder, [&](const std::vector<QVariant> &fahrzeug) {
                e.KfzNr = fahrzeug[0].toString();
                for (int i = 0; i < kStammBetraege; ++i)
                    e.Stammbetraege[i] = fahrzeug[i + 1].toDouble();
                // Each vehicle gets the month's cost and tour rows read above under its KfzNr; a
                // vehicle with none gets what take yields for a missing key.
                e.Kosten = daten.Kosten.take(e.KfzNr);
                e.Touren = daten.Touren.take(e.KfzNr);
                zeileSchreiben(e);
            });
        } else {
            // A filtered cost or tour view: its rows as the cursor shows them, read vehicle by vehicle.
            for (int i = 0; i < 3; ++i)
                teil();
            // Together with the first step, the three steps just reported complete
            // kMonatsAlleLeseTeile before any row. The cost table, and the tour table in tour
            // mode, are the detail tables the vehicle walk keeps in step with each vehicle.
            std::vector<dbe::TDataSet *> details{&dm.TTblVarKosten};
            if (touren)
                details.push_back(touren);
            // Per vehicle, the master amounts and the cost and tour rows are read from where the
            // tables stand. e.Touren keeps its default when there is no tour table.
            FahrzeugeDurchlaufen(dm.TTblMain, details, [&] {
                e.KfzNr = feld(dm.TTblMain, "KfzNr")->AsString();
                e.Stammbetraege = StammbetraegeLesen(dm.TTblMain);
                e.Kosten = KostenZeilenLesen(dm.TTblVarKosten);
                if (touren)
                    e.Touren = TourZeilenLesen(*touren);
                zeileSchreiben(e);
            });
        }
    } catch (const base::SilentAbort &) {
        // A run ended through SilentAbort discards the transaction, which undoes the emptying and
        // the rows, and then passes the abort on; other exceptions are not caught here.
        transaktion.Verwerfen(ergebnis);
        throw;
    }
    // Only a completed walk commits; the result table is then shown from its first row.
    transaktion.Abschliessen();
    ergebnis.First();
    return true;
}

TMonatsAlleSummen MonatsAlleSummenBerechnen(dbe::TDataSet &ergebnis)
{
    // Kilometres and litres are summed as doubles and the four money columns as Currency; an empty
    // table returns the members' default values.
    TMonatsAlleSummen s;
    ergebnis.DisableControls();
    struct Frei {
        dbe::TDataSet &t;
        // Runs on every exit, so the table ends on its first row with controls back on even if a
        // field read throws.
        ~Frei()
        {
            t.First();
            t.EnableControls();
        }
    } frei{ergebnis};
    for (ergebnis.First(); !ergebnis.Eof(); ergebnis.Next()) {
        s.Km += feld(ergebnis, "GefKilometer")->AsFloat();
        s.Gesamt += feld(ergebnis, "GesamtKosten")->AsCurrency();
        s.Fix += feld(ergebnis, "GesamtFixKosten")->AsCurrency();
        s.Var += feld(ergebnis, "GesamtVarKosten")->AsCurrency();
        s.Liter += feld(ergebnis, "VerbrauchLiter")->AsFloat();
        s.Ertrag += feld(ergebnis, "Ertrag")->AsCurrency();
    }
    return s;
}

QString MonatsAlleWarnung(const QString &kmText, const QString &varKostenText)
{
    // Text that does not parse counts as 0. A km total of 0.4 is below 0.5 and counts as none, and
    // a cost total of 0.004 is below 0.005 and counts as none.
    const bool ohneKm = std::abs(base::de::parseValueFloat(kmText).value_or(0)) < 0.5;
    const bool ohneKosten = std::abs(base::de::parseValueFloat(varKostenText).value_or(0)) < 0.005;
    // Both missing gives the combined warning. Otherwise costs are checked before kilometres, so
    // exactly one message or none is returned.
    if (ohneKm && ohneKosten)
        return QStringLiteral(
            "Für diesen Monat konnten bei keinem Fahrzeug gefahrene Kilometer noch var. Kosten "
            "ermittelt werden - bitte überprüfen und ändern Sie gegebenenfalls "
            "Auswertungsmonat und Auswertungsjahr..");
    if (ohneKosten)
        return QStringLiteral(
            "Für diesen Monat konnten bei keinem Fahrzeug var. Kosten ermittelt werden - bitte "
            "überprüfen Sie die zugehörigen Kosten oder überprüfen und ändern Sie "
            "gegebenenfalls Auswertungsmonat und Auswertungsjahr..");
    if (ohneKm)
        return QStringLiteral(
            "Für diesen Monat konnten bei keinem Fahrzeug gefahrene Kilometer ermittelt werden - "
            "bitte überprüfen Sie die zugehörigen Kosten auf eingegebene Kilometerstände (bzw. "
            "die Touren, wenn Sie mit Touren arbeiten) oder ändern Sie gegebenenfalls "
            "Auswertungsmonat und Auswertungsjahr..");
    return {};
}

bool MonatsZeileOhneWerte(double gefKilometer, base::Currency varKosten)
{
    // llround rounds half away from zero, so 0.4 km counts as none and 0.5 km as one. Costs count
    // as missing only when they equal a default-constructed Currency.
    return std::llround(gefKilometer) == 0 || varKosten == base::Currency();
}

int GespeicherteMonate(dbe::TTable &ziel, dbe::TDataSet &ergebnis)
{
    int anzahl = 0;
    // Counts the rows whose key FindKey finds in ziel; the walk leaves ergebnis past its last row.
    for (ergebnis.First(); !ergebnis.Eof(); ergebnis.Next())
        if (ziel.FindKey(schluessel(ergebnis)))
            ++anzahl;
    return anzahl;
}

void MonateSpeichern(dbe::TTable &ziel, dbe::TDataSet &ergebnis)
{
    {
        // All replacements run in one transaction. Commit is reached only after every row is
        // posted, and an exception leaves the block before it.
        dbe::TTransaction transaktion(ziel.Session(), ziel.DatabaseName());
        for (ergebnis.First(); !ergebnis.Eof(); ergebnis.Next()) {
            // A row with the same key is deleted and a new one appended rather than edited, so
            // every column of kGespeicherteFelder is written fresh.
            if (ziel.FindKey(schluessel(ergebnis)))
                ziel.Delete();
            ziel.Append();
            for (const char *name : kGespeicherteFelder)
                feld(ziel, name)->SetValue(feld(ergebnis, name)->Value());
            ziel.Post();
        }
        transaktion.Commit();
    }
    // Puts the result table back on its first row after the walk.
    ergebnis.First();
}

QString KostenSprungFilter(const QString &jahr, const QString &monat)
{
    // Both values are put in single quotes as given. The two-argument arg fills %1 and %2 in one
    // pass, so a "%2" inside the year is not replaced again.
    return QStringLiteral("(Jahr = '%1') and (Monat = '%2')").arg(jahr, monat);
}

} // namespace fleet
