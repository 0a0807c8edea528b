// The main window's navigation across a client switch, and its index key.
#include <memory>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "AufzeichnendeDienste.h"
#include "daten/Aliase.h"
#include "daten/DataModule1.h"
#include "dbe/Field.h"
#include "dbe/Table.h"
#include "formulare/HauptFormular.h"
#include "formulare/HauptNavigation.h"
#include "formulare/MandantenFormular.h"
#include "kern_umgebung.h"
#include "navigation/erweiterung/DBVexarion.h"
#include "navigation/filter/FilterRecords.h"
#include "navigation/leiste/DBVNavigator.h"
#include "ui/DBEdit.h"
#include "ui/testing/ScriptedMessages.h"

using fleet::THauptFormular;

class NavigationMandantTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<kerntest::Umgebung> umgebung;
    std::unique_ptr<fleet::TDataModule1> dm;
    std::unique_ptr<THauptFormular> fenster;
    std::unique_ptr<fleet::testing::AufzeichnendeTerminDienste> termine;

    dbe::TSession &s() { return umgebung->session(); }
    nav::TDBVexarion &extender() { return *fenster->TDBVexarionMain; }
    // Walks TTblMain from First to Eof, so it leaves the cursor past the last record and lists
    // only the rows the current filter lets through.
    QStringList kennzeichen()
    {
        QStringList nr;
        for (dm->TTblMain.First(); !dm->TTblMain.Eof(); dm->TTblMain.Next())
            nr << dm->TTblMain.FieldByName("KfzNr")->AsString();
        return nr;
    }
    void starten()
    {
        // Seeds four vehicles: A-1 and B-2 get group PKW because their first letter is below 'C',
        // while C-3 and D-4 get LKW.
        for (const char *nr : {"A-1", "B-2", "C-3", "D-4"})
            kerntest::zeileAnfuegen(
                s(), fleet::kAliasFuhrpark, "KfzStamm.db", {"KfzNr", "Gruppe"},
                {QString::fromLatin1(nr), QString::fromLatin1(nr[0] < 'C' ? "PKW" : "LKW")});
        dm = std::make_unique<fleet::TDataModule1>(&s());
        // The global data module is set before the main window is constructed, and cleanup clears
        // it only after the window is destroyed.
        fleet::DataModule1 = dm.get();
        fenster = std::make_unique<THauptFormular>();
        fenster->resize(900, 740);
        fenster->show();
        fenster->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(fenster.get()));
        // Puts the cursor back on the first record, since the window may have moved it while
        // starting.
        dm->TTblMain.First();
    }

private slots:
    void init()
    {
        umgebung = std::make_unique<kerntest::Umgebung>();
        termine = std::make_unique<fleet::testing::AufzeichnendeTerminDienste>();
    }
    void cleanup()
    {
        // Teardown runs in reverse order of dependency: the window before the data module it
        // reads, and the environment last because its session backs the data module.
        fenster.reset();
        fleet::DataModule1 = nullptr;
        dm.reset();
        termine.reset();
        umgebung.reset();
    }

    void aClientSwitchLeavesNoVehicleFilterBehind()
    {
        // The other client has two vehicles of its own.
        s().AddStandardAlias("Mandant3Daten", umgebung->daten() + "/Datenbk3");
        {
            // Creates the second client's vehicle table under the Mandant3Daten alias, using the
            // table definition of the fleet alias, then fills it with X-8 and Y-9.
            dbe::TTable t(&s());
            t.SetDatabaseName("Mandant3Daten");
            t.SetTableName("KfzStamm.db");
            t.CreateTable(s().FindTableDef(fleet::kAliasFuhrpark, "KfzStamm.db"));
            t.Open();
            for (const char *nr : {"X-8", "Y-9"}) {
                t.Append();
                t.FieldByName("KfzNr")->SetAsString(QString::fromLatin1(nr));
                t.FieldByName("Gruppe")->SetAsString("PKW");
                t.Post();
            }
        }
        starten();
        ui::testing::ScriptedMessages meldungen;
        // Exactly this information box is scripted: the group filter on PKW matches two of the
        // four seeded vehicles, A-1 and B-2.
        meldungen.expectInformation("Achtung - ein Filter wurde eingeschaltet - Sie können ihn über das Menü "
                                    "<Bearbeiten> <Filter aus> wieder ausschalten\r\r"
                                    "Anzahl Fahrzeuge mit entsprechender Gruppe: 2");
        fenster->findChild<QAction *>("Gruppe1")->trigger();
        QVERIFY(fenster->Navigation().FilterAktiv());
        QCOMPARE(kennzeichen(), QStringList({"A-1", "B-2"}));

        fleet::TMandantenFormular mandanten;
        mandanten.show();
        mandanten.FormActivate();
        // Locate moves the client table onto Mandant3 before the switch button acts on the current
        // row.
        QVERIFY(dm->TblMandanten.Locate("Mandant", "Mandant3"));
        mandanten.BtnMandantWechseln->click();
        QVERIFY(!mandanten.isVisible());

        // After the switch the table's filter state in the extender is 1, the same value checked
        // after switching back, and the filter panel is empty.
        QCOMPARE(extender().TableFilterState(&dm->TTblMain), std::uint8_t(1));
        QVERIFY(!fenster->Navigation().FilterAktiv());
        QVERIFY(!extender().Possible()[nav::nbActiveFilter]);
        QCOMPARE(fenster->TPanelFilter->text(), QString());
        QCOMPARE(kennzeichen(), QStringList({"X-8", "Y-9"}));
        // The bar goes on working on the new client.
        dm->TTblMain.First();
        // Pressing Last on the new client's two records must land on Y-9, and the status panel
        // must read "2 von 2".
        fenster->TDBVNavMain->Button(nav::nbLast)->click();
        QCOMPARE(dm->TTblMain.FieldByName("KfzNr")->AsString(), QString("Y-9"));
        QCOMPARE(fenster->TPanelStatus->text(), QString("2 von 2"));

        // And back: all of the first client's vehicles, no filter.
        mandanten.show();
        mandanten.FormActivate();
        QVERIFY(dm->TblMandanten.Locate("Mandant", "Mandant1"));
        mandanten.BtnMandantWechseln->click();
        QCOMPARE(extender().TableFilterState(&dm->TTblMain), std::uint8_t(1));
        QCOMPARE(kennzeichen(), QStringList({"A-1", "B-2", "C-3", "D-4"}));
        // Confirms that the one scripted information box was shown as expected.
        QVERIFY(meldungen.verifyDone());
    }

    void theVehiclesHaveOneOrderSoTheIndexKeyOffersNoPopup()
    {
        // The vehicle master has its primary order only: a popup with one
        // entry would choose nothing.
        starten();
        ui::testing::ScriptedMessages meldungen;
        QVERIFY(!extender().Possible()[nav::nbIndexSelect]);
        auto *marke = fenster->findChild<ui::DBEdit *>("EditKfzMarke");
        QVERIFY(marke);
        marke->setFocus();
        // The timer polls every 10 ms for an active popup menu, records it and closes it, so a
        // popup would neither block the test nor go unseen.
        bool popup = false;
        QTimer warten;
        warten.setInterval(10);
        QObject::connect(&warten, &QTimer::timeout, [&] {
            if (auto *menue = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
                popup = true;
                menue->close();
            }
        });
        warten.start();
        // Ctrl+X on the vehicle-make edit is the index key; with only the primary order available
        // it must open nothing.
        QTest::keyClick(marke, Qt::Key_X, Qt::ControlModifier);
        // Waiting 50 ms lets the 10 ms timer tick several times before the popup flag is checked.
        QTest::qWait(50);
        QVERIFY(!popup);
        // An empty index name means the table still runs in its primary order, so the key press
        // changed nothing.
        QCOMPARE(dm->TTblMain.IndexName(), QString());
        QCOMPARE(kennzeichen(), QStringList({"A-1", "B-2", "C-3", "D-4"}));
        QVERIFY(meldungen.verifyDone());
    }
};

QTEST_MAIN(NavigationMandantTest)
#include "navigation_mandant_test.moc"
