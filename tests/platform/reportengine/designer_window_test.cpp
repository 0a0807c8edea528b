// The layout designer through the engine, offscreen: opening, new projects, refusals, edits on the
// canvas and in the panels, undo, saving, closing, and printing what was saved.
#include <map>

#include <QCheckBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFontComboBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QStatusBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include "engine_fixture.h"
#include "reportengine/designer/CanvasItem.h"
#include "reportengine/designer/ColumnEditor.h"
#include "reportengine/designer/DesignRules.h"
#include "reportengine/designer/DesignerCanvas.h"
#include "reportengine/designer/DesignerDocument.h"
#include "reportengine/designer/DesignerWindow.h"
#include "reportengine/designer/ParagraphEditor.h"
#include "reportengine/designer/PropertyPanel.h"
#include "reportengine/layout/Layouter.h"
#include "reportengine/run/Job.h"
#include "reportengine/windows/QtEngineUi.h"
#include "temp_dir.h"
#include "ui/testing/FakeServices.h"

using namespace enginetest;
using tb::DesignerWindow;

namespace {

struct Heard {
    unsigned message;
    QString text;
};
std::vector<Heard> heard;

intptr_t listen(unsigned message, intptr_t parameter, intptr_t)
{
    QString text;
    if (message == tb::msg::SaveFileName && parameter)
        text = *reinterpret_cast<const QString *>(parameter);
    heard.push_back({message, text});
    return 0;
}

QByteArray readAll(const QString &file)
{
    // An unreadable or missing file yields an empty array, so a before/after comparison of a file
    // that never existed compares two empty arrays and still passes.
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString shipped(const char *name)
{
    // The directory comes from an environment variable; if it is unset the prefix is empty and the
    // path starts at "/fleet".
    return qEnvironmentVariable("KARVENFP_TEST_SOURCE_DIR") + QStringLiteral("/fleet/resources/reports/") +
           QString::fromUtf8(name);
}

// Left and right edge in points of the first such word on page 1 of a PDF, or -1.
std::pair<double, double> wordEdges(const QString &pdf, const char *word)
{
    // Only the first word whose text matches exactly counts; later occurrences on the page are
    // ignored.
    for (const PdfWord &w : pdfWords(pdf))
        if (w.text == QString::fromUtf8(word))
            return {w.xMin, w.xMax};
    // A missing word gives -1 for both edges, so wordCentre also returns -1; callers guard this
    // with a positive wordLeft check before comparing.
    return {-1, -1};
}

double wordLeft(const QString &pdf, const char *word)
{
    return wordEdges(pdf, word).first;
}

double wordCentre(const QString &pdf, const char *word)
{
    const auto [left, right] = wordEdges(pdf, word);
    return (left + right) / 2;
}

// With KARVENFP_DESIGNER_SHOTS set, a picture of the window goes there (to look at, not to compare).
void shoot(QWidget &window, const char *name)
{
    // An unset or empty variable means no picture is taken.
    const QString dir = qEnvironmentVariable("KARVENFP_DESIGNER_SHOTS");
    if (!dir.isEmpty())
        window.grab().save(dir + QLatin1Char('/') + QString::fromUtf8(name));
}

// A store that refuses to write: a full disk, a lost share.
class FailingStore : public tb::JsonProjectStore {
public:
    // Every save fails: it fills the error text and returns false without touching the file, so
    // the previous contents on disk stay as they were.
    bool save(const QString &, const tb::Project &, QString *error) const override
    {
        *error = QStringLiteral("Auf dem Datenträger ist kein Platz mehr.");
        return false;
    }
};

// Each test gets a fresh temporary directory and an engine with one job whose project
// notifications are recorded by listen.
class Designer : public ::testing::Test {
protected:
    // Opens with no store passed; a test that needs another store calls open again, which replaces
    // the engine.
    void SetUp() override { open(nullptr); }

    // The raw ui_ pointer is taken before ownership moves into the engine and stays valid only
    // while engine_ lives. The callback mask limits notifications to project ones, and heard is
    // cleared last so nothing from setting up the job counts.
    void open(std::unique_ptr<tb::ProjectStore> store)
    {
        auto ui = std::make_unique<tb::ScriptedEngineUi>();
        ui_ = ui.get();
        engine_ = std::make_unique<tb::Engine>(std::move(ui), std::move(store));
        // A fixed "now", so every run of a test sees the same current time.
        engine_->setNow(45292);
        job_ = engine_->TbJobOpen(-1);
        engine_->TbSetOption(job_, tb::opt::CallbackMask, tb::TB_MASK_PROJECT);
        engine_->TbSetNotificationCallback(job_, &listen);
        heard.clear();
    }

    // Every file a test writes lives in the temporary directory.
    QString path(const char *name) const { return QString::fromStdString((dir_ / name).string()); }

    // Shipped "Touren.lst" with a key this version does not know, copied into the temporary directory.
    QString touren()
    {
        QJsonObject json = QJsonDocument::fromJson(readAll(shipped("Touren.lst"))).object();
        // An unknown key is added so the save test can check that keys the store does not know
        // survive a round trip.
        json.insert(QStringLiteral("x_fremd"), QStringLiteral("bleibt"));
        const QString file = path("Touren.lst");
        QFile out(file);
        // EXPECT rather than ASSERT, because a fatal assertion cannot return from a function that
        // yields a value.
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(QJsonDocument(json).toJson());
        return file;
    }

    // The script runs inside TbDefineLayoutA while the designer is open; the engine's result code
    // is returned once it closes.
    int design(const QString &file, int type, const std::function<void(DesignerWindow &)> &script)
    {
        ui_->script.onDesigner = script;
        return engine_->TbDefineLayoutA(job_, nullptr, QStringLiteral("Title"), type, file);
    }

    static void drag(tb::DesignerCanvas *canvas, QPointF fromMm, QPointF toMm)
    {
        // Millimetres become scene points via kPointsPerMm, then viewport pixels at the canvas's
        // current zoom and scroll.
        const auto at = [&](QPointF mm) { return canvas->mapFromScene(mm * tb::kPointsPerMm); };
        QWidget *viewport = canvas->viewport();
        QTest::mousePress(viewport, Qt::LeftButton, {}, at(fromMm));
        // The move to the midpoint gives the canvas an intermediate move event before the final
        // one, as a real drag would.
        QTest::mouseMove(viewport, at((fromMm + toMm) / 2));
        QTest::mouseMove(viewport, at(toMm));
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, at(toMm));
    }

    testsupport::TempDir dir_;
    tb::ScriptedEngineUi *ui_ = nullptr;
    std::unique_ptr<tb::Engine> engine_;
    int job_ = -1;
};

TEST_F(Designer, MissingFileWithTheNewBitStartsANewProjectWrittenOnSave)
{
    const struct {
        const char *file;
        int type;
        tb::ProjectKind kind;
        size_t objects;
    } cases[] = {{"Neu.lst", 32770, tb::ProjectKind::List, 1}, {"Neu.crd", 32771, tb::ProjectKind::Card, 0}};
    for (const auto &c : cases) {
        // Cleared per case, so the notification order checked below belongs to this case alone.
        heard.clear();
        const QString file = path(c.file);
        QString caption;
        bool saved = false;
        EXPECT_EQ(design(file, c.type,
                         [&](DesignerWindow &w) {
                             caption = w.windowTitle();
                             // Saving before closing means no "save changes?" question is asked.
                             saved = w.save();
                             w.requestClose();
                         }),
                  0);
        EXPECT_TRUE(saved);
        EXPECT_TRUE(caption.startsWith(QStringLiteral("Title – ") + QString::fromUtf8(c.file)))
            << caption.toStdString();
        tb::Project project;
        QString error;
        ASSERT_TRUE(tb::JsonProjectStore().load(file, project, &error)) << error.toStdString();
        EXPECT_EQ(project.kind, c.kind);
        EXPECT_EQ(project.objects.size(), c.objects);
        if (c.kind == tb::ProjectKind::List) {
            ASSERT_NE(project.table(), nullptr);
            // The single object of a new list project is a table with no columns yet.
            EXPECT_EQ(tb::designer::columnCount(project.table()->table), 0);
        }
        // The first notification is the project load and the last is the save, carrying the exact
        // path written.
        ASSERT_GE(heard.size(), 2u);
        EXPECT_EQ(heard.front().message, tb::msg::ProjectLoaded);
        EXPECT_EQ(heard.back().message, tb::msg::SaveFileName);
        EXPECT_EQ(heard.back().text, file);
        EXPECT_TRUE(ui_->record.designerQuestions.isEmpty());
    }
}

TEST_F(Designer, RefusesWhatItCannotOpenAndLeavesTheFileAlone)
{
    // A file cut off in the middle of its JSON, to be reported as a faulty project.
    QFile broken(path("Kaputt.lst"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("{\"format\": \"karven-report-project\", \"objects\": [");
    broken.close();
    // A card project opened below with the list type, to be refused for its kind.
    QFile::copy(shipped("FaStamm.crd"), path("Karte.crd"));
    const struct {
        QString file;
        int type;
        const char *message;
    } cases[] = {{path("Neu.lst"), tb::TB_OBJECT_LIST, "nicht gefunden"},
                 {path("Kaputt.lst"), 32770, "Fehlerhaftes Projekt"},
                 {path("Karte.crd"), 32770, "Projektart passt nicht"}};
    for (const auto &c : cases) {
        // For the missing file this is empty, and it must stay empty: no file is created.
        const QByteArray before = readAll(c.file);
        ui_->record.messages.clear();
        EXPECT_EQ(design(c.file, c.type, [](DesignerWindow &) { ADD_FAILURE() << "designer opened"; }),
                  tb::TB_ERR_BAD_PROJECT);
        ASSERT_EQ(ui_->record.messages.size(), 1);
        EXPECT_TRUE(ui_->record.messages.front().contains(QString::fromUtf8(c.message)))
            << ui_->record.messages.front().toStdString();
        EXPECT_EQ(readAll(c.file), before);
    }
    EXPECT_FALSE(QFile::exists(path("Neu.lst")));
    EXPECT_TRUE(ui_->record.designerCaptions.isEmpty());
}

TEST_F(Designer, NotWhileAPrintRunIsOpen)
{
    // The designer is refused with TB_ERR_BUSY while the preview run started just below is still
    // open.
    const QString file = saveProject(listProject(), path("Liste.lst"));
    ASSERT_EQ(engine_->TbPrintWithBoxStartA(job_, tb::TB_OBJECT_LIST, file, tb::TB_PRINT_PREVIEW, 1, nullptr,
                                            QStringLiteral("Drucke")),
              0);
    EXPECT_EQ(design(file, 32770, [](DesignerWindow &) { ADD_FAILURE() << "designer opened"; }),
              tb::TB_ERR_BUSY);
    engine_->TbPrintEnd(job_, 0);
    // Ends the run before the test ends, so the job is not left with an open preview.
    engine_->TbPreviewDeleteFilesA(job_, file, QString()); // the run's preview, as a caller ends it
    EXPECT_TRUE(ui_->record.designerCaptions.isEmpty());
}

TEST_F(Designer, ToursEditedOnTheCanvasSavedReopenedAndPrinted)
{
    const QString file = touren();
    tb::Project expected;
    QString error;
    // The project as loaded before any edit is the base of the expected result; an untouched copy
    // is printed later for comparison.
    ASSERT_TRUE(tb::JsonProjectStore().load(file, expected, &error));
    const QString original = path("Original.lst");
    ASSERT_TRUE(QFile::copy(file, original));

    EXPECT_EQ(design(file, 32770,
                     [&](DesignerWindow &w) {
                         w.show();
                         tb::DesignerCanvas *canvas = w.canvas();
                         shoot(w, "designer-touren.png");
                         // At zoom 2 each millimetre spans more pixels, so the fractional drag
                         // offsets below reach the canvas.
                         canvas->setZoom(2.0);
                         tb::DesignerDocument &doc = w.document();
                         const int titel = doc.indexOf(QStringLiteral("Titel"));
                         ASSERT_GE(titel, 0);
                         // Centring on the title keeps both ends of the drag inside the viewport.
                         canvas->centerOn(QPointF(148, 13) * tb::kPointsPerMm);
                         // A drag of 10.3 mm lands on whole millimetres: 10 mm.
                         drag(canvas, QPointF(140, 13), QPointF(150.3, 13.2));
                         EXPECT_EQ(canvas->selectedIndexes(), (QList<int>{titel}));
                         // The title starts at 102/9 mm; the drag of 10.3 by 0.2 mm snaps to 10 by
                         // 0, giving 112/9.
                         EXPECT_EQ(doc.object(titel).rectMm.topLeft(), QPointF(112, 9));
                         // The whole drag is one undo step: a single undo returns to 102 and a
                         // single redo back to 112.
                         doc.undoStack().undo();
                         EXPECT_EQ(doc.object(titel).rectMm.topLeft(), QPointF(102, 9));
                         doc.undoStack().redo();
                         EXPECT_EQ(doc.object(titel).rectMm.topLeft(), QPointF(112, 9));

                         // The font size in the property panel.
                         ASSERT_EQ(w.properties()->objectIndex(), titel);
                         // Setting the spin box directly writes the new size into the document's
                         // object.
                         w.properties()->fontSizeEdit()->setValue(16);
                         EXPECT_EQ(doc.object(titel).font.sizePt, 16.0);

                         // A rectangle from the palette, nudged by the arrow keys, deleted with the Delete
                         // key.
                         const int rect = w.insertObject(tb::PageObject::Type::Rect);
                         ASSERT_GE(rect, 0);
                         // The inserted rectangle is selected, so the arrow keys move it by 1 mm
                         // each and Delete removes it.
                         const QPointF at = doc.object(rect).rectMm.topLeft();
                         QTest::keyClick(canvas, Qt::Key_Right);
                         QTest::keyClick(canvas, Qt::Key_Down);
                         EXPECT_EQ(doc.object(rect).rectMm.topLeft(), at + QPointF(1, 1));
                         QTest::keyClick(canvas, Qt::Key_Delete);
                         // After the delete the object count equals that of the file as loaded.
                         EXPECT_EQ(doc.objectCount(), int(expected.objects.size()));

                         // A second table is refused.
                         EXPECT_EQ(w.insertObject(tb::PageObject::Type::Table), -1);
                         // The refused table is reported through the UI as the one designer error
                         // of this run.
                         EXPECT_EQ(ui_->record.designerErrors.size(), 1);

                         // The third column 5 mm wider in the column editor.
                         const int table = doc.indexOf(QStringLiteral("Tabelle"));
                         tb::ColumnEditor editor(doc.object(table).table, &w);
                         // Row 2 is the third column; the width is typed with a decimal comma and
                         // is expected to read as 24.7 mm.
                         editor.grid()->item(2, tb::ColumnEditor::Width)->setText(QStringLiteral("24,7"));
                         w.applyColumns(table, editor.table());
                         EXPECT_TRUE(w.save());
                         // The save just before means closing asks no question.
                         EXPECT_TRUE(w.requestClose());
                     }),
              0);
    EXPECT_TRUE(ui_->record.designerQuestions.isEmpty());
    EXPECT_TRUE(ui_->record.designerErrors.size() == 1);

    // The expected project is the loaded one with the edits applied: title moved to 112 mm, object
    // size 16 pt, the table's third column 24.7 mm. The inserted rectangle was deleted, so it does
    // not appear.
    for (auto &o : expected.objects) {
        if (o.name == QLatin1String("Titel")) {
            o.rectMm.moveLeft(112);
            o.font.sizePt = 16;
            // The panel's size change is expected to drop each paragraph's own size, leaving the
            // object's 16 pt in effect.
            for (auto &p : o.paragraphs)
                p.font.sizePt.reset();
        }
        if (o.type == tb::PageObject::Type::Table)
            tb::designer::setColumnWidth(o.table, 2, 24.7);
    }
    tb::Project reopened;
    ASSERT_TRUE(tb::JsonProjectStore().load(file, reopened, &error)) << error.toStdString();
    // Comparing the serialised JSON covers every stored field, not just the ones edited.
    EXPECT_EQ(tb::JsonProjectStore::toJson(reopened), tb::JsonProjectStore::toJson(expected));
    // The unknown key written by touren is still in the saved file.
    EXPECT_EQ(QJsonDocument::fromJson(readAll(file)).object().value(QStringLiteral("x_fremd")).toString(),
              QStringLiteral("bleibt"));

    // Printed from both files: the (centred, now larger) title 10 mm and every column after the third 5 mm
    // further right.
    const auto print = [&](const QString &project) {
        const QString pdf = project + QStringLiteral(".pdf");
        // The pseudo-printer writes a PDF next to the project, so both prints can be measured word
        // by word.
        ui_->script.printer = tb::pdfPseudoPrinterName();
        ui_->script.pdfFile = pdf;
        // Two rows are printed; each defines the tour as T plus the row number and the same driver
        // name, which must appear on page 1.
        const auto r = runListLoop(*engine_, job_, project, tb::TB_PRINT_PRINTER, 2, [&](int row) {
            engine_->TbDefineFieldA(job_, QStringLiteral("Tour"), QStringLiteral("T%1").arg(row));
            engine_->TbDefineFieldA(job_, QStringLiteral("FahrerName"), QStringLiteral("Müller"));
        });
        EXPECT_EQ(r.start, 0);
        EXPECT_TRUE(pdfPages(pdf).value(0).contains(QStringLiteral("Müller")));
        return pdf;
    };
    const QString before = print(original);
    const QString after = print(file);
    // Guards the comparisons below against a word that was not found and came back as -1.
    ASSERT_GT(wordLeft(before, "Touren"), 0);
    // The centre, not the left edge, is compared: the centred title grows with its new size on
    // both sides, while the move shifts the centre by 10 mm.
    EXPECT_NEAR(wordCentre(after, "Touren") - wordCentre(before, "Touren"), tb::mmToPt(10), 0.5);
    // The larger 16 pt title prints wider than before.
    EXPECT_GT(wordEdges(after, "Touren").second - wordEdges(after, "Touren").first,
              wordEdges(before, "Touren").second - wordEdges(before, "Touren").first);
    // (The layouter may fit a table whose columns outgrow it to its width: about 5 mm.)
    EXPECT_NEAR(wordLeft(after, "Fahrer") - wordLeft(before, "Fahrer"), tb::mmToPt(5), tb::mmToPt(0.5));
    EXPECT_NEAR(wordLeft(after, "Müller") - wordLeft(before, "Müller"), tb::mmToPt(5), tb::mmToPt(0.5));
    // Datum is the first column, left of the widened one, so it does not move.
    EXPECT_NEAR(wordLeft(after, "Datum"), wordLeft(before, "Datum"), 0.01);
}

TEST_F(Designer, ClosingWithChangesAsksAndDoesWhatWasAnswered)
{
    const QString file = saveProject(listProject(), path("Liste.lst"));
    const QByteArray before = readAll(file);
    // Each run inserts a text object, so the document is modified when closing is asked for.
    const auto change = [](DesignerWindow &w) { w.insertObject(tb::PageObject::Type::Text); };
    // Ja: saved.
    ui_->script.saveAnswers = {0};
    design(file, 32770, [&](DesignerWindow &w) {
        change(w);
        EXPECT_TRUE(w.requestClose());
    });
    ASSERT_EQ(ui_->record.designerQuestions.size(), 1);
    EXPECT_EQ(ui_->record.designerQuestions.front(), QStringLiteral("Änderungen an Liste.lst speichern?"));
    // Ja wrote the file; its new contents are the baseline for the next two runs.
    EXPECT_NE(readAll(file), before);
    // Nein: discarded.
    const QByteArray saved = readAll(file);
    ui_->script.saveAnswers = {1};
    design(file, 32770, [&](DesignerWindow &w) {
        change(w);
        EXPECT_TRUE(w.requestClose());
    });
    EXPECT_EQ(readAll(file), saved);
    // Abbrechen: the designer stays open with its changes.
    ui_->script.saveAnswers = {2};
    design(file, 32770, [&](DesignerWindow &w) {
        change(w);
        EXPECT_FALSE(w.requestClose());
        EXPECT_FALSE(w.isFinished());
        EXPECT_TRUE(w.document().isModified());
        // With Abbrechen still in effect the window stays open; switching the answer to Nein lets
        // the second request close it.
        ui_->script.saveAnswers = {1};
        EXPECT_TRUE(w.requestClose());
    });
    EXPECT_EQ(readAll(file), saved);
    // No designer is left open once the calls have returned.
    EXPECT_FALSE(ui_->record.designerLeftOpen);
}

TEST_F(Designer, AFailedSaveNamesTheFileKeepsTheChangesAndTheOldFile)
{
    // Replaces the engine from SetUp with one whose store always fails.
    open(std::make_unique<FailingStore>());
    const QString file = saveProject(listProject(), path("Liste.lst"));
    const QByteArray before = readAll(file);
    // Three close requests below take these answers in turn: Ja (its save fails, so the window
    // stays), Abbrechen, Nein.
    ui_->script.saveAnswers = {0, 2, 1};
    design(file, 32770, [&](DesignerWindow &w) {
        w.insertObject(tb::PageObject::Type::Rect);
        EXPECT_FALSE(w.save());
        ASSERT_EQ(ui_->record.designerErrors.size(), 1);
        // The error names the file and carries the store's own message.
        EXPECT_TRUE(ui_->record.designerErrors.front().contains(file));
        EXPECT_TRUE(ui_->record.designerErrors.front().contains(QStringLiteral("kein Platz")));
        EXPECT_TRUE(w.document().isModified());
        // "Ja" on closing fails the same way: still open, still changed.
        EXPECT_FALSE(w.requestClose());
        EXPECT_FALSE(w.isFinished());
        // The inserted rectangle is still there after the failed save.
        EXPECT_EQ(w.document().objectCount(), int(listProject().objects.size()) + 1);
        EXPECT_FALSE(w.requestClose()); // Abbrechen
        EXPECT_TRUE(w.requestClose());  // Nein
    });
    EXPECT_EQ(readAll(file), before);
    // A failed save sends no save notification.
    for (const auto &h : heard)
        EXPECT_NE(h.message, tb::msg::SaveFileName);
}

TEST_F(Designer, CutCopyPasteGoThroughTheClipboard)
{
    ui::testing::FakeClipboard clipboard;
    const QString file = saveProject(cardProject(), path("Karte.crd"));
    design(file, 32771, [&](DesignerWindow &w) {
        tb::DesignerDocument &doc = w.document();
        const int count = doc.objectCount();
        // Selects the object at index 0; copying leaves the document unchanged.
        w.canvas()->select({0});
        w.copySelection();
        // The copied object reaches the clipboard as project text carrying the format name.
        EXPECT_TRUE(clipboard.text().contains(QStringLiteral("karven-report-project")));
        w.paste();
        EXPECT_EQ(doc.objectCount(), count + 1);
        // A paste appends at the end, so the new object has index count, and it is selected.
        EXPECT_EQ(w.canvas()->selectedIndexes(), (QList<int>{count}));
        w.cutSelection();
        EXPECT_EQ(doc.objectCount(), count);
        w.paste();
        EXPECT_EQ(doc.objectCount(), count + 1);
        // Paste, cut and paste are each one undo step; the copy made none, so three undos reach
        // the state as opened and the document reads as unmodified.
        doc.undoStack().undo();
        doc.undoStack().undo();
        doc.undoStack().undo();
        EXPECT_EQ(doc.objectCount(), count);
        EXPECT_FALSE(doc.isModified());
        w.requestClose();
    });
}

TEST_F(Designer, ResizeHandlesAndColumnBordersSnapToMillimetres)
{
    const QString file = touren();
    design(file, 32770, [&](DesignerWindow &w) {
        w.show();
        tb::DesignerCanvas *canvas = w.canvas();
        canvas->setZoom(2.0);
        tb::DesignerDocument &doc = w.document();
        const int rahmen = w.insertObject(tb::PageObject::Type::Rect); // at 22/20, 40 x 20 mm
        const QRectF r = doc.object(rahmen).rectMm;
        canvas->centerOn(r.bottomRight() * tb::kPointsPerMm);
        // The corner is dragged by 5.4 by 2.2 mm and snaps to 5 by 2; the top-left stays where it
        // was.
        drag(canvas, r.bottomRight(), r.bottomRight() + QPointF(5.4, 2.2));
        EXPECT_EQ(doc.object(rahmen).rectMm, QRectF(r.topLeft(), r.size() + QSizeF(5, 2)));

        // The border after the first column (Datum, 22.1 mm) dragged 3 mm to the right: 25 mm.
        const int table = doc.indexOf(QStringLiteral("Tabelle"));
        const QRectF t = doc.object(table).rectMm;
        canvas->select({});
        // The border sits 22.1 mm from the table's left edge; a point 20 mm down the table is used
        // to grab it.
        const QPointF border(t.left() + 22.1, t.top() + 20);
        canvas->centerOn(border * tb::kPointsPerMm);
        // 22.1 + 3 = 25.1 mm, which snaps to 25.
        drag(canvas, border, border + QPointF(3, 0));
        EXPECT_DOUBLE_EQ(doc.object(table).table.rows[0].cells[0].widthMm, 25);
        EXPECT_DOUBLE_EQ(doc.object(table).table.header[0].cells[0].widthMm, 25);
        // A column border drag changes widths in both the rows and the header but not the table's
        // rectangle.
        EXPECT_EQ(doc.object(table).rectMm, t);
        w.requestClose();
    });
}

} // namespace

namespace {

// The program's own dialogs: the designer runs modally and the call returns when its window closes.
TEST(QtDesigner, RunsModallyAndReturnsWhenClosed)
{
    testsupport::TempDir dir;
    const QString file = saveProject(listProject(), QString::fromStdString((dir / "Liste.lst").string()));
    // The engine's real Qt dialogs and no store of its own; the call below blocks until the
    // designer closes.
    tb::Engine engine(std::make_unique<tb::QtEngineUi>());
    const int job = engine.TbJobOpen(-1);
    QString caption;
    bool modal = false;
    // The timer fires inside the modal loop of the call below; it records the visible designer's
    // caption and modality, then closes it so the call can return.
    QTimer::singleShot(50, [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *designer = qobject_cast<DesignerWindow *>(w); designer && designer->isVisible()) {
                caption = designer->windowTitle();
                modal = designer->windowModality() == Qt::ApplicationModal;
                designer->close();
            }
    });
    EXPECT_EQ(engine.TbDefineLayoutA(job, nullptr, QStringLiteral("Title"), 32770, file), 0);
    EXPECT_EQ(caption, QStringLiteral("Title – Liste.lst"));
    EXPECT_TRUE(modal);
}

// The paragraph editor shows the font a print will use: a bold title inherits
// "Fett" and its family from the object; what the user leaves alone stays inherited.
TEST(ParagraphFonts, ShowTheEffectiveFontAndKeepWhatIsInherited)
{
    tb::Paragraph titel;
    titel.expr = QStringLiteral("\"Fuhrpark-Kosten\"");
    tb::Paragraph eigen;
    eigen.expr = QStringLiteral("\"Stand\"");
    eigen.font.family = QStringLiteral("DejaVu Sans");
    eigen.font.bold = false;
    tb::FontSpec objekt;
    objekt.bold = true;
    tb::FontSpec projekt;
    projekt.family = QStringLiteral("Liberation Sans");
    // The editor gets the two paragraphs and the inherited font: the object's bold laid over the
    // project's family.
    tb::ParagraphEditor editor({titel, eigen}, objekt.over(projekt));
    auto *schrift = editor.findChild<QFontComboBox *>();
    QCheckBox *fett = nullptr;
    for (auto *box : editor.findChildren<QCheckBox *>())
        if (box->text() == QStringLiteral("Fett"))
            fett = box;
    ASSERT_TRUE(schrift && fett);

    editor.setCurrent(0);
    // The first paragraph sets no font, so the editor shows the inherited family and bold.
    EXPECT_EQ(schrift->currentFont().family(), QStringLiteral("Liberation Sans"));
    EXPECT_TRUE(fett->isChecked());
    editor.setCurrent(1);
    // The second paragraph's own family and bold false take precedence over the inherited values.
    EXPECT_EQ(schrift->currentFont().family(), QStringLiteral("DejaVu Sans"));
    EXPECT_FALSE(fett->isChecked());
    editor.setCurrent(0); // stores the second paragraph untouched
    editor.setCurrent(1);
    // Showing inherited values does not write them back: the first paragraph still has no bold or
    // family of its own.
    EXPECT_FALSE(editor.paragraphs()[0].font.bold.has_value());
    EXPECT_FALSE(editor.paragraphs()[0].font.family.has_value());
    EXPECT_EQ(editor.paragraphs()[1].font.bold, std::optional<bool>(false));
}

} // namespace

namespace {

// The property panel shows the font a print uses: a title made bold and large in its paragraph shows
// "Fett" and its family there, not the object's plain defaults.
TEST(PropertyPanelFonts, ShowTheFontTheTitlePrintsIn)
{
    // A title whose font is set only in its paragraph, while the object keeps the defaults.
    tb::Project project = listProject();
    tb::PageObject titel;
    titel.type = tb::PageObject::Type::Text;
    titel.name = QStringLiteral("Titel");
    titel.rectMm = QRectF(100, 9, 90, 8);
    tb::Paragraph absatz;
    absatz.expr = QStringLiteral("\"Variable Kosten\"");
    absatz.font.bold = true;
    absatz.font.italic = true;
    absatz.font.sizePt = 14;
    absatz.font.family = QStringLiteral("DejaVu Sans");
    titel.paragraphs.push_back(absatz);
    project.objects.push_back(titel);
    tb::DesignerDocument document(project);
    tb::PropertyPanel panel(document);
    // Shows the title, which is the last object in the project.
    panel.showObject(int(project.objects.size()) - 1);
    // operator[] gives false for a label with no checkbox, so a missing control fails the checks
    // below.
    std::map<QString, bool> angekreuzt;
    for (auto *box : panel.findChildren<QCheckBox *>())
        angekreuzt[box->text()] = box->isChecked();
    EXPECT_TRUE(angekreuzt[QStringLiteral("Fett")]);
    EXPECT_TRUE(angekreuzt[QStringLiteral("Kursiv")]);
    auto *schrift = panel.findChild<QFontComboBox *>();
    ASSERT_TRUE(schrift);
    EXPECT_EQ(schrift->currentFont().family(), QStringLiteral("DejaVu Sans"));
    bool vierzehn = false;
    // Any spin box showing 14 counts, since the size control is found only by its type.
    for (auto *groesse : panel.findChildren<QDoubleSpinBox *>())
        vierzehn = vierzehn || groesse->value() == 14;
    EXPECT_TRUE(vierzehn);
}

} // namespace
