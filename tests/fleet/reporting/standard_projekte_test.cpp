/*
 * Checks the report projects shipped as Qt resources under ":/reports/". The tests confirm that
 * the name list is exactly the expected report and export set, and that each project parses with
 * the expected kind, paper, font, table count and parseable expressions. Copying into a directory
 * must fill only the missing files and name every project it could not write. Further tests tie
 * the report catalogue to shipped projects of matching kind, check that export headers never show
 * raw spare-field names, and check that the manual PDF replaces a stale copy.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include "ReportKatalog.h"
#include "StandardProjekte.h"
#include "reportengine/expression/Expression.h"
#include "reportengine/model/ProjectStore.h"
#include "temp_dir.h"

namespace {

// A missing resource gives an empty byte array instead of an error, so the parse assertions that
// follow are what report it.
QByteArray ressource(const QString &name)
{
    QFile f(QStringLiteral(":/reports/") + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// With the default empty name this gives the temp directory's own path, which is what the copy
// calls receive.
QString pfad(const testsupport::TempDir &dir, const QString &name = {})
{
    return QDir(QString::fromStdString(dir.path().string())).filePath(name);
}

} // namespace

TEST(StandardProjekte, ShipsEveryReportAndExportProject)
{
    // The 25 user-facing reports, lists (.lst) and cards (.crd); the 12 export lists follow.
    const QStringList reports = {
        "Mon_Ueb.lst",   "Mon_Aus.crd",  "VarKost.lst",  "Touren.lst",   "Stammdat.crd",
        "DuFahrz.lst",   "Termine.lst",  "StammLis.lst", "Fuhrkst.lst",  "TourAusw.lst",
        "Mon_UebK.lst",  "Reifen.lst",   "Historie.lst", "Dispo.lst",    "Tankdat.lst",
        "FaHist.lst",    "FaStaLis.lst", "FaStamm.crd",  "FaTour.lst",   "MonAusAF.lst",
        "Schadensm.lst", "MandLst.lst",  "Mandant.crd",  "TermInfo.crd", "WerkTerm.lst"};
    const QStringList exports = {"ExportDispo.lst",    "ExportDispoGr.lst",    "ExportHisto.lst",
                                 "ExportMon_Ueb.lst",  "ExportMon_UebGr.lst",  "ExportSchadensm.lst",
                                 "ExportStammLis.lst", "ExportStammLisGr.lst", "ExportTouren.lst",
                                 "ExportTourenGr.lst", "ExportVarkost.lst",    "ExportVarkostGr.lst"};
    // The equal size (37) together with every expected name being contained rules out both extra
    // names and duplicates in the shipped list.
    const QStringList shipped = reporting::StandardProjektNamen();
    EXPECT_EQ(shipped.size(), reports.size() + exports.size());
    for (const QString &name : reports + exports)
        EXPECT_TRUE(shipped.contains(name)) << name.toStdString();
}

// Each project loads as the engine loads it: the right kind, A4, the shipped font, every expression
// valid, a list with exactly one table, and every name it refers to is a name and not a typo of a
// function (an unknown function is a syntax error of the whole project).
TEST(StandardProjekte, EveryProjectLoadsWithValidExpressions)
{
    for (const QString &name : reporting::StandardProjektNamen()) {
        SCOPED_TRACE(name.toStdString());
        tb::Project project;
        QString error;
        // An ASSERT inside the loop ends the whole test at the first project that fails to load,
        // with the store's error text.
        ASSERT_TRUE(tb::JsonProjectStore::fromJson(ressource(name), project, &error)) << error.toStdString();
        // The kind must follow the extension: ".lst" means a list, anything else a card.
        const bool liste = name.endsWith(QLatin1String(".lst"));
        EXPECT_EQ(project.kind, liste ? tb::ProjectKind::List : tb::ProjectKind::Card);
        EXPECT_EQ(project.page.paper, QStringLiteral("A4"));
        EXPECT_EQ(project.font.family.value_or(QString()), QStringLiteral("Liberation Sans"));
        int tabellen = 0;
        for (const tb::PageObject &o : project.objects)
            tabellen += o.type == tb::PageObject::Type::Table ? 1 : 0;
        // A list must hold exactly one table object and a card none.
        EXPECT_EQ(tabellen, liste ? 1 : 0);
        // Every expression the project collects must parse on its own; the parse error text is
        // printed beside the failing source.
        for (const QString &source : project.expressions()) {
            const auto parsed = tb::Expression::parse(source, &error);
            EXPECT_TRUE(parsed.has_value()) << source.toStdString() << ": " << error.toStdString();
        }
    }
}

TEST(StandardProjekte, FirstStartCopiesMissingProjectsAndKeepsTheUsersOwn)
{
    testsupport::TempDir dir;
    const QString eigenes = QStringLiteral("{\"vom\": \"Benutzer\"}");
    // A user-owned file under a shipped name, which the copy must leave alone.
    testsupport::writeFile(dir.path() / "Touren.lst", eigenes.toStdString());

    // An empty result means no project failed to copy.
    EXPECT_TRUE(reporting::StandardProjekteKopieren(pfad(dir)).isEmpty());

    for (const QString &name : reporting::StandardProjektNamen()) {
        SCOPED_TRACE(name.toStdString());
        const QFileInfo info(pfad(dir, name));
        ASSERT_TRUE(info.exists());
        EXPECT_TRUE(info.isWritable()); // the designer saves over it
        // The user's file is excluded from the byte comparison and checked separately below.
        if (name != QLatin1String("Touren.lst")) {
            EXPECT_EQ(testsupport::readFile(dir.path() / name.toStdString()), ressource(name).toStdString());
        }
    }
    EXPECT_EQ(testsupport::readFile(dir.path() / "Touren.lst"), eigenes.toStdString());

    // A second start copies nothing and changes nothing.
    EXPECT_TRUE(reporting::StandardProjekteKopieren(pfad(dir)).isEmpty());
    // The second call must still not overwrite the user's file.
    EXPECT_EQ(testsupport::readFile(dir.path() / "Touren.lst"), eigenes.toStdString());
}

TEST(StandardProjekte, UnwritableDirectoryReportsEveryProject)
{
    testsupport::TempDir dir;
    // A regular file at "datei" makes "datei/unter" impossible to create as a directory, so every
    // copy must fail.
    testsupport::writeFile(dir.path() / "datei", "kein Verzeichnis");
    const QStringList fehler = reporting::StandardProjekteKopieren(pfad(dir, QStringLiteral("datei/unter")));
    // The failure list must equal the full name list, in the same order, giving one entry per
    // project.
    EXPECT_EQ(fehler, reporting::StandardProjektNamen());
}

// Every report of the catalogue names a shipped project of its kind; designer texts lead back to it.
TEST(StandardProjekte, CatalogueNamesShippedProjectsOfTheRightKind)
{
    const QStringList shipped = reporting::StandardProjektNamen();
    // Each catalogue index must return an entry whose nummer equals that index.
    for (int nr = 0; nr < reporting::kReportAnzahl; ++nr) {
        SCOPED_TRACE(nr);
        const reporting::ReportEintrag *e = reporting::ReportEintragZu(nr);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->nummer, nr);
        const QString projekt = QString::fromLatin1(e->projekt);
        EXPECT_TRUE(shipped.contains(projekt)) << e->projekt;
        tb::Project project;
        ASSERT_TRUE(tb::JsonProjectStore::fromJson(ressource(projekt), project, nullptr));
        EXPECT_EQ(project.kind == tb::ProjectKind::Card, e->karte);
        // The designer object kind takes one constant for cards and another for lists.
        EXPECT_EQ(reporting::DesignerObjektArt(*e), e->karte ? 32771 : 32770);
        EXPECT_EQ(reporting::ReportNummerZuDesignerText(QString::fromUtf8(e->designerText)), nr);
    }
    // Lookups below zero and at 25 return null instead of an entry.
    EXPECT_EQ(reporting::ReportEintragZu(-1), nullptr);
    EXPECT_EQ(reporting::ReportEintragZu(25), nullptr);
    // An unknown designer text maps to -1.
    EXPECT_EQ(reporting::ReportNummerZuDesignerText(QStringLiteral("Unbekannt")), -1);
}

// A column of an export is headed by the caption the program shows for its field elsewhere; a spare
// field without any caption is not exported under its internal name.
TEST(StandardProjekte, ExportColumnsOfSpareFieldsCarryTheirCaptions)
{
    // Internal spare names are "Reserve" followed by exactly one digit, such as Reserve4.
    static const QRegularExpression intern(QStringLiteral("^Reserve\\d$"));
    QMap<QString, QMap<QString, QString>> kopfZuFeld; // project -> field -> header text
    for (const QString &name : reporting::StandardProjektNamen()) {
        SCOPED_TRACE(name.toStdString());
        tb::Project project;
        ASSERT_TRUE(tb::JsonProjectStore::fromJson(ressource(name), project, nullptr));
        // Projects without a table, the cards, are skipped.
        const tb::PageObject *tabelle = project.table();
        if (!tabelle)
            continue;
        const auto &kopf = tabelle->table.header;
        const auto &zeilen = tabelle->table.rows;
        // A header cell's text comes from evaluating its expression in an empty context; an
        // expression that does not parse gives empty text.
        const auto text = [](const tb::CellDef &zelle) {
            const auto expression = tb::Expression::parse(zelle.expr);
            return expression ? expression->evaluate(tb::EvalContext{}).toText() : QString();
        };
        // No header cell of any project may show a raw ReserveN name.
        for (const tb::LineDef &zeile : kopf)
            for (const tb::CellDef &zelle : zeile.cells)
                EXPECT_FALSE(intern.match(text(zelle)).hasMatch()) << text(zelle).toStdString();
        // Header line l, cell c is paired with row line l, cell c; lines or cells beyond the
        // shorter side stay unpaired. Each field name the row cell refers to is mapped to that
        // header's text, and a later cell naming the same field overwrites the earlier mapping.
        for (size_t l = 0; l < std::min(kopf.size(), zeilen.size()); ++l)
            for (size_t c = 0; c < std::min(kopf[l].cells.size(), zeilen[l].cells.size()); ++c) {
                const auto zelle = tb::Expression::parse(zeilen[l].cells[c].expr);
                ASSERT_TRUE(zelle.has_value());
                for (const QString &feld : zelle->names())
                    kopfZuFeld[name][feld] = text(kopf[l].cells[c]);
            }
    }
    // Expected pairs. For example, the ExportHisto column filled from Reserve4 must be headed
    // "Km.Stand".
    const struct {
        const char *projekt, *feld, *kopf;
    } faelle[] = {
        {"ExportHisto.lst", "Reserve4", "Km.Stand"},     {"ExportHisto.lst", "Reserve1", "Bemerkung2"},
        {"ExportHisto.lst", "Reserve2", "Bemerkung3"},   {"ExportHisto.lst", "Info", "Bemerkung1"},
        {"ExportTouren.lst", "Reserve3", "Rech.Betrag"}, {"ExportTourenGr.lst", "Reserve3", "Rech.Betrag"},
        {"Historie.lst", "Reserve4", "Km.Stand"}};
    // A missing project or field yields an empty string through value(), so the check fails and
    // names the pair.
    for (const auto &f : faelle)
        EXPECT_EQ(kopfZuFeld[QString::fromLatin1(f.projekt)].value(QString::fromLatin1(f.feld)).toStdString(),
                  f.kopf)
            << f.projekt << " " << f.feld;
}

// The manual ships, set from the help topics, and lands in the program
// directory where "Hilfe > Handbuch" looks for it; an outdated copy is replaced.
TEST(StandardProjekte, ShipsTheManualSetFromTheHelpTopics)
{
    testsupport::TempDir dir;
    // An outdated file is written first so the copy has to replace it.
    const QString handbuch = pfad(dir, QStringLiteral("KARVFHB7.pdf"));
    {
        QFile alt(handbuch);
        ASSERT_TRUE(alt.open(QIODevice::WriteOnly));
        alt.write("veraltet");
    }
    ASSERT_TRUE(reporting::HandbuchKopieren(pfad(dir)));
    QFile kopie(handbuch);
    ASSERT_TRUE(kopie.open(QIODevice::ReadOnly));
    // The first five bytes must be the PDF signature, which shows the stale content was
    // overwritten.
    EXPECT_TRUE(kopie.read(5) == "%PDF-");
    kopie.close();

    QProcess pdftotext;
    // pdftotext with "-" writes to standard output; the tool must be on PATH, and the test waits
    // up to 10 seconds for it.
    pdftotext.start(QStringLiteral("pdftotext"), {handbuch, QStringLiteral("-")});
    ASSERT_TRUE(pdftotext.waitForFinished(10000));
    // simplified() collapses line breaks and runs of spaces, so phrases split across lines in the
    // PDF still match.
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput()).simplified();
    for (const char *stelle : {"KARVEN Fuhrpark – Handbuch", "Erste Schritte", "1. Fahrzeug anlegen",
                               "6. Mandanten: Bis zu 20 Mandanten", "Briefe schreiben", "<Fahrzeug/KfzNr>",
                               "Geänderte Einstellungen werden nach einem Neustart"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(stelle))) << stelle;
}
