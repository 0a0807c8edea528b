#include "sql_floors.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include "auswertungen_sql.h"
#include "base/DateTime.h"
#include "process_usage.h"
#include "regeln/Terminarten.h"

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

// The due list as the form builds it for the period [?1, ?2]: every vehicle with at least one due
// kind of the 21 (a date kind when its day less the warning days lies in the period, a reading
// kind when the rounded odometer reading has reached its value less the warning kilometres), in
// the list table's column order: the vehicle, its text and whole reading, each due value (blank
// where not due) and for each due value whether a note is stored for exactly that vehicle, kind
// and value as text. The warning thresholds are read from the client settings (schema "mandant").
std::string faelligeTermine()
{
    QStringList werte, notizen, faellig;
    const QList<fleet::Terminart> &arten = fleet::Terminarten();
    for (int i = 0; i < arten.size(); ++i) {
        const fleet::Terminart &a = arten[i];
        const QString w = QStringLiteral("w%1").arg(i);
        const QString stamm = QLatin1Char('"') + a.stammFeld + QLatin1Char('"');
        werte << (a.km ? QStringLiteral(
                             "CASE WHEN round(coalesce(KfzKmStand, 0)) >= round(%1) - g.km THEN %1 END AS %2")
                       : QStringLiteral(
                             "CASE WHEN CAST(%1 AS INTEGER) - g.tage BETWEEN ?1 AND ?2 THEN %1 END AS %2"))
                     .arg(stamm, w);
        // The value as the notes spell it: "dd.mm.yyyy", or the number with a decimal comma.
        const QString text = a.km ? QStringLiteral("replace(printf('%.15g', %1), '.', ',')").arg(w)
                                  : QStringLiteral("strftime('%d.%m.%Y', %1 + 2415018.5)").arg(w);
        notizen << QStringLiteral("CASE WHEN %1 IS NOT NULL THEN EXISTS (SELECT 1 FROM kfztermininfo n WHERE "
                                  "n.Kfznr = f.KfzNr AND n.TerminName = '%2' AND n.TerminWert = %3) END")
                       .arg(w, a.terminName(), text);
        faellig << w;
    }
    const QString sql =
        QStringLiteral(
            "WITH g AS (SELECT max(0, CAST(round(coalesce(Numfeld1, 0)) AS INTEGER)) AS tage, "
            "max(0, CAST(round(coalesce(Numfeld2, 0)) AS INTEGER)) AS km FROM mandant.kfzsyste LIMIT 1), "
            "f AS (SELECT KfzNr, Info, KfzKmStand, %1 FROM kfzstamm, g) "
            "SELECT KfzNr, Info, round(coalesce(KfzKmStand, 0)), %2, %3 FROM f "
            "WHERE coalesce(%2) IS NOT NULL ORDER BY KfzNr")
            .arg(werte.join(QStringLiteral(", ")), faellig.join(QStringLiteral(", ")),
                 notizen.join(QStringLiteral(", ")));
    return sql.toStdString();
}

// The client settings beside the vehicle master: <client>/Mandanten/dbe.sqlite.
QString mandantenDatei(const QString &database)
{
    return QFileInfo(database).dir().filePath(QStringLiteral("../Mandanten/dbe.sqlite"));
}

bool exec(sqlite3 *db, const QString &sql)
{
    char *error = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error) == SQLITE_OK)
        return true;
    std::fprintf(stderr, "floor: %s\n", error ? error : "?");
    sqlite3_free(error);
    return false;
}

// The due list's rows written as well: the list table as the catalogue defines it (its fields, the
// key index on the vehicle and one sort index per kind, each ordering by the kind and the vehicle),
// made in a scratch database, and the rows of the statement inserted in one transaction. Least CPU
// of three runs, each into a new table; -1 on failure.
double faelligeTermineSchreiben(const QString &database, const Statement &s)
{
    QStringList spalten{QStringLiteral("\"KfzNr\" TEXT"), QStringLiteral("\"Info\" TEXT"),
                        QStringLiteral("\"KfzKmStand\" REAL")};
    QStringList schema;
    schema << QStringLiteral("CREATE INDEX \"termine$pk\" ON termine (\"KfzNr\")");
    const QList<fleet::Terminart> &arten = fleet::Terminarten();
    for (int i = 0; i < arten.size(); ++i) {
        spalten << QStringLiteral("\"%1\" REAL").arg(arten[i].feld);
        schema << QStringLiteral("CREATE INDEX \"termine$%1\" ON termine (\"%2\", \"KfzNr\")")
                      .arg(i + 1)
                      .arg(arten[i].feld);
    }
    for (const fleet::Terminart &a : arten)
        spalten << QStringLiteral("\"%1\" INTEGER").arg(a.infoFeld());
    schema.prepend(QStringLiteral("CREATE TABLE termine (%1)").arg(spalten.join(QStringLiteral(", "))));
    QTemporaryDir dir;
    double best = -1;
    for (int i = 0; i < 3 && dir.isValid(); ++i) {
        const QString file = dir.filePath(QStringLiteral("liste%1.sqlite").arg(i));
        sqlite3 *db = nullptr;
        bool ok =
            sqlite3_open_v2(file.toUtf8().constData(), &db,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI,
                            nullptr) == SQLITE_OK &&
            exec(db, QStringLiteral("PRAGMA journal_mode=DELETE; PRAGMA synchronous=NORMAL")) &&
            exec(db, schema.join(QStringLiteral(";\n"))) &&
            exec(db, QStringLiteral("ATTACH 'file:%1?mode=ro' AS q; ATTACH 'file:%2?mode=ro' AS mandant")
                         .arg(database, mandantenDatei(database)));
        sqlite3_stmt *insert = nullptr;
        ok = ok && sqlite3_prepare_v2(db, ("INSERT INTO termine " + s.sql).c_str(), -1, &insert, nullptr) ==
                       SQLITE_OK;
        if (ok) {
            sqlite3_bind_double(insert, 1, s.from);
            sqlite3_bind_double(insert, 2, s.to);
            const double start = testsupport::cpuSeconds();
            ok = exec(db, QStringLiteral("BEGIN")) && sqlite3_step(insert) == SQLITE_DONE &&
                 exec(db, QStringLiteral("COMMIT"));
            const double used = testsupport::cpuSeconds() - start;
            if (ok)
                best = best < 0 ? used : std::min(best, used);
        }
        if (!ok)
            std::fprintf(stderr, "floor \"%s\" (Schreiben): %s\n", s.what, sqlite3_errmsg(db));
        sqlite3_finalize(insert);
        sqlite3_close(db);
        if (!ok)
            return -1;
    }
    return best;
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
        {"Terminverwaltung",
         "Fahrzeuge mit fälligen Terminen der 21 Terminarten im Zeitraum heute - 365 bis heute, "
         "Kennzeichen je Notiz",
         faelligeTermine(), today - 365, today},
        // The list for one day the dispatch page shows ("Tag", 09.12.2024): free is a vehicle without
        // a booking covering that day (exact vehicle number); the vehicles in the master's order.
        {"an einem Tag (09.12.2024)", "Fahrzeuge ohne Disposition am 09.12.2024 (Modus Tag), sechs Spalten",
         "SELECT s.KfzNr, s.Info, s.Gruppe, s.Kostenstelle, s.KfzHerstellerKz, s.KfzMarke FROM kfzstamm s "
         "WHERE NOT EXISTS (SELECT 1 FROM kfzdispo d WHERE d.Kfznr = s.KfzNr AND d.DatumVon <= ?1 AND "
         "d.DatumBis >= ?1) ORDER BY s.KfzNr",
         base::encodeDate(2024, 12, 9), 0},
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
    // The client settings, read by the due list for its thresholds.
    exec(db, QStringLiteral("ATTACH '%1' AS mandant").arg(mandantenDatei(database)));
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
        if (rows < 0)
            continue;
        QString what = QString::fromUtf8(s.what);
        // The due list also writes its rows into the list table the prints read: a figure of its
        // own beside the floor, not in it.
        if (s.sql == faelligeTermine())
            if (const double schreiben = faelligeTermineSchreiben(database, s); schreiben >= 0)
                what += QStringLiteral("; mit Schreiben der Zeilen in die Listentabelle (Schlüssel und 21 "
                                       "Sortierindizes, eine Transaktion): %1 s")
                            .arg(schreiben, 0, 'f', 3);
        floors.push_back({QString::fromUtf8(s.step), what, best, rows});
    }
    sqlite3_close(db);
    return floors;
}
