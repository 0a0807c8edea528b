/*
 * Shows the stored monthly evaluations of TTblMonatKosten in a read-only grid, with panels of
 * totals and monthly averages, an optional chart, and buttons to delete a row, print, and open the
 * cost page on a row's month. The view controls drive it: the period radio group and year list
 * filter the table through jahrFilter, the column radio group switches the grid's fields and the
 * visible panel, and the check box shows or hides the chart. After each change of rows,
 * MonatsuebersichtAnzeigen recomputes MonatsSummen and writes the panels by looking labels up by
 * object name, and sichtbareGrafikAktualisieren refills the chart only while it is shown.
 */
#include "formulare/seiten/MonatsuebersichtSeite.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/GermanFormat.h"
#include "daten/DataModule1.h"
#include "daten/Einstellungswerte.h"
#include "dbe/Field.h"
#include "formulare/HauptFormular.h"
#include "formulare/seiten/Bausteine.h"
#include "formulare/seiten/Diagramme.h"
#include "formulare/seiten/DruckKnoepfe.h"
#include "formulare/seiten/KostenSeite.h"
#include "regeln/MonatsSummen.h"
#include "regeln/MonatsuebersichtReihen.h"
#include "ui/CheckBox.h"
#include "ui/Clipboard.h"
#include "ui/ComboBox.h"
#include "ui/Connect.h"
#include "ui/DBGrid.h"
#include "ui/DataSetModel.h"
#include "ui/FormBase.h"
#include "ui/Messages.h"
#include "ui/Printer.h"
#include "ui/RadioGroup.h"

namespace fleet {

using namespace seiten;

namespace {

// Columns of the two column sets; the others stay as they are.
const char *const kStandardSpalten[] = {"GesamtKostenProKm", "VerbrauchLiter", "VerbrauchLiterPro100Km"};
// Shown instead of kStandardSpalten when the column group is on "Kosten".
const char *const kKostenSpalten[] = {
    "VerbrauchKosten", "ReparaturKosten", "WartungKosten",   "UntersuchungKosten", "ReifenKosten",
    "SonstigeKosten",  "PflegeKosten",    "Sonstige2Kosten", "Sonstige3Kosten",    "Sonstige4Kosten"};

// Right-aligned value label; unlike on the monthly page it gets no background fill, as nothing
// here colours it.
QLabel *wert(QWidget *parent, const QString &name)
{
    auto *l = label(parent, name, QString());
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(70);
    return l;
}

// Amounts with two decimals.
QString geld(base::Currency c)
{
    return c.toString(2);
}

} // namespace

// kostenSeiteZeigen is called last by TBtnZeigMonatsauswertungClick, once the cost page's lists
// and filter are set.
MonatsuebersichtSeite::MonatsuebersichtSeite(ui::TabSheet *tab, KostenSeite &kosten,
                                             std::function<void()> kostenSeiteZeigen)
    : HauptSeite(tab), kosten_(kosten), kostenSeiteZeigen_(std::move(kostenSeiteZeigen))
{
}

void MonatsuebersichtSeite::aufbauen()
{
    auto *uebersicht = seitenLayout(this);
    auto *uKopf = new QHBoxLayout;
    // Item 0 "Alle" shows every row, item 1 "Jahr" filters by the year list, which is enabled only
    // then.
    RadioGrpSicht = auswahl(this, "RadioGrpSicht", QStringLiteral("Sichtb. Zeitraum"),
                            {QStringLiteral("Alle"), QStringLiteral("Jahr")}, 2);
    ComboBoxJahr = liste(this, "ComboBoxJahr", jahre());
    ComboBoxJahr->setEnabled(false);
    RadioGrpMonatsuebersichtTabelle =
        auswahl(this, "RadioGrpMonatsuebersichtTabelle", QStringLiteral("Sichtb. Tabellenspalten"),
                {QStringLiteral("Standard"), QStringLiteral("Kosten")}, 2);
    CheckBoxGrafik = ui::make<ui::CheckBox>(this, "CheckBoxGrafik", QStringLiteral("Grafik"));
    uKopf->addWidget(RadioGrpSicht);
    uKopf->addWidget(ComboBoxJahr);
    uKopf->addWidget(RadioGrpMonatsuebersichtTabelle);
    uKopf->addWidget(CheckBoxGrafik);
    uKopf->addWidget(label(this, QStringLiteral("LblMonatsuebersichtSchadstoff"),
                           QStringLiteral("Schadstoff/Gef.Km.(g)")));
    LblSummeSchadstoff = wert(this, QStringLiteral("LblSummeSchadstoff"));
    uKopf->addWidget(LblSummeSchadstoff);
    uKopf->addStretch(1);
    const DruckKnoepfe druck =
        druckKnoepfe(this, "TBitBtnMonatsuebersichtDrucken", "TBitBtnMonatsuebersichtVorschau",
                     [this](int modus) { MonatsuebersichtDrucken(modus); });
    TBitBtnMonatsuebersichtDrucken = druck.drucken;
    TBitBtnMonatsuebersichtVorschau = druck.vorschau;
    uebersicht->addLayout(uKopf);
    auto *mitte = new QHBoxLayout;
    DBGridMonatsuebersicht = raster(this, "DBGridMonatsuebersicht", DataModule1->TDataSrcMonatKosten);
    // Read-only with whole-row selection; deleting goes through TBtnLoeschen and acts on the
    // current row of TTblMonatKosten.
    DBGridMonatsuebersicht->setReadOnly(true);
    DBGridMonatsuebersicht->setRowSelect(true);
    mitte->addWidget(DBGridMonatsuebersicht);
    panelsAufbauen(mitte);
    uebersicht->addLayout(mitte, 1);
    auto *knoepfe = new QHBoxLayout;
    TBtnLoeschen = ui::make<QPushButton>(this, "TBtnLoeschen", QStringLiteral("&Löschen"));
    TBtnZeigMonatsauswertung =
        ui::make<QPushButton>(this, "TBtnZeigMonatsauswertung", QStringLiteral("&Zeige Kosten"));
    knoepfe->addWidget(TBtnLoeschen);
    knoepfe->addWidget(TBtnZeigMonatsauswertung);
    knoepfe->addStretch(1);
    // Printing below the list, as on the other pages: the row above keeps its captions whole.
    knoepfe->addWidget(TBitBtnMonatsuebersichtDrucken);
    knoepfe->addWidget(TBitBtnMonatsuebersichtVorschau);
    uebersicht->addLayout(knoepfe);
    // The chart row is added last; CheckBoxGrafikClick sets the stretch of the page layout's last
    // item and so depends on this order.
    grafikAufbauen(uebersicht);

    ui::on(TBtnLoeschen, &QPushButton::clicked, this, [this] { TBtnLoeschenClick(); });
    ui::on(TBtnZeigMonatsauswertung, &QPushButton::clicked, this,
           [this] { TBtnZeigMonatsauswertungClick(); });
    ui::on(CheckBoxGrafik, &ui::CheckBox::onClick, this, [this] { CheckBoxGrafikClick(); });
    ui::on(RadioGrpSicht, &ui::RadioGroup::onClick, this, [this] { RadioGrpSichtClick(); });
    ui::on(ComboBoxJahr, &ui::ComboBox::onChange, this, [this] { ComboBoxJahrChange(); });
    ui::on(RadioGrpMonatsuebersichtTabelle, &ui::RadioGroup::onClick, this,
           [this] { RadioGrpMonatsuebersichtTabelleClick(); });
}

void MonatsuebersichtSeite::grafikAufbauen(QVBoxLayout *seite)
{
    auto *zeile = new QHBoxLayout;
    // DiagrammMachen sets grafik, which stays null without charts; every use of grafik below
    // checks it first.
    DBChartMonatsuebersicht =
        DiagrammMachen(this, QStringLiteral("DBChartMonatsuebersicht"), grafik,
                       [this](const DiagrammFabrik &f) { return f.monatsuebersicht(this); });
    DBChartMonatsuebersicht->setMinimumHeight(260);
    DBChartMonatsuebersicht->hide();
    Panel4 = ui::make<QWidget>(this, "Panel4");
    auto *panel = new QVBoxLayout(Panel4);
    panel->setContentsMargins(0, 0, 0, 0);
    BitBtnMonatsuebersichtGrafikDrucken =
        ui::make<QPushButton>(Panel4, "BitBtnMonatsuebersichtGrafikDrucken", QStringLiteral("Dr&ucken"));
    BitBtnMonatsuebersichtGrafikKopieren =
        ui::make<QPushButton>(Panel4, "BitBtnMonatsuebersichtGrafikKopieren", QStringLiteral("Z&wAblage"));
    panel->addWidget(BitBtnMonatsuebersichtGrafikDrucken);
    panel->addWidget(BitBtnMonatsuebersichtGrafikKopieren);
    panel->addStretch(1);
    // Chart and its print/copy panel start hidden and are shown together by CheckBoxGrafikClick.
    Panel4->hide();
    zeile->addWidget(DBChartMonatsuebersicht, 1);
    zeile->addWidget(Panel4);
    seite->addLayout(zeile);
    ui::on(BitBtnMonatsuebersichtGrafikDrucken, &QPushButton::clicked, this,
           [this] { BitBtnMonatsuebersichtGrafikDruckenClick(); });
    ui::on(BitBtnMonatsuebersichtGrafikKopieren, &QPushButton::clicked, this,
           [this] { BitBtnMonatsuebersichtGrafikKopierenClick(); });
}

void MonatsuebersichtSeite::panelsAufbauen(QHBoxLayout *zeile)
{
    Formularblock standard(this, QStringLiteral("Summen und Durchschnitte"));
    // Kept so the column switch can show either this box or the cost box.
    PanMonatsuebersichtStandard = standard.box();
    PanMonatsuebersichtStandard->setObjectName(QStringLiteral("PanMonatsuebersichtStandard"));
    const std::pair<const char *, const char *> standardZeilen[] = {
        {"Gefahrene Km:", "TLblSummeGefKm"},
        {"Gesamtkosten:", "TLblSummeGesKosten"},
        {"Verbrauch / Liter:", "TLblSummeVerbrauchLiter"},
        {"Ø Km/Monat:", "TLblDGefKmMonat"},
        {"Ø Kosten/Monat:", "TLblDGesKostenMonat"},
        {"Ø Kosten/Km:", "TLBlDGesKostenProKmMonat"},
        {"Ø Liter/Monat:", "TLblDVerbrauchLiterMonat"},
        {"Ø Liter/100 Km:", "TLblDVerbrauchLiterPro100KmMonat"},
    };
    // Each value label is named by the second entry and its caption by the same name plus "Text";
    // MonatsuebersichtAnzeigen finds the values by these names.
    for (const auto &[text, name] : standardZeilen)
        standard.zeile(
            label(this, QString::fromLatin1(name) + QStringLiteral("Text"), QString::fromUtf8(text)),
            wert(this, QString::fromLatin1(name)));
    // Caption and both revenue values are kept as members because the column switch hides them
    // outside tours mode.
    TLblErtragMonatsuebersichtUeberschrift = label(
        this, QStringLiteral("TLblErtragMonatsuebersichtUeberschrift"), QStringLiteral("Ertrag / Ø Monat:"));
    TLblSummeErtragMonat = wert(this, QStringLiteral("TLblSummeErtragMonat"));
    TLblDErtragMonat = wert(this, QStringLiteral("TLblDErtragMonat"));
    standard.zeile(TLblErtragMonatsuebersichtUeberschrift, TLblSummeErtragMonat, TLblDErtragMonat);
    standard.ende();

    Formularblock kosten(this, QStringLiteral("Summe / Ø Monat"));
    PanMonatsuebersichtKosten = kosten.box();
    PanMonatsuebersichtKosten->setObjectName(QStringLiteral("PanMonatsuebersichtKosten"));
    const char *const kostenZeilen[][3] = {
        {"Gefahrene Km:", "TLblSummeGefKm1", "TLblDgefKmMonat1"},
        {"Gesamtkosten:", "TLblSummeGesKosten1", "TLblDgesKostenMonat1"},
        {"Verbrauch:", "TLBLSummeVerbrauchKosten", "TLBLDVerbrauchKostenMonat"},
        {"Reparatur:", "TLblSummeReparaturKosten", "TLblDReparaturKostenMonat"},
        {"Wartung:", "TLblSummeWartungKosten", "TLblDWartungKostenMonat"},
        {"Untersuchung:", "TLblSummeUntersuchungKosten", "TLblDUntersuchungKostenMonat"},
        {"Reifen:", "TLblSummeReifenKosten", "TLblDReifenKostenMonat"},
        {"Sonstige:", "TLblSummeSonstigeKosten", "TLblDSonstigeKostenMonat"},
        {"Sonstige2:", "TLblSummeSonstige2Kosten", "TLblDSonstige2KostenMonat"},
        {"Sonstige3:", "TLblSummeSonstige3Kosten", "TLblDSonstige3KostenMonat"},
        {"Sonstige4:", "TLblSummeSonstige4Kosten", "TLblDSonstige4KostenMonat"},
        {"Pflege:", "TLblSummePflegeKosten", "TLblDPflegeKostenMonat"},
    };
    const QString sonstige[] = {QString(), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")};
    int n = 0;
    for (const auto &z : kostenZeilen) {
        // The other kinds' captions take the user-defined names at start-up.
        const bool andere = n >= 7 && n <= 10;
        // Rows 7 to 10 are Sonstige to Sonstige4, whose captions get names built from sonstige: n
        // = 7 gives "TLblSonstigeKostenUeberschrift", n = 9 gives
        // "TLblSonstige3KostenUeberschrift". Every other caption is its sum label's name plus
        // "Text".
        const QString name = andere ? QStringLiteral("TLblSonstige%1KostenUeberschrift").arg(sonstige[n - 7])
                                    : QString::fromLatin1(z[1]) + QStringLiteral("Text");
        QLabel *beschriftung = label(this, name, QString::fromUtf8(z[0]));
        kosten.zeile(beschriftung, wert(this, QString::fromLatin1(z[1])),
                     wert(this, QString::fromLatin1(z[2])));
        ++n;
    }
    kosten.ende();
    // Starts hidden, matching the "Standard" choice that anfangen sets.
    PanMonatsuebersichtKosten->hide();

    auto *rechts = new QVBoxLayout;
    rechts->addWidget(PanMonatsuebersichtStandard);
    rechts->addWidget(PanMonatsuebersichtKosten);
    rechts->addStretch(1);
    zeile->addLayout(rechts);
    zeile->addStretch(1);
}

void MonatsuebersichtSeite::anfangen()
{
    RadioGrpSicht->setItemIndex(0);
    RadioGrpMonatsuebersichtTabelle->setItemIndex(0);
    CheckBoxGrafik->setChecked(false);
    JahrAufHeute(ComboBoxJahr);
}

void MonatsuebersichtSeite::betreten()
{
    // Sums first, then the chart only when shown, so a hidden chart is not refilled on every
    // visit.
    MonatsuebersichtAnzeigen();
    sichtbareGrafikAktualisieren();
    DBGridMonatsuebersicht->setFocus();
}

void MonatsuebersichtSeite::MonatsuebersichtAnzeigen()
{
    // The radio groups fire while the window is made, before the tables open.
    if (!DataModule1 || !DataModule1->TTblMonatKosten.Active())
        return;
    // MonatsSummenBerechnen fills the shared MonatsSummen, read below through s.
    MonatsSummenBerechnen();
    const TMonatsSummen &s = MonatsSummen;
    // Labels are looked up by object name each time; a name matching no label is skipped silently,
    // so these names must match those given in panelsAufbauen.
    auto setze = [this](const char *name, const QString &text) {
        if (auto *l = findChild<QLabel *>(QString::fromLatin1(name)))
            l->setText(text);
    };
    // Km as whole numbers, written to both panels, which show the same totals.
    const QString km = s.SummeGefKilometer.toString(0);
    const QString kmSchnitt = base::de::formatFixed(s.SchnittGefKilometer, 0);
    setze("TLblSummeGefKm", km);
    setze("TLblSummeGesKosten", geld(s.SummeGesamtKosten));
    setze("TLblSummeVerbrauchLiter", geld(s.SummeVerbrauchLiter));
    setze("TLblDGefKmMonat", kmSchnitt);
    setze("TLblDGesKostenMonat", geld(s.SchnittGesamtKosten));
    setze("TLBlDGesKostenProKmMonat", geld(s.SchnittGesamtKostenProKm));
    setze("TLblDVerbrauchLiterMonat", base::de::formatFixed(s.SchnittVerbrauchLiter, 2));
    setze("TLblDVerbrauchLiterPro100KmMonat", base::de::formatFixed(s.SchnittVerbrauchLiterPro100Km, 2));
    setze("TLblSummeErtragMonat", geld(s.SummeErtrag));
    setze("TLblDErtragMonat", geld(s.SchnittErtrag));
    setze("TLblSummeGefKm1", km);
    setze("TLblDgefKmMonat1", kmSchnitt);
    setze("TLblSummeGesKosten1", geld(s.SummeGesamtKosten));
    setze("TLblDgesKostenMonat1", geld(s.SchnittGesamtKosten));
    const std::tuple<const char *, const char *, base::Currency, base::Currency> kosten[] = {
        {"TLBLSummeVerbrauchKosten", "TLBLDVerbrauchKostenMonat", s.SummeVerbrauchKosten,
         s.SchnittVerbrauchKosten},
        {"TLblSummeReparaturKosten", "TLblDReparaturKostenMonat", s.SummeReparaturKosten,
         s.SchnittReparaturKosten},
        {"TLblSummeWartungKosten", "TLblDWartungKostenMonat", s.SummeWartungKosten, s.SchnittWartungKosten},
        {"TLblSummeUntersuchungKosten", "TLblDUntersuchungKostenMonat", s.SummeUntersuchungKosten,
         s.SchnittUntersuchungKosten},
        {"TLblSummeReifenKosten", "TLblDReifenKostenMonat", s.SummeReifenKosten, s.SchnittReifenKosten},
        {"TLblSummeSonstigeKosten", "TLblDSonstigeKostenMonat", s.SummeSonstigeKosten,
         s.SchnittSonstigeKosten},
        {"TLblSummeSonstige2Kosten", "TLblDSonstige2KostenMonat", s.SummeSonstige2Kosten,
         s.SchnittSonstige2Kosten},
        {"TLblSummeSonstige3Kosten", "TLblDSonstige3KostenMonat", s.SummeSonstige3Kosten,
         s.SchnittSonstige3Kosten},
        {"TLblSummeSonstige4Kosten", "TLblDSonstige4KostenMonat", s.SummeSonstige4Kosten,
         s.SchnittSonstige4Kosten},
        {"TLblSummePflegeKosten", "TLblDPflegeKostenMonat", s.SummePflegeKosten, s.SchnittPflegeKosten},
    };
    for (const auto &[summe, schnitt, wertSumme, wertSchnitt] : kosten) {
        setze(summe, geld(wertSumme));
        setze(schnitt, geld(wertSchnitt));
    }
    // Pollutant of the period: an empty field cannot be multiplied.
    const dbe::TField *schadstoff = DataModule1->TTblMain.FindField(QStringLiteral("Schadstoff"));
    // Field value times total km, rounded to whole grams: 150 × 1200 km gives 180000; a missing or
    // empty field shows "Fehler".
    LblSummeSchadstoff->setText(
        !schadstoff || schadstoff->IsNull()
            ? QStringLiteral("Fehler")
            : base::de::formatFixed(schadstoff->AsFloat() * s.SummeGefKilometer.toDouble(), 0));
}

// Filters the month rows by the year list's text or clears the filter, then refreshes the sums
// and, when shown, the chart.
void MonatsuebersichtSeite::jahrFilter(bool jahr)
{
    dbe::TTable &monate = DataModule1->TTblMonatKosten;
    if (jahr) {
        // The year is inserted unquoted as the list's text, after "AuswJahr = ".
        monate.SetFilter(QStringLiteral("AuswJahr = ") + ComboBoxJahr->text());
        monate.SetFiltered(true);
    } else {
        monate.SetFilter(QString());
        monate.SetFiltered(false);
    }
    MonatsuebersichtAnzeigen();
    sichtbareGrafikAktualisieren();
}

void MonatsuebersichtSeite::RadioGrpSichtClick()
{
    if (!DataModule1)
        return;
    // Item 1 is "Jahr"; the year list is usable only then.
    const bool jahr = RadioGrpSicht->itemIndex() == 1;
    ComboBoxJahr->setEnabled(jahr);
    jahrFilter(jahr);
}

void MonatsuebersichtSeite::ComboBoxJahrChange()
{
    if (!DataModule1)
        return;
    // With "Alle" chosen this clears the filter again rather than filtering by the new year.
    jahrFilter(RadioGrpSicht->itemIndex() == 1);
}

void MonatsuebersichtSeite::RadioGrpMonatsuebersichtTabelleClick()
{
    dbe::TTable &monate = DataModule1->TTblMonatKosten;
    // Item 1 is "Kosten".
    const bool kosten = RadioGrpMonatsuebersichtTabelle->itemIndex() == 1;
    auto sichtbar = [&monate](const char *feld, bool an) {
        if (dbe::TField *f = monate.FindField(QString::fromLatin1(feld)))
            f->SetVisible(an);
    };
    // The Ertrag column and the revenue row appear only with the standard set in tours mode.
    const bool ertrag = !kosten && TourenModus;
    // The grid takes its new columns once, not at each field.
    DBGridMonatsuebersicht->dataModel()->changeFields([&] {
        for (const char *f : kStandardSpalten)
            sichtbar(f, !kosten);
        for (const char *f : kKostenSpalten)
            sichtbar(f, kosten);
        sichtbar("Ertrag", ertrag);
    });
    TLblSummeErtragMonat->setVisible(ertrag);
    TLblDErtragMonat->setVisible(ertrag);
    TLblErtragMonatsuebersichtUeberschrift->setVisible(ertrag);
    PanMonatsuebersichtKosten->setVisible(kosten);
    PanMonatsuebersichtStandard->setVisible(!kosten);
    // Grid widths per column set: 975 for costs, 560 for standard with revenue, 495 without.
    DBGridMonatsuebersicht->setFixedWidth(kosten ? 975 : ertrag ? 560 : 495);
}

void MonatsuebersichtSeite::GrafikAktualisieren()
{
    // Does nothing without the data module or charts; otherwise the points are read from
    // TTblMonatKosten.
    if (!DataModule1 || !grafik)
        return;
    grafik->fuellen(MonatsuebersichtPunkteLesen(DataModule1->TTblMonatKosten));
}

void MonatsuebersichtSeite::sichtbareGrafikAktualisieren()
{
    // A chart switched off gets its data when it is switched on or pictured.
    if (!DBChartMonatsuebersicht->isHidden())
        GrafikAktualisieren();
}

void MonatsuebersichtSeite::TBtnLoeschenClick()
{
    if (ui::messages().question(
            QStringLiteral("Möchten Sie die markierte Monatsauswertung wirklich löschen"))) {
        try {
            DataModule1->TTblMonatKosten.Delete();
        } catch (const std::exception &) {
            // Any std::exception from Delete is reported as a message and not passed on.
            ui::messages().error(QStringLiteral("Löschen der Monatsauswertung nicht möglich"));
        }
    }
    // Sums and chart are refreshed whether the user confirmed, declined or the deletion failed.
    MonatsuebersichtAnzeigen();
    sichtbareGrafikAktualisieren();
}

void MonatsuebersichtSeite::TBtnZeigMonatsauswertungClick()
{
    TDataModule1 &dm = *DataModule1;
    dbe::TTable &monate = dm.TTblMonatKosten;
    // An empty table only gets a notice; no view, filter or page change follows.
    if (monate.IsEmpty()) {
        ui::messages().information(QStringLiteral("Sie haben noch keine Monatsauswertung gespeichert"));
        return;
    }
    const QString jahr = monate.FieldByName(QStringLiteral("AuswJahr"))->AsString();
    const double monatNum = monate.FieldByName(QStringLiteral("AuswMonatNum"))->AsFloat();
    // The view first: its click sets the cost filter, which ours then replaces.
    kosten_.KostenSichtSetzen(1);
    // AuswMonatNum 1..12 selects items 0..11, e.g. 5.0 selects index 4; any other value clears the
    // selection with -1.
    kosten_.CmbBoxKostenMonat->setItemIndex(monatNum >= 1 && monatNum <= 12 ? static_cast<int>(monatNum) - 1
                                                                            : -1);
    // findText gives -1 when the year is not in the list, which also clears the selection.
    kosten_.CmbBoxKostenJahr->setItemIndex(kosten_.CmbBoxKostenJahr->findText(jahr, Qt::MatchExactly));
    // The filter compares with the list texts as now selected, not with the stored numbers.
    dm.TTblVarKosten.SetFilter(QStringLiteral("(Jahr = '") + kosten_.CmbBoxKostenJahr->text() +
                               QStringLiteral("') and (Monat = '") + kosten_.CmbBoxKostenMonat->text() +
                               QStringLiteral("')"));
    dm.TTblVarKosten.SetFiltered(true);
    kostenSeiteZeigen_();
}

void MonatsuebersichtSeite::CheckBoxGrafikClick()
{
    const bool an = CheckBoxGrafik->isChecked();
    // Filled before showing, since sichtbareGrafikAktualisieren skips the chart while it is
    // hidden.
    if (an)
        GrafikAktualisieren();
    DBChartMonatsuebersicht->setVisible(an);
    // The shown chart takes two thirds of the height, the grid gets it all back.
    if (auto *seite = qobject_cast<QVBoxLayout *>(layout()))
        seite->setStretch(seite->count() - 1, an ? 2 : 0);
    Panel4->setVisible(an);
    BitBtnMonatsuebersichtGrafikDrucken->setVisible(an);
    BitBtnMonatsuebersichtGrafikKopieren->setVisible(an);
    // While the chart is shown, opening the cost page and deleting are off; deleting also stays
    // off in LeseModus or NurLesen.
    TBtnZeigMonatsauswertung->setEnabled(!an);
    TBtnLoeschen->setEnabled(!an && !LeseModus && !NurLesen);
}

void MonatsuebersichtSeite::DBChartMonatsuebersichtClickSeries(QObject *reihe)
{
    // Clicking a series hands it to ReiheUmschalten; nothing happens without charts.
    if (grafik)
        grafik->ReiheUmschalten(reihe);
}

void MonatsuebersichtSeite::DBChartMonatsuebersichtDblClick()
{
    // A double click calls AlleZeigen; nothing happens without charts.
    if (grafik)
        grafik->AlleZeigen();
}

void MonatsuebersichtSeite::BitBtnMonatsuebersichtGrafikDruckenClick()
{
    if (!grafik || !ui::messages().question(QStringLiteral("Möchten Sie die Grafik jetzt drucken?")))
        return;
    // The callback turns the device to landscape for the drawing and restores the previous
    // orientation afterwards.
    ui::printer().print(
        QStringLiteral("Monatliche Kostenentwicklung"),
        [this](QPagedPaintDevice &drucker) {
            const QPageLayout::Orientation vorher = drucker.pageLayout().orientation();
            drucker.setPageOrientation(QPageLayout::Landscape);
            // Rendered at twice bildGroesse, then scaled to the page with its aspect ratio kept
            // and drawn from the top-left corner.
            const QImage bild = grafik->bitmap(MonatsDiagramm::bildGroesse() * 2);
            QPainter maler(&drucker);
            const QRect seite = maler.viewport();
            const QSize ziel = bild.size().scaled(seite.size(), Qt::KeepAspectRatio);
            maler.drawImage(QRect(seite.topLeft(), ziel), bild);
            maler.end();
            drucker.setPageOrientation(vorher);
        },
        true);
}

void MonatsuebersichtSeite::BitBtnMonatsuebersichtGrafikKopierenClick()
{
    if (!grafik ||
        !ui::messages().question(QStringLiteral("Möchten Sie die Grafik in die Zwischenablage kopieren?")))
        return;
    // Copied at bildGroesse, half the size used for printing.
    ui::clipboard().setImage(grafik->bitmap(MonatsDiagramm::bildGroesse()));
}

// Report 10 for the cost columns, 0 for the standard ones; the table's emptiness and the notice
// text go along with the request.
void MonatsuebersichtSeite::MonatsuebersichtDrucken(int modus)
{
    // The chart is pictured whether shown or not, at the shape of the report's frame (273 × 70 mm).
    ReportAnfordern(modus, RadioGrpMonatsuebersichtTabelle->itemIndex() == 1 ? 10 : 0,
                    DataModule1->TTblMonatKosten.IsEmpty(),
                    QStringLiteral("Sie haben noch keine Monatsauswertung gespeichert"), [this] {
                        // Refilled even when hidden, because sichtbareGrafikAktualisieren leaves a
                        // hidden chart with old data; the image is 5 pixels per millimetre (1365 /
                        // 273 = 350 / 70 = 5).
                        GrafikAktualisieren();
                        // Without charts no image file is written.
                        if (grafik)
                            grafik->bildSchreiben(QStringLiteral("MonUeb~.wmf"), QSize(1365, 350));
                    });
}

} // namespace fleet
