/*
 * A window that lists either the vehicles without an appointment in the current dispatch or all
 * vehicles, built by dispo::FahrzeugeErmitteln from the main, dispatch and Var1 tables. The scan
 * runs on every activation and on every change of the radio group; its rows are written as text
 * into a QTableWidget, and in all-vehicles mode the rows marked "X" in column 6 are painted lime.
 * The sort box re-sorts the cell texts already in the grid. anzahl_ keeps the number of real rows,
 * shared between rasterFuellen and BtnZeigenClick, which locates the chosen vehicle number in the
 * main table and tells the detail window.
 */
#include "formulare/DispoFFFormular.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include "base/Abort.h"
#include "daten/DataModule1.h"
#include "daten/Hilfstabellen.h"
#include "dienste/DetailFensterZugriff.h"
#include "formulare/AuswertungsBausteine.h"
#include "logik/DispoFFDaten.h"
#include "ui/ComboBox.h"
#include "ui/Connect.h"
#include "ui/Hourglass.h"
#include "ui/Messages.h"
#include "ui/RadioGroup.h"

namespace fleet {

namespace {

// Free vehicles stand on lime in the all-vehicles list.
const QColor kFreiFarbe(0, 255, 0);

} // namespace

TDispoFFFormular::TDispoFFFormular(QWidget *parent) : ui::FormBase(QStringLiteral("DispoFFFormular"), parent)
{
    setWindowFlags(Qt::Window);
    resize(1040, 520);

    StrGridFreieFahrzeuge = ui::make<QTableWidget>(this, "StrGridFreieFahrzeuge");
    StrGridFreieFahrzeuge->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StrGridFreieFahrzeuge->setSelectionBehavior(QAbstractItemView::SelectRows);
    StrGridFreieFahrzeuge->setSelectionMode(QAbstractItemView::SingleSelection);
    StrGridFreieFahrzeuge->verticalHeader()->hide();
    // Row height follows the font: font height plus 4 pixels, but never below 15.
    StrGridFreieFahrzeuge->verticalHeader()->setDefaultSectionSize(
        std::max(15, StrGridFreieFahrzeuge->fontMetrics().height() + 4));
    StrGridFreieFahrzeuge->horizontalHeader()->setDefaultSectionSize(180);
    StrGridFreieFahrzeuge->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    StrGridFreieFahrzeuge->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    RadioGrpFahrzeuge = ui::make<ui::RadioGroup>(this, "RadioGrpFahrzeuge");
    RadioGrpFahrzeuge->setTitle(QStringLiteral("Welche Fahrzeuge anzeigen"));
    RadioGrpFahrzeuge->setItems({QStringLiteral("Freie Fahrzg."), QStringLiteral("Alle Fahrzg.")});
    RadioGrpFahrzeuge->setColumns(2);
    auto *sortLabel = ui::make<QLabel>(this, "LblSort", QStringLiteral("Tabelle sortieren  nach.."));
    CmbBoxSort = ui::make<ui::ComboBox>(this, "CmbBoxSort");
    // The sort box holds the free-mode column titles; its index is the column number later handed
    // to SortStringGrid.
    CmbBoxSort->addItems(dispo::FFSpaltenTitel(dispo::kFFFreie));
    sortLabel->setBuddy(CmbBoxSort);
    BtnZeigen = ui::make<QPushButton>(this, "BtnZeigen", QStringLiteral("&Wechseln zu.."));
    BtnZeigen->setToolTip(
        QStringLiteral("Zeigt die Dispositionen des gewählten Fahrzeugs im Haupt-Formular"));
    BtnBerechnen = ui::make<QPushButton>(this, "BtnBerechnen", QStringLiteral("&Berechnen"));
    BtnBerechnen->setToolTip(
        QStringLiteral("Ermittelt erneut die Fahrzeuge ohne Termin in der aktuellen Disposition"));
    // Kept hidden; its click handler reruns only the free-vehicle scan.
    BtnBerechnen->hide();
    BtnSchliessen = ui::make<QPushButton>(this, "BtnSchliessen", QStringLiteral("&Schließen"));
    TPanelStatus = ui::make<QLabel>(this, "TPanelStatus");
    TPanelStatus->setToolTip(QStringLiteral("Statusinformationen"));
    TPanelStatus->setFrameShape(QFrame::Panel);
    TPanelStatus->setFrameShadow(QFrame::Sunken);
    TPanelStatus->setMinimumHeight(TPanelStatus->fontMetrics().height() + 8);
    ProgBarFF = ui::make<QProgressBar>(this, "ProgBarFF");
    ProgBarFF->hide();

    auto *oben = new QHBoxLayout;
    oben->addWidget(RadioGrpFahrzeuge);
    auto *sortierung = new QVBoxLayout;
    sortierung->addWidget(sortLabel);
    sortierung->addWidget(CmbBoxSort);
    oben->addLayout(sortierung);
    oben->addStretch();
    oben->addWidget(BtnBerechnen, 0, Qt::AlignBottom);
    oben->addWidget(BtnZeigen, 0, Qt::AlignBottom);
    auto *unten = new QHBoxLayout;
    unten->addWidget(TPanelStatus, 1);
    unten->addWidget(BtnSchliessen);
    auto *haupt = new QVBoxLayout(this);
    haupt->addLayout(oben);
    haupt->addWidget(StrGridFreieFahrzeuge, 1);
    haupt->addWidget(ProgBarFF);
    haupt->addLayout(unten);

    // FormCreate.
    RadioGrpFahrzeuge->setItemIndex(dispo::kFFFreie);
    CmbBoxSort->setItemIndex(0);
    // These defaults are set before the signals below are connected, so no scan runs here: the
    // grid starts with the free-mode columns and one empty row.
    rasterFuellen(dispo::kFFFreie, {});
    TPanelStatus->clear(); // until the first scan

    ui::on(this, &ui::FormBase::formActivate, this, &TDispoFFFormular::FormActivate);
    ui::on(RadioGrpFahrzeuge, &ui::RadioGroup::onClick, this, &TDispoFFFormular::RadioGrpFahrzeugeClick);
    ui::on(CmbBoxSort, &ui::ComboBox::onChange, this, &TDispoFFFormular::CmbBoxSortChange);
    ui::on(BtnBerechnen, &QPushButton::clicked, this, &TDispoFFFormular::BtnBerechnenClick);
    ui::on(BtnZeigen, &QPushButton::clicked, this, &TDispoFFFormular::BtnZeigenClick);
    ui::on(StrGridFreieFahrzeuge, &QTableWidget::cellDoubleClicked, this,
           &TDispoFFFormular::StrGridFreieFahrzeugeDblClick);
    // Closes the window directly instead of setting a dialog result.
    connect(BtnSchliessen, &QPushButton::clicked, this, &QWidget::close);
}

void TDispoFFFormular::FormActivate()
{
    SteuerungInit();
}

bool TDispoFFFormular::SteuerungInit()
{
    // The grid is hidden during the scan and shown again by Zeigen's destructor on every exit,
    // including an exception.
    StrGridFreieFahrzeuge->hide();
    struct Zeigen {
        QWidget *w;
        ~Zeigen() { w->show(); }
    } zeigen{StrGridFreieFahrzeuge};
    // Any index other than kFFAlle, including -1 for no choice, counts as the free-vehicle mode.
    const int modus = RadioGrpFahrzeuge->itemIndex() == dispo::kFFAlle ? dispo::kFFAlle : dispo::kFFFreie;
    setWindowTitle(dispo::FFTitel(modus));
    if (modus == dispo::kFFAlle)
        AlleFahrzeugeErmitteln();
    else
        FreieFahrzeugeErmitteln();
    // Always true; the shown callers ignore the result.
    return true;
}

void TDispoFFFormular::RadioGrpFahrzeugeClick()
{
    SteuerungInit();
    // rasterFuellen writes rows in the order they come back, so the chosen sort is applied again
    // after the rescan.
    CmbBoxSortChange();
}

void TDispoFFFormular::CmbBoxSortChange()
{
    const int spalte = CmbBoxSort->itemIndex();
    // Only columns 0 to 5 are sorted; -1 for an empty choice is skipped.
    if (spalte >= 0 && spalte < 6)
        SortStringGrid(StrGridFreieFahrzeuge, spalte);
}

void TDispoFFFormular::SortStringGrid(QTableWidget *grid, int spalte)
{
    // All cell texts are copied out, an absent cell as an empty string, so FFSortieren works on
    // plain rows.
    QList<QStringList> zeilen;
    for (int r = 0; r < grid->rowCount(); ++r) {
        QStringList zeile;
        for (int c = 0; c < grid->columnCount(); ++c)
            zeile << (grid->item(r, c) ? grid->item(r, c)->text() : QString());
        zeilen << zeile;
    }
    dispo::FFSortieren(zeilen, spalte);
    // Texts go back into the existing items; the row count is unchanged because the same rows come
    // back, and cells without an item stay empty.
    for (int r = 0; r < zeilen.size(); ++r)
        for (int c = 0; c < grid->columnCount(); ++c)
            if (QTableWidgetItem *zelle = grid->item(r, c))
                zelle->setText(zeilen[r].value(c));
    // The colouring follows the rows.
    if (grid == StrGridFreieFahrzeuge && grid->columnCount() == 7)
        for (int r = 0; r < grid->rowCount(); ++r) {
            // A row is free only when column 6 holds exactly "X".
            const bool frei = grid->item(r, 6) && grid->item(r, 6)->text() == QLatin1String("X");
            for (int c = 0; c < 7; ++c)
                if (QTableWidgetItem *zelle = grid->item(r, c))
                    zelle->setBackground(frei ? QBrush(kFreiFarbe) : QBrush());
        }
}

void TDispoFFFormular::BtnBerechnenClick()
{
    FreieFahrzeugeErmitteln();
}

void TDispoFFFormular::FreieFahrzeugeErmitteln()
{
    ermitteln(dispo::kFFFreie);
}

void TDispoFFFormular::AlleFahrzeugeErmitteln()
{
    ermitteln(dispo::kFFAlle);
}

void TDispoFFFormular::ermitteln(int modus)
{
    ui::HourglassScope sanduhr;
    // Keys pressed while the run goes are the run's: none reaches the form when it ends (taken
    // before the hourglass goes, which lets posted events through).
    const LaufEingabe eingabe;
    // The value is reset before the count is known; the first callback then sets the range to the
    // count, at least 1, and shows the bar.
    ProgBarFF->setValue(0);
    const dispo::FFFortschritt fortschritt{[this](int anzahl) {
                                               ProgBarFF->setRange(0, std::max(1, anzahl));
                                               ProgBarFF->show();
                                           },
                                           FortschrittSchritt(ProgBarFF)};
    dispo::FFErmittlung e;
    try {
        e = dispo::FahrzeugeErmitteln(DataModule1->TTblMain, DataModule1->TTblDispo, DataModule1->TTblVar1,
                                      modus, fortschritt);
    } catch (const base::SilentAbort &) {
        // Escape: the list stays as it was, and the status says the run was ended.
        ProgBarFF->hide();
        // After Escape the grid keeps its old rows; the bar is hidden and the helper tables are
        // reset, as after a finished scan.
        HilfstabellenZuruecksetzen();
        TPanelStatus->setText(QStringLiteral("Berechnung abgebrochen"));
        return;
    }
    // With the database busy the method returns after the message, leaving the grid as it was.
    if (e.stand == dispo::FFStand::Belegt) {
        ProgBarFF->hide();
        ui::messages().error(QStringLiteral(
            "Die Zugriffsmöglichkeiten auf die Datenbank sind zur Zeit erschöpft - Bitte beenden "
            "Sie das Programm und starten Sie es erneut"));
        return;
    }
    // A database that could not be opened is reported, but the grid is still filled with the rows
    // returned, which can be none.
    if (e.stand == dispo::FFStand::NichtGeoeffnet)
        ui::messages().error(QStringLiteral("Der Zugriff auf die Datenbank konnte nicht hergestellt werden"));
    rasterFuellen(modus, e.zeilen);
    ProgBarFF->hide();
    HilfstabellenZuruecksetzen();
}

void TDispoFFFormular::rasterFuellen(int modus, const QList<QStringList> &zeilen)
{
    QTableWidget *grid = StrGridFreieFahrzeuge;
    const QStringList titel = dispo::FFSpaltenTitel(modus);
    const QList<int> breiten = dispo::FFSpaltenBreiten(modus);
    // clearContents drops the items but keeps the row and column counts, which are set anew for
    // this mode.
    grid->clearContents();
    grid->setColumnCount(int(titel.size()));
    grid->setHorizontalHeaderLabels(titel);
    // At least as wide as the title, whatever the font.
    for (int c = 0; c < breiten.size(); ++c)
        grid->setColumnWidth(c, std::max(breiten[c], grid->horizontalHeader()->sectionSizeHint(c)));
    // An empty result keeps one empty data row.
    grid->setRowCount(std::max<int>(1, int(zeilen.size())));
    {
        // The cells go in without a change notice each: the grid draws them once they are all in.
        const QSignalBlocker still(grid->model());
        for (int r = 0; r < grid->rowCount(); ++r) {
            // For the padding row value() gives an empty list, so every cell of it gets empty
            // text.
            const QStringList zeile = zeilen.value(r);
            // Only the all-vehicles mode colours rows; in free mode column 6 is not read.
            const bool frei = modus == dispo::kFFAlle && zeile.value(6) == QLatin1String("X");
            for (int c = 0; c < titel.size(); ++c) {
                auto *zelle = new QTableWidgetItem(zeile.value(c));
                if (frei)
                    zelle->setBackground(kFreiFarbe);
                grid->setItem(r, c, zelle);
            }
        }
    }
    grid->viewport()->update();
    // The real row count, 0 for an empty result even though the grid shows one row.
    anzahl_ = int(zeilen.size());
    TPanelStatus->setText(dispo::FFStatus(modus, anzahl_));
    // Showing is possible only with rows, and the first row is selected so that currentRow points
    // at a vehicle.
    BtnZeigen->setEnabled(anzahl_ > 0);
    if (anzahl_ > 0)
        grid->selectRow(0);
}

void TDispoFFFormular::StrGridFreieFahrzeugeDblClick()
{
    BtnZeigenClick();
}

void TDispoFFFormular::BtnZeigenClick()
{
    // The empty row of an empty result leads nowhere.
    const int zeile = StrGridFreieFahrzeuge->currentRow();
    // An empty result or no current row does nothing.
    if (anzahl_ == 0 || zeile < 0)
        return;
    const QTableWidgetItem *zelle = StrGridFreieFahrzeuge->item(zeile, 0);
    const QString kfzNr = zelle ? zelle->text() : QString();
    bool gefunden = false;
    try {
        // Locate moves the main table to the row whose KfzNr equals column 0's text; only then is
        // the detail window told to select the vehicle.
        gefunden = DataModule1->TTblMain.Locate(QStringLiteral("KfzNr"), kfzNr);
        if (gefunden)
            if (DetailFensterZugriff *fenster = Detailfenster())
                fenster->DispoFahrzeugAuswahlSetzen(0);
    } catch (const std::exception &) {
        // Any std::exception thrown by the lookup is treated as the vehicle not being found.
        gefunden = false;
    }
    if (gefunden)
        return;
    // Deleted or renamed meanwhile: the list is out of date.
    ui::messages().error(
        QStringLiteral("Fehler beim Lokalisieren des markierten Fahrzeugs - Formular wird geschlossen"));
    // The form closes after the error instead of showing a list that no longer matches the data.
    close();
}

} // namespace fleet
