/*
 * A window that shows the fleet's costs and revenue per vehicle for a period, all, one year or one
 * month, chosen with a radio group and two combo boxes. Each activation and each change of the
 * choice runs fleet::FuhrparkKostenBerechnen, which fills TTblFuhrparkKosten and the totals in
 * Summen while a progress bar is shown; the grid, a bar chart and the totals panel are hidden
 * during the run and shown again after it. The chart shows the grid column stored in
 * diagrammFeld_, beside the grid in a splitter with a red handle. gerechnet_ records the choice of
 * the last whole run, so that a run ended with Escape can put that choice back. Printing saves the
 * chart as a picture and then calls report 8.
 */
#include "formulare/FuhrparkKostenFormular.h"

#include <exception>

#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QVBoxLayout>

#include "base/Abort.h"
#include "base/GermanFormat.h"
#include "daten/DataModule1.h"
#include "daten/Einstellungswerte.h"
#include "daten/TabellenRoutinen.h"
#include "dbe/Field.h"
#include "dienste/Formularzugriff.h"
#include "dienste/ReportDienste.h"
#include "formulare/AuswertungsBausteine.h"
#include "formulare/HauptFormular.h"
#include "formulare/seiten/Diagramme.h"
#include "regeln/AuswertungFilter.h"
#include "regeln/FeldBezeichnungen.h"
#include "ui/Connect.h"
#include "ui/DBGrid.h"
#include "ui/Guard.h"
#include "ui/Hourglass.h"
#include "ui/RadioGroup.h"

namespace fleet {

// The one instance used by the rest of the program; it starts as null and is handed, with the
// form's name, to FormularBereitstellen.
TFuhrparkKostenFormular *FuhrparkKostenFormular = nullptr;

TFuhrparkKostenFormular *FuhrparkKostenFormularBereitstellen()
{
    return FormularBereitstellen(FuhrparkKostenFormular, QStringLiteral("FuhrparkKostenFormular"));
}

namespace {

// Report number for printing and preview of the cost and revenue overview.
constexpr int kReportFuhrparkKosten = 8;

// A money value in German format with two decimals.
QString geld(base::Currency c)
{
    return base::de::formatFixed(c.toDouble(), 2);
}

// The splitter between grid and chart, its handle a red bar to be found. Drawn by the handle
// itself: a style sheet would restyle the grid and the chart under it, each time they are polished
// and painted.
class RoterGriff : public QSplitterHandle {
public:
    using QSplitterHandle::QSplitterHandle;

protected:
    // The whole handle area is filled red on each paint; nothing else is drawn.
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), Qt::red); }
};

class RoteTeilung : public QSplitter {
public:
    using QSplitter::QSplitter;

protected:
    // Every handle the splitter creates is a RoterGriff, so the red handle needs no style sheet.
    QSplitterHandle *createHandle() override { return new RoterGriff(orientation(), this); }
};

} // namespace

TFuhrparkKostenFormular::TFuhrparkKostenFormular(QWidget *parent)
    : ui::FormBase(QStringLiteral("FuhrparkKostenFormular"), parent)
{
    setWindowTitle(QStringLiteral("Fuhrpark Kosten/Ertrag"));
    setWindowFlags(Qt::Window);
    resize(1180, 760);
    RadioGrpSicht = ui::make<ui::RadioGroup>(this, "RadioGrpSicht");
    RadioGrpSicht->setTitle(QStringLiteral("Sichtb. Zeitraum"));
    RadioGrpSicht->setItems({QStringLiteral("Alle"), QStringLiteral("Jahr"), QStringLiteral("Monat")});
    RadioGrpSicht->setColumns(3);
    RadioGrpSicht->setToolTip(QStringLiteral("Bestimmen Sie den Zeitraum für die Berechnung"));
    ComboBoxJahr = ui::make<QComboBox>(this, "ComboBoxJahr");
    // Years 1990 to 2030, 41 entries; index 0 is 1990, and gerechnet_ stores these indices.
    for (int j = 1990; j <= 2030; ++j)
        ComboBoxJahr->addItem(QString::number(j));
    ComboBoxJahr->setToolTip(QStringLiteral("Wählen Sie das Jahr für die Berechnung"));
    CmbBoxMonat = ui::make<QComboBox>(this, "CmbBoxMonat");
    // Month names in order, so a combo index is the month number minus one, which FormCreate
    // relies on.
    CmbBoxMonat->addItems(base::de::kMonthNames);
    CmbBoxMonat->setToolTip(QStringLiteral("Wählen Sie den Monat für die Berechnung"));
    LblAuswertungszeitraum = ui::make<QLabel>(this, "LblAuswertungszeitraum");
    QFont fett = LblAuswertungszeitraum->font();
    fett.setBold(true);
    LblAuswertungszeitraum->setFont(fett);
    LblFilter = ui::make<QLabel>(this, "LblFilter");
    LblFilter->setToolTip(QStringLiteral(
        "Zeigt den im Hauptformular gesetzten Filter, der auch in diesem Formular wirksam ist"));
    DBGridFuhrpark = ui::make<ui::DBGrid>(this, "DBGridFuhrpark");
    DBGridFuhrpark->setDataSource(&DataModule1->TDataSrcFuhrparkKosten);
    DBGridFuhrpark->setReadOnly(true);
    DBGridFuhrpark->setToolTip(QStringLiteral(
        "Grafikgröße ändern - Maus über die rote Linie halten, linke Maustaste drücken und mit "
        "gedrückter Maustaste nach links oder rechts ziehen.."));
    // The chart is built by the factory lambda; balken may stay null, so every later use of it
    // checks for null first.
    DBChartFuhrpark = DiagrammMachen(this, QStringLiteral("DBChartFuhrpark"), balken,
                                     [this](const DiagrammFabrik &f) { return f.balken(this); });
    // Grid left, chart right, starting at 620 and 520 pixels; the chart cannot be dragged narrower
    // than 200.
    SplitterFuhrpark = ui::make<RoteTeilung>(this, "SplitterFuhrpark", Qt::Horizontal);
    SplitterFuhrpark->addWidget(DBGridFuhrpark);
    SplitterFuhrpark->addWidget(DBChartFuhrpark);
    SplitterFuhrpark->setHandleWidth(4);
    DBChartFuhrpark->setMinimumWidth(200);
    SplitterFuhrpark->setSizes({620, 520});

    PanMonatsuebersichtKosten = ui::make<QFrame>(this, "PanMonatsuebersichtKosten");
    PanMonatsuebersichtKosten->setFrameShape(QFrame::StyledPanel);
    // Each total starts as "0,00" in a right-aligned panel 95 pixels wide, until summenZeigen
    // writes the first results.
    LblSummeFuhrparkGesamtkosten =
        SummenLabel(this, "LblSummeFuhrparkGesamtkosten", QStringLiteral("0,00"), 95);
    LblSummeFuhrparkVarkosten = SummenLabel(this, "LblSummeFuhrparkVarkosten", QStringLiteral("0,00"), 95);
    LblSummeFuhrparkFixkosten = SummenLabel(this, "LblSummeFuhrparkFixkosten", QStringLiteral("0,00"), 95);
    LBLSummeFuhrparkVerbrauchKosten =
        SummenLabel(this, "LBLSummeFuhrparkVerbrauchKosten", QStringLiteral("0,00"), 95);
    LblSummeFuhrparkReparaturKosten =
        SummenLabel(this, "LblSummeFuhrparkReparaturKosten", QStringLiteral("0,00"), 95);
    LblSummeFuhrparkWartungKosten =
        SummenLabel(this, "LblSummeFuhrparkWartungKosten", QStringLiteral("0,00"), 95);
    LblSummeFuhrparkUntersuchungKosten =
        SummenLabel(this, "LblSummeFuhrparkUntersuchungKosten", QStringLiteral("0,00"), 95);
    LblSummeFuhrparkReifenKosten =
        SummenLabel(this, "LblSummeFuhrparkReifenKosten", QStringLiteral("0,00"), 95);
    LblSummeFuhrparkPflegeKosten =
        SummenLabel(this, "LblSummeFuhrparkPflegeKosten", QStringLiteral("0,00"), 95);
    LblSummeFuhrparkSonstigeKosten =
        SummenLabel(this, "LblSummeFuhrparkSonstigeKosten", QStringLiteral("0,00"), 95);
    LblSummeFuhrparkSonstige2Kosten =
        SummenLabel(this, "LblSummeFuhrparkSonstige2Kosten", QStringLiteral("0,00"), 95);
    LblSummeFuhrparkSonstige3Kosten =
        SummenLabel(this, "LblSummeFuhrparkSonstige3Kosten", QStringLiteral("0,00"), 95);
    LblSummeFuhrparkSonstige4Kosten =
        SummenLabel(this, "LblSummeFuhrparkSonstige4Kosten", QStringLiteral("0,00"), 95);
    LBLSummeFuhrparkGefKm = SummenLabel(this, "LBLSummeFuhrparkGefKm", QStringLiteral("0,00"), 95);
    LblSummeFuhrparkVerbrauchL = SummenLabel(this, "LblSummeFuhrparkVerbrauchL", QStringLiteral("0,00"), 95);
    LblSummeFuhrparkSchadstoff = SummenLabel(this, "LblSummeFuhrparkSchadstoff", QStringLiteral("0,00"), 95);
    LblSummeFuhrparkErtrag = SummenLabel(this, "LblSummeFuhrparkErtrag", QStringLiteral("0,00"), 95);
    LblSonstigeKostenName = ui::make<QLabel>(this, "LblSonstigeKostenName", QStringLiteral("Sonstige"));
    LblSonstige2KostenName = ui::make<QLabel>(this, "LblSonstige2KostenName", QStringLiteral("Sonstige2"));
    LblSonstige3KostenName = ui::make<QLabel>(this, "LblSonstige3KostenName", QStringLiteral("Sonstige3"));
    LblSonstige4KostenName = ui::make<QLabel>(this, "LblSonstige4KostenName", QStringLiteral("Sonstige4"));
    LblFuhrparkSchadstoff = ui::make<QLabel>(this, "LblFuhrparkSchadstoff");
    auto *summen = new QGridLayout(PanMonatsuebersichtKosten);
    auto *kopf = new QLabel(QStringLiteral("Fuhrpark aufgelaufene Kosten:"), PanMonatsuebersichtKosten);
    kopf->setFont(fett);
    summen->addWidget(kopf, 0, 0, 1, 4);
    summen->addWidget(new QLabel(QStringLiteral("Summen:"), PanMonatsuebersichtKosten), 0, 4, 1, 2);
    // Caption and value pairs; the captions of the four "Sonstige" rows and of the pollutant row
    // are set in FormCreate from FeldBezeichnungen.
    const std::pair<QWidget *, QLabel *> zeilen[] = {
        {new QLabel(QStringLiteral("Gesamtkosten:"), this), LblSummeFuhrparkGesamtkosten},
        {new QLabel(QStringLiteral("Variable Kosten:"), this), LblSummeFuhrparkVarkosten},
        {new QLabel(QStringLiteral("Fixkosten:"), this), LblSummeFuhrparkFixkosten},
        {new QLabel(QStringLiteral("Verbrauch:"), this), LBLSummeFuhrparkVerbrauchKosten},
        {new QLabel(QStringLiteral("Reparatur:"), this), LblSummeFuhrparkReparaturKosten},
        {new QLabel(QStringLiteral("Wartung:"), this), LblSummeFuhrparkWartungKosten},
        {new QLabel(QStringLiteral("Untersuchung:"), this), LblSummeFuhrparkUntersuchungKosten},
        {new QLabel(QStringLiteral("Reifen:"), this), LblSummeFuhrparkReifenKosten},
        {new QLabel(QStringLiteral("Pflege:"), this), LblSummeFuhrparkPflegeKosten},
        {LblSonstigeKostenName, LblSummeFuhrparkSonstigeKosten},
        {LblSonstige2KostenName, LblSummeFuhrparkSonstige2Kosten},
        {LblSonstige3KostenName, LblSummeFuhrparkSonstige3Kosten},
        {LblSonstige4KostenName, LblSummeFuhrparkSonstige4Kosten},
        {new QLabel(QStringLiteral("Gef. Km.:"), this), LBLSummeFuhrparkGefKm},
        {new QLabel(QStringLiteral("Verbrauch/L.:"), this), LblSummeFuhrparkVerbrauchL},
        {LblFuhrparkSchadstoff, LblSummeFuhrparkSchadstoff},
        {new QLabel(QStringLiteral("Ertrag:"), this), LblSummeFuhrparkErtrag},
    };
    // Three pairs of columns, filled row by row.
    for (int i = 0; i < int(std::size(zeilen)); ++i) {
        // Entry i goes to grid row 1 + i/3 and column pair (i%3)*2: i = 4 gives row 2, columns 2
        // and 3; the 17 entries take rows 1 to 6, the last with two pairs.
        const int z = 1 + i / 3, s = (i % 3) * 2;
        summen->addWidget(zeilen[i].first, z, s);
        summen->addWidget(zeilen[i].second, z, s + 1);
    }
    ProgBarFuhrparkkosten = ui::make<QProgressBar>(this, "ProgBarFuhrparkkosten");
    ProgBarFuhrparkkosten->hide();
    const DruckKnoepfe druck = DruckKnoepfeAnlegen(
        this, QStringLiteral("Druckt die Fuhrpark Kosten-/Ertragsübersicht"),
        QStringLiteral("Zeigt die Druckvorschau der Fuhrpark Kosten-/Ertragsübersicht"),
        [this] { TBitBtnAlleFahrzeugeAuswertungDruckenClick(); },
        [this] { TBitBtnDurchschnittVorschauClick(); });
    TBitBtnAlleFahrzeugeAuswertungDrucken = druck.drucken;
    TBitBtnDurchschnittVorschau = druck.vorschau;
    BitBtnSchliessen = ui::make<QPushButton>(this, "BitBtnSchliessen", QStringLiteral("&Schließen"));
    setButtonResult(BitBtnSchliessen, ui::mrCancel);
    setCancelButton(BitBtnSchliessen);

    auto *zeitraum = new QHBoxLayout;
    zeitraum->addWidget(RadioGrpSicht);
    zeitraum->addWidget(new QLabel(QStringLiteral("Jahr:"), this));
    zeitraum->addWidget(ComboBoxJahr);
    zeitraum->addWidget(new QLabel(QStringLiteral("Monat:"), this));
    zeitraum->addWidget(CmbBoxMonat);
    auto *texte = new QVBoxLayout;
    texte->addWidget(LblAuswertungszeitraum);
    texte->addWidget(LblFilter);
    zeitraum->addLayout(texte, 1);
    auto *knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    knoepfe->addWidget(TBitBtnAlleFahrzeugeAuswertungDrucken);
    knoepfe->addWidget(TBitBtnDurchschnittVorschau);
    knoepfe->addWidget(BitBtnSchliessen);
    auto *haupt = new QVBoxLayout(this);
    haupt->addLayout(zeitraum);
    haupt->addWidget(SplitterFuhrpark, 1);
    haupt->addWidget(ProgBarFuhrparkkosten);
    haupt->addWidget(PanMonatsuebersichtKosten);
    haupt->addLayout(knoepfe);

    ui::on(this, &ui::FormBase::formActivate, this, &TFuhrparkKostenFormular::FormActivate);
    ui::on(RadioGrpSicht, &ui::RadioGroup::onClick, this, &TFuhrparkKostenFormular::RadioGrpSichtClick);
    ui::on(ComboBoxJahr, &QComboBox::activated, this, &TFuhrparkKostenFormular::RadioGrpSichtClick);
    ui::on(CmbBoxMonat, &QComboBox::activated, this, &TFuhrparkKostenFormular::RadioGrpSichtClick);
    ui::on(DBGridFuhrpark, &ui::DBGrid::onColEnter, this, &TFuhrparkKostenFormular::DBGridFuhrparkColEnter);
    // A double click on the chart resets its zoom, run through ui::guard; without a chart nothing
    // is connected.
    if (balken)
        balken->beimDoppelklick(
            [this] { ui::guard(DBChartFuhrpark, [this] { DBChartFuhrparkDblClick(); }); });
    // FormCreate runs last, after the connections; it blocks the radio group so that its defaults
    // do not start a calculation.
    FormCreate();
}

void TFuhrparkKostenFormular::FormCreate()
{
    // The filter the main window hands over is left alone: the command that
    // hands it over may be the one that makes this form.
    const QSignalBlocker still(RadioGrpSicht);
    // The period starts as "Alle", so the year and month boxes are disabled until another period
    // is chosen.
    RadioGrpSicht->setItemIndex(0);
    // findText gives -1 when the current year is not in the list, which leaves the year box
    // without a selection.
    ComboBoxJahr->setCurrentIndex(ComboBoxJahr->findText(HeuteJahrText));
    // HeuteMonat counts from 1: month 3 gives index 2; zero or less falls back to the first month.
    CmbBoxMonat->setCurrentIndex(HeuteMonat >= 1 ? HeuteMonat - 1 : 0);
    LblSonstigeKostenName->setText(FeldBezeichnungen[QStringLiteral("NameSonstigeKosten")]);
    LblSonstige2KostenName->setText(FeldBezeichnungen[QStringLiteral("NameSonstige2Kosten")]);
    LblSonstige3KostenName->setText(FeldBezeichnungen[QStringLiteral("NameSonstige3Kosten")]);
    LblSonstige4KostenName->setText(FeldBezeichnungen[QStringLiteral("NameSonstige4Kosten")]);
    LblFuhrparkSchadstoff->setText(FeldBezeichnungen[QStringLiteral("NameSchadstoff")] +
                                   QStringLiteral("/Gef.Km.(kg)"));
    // The revenue column of the cost table is visible only in tour mode.
    DataModule1->TTblFuhrparkKosten.FieldByName(QStringLiteral("Ertrag"))->SetVisible(TourenModus);
}

void TFuhrparkKostenFormular::FormActivate()
{
    // Every activation recomputes before the filter text from the main window is shown.
    FuhrparkKostenBerechnen();
    LblFilter->setText(AuswertungFilterText());
    DBGridFuhrpark->setFocus();
}

void TFuhrparkKostenFormular::RadioGrpSichtClick()
{
    FuhrparkKostenBerechnen();
}

void TFuhrparkKostenFormular::AuswertungszeitraumAnzeigen(const QString &monat, const QString &jahr)
{
    LblAuswertungszeitraum->setText(AuswertungszeitraumText(monat, jahr));
}

void TFuhrparkKostenFormular::FuhrparkKostenBerechnen()
{
    // A radio index of -1 is read as 0, the "Alle" period.
    const auto zeitraum = static_cast<FuhrparkZeitraum>(std::max(0, RadioGrpSicht->itemIndex()));
    const QString jahr = ComboBoxJahr->currentText(), monat = CmbBoxMonat->currentText();
    // The year box is enabled unless the period is "Alle", the month box only for "Monat"; unused
    // parts go to the period label as empty strings, so "Jahr" passes an empty month and the year
    // text.
    ComboBoxJahr->setEnabled(zeitraum != FuhrparkZeitraum::Alle);
    CmbBoxMonat->setEnabled(zeitraum == FuhrparkZeitraum::Monat);
    AuswertungszeitraumAnzeigen(zeitraum == FuhrparkZeitraum::Monat ? monat : QString(),
                                zeitraum == FuhrparkZeitraum::Alle ? QString() : jahr);
    DBGridFuhrpark->hide();
    DBChartFuhrpark->hide();
    PanMonatsuebersichtKosten->hide();
    ProgBarFuhrparkkosten->setValue(0);
    // One step per main table record, with at least 1 as the maximum.
    ProgBarFuhrparkkosten->setMaximum(std::max(1, DataModule1->TTblMain.RecordCount()));
    ProgBarFuhrparkkosten->show();
    // Grid, chart and totals are hidden before the hourglass lets the window paint (a window just
    // opened paints then): the window shows the progress bar while the run goes. With the results
    // in, the window paints once, after the hourglass: updates stay off from the results' showing
    // until the hourglass is gone (else it paints when the hourglass goes and again for what its
    // activation, focus and the chart's own changes mark afterwards).
    struct Zeichnen {
        QWidget *fenster;
        ~Zeichnen() { fenster->setUpdatesEnabled(true); }
    } zeichnen{this};
    ui::HourglassScope sanduhr;
    // Keys pressed while the run goes are the run's: none reaches the form when it ends (taken
    // before the hourglass goes, which lets posted events through).
    const LaufEingabe eingabe;
    // Grid, chart and totals come back with what was reached, also after a failure.
    struct Abschluss {
        TFuhrparkKostenFormular *f;
        FuhrparkSpalte spalte;
        // True when the run wrote the chart column into spalte; otherwise the column is read back
        // from the table.
        bool mitgeschrieben = false;
        ~Abschluss()
        {
            // Updates are turned off before the widgets are shown, so the window paints once, when
            // Zeichnen turns them on again.
            f->setUpdatesEnabled(false);
            f->ProgBarFuhrparkkosten->hide();
            f->summenZeigen();
            try {
                // Exceptions are kept inside the destructor: one leaving it during stack unwinding
                // would call std::terminate.
                if (mitgeschrieben)
                    f->diagrammZeigen(spalte);
                else
                    f->diagrammFuellen(f->diagrammFeld_);
            } catch (const std::exception &) {
                // An empty chart; the run's failure is reported.
            }
            f->DBGridFuhrpark->show();
            f->DBChartFuhrpark->show();
            f->PanMonatsuebersichtKosten->show();
        }
    } abschluss{this, {}};
    // The run collects the chart column for the field already chosen in the grid.
    abschluss.spalte.feld = diagrammFeld_;
    try {
        // Exceptions other than SilentAbort leave this method after Abschluss has restored the
        // view, and gerechnet_ is then not updated.
        abschluss.mitgeschrieben = fleet::FuhrparkKostenBerechnen(
            *DataModule1, FuhrparkZeitraumFilter(zeitraum, jahr, monat), Summen,
            FortschrittSchritt(ProgBarFuhrparkkosten), &abschluss.spalte);
    } catch (const base::SilentAbort &) {
        // abgebrochen runs before Abschluss's destructor, so the totals and chart shown are the
        // restored or emptied ones.
        abgebrochen();
        return;
    }
    // Only a whole run updates the remembered choice: radio, year and month indices.
    gerechnet_ = {RadioGrpSicht->itemIndex(), ComboBoxJahr->currentIndex(), CmbBoxMonat->currentIndex()};
}

void TFuhrparkKostenFormular::abgebrochen()
{
    // The table and the totals are those before the run: the choice goes back to their period, so
    // that a print names it. Before any whole run the table holds rows of no known period: emptied.
    if (gerechnet_.sicht >= 0) {
        // Signals are blocked so that putting back the old choice does not start another
        // calculation.
        const QSignalBlocker sicht(RadioGrpSicht), jahr(ComboBoxJahr), monat(CmbBoxMonat);
        RadioGrpSicht->setItemIndex(gerechnet_.sicht);
        ComboBoxJahr->setCurrentIndex(gerechnet_.jahr);
        CmbBoxMonat->setCurrentIndex(gerechnet_.monat);
        const auto zeitraum = static_cast<FuhrparkZeitraum>(std::max(0, gerechnet_.sicht));
        ComboBoxJahr->setEnabled(zeitraum != FuhrparkZeitraum::Alle);
        CmbBoxMonat->setEnabled(zeitraum == FuhrparkZeitraum::Monat);
    } else {
        // With no earlier whole run the table, the totals and the chart are emptied instead.
        TabelleLeeren(DataModule1->TTblFuhrparkKosten);
        Summen = TFuhrparkSummen();
        summenZeigen();
        diagrammFuellen(diagrammFeld_);
    }
    // The period label reports the stop instead of the restored period.
    LblAuswertungszeitraum->setText(QStringLiteral("Berechnung abgebrochen"));
}

void TFuhrparkKostenFormular::summenZeigen()
{
    const std::pair<QLabel *, base::Currency> geldLabels[] = {
        {LblSummeFuhrparkGesamtkosten, Summen.Gesamt},
        {LblSummeFuhrparkVarkosten, Summen.Var},
        {LblSummeFuhrparkFixkosten, Summen.Fix},
        {LBLSummeFuhrparkVerbrauchKosten, Summen.Verbrauch},
        {LblSummeFuhrparkReparaturKosten, Summen.Reparatur},
        {LblSummeFuhrparkWartungKosten, Summen.Wartung},
        {LblSummeFuhrparkUntersuchungKosten, Summen.Untersuchung},
        {LblSummeFuhrparkReifenKosten, Summen.Reifen},
        {LblSummeFuhrparkPflegeKosten, Summen.Pflege},
        {LblSummeFuhrparkSonstigeKosten, Summen.Sonstige},
        {LblSummeFuhrparkSonstige2Kosten, Summen.Sonstige2},
        {LblSummeFuhrparkSonstige3Kosten, Summen.Sonstige3},
        {LblSummeFuhrparkSonstige4Kosten, Summen.Sonstige4},
    };
    for (const auto &[label, wert] : geldLabels)
        label->setText(geld(wert));
    // Kilometres and pollutant show no decimals, litres two.
    LBLSummeFuhrparkGefKm->setText(base::de::formatFixed(Summen.Km.toDouble(), 0));
    LblSummeFuhrparkVerbrauchL->setText(base::de::formatFixed(Summen.Liter, 2));
    LblSummeFuhrparkSchadstoff->setText(base::de::formatFixed(Summen.Schadstoff, 0));
    // Outside tour mode the revenue shows "n. V." in place of a number.
    LblSummeFuhrparkErtrag->setText(TourenModus ? geld(Summen.Ertrag) : QStringLiteral("n. V.  "));
}

void TFuhrparkKostenFormular::diagrammFuellen(const QString &feld)
{
    // Reads the chosen field's column from the cost table and shows it.
    diagrammZeigen(FuhrparkSpalteLesen(*DataModule1, feld));
}

void TFuhrparkKostenFormular::diagrammZeigen(const FuhrparkSpalte &spalte)
{
    if (!balken)
        return;
    const dbe::TTable &t = DataModule1->TTblFuhrparkKosten;
    // The title is taken from the field's display label only while the table is open; the data is
    // set in any case.
    if (t.Active())
        balken->setTitel(t.FieldByName(spalte.feld)->DisplayLabel());
    balken->setDaten(spalte.kfzNr, spalte.werte);
}

void TFuhrparkKostenFormular::DBGridFuhrparkColEnter()
{
    const int spalte = DBGridFuhrpark->selectedIndex();
    // Columns 0 to 3 are not charted; choosing column 5, for example, charts that column's field.
    if (spalte <= 3)
        return;
    try {
        dbe::TField *f = DBGridFuhrpark->columnField(spalte);
        if (!f)
            return;
        // The field is kept so that later runs and aborts chart the same column.
        diagrammFeld_ = f->FieldName();
        diagrammFuellen(diagrammFeld_);
    } catch (const std::exception &) {
        // The chart stays as it was.
    }
}

void TFuhrparkKostenFormular::DBChartFuhrparkDblClick()
{
    if (balken)
        balken->zoomZuruecksetzen();
}

void TFuhrparkKostenFormular::drucken(int modus)
{
    // The report shows the chart as it stands; a picture that cannot be written is left out.
    if (balken)
        balken->bildSpeichern(QDir::current().filePath(QStringLiteral("Fuhrpks~.wmf")));
    reportDienste().PrintReport(kReportFuhrparkKosten, modus);
}

void TFuhrparkKostenFormular::TBitBtnAlleFahrzeugeAuswertungDruckenClick()
{
    drucken(kDrucken);
}

void TFuhrparkKostenFormular::TBitBtnDurchschnittVorschauClick()
{
    drucken(kVorschau);
}

} // namespace fleet
