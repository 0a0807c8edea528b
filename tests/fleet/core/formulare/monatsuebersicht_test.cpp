// The monthly overview page through the main window over a real data module:
// totals, year filter, column sets, deleting, the jump to the costs and the
// chart with its printing, copying and pictures.
#include <memory>

#include <QAbstractSeries>
#include <QAreaSeries>
#include <QChart>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QPushButton>
#include <QSet>
#include <QSvgRenderer>
#include <QTest>
#include <QValueAxis>

#include "DiagrammBild.h"
#include "GanzzahlAchse.h"
#include "MonatsuebersichtGrafik.h"
#include "base/DateTime.h"
#include "daten/Aliase.h"
#include "daten/DataModule1.h"
#include "daten/Einstellungswerte.h"
#include "dbe/Field.h"
#include "dbe/Table.h"
#include "formulare/HauptFormular.h"
#include "formulare/seiten/KostenSeite.h"
#include "formulare/seiten/MonatsauswertungSeite.h"
#include "formulare/seiten/MonatsuebersichtSeite.h"
#include "kern_umgebung.h"
#include "ui/CheckBox.h"
#include "ui/ComboBox.h"
#include "ui/DBGrid.h"
#include "ui/PageControl.h"
#include "ui/RadioGroup.h"
#include "ui/testing/FakeServices.h"
#include "ui/testing/ScriptedMessages.h"

using fleet::MonatsuebersichtSeite;
using fleet::THauptFormular;

namespace {

// Column order for KfzMonat.DB rows; it must match the value order in monat().
const QStringList kMonatFelder = {"KfzNr",        "AuswJahr",     "AuswMonatNum",   "AuswMonatText",
                                  "GefKilometer", "GesamtKosten", "VerbrauchLiter", "VerbrauchKosten",
                                  "PflegeKosten", "Ertrag"};

} // namespace

// Each test writes its rows in init, builds the data module and window in starten, and leaves the
// window unshown, so visibility is checked with isVisibleTo against the page.
class MonatsuebersichtTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<kerntest::Umgebung> umgebung;
    std::unique_ptr<fleet::TDataModule1> dm;
    std::unique_ptr<THauptFormular> fenster;

    void zeile(const char *tabelle, const QStringList &felder, const QVariantList &werte)
    {
        kerntest::zeileAnfuegen(umgebung->session(), fleet::kAliasFuhrpark, tabelle, felder, werte);
    }
    // VerbrauchKosten is derived as half the costs and PflegeKosten as a tenth; 1200, for example,
    // gives 600 and 120. Revenue defaults to 0.
    void monat(const char *kfz, const char *jahr, int num, const char *text, double km, double kosten,
               double liter, double ertrag = 0)
    {
        zeile("KfzMonat.DB", kMonatFelder,
              {kfz, jahr, num, text, km, kosten, liter, kosten / 2, kosten / 10, ertrag});
    }
    MonatsuebersichtSeite &seite() { return fenster->Monatsuebersicht(); }
    // The chart module's code is linked into the test.
    fleet::MonatsuebersichtGrafik *grafikDerSeite()
    {
        // Gives null when the page's chart is of another type.
        return dynamic_cast<fleet::MonatsuebersichtGrafik *>(seite().grafik);
    }
    // Finds the label by object name anywhere under the page.
    QString text(const char *label) { return seite().findChild<QLabel *>(label)->text(); }
    void starten()
    {
        dm = std::make_unique<fleet::TDataModule1>(&umgebung->session());
        fleet::DataModule1 = dm.get();
        fenster = std::make_unique<THauptFormular>();
        fleet::HauptFormular = fenster.get();
        // The handler is called directly after setting the page, so the page's entry code runs.
        fenster->PageCtrlMain->setActivePage(fenster->TabMonatsuebersicht);
        fenster->PageCtrlMainChange();
    }
    QString pfad(const QString &name) const
    {
        // pfad("") gives the environment directory with a trailing slash; it is used as the
        // printer's output folder.
        return QString::fromStdString(umgebung->verzeichnis().path().string()) + "/" + name;
    }

private slots:
    void init()
    {
        umgebung = std::make_unique<kerntest::Umgebung>();
        // Only A-1 has a pollutant value; B-2 has none.
        zeile("KfzStamm.db", {"KfzNr", "Schadstoff"}, {"A-1", 150.0});
        zeile("KfzStamm.db", {"KfzNr"}, {"B-2"});
        // A-1 has 1000 + 500 + 700 = 2200 km over three months. The B-2 row checks that another
        // vehicle's months stay out of A-1's totals.
        monat("A-1", "2005", 3, "März", 1000, 1200, 80, 900);
        monat("A-1", "2005", 4, "April", 500, 1500.5, 45, 1600);
        monat("A-1", "2006", 1, "Januar", 700, 900, 60);
        monat("B-2", "2005", 3, "März", 9999, 9999, 999);
        // C-3 comes after the month rows and has neither a pollutant value nor months; tests reach
        // it through TTblMain.Last().
        zeile("KfzStamm.db", {"KfzNr"}, {"C-3"});
    }
    void cleanup()
    {
        fleet::TourenModus = false;
        // Reset because the read-only test sets it.
        fleet::NurLesen = false;
        fleet::HauptFormular = nullptr;
        fenster.reset();
        fleet::DataModule1 = nullptr;
        dm.reset();
        umgebung.reset();
    }

    void totalsFollowTheYearFilter()
    {
        starten();
        QCOMPARE(text("TLblSummeGefKm"), QString("2200"));
        // 150 × 2200 km = 330000.
        QCOMPARE(text("LblSummeSchadstoff"), QString("330000"));

        // Index 1 is the per-year view, which enables the year list.
        seite().RadioGrpSicht->setItemIndex(1);
        seite().ComboBoxJahr->setItemIndex(seite().ComboBoxJahr->findText("2005"));
        // The change handler is called directly after setItemIndex.
        seite().ComboBoxJahrChange();
        QCOMPARE(dm->TTblMonatKosten.Filter(), QString("AuswJahr = 2005"));
        QVERIFY(dm->TTblMonatKosten.Filtered());
        QVERIFY(seite().ComboBoxJahr->isEnabled());
        // For 2005: 1000 + 500 km, costs 1200 + 1500.5, litres 80 + 45 = 125, and 125 / 1500 × 100
        // = 8,33. The pollutant total is 150 × 1500 = 225000.
        QCOMPARE(text("TLblSummeGefKm"), QString("1500"));
        QCOMPARE(text("TLblSummeGesKosten"), QString("2700,50"));
        QCOMPARE(text("TLblDVerbrauchLiterPro100KmMonat"), QString("8,33"));
        QCOMPARE(text("LblSummeSchadstoff"), QString("225000"));

        // A year with no months must give zeros, not a division by zero.
        seite().ComboBoxJahr->setItemIndex(seite().ComboBoxJahr->findText("1999"));
        seite().ComboBoxJahrChange();
        QCOMPARE(dm->TTblMonatKosten.RecordCount(), 0);
        for (const char *l : {"TLblSummeGefKm", "TLblDGefKmMonat"})
            QCOMPARE(text(l), QString("0"));
        for (const char *l : {"TLblSummeGesKosten", "TLblDGesKostenMonat", "TLBlDGesKostenProKmMonat",
                              "TLblDVerbrauchLiterPro100KmMonat", "TLBLSummeVerbrauchKosten"})
            QCOMPARE(text(l), QString("0,00"));

        // Going back to the overall view drops the filter and disables the year list; A-1's three
        // months return.
        seite().RadioGrpSicht->setItemIndex(0);
        QVERIFY(!dm->TTblMonatKosten.Filtered());
        QVERIFY(dm->TTblMonatKosten.Filter().isEmpty());
        QVERIFY(!seite().ComboBoxJahr->isEnabled());
        QCOMPARE(dm->TTblMonatKosten.RecordCount(), 3);

        // A vehicle without a pollutant value.
        dm->TTblMain.Last();
        seite().MonatsuebersichtAnzeigen();
        // The last vehicle has no pollutant value, so the total reads Fehler.
        QCOMPARE(text("LblSummeSchadstoff"), QString("Fehler"));
    }

    void columnSets_data()
    {
        QTest::addColumn<int>("satz");
        QTest::addColumn<bool>("touren");
        QTest::addColumn<int>("breite");
        // The grid is 495 wide with the standard columns and 65 wider when tours mode adds Ertrag;
        // the cost column set is 975 in either mode.
        QTest::newRow("Standard") << 0 << false << 495;
        QTest::newRow("Standard, Touren") << 0 << true << 560;
        QTest::newRow("Kosten") << 1 << false << 975;
        QTest::newRow("Kosten, Touren") << 1 << true << 975;
    }
    void columnSets()
    {
        QFETCH(int, satz);
        QFETCH(bool, touren);
        QFETCH(int, breite);
        fleet::TourenModus = touren;
        starten();
        // Away and back, so that the click fires whatever the start state.
        seite().RadioGrpMonatsuebersichtTabelle->setItemIndex(1 - satz);
        seite().RadioGrpMonatsuebersichtTabelle->setItemIndex(satz);
        auto sichtbar = [this](const char *feld) {
            return dm->TTblMonatKosten.FieldByName(QString::fromLatin1(feld))->Visible();
        };
        const bool kosten = satz == 1;
        for (const char *f : {"GesamtKostenProKm", "VerbrauchLiter", "VerbrauchLiterPro100Km"})
            QCOMPARE(sichtbar(f), !kosten);
        for (const char *f : {"VerbrauchKosten", "ReparaturKosten", "PflegeKosten", "Sonstige4Kosten"})
            QCOMPARE(sichtbar(f), kosten);
        for (const char *f : {"AuswJahr", "AuswMonatText", "GefKilometer", "GesamtKosten"})
            QVERIFY(sichtbar(f));
        QVERIFY(!sichtbar("KfzNr"));
        QVERIFY(!sichtbar("AuswMonatNum"));
        // Revenue is shown only with the standard set in tours mode.
        const bool ertrag = !kosten && touren;
        QCOMPARE(sichtbar("Ertrag"), ertrag);
        QCOMPARE(seite().TLblSummeErtragMonat->isVisibleTo(&seite()), ertrag);
        QCOMPARE(seite().TLblErtragMonatsuebersichtUeberschrift->isVisibleTo(&seite()), ertrag);
        QCOMPARE(seite().PanMonatsuebersichtKosten->isVisibleTo(&seite()), kosten);
        QCOMPARE(seite().PanMonatsuebersichtStandard->isVisibleTo(&seite()), !kosten);
        QCOMPARE(seite().DBGridMonatsuebersicht->width(), breite);
    }

    void deletingAsksAndAlwaysRecomputes()
    {
        starten();
        ui::testing::ScriptedMessages meldungen;
        const QString frage = "Möchten Sie die markierte Monatsauswertung wirklich löschen";
        dbe::TTable &monate = dm->TTblMonatKosten;
        QVERIFY(monate.Locate("AuswMonatText", "April", 0));

        // No deletes nothing but the totals are read again.
        monat("A-1", "2007", 5, "Mai", 300, 100, 10);
        monate.Refresh();
        meldungen.expectQuestion(frage, false);
        seite().TBtnLoeschen->click();
        QCOMPARE(monate.RecordCount(), 4);
        // Even after a No, the totals are read again: 2200 + 300 = 2500.
        QCOMPARE(text("TLblSummeGefKm"), QString("2500"));

        // A refused deletion is told, and the row stays.
        QVERIFY(monate.Locate("AuswMonatText", "April", 0));
        // The handler is saved so it can be put back after the throwing one has been used.
        auto vorher = monate.BeforeDelete;
        monate.BeforeDelete = [](dbe::TDataSet &) { throw std::runtime_error("gesperrt"); };
        // The question is answered Yes, but the delete throws, so an error box is expected and the
        // row count stays at 4.
        meldungen.expectQuestion(frage, true).expectError("Löschen der Monatsauswertung nicht möglich");
        seite().TBtnLoeschen->click();
        monate.BeforeDelete = vorher;
        QCOMPARE(monate.RecordCount(), 4);

        // The totals walk ends on the last row: the grid marks that one now.
        QCOMPARE(monate.FieldByName("AuswMonatText")->AsString(), QString("Mai"));
        QVERIFY(monate.Locate("AuswMonatText", "April", 0));
        meldungen.expectQuestion(frage, true);
        seite().TBtnLoeschen->click();
        QCOMPARE(monate.RecordCount(), 3);
        QVERIFY(!monate.Locate("AuswMonatText", "April", 0));
        // Deleting April's 500 km leaves 2500 − 500 = 2000.
        QCOMPARE(text("TLblSummeGefKm"), QString("2000"));

        // Nothing left to delete.
        dm->TTblMain.Last();
        QVERIFY(monate.IsEmpty());
        // Even on an empty table the question comes first; the failed delete then shows the error.
        meldungen.expectQuestion(frage, true).expectError("Löschen der Monatsauswertung nicht möglich");
        seite().TBtnLoeschen->click();
        QVERIFY(meldungen.verifyDone());
    }

    void showCostsFiltersTheCostPage_data()
    {
        QTest::addColumn<QString>("jahr");
        QTest::addColumn<int>("jahrIndex");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<int>("zeilen");
        // 2005 is in the cost page's year list; its two March rows (receipts 1 and 2) pass the
        // filter, while the April row does not.
        QTest::newRow("2005") << "2005" << 15 << "(Jahr = '2005') and (Monat = 'März')" << 2;
        // 1985 is not in the list, so the year index is -1 and the filter compares with an empty
        // year, which matches none of the 1985 rows.
        QTest::newRow("1985 not listed") << "1985" << -1 << "(Jahr = '') and (Monat = 'März')" << 0;
    }
    void showCostsFiltersTheCostPage()
    {
        QFETCH(QString, jahr);
        QFETCH(int, jahrIndex);
        QFETCH(QString, filter);
        QFETCH(int, zeilen);
        // The 1985 month row lets Locate find a 1985 March row in the overview.
        monat("A-1", "1985", 3, "März", 10, 10, 1);
        // Each year gets two March rows and one April row; the receipt number carries the year so
        // that no number repeats.
        for (auto [tag, monatNr, beleg] : {std::tuple{5, 3, "1"}, {20, 3, "2"}, {5, 4, "3"}})
            for (int j : {1985, 2005})
                zeile("KfzVar.db", {"KfzNr", "BelegDatum", "BelegNummer", "Jahr", "Monat", "Benzin/Preis"},
                      {"A-1", base::encodeDate(j, monatNr, tag), QString(beleg) + QString::number(j),
                       QString::number(j), monatNr == 3 ? "März" : "April", 10.0});
        starten();
        ui::testing::ScriptedMessages meldungen;
        dbe::TTable &monate = dm->TTblMonatKosten;
        // Locates by year and month number together.
        QVERIFY(monate.Locate("AuswJahr;AuswMonatNum", QVariantList{jahr, 3}, 0));
        seite().TBtnZeigMonatsauswertung->click();
        fleet::KostenSeite &kosten = fenster->Kosten();
        QCOMPARE(fenster->PageCtrlMain->activePage(), fenster->TabKosten);
        QCOMPARE(kosten.RadioGrpKostenSicht->itemIndex(), 1);
        // Index 2 is March in a list starting with January.
        QCOMPARE(kosten.CmbBoxKostenMonat->itemIndex(), 2);
        QCOMPARE(kosten.CmbBoxKostenJahr->itemIndex(), jahrIndex);
        QCOMPARE(dm->TTblVarKosten.Filter(), filter);
        QVERIFY(dm->TTblVarKosten.Filtered());
        QCOMPARE(dm->TTblVarKosten.RecordCount(), zeilen);
        QVERIFY(meldungen.verifyDone());
    }

    void showCostsWithoutSavedMonths()
    {
        starten();
        // C-3 has no saved months.
        dm->TTblMain.Last();
        QVERIFY(dm->TTblMonatKosten.IsEmpty());
        ui::testing::ScriptedMessages meldungen;
        meldungen.expectInformation("Sie haben noch keine Monatsauswertung gespeichert");
        seite().TBtnZeigMonatsauswertung->click();
        // The page does not change, and the cost table stays unfiltered.
        QCOMPARE(fenster->PageCtrlMain->activePage(), fenster->TabMonatsuebersicht);
        QVERIFY(!dm->TTblVarKosten.Filtered());
        QVERIFY(meldungen.verifyDone());
    }

    // The value axes label whole numbers: small ranges get one mark per
    // number, so no label repeats ("0, 0, 1, 1, 1" on an empty chart).
    void valueAxesNeverRepeatALabel()
    {
        const struct {
            double von, bis;
        } faelle[] = {{0, 1}, {0, 0.3}, {-0.4, 1.2}, {0, 4.35}, {0, 3000}, {-250, 12345.6}};
        for (const auto &f : faelle) {
            QValueAxis achse;
            achse.setRange(f.von, f.bis);
            fleet::GanzzahligTeilen(achse);
            // The whole-number division may widen the range but must still cover it.
            QVERIFY(achse.min() <= f.von && achse.max() >= f.bis);
            QStringList marken;
            const int n = achse.tickCount();
            for (int i = 0; i < n; ++i)
                marken << QString::number(achse.min() + i * (achse.max() - achse.min()) / (n - 1), 'f', 0);
            // A set smaller than the list means some label was repeated.
            QCOMPARE(QSet<QString>(marken.begin(), marken.end()).size(), marken.size());
        }
    }

    void theChartShowsTheMonthsAndSwitchesSeries()
    {
        starten();
        fleet::MonatsuebersichtGrafik *grafik = grafikDerSeite();
        // The chart starts hidden, with the check box off.
        QVERIFY(!grafik->isVisibleTo(&seite()));
        dbe::TTable &monate = dm->TTblMonatKosten;
        QVERIFY(monate.Locate("AuswMonatText", "April", 0));
        seite().CheckBoxGrafik->setChecked(true);
        QVERIFY(grafik->isVisibleTo(&seite()));
        QVERIFY(seite().Panel4->isVisibleTo(&seite()));
        // While the chart shows, delete and show-costs are disabled.
        QVERIFY(!seite().TBtnLoeschen->isEnabled());
        QVERIFY(!seite().TBtnZeigMonatsauswertung->isEnabled());
        // Reading the chart's data leaves the grid on its row.
        QCOMPARE(monate.FieldByName("AuswMonatText")->AsString(), QString("April"));

        QCOMPARE(grafik->chart()->series().size(), 13);
        auto punkte = [grafik](const char *name) {
            // Area series are read through their upper line; all other series are read as line
            // series.
            QAbstractSeries *r = grafik->reihe(QString::fromLatin1(name));
            if (auto *f = qobject_cast<QAreaSeries *>(r))
                return f->upperSeries()->points();
            return qobject_cast<QLineSeries *>(r)->points();
        };
        // Cursor order: 2005 March, 2005 April, 2006 January.
        QCOMPARE(punkte("Series1"), (QList<QPointF>{QPointF(0, 1200), QPointF(1, 1500.5), QPointF(2, 900)}));
        // Series14 carries revenue, with January's default 0.
        QCOMPARE(punkte("Series14"), (QList<QPointF>{QPointF(0, 900), QPointF(1, 1600), QPointF(2, 0)}));
        for (const QPointF &p : punkte("Series5"))
            QCOMPARE(p.y(), 3600.5 / 3);
        QCOMPARE(grafik->chart()->series().at(1)->name(), QString("Mittelwert"));
        // The mean and revenue series start switched off.
        QVERIFY(!grafik->reihe("Series5")->isVisible());
        QVERIFY(!grafik->reihe("Series14")->isVisible());

        // The year filter reaches the chart.
        seite().RadioGrpSicht->setItemIndex(1);
        seite().ComboBoxJahr->setItemIndex(seite().ComboBoxJahr->findText("2006"));
        seite().ComboBoxJahrChange();
        // Only 2006 January is left, and it moves to x 0.
        QCOMPARE(punkte("Series1"), QList<QPointF>{QPointF(0, 900)});
        // Switched off, the chart follows no filter; switched on again it shows what the grid shows.
        seite().CheckBoxGrafik->setChecked(false);
        seite().RadioGrpSicht->setItemIndex(0);
        QCOMPARE(monate.RecordCount(), 3);
        seite().CheckBoxGrafik->setChecked(true);
        // The filter was dropped while the chart was off, and switching it on again shows all
        // three months.
        QCOMPARE(punkte("Series1"), (QList<QPointF>{QPointF(0, 1200), QPointF(1, 1500.5), QPointF(2, 900)}));

        // A click switches a series off and on, on the line or on its legend entry.
        QAbstractSeries *reparatur = grafik->reihe(4);
        const QList<QLegendMarker *> eintraege = grafik->chart()->legend()->markers(reparatur);
        QCOMPARE(eintraege.size(), 1);
        // Emitting the marker's signal stands in for a click on the legend entry.
        emit eintraege[0]->clicked();
        QVERIFY(!reparatur->isVisible());
        // A click on the series itself switches it back on.
        seite().DBChartMonatsuebersichtClickSeries(reparatur);
        QVERIFY(reparatur->isVisible());
        for (int i : {2, 3, 4, 12})
            seite().DBChartMonatsuebersichtClickSeries(grafik->reihe(i));
        // After several series are switched off, a double-click on the chart switches every series
        // back on.
        QTest::mouseDClick(grafik->viewport(), Qt::LeftButton);
        for (QAbstractSeries *r : grafik->chart()->series())
            QVERIFY2(r->isVisible(), qPrintable(r->name()));

        seite().CheckBoxGrafik->setChecked(false);
        QVERIFY(!grafik->isVisibleTo(&seite()));
        QVERIFY(!seite().Panel4->isVisibleTo(&seite()));
        QVERIFY(seite().TBtnLoeschen->isEnabled());
        QVERIFY(seite().TBtnZeigMonatsauswertung->isEnabled());
    }

    // Until the chart gets data or shows, its series stand apart from it; the
    // settings still find them by name inside the chart, and what they switch
    // on then is drawn, legend entry and all, as if switched on afterwards.
    void seriesJoinTheChartWhenItFirstGetsData()
    {
        starten();
        fleet::MonatsuebersichtGrafik *grafik = grafikDerSeite();
        // Before data, the chart holds no series.
        QVERIFY(grafik->chart()->series().isEmpty());
        // The series is a child object of the chart, so it can be found by name although it is not
        // yet added.
        auto *ertrag = grafik->chart()->findChild<QAbstractSeries *>(QStringLiteral("Series14"));
        QVERIFY(ertrag);
        QVERIFY(!ertrag->isVisible());
        // Switching it on while it stands apart from the chart.
        ertrag->setProperty("visible", true);

        seite().GrafikAktualisieren();
        QCOMPARE(grafik->chart()->series().size(), 13);
        // The series switched on earlier is added first.
        QCOMPARE(grafik->chart()->series().first(), ertrag);
        QCOMPARE(grafik->chart()->axes().size(), 3);
        // Toggling the series off must change the picture, and toggling it back must restore the
        // same pixels.
        const QImage davor = fleet::DiagrammBitmap(grafik, {600, 300});
        grafik->ReiheUmschalten(ertrag);
        QVERIFY(fleet::DiagrammBitmap(grafik, {600, 300}) != davor);
        grafik->ReiheUmschalten(ertrag);
        QCOMPARE(fleet::DiagrammBitmap(grafik, {600, 300}), davor);
        // A second refresh adds no series twice.
        seite().GrafikAktualisieren(); // joined once
        QCOMPARE(grafik->chart()->series().size(), 13);
    }

    void hidingTheChartOnAReadOnlyWorkstationKeepsDeleteOff_data()
    {
        QTest::addColumn<bool>("nurLesen");
        QTest::addColumn<bool>("leseModus");
        QTest::newRow("Arbeitsplatz nur lesen") << true << false;
        QTest::newRow("Schalter auf Lesen") << false << true;
    }
    void hidingTheChartOnAReadOnlyWorkstationKeepsDeleteOff()
    {
        QFETCH(bool, nurLesen);
        QFETCH(bool, leseModus);
        starten();
        // Set after starten, so only the later show and hide of the chart sees them.
        fleet::NurLesen = nurLesen;
        // LeseModus is saved and restored because cleanup does not reset it.
        const bool vorher = fleet::LeseModus;
        fleet::LeseModus = leseModus;
        seite().CheckBoxGrafik->setChecked(true);
        // Hiding the chart must not enable delete in read-only use, while show-costs comes back.
        seite().CheckBoxGrafik->setChecked(false);
        fleet::LeseModus = vorher;
        QVERIFY(!seite().TBtnLoeschen->isEnabled());
        QVERIFY(seite().TBtnZeigMonatsauswertung->isEnabled());
    }

    void printAndCopyAskFirst()
    {
        starten();
        seite().CheckBoxGrafik->setChecked(true);
        ui::testing::ScriptedMessages meldungen;
        // Printed output lands as files in the environment directory.
        ui::testing::FakePrinter drucker(pfad(""));
        ui::testing::FakeClipboard ablage;
        const QString drucken = "Möchten Sie die Grafik jetzt drucken?";
        const QString kopieren = "Möchten Sie die Grafik in die Zwischenablage kopieren?";
        // Answering No to both questions must print nothing and leave the clipboard empty.
        meldungen.expectQuestion(drucken, false).expectQuestion(kopieren, false);
        seite().BitBtnMonatsuebersichtGrafikDrucken->click();
        seite().BitBtnMonatsuebersichtGrafikKopieren->click();
        QVERIFY(drucker.files.isEmpty());
        QVERIFY(ablage.image().isNull());

        meldungen.expectQuestion(drucken, true).expectQuestion(kopieren, true);
        seite().BitBtnMonatsuebersichtGrafikDrucken->click();
        seite().BitBtnMonatsuebersichtGrafikKopieren->click();
        QCOMPARE(drucker.files.size(), 1);
        // More than 1000 bytes is taken as a real drawing, not an empty file.
        QVERIFY(QFile(drucker.files[0]).size() > 1000);
        QCOMPARE(ablage.image().size(), fleet::MonatsuebersichtGrafik::bildGroesse());
        QVERIFY(meldungen.verifyDone());
    }

    void chartPicturesAreWrittenWhileHidden()
    {
        fleet::TourenModus = false;
        // One March 2005 cost row with fuel 1200 and maintenance 300 gives the monthly pie data to
        // draw.
        zeile("KfzVar.db", {"KfzNr", "BelegDatum", "BelegNummer", "Benzin/Preis", "WartungKosten"},
              {"A-1", base::encodeDate(2005, 3, 5), "1", 1200.0, 300.0});
        starten();
        fleet::MonatsauswertungSeite &auswertung = fenster->Monatsauswertung();
        auswertung.CmbBoxMonatsauswertungJahr->setItemIndex(
            auswertung.CmbBoxMonatsauswertungJahr->findText("2005"));
        // Index 2 is March; the year and month are set without a handler, so the computation is
        // called directly.
        auswertung.CmbBoxMonatsauswertungMonat->setItemIndex(2);
        ui::testing::ScriptedMessages meldungen;
        auswertung.MonatsauswertungBerechnen();
        seite().GrafikAktualisieren();
        // The files carry .wmf names, yet their content is read below as SVG.
        const std::pair<fleet::Diagramm *, QString> bilder[] = {{auswertung.torte, "Monaus~.wmf"},
                                                                {seite().grafik, "MonUeb~.wmf"}};
        for (const auto &[diagramm, name] : bilder) {
            // The window was never shown, so neither chart is visible while it writes.
            QVERIFY(!diagramm->ansicht()->isVisible());
            const QString datei = pfad(name);
            // The written picture's viewBox must match the size it was asked for.
            QVERIFY(diagramm->bildSchreiben(datei, {800, 400}));
            QSvgRenderer svg(datei);
            QVERIFY2(svg.isValid(), qPrintable(name));
            QCOMPARE(svg.viewBox(), QRect(0, 0, 800, 400));
            // Drawn, not blank: the rendering has more than the background.
            QImage bild(200, 100, QImage::Format_ARGB32);
            bild.fill(Qt::white);
            QPainter maler(&bild);
            svg.render(&maler);
            maler.end();
            int farbig = 0;
            for (int y = 0; y < bild.height(); ++y)
                for (int x = 0; x < bild.width(); ++x)
                    farbig += bild.pixel(x, y) != qRgb(255, 255, 255);
            // Of 200 × 100 = 20000 pixels, more than 200 must be non-white.
            QVERIFY2(farbig > 200, qPrintable(name));
        }
        // A place that cannot take the file is reported, not thrown (a
        // directory of that name stops even a privileged user).
        QVERIFY(QDir().mkpath(pfad("Gesperrt~.wmf")));
        QVERIFY(!seite().grafik->bildSchreiben(pfad("Gesperrt~.wmf"), {80, 40}));
    }
};

QTEST_MAIN(MonatsuebersichtTest)
#include "monatsuebersicht_test.moc"
