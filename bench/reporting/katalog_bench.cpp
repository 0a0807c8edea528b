// Reports 7 (vehicle list) and 11 (tyres) of a generated fleet, prepared by the report catalogue and
// run by its list loop, once into an engine that does nothing and once through the real engine into a
// PDF, each against plain SQLite queries reading the same rows as text. Prints the ratio per pair.
//   report_catalogue_bench [--scale=F] [benchmark options]   (F = 1: 10,000 vehicles)
// The engine that does nothing answers "used" for every name the project's file mentions, as the real
// engine does, so the program's definers do the work they do in a real run.
#include <memory>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QLabel>
#include <QRegularExpression>

#include "ReportKatalogDienst.h"
#include "StandardProjekte.h"
#include "daten/Aliase.h"
#include "daten/DataModule1.h"
#include "daten/MandantDaten.h"
#include "daten/schema/Katalog.h"
#include "fleet_generator.h"
#include "kern_umgebung.h"
#include "ratio_reporter.h"
#include "regeln/FeldBezeichnungen.h"
#include "reportengine/api/EngineTypes.h"
#include "reportengine/engine/Engine.h"
#include "reportengine/windows/ScriptedEngineUi.h"
#include "temp_dir.h"

namespace {

// An engine that keeps no job and draws nothing: what is left is the program's own work.
class NullEngine : public tb::IEngine {
public:
    // Hands out job 1, and 2 for a copy, and keeps no job state, so every other method ignores the
    // job handle it is given.
    int TbJobOpen(int) override { return 1; }
    int TbJobOpenCopy(int) override { return 2; }
    int TbJobClose(int) override { return 0; }
    int TbSetOption(int, int, intptr_t) override { return 0; }
    intptr_t TbGetOption(int, int) override { return 0; }
    int TbSetOptionStringA(int, int, const QString &) override { return 0; }
    int TbPrintSetOptionStringA(int, int, const QString &) override { return 0; }
    int TbSetDlgboxMode(int) override { return 0; }
    int TbSetDebug(int) override { return 0; }
    tb::NotificationCallback TbSetNotificationCallback(int, tb::NotificationCallback) override { return {}; }
    int TbDefineVariableStart(int) override { return 0; }
    int TbDefineFieldStart(int) override { return 0; }
    int TbDefineChartFieldStart(int) override { return 0; }
    int TbDefineVariableA(int, const QString &, const QString &) override { return 0; }
    // The only definer that records anything: it adds the length of each field's contents to
    // zeichen, while TbDefineFieldExtA below counts nothing.
    int TbDefineFieldA(int, const QString &, const QString &contents) override
    {
        zeichen += contents.size();
        return 0;
    }
    int TbDefineFieldExtA(int, const QString &, const QString &, int, int) override { return 0; }
    // Answers 1 when the project text contains the name as a whole word, so "KfzNr" counts in
    // "[KfzNr]" but not in "KfzNrAlt". Each name is searched once per project and the answer is
    // cached in benutzt_.
    int TbPrintIsFieldUsedA(int, const QString &name) override
    {
        auto it = benutzt_.constFind(name);
        if (it == benutzt_.cend())
            it =
                benutzt_.insert(name, projekt_.contains(QRegularExpression(
                                          QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(name)))));
        return *it ? 1 : 0;
    }
    int TbDefineLayoutA(int, QWidget *, const QString &, int, const QString &) override { return 0; }
    int TbSelectFileDlgTitleExA(int, QWidget *, const QString &, int, QString &, int, int) override
    {
        return 0;
    }
    int TbDesignerProhibitAction(int, int) override { return 0; }
    int TbDesignerProhibitFunctionA(int, const QString &) override { return 0; }
    int TbDesignerProhibitEditingObjectA(int, const QString &) override { return 0; }
    int TbDesignerAddActionA(int, int, int, const QString &, const QString &, const QString &,
                             const QString &) override
    {
        return 0;
    }
    // Reads the whole project as UTF-8 and clears the cache, so no answer from an earlier project
    // is reused. A file that cannot be opened gives TB_ERR_BAD_PROJECT.
    int TbPrintWithBoxStartA(int, int, const QString &file, int, int, QWidget *, const QString &) override
    {
        QFile datei(file);
        if (!datei.open(QIODevice::ReadOnly))
            return tb::TB_ERR_BAD_PROJECT;
        projekt_ = QString::fromUtf8(datei.readAll());
        benutzt_.clear();
        return 0;
    }
    int TbPrintOptionsDialogA(int, QWidget *, const QString &) override { return 0; }
    // LastPage reports TB_PAGE_OPEN and FirstPage reports 1; every other option reads as 0.
    int TbPrintGetOption(int, int option) override
    {
        return option == tb::popt::LastPage ? tb::TB_PAGE_OPEN : option == tb::popt::FirstPage ? 1 : 0;
    }
    int TbPrintSetOption(int, int, int) override { return 0; }
    int TbPrint(int) override { return 0; }
    // Counts each record printed. It never returns TB_WRN_REPEAT_DATA, so no record is asked for
    // twice.
    int TbPrintFields(int) override
    {
        ++zeilen;
        return 0;
    }
    int TbPrintFieldsEnd(int) override { return 0; }
    int TbPrintSetBoxTextA(int, const QString &, int) override { return 0; }
    int TbPrintGetCurrentPage(int) override { return 1; }
    // A fixed 40 items per page and per table.
    int TbPrintGetItemsPerPage(int) override { return 40; }
    int TbPrintGetItemsPerTable(int) override { return 40; }
    int TbPrintDidMatchFilter(int) override { return 1; }
    int TbPrintDeclareChartRow(int, int) override { return 0; }
    int TbPrintGetPrinterInfoA(int, QString &name, int, QString &port, int) override
    {
        name = QStringLiteral("Null");
        port.clear();
        return 0;
    }
    int TbPrintEnd(int, int) override { return 0; }
    int TbPreviewSetTempPathA(int, const QString &) override { return 0; }
    int TbPreviewDisplayA(int, const QString &, const QString &, QWidget *) override { return 0; }
    int TbPreviewDeleteFilesA(int, const QString &, const QString &) override { return 0; }
    int TbXSetParameterA(int, int, const QString &, const QString &, const QString &) override { return 0; }

    // Both counters grow over the engine's whole life and are never reset. ueberNull therefore
    // divides by iterations, and main takes differences between reports.
    long long zeilen = 0, zeichen = 0;

private:
    QString projekt_;
    QHash<QString, bool> benutzt_;
};

// Shared by every benchmark function through the global bench, which main sets. db is the client's
// fleet database that flotteAnlegen opens.
struct Bench {
    std::unique_ptr<kerntest::Umgebung> umgebung;
    testsupport::TempDir projekte, ausgabe;
    sqlite3 *db = nullptr;
    int fahrzeuge = 0;
};
Bench *bench = nullptr;

// The catalogue on a stand-in main window over the given engine, for one benchmark: the engine's job
// is opened by the component made here and closed with the window.
class KatalogLauf {
public:
    // Installs the given engine and keeps the previous one in vorher_. It then builds the window
    // named HauptFormular with labels LblFreierTermin1 to 3, and makes the catalogue on that
    // window last.
    explicit KatalogLauf(std::unique_ptr<tb::IEngine> engine) : vorher_(tb::setEngine(std::move(engine)))
    {
        haupt_ = std::make_unique<QWidget>();
        haupt_->setObjectName(QStringLiteral("HauptFormular"));
        for (int i = 1; i <= 3; ++i)
            (new QLabel(QStringLiteral("Freier Termin %1").arg(i), haupt_.get()))
                ->setObjectName(QStringLiteral("LblFreierTermin%1").arg(i));
        katalog_ = std::make_unique<reporting::TReportKatalog>(haupt_.get());
    }
    ~KatalogLauf()
    {
        // The catalogue goes first, while its engine is still installed, then the window; only
        // after both is the previous engine put back.
        katalog_.reset();
        haupt_.reset();
        tb::setEngine(std::move(vorher_));
    }
    reporting::TReportKatalog &katalog() { return *katalog_; }

private:
    std::unique_ptr<tb::IEngine> vorher_;
    std::unique_ptr<QWidget> haupt_;
    std::unique_ptr<reporting::TReportKatalog> katalog_;
};

void drucken(KatalogLauf &lauf, int report)
{
    lauf.katalog().PrintReport(report, 1);
}

// The raw pointer is taken before ownership moves into KatalogLauf, so zeilen can still be read
// after the loop. For example, 5 iterations of 10,000 vehicles leave 50,000 in zeilen, which gives
// rows = 10,000.
void ueberNull(benchmark::State &state, int report)
{
    auto engine = std::make_unique<NullEngine>();
    NullEngine *null = engine.get();
    KatalogLauf lauf(std::move(engine));
    for (auto _ : state)
        drucken(lauf, report);
    state.counters["rows"] = double(null->zeilen) / double(state.iterations());
}

// The real engine's UI script chooses the PDF pseudo printer and liste.pdf in the output
// directory; every iteration aims at that same file.
void alsPdf(benchmark::State &state, int report)
{
    auto ui = std::make_unique<tb::ScriptedEngineUi>();
    ui->script.printer = tb::pdfPseudoPrinterName();
    ui->script.pdfFile =
        QDir(QString::fromStdString(bench->ausgabe.str())).filePath(QStringLiteral("liste.pdf"));
    KatalogLauf lauf(std::make_unique<tb::Engine>(std::move(ui)));
    for (auto _ : state)
        drucken(lauf, report);
}

// Prepares a statement on the fleet database, or prints the SQL with SQLite's message and aborts,
// so a broken query never yields a timing.
sqlite3_stmt *vorbereiten(const char *sql)
{
    sqlite3_stmt *s = nullptr;
    if (sqlite3_prepare_v2(bench->db, sql, -1, &s, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql, sqlite3_errmsg(bench->db));
        std::abort();
    }
    return s;
}

// Every column of the row as text, as the report's fields are text.
long long zeileLesen(sqlite3_stmt *s)
{
    // sqlite3_column_text turns numbers into text, and sqlite3_column_bytes is called after it so
    // the length fits that text. The result is the sum of UTF-16 lengths: "HH-A 100" adds 8.
    long long n = 0;
    for (int c = 0, spalten = sqlite3_column_count(s); c < spalten; ++c) {
        const QString text = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, c)),
                                               sqlite3_column_bytes(s, c));
        n += text.size();
    }
    return n;
}

// Report 7: every vehicle in key order.
long long fahrzeugListeSqlite()
{
    sqlite3_stmt *s = vorbereiten("SELECT * FROM kfzstamm ORDER BY KfzNr");
    long long n = 0;
    while (sqlite3_step(s) == SQLITE_ROW)
        n += zeileLesen(s);
    sqlite3_finalize(s);
    return n;
}

// Report 11: every vehicle with the first tyre record of its own.
long long reifenListeSqlite()
{
    // r is prepared once and reused: for each vehicle it is reset and bound to that vehicle's
    // column 0. SQLITE_TRANSIENT copies the text, because the pointer from s is no longer valid
    // once s steps on. A vehicle without a tyre row adds only its own text.
    sqlite3_stmt *s = vorbereiten("SELECT * FROM kfzstamm ORDER BY KfzNr");
    sqlite3_stmt *r = vorbereiten("SELECT * FROM kfzreif WHERE KfzNr = ?1 LIMIT 1");
    long long n = 0;
    while (sqlite3_step(s) == SQLITE_ROW) {
        n += zeileLesen(s);
        sqlite3_reset(r);
        sqlite3_bind_text(r, 1, reinterpret_cast<const char *>(sqlite3_column_text(s, 0)),
                          sqlite3_column_bytes(s, 0), SQLITE_TRANSIENT);
        if (sqlite3_step(r) == SQLITE_ROW)
            n += zeileLesen(r);
    }
    sqlite3_finalize(r);
    sqlite3_finalize(s);
    return n;
}

// The null and PDF pair of each report time the same SQLite function, so both ratios of a report
// share one baseline.
void VehicleListNull_ours(benchmark::State &state)
{
    ueberNull(state, 7);
}
void VehicleListNull_sqlite(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(fahrzeugListeSqlite());
}
void VehicleListPdf_ours(benchmark::State &state)
{
    alsPdf(state, 7);
}
void VehicleListPdf_sqlite(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(fahrzeugListeSqlite());
}
void TyreListNull_ours(benchmark::State &state)
{
    ueberNull(state, 11);
}
void TyreListNull_sqlite(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(reifenListeSqlite());
}
void TyreListPdf_ours(benchmark::State &state)
{
    alsPdf(state, 11);
}
void TyreListPdf_sqlite(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(reifenListeSqlite());
}

// The generated fleet into the client's database: the generator writes a directory of its own, whose
// rows are copied into the tables the program's first start made from the same definitions.
void flotteAnlegen(int fahrzeuge)
{
    // The generator fills its own temporary directory from the table definitions of the four
    // catalogue tables. The rows are then copied into the dbe.sqlite of the session's fleet alias.
    testsupport::TempDir erzeugt;
    const QString quelle = QString::fromStdString(erzeugt.str());
    QList<dbe::TableDef> katalog;
    for (const char *t : {"KfzStamm.db", "KfzVar.db", "KfzTour.db", "KfzReif.db"})
        katalog << *fleet::KatalogTabelle(QString::fromLatin1(t));
    // The two reports read vehicles and tyres only: costs and tours are kept small.
    FleetSize groesse;
    groesse.vehicles = fahrzeuge;
    groesse.costs = fahrzeuge;
    groesse.tours = fahrzeuge;
    generateFleet(quelle, groesse, katalog);
    const QString ziel = bench->umgebung->session().DirectoryOf(fleet::kAliasFuhrpark);
    sqlite3_open(QDir(ziel).filePath(QStringLiteral("dbe.sqlite")).toUtf8().constData(), &bench->db);
    // Waits up to 5000 ms on a lock held by another connection instead of failing at once.
    sqlite3_busy_timeout(bench->db, 5000);
    const QByteArray anhaengen =
        "ATTACH DATABASE '" + QDir(quelle).filePath(QStringLiteral("dbe.sqlite")).toUtf8() + "' AS g";
    // One tyre row per vehicle, with the same tyre, profile, size and price for all, so report 11
    // finds exactly one first tyre record for each vehicle.
    const QByteArray reifen =
        "INSERT INTO kfzreif (KfzNr, ZurZeitMontiert, Achse1ReifentypSo, Achse1ReifenProfilMMSo, "
        "Achse1ReifenKmSo, Achse1ReifentypWi, Reifengroesse, Reifenpreis) "
        "SELECT KfzNr, 'S', 'Conti EcoContact 6', 6.5, 12000, 'Conti WinterContact TS 870', '205/55 R16 "
        "91V', "
        "1234.5 FROM g.kfzstamm";
    // ATTACH comes before BEGIN and DETACH after COMMIT, since SQLite allows neither inside a
    // transaction. Any failing statement aborts the process.
    for (const char *sql : {anhaengen.constData(), "BEGIN", "INSERT INTO kfzstamm SELECT * FROM g.kfzstamm",
                            reifen.constData(), "COMMIT", "DETACH DATABASE g"}) {
        char *fehler = nullptr;
        if (sqlite3_exec(bench->db, sql, nullptr, nullptr, &fehler) != SQLITE_OK) {
            std::fprintf(stderr, "%s: %s\n", sql, fehler);
            std::abort();
        }
    }
}

} // namespace

// All eight report in milliseconds; each _ours timing is paired with the _sqlite timing of the
// same name for the ratio.
BENCHMARK(VehicleListNull_ours)->Unit(benchmark::kMillisecond);
BENCHMARK(VehicleListNull_sqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(VehicleListPdf_ours)->Unit(benchmark::kMillisecond);
BENCHMARK(VehicleListPdf_sqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(TyreListNull_ours)->Unit(benchmark::kMillisecond);
BENCHMARK(TyreListNull_sqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(TyreListPdf_ours)->Unit(benchmark::kMillisecond);
BENCHMARK(TyreListPdf_sqlite)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The scale is taken before benchmark::Initialize, so the benchmark library never sees
    // --scale.
    const double scale = TakeScaleArgument(argc, argv);
    benchmark::Initialize(&argc, argv);
    QApplication app(argc, argv);
    Bench b;
    bench = &b;
    // 10,000 vehicles per unit of scale, never fewer than 20: a scale of 0.001 gives 10, which is
    // raised to 20.
    b.fahrzeuge = std::max(20, static_cast<int>(10000 * scale));
    b.umgebung = std::make_unique<kerntest::Umgebung>();
    // Needs the session of umgebung, made on the line before, to find the fleet directory.
    flotteAnlegen(b.fahrzeuge);
    fleet::DataModule1 = new fleet::TDataModule1(&b.umgebung->session());
    fleet::MandantDaten = {"Mandant1",
                           "Spedition Kühne & Söhne",
                           "GmbH & Co. KG",
                           "",
                           "Hafenstraße 5",
                           "D",
                           "20457",
                           "Hamburg",
                           "040 123456",
                           "",
                           "",
                           "",
                           "",
                           "",
                           ""};
    // Field labels are read with a lookup that returns an empty text for every key.
    fleet::FeldBezeichnungen = fleet::FeldBezeichnungenLesen([](const QString &) { return QString(); });
    const QString projekte = QString::fromStdString(b.projekte.str());
    // A non-empty result means the standard projects were not copied, and the run stops.
    if (!reporting::StandardProjekteKopieren(projekte).isEmpty())
        return 1;
    // Makes the copied projects the working directory for the catalogue's runs.
    QDir::setCurrent(projekte);

    // Both ways must read every vehicle before their times mean anything.
    {
        auto engine = std::make_unique<NullEngine>();
        NullEngine *null = engine.get();
        KatalogLauf lauf(std::move(engine));
        drucken(lauf, 7);
        // zeilen accumulates, so the tyre list's rows are the count after both runs minus the
        // count after the vehicle list.
        const long long liste = null->zeilen;
        drucken(lauf, 11);
        const long long reifen = null->zeilen - liste;
        std::printf("fleet: %d vehicles; rows printed: list %lld, tyres %lld; SQLite text %lld / %lld\n",
                    b.fahrzeuge, liste, reifen, fahrzeugListeSqlite(), reifenListeSqlite());
        // Each report must have printed exactly one row per vehicle; otherwise the timings would
        // compare different amounts of work.
        if (liste != b.fahrzeuge || reifen != b.fahrzeuge)
            return 1;
    }
    {
        // The PDF way must print too: a refused run would measure nothing.
        auto ui = std::make_unique<tb::ScriptedEngineUi>();
        ui->script.printer = tb::pdfPseudoPrinterName();
        const QString pdf =
            QDir(QString::fromStdString(b.ausgabe.str())).filePath(QStringLiteral("probe.pdf"));
        ui->script.pdfFile = pdf;
        KatalogLauf lauf(std::make_unique<tb::Engine>(std::move(ui)));
        drucken(lauf, 7);
        std::printf("PDF of the vehicle list: %lld bytes\n", static_cast<long long>(QFile(pdf).size()));
        // A PDF smaller than 1000 bytes is taken as a run that printed nothing.
        if (QFile(pdf).size() < 1000)
            return 1;
    }
    RatioReporter reporter("ours", "ratio catalogue and list loop / SQLite rows as text, CPU time:");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // Teardown runs in reverse: the database closes first, and DataModule1, made on the session of
    // umgebung, is deleted before umgebung itself.
    sqlite3_close(b.db);
    delete fleet::DataModule1;
    fleet::DataModule1 = nullptr;
    b.umgebung.reset();
    bench = nullptr;
    return 0;
}
