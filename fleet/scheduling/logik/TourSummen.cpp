#include "logik/TourSummen.h"

#include <exception>

#include "daten/Aliase.h"
#include "daten/SichtLesen.h"
#include "dbe/Field.h"
#include "dbe/ReadScope.h"

namespace fleet {

namespace {

double zahl(dbe::TDataSet &touren, const QString &feld)
{
    dbe::TField *f = touren.FieldByName(feld);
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
    if (!stamm_.FindKey({kfzNr}))
        return std::nullopt;
    dbe::TField *satz = stamm_.FieldByName(QStringLiteral("FreifeldWae1"));
    return satz->IsNull() ? 0.0 : satz->AsFloat();
}

TourSummierer::TourSummierer(KmSatzQuelle *saetze) : saetze_(saetze)
{
    summen_.KostenNichtVerfuegbar = saetze == nullptr;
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
    if (!kfzGelesen)
        summen_.KostenNichtVerfuegbar = true;
    TourAddieren(kfz, zahl(touren, QStringLiteral("GefahrenKm")), zahl(touren, QStringLiteral("Ertrag")));
}

void TourSummierer::TourAddieren(const QString &kfz, double km, double ertrag)
{
    if (!summen_.KostenNichtVerfuegbar) {
        try {
            if (letztesKfz_ != kfz) {
                const std::optional<double> satz = saetze_->KmSatz(kfz);
                if (satz) {
                    satz_ = *satz;
                    letztesKfz_ = kfz;
                } else {
                    // A vehicle no longer in the master: this tour costs nothing.
                    satz_ = 0;
                    letztesKfz_.reset();
                }
            }
            summen_.Kosten += km * satz_;
        } catch (const std::exception &) {
            summen_.KostenNichtVerfuegbar = true;
        }
    }
    summen_.Km += km;
    summen_.Ertrag += ertrag;
    ++summen_.Anzahl;
}

void TourSummenAlle(dbe::TTable &touren, TourSummierer &summierer, const std::function<void()> &schritt)
{
    if (!touren.Active())
        return;
    // One read transaction for the tours and the rates: no locking per page read.
    const dbe::TReadScope lesen(touren);
    SichtLesen(touren, {QStringLiteral("KfzNr"), QStringLiteral("GefahrenKm"), QStringLiteral("Ertrag")},
               [&](const std::vector<QVariant> &tour) {
                   if (schritt)
                       schritt();
                   summierer.TourAddieren(tour[0].toString(), tour[1].toDouble(), tour[2].toDouble());
               });
}

void TourSummenMarkiert(dbe::TDataSet &touren, int anzahl, const std::function<void(int)> &zurMarke,
                        TourSummierer &summierer, const std::function<void()> &schritt)
{
    for (int i = 0; i < anzahl; ++i) {
        if (schritt)
            schritt();
        try {
            zurMarke(i);
        } catch (const std::exception &) {
            return;
        }
        summierer.TourAddieren(touren);
    }
}

} // namespace fleet
