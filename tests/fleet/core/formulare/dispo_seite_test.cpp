// The dispatch page: view modes and vehicle choice through the layer, the
// chart, the commands, through the main window over a real data module.
#include <functional>
#include <memory>
#include <stdexcept>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "AufzeichnendeDienste.h"
#include "base/Abort.h"
#include "base/DateTime.h"
#include "base/GermanFormat.h"
#include "daten/Aliase.h"
#include "daten/DataModule1.h"
#include "daten/Einstellungswerte.h"
#include "dbe/Table.h"
#include "formulare/HauptFormular.h"
#include "formulare/HauptNavigation.h"
#include "formulare/seiten/DispoSeite.h"
#include "kern_umgebung.h"
#include "regeln/DispoRegeln.h"
#include "regeln/NurLeseModus.h"
#include "ui/ComboBox.h"
#include "ui/DBGrid.h"
#include "ui/DatePicker.h"
#include "ui/GanttChart.h"
#include "ui/Hourglass.h"
#include "ui/PageControl.h"
#include "ui/RadioGroup.h"
#include "ui/testing/FakeServices.h"
#include "ui/testing/ScriptedMessages.h"

using base::encodeDate;
using base::encodeTime;
using fleet::THauptFormular;

using kerntest::Spur;

namespace {

// The fixed "today" of every test, 10 February 2024; the view modes "Heute" and "ab Heute" and the
// dates the period dialog answers with are reckoned from it.
const base::TDateTime kHeute = encodeDate(2024, 2, 10);

// Main-window navigation whose overrides do nothing except report global editing as on and report
// filter as the active vehicle filter; the view "Filter" follows that flag.
class Navigation : public fleet::HauptNavigation {
public:
    // Set by tests to take the path of an active vehicle filter; init puts it back to false.
    bool filter = false;
    bool GlobalEdit() const override { return true; }
    bool FilterAktiv() const override { return filter; }
    unsigned AllowKeys() const override { return 0x7FFF; }
    void SetAllowKeys(unsigned) override {}
    void SetManageGlobalEdit(bool) override {}
    void SetTableIndex(dbe::TTable &, const QString &) override {}
    void ClickNavButton(nav::TDBVNavigateBtn) override {}
    void NavigatorFreigeben(bool) override {}
    bool Moeglich(nav::TDBVNavigateBtn) const override { return false; }
    void FilterAnwenden(const nav::TFilterDefinition &, int) override {}
    void FilterLoeschen() override {}
    void SetStayOnMasterSource(nav::TStayOnMasterSource) override {}
    bool SuchenMoeglich() const override { return false; }
    void Suchen() override {}
};

} // namespace

class DispoSeiteTest : public QObject {
    Q_OBJECT

private:
    // Each test gets a new environment, clock, data module and window from init and starten;
    // cleanup drops them window first and environment last.
    std::unique_ptr<kerntest::Umgebung> umgebung;
    std::unique_ptr<ui::testing::FakeClock> uhr;
    std::unique_ptr<fleet::TDataModule1> dm;
    std::unique_ptr<THauptFormular> fenster;
    // One navigation object serves all tests and is handed to each new window by NavigationSetzen.
    Navigation navigation;

    fleet::DispoSeite &seite() { return fenster->Dispo(); }
    dbe::TTable &dispo() { return dm->TTblDispo; }

    // Writes a booking straight into the storage table, past the data module: rows added before
    // starten are read on entering the page, later ones only once the table is read again. The
    // remark is "Kühlware " followed by the tour, which the copy tests check.
    void buchung(const QString &kfz, base::TDateTime von, base::TDateTime bis, const QString &tour,
                 base::TDateTime uhrVon = encodeTime(8, 0), base::TDateTime uhrBis = encodeTime(16, 0))
    {
        kerntest::zeileAnfuegen(umgebung->session(), fleet::kAliasFuhrpark, "KfzDispo.DB",
                                {"Kfznr", "DatumVon", "DatumBis", "UhrzeitVon", "UhrzeitBis", "Tour",
                                 "FahrerName", "Bemerkung1", "DatumUhrzeitVon", "DatumUhrzeitBis",
                                 "KfzIndex=0"},
                                {kfz, von, bis, uhrVon, uhrBis, tour, "Jürgen Weiß", "Kühlware " + tour,
                                 von + uhrVon, bis + uhrBis, 0});
    }
    // DataModule1 is set before the window is made; the dispatch page is made active and entered,
    // so its table and chart are filled when the test goes on.
    void starten()
    {
        dm = std::make_unique<fleet::TDataModule1>(&umgebung->session());
        fleet::DataModule1 = dm.get();
        fenster = std::make_unique<THauptFormular>();
        fenster->NavigationSetzen(&navigation);
        fenster->PageCtrlMain->setActivePage(fenster->TabDispo);
        seite().betreten();
    }
    // Bookings on every day from `ab` on, for each vehicle, in one transaction.
    void jedenTag(const QStringList &fahrzeuge, base::TDateTime ab, int tage)
    {
        // Uses its own table object and a single committed transaction; the tours are T0, T1, …
        // for each vehicle, e.g. two vehicles over 600 days give 1200 rows.
        dbe::TTable t(&umgebung->session());
        t.SetDatabaseName(fleet::kAliasFuhrpark);
        t.SetTableName("KfzDispo.DB");
        t.Open();
        dbe::TTransaction transaktion(umgebung->session(), fleet::kAliasFuhrpark);
        for (const QString &kfz : fahrzeuge)
            for (int i = 0; i < tage; ++i) {
                t.Append();
                // Each value lands in the field of the same index in felder; there are six of
                // each.
                const QVariantList werte{
                    kfz, ab + i, ab + i, encodeTime(8, 0), encodeTime(16, 0), "T" + QString::number(i)};
                const char *felder[] = {"Kfznr", "DatumVon", "DatumBis", "UhrzeitVon", "UhrzeitBis", "Tour"};
                for (int f = 0; f < werte.size(); ++f)
                    t.FieldByName(felder[f])->SetValue(werte[f]);
                t.Post();
            }
        transaktion.Commit();
    }
    // The time line's window of days, "dd.MM.yyyy-dd.MM.yyyy", or "" without one.
    QString fensterTage()
    {
        // An empty optional means the time line shows all its days rather than a window.
        const std::optional<fleet::DispoTage> f = seite().ZeitleistenFenster();
        return f ? base::de::formatDate(f->von) + "-" + base::de::formatDate(f->bis) : QString();
    }
    // The first days of the bars on the chart, as "vehicle dd.MM."
    QStringList balkenTage()
    {
        QStringList tage;
        // Each bar is labelled with its vehicle, so two vehicles on one day give "A-1 01.01." and
        // "B-2 01.01.".
        for (const ui::GanttChart::Bar &b : seite().DBChart1->bars())
            tage << b.label + " " + base::toQDate(b.start).toString("dd.MM.");
        return tage;
    }
    // The tours of the bookings the page shows, in order.
    QStringList sichtbar()
    {
        QStringList touren;
        // Walks the whole table and puts the cursor back on the first row, so calling it also
        // moves the marked booking.
        for (dispo().First(); !dispo().Eof(); dispo().Next())
            touren << dispo().FieldByName("Tour")->AsString();
        dispo().First();
        return touren;
    }

private slots:
    // The flags are globals that outlive a test, so each test starts from read-write, tour mode on
    // and no carry-forward; vehicles A-1 and B-2 are put into the master table in that order.
    void init()
    {
        umgebung = std::make_unique<kerntest::Umgebung>();
        uhr = std::make_unique<ui::testing::FakeClock>(kHeute + 0.4);
        fleet::NurLesen = false;
        fleet::LeseModus = false;
        fleet::TourenModus = true;
        fleet::DispoFortschreiben = false;
        fleet::KollisionsPruefung = QLatin1Char('D');
        navigation.filter = false;
        for (const char *kfz : {"A-1", "B-2"})
            kerntest::zeileAnfuegen(umgebung->session(), fleet::kAliasFuhrpark, "KfzStamm.db", {"KfzNr"},
                                    {kfz});
    }
    // The window goes before the data module, and DataModule1 is cleared before the module it
    // points to is freed.
    void cleanup()
    {
        fenster.reset();
        fleet::DataModule1 = nullptr;
        dm.reset();
        uhr.reset();
        umgebung.reset();
    }

    // The chart reads its bookings when its page is entered, not while the
    // window starts on another page.
    void theChartIsFilledWhenThePageIsEntered()
    {
        // Built without starten: the window starts on another page, so the chart stays empty even
        // after a view mode is chosen.
        buchung("A-1", encodeDate(2024, 2, 10), encodeDate(2024, 2, 12), "innen");
        buchung("A-1", encodeDate(2024, 3, 5), encodeDate(2024, 3, 5), "maerz");
        dm = std::make_unique<fleet::TDataModule1>(&umgebung->session());
        fleet::DataModule1 = dm.get();
        fenster = std::make_unique<THauptFormular>();
        fenster->NavigationSetzen(&navigation);
        QVERIFY(seite().DBChart1->bars().isEmpty());
        seite().RadioGrpDispositionSicht->setItemIndex(5); // from today on, still not shown
        QVERIFY(seite().DBChart1->bars().isEmpty());
        seite().RadioGrpDispositionSicht->setItemIndex(0);
        fenster->PageCtrlMain->setActivePage(fenster->TabDispo);
        // setActivePage is followed by the change handler, which enters the page; only then are
        // both of A-1's bookings on the chart.
        fenster->PageCtrlMainChange();
        QCOMPARE(seite().DBChart1->bars().size(), 2);
        QCOMPARE(seite().DBChart1->bars().at(1).label, QStringLiteral("A-1"));
    }

    void eachViewModeKeepsItsBookings()
    {
        // Six bookings: five of A-1 around February 2024, and one of B-2 that the views of the
        // current vehicle never list.
        buchung("A-1", encodeDate(2024, 1, 31), encodeDate(2024, 2, 1), "erster");
        buchung("A-1", encodeDate(2024, 2, 10), encodeDate(2024, 2, 12), "innen");
        buchung("A-1", encodeDate(2024, 1, 1), encodeDate(2024, 3, 31), "quartal");
        buchung("A-1", encodeDate(2024, 2, 29), encodeDate(2024, 2, 29), "schalttag");
        buchung("A-1", encodeDate(2024, 3, 5), encodeDate(2024, 3, 5), "maerz");
        buchung("B-2", encodeDate(2024, 2, 10), encodeDate(2024, 2, 10), "anderes");
        starten();
        ui::testing::ScriptedMessages meldungen;
        QCOMPARE(sichtbar().size(), 5);
        seite().DateTimePckDisposition->setValue(encodeDate(2024, 2, 1));
        seite().DateTimePckDispositionBis->setValue(encodeDate(2024, 2, 29));
        seite().CmbBoxDispositionJahr->setCurrentText("2024");
        seite().CmbBoxDispositionMonat->setCurrentText("Februar");

        struct Fall {
            int modus;
            QStringList touren;
            QString beschriftung;
        };
        // Expected tours per view mode, in the order of their first days. Mode 1 (1 to 29
        // February) drops only maerz; mode 3 is 1 February alone; mode 4 is 10 February, which
        // quartal spans too; mode 5 lists the bookings starting on or after today, so quartal,
        // begun in January, is left out though it ends in March.
        const Fall faelle[] = {
            {1,
             {"quartal", "erster", "innen", "schalttag"},
             "Sichtbarer Zeitraum: 01.02.2024 bis 29.02.2024"},
            {2, {"quartal", "erster", "innen", "schalttag"}, "Sichtbarer Zeitraum: Februar 2024"},
            {3, {"quartal", "erster"}, "Sichtbarer Zeitraum: 01.02.2024"},
            {4, {"quartal", "innen"}, "Sichtbarer Zeitraum: Heute (10.02.2024)"},
            {5, {"innen", "schalttag", "maerz"}, "Sichtbarer Zeitraum: ab Heute (10.02.2024 bis ..)"},
            {0,
             {"quartal", "erster", "innen", "schalttag", "maerz"},
             "Sichtbarer Zeitraum: ohne Einschränkung"},
        };
        for (const Fall &f : faelle) {
            seite().RadioGrpDispositionSicht->setItemIndex(f.modus);
            QCOMPARE(sichtbar(), f.touren);
            QCOMPARE(seite().LblSichtFilter->text(), f.beschriftung);
            QCOMPARE(seite().DBChart1->bars().size(), f.touren.size());
            // The month view sets the axis to the whole month, from 1 February to 1 March, and
            // enables the month choice in place of the day picker.
            if (f.modus == 2) {
                QCOMPARE(seite().DBChart1->timeMinimum(), encodeDate(2024, 2, 1));
                QCOMPARE(seite().DBChart1->timeMaximum(), encodeDate(2024, 3, 1));
                QVERIFY(seite().CmbBoxDispositionMonat->isEnabled());
                QVERIFY(!seite().DateTimePckDisposition->isEnabled());
            }
        }
        // Back in the unrestricted view the axis is automatic again and no filter is left on the
        // table.
        QVERIFY(seite().DBChart1->timeAutomatic());
        QVERIFY(!dispo().Filtered());

        // All vehicles, month view.
        seite().RadioGrpDispositionSicht->setItemIndex(2);
        // With all vehicles B-2's booking joins, the vehicle column shows, the main window's
        // header is hidden and copying is off.
        seite().RadioGrpDispoFahrzeuge->setItemIndex(1);
        QCOMPARE(sichtbar().size(), 5);
        QVERIFY(sichtbar().contains("anderes"));
        QVERIFY(dispo().FieldByName("Kfznr")->Visible());
        QCOMPARE(seite().LblDispositionWelcheFahrzeuge->text(),
                 QStringLiteral("Fahrzeug-Disposition: Alle Fahrzeuge"));
        QVERIFY(!fenster->PanKopfzeile->isVisibleTo(fenster.get()));
        QVERIFY(!seite().BtnDispoKopieren->isEnabled());
        seite().RadioGrpDispositionSicht->setItemIndex(0);
        QVERIFY(!dispo().Filtered());

        // "Filter" without a vehicle filter goes back to the current vehicle.
        meldungen.expectInformation(
            "Es ist kein Fahrzeug-Filter aktiv (Menü <Bearbeiten> <Filter>) - daher wird "
            "die Fahrzeugwahl wieder auf \"Aktuelles\" gestellt");
        // Choice 2 with no active vehicle filter answers with the message above and falls back to
        // choice 0, the current vehicle.
        seite().RadioGrpDispoFahrzeuge->setItemIndex(2);
        QVERIFY(meldungen.verifyDone());
        QCOMPARE(seite().FahrzeugAuswahl(), 0);
        QCOMPARE(sichtbar().size(), 5);
        QVERIFY(!sichtbar().contains("anderes"));
        QVERIFY(!dispo().FieldByName("Kfznr")->Visible());
        QCOMPARE(seite().LblDispositionWelcheFahrzeuge->text(), QStringLiteral("Fahrzeug-Disposition: A-1"));
        QVERIFY(seite().BtnDispoKopieren->isEnabled());

        // With a vehicle filter, view "Alle" stays filtered.
        navigation.filter = true;
        // With a vehicle filter choice 2 stays; after leaving the unrestricted view and coming
        // back, the table is still marked filtered, yet its filter text is empty.
        seite().RadioGrpDispoFahrzeuge->setItemIndex(2);
        QCOMPARE(seite().LblDispositionWelcheFahrzeuge->text(),
                 QStringLiteral("Fahrzeug-Disposition: Filter"));
        seite().RadioGrpDispositionSicht->setItemIndex(3);
        seite().RadioGrpDispositionSicht->setItemIndex(0);
        QVERIFY(dispo().Filtered());
        QVERIFY(dispo().Filter().isEmpty());
    }

    // The view "Filter" has the storage read the filtered vehicles' bookings: no booking goes through
    // a record filter, and the rows are those of the vehicles that pass, in the table's order. A
    // changed vehicle filter and another choice are taken at once.
    void theFilterViewReadsOnlyTheFilteredVehiclesBookings()
    {
        // 150 days from 75 days before today for three vehicle numbers; X-9 has no row in the
        // master table, so only "all vehicles" lists it.
        jedenTag({"A-1", "B-2", "X-9"}, kHeute - 75, 150); // X-9 is no vehicle
        starten();
        // The main table's filter leaves only A-1, since X-9 has no row there.
        dm->TTblMain.SetFilter("KfzNr <> 'B-2'");
        dm->TTblMain.SetFiltered(true);
        navigation.filter = true;
        seite().RadioGrpDispoFahrzeuge->setItemIndex(2);
        // No OnFilterRecord handler is set: the rows are limited when they are read, not filtered
        // one by one.
        QVERIFY(!dispo().OnFilterRecord);
        // Returns the vehicle numbers in the order met, one per run of equal numbers, together
        // with the row count; {"A-1"}, 150 means all 150 rows belong to A-1.
        const auto fahrzeuge = [&] {
            QStringList kfz;
            QString vorher;
            int n = 0;
            for (dispo().First(); !dispo().Eof(); dispo().Next(), ++n)
                if (const QString k = dispo().FieldByName("Kfznr")->AsString(); k != vorher)
                    kfz << (vorher = k);
            return std::pair{kfz, n};
        };
        QCOMPARE(dispo().RecordCount(), 150);
        QCOMPARE(fahrzeuge(), std::pair(QStringList{"A-1"}, 150));

        dm->TTblMain.SetFilter("KfzNr = 'B-2'");
        // The main window's filter-change handler is called by hand, and the page reads B-2's
        // bookings at once.
        fenster->TDBVexarionMainFilterChanged();
        QCOMPARE(dispo().RecordCount(), 150);
        QCOMPARE(fahrzeuge(), std::pair(QStringList{"B-2"}, 150));

        seite().RadioGrpDispoFahrzeuge->setItemIndex(1);
        // All vehicles reads every booking, 3 × 150 = 450, X-9's included.
        QCOMPARE(dispo().RecordCount(), 450);
        QVERIFY(!dispo().FieldValues());
    }

    // All vehicles' bookings are more than the time line shows at once: it
    // reads the days of its window only, and again when the window moves.
    void theTimeLineReadsOnlyTheDaysItShows()
    {
        // 600 days from 1 January 2023 for two vehicles, 1200 rows.
        const base::TDateTime ab = encodeDate(2023, 1, 1);
        jedenTag({"A-1", "B-2"}, ab, 600);
        starten();
        // One vehicle's 600 bookings: all on the line, as the view shows them.
        QCOMPARE(seite().DBChart1->bars().size(), 600);
        QCOMPARE(fensterTage(), QString());
        QVERIFY(seite().DBChart1->timeAutomatic());

        // The table is re-linked, scrolled and refreshed: the line is read once.
        const int lesungen = seite().ZeitleisteLesungen();
        seite().RadioGrpDispoFahrzeuge->setItemIndex(1);
        QCOMPARE(seite().ZeitleisteLesungen() - lesungen, 2); // the view's bookings, then its window
        QCOMPARE(dispo().RecordCount(), 1200);
        // The day of the marked booking, both vehicles.
        QCOMPARE(fensterTage(), QStringLiteral("01.01.2023-01.01.2023"));
        // The window is the day of the first row, so the axis spans just that one day.
        QCOMPARE(seite().DBChart1->timeMinimum(), ab);
        QCOMPARE(seite().DBChart1->timeMaximum(), ab + 1);
        QCOMPARE(balkenTage(), (QStringList{"A-1 01.01.", "B-2 01.01."}));
        // ZeitleisteGelesen is the number of rows the line read; the bound shows it did not read
        // all 1200.
        QVERIFY2(seite().ZeitleisteGelesen() <= 1001 + 2,
                 qPrintable(QString::number(seite().ZeitleisteGelesen())));

        // Scrolled by a day: the days now shown are read.
        seite().Button2Click();
        // Button2Click moves the window on by one day, and only that day's two bookings are read.
        QCOMPARE(fensterTage(), QStringLiteral("02.01.2023-02.01.2023"));
        QCOMPARE(seite().ZeitleisteGelesen(), 2);
        QCOMPARE(balkenTage(), (QStringList{"A-1 02.01.", "B-2 02.01."}));

        // A booking marked outside the window brings the window to it.
        dispo().Last();
        // Marking the last row, day 600 (22 August 2024), moves the window there.
        QCOMPARE(fensterTage(), base::de::formatDate(ab + 599) + "-" + base::de::formatDate(ab + 599));
        const QString letzter = base::toQDate(ab + 599).toString("dd.MM.");
        QCOMPARE(balkenTage(), (QStringList{"A-1 " + letzter, "B-2 " + letzter}));

        // A month of both: shown at once, on the month's axis.
        seite().CmbBoxDispositionJahr->setCurrentText("2023");
        seite().CmbBoxDispositionMonat->setCurrentText("Februar");
        seite().RadioGrpDispositionSicht->setItemIndex(2);
        QCOMPARE(fensterTage(), QString());
        // February 2023 has 28 days, so two vehicles give 56 bars, all shown without a window.
        QCOMPARE(seite().DBChart1->bars().size(), 56);
        QCOMPARE(seite().DBChart1->timeMinimum(), encodeDate(2023, 2, 1));

        // Back to all days.
        seite().RadioGrpDispositionSicht->setItemIndex(0);
        QCOMPARE(dispo().RecordCount(), 1200);
    }

    // The time line shows a booking as soon as it is saved and drops it as
    // soon as it is deleted.
    void aSavedOrDeletedBookingIsOnTheTimeLineAtOnce()
    {
        buchung("A-1", kHeute, kHeute, "eins");
        starten();
        QCOMPARE(balkenTage(), QStringList{"A-1 10.02."});
        // The period dialog is answered with 12 February, 9 to 11 o'clock, so the new booking's
        // bar starts on 12.02.
        fleet::testing::AufzeichnendeTerminDienste termine;
        termine.zeitraumAntwort = {kHeute + 2, kHeute + 2, encodeTime(9, 0), encodeTime(11, 0)};
        ui::testing::ScriptedMessages meldungen;
        seite().BtnDispoNeu->click();
        QCOMPARE(dispo().State(), dbe::TDataSetState::dsInsert);
        dispo().FieldByName("Tour")->SetAsString("zwei");
        seite().BtnDispoSpeichern->click();
        QCOMPARE(dispo().State(), dbe::TDataSetState::dsBrowse);
        QCOMPARE(balkenTage(), (QStringList{"A-1 10.02.", "A-1 12.02."}));

        // The deletion question is scripted to be answered with yes.
        meldungen.expectQuestion("Möchten Sie den markierten Dispositionsdatensatz wirklich löschen", true);
        QVERIFY(dispo().Locate("Tour", "eins"));
        seite().BtnDispoLoeschen->click();
        QVERIFY(meldungen.verifyDone());
        QCOMPARE(balkenTage(), QStringList{"A-1 12.02."});
    }

    // "Fahrzeug-Disposition: ..." names the vehicle whose bookings are listed.
    void theLabelNamesTheVehicleShown()
    {
        buchung("B-2", kHeute, kHeute, "b");
        starten();
        QLabel *beschriftung = seite().LblDispositionWelcheFahrzeuge;
        QCOMPARE(beschriftung->text(), QStringLiteral("Fahrzeug-Disposition: A-1"));
        // The main table lists A-1 and then B-2, as init wrote them; moving to B-2 lists its
        // bookings again and renames the label.
        dm->TTblMain.Next();
        QCOMPARE(sichtbar(), QStringList{"b"});
        QCOMPARE(beschriftung->text(), QStringLiteral("Fahrzeug-Disposition: B-2"));

        // Moved while another page is shown, then the page entered again.
        fenster->PageCtrlMain->setActivePage(fenster->TabStammDaten);
        // The vehicle changes while the dispatch page is hidden; the label is brought up to date
        // when the page is entered again through the change handler.
        fenster->PageCtrlMainChange();
        dm->TTblMain.First();
        fenster->PageCtrlMain->setActivePage(fenster->TabDispo);
        fenster->PageCtrlMainChange();
        QCOMPARE(beschriftung->text(), QStringLiteral("Fahrzeug-Disposition: A-1"));
    }

    // A new booking refused or ended by its rules is no fault: nothing is
    // traced; a real failure still is.
    void anAbortIsNoFaultToTrace()
    {
        buchung("A-1", kHeute, kHeute, "eins");
        starten();
        // Each case sets its conditions, clicks one button and checks the trace; the cases build
        // on each other, e.g. the third saves the insert that the second opened.
        fleet::testing::AufzeichnendeTerminDienste termine;
        termine.zeitraumAntwort = {kHeute + 2, kHeute + 2, encodeTime(9, 0), encodeTime(11, 0)};
        ui::testing::ScriptedMessages meldungen;
        Spur spur;
        struct Fall {
            const char *was;
            std::function<void()> vorher;
            QPushButton *knopf;
            QString spur;
        };
        const Fall faelle[] = {
            {"period dialog aborted", [&] { termine.zeitraumBestaetigen = false; }, seite().BtnDispoNeu, ""},
            {"new booking in insert", [&] { termine.zeitraumBestaetigen = true; }, seite().BtnDispoNeu, ""},
            {"save refused by the rules",
             [&] { dm->TTblDispoBeforePost = [](dbe::TDataSet &) { base::abortSilently(); }; },
             seite().BtnDispoSpeichern, ""},
            {"a failure",
             [&] {
                 // The insert left by the refused save is cancelled first, so the click starts a
                 // new insert and meets the throwing BeforeInsert.
                 dispo().Cancel();
                 dm->TTblDispoBeforeInsert = [](dbe::TDataSet &) { throw std::runtime_error("Platte voll"); };
             },
             seite().BtnDispoNeu, "übergangen: Platte voll"},
        };
        for (const Fall &f : faelle) {
            Spur::zeilen.clear();
            f.vorher();
            f.knopf->click();
            // An empty expectation requires no traced line at all; otherwise the trace must
            // contain the text.
            QVERIFY2(f.spur.isEmpty() ? Spur::zeilen.isEmpty() : Spur::zeilen.join("\n").contains(f.spur),
                     qPrintable(QString(f.was) + ": " + Spur::zeilen.join("\n")));
        }
        // After all cases the table is back in browse state.
        QCOMPARE(dispo().State(), dbe::TDataSetState::dsBrowse);
    }

    void theLastDayFollowsTheFirst()
    {
        starten();
        ui::testing::ScriptedMessages meldungen;
        // Day view: after a changed first day the handler moves the last day to it, and floor
        // drops any time part.
        seite().RadioGrpDispositionSicht->setItemIndex(1);
        seite().DateTimePckDisposition->setValue(encodeDate(2024, 2, 20));
        seite().DateTimePckDispositionChange(); // as the user's change
        QCOMPARE(std::floor(seite().DateTimePckDispositionBis->value()), encodeDate(2024, 2, 20));
        // The table filter then keeps only the bookings lying entirely within 20.02.2024.
        QVERIFY(dispo().Filter().contains("(DatumBis <=  '20.02.2024') and (DatumVon >= '20.02.2024')"));

        // A last day before the first is refused with a message on close-up and set back to the
        // first day.
        seite().DateTimePckDispositionBis->setValue(encodeDate(2024, 2, 18));
        meldungen.expectInformation("\"Tag Bis\" kann nicht kleiner sein als \"Tag Von\"");
        seite().DateTimePckDispositionBisCloseUp();
        QVERIFY(meldungen.verifyDone());
        QCOMPARE(std::floor(seite().DateTimePckDispositionBis->value()), encodeDate(2024, 2, 20));
        // No message is scripted for the second close-up, since the days are now in order.
        seite().DateTimePckDispositionBisCloseUp(); // in order now: silent
    }

    void theUtilisationLabel()
    {
        buchung("A-1", kHeute, kHeute, "tag", encodeTime(8, 0), encodeTime(16, 0));
        starten();
        // The unrestricted view shows "n.v."; the view of today, with one booking from 8:00 to
        // 16:00, shows 33%, a third of the day's hours.
        QCOMPARE(seite().LblAuslastung->text(), QStringLiteral("Auslastung (ca.): n.v.%"));
        seite().RadioGrpDispositionSicht->setItemIndex(4);
        QCOMPARE(seite().LblAuslastung->text(), QStringLiteral("Auslastung (ca.): 33%"));
    }

    void carryForwardAndNew()
    {
        starten();
        fleet::testing::AufzeichnendeTerminDienste termine;
        termine.zeitraumAntwort = {encodeDate(2024, 2, 12), encodeDate(2024, 2, 12), encodeTime(9, 0),
                                   encodeTime(11, 0)};
        ui::testing::ScriptedMessages meldungen;
        // With no booking to copy the button does nothing: there is no period dialog and no
        // insert.
        seite().BtnDispoKopieren->click();
        QVERIFY(termine.aufrufe.isEmpty());
        QCOMPARE(dispo().State(), dbe::TDataSetState::dsBrowse);
        // The window goes first, then the module, before starting again over a table holding one
        // booking.
        fenster.reset();
        dm.reset();

        buchung("A-1", kHeute, kHeute, "Nord-7");
        starten();
        // Copying asks for the period, offering the marked booking's first day, then opens an
        // insert with tour, remark and driver taken over and sets DispoFortschreiben.
        seite().BtnDispoKopieren->click();
        QCOMPARE(termine.aufrufe, QStringList{"DispoZeitraumErfragen"});
        QCOMPARE(termine.letzteVorgabe.DatumVon, kHeute);
        QCOMPARE(dispo().State(), dbe::TDataSetState::dsInsert);
        QCOMPARE(dispo().FieldByName("Tour")->AsString(), QStringLiteral("Nord-7"));
        QCOMPARE(dispo().FieldByName("Bemerkung1")->AsString(), QStringLiteral("Kühlware Nord-7"));
        QCOMPARE(dispo().FieldByName("FahrerName")->AsString(), QStringLiteral("Jürgen Weiß"));
        QVERIFY(fleet::DispoFortschreiben);
        // "&Löschen" while entering drops it without a question.
        seite().BtnDispoLoeschen->click();
        QCOMPARE(dispo().State(), dbe::TDataSetState::dsBrowse);

        // A plain new booking clears DispoFortschreiben and starts with an empty tour; the last
        // click drops it again.
        seite().BtnDispoNeu->click();
        QVERIFY(!fleet::DispoFortschreiben);
        QCOMPARE(dispo().FieldByName("Tour")->AsString(), QString());
        seite().BtnDispoLoeschen->click();
    }

    void aBookingBecomesATour()
    {
        buchung("A-1", kHeute, kHeute + 1, "Nord-7");
        starten();
        ui::testing::ScriptedMessages meldungen;
        Spur spur;
        QVERIFY(!seite().BtnInTourenKopieren->isHidden());
        const QString frage =
            "Möchten Sie den markierten Dispositionsdatensatz in die Fahrzeugtouren übernehmen";
        // The copy asks first and then reminds that the kilometre fields are set to zero.
        meldungen.expectQuestion(frage, true);
        meldungen.expectInformation(
            "Bitte vergessen Sie nicht, die Abfahrts- und Ankunftskilometerstände in den neuen "
            "Tourendatensätzen nachzutragen, da ansonsten keine kilometerbasierenden Auswertungen in der "
            "Monatsauswertung möglich sind. \rBei diesem Kopiervorgang werden die entsprechenden Felder in "
            "dem "
            "Tourendatensatz auf Null gesetzt");
        seite().BtnInTourenKopieren->click();
        QVERIFY(meldungen.verifyDone());
        // The new tour takes its tour, dates and remark from the booking; the kilometres are 0 and
        // Ertrag stays null.
        dbe::TTable &t = dm->TTblTouren;
        QCOMPARE(t.RecordCount(), 1);
        QCOMPARE(t.FieldByName("Tour")->AsString(), QStringLiteral("Nord-7"));
        QCOMPARE(t.FieldByName("Datum")->AsDateTime(), kHeute);
        QCOMPARE(t.FieldByName("DatumBis")->AsDateTime(), kHeute + 1);
        QCOMPARE(t.FieldByName("Bemerkungen")->AsString(), QStringLiteral("Kühlware Nord-7"));
        QCOMPARE(t.FieldByName("AbfahrtKm")->AsFloat(), 0.0);
        QCOMPARE(t.FieldByName("GefahrenKm")->AsFloat(), 0.0);
        QVERIFY(t.FieldByName("Ertrag")->IsNull());

        // Again: the tour is there already; no reminder a second time.
        meldungen.expectQuestion(frage, true);
        // The tour rules refuse the duplicate with an error, and a closing message follows.
        meldungen.expectError(
            "Ein Tourendatensatz mit den gleichen Schlüsseldaten ist schon vorhanden - Sie können nicht bei "
            "einem "
            "Fahrzeug zwei Touren mit gleichem DatumVon, DatumBis, Tour, FahrerName und Kostenstelle "
            "speichern - "
            "bitte ändern Sie eines der Felder, um die beiden Touren für das Programm zu unterscheiden oder "
            "klicken Sie auf die Löschen-Taste, um diesen Tourendatensatz zu verwerfen.");
        meldungen.expectInformation(
            "Der Kopiervorgang ist fehlgeschlagen, vermutlich ist dieser Dispositionsdatensatz schon in der "
            "Tourentabelle vorhanden oder die Tourentabelle wurde gerade von einem anderen Anwender "
            "gesperrt");
        seite().BtnInTourenKopieren->click();
        QCOMPARE(t.State(), dbe::TDataSetState::dsBrowse);
        // Renamed to Süd-1, the booking no longer has the stored tour's key, so the third copy
        // passes with just the question and no reminder.
        dispo().Edit();
        dispo().FieldByName("Tour")->SetAsString("Süd-1");
        dispo().Post();
        meldungen.expectQuestion(frage, true);
        seite().BtnInTourenKopieren->click();
        QVERIFY(meldungen.verifyDone());
        QCOMPARE(t.RecordCount(), 2);
        // The refusal by the tour rules was answered with messages; it is no fault to trace.
        QVERIFY2(Spur::zeilen.isEmpty(), qPrintable(Spur::zeilen.join('\n')));
    }

    void printingAndTheButtonsState()
    {
        starten();
        ui::testing::ScriptedMessages meldungen;
        // Without the report part the print buttons stay off.
        QVERIFY(!seite().BitBtnDispoDrucken->isEnabled());
        fleet::testing::AufzeichnendeReportDienste reports;
        seite().betreten();
        // With no booking, print and preview each answer with a message and call no report.
        meldungen.expectInformation("Zur Zeit sind keine Dispositionsdatensätze zu drucken");
        meldungen.expectInformation(
            "Zur Zeit sind keine Dispostionsdatensätze für die Druckvorschau verfügbar");
        seite().BitBtnDispoDrucken->click();
        seite().BitBtnDispoVorschau->click();
        QVERIFY(meldungen.verifyDone());
        // After a booking is written and the table refreshed, print and preview each call
        // PrintReport, with 1 and 2 as the second argument.
        buchung("A-1", kHeute, kHeute, "x");
        dispo().Refresh();
        seite().BitBtnDispoDrucken->click();
        seite().BitBtnDispoVorschau->click();
        QCOMPARE(reports.aufrufe, (QStringList{"PrintReport(13,1)", "PrintReport(13,2)"}));

        // Read-only mode turns off all five editing buttons, and leaving it turns copying on
        // again.
        fleet::NurLeseModusSetzen(true);
        for (QPushButton *k : {seite().BtnDispoNeu, seite().BtnDispoSpeichern, seite().BtnDispoLoeschen,
                               seite().BtnDispoKopieren, seite().BtnInTourenKopieren})
            QVERIFY2(!k->isEnabled(), qPrintable(k->objectName()));
        fleet::NurLeseModusSetzen(false);
        QVERIFY(seite().BtnDispoKopieren->isEnabled());
        // KnoepfeFreigeben switches the same editing buttons off and on by hand.
        seite().KnoepfeFreigeben(false);
        QVERIFY(!seite().BtnDispoNeu->isEnabled() && !seite().BtnDispoKopieren->isEnabled());
        seite().KnoepfeFreigeben(true);
        QVERIFY(seite().BtnDispoNeu->isEnabled());
    }

    void aBarClickSelectsItsBookingAndAFailedPostKeepsTheRow()
    {
        // Two bookings on one day; the earlier one, früh, is the first row.
        buchung("A-1", kHeute, kHeute, "früh", encodeTime(6, 0), encodeTime(8, 0));
        buchung("A-1", kHeute, kHeute, "spät", encodeTime(14, 30), encodeTime(18, 0));
        starten();
        QCOMPARE(dispo().FieldByName("Tour")->AsString(), QStringLiteral("früh"));
        const QList<ui::GanttChart::Bar> &balken = seite().DBChart1->bars();
        QCOMPARE(balken.size(), 2);
        QCOMPARE(balken.at(1).label, QStringLiteral("A-1"));
        // A left click on a bar marks the booking behind it; a right click leaves the marked row
        // alone.
        emit seite().DBChart1->barClicked(1, Qt::LeftButton);
        QCOMPARE(dispo().FieldByName("Tour")->AsString(), QStringLiteral("spät"));
        emit seite().DBChart1->barClicked(0, Qt::RightButton);
        QCOMPARE(dispo().FieldByName("Tour")->AsString(), QStringLiteral("spät"));

        // All vehicles: a bar of another vehicle at the same times marks that vehicle's booking.
        buchung("B-2", kHeute, kHeute, "anderes", encodeTime(6, 0), encodeTime(8, 0));
        // B-2's booking, written after starting, is read when all vehicles are chosen; its bar
        // comes third, after A-1's two.
        seite().RadioGrpDispoFahrzeuge->setItemIndex(1);
        QCOMPARE(seite().DBChart1->bars().at(2).label, QStringLiteral("B-2"));
        emit seite().DBChart1->barClicked(2, Qt::LeftButton);
        QCOMPARE(dispo().FieldByName("Tour")->AsString(), QStringLiteral("anderes"));
        seite().RadioGrpDispoFahrzeuge->setItemIndex(0);

        // Up with a post that fails: the key is swallowed.
        dispo().Edit();
        // A post that aborts keeps the table in edit; Key_Up, which would leave the row, is set to
        // 0 so the grid ignores it, while Key_Left passes through unchanged.
        dm->TTblDispoBeforePost = [](dbe::TDataSet &) { base::abortSilently(); };
        int taste = Qt::Key_Up;
        seite().DBGridDispoKeyDown(taste);
        QCOMPARE(taste, 0);
        QCOMPARE(dispo().State(), dbe::TDataSetState::dsEdit);
        taste = Qt::Key_Left;
        seite().DBGridDispoKeyDown(taste);
        QCOMPARE(taste, int(Qt::Key_Left));
        dispo().Cancel();

        // The key and the creator of a stored booking are not typed in the grid.
        const auto spalte = [this](const char *feld) {
            ui::DBGrid *g = seite().DBGridDispo;
            for (int i = 0; i < g->columnCount(); ++i)
                if (g->columnField(i) && g->columnField(i)->FieldName() == feld)
                    g->setSelectedIndex(i);
            return g->readOnly();
        };
        // In a stored booking the dates and the creator cannot be typed in the grid, while the
        // tour can.
        QVERIFY(spalte("DatumVon"));
        QVERIFY(spalte("AngelegtVon"));
        QVERIFY(!spalte("Tour"));
        QVERIFY(spalte("DatumBis"));
    }

    // Switching between one vehicle and all of them shows or hides the main window's header, and
    // the page takes the room: the time line is painted once, at its new size.
    void theTimeLineIsPaintedOncePerVehicleChoice()
    {
        // Six days around today for both vehicles; the window is shown and exposed before counting
        // begins, so its first paints are not counted.
        jedenTag({"A-1", "B-2"}, kHeute - 3, 6);
        starten();
        fenster->resize(1000, 700);
        fenster->show();
        QVERIFY(QTest::qWaitForWindowExposed(fenster.get()));
        // Counts the paint events reaching the chart and lets every event through.
        struct Maler : QObject {
            int bilder = 0;
            bool eventFilter(QObject *, QEvent *e) override
            {
                if (e->type() == QEvent::Paint)
                    ++bilder;
                return false;
            }
        } maler;
        seite().DBChart1->installEventFilter(&maler);
        // Each switch between one vehicle and all changes the chart's size as the header comes or
        // goes, and must cost exactly one paint.
        for (int wahl : {1, 0, 1}) {
            maler.bilder = 0;
            const QSize vorher = seite().DBChart1->size();
            seite().RadioGrpDispoFahrzeuge->setItemIndex(wahl);
            QTest::qWait(50);
            QVERIFY(seite().DBChart1->size() != vorher); // the header came or went
            QCOMPARE(maler.bilder, 1);
        }
    }
};

QTEST_MAIN(DispoSeiteTest)
#include "dispo_seite_test.moc"
