#include "logik/DispoFFDaten.h"

#include <algorithm>
#include <exception>
#include <optional>

#include "daten/Hilfstabellen.h"
#include "dbe/Field.h"
#include "dbe/Table.h"
#include "dbe/TextOrder.h"

namespace fleet::dispo {

namespace {

const char *const kFelder[] = {"Kfznr", "Info", "Gruppe", "Kostenstelle", "KfzHerstellerKz", "KfzMarke"};

} // namespace

QStringList FFSpaltenTitel(int modus)
{
    QStringList titel{QStringLiteral("Kennzeichen"), QStringLiteral("Info"),
                      QStringLiteral("Gruppe"),      QStringLiteral("Kostenst./Standort"),
                      QStringLiteral("Hersteller"),  QStringLiteral("Typ/Marke")};
    if (modus == kFFAlle)
        titel << QStringLiteral("Frei");
    return titel;
}

QList<int> FFSpaltenBreiten(int modus)
{
    QList<int> breiten{80, 180, 180, 180, 180, 180};
    if (modus == kFFAlle)
        breiten << 30;
    return breiten;
}

QString FFTitel(int modus)
{
    return modus == kFFAlle
               ? QStringLiteral("Fuhrpark Fahrzeuge-Disposition (Alle Fahrzeuge - freie Fahrzeuge "
                                "grün hinterlegt)")
               : QStringLiteral("Fuhrpark Fahrzeuge-Disposition (Freie Fahrzeuge - Fahrzeuge ohne "
                                "Reservierungen in dem sichtbaren Zeitraum)");
}

QString FFStatus(int modus, int anzahl)
{
    return (modus == kFFAlle ? QStringLiteral("Fahrzeuge: ") : QStringLiteral("Freie Fahrzeuge: ")) +
           QString::number(anzahl);
}

QSet<QString> GebuchteFahrzeuge(dbe::TDataSet &buchungen)
{
    // Each vehicle number once, as the storage keeps it: the bookings themselves stay there. A set
    // needs no order: a closed data set is read without opening it.
    const QVariantList nummern = buchungen.DistinctValuesUnopened(QStringLiteral("Kfznr"));
    QSet<QString> gebucht;
    gebucht.reserve(nummern.size());
    for (const QVariant &kfz : nummern)
        gebucht.insert(kfz.toString());
    return gebucht;
}

QList<QStringList> FFZeilen(dbe::TTable &fahrzeuge, const QSet<QString> &gebucht, int modus,
                            const std::function<void()> &schritt)
{
    QList<QStringList> zeilen;
    if (!fahrzeuge.Active())
        return zeilen;
    QStringList felder;
    for (const char *name : kFelder)
        felder << QString::fromLatin1(name);
    // Where the bookings name as many vehicles as the table shows, every one may be booked: the
    // numbers alone (an index holds them) tell first which are free, and the rows are read only
    // when there is one.
    std::optional<QSet<QString>> freieNummern;
    if (modus == kFFFreie && gebucht.size() >= fahrzeuge.RecordCount()) {
        freieNummern.emplace();
        fahrzeuge.ReadFields({felder.first()}, false, [&](const std::vector<QVariant> &werte) {
            if (schritt)
                schritt();
            if (const QString kfz = werte.front().toString(); !gebucht.contains(kfz))
                freieNummern->insert(kfz);
            return true;
        });
        if (freieNummern->isEmpty())
            return zeilen;
    }
    // A booked vehicle's other fields are read only where the list shows its row.
    bool frei = false;
    const auto zeigen = [&](const QVariant &kfz) {
        if (freieNummern)
            return freieNummern->contains(kfz.toString());
        if (schritt)
            schritt();
        frei = !gebucht.contains(kfz.toString());
        return frei || modus == kFFAlle;
    };
    fahrzeuge.ReadFieldsIf(felder, true, zeigen, [&](const std::vector<QVariant> &werte) {
        QStringList zeile;
        zeile.reserve(int(werte.size()) + 1);
        for (const QVariant &wert : werte)
            zeile << wert.toString();
        if (modus == kFFAlle)
            zeile << (frei ? QStringLiteral("X") : QStringLiteral(" "));
        zeilen << zeile;
        return true;
    });
    return zeilen;
}

FFErmittlung FahrzeugeErmitteln(dbe::TTable &fahrzeuge, dbe::TTable &dispo, dbe::TTable &kopie, int modus,
                                const FFFortschritt &fortschritt)
{
    FFErmittlung e;
    if (kopie.Active()) {
        e.stand = FFStand::Belegt;
        return e;
    }
    struct Ruhe {
        dbe::TTable &t;
        ~Ruhe() { HilfstabelleInRuhe(t); }
    } ruhe{kopie};
    QSet<QString> gebucht;
    try {
        kopie.SetDatabaseName(dispo.DatabaseName());
        kopie.SetTableName(dispo.TableName());
        if (dispo.Filtered()) {
            kopie.SetFilter(dispo.Filter());
            kopie.SetFiltered(true);
        }
        // The copy opens only for this read.
        gebucht = GebuchteFahrzeuge(kopie);
    } catch (const std::exception &fehler) {
        e.stand = FFStand::NichtGeoeffnet;
        e.fehler = QString::fromUtf8(fehler.what());
        return e;
    }
    if (fortschritt.anfang)
        fortschritt.anfang(fahrzeuge.Active() ? fahrzeuge.RecordCount() : 0);
    e.zeilen = FFZeilen(fahrzeuge, gebucht, modus, fortschritt.schritt);
    return e;
}

void FFSortieren(QList<QStringList> &zeilen, int spalte)
{
    // The order of the data layer's tables: case and diacritics ignored, then the whole row text
    // compared the same way, then capitals first. Each row's text is joined once.
    struct Eintrag {
        QString zeile;
        qsizetype nummer;
    };
    std::vector<Eintrag> eintraege;
    eintraege.reserve(size_t(zeilen.size()));
    for (qsizetype i = 0; i < zeilen.size(); ++i)
        eintraege.push_back({zeilen[i].join(QLatin1Char('\n')), i});
    std::stable_sort(eintraege.begin(), eintraege.end(), [&](const Eintrag &a, const Eintrag &b) {
        const int k =
            dbe::CompareTextIgnoringCase(zeilen[a.nummer].value(spalte), zeilen[b.nummer].value(spalte));
        if (k != 0)
            return k < 0;
        return dbe::CompareText(a.zeile, b.zeile) < 0;
    });
    QList<QStringList> sortiert;
    sortiert.reserve(zeilen.size());
    for (const Eintrag &e : eintraege)
        sortiert << std::move(zeilen[e.nummer]);
    zeilen = std::move(sortiert);
}

} // namespace fleet::dispo
