// Every shipped project rendered with realistic German data, read back as its readers see it: no
// number, date or word split across lines or cut by its cell, every fixed text whole.
#include <map>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>

#include "StandardProjekte.h"
#include "engine_fixture.h"
#include "projekt_lauf.h"
#include "reportengine/expression/Expression.h"
#include "reportengine/layout/Layouter.h"
#include "reportengine/layout/TextMeasurer.h"
#include "reportengine/model/ProjectStore.h"
#include "reportengine/paint/PagePainter.h"
#include "temp_dir.h"

using namespace enginetest;

namespace {

// A realistic value for a name the projects use, by what the name says it holds; `row` varies it.
QString fixtureValue(const QString &name, int row)
{
    // Lower-cased once so each rule matches a name in any case; the rules are tried in order and
    // the first match wins.
    const QString n = name.toLower();
    // Cycles through the values by row: with three values, rows 0, 3 and 6 get the first, row 4
    // the second.
    auto pick = [row](std::initializer_list<const char *> values) {
        return QString::fromUtf8(*(values.begin() + row % int(values.size())));
    };
    // Tried before the date rule, so a name such as NameTermin, which contains termin, gets an
    // event name and not a date.
    if (n.startsWith(u"bezeichnung") || (n.startsWith(u"name") && n.contains(u"termin")))
        return pick({"Inspektion", "Vignette 1", "Ölwechsel"});
    if (n.contains(u"uhrzeit"))
        return pick({"08:30", "17:45", "23:59"});
    if (n.contains(u"monattext") || n == u"auswmonattext")
        return pick({"September", "Dezember", "Februar"});
    // A name with termin is a date unless it ends in kz or contains info, name or wert; TerminKz,
    // for one, falls through to later rules.
    if (n.contains(u"datum") || (n.contains(u"termin") && !n.endsWith(u"kz") && !n.contains(u"info") &&
                                 !n.contains(u"name") && !n.contains(u"wert")))
        return pick({"02.01.2024", "31.12.2025", "15.06.2024"});
    // Both rates come before the kilometre rule because every name with pro100km or prokm also
    // contains km; KostenProKm thus gets a rate, not money.
    if (n.contains(u"pro100km"))
        return pick({"12,5", "38,4", "7,9"});
    if (n.contains(u"prokm"))
        return pick({"0,35", "1,27", "0,08"});
    if (n == u"plz")
        return pick({"20457", "80331", "01067"});
    if (n.contains(u"telefon") || n == u"fax" || n.contains(u"mobil"))
        return pick({"040 1234567", "089 987654", "0171 2345678"});
    // Bare counts without separators; 9999999 is the widest kilometre value this hands out.
    if (n.contains(u"km") || n.contains(u"kilometer"))
        return pick({"1234567", "9999999", "48250"});
    if (n.contains(u"liter") || n.contains(u"menge"))
        return pick({"1234,5", "99999,9", "48,3"});
    // Reached only after the kilometre and litre rules, so a name with both km and kosten gets
    // kilometres; 999999,99 is the widest amount.
    for (const char *money : {"kosten", "betrag", "ertrag", "preis", "wert", "netto", "brutto", "steuer",
                              "zinsen", "afa", "mwst", "reserve3", "reserve4", "wae", "num"})
        if (n.contains(QLatin1String(money)))
            return pick({"4077,34", "999999,99", "12,5"});
    // Only names no earlier rule took get here, so Jahreskosten is money and the other names with
    // jahr get a year.
    if (n.contains(u"jahr"))
        return pick({"2024", "2025", "1999"});
    if (n.contains(u"monat"))
        return pick({"9", "12", "2"});
    if (n.contains(u"anzahl") || n.contains(u"paletten") || n.contains(u"hubraum"))
        return pick({"1234", "12", "3"});
    if (n == u"reserve7" || n == u"reserve8" || n.contains(u"gebucht"))
        return pick({"Wahr", "Falsch", "Wahr"});
    if (n.contains(u"kfznr") || n.contains(u"kennzeichen"))
        return pick({"HH-AB 1234", "M-ÜX 987", "B-Q 12"});
    // The second remark carries a tab and a line break inside it; wordsOf splits at both, so each
    // part must still be found on its own.
    if (n.contains(u"bemerk") || n.contains(u"info") || n.contains(u"memo"))
        return pick({"Überführung nach München, Rückfahrt über Würzburg.", "Tab\tund Zeilen-\numbruch.",
                     "Ölwechsel"});
    // Any name left that contains name gets a person or a company, the last being the longest.
    if (n.contains(u"name"))
        return pick({"Müller-Lüdenscheidt", "Jörg Weiß", "Spedition Sägewerk GmbH & Co. KG"});
    // Names no rule knows get short words with umlauts and ß.
    return pick({"Größe", "Außendienst Süd", "Nord"});
}

// The words of a text as a reader searches for them (a line may break after a hyphen in a word).
QStringList wordsOf(const QString &text)
{
    // Splits at runs of white space and, by look-behind and look-ahead, between a letter followed
    // by a hyphen and the next letter, so the hyphen stays with the first part:
    // Müller-Lüdenscheidt gives Müller- and Lüdenscheidt. A hyphen before a digit, as in HH-AB
    // 1234, is kept inside the word.
    static const QRegularExpression separators(QStringLiteral("[\\s]+|(?<=\\p{L}-)(?=\\p{L})"));
    QStringList words = text.split(separators, Qt::SkipEmptyParts);
    // A value kept whole by a no-break space ("0,0 mm") reads with a plain space in the text layer.
    for (QString &word : words)
        word.replace(QChar::Nbsp, u' ');
    return words;
}

class ShippedProjectsAsRead : public ::testing::Test {
protected:
    // Each test starts from a fresh copy of the shipped projects in its own temporary directory; a
    // non-empty result from the copy fails it at once.
    void SetUp() override { ASSERT_TRUE(reporting::StandardProjekteKopieren(dir()).isEmpty()); }
    QString dir() const { return QString::fromStdString(dir_.path().string()); }

    // Runs the project with `rows` rows of fixture data into the preview file and answers its pages;
    // with `pdf`, exports it to that PDF file instead.
    bool render(const QString &name, tb::PageModel &model, int rows = 3, const QString &pdf = QString())
    {
        // The client name is fixed so every header shows the same company; any other name takes
        // its value from fixtureValue for the row.
        const auto werte = [](const QString &n, int row) {
            return n == QLatin1String("AktMandantName1") ? QStringLiteral("Spedition Müller")
                                                         : fixtureValue(n, row);
        };
        // The project runs from the copied directory, which also takes the preview file, or the
        // PDF when pdf is given.
        return projektlauf::drucken(QDir(dir()).filePath(name), werte, dir(), model, rows, pdf);
    }

    testsupport::TempDir dir_;
};

// Projects laid out for the data exports: twenty and more columns headed by field names, which no A4
// page holds whole; their readers are the exports (checked there), not paper.
bool exportOnly(const QString &name)
{
    // Every Export project counts as export-only except the history and damage exports, which stay
    // in the paper checks.
    return name.startsWith(QLatin1String("Export")) && !name.startsWith(QLatin1String("ExportHisto")) &&
           !name.startsWith(QLatin1String("ExportSchadensm"));
}

// Each paper project is rendered with three rows, written to PDF from page 1 to 32767 and read
// back: the title must match documentTitle and hold no slash, and each word of each table cell
// must appear in the text layer.
TEST_F(ShippedProjectsAsRead, EveryValueAppearsWholeInThePdfTextLayer)
{
    const QByteArray keep = qgetenv("KARVEN_RENDER_DIR"); // to look at the pages
    for (const QString &name : reporting::StandardProjektNamen()) {
        SCOPED_TRACE(name.toStdString());
        if (exportOnly(name))
            continue;
        tb::PageModel model;
        ASSERT_TRUE(render(name, model));
        ASSERT_FALSE(model.pages.empty());
        const QString pdf = QDir(dir()).filePath(name + QStringLiteral(".pdf"));
        ASSERT_TRUE(tb::PagePainter::writePdf(model, pdf, 1, 32767));
        if (!keep.isEmpty())
            QFile::copy(pdf, QDir(QString::fromLocal8Bit(keep)).filePath(name + QStringLiteral(".pdf")));
        QProcess info;
        // Waits up to ten seconds for pdfinfo; its first output line is taken as the title line,
        // and everything after the first colon is the title, so a title with colons stays whole.
        info.start(QStringLiteral("pdfinfo"), {pdf});
        info.waitForFinished(10000);
        const QString title = QString::fromUtf8(info.readAllStandardOutput())
                                  .section(u'\n', 0, 0)
                                  .section(u':', 1)
                                  .trimmed(); // the document title, as a viewer's tab shows it
        EXPECT_EQ(title, tb::PagePainter::documentTitle(model));
        EXPECT_FALSE(title.contains(u'/'));
        const QString text = pdfPages(pdf).join(u'\n');
        ASSERT_FALSE(text.isEmpty());
        // Cells come from model.table, the values the run laid out, split with wordsOf so a value
        // broken after a hyphen still matches.
        for (const auto &line : model.table)
            for (const auto &cell : line.cells)
                for (const QString &word : wordsOf(cell.text))
                    EXPECT_TRUE(text.contains(word))
                        << "\"" << word.toStdString() << "\" of \"" << cell.text.toStdString() << "\"";
    }
}

// The text layers of PDF files (pdftotext), several read at once.
std::vector<QString> textLayers(const QStringList &files)
{
    // One slot per file, so results stay in the order of files whatever order the readers finish
    // in.
    std::vector<QString> texts(size_t(files.size()));
    // Up to eight pdftotext processes run together: with 20 files the batches are 0 to 7, 8 to 15
    // and 16 to 19, each waited for before the next starts.
    constexpr int kAtOnce = 8;
    for (int from = 0; from < files.size(); from += kAtOnce) {
        std::vector<std::unique_ptr<QProcess>> readers;
        for (int i = from; i < std::min<int>(from + kAtOnce, int(files.size())); ++i) {
            readers.push_back(std::make_unique<QProcess>());
            // -layout keeps the page layout and - sends the text to standard output, read once the
            // process ends.
            readers.back()->start(QStringLiteral("pdftotext"),
                                  {QStringLiteral("-layout"), files[i], QStringLiteral("-")});
        }
        for (size_t k = 0; k < readers.size(); ++k) {
            // Each reader gets up to 30 seconds; its output goes to slot from + k, the index of
            // its own file.
            readers[k]->waitForFinished(30000);
            texts[size_t(from) + k] = QString::fromUtf8(readers[k]->readAllStandardOutput());
        }
    }
    return texts;
}

// An exported PDF is painted page by page while the run goes on; it reads as the pages of the same run
// laid out whole first and painted at the end, page for page.
TEST_F(ShippedProjectsAsRead, PdfPaintedAsTheRunGoesReadsAsThePagesKeptWhole)
{
    // Every project, the export ones included, is rendered twice with 40 rows: once kept whole in
    // the model and written afterwards, once painted straight into a PDF during the run.
    constexpr int kRows = 40; // several pages for most lists
    QStringList files;
    std::vector<int> pages;
    for (const QString &name : reporting::StandardProjektNamen()) {
        SCOPED_TRACE(name.toStdString());
        tb::PageModel model;
        ASSERT_TRUE(render(name, model, kRows));
        const QString kept = QDir(dir()).filePath(name + QStringLiteral(".kept.pdf"));
        ASSERT_TRUE(tb::PagePainter::writePdf(model, kept, 1, 32767));
        const QString painted = QDir(dir()).filePath(name + QStringLiteral(".painted.pdf"));
        tb::PageModel unused;
        ASSERT_TRUE(render(name, unused, kRows, painted));
        // Painting during the run keeps no pages in the model, and the painted PDF must have as
        // many pages as the kept model.
        EXPECT_TRUE(unused.pages.empty());
        EXPECT_EQ(pdfPageCount(painted), int(model.pages.size()));
        // Files go in pairs, kept then painted, so an even index i is a kept PDF, i + 1 its
        // painted twin and i / 2 its entry in pages.
        files << kept << painted;
        pages.push_back(int(model.pages.size()));
    }
    const std::vector<QString> texts = textLayers(files);
    for (int i = 0; i < files.size(); i += 2) {
        SCOPED_TRACE(QFileInfo(files[i]).fileName().toStdString());
        EXPECT_FALSE(texts[size_t(i)].trimmed().isEmpty());
        EXPECT_EQ(texts[size_t(i) + 1], texts[size_t(i)]);
        // pdftotext ends each page with a form feed, so their count is the page count.
        EXPECT_EQ(texts[size_t(i)].count(u'\f'), pages[size_t(i) / 2]);
    }
    // At least four projects must run past one page, so paging is exercised.
    EXPECT_GT(std::count_if(pages.begin(), pages.end(), [](int n) { return n > 1; }), 3);
}

// Each fixed text, one that names no field, must fit its object's width in its resolved font;
// header and footer cells of a paper table must fit word by word.
TEST_F(ShippedProjectsAsRead, NoFixedTextIsClippedAtItsOwnSize)
{
    const auto &measurer = tb::TextMeasurer::instance();
    for (const QString &name : reporting::StandardProjektNamen()) {
        tb::Project project;
        QString error;
        ASSERT_TRUE(tb::JsonProjectStore().load(QDir(dir()).filePath(name), project, &error));
        // Fonts resolve from the most specific level outward, paragraph over object over project
        // over the default; an unset family, size or style falls back to Liberation Sans at 9 pt,
        // upright and not bold.
        const tb::FontSpec projectFont = project.font.over(tb::defaultProjectFont());
        for (const auto &object : project.objects) {
            if (object.type != tb::PageObject::Type::Text)
                continue;
            // A framed object loses 3 pt of its width; the width is converted from millimetres to
            // points.
            const double padding = object.frame.isValid() ? 3 : 0;
            const double width = tb::mmToPt(object.rectMm.width()) - padding;
            for (const auto &paragraph : object.paragraphs) {
                const auto expression = tb::Expression::parse(paragraph.expr);
                if (!expression || !expression->names().isEmpty())
                    continue; // only texts that do not depend on data
                // An empty context is enough because the expression names no field.
                const QString fixed = expression->evaluate(tb::EvalContext{}).toText();
                const tb::FontSpec f = paragraph.font.over(object.font).over(projectFont);
                const tb::RunFont font{f.family.value_or(QStringLiteral("Liberation Sans")),
                                       f.sizePt.value_or(9), f.bold.value_or(false), f.italic.value_or(false),
                                       false};
                // The 0.01 pt of slack absorbs rounding in the measured width.
                EXPECT_LE(measurer.width(fixed, font), width + 0.01)
                    << name.toStdString() << " " << object.name.toStdString() << ": \"" << fixed.toStdString()
                    << "\"";
            }
        }
        // Only header and footer lines are checked, since body cells depend on data, and
        // export-only tables are left out.
        if (const tb::PageObject *table = project.table(); table && !exportOnly(name)) {
            for (const auto *lines : {&table->table.header, &table->table.footer}) {
                for (const auto &line : *lines) {
                    for (const auto &cell : line.cells) {
                        const auto expression = tb::Expression::parse(cell.expr);
                        // Cells that name data or have no positive width are skipped; the rest
                        // must fit their width less 5 pt per word.
                        if (!expression || !expression->names().isEmpty() || cell.widthMm <= 0)
                            continue;
                        const QString fixed = expression->evaluate(tb::EvalContext{}).toText();
                        const tb::FontSpec f = cell.font.over(line.font).over(table->font).over(projectFont);
                        const tb::RunFont font{f.family.value_or(QStringLiteral("Liberation Sans")),
                                               f.sizePt.value_or(9), f.bold.value_or(false),
                                               f.italic.value_or(false), false};
                        // Headings may wrap between words; every word must fit its cell.
                        for (const QString &word : wordsOf(fixed))
                            EXPECT_LE(measurer.width(word, font), tb::mmToPt(cell.widthMm) - 5 + 0.01)
                                << name.toStdString() << ": \"" << word.toStdString() << "\"";
                    }
                }
            }
        }
    }
}

} // namespace

namespace {

// The spreadsheet exports of the history, damages and tours hand over typed values: a reader finds
// date cells and number cells it can sum and sort, not texts.
TEST_F(ShippedProjectsAsRead, SpreadsheetExportsGiveTypedDateAndNumberCells)
{
    // xlrd must import under python3, or the whole test is skipped.
    if (QProcess::execute(QStringLiteral("/usr/bin/python3"),
                          {QStringLiteral("-c"), QStringLiteral("import xlrd")}) != 0)
        GTEST_SKIP() << "python3-xlrd is not installed: the workbook cannot be read back";
    // typed maps a field to the type its column must have; header names the column where it
    // differs from the field, as Km.Stand for Reserve4.
    struct Case {
        const char *project;
        // field: "date", "number", or "amount" (a number shown with two decimals and thousands separators)
        std::vector<std::pair<const char *, const char *>> typed;
        // the column's header where it is not the field's name
        std::map<QString, QString> header = {};
    } cases[] = {
        {"ExportHisto.lst",
         {{"Datum", "date"}, {"Reserve4", "number"}, {"Kosten", "amount"}},
         {{"Reserve4", "Km.Stand"}}},
        {"ExportSchadensm.lst",
         {{"Datum", "date"}, {"KmStand", "number"}, {"Kosten", "amount"}},
         {{"KmStand", "Km.Stand"}}},
        {"ExportTourenGr.lst",
         {{"Datum", "date"}, {"AbfahrtKm", "number"}, {"Ertrag", "amount"}, {"Reserve3", "amount"}},
         {{"Datum", "Datum/Von"}, {"AbfahrtKm", "Abfahrt/Km"}, {"Reserve3", "Rech.Betrag"}}},
        {"ExportMon_UebGr.lst",
         {{"GesamtKosten", "amount"}, {"Ertrag", "amount"}},
         {{"GesamtKosten", "Gesamtkosten"}}},
        {"ExportVarkostGr.lst",
         {{"ReparaturKosten", "amount"}, {"Sonstige4Kosten", "amount"}},
         {{"ReparaturKosten", "Reparatur"}, {"Sonstige4Kosten", "Sonstige4"}}},
        {"ExportStammLisGr.lst", {{"Anschaffungswert", "amount"}, {"HaftpflNettoBetrag", "amount"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.project);
        const QString project = QDir(dir()).filePath(QString::fromLatin1(c.project));
        const QString file = QDir(dir()).filePath(QStringLiteral("out.xls"));
        // Removed first so a failed export cannot leave the previous case's workbook to be read.
        QFile::remove(file);
        // Each case drives its own engine and job through the export in this order: start, XLS
        // target, path, file and quiet parameters, TbPrint, field definitions, printing and end.
        tb::Engine engine(std::make_unique<tb::ScriptedEngineUi>());
        const int job = engine.TbJobOpen(-1);
        engine.TbSetOption(job, tb::opt::TranslateNames, 1);
        ASSERT_EQ(engine.TbPrintWithBoxStartA(job, tb::TB_OBJECT_LIST, project, tb::TB_PRINT_EXPORT,
                                              tb::TB_BOX_EXPORT, nullptr, QStringLiteral("Exportiere...")),
                  0);
        engine.TbPrintSetOptionStringA(job, tb::TB_PRNOPTSTR_EXPORT_TARGET, QStringLiteral("XLS"));
        engine.TbXSetParameterA(job, 1, QStringLiteral("XLS"), QStringLiteral("Export.Path"), dir());
        engine.TbXSetParameterA(job, 1, QStringLiteral("XLS"), QStringLiteral("Export.File"),
                                QStringLiteral("out.xls"));
        engine.TbXSetParameterA(job, 1, QStringLiteral("XLS"), QStringLiteral("Export.Quiet"),
                                QStringLiteral("1"));
        engine.TbPrint(job);
        for (const auto &[field, type] : c.typed) {
            const bool date = QLatin1String(type) == QLatin1String("date");
            // Each listed field gets one value by kind, 45293 as a date field or 4077,34 as a
            // number; the project's other fields stay undefined.
            engine.TbDefineFieldExtA(job, QString::fromLatin1(field),
                                     date ? QStringLiteral("45293") : QStringLiteral("4077,34"),
                                     date ? tb::TB_FIELD_DATE : tb::TB_FIELD_NUMBER, 0);
        }
        ASSERT_EQ(engine.TbPrintFields(job), 0);
        // Calls TbPrintFieldsEnd again as long as it answers TB_WRN_REPEAT_DATA and stops at any
        // other result.
        while (engine.TbPrintFieldsEnd(job) == tb::TB_WRN_REPEAT_DATA) {
        }
        ASSERT_EQ(engine.TbPrintEnd(job, 0), 0);
        QProcess reader;
        // The script named by KARVEN_READ_XLS reads the workbook and prints its cells as JSON; a
        // non-zero exit fails with its error output.
        reader.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(KARVEN_READ_XLS), file});
        ASSERT_TRUE(reader.waitForFinished(20000));
        ASSERT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
        const QJsonObject sheet = QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
        QMap<int, QString> headers, types, formats;
        // Each cell is an array with row at 0, column at 1, type at 2, text at 3 and number format
        // at 5; row 0 gives the headers, row 1 the types and formats of the data.
        for (const QJsonValue &v : sheet.value(QStringLiteral("cells")).toArray()) {
            const QJsonArray cell = v.toArray();
            if (cell[0].toInt() == 0) {
                headers[cell[1].toInt()] = cell[3].toString();
            } else if (cell[0].toInt() == 1) {
                types[cell[1].toInt()] = cell[2].toString();
                formats[cell[1].toInt()] = cell[5].toString();
            }
        }
        int found = 0;
        for (auto it = headers.cbegin(); it != headers.cend(); ++it) {
            for (const auto &[field, type] : c.typed) {
                const QString name = QString::fromLatin1(field);
                // A column matches a field by the header from the case's map or else by the field
                // name; an amount must be a number cell formatted #,##0.00, the others of the
                // named type.
                if (it.value() == (c.header.count(name) ? c.header.at(name) : name)) {
                    const bool amount = QLatin1String(type) == QLatin1String("amount");
                    EXPECT_EQ(types.value(it.key()), amount ? QStringLiteral("number") : QLatin1String(type))
                        << field;
                    if (amount) {
                        EXPECT_EQ(formats.value(it.key()), QStringLiteral("#,##0.00")) << field;
                    }
                    ++found;
                }
            }
        }
        // The matches must equal the typed fields, one header per field.
        EXPECT_EQ(found, int(c.typed.size()));
    }
}

} // namespace
