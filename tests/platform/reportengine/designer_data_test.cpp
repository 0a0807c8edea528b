// The designer working with the report's data: names and their samples, the expression check, rows
// under conditions, footers, sums and the filter printed by the real engine, the preview with sample
// values, and the restrictions and added actions a caller sets for one run.
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include "engine_fixture.h"
#include "reportengine/designer/DesignerCanvas.h"
#include "reportengine/designer/DesignerDocument.h"
#include "reportengine/designer/DesignerPreview.h"
#include "reportengine/designer/DesignerWindow.h"
#include "reportengine/designer/ExpressionCheck.h"
#include "reportengine/designer/ExpressionEditor.h"
#include "reportengine/designer/FilterAndSumsDialog.h"
#include "reportengine/designer/NameBrowser.h"
#include "reportengine/designer/PropertyPanel.h"
#include "reportengine/designer/Ruler.h"
#include "reportengine/designer/TableEditor.h"
#include "reportengine/run/Job.h"
#include "temp_dir.h"

using namespace enginetest;
using tb::DesignerWindow;

namespace {

// What the caller's callback heard, and how it answers.
struct Caller {
    // Each callback call is appended as a (message, parameter) pair in arrival order, so
    // heardCount can count exact pairs and tests can check how often an action or a menu query was
    // raised.
    std::vector<std::pair<unsigned, intptr_t>> heard;
    QString help;           // answer to message 35
    intptr_t menuState = 0; // answer to message 64
};
// A single global, because the callback is a plain function with no user data of its own; SetUp
// resets it, so every test starts with an empty record and empty answers.
Caller caller;

// The notification callback given to the job. It records every call, answers the help-text query
// with a pointer to caller.help (0 while that is empty), answers the menu-state query with
// caller.menuState, and returns 0 for any other message.
intptr_t answer(unsigned message, intptr_t parameter, intptr_t)
{
    caller.heard.emplace_back(message, parameter);
    // The pointer refers to the global string, so it is still valid after the call returns.
    if (message == tb::msg::VarHelpText)
        return caller.help.isEmpty() ? 0 : reinterpret_cast<intptr_t>(&caller.help);
    if (message == tb::msg::MenuState)
        return caller.menuState;
    return 0;
}

// Counts exact pairs only. For example, two triggers of action 10100 give 2 for (SelectMenu,
// 10100) but 0 for (SelectMenu, 0).
int heardCount(unsigned message, intptr_t parameter)
{
    return int(std::count(caller.heard.begin(), caller.heard.end(), std::make_pair(message, parameter)));
}

// Builds settings whose fields carry text samples in the given order, with everything else left at
// its default. For example, {{"Betrag", "1234,5"}} gives one field, Betrag, with the text sample
// "1234,5".
tb::DesignerSettings settingsWith(std::initializer_list<std::pair<const char *, QString>> fields)
{
    tb::DesignerSettings settings;
    for (const auto &[name, value] : fields)
        settings.fields.push_back({QString::fromUtf8(name), tb::Value::ofText(value)});
    return settings;
}

// Gives each test its own engine, an open job with the test callback registered, and a temporary
// directory for project files and PDFs.
class DesignerData : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The raw pointer is taken before ownership moves into the engine, so tests can still
        // script the designer and read ui_->record; it stays valid as long as engine_ lives.
        auto ui = std::make_unique<tb::ScriptedEngineUi>();
        ui_ = ui.get();
        engine_ = std::make_unique<tb::Engine>(std::move(ui));
        // A fixed clock keeps any date-dependent output the same from run to run.
        engine_->setNow(45292);
        job_ = engine_->TbJobOpen(-1);
        engine_->TbSetOption(job_, tb::opt::CallbackMask, 0x7E000000);
        engine_->TbSetNotificationCallback(job_, &answer);
        // The reset comes after the job is set up, so nothing recorded by an earlier test is
        // counted here.
        caller = Caller();
    }

    // Every file a test writes lands in its own temporary directory.
    QString path(const char *name) const { return QString::fromStdString((dir_ / name).string()); }

    // Installs the script that the scripted UI runs on the open designer window, then opens the
    // designer on file and returns the engine's result code. Each script below ends with
    // requestClose.
    int design(const QString &file, const std::function<void(DesignerWindow &)> &script)
    {
        ui_->script.onDesigner = script;
        return engine_->TbDefineLayoutA(job_, nullptr, QStringLiteral("Title"), 32770, file);
    }

    // The names of the due-appointment list as its definers give them.
    void defineAppointmentNames()
    {
        // Variables are defined first, then fields. Stichtag appears in both lists with different
        // samples, so the browser has to keep the two apart.
        engine_->TbDefineVariableStart(job_);
        engine_->TbDefineVariableA(job_, QStringLiteral("WelcheTermine"), QStringLiteral("TÜV-Termine"));
        engine_->TbDefineVariableA(job_, QStringLiteral("Vorwarnzeit/Tage"), QStringLiteral("30"));
        engine_->TbDefineVariableA(job_, QStringLiteral("Stichtag"), QStringLiteral("01.01.2024"));
        engine_->TbDefineFieldStart(job_);
        engine_->TbDefineFieldA(job_, QStringLiteral("KfzNr"), QStringLiteral("HH-KV 1234"));
        engine_->TbDefineFieldA(job_, QStringLiteral("Betrag"), QStringLiteral("1234,5"));
        engine_->TbDefineFieldA(job_, QStringLiteral("Stichtag"), QStringLiteral("15.02.2024"));
    }

    // Returns the column-0 texts of the direct children in the order shown; a null branch gives an
    // empty list.
    static QStringList childNames(QTreeWidgetItem *branch)
    {
        QStringList names;
        for (int i = 0; branch && i < branch->childCount(); ++i)
            names << branch->child(i)->text(0);
        return names;
    }

    testsupport::TempDir dir_;
    tb::ScriptedEngineUi *ui_ = nullptr;
    std::unique_ptr<tb::Engine> engine_;
    int job_ = -1;
};

// Every case runs one expression through the check with the same settings, then compares
// acceptance, error position, the value where one is given, and a word expected in the error or
// the hint.
TEST(ExpressionCheck, ChecksParsesAndEvaluatesWithTheSamples)
{
    // The empty KfzNr sample makes Empty(KfzNr) true, and Info gives Upper$ an argument to work
    // on.
    tb::DesignerSettings settings = settingsWith({{"Betrag", "1234,5"}, {"KfzNr", ""}, {"Info", "x"}});
    settings.prohibitedFunctions = {QStringLiteral("Upper$")};
    const tb::Project project;
    // The closing parenthesis is missing; the error position is expected one past the end, at
    // size() + 1.
    const QString missingParen = QStringLiteral("If(Empty(KfzNr), \"–\", KfzNr");
    // The lower-case call written with a space is still refused and is named as typed. Upper$
    // inside a string literal is plain text, while [Upper$(x)] is read as a bracketed name and
    // only gets a hint. An unknown name is accepted with a hint and adds nothing, so the
    // expression evaluates to "x".
    const struct {
        QString input;
        bool accepted;
        QString value;
        int position;
        const char *says; // in the error or the hint
    } cases[] = {
        {QStringLiteral("\"Seite \" + Str$(Page(),0)"), true, QStringLiteral("Seite 1"), 0, ""},
        {QStringLiteral("FStr$(Val(Betrag), \"#,##0.00\")"), true, QStringLiteral("1.234,50"), 0, ""},
        {missingParen, false, QString(), int(missingParen.size()) + 1, "\")\" erwartet"},
        {QStringLiteral("Upper$(Info)"), false, QString(), 0, "Upper$"},
        {QStringLiteral("upper$ (Info)"), false, QString(), 0, "upper$"},
        {QStringLiteral("\"Upper$(Info)\" + [Upper$(x)]"), true, QString(), 0, "Upper$(x)"},
        {QStringLiteral("Unbekannt + \"x\""), true, QStringLiteral("x"), 0, "Unbekannt"},
    };
    for (const auto &c : cases) {
        const auto check = tb::designer::checkExpression(c.input, settings, project, QString());
        EXPECT_EQ(check.accepted, c.accepted) << c.input.toStdString();
        EXPECT_EQ(check.position, c.position) << c.input.toStdString();
        // A null expected value leaves the value unchecked; the bracketed-name case uses this.
        if (c.accepted && !c.value.isNull()) {
            EXPECT_EQ(check.value, c.value) << c.input.toStdString();
        }
        // The expected word may sit in either the error or the hint, so the two are joined before
        // the search.
        EXPECT_TRUE((check.error + check.hint).contains(QString::fromUtf8(c.says))) << c.input.toStdString();
    }
    EXPECT_TRUE(tb::designer::checkExpression(QStringLiteral("Unbekannt"), settings, project, {})
                    .hint.contains(QStringLiteral("beim Druck leer")));
}

TEST(ExpressionCheck, TheEditorRefusesWhatDoesNotPassAndInsertsChosenNames)
{
    tb::DesignerSettings settings = settingsWith({{"Vorwarnzeit/Tage", "30"}});
    settings.prohibitedFunctions = {QStringLiteral("Upper$")};
    const tb::Project project;
    // "If(1, 2" has seven characters and no closing parenthesis, so the result line reports
    // Position 8, one past its end, and OK stays disabled.
    tb::ExpressionEditor editor(QStringLiteral("If(1, 2"), settings, project, QString(), nullptr);
    EXPECT_FALSE(editor.okButton()->isEnabled());
    EXPECT_TRUE(editor.result()->text().contains(QStringLiteral("Position 8")));
    // An empty source counts as acceptable, so OK is enabled again.
    editor.setSource(QString());
    EXPECT_TRUE(editor.okButton()->isEnabled());
    // A double click on a name puts it at the cursor, in brackets as it holds a "/".
    tb::NameBrowser *names = editor.names();
    // The signal is emitted directly, so no mouse event or visible view is needed; child(0) is the
    // only field defined.
    emit names->itemDoubleClicked(names->fields()->child(0), 0);
    // With the source empty, the insertion becomes the whole text, and the result line then shows
    // the sample 30.
    EXPECT_EQ(editor.source(), QStringLiteral("[Vorwarnzeit/Tage]"));
    EXPECT_TRUE(editor.result()->text().contains(QStringLiteral("30")));
    // A prohibited function is left out of the function list, not merely refused when it is used.
    for (int i = 0; i < editor.functionList()->count(); ++i)
        EXPECT_NE(editor.functionList()->item(i)->text(), QStringLiteral("Upper$"));
}

TEST_F(DesignerData, NameBrowserShowsTheNamesDefinedBeforeTheCall)
{
    // One project file serves all three cases; the options and the names are set again before each
    // design call.
    const QString file = saveProject(listProject(), path("Termine.lst"));
    // 2000 characters is more than the browser keeps; the help text is expected to come back cut
    // to 1023.
    const QString longHelp(2000, QLatin1Char('h'));
    // sort puts the variables in alphabetical order, translate turns "/" into "_" so the name
    // needs no brackets, and functions adds a functions branch to the browser.
    const struct {
        bool sort, functions, translate;
        QStringList variables;
        QString insertion;
    } cases[] = {
        {false, false, false, {"WelcheTermine", "Vorwarnzeit/Tage", "Stichtag"}, "[Vorwarnzeit/Tage]"},
        {true, true, false, {"Stichtag", "Vorwarnzeit/Tage", "WelcheTermine"}, "[Vorwarnzeit/Tage]"},
        {true, false, true, {"Stichtag", "Vorwarnzeit_Tage", "WelcheTermine"}, "Vorwarnzeit_Tage"},
    };
    for (const auto &c : cases) {
        // Options and names are set before design, because the browser shows what was defined
        // before the designer opens.
        engine_->TbSetOption(job_, tb::opt::SortVariables, c.sort);
        engine_->TbSetOption(job_, tb::opt::ShowPredefinedVars, c.functions);
        engine_->TbSetOption(job_, tb::opt::TranslateNames, c.translate);
        // Because each case expects exactly three variables, the definitions from the previous
        // case must not remain.
        defineAppointmentNames();
        caller.help = longHelp;
        design(file, [&](DesignerWindow &w) {
            tb::NameBrowser *names = w.names();
            EXPECT_EQ(childNames(names->variables()), c.variables);
            // A name both variable and field stands in both branches, with its own sample.
            EXPECT_TRUE(childNames(names->fields()).contains(QStringLiteral("Stichtag")));
            EXPECT_EQ(names->functions() != nullptr, c.functions);
            // The row is looked up by its expected index, under the translated name when translate
            // is on; an index of -1 gives null and stops the case at the ASSERT.
            QTreeWidgetItem *warn = names->variables()->child(int(c.variables.indexOf(
                c.translate ? QStringLiteral("Vorwarnzeit_Tage") : QStringLiteral("Vorwarnzeit/Tage"))));
            ASSERT_NE(warn, nullptr);
            EXPECT_EQ(warn->text(1), QStringLiteral("30"));
            EXPECT_EQ(names->insertionFor(warn), c.insertion);
            // The help text is fetched through the callback, where caller.help answers with 2000
            // characters.
            const QString help = names->helpText(warn->text(0));
            EXPECT_EQ(help.size(), 1023);
            w.requestClose();
        });
    }
    EXPECT_GE(heardCount(tb::msg::VarHelpText, 0), 0);
    // At least one help-text request must have reached the callback over the three runs.
    EXPECT_FALSE(std::none_of(caller.heard.begin(), caller.heard.end(),
                              [](const auto &h) { return h.first == tb::msg::VarHelpText; }));
}

TEST_F(DesignerData, RowsUnderConditionsFootersSumsAndFilterPrintAsEdited)
{
    const QString file = saveProject(listProject(24), path("Liste.lst"));
    // Allows several row lines per table, which the added conditional row needs.
    engine_->TbSetOption(job_, tb::opt::MultipleTableLines, 1);
    design(file, [&](DesignerWindow &w) {
        tb::DesignerDocument &doc = w.document();
        const int table = doc.indexOf(QStringLiteral("Tabelle"));
        // w.checkExpression is passed as the check, so every expression entered here is judged as
        // the designer judges it. The edited table is written back through applyColumns.
        tb::TableEditor editor(
            doc.object(table).table, true, [&](const QString &s) { return w.checkExpression(s); }, nullptr);
        // A line of the section has to be selected before addLine.
        ASSERT_TRUE(editor.selectLine(tb::TableEditor::Rows, 0));
        ASSERT_TRUE(editor.addLine(tb::TableEditor::Rows));
        // The incomplete condition is refused with a reason and not kept; the complete one
        // follows.
        EXPECT_FALSE(editor.setCondition(QStringLiteral("Val(Betrag) >")));
        EXPECT_FALSE(editor.lastRefusal().isEmpty());
        // With the amounts printed below, rows 1 and 2 (100,50 and 200,50) do not get this line,
        // while rows 4 and 5 (400,50 and 500,50) do.
        EXPECT_TRUE(editor.setCondition(QStringLiteral("Val(Betrag) > 300")));
        // Nr holds the row number, so row 4 prints "Hinweis 4 hoch".
        EXPECT_TRUE(
            editor.setCell(1, tb::TableEditor::Expr, QStringLiteral("\"Hinweis \" + Nr + \" hoch\"")));
        ASSERT_TRUE(editor.selectLine(tb::TableEditor::Footer, 0));
        ASSERT_TRUE(editor.addLine(tb::TableEditor::Footer));
        EXPECT_TRUE(editor.setCell(1, tb::TableEditor::Expr, QStringLiteral("\"Seitensumme\"")));
        // Refused because its closing parenthesis is missing; the complete form is entered after
        // the sum exists.
        EXPECT_FALSE(
            editor.setCell(3, tb::TableEditor::Expr, QStringLiteral("FStr$(SeitenBetrag, \"#,##0.00\"")));
        w.applyColumns(table, editor.table());

        tb::FilterAndSumsDialog data(
            doc.project().filter, doc.project().sums, [&](const QString &s) { return w.checkExpression(s); },
            nullptr);
        EXPECT_FALSE(data.setFilter(QStringLiteral("Nr <>")));
        EXPECT_TRUE(data.setFilter(QStringLiteral("Nr <> \"3\"")));
        // The first sum is refused and nothing is added. The second, flagged true, is the page sum
        // that the footer cell uses and that the last-page check below reads.
        EXPECT_FALSE(data.addSum(QStringLiteral("SumBetrag"), QStringLiteral("1"), false));
        EXPECT_TRUE(data.addSum(QStringLiteral("SeitenBetrag"), QStringLiteral("Val(Betrag)"), true));
        // Filter and sums go to the document together, before the footer cell refers to
        // SeitenBetrag.
        w.applyFilterAndSums(data.filter(), data.sums());
        // The sum is known now: the footer cell takes it.
        tb::TableEditor again(
            doc.object(table).table, true, [&](const QString &s) { return w.checkExpression(s); }, nullptr);
        ASSERT_TRUE(again.selectLine(tb::TableEditor::Footer, 1));
        EXPECT_TRUE(
            again.setCell(3, tb::TableEditor::Expr, QStringLiteral("FStr$(SeitenBetrag, \"#,##0.00\")")));
        w.applyColumns(table, again.table());
        // Saving succeeds because every expression in the project now passes the check.
        EXPECT_TRUE(w.save());
        w.requestClose();
    });

    const QString pdf = path("Liste.pdf");
    // Printing to the PDF pseudo printer writes to pdf, so the page texts can be read back.
    ui_->script.printer = tb::pdfPseudoPrinterName();
    ui_->script.pdfFile = pdf;
    // Five rows. Row r defines Nr r+1 and Betrag "(r+1)*100,50"; for example, row 2 gives Nr 3 and
    // "300,50".
    const auto r = runListLoop(*engine_, job_, file, tb::TB_PRINT_PRINTER, 5, [&](int row) {
        const int nr = row + 1;
        engine_->TbDefineFieldA(job_, QStringLiteral("Nr"), QString::number(nr));
        engine_->TbDefineFieldA(job_, QStringLiteral("Name"), QStringLiteral("Posten %1").arg(nr));
        engine_->TbDefineFieldA(job_, QStringLiteral("Betrag"), QStringLiteral("%1,50").arg(nr * 100));
        engine_->TbDefineFieldA(job_, QStringLiteral("Memo"), QString());
    });
    ASSERT_EQ(r.start, 0);
    const QStringList pages = pdfPages(pdf);
    ASSERT_GE(pages.size(), 2);
    const QString all = pages.join(QLatin1Char('\n'));
    // The filter Nr <> "3" drops only the third row.
    for (int nr : {1, 2, 4, 5})
        EXPECT_TRUE(all.contains(QStringLiteral("Posten %1").arg(nr))) << nr;
    EXPECT_FALSE(all.contains(QStringLiteral("Posten 3")));
    // 100,50 and 200,50 are not above 300, so these rows print no note.
    EXPECT_FALSE(all.contains(QStringLiteral("Hinweis 1 hoch")));
    EXPECT_FALSE(all.contains(QStringLiteral("Hinweis 2 hoch")));
    EXPECT_TRUE(all.contains(QStringLiteral("Hinweis 4 hoch")));
    EXPECT_TRUE(all.contains(QStringLiteral("Hinweis 5 hoch")));
    // Total of the rows the filter passed; the page sum of the rows on the last page only.
    EXPECT_TRUE(all.contains(QStringLiteral("1.202,00")));
    const QString last = pages.back();
    // Adds up only the passed rows that appear on the last page; with at least two pages, this
    // stays below the total.
    double pageSum = 0;
    for (int nr : {1, 2, 4, 5})
        if (last.contains(QStringLiteral("Posten %1").arg(nr)))
            pageSum += nr * 100 + 0.5;
    ASSERT_GT(pageSum, 0);
    EXPECT_LT(pageSum, 1202);
    EXPECT_TRUE(last.contains(QStringLiteral("Seitensumme")));
    // Formatted with a decimal comma; for example, 901 becomes "901,00".
    EXPECT_TRUE(last.contains(QString::number(pageSum, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','))))
        << last.toStdString();
}

TEST_F(DesignerData, PreviewShowsSamplesOnPageOneAndTheFollowingLayerOnPageTwo)
{
    tb::Project project = listProject();
    // The project's second object serves as the template for both layer objects, which keep its
    // paragraph and differ in name, layer and text.
    tb::PageObject first = project.objects[1];
    first.name = QStringLiteral("NurErste");
    first.layer = tb::Layer::First;
    first.paragraphs[0].expr = QStringLiteral("\"Erste Seite\"");
    first.rectMm.moveTop(3);
    tb::PageObject following = first;
    following.name = QStringLiteral("NurFolgende");
    following.layer = tb::Layer::Following;
    following.paragraphs[0].expr = QStringLiteral("\"Folgeseite\"");
    project.objects.push_back(first);
    project.objects.push_back(following);
    const QString file = saveProject(project, path("Liste.lst"));
    // Samples are defined before the designer opens, so the preview fills them in.
    engine_->TbDefineVariableA(job_, QStringLiteral("Firma"), QStringLiteral("Müller & Söhne GmbH"));
    engine_->TbDefineFieldA(job_, QStringLiteral("Nr"), QStringLiteral("7"));
    engine_->TbDefineFieldA(job_, QStringLiteral("Name"), QStringLiteral("Beispielzeile"));
    engine_->TbDefineFieldA(job_, QStringLiteral("Betrag"), QStringLiteral("1234,5"));
    design(file, [&](DesignerWindow &w) {
        w.showPreview();
        // Two pages: the first carries the First-layer object, the second the Following one.
        EXPECT_EQ(w.preview()->pageCount(), 2);
        // Pictures are written only when the variable is set; otherwise this block is skipped.
        const QString shots = qEnvironmentVariable("KARVENFP_DESIGNER_SHOTS");
        if (!shots.isEmpty()) {
            // Pictures to look at: the layout with the names, the table editor, the preview.
            w.show();
            w.canvas()->select({w.document().indexOf(QStringLiteral("Tabelle"))});
            w.grab().save(shots + QStringLiteral("/designer-names.png"));
            tb::TableEditor editor(w.document().object(w.document().indexOf(QStringLiteral("Tabelle"))).table,
                                   true, nullptr, nullptr);
            editor.selectLine(tb::TableEditor::Rows, 0);
            editor.show();
            editor.grab().save(shots + QStringLiteral("/designer-table.png"));
            w.action(tb::action::ViewPreview)->trigger();
            w.grab().save(shots + QStringLiteral("/designer-preview.png"));
        }
        w.requestClose();
    });
    // The designer's own settings carry the samples: check the texts of its pages.
    tb::Project loaded;
    QString error;
    ASSERT_TRUE(tb::JsonProjectStore().load(file, loaded, &error));
    tb::DesignerSettings settings;
    settings.variables = {
        {QStringLiteral("Firma"), tb::Value::ofText(QStringLiteral("Müller & Söhne GmbH"))}};
    settings.fields = {{QStringLiteral("Nr"), tb::Value::ofText(QStringLiteral("7"))},
                       {QStringLiteral("Name"), tb::Value::ofText(QStringLiteral("Beispielzeile"))},
                       {QStringLiteral("Betrag"), tb::Value::ofText(QStringLiteral("1234,5"))}};
    const tb::PageModel model = tb::designer::previewPages(loaded, file, settings);
    ASSERT_EQ(model.pages.size(), 2u);
    // Collects the text primitives of a page and joins them with spaces.
    const auto texts = [](const tb::Page &page) {
        QStringList all;
        for (const auto &item : page.items)
            if (item.kind == tb::Primitive::Kind::Text)
                all << item.text;
        return all.join(QLatin1Char(' '));
    };
    const QString one = texts(model.pages[0]);
    const QString two = texts(model.pages[1]);
    EXPECT_TRUE(one.contains(QStringLiteral("Müller & Söhne GmbH")));
    EXPECT_GE(one.count(QStringLiteral("Beispielzeile")), 5); // the sample row fills the page
    // The sample "1234,5" shows as "1.234,50".
    EXPECT_TRUE(one.contains(QStringLiteral("1.234,50")));
    EXPECT_TRUE(one.contains(QStringLiteral("Erste Seite")));
    EXPECT_FALSE(one.contains(QStringLiteral("Folgeseite")));
    EXPECT_TRUE(two.contains(QStringLiteral("Folgeseite")));
    EXPECT_FALSE(two.contains(QStringLiteral("Erste Seite")));
}

TEST_F(DesignerData, RestrictionsAndAddedActionsHoldForOneRun)
{
    tb::Project project = listProject();
    project.objects[1].name = QStringLiteral("Titel");
    const QString file = saveProject(project, path("Liste.lst"));
    // Built from flag bits and 'K'; the check on added->shortcut() expects this to come out as
    // Ctrl+Shift+K.
    const int ctrlShiftK = 0x80000 | 0x10000 | 0x20000 | 'K';
    // Sends the added action, the prohibited save, the prohibited function and the locked object,
    // all for the next run only.
    const auto restrict = [&] {
        // As the version-14 component sends them before every run.
        engine_->TbDesignerAddActionA(job_, 10100, ctrlShiftK, QStringLiteral("Prüfen"), QString(),
                                      QStringLiteral("Prüft das Projekt"), QString());
        engine_->TbDesignerProhibitAction(job_, tb::action::FileSave);
        engine_->TbDesignerProhibitFunctionA(job_, QStringLiteral("Upper$"));
        // "Titel" matches the object renamed at the start of this test.
        engine_->TbDesignerProhibitEditingObjectA(job_, QStringLiteral("Titel"));
    };
    // Two runs show that the same restrictions can be set again and act alike; the callback record
    // is not reset between them, so its counts add up.
    for (int run = 0; run < 2; ++run) {
        restrict();
        design(file, [&](DesignerWindow &w) {
            EXPECT_FALSE(w.action(tb::action::FileSave)->isEnabled());
            // The insert leaves something to save, yet save is refused because FileSave is
            // prohibited.
            w.insertObject(tb::PageObject::Type::Text);
            EXPECT_FALSE(w.save());
            // The locked title: seen and selected, not moved, edited or deleted.
            tb::DesignerDocument &doc = w.document();
            const int titel = doc.indexOf(QStringLiteral("Titel"));
            const QRectF at = doc.object(titel).rectMm;
            w.canvas()->select({titel});
            EXPECT_EQ(w.canvas()->selectedIndexes(), (QList<int>{titel}));
            // The arrow key and Delete on the locked selection must leave its rectangle and its
            // index unchanged.
            QTest::keyClick(w.canvas(), Qt::Key_Right);
            QTest::keyClick(w.canvas(), Qt::Key_Delete);
            EXPECT_EQ(doc.object(titel).rectMm, at);
            EXPECT_EQ(doc.indexOf(QStringLiteral("Titel")), titel);
            EXPECT_FALSE(w.properties()->nameEdit()->isEnabled());
            EXPECT_FALSE(w.action(tb::action::EditDelete)->isEnabled());
            EXPECT_FALSE(w.checkExpression(QStringLiteral("Upper$(\"a\")")).isEmpty());
            // The added action: once, with its shortcut, raising 33; a 64 answer of 2 disables it.
            ASSERT_NE(w.extras(), nullptr);
            ASSERT_EQ(w.extras()->actions().size(), 1);
            QAction *added = w.extras()->actions().front();
            EXPECT_EQ(added->text(), QStringLiteral("Prüfen"));
            EXPECT_EQ(added->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K));
            added->trigger();
            // Counts carry over between runs: 1 after run 0, 2 after run 1.
            EXPECT_EQ(heardCount(tb::msg::SelectMenu, 10100), run + 1);
            // A menu-state answer of 2 disables the action and 1 enables it again.
            caller.menuState = 2;
            emit w.extras()->aboutToShow();
            EXPECT_FALSE(added->isEnabled());
            // Each run emits aboutToShow twice, so the first query of run 0 makes 1 and that of
            // run 1 makes 3.
            EXPECT_EQ(heardCount(tb::msg::MenuState, intptr_t(10100) << 16), 2 * run + 1);
            caller.menuState = 1;
            emit w.extras()->aboutToShow();
            EXPECT_TRUE(added->isEnabled());
            w.requestClose();
        });
        // The script's refusals must not show up as designer errors.
        EXPECT_TRUE(ui_->record.designerErrors.isEmpty());
    }
    // A run without restrictions: everything open again, no added actions.
    design(file, [&](DesignerWindow &w) {
        EXPECT_TRUE(w.action(tb::action::FileSave)->isEnabled());
        EXPECT_EQ(w.extras(), nullptr);
        EXPECT_FALSE(w.document().isLocked(w.document().indexOf(QStringLiteral("Titel"))));
        EXPECT_TRUE(w.checkExpression(QStringLiteral("Upper$(\"a\")")).isEmpty());
        w.requestClose();
    });
    // Cleared on a refused run too.
    restrict();
    EXPECT_EQ(engine_->TbDefineLayoutA(job_, nullptr, QStringLiteral("Title"), tb::TB_OBJECT_LIST,
                                       path("Fehlt.lst")),
              tb::TB_ERR_BAD_PROJECT);
    design(file, [&](DesignerWindow &w) {
        EXPECT_EQ(w.extras(), nullptr);
        EXPECT_TRUE(w.action(tb::action::FileSave)->isEnabled());
        w.requestClose();
    });
}

TEST_F(DesignerData, AProjectWithAFaultyExpressionIsNotSaved)
{
    const QString file = saveProject(listProject(), path("Liste.lst"));
    // The bytes on disk before the run, or an empty array if the file cannot be opened.
    const QByteArray before = [&] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    design(file, [&](DesignerWindow &w) {
        tb::DesignerDocument &doc = w.document();
        // Typed into the panel: refused and not taken.
        w.canvas()->select({1});
        // Sets the text and emits editingFinished as if the user had left the field; the faulty
        // condition is not taken into object 1.
        w.properties()->conditionEdit()->setText(QStringLiteral("Page( >"));
        emit w.properties()->conditionEdit()->editingFinished();
        EXPECT_TRUE(doc.object(1).condition.isEmpty());
        // Slipped in some other way: saving refuses, naming the expression.
        tb::Project project = doc.project();
        project.filter = QStringLiteral("Nr <>");
        // The project is replaced directly, so the faulty filter gets past the field checks and
        // only the save can catch it.
        doc.replaceProject(project, QStringLiteral("x"));
        EXPECT_FALSE(w.save());
        // Exactly one error, and it quotes the faulty filter.
        ASSERT_EQ(ui_->record.designerErrors.size(), 1);
        EXPECT_TRUE(ui_->record.designerErrors.front().contains(QStringLiteral("Nr <>")));
        w.requestClose();
    });
    // The file must be unchanged, byte for byte.
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}

} // namespace

namespace {

TEST(DesignerRuler, MarksInTheUnitOfOptionFour)
{
    // marks is the total tick count, and labels are the labels of the major ticks only. Unknown
    // unit 7 behaves like millimetres, and a range with from above to gives no ticks.
    const struct {
        int unit;
        double from, to;
        size_t marks;
        QStringList labels;
    } cases[] = {
        {0, 0, 25, 26, {"0", "1", "2"}},            // millimetres, labelled in cm
        {1, 0, 60, 19, {"0", "1", "2"}},            // inches in eighths
        {2, 0, 60, 24, {"0", "100", "200"}},        // hundredths of an inch
        {5, 9.5, 30, 21, {"1000", "2000", "3000"}}, // hundredths of a millimetre
        {7, 0, 10, 11, {"0", "1"}},                 // unknown: millimetres
        {0, 10, 5, 0, {}},                          // nothing to show
    };
    for (const auto &c : cases) {
        const auto ticks = tb::designer::rulerTicks(c.unit, c.from, c.to);
        EXPECT_EQ(ticks.size(), c.marks) << c.unit;
        QStringList labels;
        for (const auto &t : ticks)
            if (t.major)
                labels << t.label;
        EXPECT_EQ(labels, c.labels) << c.unit;
    }
}

TEST_F(DesignerData, DictionaryNullSamplesAndNamesIntoTheFocusedExpression)
{
    const QString file = saveProject(listProject(), path("Export.lst"));
    engine_->TbSetOption(job_, tb::opt::ShowDictionary, 1);
    // The dictionary maps the name Kennzeichen to KfzNr; the browser shows it in a third column.
    engine_->TbSetOptionStringA(job_, tb::TB_OPTSTR_DICTIONARY, QStringLiteral("Kennzeichen=KfzNr"));
    engine_->TbDefineFieldStart(job_);
    // The "(NULL)" sample stands for a null value, which the browser shows as empty.
    engine_->TbDefineFieldExtA(job_, QStringLiteral("KfzNr"), QStringLiteral("(NULL)"), tb::TB_FIELD_TEXT, 0);
    engine_->TbDefineFieldExtA(job_, QStringLiteral("Km"), QStringLiteral("120500"), tb::TB_FIELD_NUMBER, 0);
    engine_->TbSetOption(job_, tb::opt::UnitSystem, 1);
    design(file, [&](DesignerWindow &w) {
        tb::NameBrowser *names = w.names();
        ASSERT_EQ(names->columnCount(), 3);
        QTreeWidgetItem *kfz = names->fields()->child(0);
        EXPECT_EQ(kfz->text(0), QStringLiteral("KfzNr"));
        EXPECT_EQ(kfz->text(1), QString()); // a null sample shows empty
        EXPECT_EQ(kfz->text(2), QStringLiteral("Kennzeichen"));
        EXPECT_EQ(names->fields()->child(1)->text(1), QStringLiteral("120500"));
        // A double click puts the name into the expression field that had the focus.
        w.show();
        // The window has to be active for the focus to land on the condition field; the ASSERT
        // checks this before the double click.
        QApplication::setActiveWindow(&w);
        w.canvas()->select({1});
        QLineEdit *condition = w.properties()->conditionEdit();
        condition->setFocus();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), condition);
        // Field 1 is Km, and it goes into the focused condition field as a plain name.
        emit names->itemDoubleClicked(names->fields()->child(1), 0);
        EXPECT_EQ(condition->text(), QStringLiteral("Km"));
        const QString shots = qEnvironmentVariable("KARVENFP_DESIGNER_SHOTS");
        if (!shots.isEmpty())
            w.grab().save(shots + QStringLiteral("/designer-inch.png"));
        w.requestClose();
    });
}

} // namespace
