#pragma once

#include <string>

// Plain SQLite statements computing the evaluations' figures straight from
// the client's tables: the floors the evaluation benchmark and the fleet walk
// measure the program against. One place, so both compare with the same work.
namespace auswertungen_sql {

// Fleet costs: the period totals per vehicle (km, every cost kind, revenue,
// litres) beside its pollutant per km, the number of its monthly rows (the
// litres per row are an average over them) and the texts its row copies; with
// `jahr` only the monthly rows of the year bound as ?1.
inline std::string FuhrparkKosten(bool jahr)
{
    return std::string("SELECT s.KfzNr, s.Schadstoff, SUM(m.GefKilometer), SUM(m.GesamtKosten), "
                       "SUM(m.VerbrauchKosten), SUM(m.ReparaturKosten), SUM(m.WartungKosten), "
                       "SUM(m.UntersuchungKosten), SUM(m.ReifenKosten), SUM(m.PflegeKosten), "
                       "SUM(m.SonstigeKosten), SUM(m.Sonstige2Kosten), SUM(m.Sonstige3Kosten), "
                       "SUM(m.Sonstige4Kosten), SUM(m.Ertrag), SUM(m.VerbrauchLiter), COUNT(m.KfzNr), "
                       "s.Info, s.Gruppe, s.Kostenstelle "
                       "FROM kfzstamm s LEFT JOIN kfzmonat m ON m.KfzNr = s.KfzNr") +
           (jahr ? " AND m.AuswJahr = ?1" : "") + " GROUP BY s.KfzNr ORDER BY s.KfzNr";
}

// Vehicle comparison: the monthly averages per vehicle, the litres and km
// over all its rows, and the texts its row copies.
inline constexpr const char *kVergleich =
    "SELECT s.KfzNr, COUNT(m.KfzNr), AVG(m.GefKilometer), AVG(m.GesamtKosten), AVG(m.GesamtKostenProKm), "
    "AVG(m.VerbrauchLiter), AVG(m.VerbrauchKosten), SUM(m.VerbrauchLiter), SUM(m.GefKilometer), "
    "s.Info, s.KfzHerstellerKz, s.KfzMarke "
    "FROM kfzstamm s LEFT JOIN kfzmonat m ON m.KfzNr = s.KfzNr GROUP BY s.KfzNr ORDER BY s.KfzNr";

// Every vehicle's evaluation of one month [?1, ?2): the month's cost sums per
// vehicle, the highest reading before the month and the first one in it,
// joined onto the vehicles with their annual amounts; with `touren` also the
// month's tours (number, km, revenue) per vehicle, as in tours mode.
inline std::string MonatAlle(bool touren)
{
    return std::string(
               "WITH monat AS (SELECT KfzNr, SUM(\"Benzin/Liter\") AS liter, "
               "  TOTAL(\"Benzin/Preis\") + TOTAL(ReparaturKosten) + TOTAL(WartungKosten) + "
               "  TOTAL(UntersuchungKosten) + TOTAL(ReifenKosten) + TOTAL(PflegeKosten) + "
               "  TOTAL(SonstigeKosten) + TOTAL(Sonstige2Kosten) + TOTAL(Sonstige3Kosten) + "
               "  TOTAL(Sonstige4Kosten) AS var, "
               "  MAX(Mwst) AS m FROM kfzvar WHERE BelegDatum >= ?1 AND BelegDatum < ?2 GROUP BY KfzNr), "
               "vorher AS (SELECT KfzNr, MAX(Mwst) AS a FROM kfzvar WHERE BelegDatum < ?1 GROUP BY KfzNr), "
               "erster AS (SELECT KfzNr, Mwst AS f FROM (SELECT KfzNr, Mwst, ROW_NUMBER() OVER "
               "  (PARTITION BY KfzNr ORDER BY BelegDatum, BelegNummer) AS n FROM kfzvar "
               "  WHERE BelegDatum >= ?1 AND BelegDatum < ?2) WHERE n = 1)") +
           (touren ? ", touren AS (SELECT KfzNr, COUNT(*) AS n, SUM(GefahrenKm) AS km, SUM(Ertrag) AS ertrag "
                     "FROM kfztour WHERE Datum >= ?1 AND Datum < ?2 GROUP BY KfzNr)"
                   : "") +
           " SELECT s.KfzNr, s.HaftpflNettoBetrag, s.KaskoNettoBetrag, s.Steuer, s.KfzSonstiges, s.AFA, "
           "s.Zinsen, s.Vermoegenssteuer, s.GewKapSteuer, s.Restbuchwert, monat.var, monat.m, vorher.a, "
           "erster.f, monat.liter" +
           (touren ? ", touren.n, touren.km, touren.ertrag" : "") +
           " FROM kfzstamm s LEFT JOIN monat ON monat.KfzNr = s.KfzNr "
           "LEFT JOIN vorher ON vorher.KfzNr = s.KfzNr LEFT JOIN erster ON erster.KfzNr = s.KfzNr" +
           (touren ? " LEFT JOIN touren ON touren.KfzNr = s.KfzNr" : "") + " ORDER BY s.KfzNr";
}

} // namespace auswertungen_sql
