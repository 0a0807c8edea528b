#include "logik/Fahrzeugvergleich.h"

#include <exception>

#include "base/Abort.h"
#include "daten/Aliase.h"
#include "daten/DataModule1.h"
#include "daten/TabellenRoutinen.h"
#include "dbe/DeferredIndexes.h"
#include "dbe/Field.h"
#include "dbe/RowAppender.h"
#include "logik/ErgebnisTransaktion.h"
#include "logik/FahrzeugDurchlauf.h"
#include "regeln/MonatsSummen.h"

namespace fleet {

namespace {

// The vehicle's texts copied into its comparison row.
constexpr const char *kTextFelder[] = {"KfzNr", "Info", "KfzHerstellerKz", "KfzMarke"};

} // namespace

const QList<VergleichSortierung> &VergleichSortierungen()
{
    static const QList<VergleichSortierung> liste{
        {QStringLiteral("Kfz.-Nummer"), QStringLiteral("KfzNr")},
        {QStringLiteral("Gef. Kilometer"), QStringLiteral("DGefKilometer")},
        {QStringLiteral("Gesamtkosten"), QStringLiteral("DGesamtKosten")},
        {QStringLiteral("Gesamtkostem/Km."), QStringLiteral("DGesamtKostenProKm")},
        {QStringLiteral("Verbrauch/Liter"), QStringLiteral("DVerbrauchLiter")},
        {QStringLiteral("Verbrauch/Kst."), QStringLiteral("DVerbrauchKosten")},
        {QStringLiteral("Verbrauch/Liter/100Km."), QStringLiteral("DVerbrauchLiterPro100Km")},
    };
    return liste;
}

bool FahrzeugvergleichBerechnen(TDataModule1 &dm, const std::function<void()> &schritt)
{
    dbe::TTable &vergleich = dm.TTblAlleFahrzeuge;
    vergleich.DisableControls();
    struct ControlsAn {
        dbe::TTable &t;
        ~ControlsAn() { t.EnableControls(); }
    } controlsAn{vergleich};
    vergleich.Close();
    vergleich.SetDatabaseName(kAliasFuhrparkPriv);
    vergleich.SetTableName(QStringLiteral("KfzVergl.db"));
    // Opened before the emptying: a run the user ends takes the emptying back with its rows.
    ErgebnisTransaktion transaktion(vergleich);
    if (!TabelleLeeren(vergleich)) {
        vergleich.Close(); // the old rows are no result of this run
        return false;
    }
    if (!vergleich.Active())
        vergleich.Open();
    dbe::TTable &stamm = dm.TTblMain;
    // Its sort indexes are not updated for every row: each is built from the rows when the table is
    // first sorted by it.
    try {
        dbe::DeferIndexes(vergleich);
    } catch (const std::exception &) {
        // The rows go in with the indexes in place.
    }
    dbe::TRowAppender anfuegen(
        vergleich, {QStringLiteral("KfzNr"), QStringLiteral("Info"), QStringLiteral("Hersteller"),
                    QStringLiteral("Typ"), QStringLiteral("DGefKilometer"), QStringLiteral("DGesamtKosten"),
                    QStringLiteral("DGesamtKostenProKm"), QStringLiteral("DVerbrauchLiter"),
                    QStringLiteral("DVerbrauchKosten"), QStringLiteral("DVerbrauchLiterPro100Km")});
    QStringList felder;
    for (const char *text : kTextFelder)
        felder << QString::fromLatin1(text);
    // One row a vehicle: its texts (KfzNr, Info, KfzHerstellerKz, KfzMarke) and its averages.
    // The monthly fields the averages below come from.
    const QStringList summenFelder{QStringLiteral("GefKilometer"), QStringLiteral("VerbrauchLiter"),
                                   QStringLiteral("GesamtKosten"), QStringLiteral("GesamtKostenProKm"),
                                   QStringLiteral("VerbrauchKosten")};
    try {
        FahrzeugeMitMonatsSummen(
            stamm, dm.TTblMonatKosten, QString(), felder, summenFelder,
            [&](const std::vector<QVariant> &fahrzeug, const TMonatsSummen &s) {
                if (schritt)
                    schritt();
                // Money as the currency fields store it: the amount as a double.
                anfuegen.Append({fahrzeug[0].toString(), fahrzeug[1].toString(), fahrzeug[2].toString(),
                                 fahrzeug[3].toString(), s.SchnittGefKilometer,
                                 s.SchnittGesamtKosten.toDouble(), s.SchnittGesamtKostenProKm.toDouble(),
                                 s.SchnittVerbrauchLiter, s.SchnittVerbrauchKosten.toDouble(),
                                 s.SchnittVerbrauchLiterPro100Km});
            });
    } catch (const base::SilentAbort &) {
        transaktion.Verwerfen(vergleich);
        throw;
    }
    transaktion.Abschliessen();
    vergleich.First();
    return true;
}

} // namespace fleet
