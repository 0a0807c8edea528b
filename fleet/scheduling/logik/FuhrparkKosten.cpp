#include "logik/FuhrparkKosten.h"

#include <cmath>
#include <iterator>
#include <memory>

#include "base/Abort.h"
#include "base/GermanFormat.h"
#include "daten/Aliase.h"
#include "daten/DataModule1.h"
#include "daten/SichtLesen.h"
#include "daten/TabellenRoutinen.h"
#include "dbe/Errors.h"
#include "dbe/Field.h"
#include "dbe/RowAppender.h"
#include "logik/ErgebnisTransaktion.h"
#include "logik/FahrzeugDurchlauf.h"
#include "regeln/MonatsSummen.h"

namespace fleet {

namespace {

// The vehicle's texts copied into its result row.
constexpr const char *kTextFelder[] = {"KfzNr", "Info", "Gruppe", "Kostenstelle"};
// The numbers of a result row, in the order they are given.
constexpr const char *kZahlFelder[] = {
    "GesamtKosten",         "VerbrauchKosten", "ReparaturKosten", "WartungKosten",   "UntersuchungKosten",
    "ReifenKosten",         "PflegeKosten",    "SonstigeKosten",  "Sonstige2Kosten", "Sonstige3Kosten",
    "Sonstige4Kosten",      "Ertrag",          "GefKilometer",    "VerbrauchLiter",  "DVerbrauchLiter",
    "DVerbrauchLiter100Km", "Schadstoff"};

// The monthly table's filter text and state, put back when the run ends.
class FilterHalten {
public:
    explicit FilterHalten(dbe::TDataSet &t) : t_(t), text_(t.Filter()), an_(t.Filtered()) {}
    ~FilterHalten()
    {
        try {
            t_.SetFiltered(false);
            t_.SetFilter(text_);
            t_.SetFiltered(an_);
        } catch (const std::exception &) {
            // Nothing left to put right: the table reports its own trouble.
        }
    }
    FilterHalten(const FilterHalten &) = delete;
    FilterHalten &operator=(const FilterHalten &) = delete;

private:
    dbe::TDataSet &t_;
    QString text_;
    bool an_;
};

// The result table's controls on again and the table open at the end.
class ErgebnisFreigeben {
public:
    explicit ErgebnisFreigeben(dbe::TTable &t) : t_(t) { t_.DisableControls(); }
    ~ErgebnisFreigeben()
    {
        try {
            if (!t_.Active())
                t_.Open();
        } catch (const std::exception &) {
            // Shown empty; the run's own failure is reported.
        }
        t_.EnableControls();
    }
    ErgebnisFreigeben(const ErgebnisFreigeben &) = delete;
    ErgebnisFreigeben &operator=(const ErgebnisFreigeben &) = delete;

private:
    dbe::TTable &t_;
};

} // namespace

QString FuhrparkZeitraumFilter(FuhrparkZeitraum zeitraum, const QString &jahr, const QString &monat)
{
    switch (zeitraum) {
    case FuhrparkZeitraum::Jahr:
        return QStringLiteral("AuswJahr = ") + jahr;
    case FuhrparkZeitraum::Monat:
        return QStringLiteral("(AuswJahr = '%1') and (AuswMonatText = '%2')").arg(jahr, monat);
    case FuhrparkZeitraum::Alle:
        break;
    }
    return {};
}

QString AuswertungszeitraumText(const QString &monat, const QString &jahr)
{
    if (!monat.isEmpty() && !jahr.isEmpty())
        return QStringLiteral("Auswertungszeitraum: Monat ") + monat + QLatin1Char(' ') + jahr;
    if (!jahr.isEmpty())
        return QStringLiteral("Auswertungszeitraum: Jahr ") + jahr;
    return QStringLiteral("Auswertungszeitraum: Alle Daten");
}

double SchadstoffKg(double grammProKm, double km)
{
    // The value as its text with three decimals shows it, read back: rounded half away from zero,
    // no negative zero, 0 for what is no number. Below 1e12 kg the rounded double is what the text
    // reads back as (its error is far under the last decimal), so it is taken without the text.
    const double kg = grammProKm * km / 1000.0;
    if (!std::isfinite(kg))
        return 0.0;
    if (std::abs(kg) * 1000.0 < 1e15) {
        const double gerundet = base::de::roundHalfAwayFromZero(kg, 3);
        return gerundet == 0 ? 0.0 : gerundet;
    }
    const auto gelesen = base::de::parseValueFloat(base::de::formatFixed(kg, 3));
    return gelesen ? *gelesen : 0.0;
}

bool FuhrparkKostenBerechnen(TDataModule1 &dm, const QString &zeitraumFilter, TFuhrparkSummen &summen,
                             const std::function<void()> &schritt, FuhrparkSpalte *spalte)
{
    const TFuhrparkSummen vorher = summen;
    summen = TFuhrparkSummen();
    if (spalte) {
        spalte->kfzNr.clear();
        spalte->werte.clear();
    }
    dbe::TTable &ergebnis = dm.TTblFuhrparkKosten;
    ErgebnisFreigeben freigeben(ergebnis);
    ergebnis.Close();
    ergebnis.SetDatabaseName(kAliasFuhrparkPriv);
    ergebnis.SetTableName(QStringLiteral("KfzFuKst.db"));
    // Opened before the emptying: a run the user ends takes the emptying back with its rows.
    ErgebnisTransaktion transaktion(ergebnis);
    ErgebnisTabelleLeeren(ergebnis);
    if (!ergebnis.Active())
        ergebnis.Open();

    dbe::TTable &monate = dm.TTblMonatKosten;
    FilterHalten filterHalten(monate);
    monate.SetFiltered(false);

    dbe::TTable &stamm = dm.TTblMain;
    // The rows come in the result table's order when both read by vehicle number first (the
    // vehicle numbers are unique): the column is kept as the rows are written.
    const auto nachKfzNr = [](const dbe::TTable &t) {
        const QStringList f = t.IndexFields();
        return !f.isEmpty() && f[0].compare(QStringLiteral("KfzNr"), Qt::CaseInsensitive) == 0;
    };
    size_t gezeigt = std::size(kZahlFelder); // the column the chart shows among the numbers
    for (size_t i = 0; spalte && i < std::size(kZahlFelder); ++i)
        if (spalte->feld.compare(QLatin1String(kZahlFelder[i]), Qt::CaseInsensitive) == 0)
            gezeigt = i;
    const bool spalteMitschreiben =
        gezeigt < std::size(kZahlFelder) && nachKfzNr(stamm) && nachKfzNr(ergebnis);
    // The rows' fields: the vehicle's texts, then the numbers in the order below.
    QStringList spalten;
    for (const char *text : kTextFelder)
        spalten << QString::fromLatin1(text);
    for (const char *zahl : kZahlFelder)
        spalten << QString::fromLatin1(zahl);
    const auto anfuegen = std::make_unique<dbe::TRowAppender>(ergebnis, spalten);
    const dbe::TField *kfzNrFeld = ergebnis.FieldByName(QStringLiteral("KfzNr"));
    // The row handed to the appender, kept from one vehicle to the next: its values are set in
    // place (no list built and freed per vehicle).
    QVariantList zeile(static_cast<qsizetype>(std::size(kTextFelder) + std::size(kZahlFelder)));
    // One vehicle: its texts (KfzNr, Info, Gruppe, Kostenstelle), its pollutant per km and its sums.
    const auto zeileSchreiben = [&](const std::vector<QVariant> &fahrzeug, const TMonatsSummen &s) {
        if (schritt)
            schritt();
        double schadstoff = 0;
        try {
            schadstoff = SchadstoffKg(fahrzeug[4].toDouble(), s.SummeGefKilometer.toDouble());
        } catch (const std::exception &) {
            schadstoff = 0; // a failed product stores 0
        }
        qsizetype spalteNr = 0;
        for (size_t i = 0; i < std::size(kTextFelder); ++i)
            zeile[spalteNr++].setValue(fahrzeug[i].toString());
        // In the order of kZahlFelder; money as the currency field stores it, the amount as a double.
        const double zahlen[] = {s.SummeGesamtKosten.toDouble(),
                                 s.SummeVerbrauchKosten.toDouble(),
                                 s.SummeReparaturKosten.toDouble(),
                                 s.SummeWartungKosten.toDouble(),
                                 s.SummeUntersuchungKosten.toDouble(),
                                 s.SummeReifenKosten.toDouble(),
                                 s.SummePflegeKosten.toDouble(),
                                 s.SummeSonstigeKosten.toDouble(),
                                 s.SummeSonstige2Kosten.toDouble(),
                                 s.SummeSonstige3Kosten.toDouble(),
                                 s.SummeSonstige4Kosten.toDouble(),
                                 s.SummeErtrag.toDouble(),
                                 s.SummeGefKilometer.toDouble(),
                                 s.SummeVerbrauchLiter.toDouble(),
                                 s.SchnittVerbrauchLiter,
                                 s.SchnittVerbrauchLiterPro100Km,
                                 schadstoff};
        static_assert(std::size(zahlen) == std::size(kZahlFelder));
        for (const double wert : zahlen)
            zeile[spalteNr++].setValue(wert);
        anfuegen->Append(zeile);
        if (spalteMitschreiben) {
            spalte->kfzNr << kfzNrFeld->Normalize(zeile[0]).toString();
            spalte->werte << zahlen[gezeigt];
        }

        summen.Gesamt += s.SummeGesamtKosten;
        summen.Verbrauch += s.SummeVerbrauchKosten;
        summen.Reparatur += s.SummeReparaturKosten;
        summen.Wartung += s.SummeWartungKosten;
        summen.Untersuchung += s.SummeUntersuchungKosten;
        summen.Reifen += s.SummeReifenKosten;
        summen.Pflege += s.SummePflegeKosten;
        summen.Sonstige += s.SummeSonstigeKosten;
        summen.Sonstige2 += s.SummeSonstige2Kosten;
        summen.Sonstige3 += s.SummeSonstige3Kosten;
        summen.Sonstige4 += s.SummeSonstige4Kosten;
        summen.Km += s.SummeGefKilometer;
        summen.Liter += s.SummeVerbrauchLiter.toDouble();
        summen.Ertrag += s.SummeErtrag;
        summen.Schadstoff += schadstoff;
        summen.Var += s.SummeVerbrauchKosten + s.SummeReparaturKosten + s.SummeWartungKosten +
                      s.SummeUntersuchungKosten + s.SummeReifenKosten + s.SummePflegeKosten +
                      s.SummeSonstigeKosten + s.SummeSonstige2Kosten + s.SummeSonstige3Kosten +
                      s.SummeSonstige4Kosten;
        summen.Fix = summen.Gesamt - summen.Var;
    };
    QStringList felder;
    for (const char *text : kTextFelder)
        felder << QString::fromLatin1(text);
    felder << QStringLiteral("Schadstoff");
    try {
        // Every monthly sum but the cost per km, which the rows do not show.
        QStringList summenFelder = MonatsSummenFelder();
        summenFelder.removeAll(QStringLiteral("GesamtKostenProKm"));
        FahrzeugeMitMonatsSummen(stamm, monate, zeitraumFilter, felder, summenFelder, zeileSchreiben);
        transaktion.Abschliessen();
    } catch (const base::SilentAbort &) {
        if (spalte) {
            spalte->kfzNr.clear();
            spalte->werte.clear();
        }
        transaktion.Verwerfen(ergebnis);
        summen = vorher;
        throw;
    } catch (...) {
        if (spalte) {
            spalte->kfzNr.clear();
            spalte->werte.clear();
        }
        throw;
    }
    ergebnis.First();
    if (!spalteMitschreiben && spalte) {
        spalte->kfzNr.clear();
        spalte->werte.clear();
    }
    return spalteMitschreiben;
}

FuhrparkSpalte FuhrparkSpalteLesen(TDataModule1 &dm, const QString &feld)
{
    FuhrparkSpalte spalte;
    spalte.feld = feld;
    dbe::TTable &ergebnis = dm.TTblFuhrparkKosten;
    if (!ergebnis.Active())
        return spalte;
    SichtLesen(ergebnis, {QStringLiteral("KfzNr"), feld}, [&](const std::vector<QVariant> &werte) {
        spalte.kfzNr << werte[0].toString();
        spalte.werte << werte[1].toDouble();
    });
    return spalte;
}

} // namespace fleet
