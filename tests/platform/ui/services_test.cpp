/*
 * Exercises the program's UI service layer under QTest. It covers end requests raised by POSIX
 * signals, the override cursor and its hourglass stack, Escape polling, and the conversion of
 * stored colour values into Qt colours and control palettes. It also covers file filter
 * translation, the production save, password and print paths, and the fakes that stand in for
 * dialogs, printer, clipboard and clock. Modal dialogs are driven by a zero-delay timer queued
 * before the blocking call, so the lambda runs inside that call's own event loop. Cases that
 * change the screen cursor, the print module or HOME put them back before returning.
 */
#include <csignal>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include "printing/PrintModuleEntry.h"
#include "temp_dir.h"
#include "ui/AbortKey.h"
#include "ui/Clock.h"
#include "ui/Colors.h"
#include "ui/Dialogs.h"
#include "ui/EndRequest.h"
#include "ui/Hourglass.h"
#include "ui/PrintModule.h"
#include "ui/Printer.h"
#include "ui/ScreenCursor.h"
#include "ui/testing/FakeServices.h"
#include "ui/testing/ScriptedMessages.h"
#include "ui_test_main.h"
#include "unloadable_module.h"

using namespace ui;

namespace {

// Maps "no override installed" to Qt::CustomCursor, a shape no case here expects, so a missing
// override fails the shape comparison instead of dereferencing null.
Qt::CursorShape overrideShape()
{
    const QCursor *cursor = QGuiApplication::overrideCursor();
    return cursor ? cursor->shape() : Qt::CustomCursor; // CustomCursor: no override
}

} // namespace

class ServicesTest : public QObject {
    Q_OBJECT
private slots:
    // A request to end from outside is only noted by the signal; the program's reaction runs in the
    // event loop, where it may close windows.
    void endRequestFromASignalRunsInTheEventLoop()
    {
        // Each signal gets its own EndRequest and counter, so every iteration starts from zero and
        // checks that exactly one callback run follows one signal.
        for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
            int ended = 0;
            const EndRequest request([&ended] { ++ended; });
            // raise returns 0 once the handler has returned, yet the callback must not have run
            // yet; the handler only records the signal.
            QCOMPARE(std::raise(signal), 0);
            QCOMPARE(ended, 0);
            // QTRY_COMPARE spins the event loop until the count reaches 1 or times out, which is
            // where the queued reaction runs.
            QTRY_COMPARE(ended, 1);
        }
    }

    // At the request the dialog waiting for an answer is cancelled, and then the main window closes.
    void endRequestCancelsTheWaitingDialogThenClosesTheMainWindow()
    {
        // Shown first so that the final visibility check proves the end request closed it.
        QWidget mainWindow;
        mainWindow.show();
        const EndRequest request([&mainWindow] { closeForEnd(&mainWindow); });
        QDialog question(&mainWindow);
        // The timer fires inside question.exec()'s nested loop, so the signal arrives while the
        // dialog waits; exec returning Rejected before the main window is hidden shows the order:
        // cancel the dialog, then close.
        QTimer::singleShot(0, [] { std::raise(SIGTERM); });
        QCOMPARE(question.exec(), int(QDialog::Rejected));
        QTRY_VERIFY(!mainWindow.isVisible());
    }

    void screenCursorIsTheOverrideCursor()
    {
        setScreenCursor(cursor::HandPoint);
        QCOMPARE(overrideShape(), Qt::PointingHandCursor);
        setScreenCursor(cursor::HourGlass);
        QCOMPARE(overrideShape(), Qt::WaitCursor);
        // Default removes the override entirely rather than installing an arrow, so
        // overrideCursor() returns null.
        setScreenCursor(cursor::Default);
        QVERIFY(!QGuiApplication::overrideCursor());
        // A new id registered with its QCursor can be set like the built-in ids and becomes the
        // override.
        registerCursor(27324, QCursor(Qt::BusyCursor));
        setScreenCursor(27324);
        QCOMPARE(overrideShape(), Qt::BusyCursor);
        // Clears the override so later cases start without one.
        setScreenCursor(cursor::Default);
    }

    void hourglassStackSavesTenLevels()
    {
        setScreenCursor(cursor::HandPoint);
        // A push saves the cursor in force (HandPoint) and shows HourGlass; the matching pop
        // restores HandPoint and returns the depth to 0.
        pushHourglass();
        QCOMPARE(screenCursor(), cursor::HourGlass);
        popHourglass();
        QCOMPARE(screenCursor(), cursor::HandPoint);
        QCOMPARE(hourglassDepth(), 0);

        popHourglass(); // unmatched: nothing happens
        QCOMPARE(hourglassDepth(), 0);
        QCOMPARE(screenCursor(), cursor::HandPoint);

        // Level 10 saves the cursor in force at the tenth push; the eleventh saves nothing.
        for (int i = 0; i < 9; ++i)
            pushHourglass();
        // After nine pushes the depth is 9 and HourGlass is showing; switching to Cross means the
        // tenth push saves Cross.
        setScreenCursor(cursor::Cross);
        pushHourglass(); // tenth
        // IBeam is in force at the eleventh push but, past ten levels, is never saved and never
        // comes back.
        setScreenCursor(cursor::IBeam);
        pushHourglass(); // eleventh
        QCOMPARE(hourglassDepth(), 11);
        popHourglass(); // back to 10: restores nothing
        QCOMPARE(screenCursor(), cursor::HourGlass);
        popHourglass(); // back to 9: the cursor saved by the tenth push
        QCOMPARE(screenCursor(), cursor::Cross);
        // Levels 2 to 9 saved HourGlass and level 1 saved HandPoint, so unwinding the last nine
        // levels ends on HandPoint.
        while (hourglassDepth() > 0)
            popHourglass();
        QCOMPARE(screenCursor(), cursor::HandPoint);
        setScreenCursor(cursor::Default);
    }

    void abortKeyTakesEscapeAndSwallowsOtherKeys()
    {
        QLineEdit edit;
        edit.show();
        QVERIFY(!escapePressed());
        // Posted, not sent, so the key waits in the queue; escapePressed must not report it, and
        // the empty text shows the letter never reached the edit.
        QCoreApplication::postEvent(&edit, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a"));
        QVERIFY(!escapePressed());
        QCOMPARE(edit.text(), QString()); // swallowed
        QCoreApplication::postEvent(&edit, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        // Escape posted after the letter is reported by the next poll.
        QVERIFY(escapePressed());
        QVERIFY(!escapePressed()); // taken once
    }

    void colours_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("black") << int(color::Black) << QColor(0, 0, 0);
        QTest::newRow("red, red in the low byte") << int(color::Red) << QColor(255, 0, 0);
        QTest::newRow("aqua") << int(color::Aqua) << QColor(0, 255, 255);
        QTest::newRow("teal") << int(color::Teal) << QColor(0, 128, 128);
        // A plain value is read with red in the low byte: 0x00336699 gives red 0x99, green 0x66,
        // blue 0x33.
        QTest::newRow("bgr 0x00336699") << 0x00336699 << QColor(0x99, 0x66, 0x33);
        // System colour ids resolve through a default QPalette at run time, so these rows follow
        // the current style: BtnFace to Button, Window to Base, WindowText to Text, BtnHighlight
        // to Light, ActiveCaption to the active Highlight.
        const QPalette palette;
        QTest::newRow("button face") << int(color::BtnFace) << palette.color(QPalette::Button);
        QTest::newRow("window") << int(color::Window) << palette.color(QPalette::Base);
        QTest::newRow("window text") << int(color::WindowText) << palette.color(QPalette::Text);
        QTest::newRow("button highlight") << int(color::BtnHighlight) << palette.color(QPalette::Light);
        QTest::newRow("active caption")
            << int(color::ActiveCaption) << palette.color(QPalette::Active, QPalette::Highlight);
        // Stored as the negative 32-bit value.
        QTest::newRow("stored system colour") << int(-2147483633) << palette.color(QPalette::Button);
    }
    void colours()
    {
        // Runs once per row of colours_data.
        QFETCH(int, value);
        QFETCH(QColor, expected);
        QCOMPARE(toQColor(value), expected);
    }

    void colourRoundTripAndNone()
    {
        // The reverse direction packs red into the low byte: 0x12, 0x34, 0x56 becomes 0x563412.
        QCOMPARE(fromQColor(QColor(0x12, 0x34, 0x56)), TColor(0x563412));
        QCOMPARE(fromQColor(toQColor(color::Silver)), color::Silver);
        // None yields an invalid QColor, which callers can detect with isValid.
        QVERIFY(!toQColor(color::None).isValid());
        QVERIFY(isSystemColor(color::BtnFace));
        QVERIFY(!isSystemColor(color::White));
    }

    void controlColours()
    {
        QLineEdit edit;
        // setBackgroundColor writes the Base role and setTextColor the Text role of the control's
        // palette.
        setBackgroundColor(&edit, color::Aqua);
        setTextColor(&edit, color::Red);
        QCOMPARE(edit.palette().color(QPalette::Base), QColor(0, 255, 255));
        QCOMPARE(edit.palette().color(QPalette::Text), QColor(255, 0, 0));
        setBackgroundColor(&edit, color::BtnFace); // a system colour as the palette has it
        QCOMPARE(edit.palette().color(QPalette::Base), QPalette().color(QPalette::Button));
        // Rendering the widget shows the system background is actually painted, not only stored in
        // the palette.
        QImage shot = edit.grab().toImage();
        QCOMPARE(shot.pixelColor(shot.width() / 2, shot.height() / 2), QPalette().color(QPalette::Button));

        // Both colours come in one change of the palette, which reaches every child of a page; a
        // colour left out or "none" keeps what the control had.
        struct Changes : QObject {
            // Counts PaletteChange events reaching the watched control.
            int count = 0;
            bool eventFilter(QObject *, QEvent *e) override
            {
                // The comparison adds 0 or 1; returning false lets every event through unchanged.
                count += e->type() == QEvent::PaletteChange;
                return false;
            }
        } changes;
        QLineEdit both;
        both.installEventFilter(&changes);
        // One call sets Base and Window from the background and ButtonText from the text, turns on
        // autoFillBackground, and sends a single PaletteChange.
        setColors(&both, color::Aqua, color::Red);
        QCOMPARE(changes.count, 1);
        QCOMPARE(both.palette().color(QPalette::Base), QColor(0, 255, 255));
        QCOMPARE(both.palette().color(QPalette::Window), QColor(0, 255, 255));
        QCOMPARE(both.palette().color(QPalette::ButtonText), QColor(255, 0, 0));
        QVERIFY(both.autoFillBackground());
        // None and nullopt both keep the background; the yellow text makes the second change, and
        // the call with nothing to change sends none, so the count ends at 2.
        setColors(&both, color::None, color::Yellow);
        setColors(&both, std::nullopt, std::nullopt);
        QCOMPARE(changes.count, 2);
        QCOMPARE(both.palette().color(QPalette::Base), QColor(0, 255, 255));
        QCOMPARE(both.palette().color(QPalette::Text), QColor(255, 255, 0));
        QLineEdit textOnly;
        // With only a text colour, background filling stays off and Base keeps the default.
        setColors(&textOnly, std::nullopt, color::Red);
        QVERIFY(!textOnly.autoFillBackground());
        QCOMPARE(textOnly.palette().color(QPalette::Base), QPalette().color(QPalette::Base));
    }

    // The coloured palette made for one control serves the next one only where both start from the
    // same palette and take the same colours: another control's own roles, and other colours, count.
    void controlsTakeTheirColoursOverTheirOwnPalette()
    {
        // own receives a green Highlight first, so its starting palette differs from that of first
        // and same.
        QLineEdit first, same, own, other;
        QPalette green = own.palette();
        green.setColor(QPalette::Highlight, QColor(0, 128, 0));
        own.setPalette(green);
        setColors(&first, color::Aqua, color::Red);
        setColors(&same, color::Aqua, color::Red);
        // Reusing the palette built for first here would drop own's green Highlight, which is
        // checked below.
        setColors(&own, color::Aqua, color::Red);
        // Same text but another background, so first's palette must not be reused.
        setColors(&other, color::Yellow, color::Red);
        for (QLineEdit *edit : {&first, &same, &own})
            QCOMPARE(edit->palette().color(QPalette::Base), QColor(0, 255, 255));
        QCOMPARE(same.palette().color(QPalette::Text), QColor(255, 0, 0));
        QCOMPARE(own.palette().color(QPalette::Highlight), QColor(0, 128, 0));
        // first keeps the default Highlight, so own's green did not leak into the shared palette.
        QCOMPARE(first.palette().color(QPalette::Highlight), QPalette().color(QPalette::Highlight));
        QCOMPARE(other.palette().color(QPalette::Base), QColor(255, 255, 0));
        QCOMPARE(other.palette().color(QPalette::Text), QColor(255, 0, 0));
    }

    void fileFiltersAndDefaultExtension()
    {
        // Pipe-separated description and pattern pairs become "description (patterns)", with each
        // lettered pattern joined by its other-case form: *.jpg gains *.JPG.
        QCOMPARE(toQtFilter(QStringLiteral("*.jpg|*.jpg")), QStringLiteral("*.jpg (*.jpg *.JPG)"));
        // A description that already ends in a parenthesised pattern keeps one parenthesis group,
        // now holding *.TFD and *.tfd.
        QCOMPARE(toQtFilter(QStringLiteral("Filterdefinitionen (*.TFD)|*.TFD")),
                 QStringLiteral("Filterdefinitionen (*.TFD *.tfd)"));
        // Several pairs are joined with ";;", the separator QFileDialog expects.
        QCOMPARE(toQtFilter(QStringLiteral("Rich Text Files (*.RTF)|*.RTF|Text Files (*.TXT)|*.TXT")),
                 QStringLiteral("Rich Text Files (*.RTF *.rtf);;Text Files (*.TXT *.txt)"));
        // Semicolons split a pattern into separate patterns, each with its case variant; *.* has
        // no letters and gets none.
        QCOMPARE(toQtFilter(QStringLiteral("Bilder|*.jpg;*.bmp|Alle|*.*")),
                 QStringLiteral("Bilder (*.jpg *.JPG *.bmp *.BMP);;Alle (*.*)"));
        // A name without an extension gets the default appended.
        QCOMPARE(withDefaultExtension(QStringLiteral("/tmp/filter"), QStringLiteral("TFD")),
                 QStringLiteral("/tmp/filter.TFD"));
        // The existing .tfd is kept, and the dot in the directory name a.b is not taken as an
        // extension.
        QCOMPARE(withDefaultExtension(QStringLiteral("/tmp/a.b/filter.tfd"), QStringLiteral("TFD")),
                 QStringLiteral("/tmp/a.b/filter.tfd"));
    }

    // The production save dialog: the system's filter, the default extension,
    // and the current directory as it was before.
    void productionSaveDialogAddsTheExtensionAndKeepsTheDirectory()
    {
        testsupport::TempDir dir;
        const QString folder = QString::fromStdString(dir.str());
        const QString before = QDir::currentPath();
        QtDialogs production;
        FileDialogOptions options;
        options.title = QStringLiteral("Speichere Filter für [Kfz]");
        options.filter = QStringLiteral("Filterdefinitionen (*.TFD)|*.TFD");
        options.defaultExtension = QStringLiteral("TFD");
        options.initialDirectory = folder;
        QStringList filters;
        // Runs inside saveFile's modal loop; the cast needs a QFileDialog widget, not a native
        // dialog.
        QTimer::singleShot(0, this, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            filters = dialog->nameFilters();
            // Changes the working directory while the dialog is open, so the last check shows
            // saveFile puts it back.
            QDir::setCurrent(folder); // as a dialog of the original platform would
            dialog->selectFile(QDir(folder).filePath(QStringLiteral("filter")));
            QMetaObject::invokeMethod(dialog, "accept");
        });
        const std::optional<QString> chosen = production.saveFile(options);
        // The typed name "filter" has no extension, so ".TFD" is appended.
        QCOMPARE(chosen, std::optional<QString>(QDir(folder).filePath(QStringLiteral("filter.TFD"))));
        QCOMPARE(filters, QStringList{"Filterdefinitionen (*.TFD *.tfd)"});
        QCOMPARE(QDir::currentPath(), before);
    }

    // Without the print module (missing, or not a library) a print says why
    // and paints nothing; the module is looked for again once it is back.
    void withoutThePrintModuleAPrintSaysWhy_data() { testsupport::unloadableModuleCases(); }
    void withoutThePrintModuleAPrintSaysWhy()
    {
        QFETCH(QByteArray, content);
        testsupport::TempDir dir;
        // The unloadable content from the data row is written under the expected module file name
        // in a temporary directory.
        const QString file = QString::fromStdString(dir.str()) + QStringLiteral("/libkarvenfp_druck.so");
        QVERIFY(testsupport::writeUnloadableModule(file, content));
        // Points the loader at the unloadable file, so the next print tries and fails to load it.
        setPrintModulePath(file);
        // Restores the linked-in module on every exit, including an early return from a failed
        // check, so later cases can print.
        struct Back {
            ~Back() { usePrintModule(&karvenfp_druck_v1); }
        } back;
        const QString why =
            QStringLiteral("Die Druckfunktion ist nicht verfügbar: %1 konnte nicht geladen werden.")
                .arg(file);
        // Expects exactly this error; verifyDone confirms it was shown and nothing else was.
        testing::ScriptedMessages messages;
        messages.expectError(why);
        bool painted = false;
        // The print fails before the paint callback would run.
        QVERIFY(!SystemPrinter().print(
            QStringLiteral("Brief"), [&](QPagedPaintDevice &) { painted = true; }, false));
        QVERIFY(messages.verifyDone());
        QVERIFY(!painted);
        // The failure is remembered: no module, and the reason text is kept for later queries.
        QCOMPARE(printModule(), nullptr);
        QCOMPARE(printModuleMissing(), why);

        // Installing the linked-in entry clears the stored reason.
        usePrintModule(&karvenfp_druck_v1);
        QVERIFY(printModule());
        QVERIFY(printModuleMissing().isEmpty());
        // A minimal well-formed SVG is accepted; the unterminated one below is rejected.
        QVERIFY(printModule()->svgPicture(
            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"2\"/>"));
        QVERIFY(!printModule()->svgPicture("<svg kaputt"));
    }

    // Printing a letter to a file proposes the letter's name with ".pdf" in
    // the user's documents folder, whatever the working directory and however
    // deep the letter lies.
    void printingALetterToAFileProposesItsNameInTheDocuments()
    {
        testsupport::TempDir home;
        const QString heim = QString::fromStdString(home.str());
        const QByteArray heimVorher = qgetenv("HOME");
        // Swapping HOME moves the documents location into the temporary directory, which the next
        // check confirms.
        qputenv("HOME", heim.toUtf8());
        const QString dokumente = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QVERIFY(dokumente.startsWith(heim));
        QDir().mkpath(dokumente);
        const QString vorher = QDir::currentPath();
        QStringList vorschlaege;
        // Collects the text of every line edit named "filename" in the print dialog, then rejects
        // it.
        QTimer::singleShot(0, this, [&] {
            QWidget *dialog = QApplication::activeModalWidget();
            QVERIFY(dialog);
            for (auto *edit : dialog->findChildren<QLineEdit *>())
                if (edit->objectName() == QLatin1String("filename"))
                    vorschlaege << edit->text();
            QMetaObject::invokeMethod(dialog, "reject");
        });
        SystemPrinter drucker;
        // The true argument shows the print dialog; rejecting it makes print return false.
        const bool gedruckt = drucker.print(
            QStringLiteral("/opt/karvenfp/Datenbk/Briefe/Mahnung Müller.rtf"), [](QPagedPaintDevice &) {},
            true);
        // HOME is restored before the checks, so a failing check cannot leave it changed for later
        // cases.
        qputenv("HOME", heimVorher);
        QVERIFY(!gedruckt);
        // Qt appends the document's name (as "<name>.pdf") on X11 only.
        const QString name = QGuiApplication::platformName() == QLatin1String("xcb")
                                 ? QStringLiteral("Mahnung Müller.pdf")
                                 : QString();
        // The proposal is the documents folder with a trailing slash plus the name, which is empty
        // off xcb.
        QCOMPARE(vorschlaege, QStringList{QDir(dokumente).absolutePath() + QLatin1Char('/') + name});
        QCOMPARE(QDir::currentPath(), vorher);
        // The document is named by the letter's file name, not its path.
        QString dokumentName;
        // With false no dialog is shown, the callback runs, and the device is a QPrinter whose
        // docName can be read.
        drucker.print(
            QStringLiteral("/opt/karvenfp/Datenbk/Briefe/Mahnung Müller.rtf"),
            [&](QPagedPaintDevice &p) { dokumentName = dynamic_cast<QPrinter &>(p).docName(); }, false);
        QCOMPARE(dokumentName, QStringLiteral("Mahnung Müller.rtf"));
    }

    void productionPasswordEntryIsMaskedAndLimited()
    {
        QtDialogs production;
        // Inspects the QInputDialog that enterPassword opens, then types and accepts.
        QTimer::singleShot(0, this, [&] {
            auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            auto *edit = dialog->findChild<QLineEdit *>();
            QVERIFY(edit);
            QCOMPARE(edit->echoMode(), QLineEdit::Password);
            // The limit argument 10 becomes the edit's maximum length.
            QCOMPARE(edit->maxLength(), 10);
            QCOMPARE(dialog->labelText(), QStringLiteral("Paßwort eingeben:"));
            QTest::keyClicks(edit, QStringLiteral("geheim"));
            dialog->accept();
        });
        QCOMPARE(production.enterPassword(QStringLiteral("Paßwort-Dialog"),
                                          QStringLiteral("Paßwort eingeben:"), 10),
                 std::optional<QString>(QStringLiteral("geheim")));
    }

    void fakeDialogsAnswerFromTheScript()
    {
        testing::FakeDialogs fake;
        // Answers are queued in order: the first file request gets the path, the second is
        // cancelled.
        fake.answerFile(QStringLiteral("/daten/brief")).answerFile(std::nullopt);
        FileDialogOptions options;
        options.title = QStringLiteral("Speichere Filter");
        options.filter = QStringLiteral("Filterdefinitionen (*.TFD)|*.TFD");
        options.defaultExtension = QStringLiteral("TFD");
        // The returned path has the default extension appended: "/daten/brief" becomes
        // "/daten/brief.TFD".
        QCOMPARE(dialogs().saveFile(options), std::optional<QString>(QStringLiteral("/daten/brief.TFD")));
        QVERIFY(!dialogs().openFile(options));
        // Both requests are recorded with the options they were given.
        QCOMPARE(fake.fileRequests.size(), 2);
        QCOMPARE(fake.fileRequests[0].filter, options.filter);
        // The twelve-character answer is cut to the limit 10, leaving "geheimgehe".
        fake.answerPassword(QStringLiteral("geheimgeheim"));
        QCOMPARE(dialogs().enterPassword(QStringLiteral("Paßwort-Dialog"),
                                         QStringLiteral("Paßwort eingeben:"), 10),
                 std::optional<QString>(QStringLiteral("geheimgehe")));
    }

    void fakePrinterWritesAPdfIntoTheTestDirectory()
    {
        testsupport::TempDir dir;
        // While fake exists, printer() reaches it and every printed document becomes a PDF file in
        // dir.
        testing::FakePrinter fake(QString::fromStdString(dir.str()));
        const bool printed = printer().print(
            QStringLiteral("Brief"),
            [](QPagedPaintDevice &device) {
                QPainter painter(&device);
                painter.drawText(100, 100, QStringLiteral("Sehr geehrte Damen und Herren"));
            },
            true);
        QVERIFY(printed);
        QCOMPARE(fake.files.size(), 1);
        QFile pdf(fake.files.first());
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        // A PDF file starts with the "%PDF-" header.
        QVERIFY(pdf.read(5) == "%PDF-");
        // With the dialog cancelled, print returns false and must not call the paint callback;
        // QFAIL guards that.
        fake.cancelDialog = true;
        QVERIFY(!printer().print(
            QStringLiteral("Brief"), [](QPagedPaintDevice &) { QFAIL("printed after cancel"); }, true));
    }

    void clipboardAndClockFakes()
    {
        testing::FakeClipboard board;
        clipboard().setText(QStringLiteral("Tour"));
        QCOMPARE(clipboard().text(), QStringLiteral("Tour"));
        QImage picture(4, 4, QImage::Format_RGB32);
        picture.fill(Qt::red);
        // Setting an image replaces the text, so the text read afterwards is empty.
        clipboard().setImage(picture);
        QCOMPARE(clipboard().image(), picture);
        QVERIFY(clipboard().text().isEmpty());

        // While fakeClock exists, now() returns the fixed value and today() only its date part.
        testing::FakeClock fakeClock(base::encodeDateTime(2024, 2, 29, 17, 30));
        QCOMPARE(today(), base::encodeDate(2024, 2, 29));
        QCOMPARE(ui::now(), base::encodeDateTime(2024, 2, 29, 17, 30));
    }

    void productionClockIsNow()
    {
        // Read before ui::now(), so now must not precede it; the upper bound 1.0/24 allows for a
        // slow run.
        const base::TDateTime before = base::fromQDateTime(QDateTime::currentDateTime());
        const base::TDateTime now = ui::now();
        QVERIFY(now >= before && now - before < 1.0 / 24);
    }

    // The start-up pins German formats whatever the system locale is.
    void startUpPinsGermanFormats()
    {
        // A US English default first, so the German results below can only come from startGerman.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QVERIFY(startGerman());
        // Decimal comma without grouping, a dd.MM.yy short date and German month names.
        QCOMPARE(QLocale().toString(1234.5, 'f', 2), QStringLiteral("1234,50"));
        QCOMPARE(QLocale().toString(QDate(2024, 3, 5), QLocale::ShortFormat), QStringLiteral("05.03.24"));
        QCOMPARE(QLocale().monthName(3), QStringLiteral("März"));
        // Qt's own button texts are translated too.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Ja"));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
        QCOMPARE(std::strtod("1.5", nullptr), 1.5); // the C library stays neutral
    }
};

UI_TEST_MAIN(ServicesTest)
#include "services_test.moc"
