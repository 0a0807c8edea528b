/*
 * Tests the monthly evaluation. MonatsauswertungBerechnen takes costs, tours, a mode flag, a year
 * and a month. It returns the totals in Ergebnis, a status Code, whether the chart shows and the
 * pie slices in Torte. In odometer mode the driven km come from the readings around the month; in
 * tour mode they are summed from the tours. Further tests pin money rounding, revenue colours, pie
 * labels, locale-independent text and integer rounding of readings.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <string>

#include "regeln/Monatsauswertung.h"

namespace {

using fleet::KostenZeile;
using fleet::TourZeile;

// Builds a 2024 cost row. The reading goes into Mwst, the field the rule reads readings from. The
// price goes into Betraege[0], which the sums test counts as consumption cost and pie slice 0.
KostenZeile kosten(int tag, int monat, double kmStand, double benzinPreis = 0)
{
    KostenZeile z;
    z.BelegDatum = base::encodeDate(2024, monat, tag);
    z.Mwst = kmStand;
    z.Betraege[0] = benzinPreis;
    return z;
}

// A tour row: date, km driven, revenue.
TourZeile tour(int tag, int monat, double km, double ertrag = 0)
{
    return {base::encodeDate(2024, monat, tag), km, ertrag};
}

struct Fall {
    const char *name;
    bool tourenModus;
    std::vector<KostenZeile> kosten;
    std::vector<TourZeile> touren;
    double km;
    int code;
    bool grafik;
};

// Always evaluates April 2024 for vehicle K-1.
fleet::MonatsauswertungAusgang rechnen(const Fall &f)
{
    fleet::MonatsauswertungEingabe e;
    e.KfzNr = QStringLiteral("K-1");
    e.Kosten = f.kosten;
    e.Touren = f.touren;
    e.TourenModus = f.tourenModus;
    e.Jahr = 2024;
    e.Monat = 4;
    return fleet::MonatsauswertungBerechnen(e);
}

TEST(MonatsauswertungBerechnen, KilometresAndCodesPerMode)
{
    // The first case traces A = 10200 (last reading before April), F = 10500 and M = 10500, giving
    // M - A = 300. Without an earlier reading the second case gives M - F = 10500 - 10200 = 300.
    // Costs that are all zero keep code 0 but hide the chart.
    const Fall faelle[] = {
        {"odometer: reading before, first, highest",
         false,
         {kosten(10, 3, 10200, 50), kosten(5, 4, 10500, 60), kosten(20, 4, 10350, 70),
          kosten(3, 5, 11000, 80)},
         {},
         300,
         0,
         true},
        {"odometer: no earlier record, M - F",
         false,
         {kosten(5, 4, 10200, 1), kosten(20, 4, 10500)},
         {},
         300,
         0,
         true},
        {"odometer: a single record of the month", false, {kosten(5, 4, 10500, 1)}, {}, 0, 0, true},
        {"odometer: readings before the month higher",
         false,
         {kosten(10, 3, 12000), kosten(5, 4, 10500, 1)},
         {},
         0,
         0,
         true},
        {"odometer: a record without reading",
         false,
         {kosten(10, 3, 10000), kosten(5, 4, 0, 1), kosten(20, 4, 10500)},
         {},
         500,
         1,
         true},
        {"odometer: no record of the month",
         false,
         {kosten(10, 3, 10000, 5), kosten(3, 5, 11000, 5)},
         {},
         0,
         2,
         false},
        {"odometer: all-zero costs keep the code",
         false,
         {kosten(5, 4, 10000), kosten(20, 4, 10100)},
         {},
         100,
         0,
         false},
        {"tours: tours, no cost", true, {kosten(5, 4, 10000)}, {tour(3, 4, 120, 10)}, 120, 42, false},
        {"tours: tour of 0 km, no cost", true, {}, {tour(3, 4, 0)}, 0, 42, false},
        {"tours: no tour, no cost", true, {}, {tour(3, 5, 100)}, 0, 41, false},
        {"tours: no tour, costs", true, {kosten(5, 4, 0, 30)}, {}, 0, 4, true},
        {"tours: a tour of 0 km", true, {kosten(5, 4, 0, 30)}, {tour(3, 4, 0), tour(9, 4, 80)}, 80, 3, true},
    };
    for (const Fall &f : faelle) {
        const auto aus = rechnen(f);
        EXPECT_DOUBLE_EQ(aus.Ergebnis.GefKilometer, f.km) << f.name;
        EXPECT_EQ(aus.Code, f.code) << f.name;
        EXPECT_EQ(aus.GrafikSichtbar, f.grafik) << f.name;
        // The pie is expected to be empty exactly when the chart is hidden.
        EXPECT_EQ(aus.Torte.empty(), !f.grafik) << f.name;
    }

    // The rows reach the rule in date order however they were stored: the
    // result depends on the order given, and the order by date gives the above.
    const auto r = fleet::KmAusKmStaenden(faelle[0].kosten, 2024, 4);
    EXPECT_EQ(r.A, 10200);
    EXPECT_EQ(r.F, 10500);
    EXPECT_EQ(r.M, 10500);
    // ImMonat counts only the two April records.
    EXPECT_EQ(r.ImMonat, 2);
}

TEST(MonatsauswertungBerechnen, MonthZeroMatchesNothing)
{
    fleet::MonatsauswertungEingabe e;
    e.Kosten = {kosten(5, 4, 10000, 10)};
    e.Jahr = 2024;
    e.Monat = 0;
    // Month 0 behaves like a month without records: code 2 in odometer mode, 41 in tour mode.
    EXPECT_EQ(fleet::MonatsauswertungBerechnen(e).Code, 2);
    e.TourenModus = true;
    EXPECT_EQ(fleet::MonatsauswertungBerechnen(e).Code, 41);
}

TEST(MonatsauswertungBerechnen, SumsAndPerKilometreValues)
{
    fleet::MonatsauswertungEingabe e;
    e.KfzNr = QStringLiteral("K-1");
    e.Jahr = 2024;
    e.Monat = 4;
    // Rows a and b give 50 + 30 = 80 litres and 80.5 + 19.5 = 100 of fuel over 11000 - 10000 =
    // 1000 km, so 8 litres per 100 km. The fixed 100 plus the variable 1300 gives 1400, or 1,4 per
    // km = 14000 units of 1/10000.
    KostenZeile a = kosten(1, 4, 10000, 80.5);
    a.Liter = 50;
    a.Betraege[1] = 1200; // Reparatur
    KostenZeile b = kosten(30, 4, 11000, 19.5);
    b.Liter = 30;
    b.Betraege[9] = 0.00005; // Sonstige4, rounds to 0,0000 (ties to even)
    KostenZeile fremd = kosten(1, 4, 0, 999);
    // Excluded by its year, so its 999 never reaches the sums.
    fremd.BelegDatum = base::encodeDate(2023, 4, 1); // same month, other year
    e.Kosten = {a, fremd, b};
    e.Stammbetraege[0] = 1200; // Haftpflicht: 100 a month
    e.Stammbetraege[2] = -50;  // negative: nothing
    const auto aus = fleet::MonatsauswertungBerechnen(e);
    const auto &r = aus.Ergebnis;
    EXPECT_EQ(r.KfzNr, QStringLiteral("K-1"));
    EXPECT_EQ(r.AuswertungsJahr, 2024);
    EXPECT_EQ(r.AuswertungsMonat, 4);
    EXPECT_EQ(r.VerbrauchKosten, base::Currency::fromInt(100));
    EXPECT_EQ(r.ReparaturKosten, base::Currency::fromInt(1200));
    EXPECT_EQ(r.Sonstige4Kosten, base::Currency());
    EXPECT_EQ(r.VarKosten, base::Currency::fromInt(1300));
    EXPECT_EQ(r.HaftPflNettoBetrag, base::Currency::fromInt(100));
    EXPECT_EQ(r.Steuer, base::Currency());
    EXPECT_EQ(r.FixKosten, base::Currency::fromInt(100));
    EXPECT_EQ(r.GesamtKosten, base::Currency::fromInt(1400));
    EXPECT_DOUBLE_EQ(r.GefKilometer, 1000);
    EXPECT_EQ(r.GesamtKostenProKm, base::Currency::fromUnits(14000));
    EXPECT_DOUBLE_EQ(r.VerbrauchLiter, 80);
    EXPECT_DOUBLE_EQ(r.VerbrauchLiterPro100Km, 8);
    EXPECT_EQ(r.Ertrag, base::Currency());
    // Eleven slices with the fixed costs, zero values included, in their colours.
    ASSERT_EQ(aus.Torte.size(), 11u);
    EXPECT_EQ(aus.Torte[0].Wert, 100);
    EXPECT_EQ(aus.Torte[0].Farbe, 0xFF0000);
    EXPECT_EQ(aus.Torte[2].Wert, 0);
    EXPECT_EQ(aus.Torte[10].Art, 10);
    EXPECT_EQ(aus.Torte[10].Wert, 100);
    EXPECT_EQ(aus.Torte[10].Farbe, 0xFFFFFF);

    // Without fixed costs the pie has ten slices.
    e.Stammbetraege = {};
    EXPECT_EQ(fleet::MonatsauswertungBerechnen(e).Torte.size(), 10u);
}

TEST(MonatsauswertungBerechnen, MoneyRounding)
{
    struct Geld {
        double stamm;
        const char *monat;
    };
    // Amounts are yearly and divided by 12. 0.0018 / 12 = 0.00015 rounds up to 0,0002, while
    // 0.0006 / 12 = 0.00005 is a tie that goes to even 0,0000. Negative amounts give 0.
    const Geld stamm[] = {{1200, "100,00"}, {-1200, "0,00"}, {0.0018, "0,0002"}, {0.0006, "0,0000"}};
    for (const Geld &g : stamm) {
        fleet::MonatsauswertungEingabe e;
        e.Stammbetraege[4] = g.stamm; // AFA
        const auto r = fleet::MonatsauswertungBerechnen(e).Ergebnis;
        // Number of digits after the comma, so each value is compared at the precision it is
        // written with.
        const int stellen = std::string(g.monat).size() - std::string(g.monat).find(',') - 1;
        EXPECT_EQ(r.AFA.toString(stellen), QString::fromUtf8(g.monat)) << g.stamm;
        EXPECT_EQ(r.FixKosten, r.AFA) << g.stamm;
    }

    struct Torte {
        double betrag;
        std::int64_t wert;
    };
    // Slice values are rounded half to even: 2.5 gives 2, 3.5 gives 4, 0.5 gives 0.
    const Torte torte[] = {{2.5, 2}, {3.5, 4}, {1234.49, 1234}, {0.5, 0}};
    for (const Torte &t : torte) {
        fleet::MonatsauswertungEingabe e;
        e.Jahr = 2024;
        e.Monat = 4;
        e.Kosten = {kosten(5, 4, 100, t.betrag)};
        const auto aus = fleet::MonatsauswertungBerechnen(e);
        ASSERT_FALSE(aus.Torte.empty()) << t.betrag;
        EXPECT_EQ(aus.Torte[0].Wert, t.wert) << t.betrag;
    }

    // Tour revenue is rounded to 1/10000 on each addition, not summed first.
    fleet::MonatsauswertungEingabe e;
    e.TourenModus = true;
    e.Jahr = 2024;
    e.Monat = 4;
    e.Touren = {tour(1, 4, 10, 0.00004), tour(2, 4, 10, 0.00004)};
    // Each 0.00004 rounds to 0 on its own; summed first, 0.00008 would give 0,0001.
    EXPECT_EQ(fleet::MonatsauswertungBerechnen(e).Ergebnis.Ertrag, base::Currency());
}

TEST(ErtragAnzeigeBerechnen, ColoursFollowTheShownValues)
{
    namespace c = ui::color;
    struct Fall {
        const char *name;
        std::int64_t ertrag, gesamt; // in 1/10000
        const char *ertragText;
        ui::TColor ertragFarbe;
        const char *ueberschuss;
        ui::TColor ueberschussFarbe;
    };
    // The colour follows the two-decimal text. A surplus of 0,004 shows as 0,00 and stays Aqua, as
    // when there is no revenue. Revenue at or above cost is Lime, and revenue below cost makes
    // both values Red.
    const Fall faelle[] = {
        {"no revenue", 0, 5000000, "0,00", c::Aqua, "0,00", c::Aqua},
        {"negative revenue", -10000, 0, "-1,00", c::Aqua, "0,00", c::Aqua},
        {"revenue equals cost", 12345000, 12345000, "1234,50", c::Lime, "0,00", c::Aqua},
        {"surplus of 0,004", 12345040, 12345000, "1234,50", c::Lime, "0,00", c::Aqua},
        {"surplus", 22345000, 12345000, "2234,50", c::Lime, "1000,00", c::Lime},
        {"below cost", 10000000, 12345000, "1000,00", c::Red, "-234,50", c::Red},
    };
    for (const Fall &f : faelle) {
        const auto a = fleet::ErtragAnzeigeBerechnen(base::Currency::fromUnits(f.ertrag),
                                                     base::Currency::fromUnits(f.gesamt));
        EXPECT_EQ(a.ErtragText, QString::fromUtf8(f.ertragText)) << f.name;
        EXPECT_EQ(a.ErtragFarbe, f.ertragFarbe) << f.name;
        EXPECT_EQ(a.UeberschussText, QString::fromUtf8(f.ueberschuss)) << f.name;
        EXPECT_EQ(a.UeberschussFarbe, f.ueberschussFarbe) << f.name;
    }
}

// A narrow slice keeps its name and share in the legend but no label beside it, where it would
// overprint its neighbours' (a small care cost beside the fixed costs).
TEST(MonatsauswertungTexte, NarrowSlicesOfThePieCarryNoLabelBesideThem)
{
    const struct {
        double wert, summe;
        const char *text;
        bool amStueck;
    } faelle[] = {
        {62, 1000, "Pflege 6,2 %", true},   {50, 1000, "Pflege 5,0 %", true},
        {49.5, 1000, "Pflege 5,0 %", true}, {49, 1000, "Pflege 4,9 %", false},
        {12, 1000, "Pflege 1,2 %", false},  {0.25, 1000, "Pflege 0,0 %", false},
        {0, 1000, "Pflege", false},         {5, 0, "Pflege", false},
    };
    for (const auto &f : faelle) {
        const fleet::TortenMarke m = fleet::TortenMarkeZu(QStringLiteral("Pflege"), f.wert, f.summe);
        EXPECT_EQ(m.Text, QString::fromUtf8(f.text)) << f.wert;
        EXPECT_EQ(m.AmStueck, f.amStueck) << f.wert;
    }
}

TEST(MonatsauswertungTexte, SameUnderEveryLocale)
{
    for (const char *locale : {"C", "de_DE.UTF-8"}) {
        // setlocale changes global state, so the locale is set back to "C" after the loop for the
        // tests that follow.
        std::setlocale(LC_ALL, locale);
        EXPECT_EQ(fleet::GeldText(base::Currency::fromUnits(12345000)), QStringLiteral("1234,50")) << locale;
        EXPECT_EQ(fleet::KmText(12345), QStringLiteral("12345")) << locale;
        EXPECT_EQ(fleet::LiterText(8.333333), QStringLiteral("8,33")) << locale;
    }
    std::setlocale(LC_ALL, "C");
}

TEST(KmStandGanzzahl, RoundsHalfToEvenAndClamps)
{
    EXPECT_EQ(fleet::KmStandGanzzahl(10500.5), 10500);
    EXPECT_EQ(fleet::KmStandGanzzahl(10501.5), 10502);
    EXPECT_EQ(fleet::KmStandGanzzahl(0.4), 0);
    // Large readings are clamped to 10^15, and NaN becomes 0.
    EXPECT_EQ(fleet::KmStandGanzzahl(1e300), 1000000000000000);
    EXPECT_EQ(fleet::KmStandGanzzahl(std::nan("")), 0);
}

} // namespace
