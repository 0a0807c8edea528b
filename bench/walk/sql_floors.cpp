#include "sql_floors.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include "auswertungen_sql.h"
#include "base/DateTime.h"
#include "process_usage.h"

namespace {

struct Statement {
    const char *step;
    const char *what;
    std::string sql; // ?1, ?2: first day of a period and the day after it
    double from, to;
};

// Steps every row, reading each column as the form would show it. -1 on failure.
long long run(sqlite3 *db, const Statement &s)
{
    sqlite3_stmt *q = nullptr;
    if (sqlite3_prepare_v2(db, s.sql.c_str(), -1, &q, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "floor \"%s\": %s\n", s.what, sqlite3_errmsg(db));
        return -1;
    }
    const int parameters = sqlite3_bind_parameter_count(q);
    if (parameters >= 1)
        sqlite3_bind_double(q, 1, s.from);
    if (parameters >= 2)
        sqlite3_bind_double(q, 2, s.to);
    long long rows = 0;
    double sink = 0;
    int rc = 0;
    while ((rc = sqlite3_step(q)) == SQLITE_ROW) {
        ++rows;
        for (int c = 0; c < sqlite3_column_count(q); ++c)
            sink += sqlite3_column_type(q, c) == SQLITE_TEXT ? sqlite3_column_bytes(q, c)
                                                             : sqlite3_column_double(q, c);
    }
    if (rc != SQLITE_DONE) {
        std::fprintf(stderr, "floor \"%s\": %s\n", s.what, sqlite3_errmsg(db));
        rows = -1;
    }
    sqlite3_finalize(q);
    benchmark::DoNotOptimize(sink);
    return rows;
}

} // namespace

QList<SqlFloor> MeasureSqlFloors(const QString &database)
{
    const double dec1 = base::encodeDate(2024, 12, 1), jan1 = base::encodeDate(2025, 1, 1);
    const double today = base::encodeDate(2024, 12, 16);
    const Statement statements[] = {
        {"Fuhrpark-Kosten/Ertrag", "Summen je Fahrzeug über alle Monatszeilen",
         auswertungen_sql::FuhrparkKosten(false), 0, 0},
        {"Fahrzeugvergleich", "Monatsmittel je Fahrzeug", auswertungen_sql::kVergleich, 0, 0},
        {"BtnMonatsauswertungAlleFahrzeuge) → Berechnen",
         "Kosten des Monats je Fahrzeug, Km-Stände davor und darin, Jahresbeträge",
         auswertungen_sql::MonatAlle(true), dec1, jan1},
        // The four sums the form shows; a vehicle not in the master (or without a rate) adds no costs.
        {"Auswertungen > Touren", "Anzahl, gef. Km, Erträge und Km-Kosten aller Touren",
         "SELECT SUM(n), SUM(km), SUM(ertrag), SUM(km * s.FreifeldWae1) FROM (SELECT KfzNr, COUNT(*) n, "
         "SUM(GefahrenKm) km, SUM(Ertrag) ertrag FROM kfztour GROUP BY KfzNr) t "
         "LEFT JOIN kfzstamm s ON s.KfzNr = t.KfzNr",
         0, 0},
        {"Terminverwaltung", "Fahrzeuge mit HU, AU oder Inspektion bis heute + 30 Tage",
         "SELECT KfzNr, Info, KfzKmStand, KfzTUEVTermin, KfzASUTermin, KfzInspektTermin FROM kfzstamm "
         "WHERE KfzTUEVTermin < ?1 OR KfzASUTermin < ?1 OR KfzInspektTermin < ?1 ORDER BY KfzNr",
         today + 30, 0},
        // The walk opens the list with the dispatch page showing every period ("ohne Einschränkung"):
        // free is a vehicle without any booking.
        {"(BtnFreieFahrzeuge)", "Fahrzeuge ohne Disposition im sichtbaren Zeitraum (alle Zeiträume)",
         "SELECT s.KfzNr, s.Info, s.Gruppe, s.Kostenstelle, s.KfzHerstellerKz, s.KfzMarke FROM kfzstamm s "
         "WHERE NOT EXISTS (SELECT 1 FROM kfzdispo d WHERE d.Kfznr = s.KfzNr) ORDER BY s.KfzNr",
         0, 0},
        {"Seite Disposition → Alle Fahrzeuge",
         "Dispositionen des sichtbaren Monats aller Fahrzeuge und ihre Auslastung",
         "SELECT d.*, SUM(MAX(0, MIN(DatumBis + UhrzeitBis, ?2) - MAX(DatumVon + UhrzeitVon, ?1))) "
         "OVER () FROM kfzdispo d WHERE DatumVon < ?2 AND DatumBis >= ?1 ORDER BY Kfznr, DatumVon",
         dec1, jan1},
    };
    QList<SqlFloor> floors;
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(database.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "floors: cannot open %s\n", qPrintable(database));
        sqlite3_close(db);
        return floors;
    }
    for (const Statement &s : statements) {
        double best = -1;
        long long rows = -1;
        for (int i = 0; i < 3; ++i) {
            const double start = testsupport::cpuSeconds();
            rows = run(db, s);
            const double used = testsupport::cpuSeconds() - start;
            if (rows < 0)
                break;
            best = best < 0 ? used : std::min(best, used);
        }
        if (rows >= 0)
            floors.push_back({QString::fromUtf8(s.step), QString::fromUtf8(s.what), best, rows});
    }
    sqlite3_close(db);
    return floors;
}
