/*
 * Computes one vehicle's monthly cost evaluation from plain input rows and turns the results into
 * display texts and colours. MonatsauswertungBerechnen sums the month's cost records per kind and
 * adds a twelfth of each positive annual master amount as fixed cost. It takes the driven
 * kilometres either from the month's tours or from the odometer readings through KmAusKmStaenden,
 * then derives cost per kilometre, consumption and the pie slices. The member-pointer tables map
 * array indices to result members, so the input arrays, the field-name lists and these tables must
 * keep one order.
 */
#include "regeln/Monatsauswertung.h"

#include <cmath>

#include "base/GermanFormat.h"

namespace fleet {

// MonatsauswertungSpeichern reads this shared result and compares its vehicle and period with the
// requested ones; the computing function here fills only its own returned copy.
TMonatsauswertungErgebnis MonatsauswertungErgebnis;

const std::array<const char *, kKostenArten> kKostenFelder{
    "Benzin/Preis", "ReparaturKosten", "WartungKosten",   "UntersuchungKosten", "ReifenKosten",
    "PflegeKosten", "SonstigeKosten",  "Sonstige2Kosten", "Sonstige3Kosten",    "Sonstige4Kosten"};

const std::array<const char *, kStammBetraege> kStammFelder{
    "HaftPflNettoBetrag", "KaskoNettoBetrag", "Steuer",      "KfzSonstiges", "AFA", "Zinsen",
    "VermoegensSteuer",   "GewKapSteuer",     "Restbuchwert"};

namespace {

using E = TMonatsauswertungErgebnis;

// Index i of KostenZeile::Betraege and kKostenFelder is summed into the member at index i, so
// "Benzin/Preis" at index 0 lands in VerbrauchKosten.
constexpr std::array<base::Currency E::*, kKostenArten> kKostenSummen{
    &E::VerbrauchKosten, &E::ReparaturKosten, &E::WartungKosten,  &E::UntersuchungKosten,
    &E::ReifenKosten,    &E::PflegeKosten,    &E::SonstigeKosten, &E::Sonstige2Kosten,
    &E::Sonstige3Kosten, &E::Sonstige4Kosten};

// Index i of the Stammbetraege input and kStammFelder feeds the member at index i.
constexpr std::array<base::Currency E::*, kStammBetraege> kFixAnteile{
    &E::HaftPflNettoBetrag, &E::KaskoNettoBetrag, &E::Steuer,      &E::KfzSonstiges, &E::AFA, &E::Zinsen,
    &E::VermoegensSteuer,   &E::GewKapSteuer,     &E::Restbuchwert};

// Pie colours as platform values (blue first: the values are BGR).
constexpr std::array<ui::TColor, kKostenArten + 1> kTortenFarben{
    0xFF0000, 0x800000, 0x8000, 0x808080, 0xFFFF, 0x808000, 0xFF00FF, 0x800080, 0xFF, 0xFF00, 0xFFFFFF};

// An amount exactly halfway between two whole units goes to the even one: 2.5 gives 2, 3.5 gives
// 4.
std::int64_t GanzeEinheiten(base::Currency betrag)
{
    return base::divideRoundHalfEven(betrag.units(), base::Currency::kScale);
}

} // namespace

// NaN counts as no reading (0). 12345.5 gives 12346 and 12346.5 also gives 12346. The clamp at
// 1e15 keeps the cast to int64 within its range.
std::int64_t KmStandGanzzahl(double mwst)
{
    // Beyond this no reading is meaningful, and the conversion stays defined.
    constexpr double kGrenze = 1e15;
    if (std::isnan(mwst))
        return 0;
    if (mwst > kGrenze)
        return static_cast<std::int64_t>(kGrenze);
    if (mwst < -kGrenze)
        return -static_cast<std::int64_t>(kGrenze);
    return static_cast<std::int64_t>(std::nearbyint(mwst)); // default rounding: ties to even
}

bool ImMonat(base::TDateTime datum, int jahr, int monat)
{
    int j = 0, m = 0, t = 0;
    base::decodeDate(datum, j, m, t);
    return j == jahr && m == monat;
}

// Rows are taken in cursor order. Readings before 1000 and 1200 followed by month readings 1250
// and 1400 give A=1200, F=1250, M=1400 and 200 km. Without earlier readings the result is
// 1400-1250=150. A negative or zero difference gives 0.
KmStandAuswertung KmAusKmStaenden(const std::vector<KostenZeile> &kosten, int jahr, int monat)
{
    KmStandAuswertung r;
    bool ersterNochOffen = true;
    for (const KostenZeile &z : kosten) {
        const std::int64_t stand = KmStandGanzzahl(z.Mwst);
        if (ImMonat(z.BelegDatum, jahr, monat)) {
            ++r.ImMonat;
            if (stand < 1)
                r.OhneKmStand = true;
            // F starts at 0, so only a positive first reading is kept.
            if (ersterNochOffen && stand > r.F)
                r.F = stand;
            ersterNochOffen = false;
            if (stand > r.M)
                r.M = stand;
        } else if (ersterNochOffen && stand > r.A) {
            r.A = stand;
        }
    }
    std::int64_t km = 0;
    // The last reading before the month is preferred, so the distance up to the month's first
    // record counts too.
    if (r.M > 0 && r.A > 0)
        km = r.M - r.A;
    else if (r.M > 0 && r.F > 0)
        km = r.M - r.F;
    r.GefKilometer = km > 0 ? static_cast<double>(km) : 0.0;
    return r;
}

// Later code assignments override earlier ones. In tours mode a month without tours gives 4, and a
// tour with 0 km gives 3. In odometer mode, 2 (no record in the month) wins over 1. Without any
// variable cost in tours mode, 4 becomes 41 and every other code becomes 42.
MonatsauswertungAusgang MonatsauswertungBerechnen(const MonatsauswertungEingabe &eingabe)
{
    MonatsauswertungAusgang aus;
    E &e = aus.Ergebnis;
    e.KfzNr = eingabe.KfzNr;
    e.AuswertungsJahr = eingabe.Jahr;
    e.AuswertungsMonat = eingabe.Monat;

    for (const KostenZeile &z : eingabe.Kosten) {
        if (!ImMonat(z.BelegDatum, eingabe.Jahr, eingabe.Monat))
            continue;
        for (int i = 0; i < kKostenArten; ++i)
            e.*kKostenSummen[i] += z.Betraege[i];
        e.VerbrauchLiter += z.Liter;
    }
    for (int i = 0; i < kKostenArten; ++i)
        e.VarKosten += e.*kKostenSummen[i];

    for (int i = 0; i < kStammBetraege; ++i) {
        // A zero or negative annual amount leaves its member at zero. An annual 1200 gives 100 for
        // the month.
        if (eingabe.Stammbetraege[i] > 0)
            e.*kFixAnteile[i] = base::Currency::fromDouble(eingabe.Stammbetraege[i]) / 12;
        e.FixKosten += e.*kFixAnteile[i];
    }
    e.GesamtKosten = e.VarKosten + e.FixKosten;

    if (eingabe.TourenModus) {
        int touren = 0;
        for (const TourZeile &t : eingabe.Touren) {
            if (!ImMonat(t.Datum, eingabe.Jahr, eingabe.Monat))
                continue;
            ++touren;
            if (t.GefahrenKm == 0)
                aus.Code = 3;
            e.GefKilometer += t.GefahrenKm;
            e.Ertrag += t.Ertrag;
        }
        if (touren == 0)
            aus.Code = 4;
    } else {
        const KmStandAuswertung km = KmAusKmStaenden(eingabe.Kosten, eingabe.Jahr, eingabe.Monat);
        if (km.OhneKmStand)
            aus.Code = 1;
        if (km.ImMonat == 0)
            aus.Code = 2;
        e.GefKilometer = km.GefKilometer;
    }

    // With zero kilometres the per-km cost and the consumption stay zero, so nothing divides by
    // zero.
    if (e.GefKilometer > 0) {
        e.GesamtKostenProKm = base::Currency::fromDouble(e.GesamtKosten.toDouble() / e.GefKilometer);
        e.VerbrauchLiterPro100Km = e.VerbrauchLiter / e.GefKilometer * 100;
    }

    // Only the variable cost kinds decide. Fixed costs alone leave the graphic hidden and Torte
    // empty.
    bool kosten = false;
    for (int i = 0; i < kKostenArten; ++i)
        kosten = kosten || e.*kKostenSummen[i] > base::Currency();
    if (!kosten) {
        if (eingabe.TourenModus)
            aus.Code = aus.Code == 4 ? 41 : 42;
        return aus;
    }
    aus.GrafikSichtbar = true;
    // Each of the ten kinds gets a slice, zero ones included. The fixed-cost slice (Art 10) is
    // added only when it is positive.
    for (int i = 0; i < kKostenArten; ++i)
        aus.Torte.push_back({i, GanzeEinheiten(e.*kKostenSummen[i]), kTortenFarben[i]});
    if (e.FixKosten > base::Currency())
        aus.Torte.push_back({kKostenArten, GanzeEinheiten(e.FixKosten), kTortenFarben[kKostenArten]});
    return aus;
}

QString GeldText(base::Currency betrag)
{
    return betrag.toString(2);
}

QString KmText(double km)
{
    return base::de::formatFixed(km, 0);
}

// The share is rounded to one decimal before the 5 % test. Wert 497 of summe 10000 is 4.97 %,
// which rounds to 5.0, so the label stands beside the slice. A zero or negative value or sum gives
// the bare name.
TortenMarke TortenMarkeZu(const QString &name, double wert, double summe)
{
    if (summe <= 0 || wert <= 0)
        return {name, false};
    const double anteil = wert / summe * 100;
    return {name + QStringLiteral(" ") + base::de::formatFixed(anteil, 1) + QStringLiteral(" %"),
            base::de::roundHalfAwayFromZero(anteil, 1) >= 5};
}

QString LiterText(double liter)
{
    return base::de::formatFixed(liter, 2);
}

ErtragAnzeige ErtragAnzeigeBerechnen(base::Currency ertrag, base::Currency gesamtKosten)
{
    ErtragAnzeige a;
    a.ErtragText = GeldText(ertrag);
    // A revenue of zero or less shows a zero surplus, and both displays get the neutral colour.
    if (ertrag <= base::Currency()) {
        a.ErtragFarbe = ui::color::Aqua;
        a.UeberschussText = GeldText(base::Currency());
        a.UeberschussFarbe = ui::color::Aqua;
        return a;
    }
    // Revenue equal to the costs still counts as covering them for the revenue colour.
    a.ErtragFarbe = ertrag >= gesamtKosten ? ui::color::Lime : ui::color::Red;
    const base::Currency ueberschuss = ertrag - gesamtKosten;
    a.UeberschussText = GeldText(ueberschuss);
    // The colour follows what the label shows: a surplus that rounds to zero is zero.
    const std::int64_t angezeigt =
        base::divideRoundHalfEven(ueberschuss.units(), base::Currency::kScale / 100);
    a.UeberschussFarbe = angezeigt > 0 ? ui::color::Lime : angezeigt < 0 ? ui::color::Red : ui::color::Aqua;
    return a;
}

} // namespace fleet
