/*
 * Keeps the set of vehicle numbers that pass the vehicle table's filter and applies it to
 * bookings. Enthaelt and Kennzeichen answer false or empty while the table is closed. Otherwise
 * aktualisieren compares the cursor, its version, the filter text and the filtered flag with the
 * values of the last read, and on any difference rereads KfzNr through SichtLesen. The booking
 * functions use the set only for vehicle choice 2.
 */
#include "regeln/FahrzeugFilter.h"

#include "daten/DataModule1.h"
#include "daten/SichtLesen.h"
#include "dbe/detail/Cursor.h"
#include "dienste/Formularzugriff.h"

namespace fleet {

FahrzeugFilter::FahrzeugFilter(dbe::TTable &fahrzeuge) : fahrzeuge_(fahrzeuge) {}

void FahrzeugFilter::neuLesen()
{
    // Cleared first, so vehicles the filter now drops do not remain.
    kennzeichen_.clear();
    SichtLesen(fahrzeuge_, {QStringLiteral("KfzNr")},
               [this](const std::vector<QVariant> &werte) { kennzeichen_.insert(werte[0].toString()); });
}

void FahrzeugFilter::aktualisieren()
{
    const quint64 version = fahrzeuge_.cursor()->version();
    // The first call always reads, since gelesen_ starts false.
    const bool aktuell = gelesen_ && cursor_ == fahrzeuge_.cursor() && version_ == version &&
                         filterText_ == fahrzeuge_.Filter() && gefiltert_ == fahrzeuge_.Filtered();
    if (aktuell)
        return;
    neuLesen();
    gelesen_ = true;
    cursor_ = fahrzeuge_.cursor();
    version_ = version;
    filterText_ = fahrzeuge_.Filter();
    gefiltert_ = fahrzeuge_.Filtered();
}

bool FahrzeugFilter::Enthaelt(const QString &kfzNr)
{
    if (!fahrzeuge_.Active())
        return false;
    aktualisieren();
    return kennzeichen_.contains(kfzNr);
}

QStringList FahrzeugFilter::Kennzeichen()
{
    if (!fahrzeuge_.Active())
        return {};
    aktualisieren();
    return QStringList(kennzeichen_.cbegin(), kennzeichen_.cend());
}

void FahrzeugFilterRecord(dbe::TDataSet &buchung, bool &accept, int fahrzeugAuswahl, FahrzeugFilter &filter)
{
    accept = true;
    // Any choice other than 2 accepts every booking.
    if (fahrzeugAuswahl != 2)
        return;
    accept = filter.Enthaelt(buchung.FieldByName(QStringLiteral("Kfznr"))->AsString());
}

void FahrzeugFilterSetzen(dbe::TDataSet &buchungen, int fahrzeugAuswahl, FahrzeugFilter &filter)
{
    buchungen.SetFieldValues(QStringLiteral("Kfznr"),
                             fahrzeugAuswahl == 2 ? std::optional(filter.Kennzeichen()) : std::nullopt);
}

void FahrzeugFilterSetzen(dbe::TDataSet &buchungen)
{
    // Without a data module the vehicle set is removed, so every booking passes.
    if (!DataModule1) {
        buchungen.SetFieldValues(QStringLiteral("Kfznr"), std::nullopt);
        return;
    }
    // The choice comes from the main form's radio group.
    FahrzeugFilterSetzen(
        buchungen, AuswahlIndex(QStringLiteral("HauptFormular"), QStringLiteral("RadioGrpDispoFahrzeuge")),
        DataModule1->Fahrzeugfilter());
}

} // namespace fleet
