// The vehicles in the navigation set's own views, opened from the main window:
// the table view with the stored column order and the single-record view
// over every field of the vehicle master.
#include <memory>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QSet>
#include <QTest>
#include <QTimer>

#include <QToolButton>
#include <functional>

#include "daten/Aliase.h"
#include "daten/DataModule1.h"
#include "dbe/Field.h"
#include "formulare/HauptFormular.h"
#include "kern_umgebung.h"
#include "navigation/ansichten/SingleRecViewForm.h"
#include "navigation/ansichten/TableViewForm.h"
#include "navigation/erweiterung/DBVexarion.h"
#include "navigation/erweiterung/TableDefs.h"
#include "navigation/leiste/DBVNavigator.h"
#include "ui/DBGrid.h"
#include "ui/testing/ScriptedMessages.h"

using fleet::THauptFormular;

class FahrzeugAnsichtenTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<kerntest::Umgebung> umgebung;
    std::unique_ptr<fleet::TDataModule1> dm;
    std::unique_ptr<THauptFormular> fenster;

    // Seeds two vehicles, then builds the data module and the window. The data module is built
    // before the window, and each is published in its global slot before the next object is made.
    // The window is shown, made active and waited for, so its navigator buttons are visible and
    // clickable. It ends on the first vehicle, so the views open on A-1.
    void starten()
    {
        // Both rows share the same Info and KfzMarke values, so the two vehicles differ only in
        // KfzNr.
        for (const char *nr : {"A-1", "B-2"})
            kerntest::zeileAnfuegen(
                umgebung->session(), fleet::kAliasFuhrpark, "KfzStamm.db", {"KfzNr", "Info", "KfzMarke"},
                {QString::fromLatin1(nr), QStringLiteral("Kühlwagen"), QStringLiteral("Büssing")});
        dm = std::make_unique<fleet::TDataModule1>(&umgebung->session());
        fleet::DataModule1 = dm.get();
        fenster = std::make_unique<THauptFormular>();
        fleet::HauptFormular = fenster.get();
        fenster->resize(900, 740);
        fenster->show();
        fenster->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(fenster.get()));
        dm->TTblMain.First();
    }
    // Gives the navigation set's table definitions for the main vehicle table. The single-record
    // view opened by the extender is later found through them.
    nav::TTableDefs &defs() { return *fenster->TDBVexarionMain->TableDefsOf(&dm->TTblMain); }
    // Runs `pruefen` on the modal view of type T once it is up, then closes it;
    // false when none came.
    template <class T>
    bool imFenster(const std::function<void(T &)> &pruefen, const std::function<void()> &oeffnen)
    {
        // The timer polls every 10 ms. `oeffnen` opens a modal view and blocks in that view's own
        // event loop, so the check has to run from a timer inside that loop. Closing the view ends
        // the loop and returns control here.
        bool gesehen = false;
        QTimer warten;
        warten.setInterval(10);
        QObject::connect(&warten, &QTimer::timeout, [&] {
            auto *f = qobject_cast<T *>(QApplication::activeModalWidget());
            // The view may be created and yet not shown on the first ticks, so those ticks are
            // skipped rather than treated as a failure.
            if (!f || !f->isVisible())
                return;
            // The timer is stopped first, so a later tick cannot run `pruefen` a second time while
            // the view is closing.
            warten.stop();
            gesehen = true;
            // Pending layout and deferred deletes are flushed, so `pruefen` sees the final
            // geometry and column set.
            settle();
            pruefen(*f);
            f->close();
        });
        warten.start();
        oeffnen();
        // If no view ever came, `oeffnen` has already returned. The timer is stopped so it does
        // not fire into the next test.
        warten.stop();
        return gesehen;
    }
    static void settle()
    {
        // Three rounds give events posted while handling earlier events, including deferred
        // deletes, a chance to run. One round can leave some of them queued.
        for (int i = 0; i < 3; ++i) {
            QApplication::processEvents();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

private slots:
    void init() { umgebung = std::make_unique<kerntest::Umgebung>(); }
    void cleanup()
    {
        // The global pointers are cleared before each object is destroyed, so nothing reached
        // through them points at a window or data module that is going away. The window goes
        // before the data module it is built on.
        fleet::HauptFormular = nullptr;
        fenster.reset();
        fleet::DataModule1 = nullptr;
        dm.reset();
        umgebung.reset();
        // The set of already-loaded column orders is cleared, so the next test's window loads the
        // stored order again.
        fleet::SpaltenpositionenGeladen.clear();
    }

    void theVehiclesTableViewShowsTheStoredColumnOrder()
    {
        // Stored on an earlier run: "Info" first, "KfzMarke" second.
        for (const auto &[feld, stelle] : {std::pair{"KfzMarke", 1}, std::pair{"Info", 0}})
            kerntest::zeileAnfuegen(umgebung->session(), fleet::kAliasFuhrparkPriv, "FeldPos.db",
                                    {"TabKz", "FeldName", "FeldPosNeu"},
                                    {"Main", QString::fromLatin1(feld), stelle});
        // The FeldPos rows are written before `starten`, so the window finds them when it first
        // applies the column order.
        starten();
        ui::testing::ScriptedMessages meldungen;
        QToolButton *knopf = fenster->TDBVNavMain->Button(nav::nbTableView);
        QVERIFY(knopf && knopf->isVisible() && knopf->isEnabled());
        QStringList spalten;
        int anzahl = 0;
        // Clicking the table view button opens the view modally. The helper returns false when no
        // `TTableViewForm` appeared.
        QVERIFY(imFenster<nav::TTableViewForm>(
            [&](nav::TTableViewForm &ansicht) {
                ui::DBGrid *grid = ansicht.TblGrid;
                // Only the first three columns are read. Info at 0 and KfzMarke at 1 come from
                // FeldPos, and KfzNr follows as the first unpositioned field.
                for (int c = 0; c < 3; ++c)
                    spalten << grid->columnField(c)->FieldName();
                anzahl = grid->columnCount();
                ansicht.grab().save(QDir::tempPath() + "/fahrzeuge_tabelle.png");
            },
            [&] { knopf->click(); }));
        QCOMPARE(spalten, QStringList({"Info", "KfzMarke", "KfzNr"}));
        // The stored order only moves columns: every field of the table is still a column.
        QCOMPARE(anzahl, dm->TTblMain.FieldCount());
        QVERIFY(meldungen.verifyDone());
    }

    void theSingleRecordViewOfTheVehiclesShowsEveryField()
    {
        starten();
        ui::testing::ScriptedMessages meldungen;
        const int felder = dm->TTblMain.FieldCount();
        // The vehicle master has more than 80 fields, so the layout checks below cover a form that
        // needs scrolling.
        QVERIFY(felder > 80);
        // Modeless on the main window: it stays open beside it.
        fenster->TDBVexarionMain->HandleNBBtn(nav::nbSingleRecView, 0, 0);
        // `HandleNBBtn` returns at once because the view is modeless. It is then looked up through
        // the table definitions rather than as the active modal widget.
        settle();
        QPointer<nav::TSingleRecViewForm> ansicht =
            qobject_cast<nav::TSingleRecViewForm *>(defs().SingleRecView());
        QVERIFY(ansicht && ansicht->isVisible());
        const QString titel = ansicht->windowTitle();
        QCOMPARE(ansicht->Controls.size(), felder);
        QCOMPARE(ansicht->Labels.size(), felder);
        QSet<QString> gebunden;
        for (QWidget *c : ansicht->Controls)
            gebunden.insert(c->property("dataField").toString());
        // `Controls`, `Labels` and `Fields` run in parallel, so the index of KfzNr among the
        // fields picks its control. It shows A-1 because `starten` moved to the first record.
        const int nr = static_cast<int>(ansicht->Fields.indexOf(dm->TTblMain.FieldByName("KfzNr")));
        const QString kfzNr = ansicht->Controls[nr]->property("text").toString();
        // The view gets a fixed size, so the out-of-area check measures every layout against the
        // same scrolled content.
        ansicht->resize(900, 600);
        settle();
        QStringList fehler; // what was wrong, per layout
        for (QAction *art :
             {ansicht->piHoriz, ansicht->piVertTop, ansicht->piVertLeftLeft, ansicht->piVertLeftRight}) {
            // Each pass switches the layout through its menu action and then checks every control
            // against all earlier ones. This is a pairwise rectangle test, so a single overlap is
            // reported once per later control it touches.
            ansicht->LayoutItemClick(art);
            settle();
            // Every control shown, none on top of another, none outside the scrolled area.
            QList<QRect> plaetze;
            for (int i = 0; i < felder; ++i) {
                const QWidget *c = ansicht->Controls[i];
                const QRect g = c->geometry();
                const QString wo = art->text() + ": " + ansicht->Labels[i]->text();
                if (!c->isVisibleTo(ansicht) || g.isEmpty())
                    fehler << wo + " nicht sichtbar";
                // A control is outside when its right or bottom edge passes the scroll content.
                if (g.right() > ansicht->ScrollContent->width() ||
                    g.bottom() > ansicht->ScrollContent->height())
                    fehler << wo + " ausserhalb";
                for (const QRect &r : std::as_const(plaetze))
                    if (r.intersects(g))
                        fehler << wo + " ueberdeckt";
                plaetze << g;
            }
            // The screenshot name carries the control count and the numeric layout value, so each
            // layout's picture is kept separately.
            ansicht->grab().save(QDir::tempPath() + "/fahrzeuge_einzel_" + QString::number(plaetze.size()) +
                                 "_" + QString::number(static_cast<int>(ansicht->Options.Layout)) + ".png");
        }
        // The view is closed before the comparisons, so a failing `QCOMPARE` does not leave it
        // open.
        ansicht->close();
        settle();
        QCOMPARE(titel, QString("Einzeldatensatzansicht [Stammdaten]"));
        QCOMPARE(fehler, QStringList());
        QCOMPARE(gebunden.size(), felder);
        QVERIFY(gebunden.contains("KfzNr") && gebunden.contains("Memo") &&
                gebunden.contains("FreierTermin14"));
        QCOMPARE(kfzNr, QString("A-1"));
        QVERIFY(meldungen.verifyDone());
    }
};

QTEST_MAIN(FahrzeugAnsichtenTest)
#include "fahrzeug_ansichten_test.moc"
