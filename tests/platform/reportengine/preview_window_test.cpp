// The preview window on a preview file, offscreen, and the preview file read a page at a time.
#include <QtEndian>

#include <QBuffer>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QTest>
#include <QToolButton>

#include "engine_fixture.h"
#include "reportengine/pages/PreviewFileWriter.h"
#include "reportengine/pages/PreviewPages.h"
#include "reportengine/windows/PreviewWindow.h"
#include "temp_dir.h"

using namespace enginetest;

namespace {

// A preview run of `rows` rows; returns the preview file it leaves in `dir`.
QString writePreview(const testsupport::TempDir &dir, int rows)
{
    // The run goes through the engine's public calls in the order a caller makes them: open a job,
    // start a preview print, set the temp path, define a variable, give fields row by row, finish
    // the fields, end.
    tb::Engine engine(std::make_unique<tb::ScriptedEngineUi>());
    const int job = engine.TbJobOpen(-1);
    const QString project =
        saveProject(listProject(60), QString::fromStdString((dir / "Liste.lst").string()));
    const QString path = QString::fromStdString(dir.str());
    // TB_PRINT_PREVIEW sends the pages to a preview file rather than a printer. Any result other
    // than 0 fails the test.
    EXPECT_EQ(engine.TbPrintWithBoxStartA(job, 2, project, tb::TB_PRINT_PREVIEW, 1, nullptr, QString()), 0);
    // previewFileName later looks in this same directory, so the path given here and the one
    // passed to it must match.
    engine.TbPreviewSetTempPathA(job, path);
    engine.TbDefineVariableA(job, QStringLiteral("Firma"), QStringLiteral("Muster GmbH"));
    for (int row = 0; row < rows; ++row) {
        engine.TbDefineFieldA(job, QStringLiteral("Nr"), QString::number(row + 1));
        engine.TbDefineFieldA(job, QStringLiteral("Name"), QStringLiteral("Zeile %1").arg(row + 1));
        engine.TbDefineFieldA(job, QStringLiteral("Betrag"), QStringLiteral("2"));
        // An answer of TB_WRN_REPEAT_DATA asks for the same row again. TbPrint moves to the next
        // page, and the row's fields are printed a second time there.
        if (engine.TbPrintFields(job) == tb::TB_WRN_REPEAT_DATA) {
            engine.TbPrint(job);
            engine.TbPrintFields(job);
        }
    }
    // TbPrintFieldsEnd is called again for as long as it answers TB_WRN_REPEAT_DATA. The loop has
    // no body; each call does the work.
    while (engine.TbPrintFieldsEnd(job) == tb::TB_WRN_REPEAT_DATA) {
    }
    EXPECT_EQ(engine.TbPrintEnd(job, 0), 0);
    // Builds the file name from the same project and temp path the run used.
    return tb::Engine::previewFileName(project, path);
}

TEST(PreviewWindow, OpensOnAPreviewFileAndPagesThroughIt)
{
    testsupport::TempDir dir;
    const QString file = writePreview(dir, 30);
    ASSERT_TRUE(QFile::exists(file));
    tb::PageModel model;
    ASSERT_TRUE(tb::PreviewWindow::load(file, model));
    const int pages = int(model.pages.size());
    // At least three pages, so that next, last, previous and first each land on a different page.
    ASSERT_GE(pages, 3);

    // Records every notification with its parameter. The callback answers 0 throughout, which lets
    // the window carry out each button's own action.
    std::vector<std::pair<unsigned, intptr_t>> messages;
    tb::PreviewGeometry geometry;
    geometry.zoomPercent = 75;
    geometry.width = 820;
    geometry.height = 640;
    tb::PreviewWindow window(nullptr, std::move(model), geometry, [&](unsigned message, intptr_t parameter) {
        messages.emplace_back(message, parameter);
        return intptr_t(0);
    });
    window.show();
    // The geometry's width and height become the window's size, and zoomPercent becomes its
    // starting zoom.
    EXPECT_EQ(window.size(), QSize(820, 640));
    EXPECT_EQ(window.zoomPercent(), 75);
    auto *label = window.findChild<QLabel *>(QStringLiteral("SeitenAnzeige"));
    auto *next = window.findChild<QToolButton *>(QStringLiteral("NaechsteSeite"));
    auto *previous = window.findChild<QToolButton *>(QStringLiteral("VorigeSeite"));
    auto *last = window.findChild<QToolButton *>(QStringLiteral("LetzteSeite"));
    auto *first = window.findChild<QToolButton *>(QStringLiteral("ErsteSeite"));
    ASSERT_TRUE(label && next && previous && last && first);
    // The label counts pages from 1, while currentIndex counts from 0.
    EXPECT_EQ(label->text(), QStringLiteral("Seite 1 von %1").arg(pages));
    EXPECT_FALSE(previous->isEnabled());

    // A click on next moves one page, and the label follows.
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(window.currentIndex(), 1);
    EXPECT_EQ(label->text(), QStringLiteral("Seite 2 von %1").arg(pages));
    QTest::mouseClick(last, Qt::LeftButton);
    EXPECT_EQ(window.currentIndex(), pages - 1);
    EXPECT_FALSE(next->isEnabled());
    QTest::mouseClick(previous, Qt::LeftButton);
    EXPECT_EQ(window.currentIndex(), pages - 2);
    QTest::mouseClick(first, Qt::LeftButton);
    EXPECT_EQ(window.currentIndex(), 0);

    // Vergroessern raises the zoom. GanzeSeite fits the whole page into 820 by 640, which comes to
    // less than 75 %.
    QTest::mouseClick(window.findChild<QToolButton *>(QStringLiteral("Vergroessern")), Qt::LeftButton);
    EXPECT_GT(window.zoomPercent(), 75);
    QTest::mouseClick(window.findChild<QToolButton *>(QStringLiteral("GanzeSeite")), Qt::LeftButton);
    EXPECT_LT(window.zoomPercent(), 75);

    // Each click was announced with its button id (message 38).
    const auto clicked =
        std::count_if(messages.begin(), messages.end(), [](const auto &m) { return m.first == 38; });
    // Six clicks: next, last, previous, first, zoom in, whole page. Schliessen comes later and is
    // not counted here.
    EXPECT_EQ(clicked, 6);
    // The parameter of message 38 is the clicked button's id; LastPage must be among them.
    EXPECT_NE(
        std::find(messages.begin(), messages.end(), std::pair<unsigned, intptr_t>(38, tb::viewer::LastPage)),
        messages.end());

    // Only when KARVENFP_PREVIEW_SHOT names a file is a picture of the window saved there;
    // otherwise nothing is written.
    if (const QByteArray shot = qgetenv("KARVENFP_PREVIEW_SHOT"); !shot.isEmpty())
        window.grab().save(QString::fromLocal8Bit(shot));

    QTest::mouseClick(window.findChild<QToolButton *>(QStringLiteral("Schliessen")), Qt::LeftButton);
    // Schliessen hides the window.
    EXPECT_FALSE(window.isVisible());
}

// While pages are still coming the count grows long and the progress shows; printing, saving and
// closing stay in sight in the window's default width all the same.
TEST(PreviewWindow, ItsActionsStayInSightWhilePagesAreComing)
{
    testsupport::TempDir dir;
    // 300 rows make many pages, so the page count in the label is long and its text is at its
    // widest.
    const QString file = writePreview(dir, 300);
    tb::PageModel model;
    ASSERT_TRUE(tb::PreviewWindow::load(file, model));
    tb::PreviewWindow window(nullptr, std::move(model), tb::PreviewGeometry(), nullptr);
    window.show();
    // setRunning(true) marks the run as still producing pages. This adds "(weitere folgen)" to the
    // label and shows the progress bar.
    window.setRunning(true);
    window.setRunProgress(37);
    // Gives the event loop time to lay the window out before button positions are read.
    QTest::qWait(20);
    auto *label = window.findChild<QLabel *>(QStringLiteral("SeitenAnzeige"));
    ASSERT_TRUE(label);
    EXPECT_TRUE(label->text().endsWith(QStringLiteral("(weitere folgen)")));
    EXPECT_TRUE(window.findChild<QProgressBar *>(QStringLiteral("Aufbereitung"))->isVisible());
    for (const char *name : {"Drucken", "AlsPdfSpeichern", "Schliessen", "LetzteSeite", "GanzeSeite"}) {
        SCOPED_TRACE(name);
        auto *button = window.findChild<QToolButton *>(QString::fromLatin1(name));
        ASSERT_TRUE(button);
        EXPECT_TRUE(button->isVisible());
        // Each button's rectangle, mapped into window coordinates, must lie wholly inside the
        // window, not pushed past its edge by the longer label.
        EXPECT_TRUE(window.rect().contains(QRect(button->mapTo(&window, QPoint(0, 0)), button->size())));
    }
}

// The bar says what it counts from the moment the window shows, before the run's first news.
TEST(PreviewWindow, ItsBarSaysWhatItCountsFromTheStart)
{
    testsupport::TempDir dir;
    tb::PageModel model;
    ASSERT_TRUE(tb::PreviewWindow::load(writePreview(dir, 3), model));
    tb::PreviewWindow window(nullptr, std::move(model), tb::PreviewGeometry(), nullptr);
    window.show();
    window.setRunning(true);
    auto *bar = window.findChild<QProgressBar *>(QStringLiteral("Aufbereitung"));
    ASSERT_TRUE(bar);
    // Before any setRunProgress call, the bar already names what it counts and shows 0 %.
    EXPECT_EQ(bar->text(), QStringLiteral("Seiten werden aufbereitet: 0 %"));
    window.setRunProgress(37);
    // Each progress value is shown as a whole percentage after the same prefix.
    EXPECT_EQ(bar->text(), QStringLiteral("Seiten werden aufbereitet: 37 %"));
}

// An answer of 1 to message 38 with NextPage takes over the click. An answer of -1 to message 34,
// whose parameter carries the button id in its upper 16 bits, disables that button.
TEST(PreviewWindow, ACallbackCanTakeOverAButton)
{
    testsupport::TempDir dir;
    tb::PageModel model;
    ASSERT_TRUE(tb::PreviewWindow::load(writePreview(dir, 30), model));
    tb::PreviewWindow window(nullptr, std::move(model), {},
                             [](unsigned message, intptr_t parameter) -> intptr_t {
                                 if (message == 38 && parameter == tb::viewer::NextPage)
                                     return 1; // handled
                                 if (message == 34 && (parameter >> 16) == tb::viewer::SavePdf)
                                     return -1; // disabled
                                 return 0;
                             });
    window.show();
    QTest::mouseClick(window.findChild<QToolButton *>(QStringLiteral("NaechsteSeite")), Qt::LeftButton);
    // The click was taken over, so the window stayed on the first page.
    EXPECT_EQ(window.currentIndex(), 0);
    EXPECT_FALSE(window.findChild<QToolButton *>(QStringLiteral("AlsPdfSpeichern"))->isEnabled());
}

// Everything of a page that the preview file keeps.
QStringList contentOf(const tb::Page &page)
{
    // The first line holds the page number and its size in points. Each item then adds two lines:
    // one with kind, object, text, font, origin and colour, and one with clip, line ends,
    // rectangle, pen width, fill ("-" when invalid) and image size in bytes.
    QStringList out{
        QStringLiteral("%1 %2x%3").arg(page.number).arg(page.sizePt.width()).arg(page.sizePt.height())};
    for (const auto &p : page.items) {
        out << QStringLiteral("%1|%2|%3|%4 %5 %6%7%8|%9,%10|%11")
                   .arg(int(p.kind))
                   .arg(p.object, p.text, p.font.family)
                   .arg(p.font.sizePt)
                   .arg(p.font.bold)
                   .arg(p.font.italic)
                   .arg(p.font.underline)
                   .arg(p.origin.x())
                   .arg(p.origin.y())
                   .arg(p.color.name(QColor::HexArgb))
            << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9")
                   .arg(p.clip.x())
                   .arg(p.clip.width())
                   .arg(p.p1.y())
                   .arg(p.p2.x())
                   .arg(p.rect.y())
                   .arg(p.rect.height())
                   .arg(p.penWidth)
                   .arg(p.fill.isValid() ? p.fill.name(QColor::HexArgb) : QStringLiteral("-"))
                   .arg(p.image.size());
    }
    return out;
}

QByteArray bytesOf(const QString &file)
{
    QFile in(file);
    // A file that cannot be opened gives an empty array, so a comparison fails rather than the
    // test stopping.
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

void put(const QString &file, const QByteArray &bytes)
{
    QFile out(file);
    // On failure the ASSERT returns from put at once, and nothing is written.
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
}

// Where each page begins, from the index at the file's end.
std::vector<qint64> pageOffsets(const QByteArray &bytes, int pages)
{
    // The last 12 bytes begin with the index's offset as a big-endian 64-bit value. The page
    // offsets start 8 bytes into the index, after the 4-byte mark and 4-byte count, at 8 bytes
    // each. For example, page 3's offset is at index + 8 + 16.
    const qint64 index = qFromBigEndian<qint64>(bytes.constData() + bytes.size() - 12);
    std::vector<qint64> offsets;
    for (int i = 0; i < pages; ++i)
        offsets.push_back(qFromBigEndian<qint64>(bytes.constData() + index + 8 + 8 * i));
    return offsets;
}

// A run's file is read, then written two ways: all at once with writeFile, and page by page with
// PreviewFileWriter. Both results must be byte for byte the same.
TEST(PreviewFile, WrittenAsTheRunGoesItIsTheFileOfTheWholeRun)
{
    testsupport::TempDir dir;
    tb::PageModel model;
    ASSERT_TRUE(tb::PageModel::readFile(writePreview(dir, 45), model));
    ASSERT_GE(model.pages.size(), 4u);
    ASSERT_FALSE(model.table.empty());
    const QString whole = QString::fromStdString((dir / "whole.tbpv").string());
    const QString streamed = QString::fromStdString((dir / "streamed.tbpv").string());
    ASSERT_TRUE(model.writeFile(whole));
    {
        tb::PreviewFileWriter writer(streamed, model.projectFile);
        for (const auto &page : model.pages) {
            // A page's table lines go to the writer before the page itself, the order the
            // whole-file writer is expected to match.
            for (const auto &line : model.table)
                if (line.page == page.number)
                    writer.tableLine(line);
            writer.page(page);
        }
        EXPECT_EQ(writer.pages(), int(model.pages.size()));
        // The writer lives in its own scope, so it is destroyed before the streamed file is read
        // back.
        ASSERT_TRUE(writer.finish());
    }
    EXPECT_EQ(bytesOf(streamed), bytesOf(whole));
}

// The values come from edge cases: null and empty text, colours in RGB, float RGB, HSV and CMYK,
// transparent colours, a binary image, an empty image, negative and large coordinates, and -0.0.
TEST(PreviewFile, EveryKindOfValueIsReadBackAsItWasWritten)
{
    tb::PageModel model;
    model.projectFile = QStringLiteral("Übersicht.lst");
    tb::Page page;
    page.number = 7;
    page.sizePt = QSizeF(841.89, 595.28);
    struct Item {
        QString text;
        QColor color, fill;
        QByteArray image;
    } items[] = {
        {QString(), QColor(Qt::black), QColor(), QByteArray()},
        {QStringLiteral(""), QColor(0x12, 0x34, 0x56, 0x78), QColor::fromRgbF(0.1f, 0.2f, 0.3f),
         QByteArray("")},
        {QStringLiteral("Größe 𝄞 – ½"), QColor::fromHsv(200, 40, 90), QColor::fromCmyk(10, 20, 30, 40),
         QByteArray("\x89PNG\r\n\x1a\n", 8)},
        {QStringLiteral("Sommer:"), QColor(Qt::transparent), QColor(QStringLiteral("#F2F2F2")), QByteArray()},
    };
    for (const auto &item : items) {
        tb::Primitive p;
        // The kind cycles with the item's position through the first four kinds, so each of them
        // is written once.
        p.kind = tb::Primitive::Kind(int(page.items.size()) % 4); // text, line, rectangle, picture
        // A null text gets a null object and any other text gets "Tabelle", so null versus empty
        // is checked on both strings.
        p.object = item.text.isNull() ? QString() : QStringLiteral("Tabelle");
        p.text = item.text;
        p.font = {QStringLiteral("Liberation Sans"), 8.5, true, false, true};
        p.origin = QPointF(-1.5, 1e5);
        p.clip = QRectF(0.25, 0.5, 100.125, 12);
        p.color = item.color;
        p.fill = item.fill;
        p.p1 = QPointF(3, 4);
        p.p2 = QPointF(-0.0, 7.75);
        p.rect = QRectF(1, 2, 3, 4);
        p.penWidth = 0.3;
        p.image = item.image;
        // keepAspect alternates, so both values are read back.
        p.keepAspect = page.items.size() % 2 == 0;
        page.items.push_back(p);
    }
    // The table's marks serve a run's painting notifications only; the preview keeps none.
    tb::Page withMarks = page;
    tb::Primitive mark;
    mark.kind = tb::Primitive::Kind::TableLine;
    // A TableLine is inserted second and a TableField appended. The read page must equal `page`,
    // which has neither.
    withMarks.items.insert(withMarks.items.begin() + 1, mark);
    mark.kind = tb::Primitive::Kind::TableField;
    withMarks.items.push_back(mark);
    model.pages = {withMarks};
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    ASSERT_TRUE(model.write(buffer));
    // Back to the start, so reading starts at what was just written.
    buffer.seek(0);
    tb::PageModel read;
    ASSERT_TRUE(tb::PageModel::read(buffer, read));
    ASSERT_EQ(read.pages.size(), 1u);
    EXPECT_EQ(read.projectFile, model.projectFile);
    // contentOf compares the printed values. The loop checks what printing would hide: QColor
    // equality also compares the colour spec, and null versus empty is compared for text and
    // image.
    EXPECT_EQ(contentOf(read.pages[0]), contentOf(page));
    for (size_t i = 0; i < page.items.size(); ++i) {
        const tb::Primitive &a = read.pages[0].items[i], &b = page.items[i];
        EXPECT_EQ(a.color, b.color) << i;
        EXPECT_EQ(a.fill, b.fill) << i;
        EXPECT_EQ(a.text.isNull(), b.text.isNull()) << i;
        EXPECT_EQ(a.image, b.image) << i;
        EXPECT_EQ(a.image.isNull(), b.image.isNull()) << i;
        EXPECT_EQ(a.keepAspect, b.keepAspect) << i;
        EXPECT_EQ(a.kind, b.kind) << i;
    }
}

// PreviewFilePages opens the file through its index and decodes a single page only when that page
// is asked for.
TEST(PreviewFile, PagesReadOneAtATimeAreThePagesOfTheWholeFile)
{
    testsupport::TempDir dir;
    const QString file = writePreview(dir, 45);
    tb::PageModel whole;
    ASSERT_TRUE(tb::PageModel::readFile(file, whole));
    const int count = int(whole.pages.size());
    ASSERT_GE(count, 4);
    tb::PreviewFilePages pages;
    ASSERT_TRUE(pages.open(file)); // by its index
    ASSERT_EQ(pages.count(), count);
    EXPECT_EQ(pages.projectFile(), whole.projectFile);
    // Pages are read out of order and one is read twice, so each page must decode on its own,
    // whatever was read before.
    for (const int index : {count - 1, 0, 2, 2, 1}) {
        const tb::Page *page = pages.page(index);
        ASSERT_TRUE(page) << index;
        EXPECT_EQ(contentOf(*page), contentOf(whole.pages[size_t(index)])) << index;
    }
    // Indices past the end or below 0 give nullptr rather than a page.
    EXPECT_EQ(pages.page(count), nullptr);
    EXPECT_EQ(pages.page(-1), nullptr);
}

TEST(PreviewFile, DamageIsFoundWhereItLies)
{
    testsupport::TempDir dir;
    const QString file = writePreview(dir, 45);
    const QByteArray good = bytesOf(file);
    tb::PageModel whole;
    ASSERT_TRUE(tb::PageModel::readFile(file, whole));
    const int count = int(whole.pages.size());
    const std::vector<qint64> offsets = pageOffsets(good, count);
    ASSERT_EQ(offsets.size(), size_t(count));
    // Where the index begins, taken from the 12-byte tail as in pageOffsets.
    const qint64 index = qFromBigEndian<qint64>(good.constData() + good.size() - 12);
    struct Case {
        const char *what;
        std::function<void(QByteArray &)> damage;
        // Whether opening through the index must succeed.
        bool byIndex;        // read a page at a time
        int unreadable = -1; // the page that cannot be read
    } cases[] = {
        {"index cut off", [](QByteArray &b) { b.chop(12); }, false},
        {"index out of order",
         [&](QByteArray &b) {
             // Swaps the offsets of the second and third pages, so the index no longer rises page
             // by page.
             qToBigEndian<qint64>(offsets[2], b.data() + index + 8 + 8 * 1);
             qToBigEndian<qint64>(offsets[1], b.data() + index + 8 + 8 * 2);
         },
         false},
        {"index beyond the pages",
         [&](QByteArray &b) { qToBigEndian<qint64>(b.size(), b.data() + index + 8 + 8 * 3); }, false},
        {"index counting a page less",
         [&](QByteArray &b) { qToBigEndian<quint32>(count - 1, b.data() + index + 4); }, false},
        // The kind of the second page's first item: the whole file is refused, the page alone here.
        {"a page damaged", [&](QByteArray &b) { b[offsets[1] + 24] = char(99); }, true, 1},
        // The third page's width (after its number): narrower than any paper.
        {"a page too small", [&](QByteArray &b) { qToBigEndian<double>(0.25, b.data() + offsets[2] + 4); },
         true, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray bytes = good;
        c.damage(bytes);
        const QString damaged = QString::fromStdString((dir / "damaged.tbpv").string());
        put(damaged, bytes);
        // The index reader accepts the file only when the index is intact. A damaged page alone
        // does not stop it.
        EXPECT_EQ(tb::PreviewFilePages().open(damaged), c.byIndex);
        // With a damaged index but intact pages, PreviewPages::open must still give every page;
        // only the index reader refuses such a file.
        std::unique_ptr<tb::PreviewPages> pages = tb::PreviewPages::open(damaged);
        if (c.unreadable >= 0 && !c.byIndex) {
            EXPECT_FALSE(pages);
            continue;
        }
        ASSERT_TRUE(pages);
        ASSERT_EQ(pages->count(), count);
        for (int i = 0; i < count; ++i) {
            const tb::Page *page = pages->page(i);
            // Only the damaged page gives nullptr. Every other page must equal the page read from
            // the whole file.
            if (i == c.unreadable) {
                EXPECT_EQ(page, nullptr);
                continue;
            }
            ASSERT_TRUE(page) << i;
            EXPECT_EQ(contentOf(*page), contentOf(whole.pages[size_t(i)])) << i;
        }
        if (c.unreadable < 0)
            continue;
        tb::PageModel model;
        // Reading the whole file refuses it when any page is damaged, although the page reader
        // still gives the rest.
        EXPECT_FALSE(tb::PageModel::readFile(damaged, model));
        // The window shows the others and says which one it cannot show.
        tb::PreviewWindow window(nullptr, std::move(pages), {});
        window.show();
        auto *label = window.findChild<QLabel *>(QStringLiteral("SeitenAnzeige"));
        ASSERT_TRUE(label);
        // Showing the unreadable page names it in the label. Next stays enabled, so the user can
        // move past it.
        window.showPage(c.unreadable);
        EXPECT_EQ(
            label->text(),
            QStringLiteral("Seite %1 von %2 kann nicht gelesen werden").arg(c.unreadable + 1).arg(count));
        EXPECT_TRUE(window.findChild<QToolButton *>(QStringLiteral("NaechsteSeite"))->isEnabled());
        window.showPage(c.unreadable + 1);
        EXPECT_EQ(label->text(), QStringLiteral("Seite %1 von %2").arg(c.unreadable + 2).arg(count));
    }
    // A file that does not hold preview pages at all gives no page source.
    put(QString::fromStdString((dir / "garbage.tbpv").string()), QByteArray("TBPV kaputt"));
    EXPECT_FALSE(tb::PreviewPages::open(QString::fromStdString((dir / "garbage.tbpv").string())));
}

} // namespace
