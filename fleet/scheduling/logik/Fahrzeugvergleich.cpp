#include "logik/Fahrzeugvergleich.h"

#include <iterator>

#include "daten/Aliase.h"
#include "daten/DataModule1.h"
#include "daten/TabellenRoutinen.h"
#include "dbe/Field.h"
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
    if (!TabelleLeeren(vergleich)) {
        vergleich.Close(); // the old rows are no result of this run
        return false;
    }
    if (!vergleich.Active())
        vergleich.Open();
    dbe::TTable &stamm = dm.TTblMain;
    ErgebnisTransaktion transaktion(vergleich);
    QStringList felder;
    for (const char *text : kTextFelder)
        felder << QString::fromLatin1(text);
    // One row a vehicle: its texts (KfzNr, Info, KfzHerstellerKz, KfzMarke) and its averages.
    FahrzeugeMitMonatsSummen(
        stamm, dm.TTblMonatKosten, QString(), felder,
        [&](const std::vector<QVariant> &fahrzeug, const TMonatsSummen &s) {
            if (schritt)
                schritt();
            vergleich.Append();
            const char *const ziele[] = {"KfzNr", "Info", "Hersteller", "Typ"};
            for (size_t i = 0; i < std::size(ziele); ++i)
                vergleich.FieldByName(QString::fromLatin1(ziele[i]))->SetAsString(fahrzeug[i].toString());
            vergleich.FieldByName(QStringLiteral("DGefKilometer"))->SetAsFloat(s.SchnittGefKilometer);
            vergleich.FieldByName(QStringLiteral("DGesamtKosten"))->SetAsCurrency(s.SchnittGesamtKosten);
            vergleich.FieldByName(QStringLiteral("DGesamtKostenProKm"))
                ->SetAsCurrency(s.SchnittGesamtKostenProKm);
            vergleich.FieldByName(QStringLiteral("DVerbrauchLiter"))->SetAsFloat(s.SchnittVerbrauchLiter);
            vergleich.FieldByName(QStringLiteral("DVerbrauchKosten"))
                ->SetAsCurrency(s.SchnittVerbrauchKosten);
            vergleich.FieldByName(QStringLiteral("DVerbrauchLiterPro100Km"))
                ->SetAsFloat(s.SchnittVerbrauchLiterPro100Km);
            vergleich.Post();
        });
    transaktion.Abschliessen();
    vergleich.First();
    return true;
}

} // namespace fleet
