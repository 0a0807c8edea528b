// The monthly evaluation page through the main window over a real data module:
// what the labels, the warning, the colours and the pie show for a month, and
// the month and year lists as the user picks them.
#include <memory>

#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPieSeries>
#include <QTemporaryDir>
#include <QTest>

#include "DiagrammModul.h"
#include "base/DateTime.h"
#include "daten/Aliase.h"
#include "daten/DataModule1.h"
#include "daten/Einstellungswerte.h"
#include "formulare/HauptFormular.h"
#include "formulare/seiten/MonatsauswertungSeite.h"
#include "formulare/seiten/MonatsuebersichtSeite.h"
#include "kern_umgebung.h"
#include "ui/CheckBox.h"
#include "ui/Colors.h"
#include "ui/ComboBox.h"
#include "ui/PageControl.h"
#include "ui/testing/FakeServices.h"
#include "ui/testing/ScriptedMessages.h"
#include "unloadable_module.h"

using fleet::MonatsauswertungSeite;
using fleet::THauptFormular;

namespace {

// The widget's background is the platform colour, system colours resolved by its palette.
bool gefaerbt(const QWidget *w, ui::TColor c)
{
    // Only the Window role is compared, so this holds for widgets whose background comes from that
    // role; resolving the colour with the widget's own palette lets system colours such as BtnFace
    // match what that widget would show.
    return w->palette().color(QPalette::Window) == ui::toQColor(c, w->palette());
}

} // namespace

// Each test function gets a fresh environment from init, with its table rows already written; the
// data module and window are built only in starten, after those rows exist, and cleanup takes
// everything down again.
class MonatsauswertungSeiteTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<kerntest::Umgebung> umgebung;
    // Fixed at 15 April 2024 plus half a day, so the page's "today" is April 2024; the title check
    // and the second test's April start both depend on it.
    std::unique_ptr<ui::testing::FakeClock> uhr;
    // Owned here but also published through fleet::DataModule1, so cleanup clears the global
    // before the object goes.
    std::unique_ptr<fleet::TDataModule1> dm;
    std::unique_ptr<THauptFormular> fenster;

    // Appends a cost row for A-1 to KfzVar.db; the date string is parsed as dd.MM.yyyy for
    // BelegDatum and also used as BelegNummer. The second argument goes into the column named
    // Mwst, and the June row passes 0 there, which is the row the Juni step expects the km hint
    // for.
    void kosten(const char *datum, double stand, double preis)
    {
        kerntest::zeileAnfuegen(umgebung->session(), fleet::kAliasFuhrpark, "KfzVar.db",
                                {"KfzNr", "BelegDatum", "BelegNummer", "Mwst", "Benzin/Preis"},
                                {"A-1", QDate::fromString(QString::fromLatin1(datum), "dd.MM.yyyy"),
                                 QString::fromLatin1(datum), stand, preis});
    }
    // Appends a tour row for A-1 to KfzTour.db, reusing the date string as the tour name, so each
    // tour date must be unique.
    void tour(const char *datum, double km, double ertrag)
    {
        kerntest::zeileAnfuegen(umgebung->session(), fleet::kAliasFuhrpark, "KfzTour.db",
                                {"KfzNr", "Datum", "Tour", "GefahrenKm", "Ertrag"},
                                {"A-1", QDate::fromString(QString::fromLatin1(datum), "dd.MM.yyyy"),
                                 QString::fromLatin1(datum), km, ertrag});
    }
    // Valid only after starten has built the window.
    MonatsauswertungSeite &seite() { return fenster->Monatsauswertung(); }
    void starten()
    {
        // Each object is built and then published through its global before the next one is made,
        // so the window is created while DataModule1 already points at the data module.
        dm = std::make_unique<fleet::TDataModule1>(&umgebung->session());
        fleet::DataModule1 = dm.get();
        fenster = std::make_unique<THauptFormular>();
        fleet::HauptFormular = fenster.get();
        fenster->resize(900, 740);
        // Shown and exposed first, so that isVisible checks later on give real answers rather than
        // false for a never-shown window.
        fenster->show();
        QVERIFY(QTest::qWaitForWindowExposed(fenster.get()));
        // Puts the main table on A-1, the only vehicle in KfzStamm.
        dm->TTblMain.First();
        fenster->PageCtrlMain->setActivePage(fenster->TabMonatsAuswertung);
        // setActivePage alone does not run the page-change handler here, so it is called directly;
        // that call computes the month on entering the page.
        fenster->PageCtrlMainChange();
    }
    // The user opens a list and moves to the item with that text.
    void waehlen(ui::ComboBox *liste, const QString &text)
    {
        // Focus is needed so the key clicks below reach this list.
        liste->setFocus();
        const int ziel = liste->findText(text);
        // A missing text gives -1 and fails, with the text as the message.
        QVERIFY2(ziel >= 0, qPrintable(text));
        // Steps one item at a time with Up or Down, as a user would, so each item passed on the
        // way is selected in turn. Going from April to Juni selects Mai before Juni.
        while (liste->itemIndex() != ziel)
            QTest::keyClick(liste, liste->itemIndex() < ziel ? Qt::Key_Down : Qt::Key_Up);
    }

private slots:
    void init()
    {
        umgebung = std::make_unique<kerntest::Umgebung>();
        uhr = std::make_unique<ui::testing::FakeClock>(base::encodeDate(2024, 4, 15) + 0.5);
        // A yearly liability of 1200 is what each month shows as 100,00 (1200 / 12).
        kerntest::zeileAnfuegen(umgebung->session(), fleet::kAliasFuhrpark, "KfzStamm.db",
                                {"KfzNr", "HaftpflNettoBetrag"}, {"A-1", 1200.0});
        // The March reading gives April a value from before the month. April's cost-mode figure of
        // 300 equals 10500 minus 10200, and its two rows at 10 each give the 20,00 consumption.
        kosten("10.03.2024", 10200, 10);
        kosten("05.04.2024", 10500, 10);
        kosten("20.04.2024", 10350, 10);
        kosten("03.05.2024", 11000, 10);
        // Reading 0 in June is the case that raises the information box in the pick test.
        kosten("10.06.2024", 0, 5);
        // May has both costs and a tour (200 km, revenue 50). August has a tour without any cost
        // row.
        tour("03.05.2024", 200, 50);
        tour("05.08.2024", 120, 0);
    }
    void cleanup()
    {
        // One data row switches tours mode on, so it is reset here for the next test.
        fleet::TourenModus = false;
        // Globals are cleared before their objects are destroyed, and the window goes before the
        // data module, in reverse order of building.
        fleet::HauptFormular = nullptr;
        fenster.reset();
        fleet::DataModule1 = nullptr;
        dm.reset();
        uhr.reset();
        umgebung.reset();
    }

    void theMonthShowsItsFiguresWarningAndColours_data()
    {
        QTest::addColumn<bool>("touren");
        QTest::addColumn<QString>("monat");
        QTest::addColumn<QString>("km");
        QTest::addColumn<QString>("verbrauch");
        QTest::addColumn<QString>("warnung"); // start of the warning label; "" hidden
        QTest::addColumn<bool>("panelRot");
        QTest::addColumn<bool>("kmRot");
        QTest::addColumn<bool>("grafik");
        // Costs mode counts km from the readings (300) and shows no warning.
        QTest::newRow("Kosten im Monat") << false << "April"
                                         << "300"
                                         << "20,00"
                                         << "" << false << false << true;
        // January has no rows at all, so every figure is zero, panel and km are red, and no chart
        // is shown.
        QTest::newRow("keine Kosten")
            << false << "Januar"
            << "0"
            << "0,00"
            << "ACHTUNG:\nFür den auszuwertenen Monat sind keine Var. Kosten (und " << true << true << false;
        // Tours mode takes km only from tours: April has costs (20,00) but no tour, so km is 0 and
        // red while the panel stays normal.
        QTest::newRow("Touren: Kosten ohne Tour")
            << true << "April"
            << "0"
            << "20,00"
            << "ACHTUNG:\nFür den auszuwertenen Monat sind keine Touren" << false << true << true;
        QTest::newRow("Touren: weder noch")
            << true << "Juli"
            << "0"
            << "0,00"
            << "ACHTUNG:\nFür den auszuwertenen Monat sind sowohl keine Touren" << true << true << false;
        // The 120 km come from the August tour. With no cost row the panel turns red, but km does
        // not.
        QTest::newRow("Touren: Tour ohne Kosten")
            << true << "August"
            << "120"
            << "0,00"
            << "ACHTUNG:\nFür den auszuwertenen Monat sind keine Var. Kosten gespeichert." << true << false
            << false;
        QTest::newRow("Touren: Tour und Kosten") << true << "Mai"
                                                 << "200"
                                                 << "10,00"
                                                 << "" << false << false << true;
    }
    void theMonthShowsItsFiguresWarningAndColours()
    {
        QFETCH(bool, touren);
        QFETCH(QString, monat);
        QFETCH(QString, km);
        QFETCH(QString, verbrauch);
        QFETCH(QString, warnung);
        QFETCH(bool, panelRot);
        QFETCH(bool, kmRot);
        QFETCH(bool, grafik);
        // Set before starten, so the mode is in place before the window and page exist.
        fleet::TourenModus = touren;
        // Nothing is scripted, so verifyDone at the end confirms no message box was shown for the
        // month.
        ui::testing::ScriptedMessages meldungen;
        starten();
        waehlen(seite().CmbBoxMonatsauswertungMonat, monat);

        // The year in the title is 2024 because the fake clock's year is preselected.
        QCOMPARE(seite().LblFormularMonatsauswertung->text(),
                 "Fahrzeug-Monatsauswertung: " + monat + " 2024");
        QCOMPARE(seite().TLblSummeGefKmMonat->text(), km);
        QCOMPARE(seite().TLblVerbrauchKostenMonat->text(), verbrauch);
        QCOMPARE(seite().TLblHaftpflichtMonat->text(), QString("100,00"));
        // The warning is shown exactly when the data row gives a warning text.
        QCOMPARE(seite().LblWarnmeldung2->isHidden(), warnung.isEmpty());
        // The label breaks its lines where the text does, as a message box would.
        QVERIFY(!seite().LblWarnmeldung2->text().contains(QLatin1Char('\r')));
        if (!warnung.isEmpty())
            QVERIFY2(seite().LblWarnmeldung2->text().startsWith(warnung),
                     qPrintable(seite().LblWarnmeldung2->text()));
        QVERIFY(
            gefaerbt(seite().PanMonatsauswertungVarKosten, panelRot ? ui::color::Red : ui::color::BtnFace));
        QVERIFY(gefaerbt(seite().TLblSummeGefKmMonat, kmRot ? ui::color::Red : ui::color::Aqua));
        // The pie is shown only when the month has costs; when shown it must have at least one
        // slice.
        QCOMPARE(!seite().ChartMonatsauswertung->isHidden(), grafik);
        if (grafik)
            QVERIFY(qobject_cast<QPieSeries *>(seite().Series10)->count() > 0);
        // Revenue and surplus only in tours mode.
        QCOMPARE(seite().PanMonatsauswertungErtrag->isVisible(), touren);
        QCOMPARE(seite().PanMonatsauswertungUeberschuss->isVisible(), touren);
        if (touren && monat == "Mai") {
            // 50,00 is the May tour's revenue.
            QCOMPARE(seite().LblSummeErtragMonat->text(), QString("50,00"));
            QVERIFY(gefaerbt(seite().LblSummeErtragMonat, ui::color::Red));
            QVERIFY(gefaerbt(seite().LblSummeUeberschussMonat, ui::color::Red));
        }
        QVERIFY(meldungen.verifyDone());
    }

    void pickingMonthAndYearComputesAgainAndClearsTheLastWarning()
    {
        ui::testing::ScriptedMessages meldungen;
        // With no month picked yet, entering the page computes April 2024 from the fake clock.
        starten();
        // Entering the page computed the month of today.
        QCOMPARE(seite().CmbBoxMonatsauswertungMonat->text(), QString("April"));
        QCOMPARE(seite().CmbBoxMonatsauswertungJahr->text(), QString("2024"));
        QCOMPARE(seite().TLblSummeGefKmMonat->text(), QString("300"));

        // 2023 has no rows, so the warning appears, the chart hides and km drops to 0.
        waehlen(seite().CmbBoxMonatsauswertungJahr, "2023");
        QVERIFY(!seite().LblWarnmeldung2->isHidden());
        QVERIFY(seite().ChartMonatsauswertung->isHidden());
        QCOMPARE(seite().TLblSummeGefKmMonat->text(), QString("0"));

        // Returning to data must undo all of the previous state: warning hidden, colours back to
        // normal, chart shown.
        waehlen(seite().CmbBoxMonatsauswertungJahr, "2024");
        QVERIFY(seite().LblWarnmeldung2->isHidden());
        QVERIFY(gefaerbt(seite().PanMonatsauswertungVarKosten, ui::color::BtnFace));
        QVERIFY(gefaerbt(seite().TLblSummeGefKmMonat, ui::color::Aqua));
        QVERIFY(!seite().ChartMonatsauswertung->isHidden());
        QCOMPARE(seite().TLblSummeGefKmMonat->text(), QString("300"));

        // A month with a cost row without odometer reading: the hint as a box, no label.
        meldungen.expectInformation(
            "Da in dem auszuwertenen Monat Var. Kosten ohne Km-Stand vorhanden sind, können die für den "
            "gewählten Monat errechneten gefahrenen Kilometer verfälscht oder nicht vorhanden "
            "sein.\r\rHINWEIS: "
            "Wenn Sie für dieses Fahrzeug kilometerbasierende Auswertungen erwarten, überprüfen Sie die Var. "
            "Kosten für den in diesem Formular gewählten Monat daraufhin, ob versehentlich Km-Stände nicht "
            "eingegeben wurden.");
        // On the way from April this selects Mai and then Juni; only Juni has the zero reading, so
        // the box is expected once.
        waehlen(seite().CmbBoxMonatsauswertungMonat, "Juni");
        QVERIFY(meldungen.verifyDone());
        // The hint goes to the box only, so the label stays hidden.
        QVERIFY(seite().LblWarnmeldung2->isHidden());
        // The single June cost row at 5.
        QCOMPARE(seite().TLblVerbrauchKostenMonat->text(), QString("5,00"));
    }

    // Without the chart module (missing, or not a library) the pages say why
    // where the charts would be; the figures are computed all the same.
    void withoutTheChartModuleThePagesSayWhyAndWork_data() { testsupport::unloadableModuleCases(); }
    // Each case writes a file that cannot be loaded as the chart module.
    void withoutTheChartModuleThePagesSayWhyAndWork()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir ordner;
        // The file name is what the text at the end must quote.
        const QString datei = ordner.filePath(QStringLiteral("libkarvenfp_diagramme.so"));
        QVERIFY(testsupport::writeUnloadableModule(datei, content));
        // Points the chart loader at the broken file before the window is built.
        fleet::DiagrammModulPfadSetzen(datei);
        // The destructor restores the linked-in chart functions even when a QVERIFY returns early,
        // so later tests get charts again.
        struct Zurueck {
            ~Zurueck() { fleet::DiagrammeVerwenden(&karvenfp_diagramme_v1); }
        } zurueck;
        starten();
        // Figures are still computed without the module.
        QCOMPARE(seite().TLblSummeGefKmMonat->text(), QString("300"));
        // Neither the pie nor its series exist.
        QVERIFY(!seite().torte && !seite().Series10);
        // The chart slot holds a QLabel carrying the reason.
        auto *hinweis = qobject_cast<QLabel *>(seite().ChartMonatsauswertung);
        QVERIFY(hinweis && hinweis->isVisible());
        QCOMPARE(hinweis->text(),
                 "Die Diagrammfunktion ist nicht verfügbar: " + datei + " konnte nicht geladen werden.");
        // The window's component lookup by name finds no Series10 either.
        QCOMPARE(fenster->GemachteKomponente(QStringLiteral("Series10")), nullptr);

        // The overview page is entered the same way starten enters the evaluation page.
        fenster->PageCtrlMain->setActivePage(fenster->TabMonatsuebersicht);
        fenster->PageCtrlMainChange();
        fleet::MonatsuebersichtSeite &uebersicht = fenster->Monatsuebersicht();
        // The hint appears only once the chart is asked for, and its text is the same as on the
        // evaluation page.
        uebersicht.CheckBoxGrafik->setChecked(true);
        auto *hinweis2 = qobject_cast<QLabel *>(uebersicht.DBChartMonatsuebersicht);
        QVERIFY(hinweis2 && hinweis2->isVisible());
        QCOMPARE(hinweis2->text(), hinweis->text());
    }
};

// Supplies main, which runs every private slot test in order, with init and cleanup around each
// one.
QTEST_MAIN(MonatsauswertungSeiteTest)
#include "monatsauswertung_seite_test.moc"
