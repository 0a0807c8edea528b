#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QHash>
#include <QString>

#include "dbe/Table.h"

namespace fleet {

// Number, driven kilometres, revenue and kilometre costs of tours.
struct TourSummen {
    int Anzahl = 0;
    double Km = 0;
    double Ertrag = 0;
    double Kosten = 0;
    bool KostenNichtVerfuegbar = false; // "n.v."
};

// Where the flat cost per driven kilometre of a vehicle comes from.
class KmSatzQuelle {
public:
    virtual ~KmSatzQuelle() = default;
    // The vehicle's rate; none when the vehicle is not in the master. Throws
    // when the master cannot be read.
    virtual std::optional<double> KmSatz(const QString &kfzNr) = 0;
};

// The rates as the vehicle master holds them (FreifeldWae1), read through a
// cursor of its own so that no borrowed table is touched. The first vehicles
// asked for are searched by key; past a few, every rate is read at once (one
// statement reading number and rate), which costs less than a search each.
class KfzStammKmSaetze : public KmSatzQuelle {
public:
    // Opens the vehicle master; throws when it cannot be opened.
    explicit KfzStammKmSaetze(dbe::TSession *session);
    std::optional<double> KmSatz(const QString &kfzNr) override;

    // Key searches before every rate is read at once.
    static constexpr int kEinzelSuchen = 16;

private:
    dbe::TTable stamm_;
    int gesucht_ = 0;
    bool alleGelesen_ = false;
    QHash<QString, double> alle_; // by vehicle number as stored, once read
};

// Adds tour after tour. A vehicle's rate is asked of the source once per
// computation, whatever order the tours come in; a tour whose vehicle is gone
// costs nothing. A rate that cannot be read makes the costs unavailable; the
// other sums go on. The sums are kept in extended precision, so the order the
// tours come in does not show in the figures.
class TourSummierer {
public:
    // Without a rate source the costs are unavailable from the start.
    explicit TourSummierer(KmSatzQuelle *saetze);

    // The current tour of `touren`.
    void TourAddieren(dbe::TDataSet &touren);
    // A tour by its vehicle, driven km and revenue (blank as 0).
    void TourAddieren(const QString &kfzNr, double km, double ertrag);
    TourSummen Summen() const;

private:
    std::optional<double> satz(const QString &kfzNr);

    KmSatzQuelle *saetze_;
    int anzahl_ = 0;
    long double km_ = 0, ertrag_ = 0, kosten_ = 0;
    bool kostenNichtVerfuegbar_ = false;
    QHash<QString, std::optional<double>> saetzeGelesen_; // none: not in the master
    // The vehicle of the last tour and its rate: tours mostly come vehicle by vehicle.
    std::optional<QString> letztesKfz_;
    std::optional<double> letzterSatz_;
};

// Every tour that passes the table's filter, in the order the storage reads
// them fastest, read without moving the table: neither its events nor its
// calculated and lookup fields run for the tours passed, and only vehicle,
// driven km and revenue leave the storage. `schritt` runs per tour.
void TourSummenAlle(dbe::TTable &touren, TourSummierer &summierer, const std::function<void()> &schritt);

// The marked tours: `zurMarke(i)` moves the table to the i-th of `anzahl`
// marks. A mark that cannot be reached (deleted meanwhile) ends the walk with
// what was summed; the table stays on the last mark reached.
void TourSummenMarkiert(dbe::TDataSet &touren, int anzahl, const std::function<void(int)> &zurMarke,
                        TourSummierer &summierer, const std::function<void()> &schritt);

} // namespace fleet
