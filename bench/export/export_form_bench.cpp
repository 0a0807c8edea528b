// Every tour of a generated fleet exported the way the export form does it: "Alle Fahrzeuge" (no
// filter, no link), the tours' "…Gr.lst" project, the table's fields defined record by record by
// the form's own handler on the version-14 component over the real engine, through one read scope
// of the table, as XLS and as TXT. The
// reference is the plain SQLite query reading the same rows, every column as text. Each way runs in
// a process of its own; printed are CPU seconds, peak resident megabytes and the ratios to the query.
// The floor of the XLS export is the query plus the cell writing: the same table lines (the same
// cells with their values and formats, taken from a run of the form beforehand, not timed) written
// by the same XLS writer directly. Printed too: how often the export's progress box got its text,
// per second of the run.
//   export_form_bench [--scale=F]          (F = 1: 200,000 tours of 10,000 vehicles)
//   export_form_bench --scale=F --dir=D    the same, the fleet kept in D (made when missing)
//   export_form_bench --way=W --dir=D      one way on the fleet in D (what the parent starts)
#include <cstdio>
#include <memory>

#include <sqlite3.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include "ExportDatensatz.h"
#include "Tb14.h"
#include "daten/schema/Katalog.h"
#include "dbe/ReadScope.h"
#include "dbe/Session.h"
#include "dbe/Table.h"
#include "fleet_generator.h"
#include "process_usage.h"
#include "reportengine/engine/Engine.h"
#include "reportengine/exports/Exporters.h"
#include "reportengine/model/ProjectStore.h"
#include "reportengine/run/StreamedExport.h"
#include "reportengine/windows/ScriptedEngineUi.h"
#include "temp_dir.h"

namespace {

// The plain query: every row of the tours, every column read as text.
[[gnu::noinline]] long long readWithSqlite(const QString &directory)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QDir(directory).filePath(QStringLiteral("dbe.sqlite")).toUtf8().constData(), &db,
                        SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        return -1;
    sqlite3_stmt *s = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT * FROM kfztour", -1, &s, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return -1;
    }
    long long rows = 0;
    const int columns = sqlite3_column_count(s);
    while (sqlite3_step(s) == SQLITE_ROW) {
        for (int c = 0; c < columns; ++c)
            sqlite3_column_text(s, c);
        ++rows;
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
    return rows;
}

// How often a run's progress box got its text, and the shortest time between two texts of the run.
struct Box {
    int updates = 0;
    double shortestGapMs = -1;
};

class TimedUi : public tb::ScriptedEngineUi {
public:
    bool updateProgress(const QString &text, int percent) override
    {
        // The run's texts; the engine's own text for writing the file at the end starts a stage of
        // its own (the box shows it, too, at most ten times a second).
        if (!text.endsWith(QLatin1String("werden ausgegeben"))) {
            const qint64 now = clock_.isValid() ? clock_.nsecsElapsed() : 0;
            if (!clock_.isValid())
                clock_.start();
            else if (shortestNs_ < 0 || now - last_ < shortestNs_)
                shortestNs_ = now - last_;
            last_ = now;
        }
        return ScriptedEngineUi::updateProgress(text, percent);
    }
    Box box() const { return {int(record.progressTexts.size()), shortestNs_ < 0 ? -1 : shortestNs_ / 1e6}; }

private:
    QElapsedTimer clock_;
    qint64 last_ = 0, shortestNs_ = -1;
};

// The export form's run: the tours table of its own, the component's two events as the form sets
// them, the project beside the data as the program directory holds it.
// The session is the program's: its data directory was opened (and its storage checked) at start.
[[gnu::noinline]] long long exportTours(dbe::TSession &session, const QString &directory,
                                        const QString &target, Box *box = nullptr)
{
    const QString project = QDir(directory).filePath(QStringLiteral("ExportTourenGr.lst"));
    QFile::remove(project);
    if (!QFile::copy(QStringLiteral(KARVEN_REPORTS_DIR "/ExportTourenGr.lst"), project))
        return -1;
    dbe::TTable table(&session);
    table.SetDatabaseName(directory);
    table.SetTableName(QStringLiteral("KfzTour.db"));
    table.Open();

    auto ui = std::make_unique<TimedUi>();
    const TimedUi &shown = *ui;
    auto engine = std::make_unique<tb::Engine>(std::move(ui));
    auto previous = tb::setEngine(std::move(engine));
    const QString file = QDir(directory).filePath(QStringLiteral("export.") + target.toLower());
    int result = 0;
    {
        reporting::TTb14_ tb;
        tb.SetSortVariables(reporting::TPropYesNo::Yes);
        tb.SetCompressStorage(reporting::TPropYesNo::Yes);
        tb.OnDefineFields = [&](QObject *, int, bool design, int &percent, bool &last, intptr_t &) {
            reporting::ExportDatensatzDefinieren(tb, table, design, percent, last);
        };
        tb.OnSetPrintOptions = [&](QObject *, int &) {
            tb.PrintSetOptionString(tb::TB_PRNOPTSTR_EXPORT_TARGET, target);
            tb.XSetParameter(1, target, QStringLiteral("Export.Path"), directory);
            tb.XSetParameter(1, target, QStringLiteral("Export.File"), QFileInfo(file).fileName());
            tb.XSetParameter(1, target, QStringLiteral("Export.Quiet"), QStringLiteral("1"));
            tb.XSetParameter(1, target, QStringLiteral("Export.ShowResult"), QStringLiteral("0"));
        };
        table.First();
        const dbe::TReadScope reads(table);
        result = tb.Print(0, tb::TB_OBJECT_LIST, project, false, tb::TB_PRINT_EXPORT, tb::TB_BOX_EXPORT,
                          nullptr, QStringLiteral("Exportiere..."), false, QString());
    }
    if (box)
        *box = shown.box();
    tb::setEngine(std::move(previous));
    const long long rows = table.RecordCount();
    return result == 0 && QFileInfo(file).size() > 0 ? rows : -1;
}

// The timed part of the cell writing (a function of its own, for counting instructions with
// callgrind --toggle-collect=*writeThroughXls*): the rows written, -1 when the file failed.
[[gnu::noinline]] long long writeThroughXls(const std::vector<tb::TableLineRecord> &lines,
                                            const QJsonObject &settings, const QString &file)
{
    const tb::PageModel noPages;
    QFile out(file);
    const std::unique_ptr<tb::LineExport> writer = tb::makeXlsExport(tb::ExportSource{noPages, settings});
    long long rows = 0;
    for (const tb::TableLineRecord &line : lines) {
        rows += line.kind == tb::TableLineRecord::Kind::Row;
        writer->line(line);
    }
    const bool ok = out.open(QIODevice::WriteOnly) && writer->finish(out, file);
    return ok ? rows : -1;
}

// The cell writing alone: the lines of a run of the form (not timed) written by the same XLS
// writer with the project's XLS settings. `seconds` is the writing's CPU time.
long long writeCells(const QString &directory, double &seconds)
{
    std::vector<tb::TableLineRecord> lines;
    tb::StreamedExport::setLineTap([&lines](const tb::TableLineRecord &line) { lines.push_back(line); });
    dbe::TSession session(QDir(directory).filePath(QStringLiteral("dbe.cfg")));
    const long long exported = exportTours(session, directory, QStringLiteral("XLS"));
    tb::StreamedExport::setLineTap({});
    tb::Project project;
    if (exported < 0 || !tb::JsonProjectStore().load(
                            QDir(directory).filePath(QStringLiteral("ExportTourenGr.lst")), project, nullptr))
        return -1;
    const double before = testsupport::cpuSeconds();
    const long long rows =
        writeThroughXls(lines, project.exportSettings.value(QStringLiteral("XLS")).toObject(),
                        QDir(directory).filePath(QStringLiteral("zellen.xls")));
    seconds = testsupport::cpuSeconds() - before;
    return rows;
}

QString argument(const QStringList &args, const QString &name, const QString &fallback)
{
    for (const QString &a : args)
        if (a.startsWith(name + u'='))
            return a.mid(name.size() + 1);
    return fallback;
}

struct Figure {
    double seconds = 0, megabytes = 0;
    long long rows = 0;
    bool ok = false;
    int boxTexts = 0;
    double shortestGapMs = -1; // between two texts of the progress box
};

Figure measure(const QString &way, const QString &directory)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--way=") + way, QStringLiteral("--dir=") + directory});
    child.waitForFinished(-1);
    Figure f;
    const int read = std::sscanf(child.readAllStandardOutput().constData(), "%lf %lf %lld %d %lf", &f.seconds,
                                 &f.megabytes, &f.rows, &f.boxTexts, &f.shortestGapMs);
    f.ok = read >= 3 && child.exitCode() == 0;
    return f;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString way = argument(args, QStringLiteral("--way"), QString());
    if (!way.isEmpty()) {
        const QString directory = argument(args, QStringLiteral("--dir"), QString());
        // As in the running program, the data directory is open before the form runs: opening it
        // (the storage's check at the program's start) is not the export's time.
        dbe::TSession session(QDir(directory).filePath(QStringLiteral("dbe.cfg")));
        if (way != QLatin1String("sqlite")) {
            dbe::TTable opened(&session);
            opened.SetDatabaseName(directory);
            opened.SetTableName(QStringLiteral("KfzTour.db"));
            opened.Open();
        }
        const double before = testsupport::cpuSeconds();
        double seconds = -1;
        Box box;
        long long rows = -1;
        if (way == QLatin1String("sqlite"))
            rows = readWithSqlite(directory);
        else if (way == QLatin1String("cells"))
            rows = writeCells(directory, seconds);
        else
            rows = exportTours(session, directory, way.toUpper(), &box);
        if (seconds < 0)
            seconds = testsupport::cpuSeconds() - before;
        std::printf("%.3f %.1f %lld %d %.1f\n", seconds, testsupport::peakMegabytes(), rows, box.updates,
                    box.shortestGapMs);
        return rows >= 0 ? 0 : 1;
    }
    bool numeric = false;
    const double scale = argument(args, QStringLiteral("--scale"), QStringLiteral("1")).toDouble(&numeric);
    if (!numeric || scale <= 0 || scale > 10) {
        std::fprintf(stderr, "--scale: a factor above 0 and at most 10\n");
        return 2;
    }
    // --dir keeps the generated fleet there (made when missing), for profiling one way on it.
    testsupport::TempDir dir;
    const QString kept = argument(args, QStringLiteral("--dir"), QString());
    const QString directory = kept.isEmpty() ? QString::fromStdString(dir.str()) : kept;
    const FleetSize size = FleetSize::scaled(scale);
    QList<dbe::TableDef> katalog;
    for (const char *t : {"KfzStamm.db", "KfzVar.db", "KfzTour.db"})
        katalog << *fleet::KatalogTabelle(QString::fromLatin1(t));
    if (kept.isEmpty() || !QFileInfo::exists(QDir(kept).filePath(QStringLiteral("dbe.sqlite")))) {
        QDir().mkpath(directory);
        generateFleet(directory, size, katalog);
    }
    std::printf("fleet: %d vehicles, %d tours; every tour exported, each way in a process of its own\n",
                size.vehicles, size.tours);
    std::printf("%-7s %8s %10s %10s %12s %14s %14s\n", "way", "rows", "CPU s", "peak MB", "time/query",
                "memory/query", "box texts (shortest gap ms)");
    const Figure query = measure(QStringLiteral("sqlite"), directory);
    bool allOk = query.ok;
    Figure xls, cells;
    for (const char *w : {"sqlite", "xls", "txt", "cells"}) {
        const Figure f =
            QLatin1String(w) == QLatin1String("sqlite") ? query : measure(QString::fromLatin1(w), directory);
        if (QLatin1String(w) == QLatin1String("xls"))
            xls = f;
        if (QLatin1String(w) == QLatin1String("cells"))
            cells = f;
        allOk = allOk && f.ok && f.rows == query.rows;
        std::printf(
            "%-7s %8lld %10.2f %10.1f %12.2f %14.2f %14s%s\n", w, f.rows, f.seconds, f.megabytes,
            query.seconds > 0 ? f.seconds / query.seconds : 0.0,
            query.megabytes > 0 ? f.megabytes / query.megabytes : 0.0,
            f.boxTexts > 0
                ? qPrintable(QStringLiteral("%1 (%2)").arg(f.boxTexts).arg(f.shortestGapMs, 0, 'f', 1))
                : "",
            f.ok ? "" : "   (failed)");
    }
    // "cells" is the XLS writer alone on the lines the form made (its peak holds those lines too).
    if (query.seconds + cells.seconds > 0)
        std::printf("xls / (query + cells) = %.2f / (%.2f + %.2f) = %.2f\n", xls.seconds, query.seconds,
                    cells.seconds, xls.seconds / (query.seconds + cells.seconds));
    return allOk ? 0 : 1;
}
