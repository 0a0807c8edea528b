// A grid over the vehicles of a generated fleet, paged through with the keys a user presses, in
// the order of the vehicle numbers (capitals and digits) and of the drivers' names (capitals and
// small letters), beside the plain SQLite statements that read the rows a screen shows.
//   grid_bench [--scale=F] [benchmark options]   (F = 1: 10,000 vehicles)
#include <memory>
#include <random>
#include <string>
#include <tuple>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QHeaderView>
#include <QTest>

#include "bench_fleet.h"
#include "dbe/DataSource.h"
#include "dbe/Table.h"
#include "fleet_generator.h"
#include "ui/DBGrid.h"

namespace {

BenchFleet *fleet = nullptr;
int vehicles = 0;

// A grid of 30 rows on the table in the order of the index fields, shown and painted.
struct Grid {
    explicit Grid(const char *indexFields)
        : table(fleet->OpenTable("KfzStamm.db", indexFields)), source(table.get())
    {
        grid.setDataSource(&source);
        grid.resize(900, 30 * grid.verticalHeader()->defaultSectionSize() + 40);
        grid.show();
        grid.setFocus();
        QApplication::processEvents();
    }
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(&grid, static_cast<Qt::Key>(key), modifiers);
        QApplication::processEvents();
    }
    std::unique_ptr<dbe::TTable> table;
    dbe::TDataSource source;
    ui::DBGrid grid;
};

// From the first row, 20 screens down (Page Down), then to the end and back to the start.
void pageThrough(benchmark::State &state, const char *indexFields)
{
    Grid g(indexFields);
    for (auto _ : state) {
        g.press(Qt::Key_Home, Qt::ControlModifier);
        for (int i = 0; i < 20; ++i)
            g.press(Qt::Key_PageDown);
        g.press(Qt::Key_End, Qt::ControlModifier);
        g.press(Qt::Key_PageUp);
    }
    benchmark::DoNotOptimize(g.table->RecNo());
}

// The same screens as statements: 22 screens of 30 rows from their record numbers, and the count.
void pageThroughSqlite(benchmark::State &state, const char *order)
{
    sqlite3_stmt *count = fleet->Prepare("SELECT count(*) FROM kfzstamm");
    const QByteArray sql =
        QByteArray("SELECT rowid, * FROM kfzstamm ORDER BY ") + order + " LIMIT 30 OFFSET ?";
    sqlite3_stmt *rows = fleet->Prepare(sql.constData());
    for (auto _ : state) {
        sqlite3_reset(count);
        sqlite3_step(count);
        const int n = sqlite3_column_int(count, 0);
        for (int screen = 0; screen < 22; ++screen) {
            sqlite3_reset(rows);
            sqlite3_bind_int(rows, 1, screen < 21 ? screen * 30 : std::max(0, n - 60));
            while (sqlite3_step(rows) == SQLITE_ROW)
                for (int c = 0; c < sqlite3_column_count(rows); ++c)
                    benchmark::DoNotOptimize(sqlite3_column_text(rows, c));
        }
    }
    sqlite3_finalize(rows);
    sqlite3_finalize(count);
}

void GridPages_layer(benchmark::State &state)
{
    pageThrough(state, "");
}

void GridPages_sqlite(benchmark::State &state)
{
    pageThroughSqlite(state, "KfzNr, rowid");
}

void GridPagesByName_layer(benchmark::State &state)
{
    pageThrough(state, "FahrerName");
}

void GridPagesByName_sqlite(benchmark::State &state)
{
    pageThroughSqlite(state, "FahrerName, KfzNr, rowid");
}

// A grid opened on the table (its first screen shown), and the same screen as statements.
void gridOpen(benchmark::State &state, const char *indexFields)
{
    for (auto _ : state) {
        Grid g(indexFields);
        benchmark::DoNotOptimize(g.table->RecNo());
    }
}

void gridOpenSqlite(benchmark::State &state, const char *order)
{
    sqlite3_stmt *count = fleet->Prepare("SELECT count(*) FROM kfzstamm");
    const QByteArray sql = QByteArray("SELECT rowid, * FROM kfzstamm ORDER BY ") + order + " LIMIT 30";
    sqlite3_stmt *rows = fleet->Prepare(sql.constData());
    for (auto _ : state) {
        sqlite3_reset(count);
        sqlite3_step(count);
        benchmark::DoNotOptimize(sqlite3_column_int(count, 0));
        sqlite3_reset(rows);
        while (sqlite3_step(rows) == SQLITE_ROW)
            for (int c = 0; c < sqlite3_column_count(rows); ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(rows, c));
    }
    sqlite3_finalize(rows);
    sqlite3_finalize(count);
}

// To the last row (Ctrl+End) and back to the first (Ctrl+Home).
void gridEnd(benchmark::State &state, const char *indexFields)
{
    Grid g(indexFields);
    for (auto _ : state) {
        g.press(Qt::Key_End, Qt::ControlModifier);
        g.press(Qt::Key_Home, Qt::ControlModifier);
    }
    benchmark::DoNotOptimize(g.table->RecNo());
}

// A key search as typed, in small letters, with the grid following to the row found.
void GridFindNearest_layer(benchmark::State &state)
{
    Grid g("");
    std::mt19937 rng(6);
    for (auto _ : state) {
        g.table->FindNearest({QStringLiteral("k-%1").arg(rng() % vehicles, 5, 10, QLatin1Char('0'))});
        QApplication::processEvents();
    }
}

void GridFindNearest_sqlite(benchmark::State &state)
{
    sqlite3_stmt *s =
        fleet->Prepare("SELECT rowid, * FROM kfzstamm WHERE KfzNr >= ? ORDER BY KfzNr, rowid LIMIT 30");
    std::mt19937 rng(6);
    for (auto _ : state) {
        sqlite3_reset(s);
        const QByteArray key = QStringLiteral("K-%1").arg(rng() % vehicles, 5, 10, QLatin1Char('0')).toUtf8();
        sqlite3_bind_text(s, 1, key.constData(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        while (sqlite3_step(s) == SQLITE_ROW)
            benchmark::DoNotOptimize(sqlite3_column_text(s, 1));
    }
    sqlite3_finalize(s);
}

// The same by the drivers' names.
void GridFindNearestByName_layer(benchmark::State &state)
{
    Grid g("FahrerName");
    std::mt19937 rng(6);
    for (auto _ : state) {
        g.table->FindNearest({QStringLiteral("fahrer %1").arg(rng() % 300)});
        QApplication::processEvents();
    }
}

void GridFindNearestByName_sqlite(benchmark::State &state)
{
    sqlite3_stmt *s = fleet->Prepare(
        "SELECT rowid, * FROM kfzstamm WHERE FahrerName >= ? ORDER BY FahrerName, KfzNr, rowid LIMIT 30");
    std::mt19937 rng(6);
    for (auto _ : state) {
        sqlite3_reset(s);
        const QByteArray key = QStringLiteral("Fahrer %1").arg(rng() % 300).toUtf8();
        sqlite3_bind_text(s, 1, key.constData(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        while (sqlite3_step(s) == SQLITE_ROW)
            benchmark::DoNotOptimize(sqlite3_column_text(s, 1));
    }
    sqlite3_finalize(s);
}

} // namespace

BENCHMARK(GridPages_layer)->Unit(benchmark::kMillisecond);
BENCHMARK(GridPages_sqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(GridPagesByName_layer)->Unit(benchmark::kMillisecond);
BENCHMARK(GridPagesByName_sqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(GridFindNearest_layer)->Unit(benchmark::kMicrosecond);
BENCHMARK(GridFindNearest_sqlite)->Unit(benchmark::kMicrosecond);
BENCHMARK(GridFindNearestByName_layer)->Unit(benchmark::kMicrosecond);
BENCHMARK(GridFindNearestByName_sqlite)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const double scale = StartBenchmarks(argc, argv);
    // The grid opened and taken to its end, in the order of the vehicle numbers and of the names.
    for (const auto &[name, fields, order] :
         {std::tuple{"", "", "KfzNr, rowid"},
          std::tuple{"ByName", "FahrerName", "FahrerName, KfzNr, rowid"}}) {
        const std::string n(name);
        benchmark::RegisterBenchmark(("GridOpen" + n + "_layer").c_str(), gridOpen, fields)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("GridOpen" + n + "_sqlite").c_str(), gridOpenSqlite, order)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("GridEnd" + n + "_layer").c_str(), gridEnd, fields)
            ->Unit(benchmark::kMillisecond);
    }
    BenchFleet f;
    fleet = &f;
    FleetSize size = FleetSize::scaled(scale);
    size.costs = 0; // only the vehicles are shown
    size.tours = 0;
    vehicles = size.vehicles;
    std::printf("fleet: %d vehicles in %s\n", size.vehicles, f.base().c_str());
    generateFleet(f.path(), size);
    f.Open();
    RunBenchmarksWithRatios("layer", "ratio grid / SQLite, CPU time:");
    fleet = nullptr;
    return 0;
}
