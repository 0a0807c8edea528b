// The fleet cost and the vehicle comparison forms offscreen, over a real data module.
#include <algorithm>

#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QSvgRenderer>
#include <QTest>
#include <QThread>
#include <QTimer>

#include "AufzeichnendeDienste.h"
#include "BalkenDiagramm.h"
#include "FensterAttrappe.h"
#include "base/Abort.h"
#include "base/GermanFormat.h"
#include "daten/Aliase.h"
#include "daten/Einstellungswerte.h"
#include "dbe/Field.h"
#include "formulare/AlleFahrzeugeFormular.h"
#include "formulare/AuswertungsBausteine.h"
#include "formulare/FuhrparkKostenFormular.h"
#include "formulare/HauptFormular.h"
#include "formulare/MonatsauswertungAlleFahrzeugeFormular.h"
#include "kern_umgebung.h"
#include "regeln/AuswertungFilter.h"
#include "regeln/FeldBezeichnungen.h"
#include "termin_umgebung.h"
#include "ui/DBGrid.h"
#include "ui/RadioGroup.h"
#include "ui/StartUp.h"
#include "ui/testing/ScriptedMessages.h"

namespace {

// The form's bar chart (the chart module's code is linked into the test).
fleet::TBalkenDiagramm *balken(fleet::TFuhrparkKostenFormular &form)
{
    // Null if the form's chart is not a TBalkenDiagramm; the tests dereference the result
    // directly.
    return dynamic_cast<fleet::TBalkenDiagramm *>(form.balken);
}

// The report catalogue as these forms see it: records the requests and
// whether the chart picture was there when report 8 was asked for.
class BerichtsAttrappe : public fleet::testing::AufzeichnendeReportDienste {
public:
    // Set on each PrintReport call: whether Fuhrpks~.wmf in the current directory then loads as an
    // SVG picture.
    bool bildDa = false;
    void PrintReport(int nummer, int modus) override
    {
        // Checked before the call is forwarded and recorded, so it tells whether the form wrote
        // the chart picture before asking for the report.
        bildDa = QSvgRenderer(QDir::current().filePath("Fuhrpks~.wmf")).isValid();
        AufzeichnendeReportDienste::PrintReport(nummer, modus);
    }
};

} // namespace

// Each test slot gets a fresh TerminUmgebung from init. cleanup drops it together with the global
// filter and tours settings, so no test sees another test's data or globals.
class AuswertungFormularTest : public QObject {
    Q_OBJECT

    std::unique_ptr<termintest::TerminUmgebung> u;

    // One master row per vehicle; Info and Kostenstelle are the same for all, and only the number,
    // group and pollutant value differ.
    void fahrzeug(const QString &nr, const QString &gruppe, double schadstoff)
    {
        kerntest::zeileAnfuegen(u->session(), fleet::kAliasFuhrpark, "KfzStamm.db",
                                {"KfzNr", "Info", "Gruppe", "Kostenstelle", "Schadstoff"},
                                {nr, "Sprinter Kühltransport", gruppe, "Vertrieb Süd", schadstoff});
    }
    // One month row of 2024, with GesamtKosten = reparatur + verbrauch + 500 and litres =
    // verbrauch / 1.8. Example: vehicle 0 in January has km 1840 and costs 0 + 410 + 500 = 910.
    void monat(const QString &nr, int monat, double km, double reparatur, double verbrauch, double ertrag)
    {
        kerntest::zeileAnfuegen(u->session(), fleet::kAliasFuhrpark, "KfzMonat.DB",
                                {"KfzNr", "AuswJahr", "AuswMonatNum", "AuswMonatText", "GefKilometer",
                                 "GesamtKosten", "ReparaturKosten", "VerbrauchKosten", "VerbrauchLiter",
                                 "Ertrag"},
                                {nr, "2024", monat, base::de::monthName(monat), km,
                                 reparatur + verbrauch + 500, reparatur, verbrauch, verbrauch / 1.8, ertrag});
    }

private slots:
    // Set up once for all slots; the expected texts are German (März, decimal commas).
    void initTestCase() { ui::startGerman(); }
    void init()
    {
        u = std::make_unique<termintest::TerminUmgebung>();
        fleet::FeldBezeichnungen.setzen("NameSonstigeKosten", "Maut");
        fleet::FeldBezeichnungen.setzen("NameSonstige2Kosten", "Parken");
        fleet::FeldBezeichnungen.setzen("NameSonstige3Kosten", "Versicherung");
        fleet::FeldBezeichnungen.setzen("NameSonstige4Kosten", "Leasing");
        fleet::FeldBezeichnungen.setzen("NameSchadstoff", "CO2");
        // The forms' current period is March 2024, the last month with data.
        fleet::HeuteJahrText = "2024";
        fleet::HeuteMonat = 3;
        // Groups cycle by i % 3, which gives 8 Kühlung and 4 Pritsche vehicles.
        const char *gruppen[] = {"Kühlung", "Pritsche", "Kühlung"};
        for (int i = 0; i < 12; ++i) {
            // Numbers run M-KV 100, 117, 134 … M-KV 287, each 17 apart.
            const QString nr = QStringLiteral("M-KV %1").arg(100 + i * 17);
            fahrzeug(nr, QString::fromUtf8(gruppen[i % 3]), 150 + i * 10);
            for (int m = 1; m <= 3; ++m)
                monat(nr, m, 1800 + i * 230 + m * 40, 120.5 * (i % 4), 410 + i * 35.25, 2500 + i * 100);
        }
        // The main table is refreshed so it sees the rows just appended.
        u->dm().TTblMain.Refresh();
    }
    void cleanup()
    {
        // These globals outlive the form and the environment, so they are reset here.
        fleet::TourenModus = false;
        fleet::AuswertungFilterName.clear();
        fleet::AuswertungFilterWert.clear();
        u.reset();
    }

    void fleetCostsShowPeriodTotalsChartAndFilter()
    {
        ui::testing::ScriptedMessages meldungen;
        BerichtsAttrappe berichte;
        testsupport::TempDir programm;
        const QString vorher = QDir::currentPath();
        // A temporary current directory receives the chart picture the form writes for report 8;
        // the old directory is restored at the end.
        QDir::setCurrent(QString::fromStdString(programm.path().string()));
        fleet::TFuhrparkKostenFormular form;
        // Outside tours mode the revenue column stays hidden, and its total reads n. V.
        QVERIFY(!u->dm().TTblFuhrparkKosten.FieldByName("Ertrag")->Visible());
        fleet::AuswertungFilterName = "Gruppe";
        fleet::AuswertungFilterWert = "Kühlung";
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QCOMPARE(form.LblFilter->text(), QString("Gruppe = Kühlung"));
        QCOMPARE(form.LblAuswertungszeitraum->text(), QString("Auswertungszeitraum: Alle Daten"));
        QVERIFY(!form.ComboBoxJahr->isEnabled() && !form.CmbBoxMonat->isEnabled());
        // All data is the start view, with one cost row per vehicle.
        QCOMPARE(u->dm().TTblFuhrparkKosten.RecordCount(), 12);
        QCOMPARE(form.LblSummeFuhrparkErtrag->text(), QString("n. V.  "));
        QCOMPARE(form.LblFuhrparkSchadstoff->text(), QString("CO2/Gef.Km.(kg)"));
        QCOMPARE(form.LblSonstige4KostenName->text(), QString("Leasing"));
        QCOMPARE(balken(form)->marken().size(), 12);
        // One bar a vehicle, of its total costs, in the rows' order.
        QList<double> gesamt;
        dbe::TTable &ergebnis = u->dm().TTblFuhrparkKosten;
        for (ergebnis.First(); !ergebnis.Eof(); ergebnis.Next())
            gesamt << ergebnis.FieldByName("GesamtKosten")->AsFloat();
        QCOMPARE(balken(form)->werte(), gesamt);
        ergebnis.First();
        // The first mark is the vehicle number, followed by its share and a percent sign.
        QVERIFY(balken(form)->marken()[0].startsWith("M-KV 100 "));
        QVERIFY(balken(form)->marken()[0].endsWith(" %"));
        QCOMPARE(balken(form)->titel(), QString("Gesamt"));
        // Totals as the rows add up: money with two decimals, km without.
        double km = 0;
        // For each vehicle the three months add up to 3 × (1800 + i·230) + 40 + 80 + 120; over all
        // twelve vehicles that is 113220, shown without decimals.
        for (int i = 0; i < 12; ++i)
            km += 3 * (1800 + i * 230) + 240;
        QCOMPARE(form.LBLSummeFuhrparkGefKm->text(), base::de::formatFixed(km, 0));

        // The month March: one monthly row per vehicle.
        form.RadioGrpSicht->setItemIndex(2);
        QCOMPARE(form.LblAuswertungszeitraum->text(), QString("Auswertungszeitraum: Monat März 2024"));
        QVERIFY(form.ComboBoxJahr->isEnabled() && form.CmbBoxMonat->isEnabled());
        km = 0;
        // March only: 1800 + i·230 + 120 per vehicle, 38220 in all.
        for (int i = 0; i < 12; ++i)
            km += 1800 + i * 230 + 120;
        QCOMPARE(form.LBLSummeFuhrparkGefKm->text(), base::de::formatFixed(km, 0));
        // The month run does not leave the month table filtered.
        QVERIFY(!u->dm().TTblMonatKosten.Filtered());

        // A column right of the cost centre feeds the chart; one left of it does not.
        form.DBGridFuhrpark->setSelectedIndex(2);
        QCOMPARE(balken(form)->titel(), QString("Gesamt"));
        form.DBGridFuhrpark->setSelectedIndex(6);
        QCOMPARE(balken(form)->titel(), QString("Reparatur"));
        // With KARVENFP_BILDER set, a screenshot is saved there after a short wait for painting.
        if (qEnvironmentVariableIsSet("KARVENFP_BILDER")) {
            QTest::qWait(100);
            form.grab().save(qEnvironmentVariable("KARVENFP_BILDER") + "/fuhrpark_kosten.png");
        }

        // The preview asks for report 8 in mode 2, and the picture already exists by then.
        form.TBitBtnDurchschnittVorschau->click();
        QCOMPARE(berichte.aufrufe, QStringList({"PrintReport(8,2)"}));
        QVERIFY(berichte.bildDa);
        QDir::setCurrent(vorher);
    }

    // Opened, and run again for another period, the form paints grid and chart once each, with the
    // results in: not before they come, nor again after the window's activation and focus.
    void fleetCostsPaintGridAndChartOncePerRun()
    {
        // Counts Paint events and lets every event pass through.
        struct Zaehler : QObject {
            int bilder = 0;
            bool eventFilter(QObject *, QEvent *e) override
            {
                bilder += e->type() == QEvent::Paint;
                return false;
            }
        } raster, diagramm;
        fleet::TFuhrparkKostenFormular form;
        // Paint events go to the viewports, so the filters are installed there.
        form.DBGridFuhrpark->viewport()->installEventFilter(&raster);
        balken(form)->viewport()->installEventFilter(&diagramm);
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // A pause so that any late repaints would also be counted.
        QTest::qWait(100);
        QCOMPARE(u->dm().TTblFuhrparkKosten.RecordCount(), 12);
        // Exactly one paint each for the run made on opening.
        QCOMPARE(raster.bilder, 1);
        QCOMPARE(diagramm.bilder, 1);
        form.RadioGrpSicht->setItemIndex(2);
        QTest::qWait(100);
        // The month run adds one paint each, not one per step.
        QCOMPARE(raster.bilder, 2);
        QCOMPARE(diagramm.bilder, 2);
        QVERIFY(form.DBGridFuhrpark->isVisible() && form.DBChartFuhrpark->isVisible());
        // Updates are enabled again once the run is done.
        QVERIFY(form.updatesEnabled());
    }

    // Each mark: the bar's name and its share of the amounts' total, rounded half away from zero;
    // new data make new marks.
    void aChartsMarksShowEachBarsShareOfTheTotal()
    {
        fleet::TBalkenDiagramm diagramm;
        diagramm.resize(500, 400);
        // Shares are taken of the amounts' magnitudes: 50 + 25 + 12.5 + 12.5 = 100, so B shows 25
        // % and 12.5 rounds up to 13 %.
        diagramm.setDaten({"A", "B", "C", "D"}, {50, -25, 12.5, 12.5});
        diagramm.show();
        QVERIFY(QTest::qWaitForWindowExposed(&diagramm));
        const QStringList erwartet{"A 50 %", "B 25 %", "C 13 %", "D 13 %"};
        QCOMPARE(diagramm.marken(), erwartet);
        QCOMPARE(diagramm.sichtbareMarken(), erwartet);
        // All-zero amounts make every share 0 %.
        diagramm.setDaten({"X", "Y"}, {0, 0});
        QCOMPARE(diagramm.marken(), QStringList({"X 0 %", "Y 0 %"}));
        // 1 of 3 is 33.3, shown as 33 %; 2 of 3 is 66.7, shown as 67 %.
        diagramm.setDaten({"X", "Y"}, {1, 2});
        QCOMPARE(diagramm.marken(), QStringList({"X 33 %", "Y 67 %"}));
    }

    // Many more bars than the chart is wide: one bar each, and only as many
    // names and marks as fit side by side; zoomed in, every bar is named.
    void aChartOfManyBarsNamesOnlyWhatFits()
    {
        fleet::TBalkenDiagramm diagramm;
        diagramm.resize(500, 400);
        QStringList namen;
        QList<double> werte;
        // Names run K-00000 … K-01999, zero-padded to five digits, and values cycle from 100 to
        // 136.
        for (int i = 0; i < 2000; ++i) {
            namen << QStringLiteral("K-%1").arg(i, 5, 10, QLatin1Char('0'));
            werte << 100 + i % 37;
        }
        diagramm.setDaten(namen, werte);
        diagramm.show();
        QVERIFY(QTest::qWaitForWindowExposed(&diagramm));
        QCOMPARE(diagramm.werte(), werte);
        QCOMPARE(diagramm.marken().size(), 2000);

        // The plot width and the font's line height bound how many names fit side by side.
        const double breite = diagramm.chart()->plotArea().width();
        const double zeile = QFontMetricsF(diagramm.chart()->font()).height();
        const QStringList namenGezeigt = diagramm.sichtbareNamen();
        QVERIFY(!namenGezeigt.isEmpty());
        // At most one line height of slack is allowed: n names of height h need n·h ≤ width + h.
        QVERIFY2(namenGezeigt.size() * zeile <= breite + zeile,
                 qPrintable(QStringLiteral("%1 names in %2 px").arg(namenGezeigt.size()).arg(breite)));
        QCOMPARE(diagramm.sichtbareMarken().size(), namenGezeigt.size());
        // Evenly spaced from the first bar on.
        const int schritt = namenGezeigt.size() > 1 ? namen.indexOf(namenGezeigt[1]) : 1;
        QVERIFY(schritt > 1);
        for (int k = 0; k < namenGezeigt.size(); ++k)
            QCOMPARE(namenGezeigt[k], namen[k * schritt]);

        // Ten bars in view: each named and marked.
        QChart *chart = diagramm.chart();
        // Bar i sits at x = i, so the span from 99.5 to 109.5 takes in bars 100 to 109.
        const QPointF von = chart->mapToPosition(QPointF(99.5, 0), chart->series().value(0));
        const QPointF bis = chart->mapToPosition(QPointF(109.5, 0), chart->series().value(0));
        chart->zoomIn(
            QRectF(von.x(), chart->plotArea().top(), bis.x() - von.x(), chart->plotArea().height()));
        QCOMPARE(diagramm.sichtbareNamen(), namen.mid(100, 10));
        QCOMPARE(diagramm.sichtbareMarken().size(), 10);
        if (qEnvironmentVariableIsSet("KARVENFP_BILDER"))
            diagramm.grab().save(qEnvironmentVariable("KARVENFP_BILDER") + "/balken_gezoomt.png");
        // Resetting the zoom brings back the names shown before.
        diagramm.zoomZuruecksetzen();
        QCOMPARE(diagramm.sichtbareNamen(), namenGezeigt);
        if (qEnvironmentVariableIsSet("KARVENFP_BILDER"))
            diagramm.grab().save(qEnvironmentVariable("KARVENFP_BILDER") + "/balken_alle.png");
    }

    // A run's step: a short run is not held up; once it has taken a while,
    // Escape waiting in the input ends it quietly, other keys do not.
    void aLongRunEndsQuietlyOnEscape()
    {
        QProgressBar balken;
        balken.setRange(0, 100);
        balken.setValue(0);
        balken.show();
        // Each call of the step function moves the bar by one before it looks at the input.
        const std::function<void()> schritt = fleet::FortschrittSchritt(&balken);
        const auto taste = [&balken](Qt::Key k) {
            QCoreApplication::postEvent(&balken, new QKeyEvent(QEvent::KeyPress, k, Qt::NoModifier));
        };
        // Escape is queued before the first step, but a run this short does not look at the input
        // yet.
        taste(Qt::Key_Escape);
        schritt();
        QCOMPARE(balken.value(), 1);
        // After 300 ms the step reads the input, finds Escape and throws SilentAbort, yet the bar
        // has still moved to 2.
        QThread::msleep(300);
        QVERIFY_THROWS_EXCEPTION(base::SilentAbort, schritt());
        QCOMPARE(balken.value(), 2);
        // A queued A key does not end the run, and the step goes on to 3.
        taste(Qt::Key_A);
        QThread::msleep(150);
        schritt();
        QCOMPARE(balken.value(), 3);
    }

    void fleetCostsShowRevenueInToursMode()
    {
        ui::testing::ScriptedMessages meldungen;
        // Set before the form is built; with it set, the revenue column is visible.
        fleet::TourenModus = true;
        fleet::TFuhrparkKostenFormular form;
        QVERIFY(u->dm().TTblFuhrparkKosten.FieldByName("Ertrag")->Visible());
        // Called directly, without showing the form.
        form.FuhrparkKostenBerechnen();
        double ertrag = 0;
        // Revenue per vehicle is 3 × (2500 + i·100), which makes 109800 in all, shown with two
        // decimals.
        for (int i = 0; i < 12; ++i)
            ertrag += 3 * (2500 + i * 100);
        QCOMPARE(form.LblSummeFuhrparkErtrag->text(), base::de::formatFixed(ertrag, 2));
    }

    void comparisonSortsPrintsAndNamesTheFilter()
    {
        ui::testing::ScriptedMessages meldungen;
        fleet::testing::AufzeichnendeReportDienste berichte;
        fleet::TAlleFahrzeugeFormular form;
        fleet::AuswertungFilterName = "Gruppe";
        fleet::AuswertungFilterWert = "Kühlung";
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // The status bar names the filter that was set before the form was shown.
        QCOMPARE(form.StatusBarFahrzeugvergleich->currentMessage(), QString("Gruppe = Kühlung"));
        QCOMPARE(u->dm().TTblAlleFahrzeuge.RecordCount(), 12);
        QCOMPARE(form.TComboBoxSort->currentText(), QString("Kfz.-Nummer"));
        // Item 4 sorts by the litres column DVerbrauchLiter; the change handler is called
        // explicitly to apply it.
        form.TComboBoxSort->setCurrentIndex(4);
        form.TComboBoxSortChange();
        QCOMPARE(u->dm().TTblAlleFahrzeuge.IndexFieldNames(), QString("DVerbrauchLiter"));
        if (qEnvironmentVariableIsSet("KARVENFP_BILDER"))
            form.grab().save(qEnvironmentVariable("KARVENFP_BILDER") + "/fahrzeugvergleich.png");
        // Printing asks for report 5 in mode 1.
        form.TBitBtnAlleFahrzeugeAuswertungDrucken->click();
        QCOMPARE(berichte.aufrufe, QStringList({"PrintReport(5,1)"}));
    }

    // The bar counts the vehicles while the comparison is built (drawn at the
    // first vehicle, then now and then, never back) and goes only when the run
    // ends, also when Escape ends it part way.
    void comparisonShowsItsProgressToTheEndAndEndsOnEscape()
    {
        ui::testing::ScriptedMessages meldungen;
        fleet::TAlleFahrzeugeFormular form;
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form)); // its own run at activation is over
        dbe::TTable &vergleich = u->dm().TTblAlleFahrzeuge;
        const int fahrzeuge = u->dm().TTblMain.RecordCount();
        QVERIFY(fahrzeuge > 5);
        QList<int> stand;
        int abbrechenBei = 0;
        // Each row the comparison posts records where the bar stands. At post number abbrechenBei
        // a SilentAbort ends the run; with abbrechenBei 0 this never happens, since the count
        // starts at 1.
        vergleich.BeforePost = [&](dbe::TDataSet &) {
            QVERIFY(form.ProgBarFahrzeugvergleich->isVisible());
            QCOMPARE(form.ProgBarFahrzeugvergleich->maximum(), fahrzeuge);
            stand << form.ProgBarFahrzeugvergleich->value();
            if (stand.size() == abbrechenBei)
                throw base::SilentAbort();
        };
        form.FormActivate();
        // There is one post per vehicle: the bar is at 1 for the first, never goes back, never
        // passes the vehicle count, and is hidden afterwards.
        QCOMPARE(stand.size(), fahrzeuge);
        QCOMPARE(stand.first(), 1);
        QVERIFY(std::is_sorted(stand.begin(), stand.end()));
        QVERIFY(stand.last() <= fahrzeuge);
        QVERIFY(!form.ProgBarFahrzeugvergleich->isVisible());

        stand.clear();
        abbrechenBei = 5;
        // This run is ended at the fifth post.
        form.FormActivate();
        vergleich.BeforePost = nullptr;
        QCOMPARE(form.StatusBarFahrzeugvergleich->currentMessage(), QString("Berechnung abgebrochen"));
        QVERIFY(!form.ProgBarFahrzeugvergleich->isVisible());
        // The table is open again and still holds the full rows of the previous run.
        QVERIFY(vergleich.Active());
        QCOMPARE(vergleich.RecordCount(), fahrzeuge); // the rows of the run before, not a part
    }

    void anEmptyOrUnbuildableComparisonStartsNoReport()
    {
        ui::testing::ScriptedMessages meldungen;
        fleet::testing::AufzeichnendeReportDienste berichte;
        fleet::TAlleFahrzeugeFormular form;
        // A filter that no vehicle matches leaves the comparison empty.
        u->dm().TTblMain.SetFilter("Gruppe = 'Keine'");
        u->dm().TTblMain.SetFiltered(true);
        form.FormActivate();
        QCOMPARE(form.StatusBarFahrzeugvergleich->currentMessage(), QString());
        const QString leer =
            "Es sind noch keine Fahrzeuge in der Tabelle - legen Sie zunächst Fahrzeuge an und "
            "speichern Sie deren Monatsauswertungen";
        // Both buttons answer the empty table with the same information and start no report.
        meldungen.expectInformation(leer).expectInformation(leer);
        form.TBitBtnAlleFahrzeugeAuswertungDrucken->click();
        form.TBitBtnDurchschnittVorschau->click();
        QVERIFY(berichte.aufrufe.isEmpty());

        // With the table closed and a second workstation holding KfzVergl.db open, the activation
        // cannot delete it and reports the error.
        u->dm().TTblAlleFahrzeuge.Close();
        kerntest::ZweiterArbeitsplatz anderer("offen", fleet::kAliasFuhrparkPriv, "KfzVergl.db");
        QVERIFY(anderer.bereit());
        meldungen.expectError("Fehler beim Löschen der Fahrzeugvergleichs-Tabelle");
        form.FormActivate();
        QVERIFY(meldungen.verifyDone());
    }

    void allVehiclesOfAMonthWithoutCostsAreRedAndWarned()
    {
        ui::testing::ScriptedMessages meldungen;
        fleet::testing::AufzeichnendeReportDienste berichte;
        fleet::TMonatsauswertungAlleFahrzeugeFormular form;
        form.show();
        form.FormActivate();
        // Before any calculation, the preview only shows information and prints nothing.
        meldungen.expectInformation("Sie haben noch keine Monatsauswertungen ermittelt");
        form.TBitBtnMonatsauswertungAlleFahrzeugeVorschau->click();
        QVERIFY(berichte.aufrufe.isEmpty());
        // No period before any run.
        QCOMPARE(form.LblAuswertungszeitraum->text(), QString("Auswertungszeitraum: –"));

        form.CmbBoxMonatsauswertungAFJahr->setCurrentText("2024");
        // Index 3 is April, a month without data, so the run warns that no vehicle has km or
        // costs.
        form.CmbBoxMonatsauswertungAFMonat->setCurrentIndex(3);
        meldungen.expectWarning("Für diesen Monat konnten bei keinem Fahrzeug gefahrene Kilometer noch var. "
                                "Kosten ermittelt werden - bitte überprüfen und ändern Sie gegebenenfalls "
                                "Auswertungsmonat und Auswertungsjahr..");
        // The grid's columns while the rows are written: titled, the hidden ones hidden.
        QStringList spaltenWaehrenddessen;
        // Takes the grid's column titles only once, at the first post, to see them as they stand
        // during the run.
        form.TblMonatsauswertungAF.BeforePost = [&](dbe::TDataSet &) {
            if (!spaltenWaehrenddessen.isEmpty())
                return;
            for (int i = 0; i < form.DBGridMonatsauswertungAF->columnCount(); ++i)
                spaltenWaehrenddessen << form.DBGridMonatsauswertungAF->columnTitle(i);
        };
        form.TBtnMonatsauswertungBerechnen->click();
        form.TblMonatsauswertungAF.BeforePost = nullptr;
        QVERIFY(meldungen.verifyDone());
        QCOMPARE(spaltenWaehrenddessen.value(0), QString("Kennzeichen"));
        QCOMPARE(spaltenWaehrenddessen.value(1), QString("Gef. Km."));
        for (const char *versteckt : {"AuswJahr", "AuswMonatNum", "AuswMonatText", "Ertrag"})
            QVERIFY2(!spaltenWaehrenddessen.contains(versteckt), versteckt);
        // There is still one row per vehicle, each with zero km.
        QCOMPARE(form.TblMonatsauswertungAF.RecordCount(), 12);
        QCOMPARE(form.LblAuswertungszeitraum->text(), QString("Auswertungszeitraum: April 2024"));
        QCOMPARE(form.LblKfzInfo->text(), QString("Info: Sprinter Kühltransport"));
        QCOMPARE(form.LblKfzGruppe->text(), QString("Gruppe: Kühlung"));
        QCOMPARE(form.LBLSummeGefKm->text(), QString("0"));
        // Rows 1 to 11 are styled as the grid would style them, and the km cell of each must be
        // red.
        for (int zeile = 1; zeile < 12; ++zeile) {
            ui::DBGrid::CellStyle zelle;
            zelle.row = zeile;
            zelle.column = 1;
            form.DBGridMonatsauswertungAF->styleCell(zelle);
            QCOMPARE(zelle.background, QColor(Qt::red));
        }
        QVERIFY(!form.DBGridMonatsauswertungAF->dataSource()->DataSet()->FieldByName("AuswJahr")->Visible());
        if (qEnvironmentVariableIsSet("KARVENFP_BILDER"))
            form.grab().save(qEnvironmentVariable("KARVENFP_BILDER") + "/monatsauswertung_alle.png");
        // Printing asks for report 19 in mode 1.
        form.TBitBtnMonatsauswertungAlleFahrzeugeDrucken->click();
        QCOMPARE(berichte.aufrufe, QStringList({"PrintReport(19,1)"}));
    }

    // The bar shows, painted, before the run touches the table. Escape while the rows are written
    // ends the run: the table, totals and print are those of the run before, the label says the run
    // was ended, no warning.
    void allVehiclesEndedByEscapeKeepTheRunBefore()
    {
        ui::testing::ScriptedMessages meldungen;
        fleet::testing::AufzeichnendeReportDienste berichte;
        fleet::TMonatsauswertungAlleFahrzeugeFormular form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.FormActivate();
        const QString warnung = "Für diesen Monat konnten bei keinem Fahrzeug gefahrene Kilometer noch var. "
                                "Kosten ermittelt werden - bitte überprüfen und ändern Sie gegebenenfalls "
                                "Auswertungsmonat und Auswertungsjahr..";
        form.CmbBoxMonatsauswertungAFJahr->setCurrentText("2024");
        form.CmbBoxMonatsauswertungAFMonat->setCurrentIndex(3);
        // Counts the progress bar's paint events.
        struct Bilder : QObject {
            int n = 0;
            bool eventFilter(QObject *, QEvent *e) override
            {
                n += e->type() == QEvent::Paint;
                return false;
            }
        } bilder;
        form.ProgBarMonatsauswertung->installEventFilter(&bilder);
        int zeilen = 0, bilderVorDemLeeren = -1;
        // The first thing the run does to the table is to empty it: the bar is painted by then.
        form.TblMonatsauswertungAF.BeforeClose = [&](dbe::TDataSet &) {
            // Only the first close is counted; later closes leave the figure as it was taken.
            if (bilderVorDemLeeren < 0)
                bilderVorDemLeeren = bilder.n;
        };
        const auto taste = [&form] {
            QCoreApplication::postEvent(&form,
                                        new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        };
        int escapeBei = 0;
        // Counts posted rows and queues Escape at row escapeBei; with escapeBei 0 nothing is
        // queued, since the count starts at 1.
        form.TblMonatsauswertungAF.BeforePost = [&](dbe::TDataSet &) {
            if (++zeilen == escapeBei) {
                taste();
                QThread::msleep(300); // the run looks at the input a quarter of a second on
            }
        };
        meldungen.expectWarning(warnung);
        form.TBtnMonatsauswertungBerechnen->click();
        // Delivers whatever is still queued after the run.
        QCoreApplication::processEvents();
        QVERIFY(meldungen.verifyDone());
        QVERIFY(form.isVisible());
        form.TblMonatsauswertungAF.BeforeClose = nullptr;
        // A positive count means the bar was painted before the table was first closed.
        QVERIFY(bilderVorDemLeeren > 0);
        QCOMPARE(form.TblMonatsauswertungAF.RecordCount(), 12);
        QCOMPARE(form.LblAuswertungszeitraum->text(), QString("Auswertungszeitraum: April 2024"));

        // March, ended after its fifth row.
        const QString kmVorher = form.LBLSummeGefKm->text(), gesamtVorher = form.LblSummeGesamtkosten->text();
        zeilen = 0;
        escapeBei = 5;
        form.CmbBoxMonatsauswertungAFMonat->setCurrentIndex(2);
        form.TBtnMonatsauswertungBerechnen->click();
        QCoreApplication::processEvents();
        form.TblMonatsauswertungAF.BeforePost = nullptr;
        QVERIFY(meldungen.verifyDone());
        // The run ended at or after the fifth row but before the twelfth.
        QVERIFY(zeilen >= 5 && zeilen < 12);
        QVERIFY(form.isVisible());
        QVERIFY(!form.ProgBarMonatsauswertung->isVisible());
        QCOMPARE(form.LblAuswertungszeitraum->text(), QString("Berechnung abgebrochen"));
        // The month choice goes back to April, the month of the rows that were kept.
        QCOMPARE(form.CmbBoxMonatsauswertungAFMonat->currentText(), QString("April"));
        if (qEnvironmentVariableIsSet("KARVENFP_BILDER"))
            form.grab().save(qEnvironmentVariable("KARVENFP_BILDER") + "/monatsauswertung_abgebrochen.png");
        // The twelve April rows and the totals of the earlier run remain.
        QCOMPARE(form.TblMonatsauswertungAF.RecordCount(), 12);
        for (form.TblMonatsauswertungAF.First(); !form.TblMonatsauswertungAF.Eof();
             form.TblMonatsauswertungAF.Next())
            QCOMPARE(form.TblMonatsauswertungAF.FieldByName("AuswMonatText")->AsString(), QString("April"));
        QCOMPARE(form.LBLSummeGefKm->text(), kmVorher);
        QCOMPARE(form.LblSummeGesamtkosten->text(), gesamtVorher);
        // A print prints the rows the table holds, under their own month.
        form.TBitBtnMonatsauswertungAlleFahrzeugeDrucken->click();
        QCOMPARE(berichte.aufrufe, QStringList({"PrintReport(19,1)"}));
        // Printing sets the label back to the rows' own period.
        QCOMPARE(form.LblAuswertungszeitraum->text(), QString("Auswertungszeitraum: April 2024"));
    }

    // Escape pressed while the last row is written, after the run's last look at the input, is the
    // run's: the modal form stays open with the month, as when no key was pressed.
    void allVehiclesEscapeAtTheEndKeepsTheFormOpen()
    {
        ui::testing::ScriptedMessages meldungen;
        fleet::TMonatsauswertungAlleFahrzeugeFormular form;
        meldungen.expectWarning("Für diesen Monat konnten bei keinem Fahrzeug gefahrene Kilometer noch var. "
                                "Kosten ermittelt werden - bitte überprüfen und ändern Sie gegebenenfalls "
                                "Auswertungsmonat und Auswertungsjahr..");
        int zeilen = 0;
        // Escape is queued only at the twelfth and last post, after the run's last check of the
        // input.
        form.TblMonatsauswertungAF.BeforePost = [&](dbe::TDataSet &) {
            if (++zeilen == 12)
                QCoreApplication::postEvent(&form,
                                            new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        };
        bool offenNachDemLauf = false;
        // showModal blocks, so these steps run from inside its loop: choose April, calculate, then
        // 50 ms later note whether the form is still open and close it.
        QTimer::singleShot(0, &form, [&] {
            form.CmbBoxMonatsauswertungAFJahr->setCurrentText("2024");
            form.CmbBoxMonatsauswertungAFMonat->setCurrentIndex(3);
            form.TBtnMonatsauswertungBerechnen->click();
            QTimer::singleShot(50, &form, [&] {
                offenNachDemLauf = form.isVisible();
                form.BitBtnSchliessen->click();
            });
        });
        form.showModal();
        form.TblMonatsauswertungAF.BeforePost = nullptr;
        QVERIFY(meldungen.verifyDone());
        QCOMPARE(zeilen, 12);
        QVERIFY(offenNachDemLauf);
        QCOMPARE(form.LblAuswertungszeitraum->text(), QString("Auswertungszeitraum: April 2024"));
    }

    // The other runs the user can end leave their table and totals as before the run, and say so.
    void fleetCostsAndComparisonEndedByEscapeKeepTheRunBefore()
    {
        ui::testing::ScriptedMessages meldungen;
        // Escape waiting once the bar has moved, with time enough for the run to look at it.
        const auto escapeNachDemErstenSchritt = [](QProgressBar *balken, QWidget *form) {
            // The connection lives on the heap so the slot can disconnect and delete it on the
            // first value of 1 or more, which makes the slot fire only once.
            auto *verbindung = new QMetaObject::Connection;
            *verbindung = QObject::connect(balken, &QProgressBar::valueChanged, [=](int wert) {
                if (wert < 1)
                    return;
                QObject::disconnect(*verbindung);
                delete verbindung;
                QCoreApplication::postEvent(form,
                                            new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
                // A 300 ms pause so that the run's next input check finds the Escape.
                QThread::msleep(300);
            });
        };
        {
            fleet::TFuhrparkKostenFormular form;
            form.show();
            form.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&form)); // its own run at activation is over
            dbe::TTable &ergebnis = u->dm().TTblFuhrparkKosten;
            QCOMPARE(ergebnis.RecordCount(), 12);
            const QString gesamt = form.LblSummeFuhrparkGesamtkosten->text();
            const QString zeitraum = form.LblAuswertungszeitraum->text();
            // The Escape is armed before the run starts and fires on the bar's first step.
            escapeNachDemErstenSchritt(form.ProgBarFuhrparkkosten, &form);
            form.RadioGrpSicht->setItemIndex(2); // one month: a run of its own, ended
            QCoreApplication::processEvents();
            QVERIFY(form.isVisible());
            QCOMPARE(form.LblAuswertungszeitraum->text(), QString("Berechnung abgebrochen"));
            // The rows, the total and the period of all data stay; only the label says the run was
            // ended.
            QCOMPARE(ergebnis.RecordCount(), 12);
            QCOMPARE(form.LblSummeFuhrparkGesamtkosten->text(), gesamt);
            QCOMPARE(zeitraum, QString("Auswertungszeitraum: Alle Daten"));
            // The choice names the period of the rows again.
            QCOMPARE(form.RadioGrpSicht->itemIndex(), 0);
            QVERIFY(!form.ComboBoxJahr->isEnabled() && !form.CmbBoxMonat->isEnabled());
            QCOMPARE(balken(form)->marken().size(), 12);
        }
        {
            fleet::TAlleFahrzeugeFormular form;
            form.show();
            form.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&form));
            dbe::TTable &vergleich = u->dm().TTblAlleFahrzeuge;
            QCOMPARE(vergleich.RecordCount(), 12);
            // Filtered to the 4 Pritsche vehicles, a full run would leave 4 rows, but the ended
            // run keeps the previous 12.
            u->dm().TTblMain.SetFilter("Gruppe = 'Pritsche'");
            u->dm().TTblMain.SetFiltered(true);
            escapeNachDemErstenSchritt(form.ProgBarFahrzeugvergleich, &form);
            form.FormActivate();
            QCoreApplication::processEvents();
            QVERIFY(form.isVisible());
            QCOMPARE(vergleich.RecordCount(), 12);
            QCOMPARE(form.StatusBarFahrzeugvergleich->currentMessage(), QString("Berechnung abgebrochen"));
        }
        QVERIFY(meldungen.verifyDone());
    }

    void allVehiclesSaveAsksOnceAndRespectsAnotherWorkstationsLock()
    {
        ui::testing::ScriptedMessages meldungen;
        // Records the calls the form makes on the main window, such as KostenSichtSetzen.
        termintest::FensterAttrappe fenster;
        fleet::TMonatsauswertungAlleFahrzeugeFormular form;
        form.show();
        form.FormActivate();
        form.CmbBoxMonatsauswertungAFJahr->setCurrentText("2024");
        form.CmbBoxMonatsauswertungAFMonat->setCurrentIndex(2);
        meldungen.expectWarning("Für diesen Monat konnten bei keinem Fahrzeug gefahrene Kilometer noch var. "
                                "Kosten ermittelt werden - bitte überprüfen und ändern Sie gegebenenfalls "
                                "Auswertungsmonat und Auswertungsjahr..");
        form.TBtnMonatsauswertungBerechnen->click();

        const QString frage = "Möchten Sie die aktuellen Monatsauswertungen speichern";
        {
            // A second workstation locks KfzMonat.db, so agreeing to save then fails with the lock
            // error.
            kerntest::ZweiterArbeitsplatz anderer("sperren", fleet::kAliasFuhrpark, "KfzMonat.db");
            QVERIFY(anderer.bereit());
            meldungen.expectQuestion(frage, true)
                .expectError("Gewünschte Tabelle konnte nicht gesperrt werden - versuchen Sie es später noch "
                             "einmal");
            form.TBtnMonatsauswertungSpeichernClick();
            QVERIFY(meldungen.verifyDone());
        }
        // The work table TTblVar1 is closed again after the failed save.
        QVERIFY(!u->dm().TTblVar1.Active());
        // Every March of the 12 vehicles is stored already (init): one question, No stops.
        const QString ueberschreiben =
            "Es sind schon Monatsauswertungen für den aktuellen Monat gespeichert - "
            "möchten Sie diese Auswertungen überschreiben";
        meldungen.expectQuestion(frage, true)
            .expectWarningQuestion(ueberschreiben, false)
            .expectInformation("Speichervorgang abgebrochen..");
        form.TBtnMonatsauswertungSpeichernClick();
        // Answering Yes to overwriting stores the months and confirms it.
        meldungen.expectQuestion(frage, true)
            .expectWarningQuestion(ueberschreiben, true)
            .expectInformation("Die Monatsauswertungen wurden gespeichert");
        form.TBtnMonatsauswertungSpeichernClick();
        QVERIFY(meldungen.verifyDone());
        QVERIFY(!u->dm().TTblVar1.Active());

        // The jump to the third row's vehicle and month.
        form.TblMonatsauswertungAF.First();
        form.TblMonatsauswertungAF.Next();
        form.TblMonatsauswertungAF.Next();
        // The jump hides the form, moves the main table to the row's vehicle, sets the main
        // window's cost view and filters the variable costs to the row's year and month.
        form.TBtnFahrzeugZeigenClick();
        QVERIFY(!form.isVisible());
        QCOMPARE(u->dm().TTblMain.FieldByName("KfzNr")->AsString(), QString("M-KV 134"));
        QCOMPARE(fenster.aufrufe, QStringList({"KostenSichtSetzen(1)"}));
        QCOMPARE(u->dm().TTblVarKosten.Filter(), QString("(Jahr = '2024') and (Monat = 'März')"));
        QVERIFY(u->dm().TTblVarKosten.Filtered());
    }
};

// Creates the application and runs every private slot, with init before and cleanup after each;
// the moc include supplies the Q_OBJECT code for the class defined in this file.
QTEST_MAIN(AuswertungFormularTest)
#include "auswertung_formular_test.moc"
