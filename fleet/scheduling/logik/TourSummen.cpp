/*
 * Sums the count, driven kilometres, revenue and kilometre costs of tours, where cost is
 * kilometres times the vehicle's rate from a KmSatzQuelle. TourSummierer caches each vehicle's
 * rate for the whole computation. Once a rate cannot be read, it stops adding costs and marks them
 * unavailable. KfzStammKmSaetze answers from the vehicle master. TourSummenAlle feeds the summer
 * from one read of the table, and TourSummenMarkiert by moving the table to each mark.
 */
#include "logik/TourSummen.h"

#include <exception>

#include "daten/Aliase.h"
#include "dbe/Field.h"
#include "dbe/ReadScope.h"

namespace fleet {

namespace {

double zahl(dbe::TDataSet &touren, const QString &feld)
{
    dbe::TField *f = touren.FieldByName(feld);
    // A null field counts as 0.
    return f->IsNull() ? 0.0 : f->AsFloat();
}

} // namespace

KfzStammKmSaetze::KfzStammKmSaetze(dbe::TSession *session) : stamm_(session)
{
    stamm_.SetDatabaseName(kAliasFuhrpark);
    stamm_.SetTableName(QStringLiteral("KfzStamm.db"));
    stamm_.Open();
}

std::optional<double> KfzStammKmSaetze::KmSatz(const QString &kfzNr)
{
    // gesucht_ counts calls until the full read: with kEinzelSuchen 16, the 17th call reads every
    // number and rate into alle_, and no key search happens after that.
    if (!alleGelesen_ && ++gesucht_ > kEinzelSuchen) {
        stamm_.ReadFields({QStringLiteral("KfzNr"), QStringLiteral("FreifeldWae1")}, false,
                          [this](const std::vector<QVariant> &fahrzeug) {
                              alle_.insert(fahrzeug[0].toString(), fahrzeug[1].toDouble());
                              return true;
                          });
        alleGelesen_ = true;
    }
    if (alleGelesen_) {
        const auto satz = alle_.constFind(kfzNr);
        return satz == alle_.cend() ? std::nullopt : std::optional<double>(*satz);
    }
    if (!stamm_.FindKey({kfzNr}))
        return std::nullopt;
    dbe::TField *satz = stamm_.FieldByName(QStringLiteral("FreifeldWae1"));
    // A vehicle found with a blank rate costs 0 per km, unlike one not found, which yields none.
    return satz->IsNull() ? 0.0 : satz->AsFloat();
}

TourSummierer::TourSummierer(KmSatzQuelle *saetze)
    : saetze_(saetze), kostenNichtVerfuegbar_(saetze == nullptr)
{
}

TourSummen TourSummierer::Summen() const
{
    TourSummen s;
    s.Anzahl = anzahl_;
    s.Km = static_cast<double>(km_);
    s.Ertrag = static_cast<double>(ertrag_);
    s.Kosten = static_cast<double>(kosten_);
    s.KostenNichtVerfuegbar = kostenNichtVerfuegbar_;
    return s;
}

void TourSummierer::TourAddieren(dbe::TDataSet &touren)
{
    QString kfz;
    bool kfzGelesen = true;
    try {
        kfz = touren.FieldByName(QStringLiteral("KfzNr"))->AsString();
    } catch (const std::exception &) {
        kfzGelesen = false;
    }
    // A vehicle number that cannot be read makes costs unavailable, but the tour still counts,
    // under an empty number.
    if (!kfzGelesen)
        kostenNichtVerfuegbar_ = true;
    TourAddieren(kfz, zahl(touren, QStringLiteral("GefahrenKm")), zahl(touren, QStringLiteral("Ertrag")));
}

std::optional<double> TourSummierer::satz(const QString &kfz)
{
    // letztesKfz_ starts empty, so the first call never matches here.
    if (letztesKfz_ == kfz)
        return letzterSatz_;
    auto gelesen = saetzeGelesen_.constFind(kfz);
    if (gelesen == saetzeGelesen_.cend())
        gelesen = saetzeGelesen_.insert(kfz, saetze_->KmSatz(kfz)); // throws when unreadable
    letztesKfz_ = kfz;
    letzterSatz_ = *gelesen;
    return letzterSatz_;
}

void TourSummierer::TourAddieren(const QString &kfz, double km, double ertrag)
{
    // Once costs are unavailable, no rate is asked for again; km, revenue and count still add up.
    if (!kostenNichtVerfuegbar_) {
        try {
            // A vehicle no longer in the master: this tour costs nothing.
            const std::optional<double> s = satz(kfz);
            if (s)
                kosten_ += static_cast<long double>(km) * *s;
        } catch (const std::exception &) {
            kostenNichtVerfuegbar_ = true;
        }
    }
    km_ += km;
    ertrag_ += ertrag;
    ++anzahl_;
}

void TourSummenAlle(dbe::TTable &touren, TourSummierer &summierer, const std::function<void()> &schritt)
{
    if (!touren.Active())
        return;
    // One read transaction for the tours and the rates: no locking per page read.
    const dbe::TReadScope lesen(touren);
    touren.ReadTextAndNumbers(QStringLiteral("KfzNr"),
                              {QStringLiteral("GefahrenKm"), QStringLiteral("Ertrag")}, false,
                              [&](const QString &kfz, const double *zahlen) {
                                  if (schritt)
                                      schritt();
                                  summierer.TourAddieren(kfz, zahlen[0], zahlen[1]);
                                  return true;
                              });
}

void TourSummenMarkiert(dbe::TDataSet &touren, int anzahl, const std::function<void(int)> &zurMarke,
                        TourSummierer &summierer, const std::function<void()> &schritt)
{
    for (int i = 0; i < anzahl; ++i) {
        if (schritt)
            schritt();
        try {
            // A mark that throws ends the walk, and the tours before it stay summed.
            zurMarke(i);
        } catch (const std::exception &) {
            return;
        }
        summierer.TourAddieren(touren);
    }
}

} // namespace fleet
