/*
 * Builds the tour evaluation window and keeps its totals: a read-only, multi-select grid over the
 * tours, a navigator bar with its extender, four total labels, and buttons to compute, print,
 * preview and close. TourSummenBerechnen does all the summing. It runs when the form is activated,
 * when the filter changes, when the compute button is clicked, and before printing if more than
 * one tour is marked. It passes either every tour or only the marked ones through a TourSummierer,
 * advancing a progress bar, and stores the result in Summen, which summenZeigen writes to the
 * labels. Closing clears the marks and the table filter.
 */
#include "formulare/TourAuswertungFormular.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <memory>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/Abort.h"
#include "base/GermanFormat.h"
#include "daten/DataModule1.h"
#include "dienste/Formularzugriff.h"
#include "dienste/ReportDienste.h"
#include "formulare/AuswertungsBausteine.h"
#include "navigation/erweiterung/DBVexarion.h"
#include "navigation/leiste/DBVNavigator.h"
#include "ui/Connect.h"
#include "ui/DBGrid.h"
#include "ui/Hourglass.h"
#include "ui/Messages.h"

namespace fleet {

// Shared form instance: TourAuswertungFormularBereitstellen passes this pointer and the object
// name to FormularBereitstellen and returns what it gives back.
TTourAuswertungFormular *TourAuswertungFormular = nullptr;

TTourAuswertungFormular *TourAuswertungFormularBereitstellen()
{
    return FormularBereitstellen(TourAuswertungFormular, QStringLiteral("TourAuswertungFormular"));
}

namespace {

// Report id passed to PrintReport by drucken for both printing and preview.
constexpr int kReportTouren = 9;
// Tours per progress step when all tours are summed: 130 tours give a maximum of (130 + 63) / 64 =
// 3 steps.
constexpr int kTourenJeSchritt = 64;

} // namespace

TTourAuswertungFormular::TTourAuswertungFormular(QWidget *parent)
    : ui::FormBase(QStringLiteral("TourAuswertungFormular"), parent)
{
    setWindowTitle(QStringLiteral("Fuhrpark Touren-Auswertung"));
    setWindowFlags(Qt::Window);
    resize(980, 620);
    DBVNavigator1 = ui::make<nav::TDBVNavigator>(this, "DBVNavigator1", this);
    DBGridTourAuswertung = ui::make<ui::DBGrid>(this, "DBGridTourAuswertung");
    // The grid and the extender use the same DataSrcTouren, so both follow the same current tour
    // record.
    DBGridTourAuswertung->setDataSource(&DataModule1->DataSrcTouren);
    DBGridTourAuswertung->setReadOnly(true);
    DBGridTourAuswertung->setRowSelect(true);
    // Multi-select lets the user mark tours: with two or more marks only those are summed.
    DBGridTourAuswertung->setMultiSelect(true);
    TLblSummeTouren = SummenLabel(this, "TLblSummeTouren", QStringLiteral("0"), 110);
    TLblSummeTourenKm = SummenLabel(this, "TLblSummeTourenKm", QStringLiteral("0"), 110);
    LblSummeErtraege = SummenLabel(this, "LblSummeErtraege", QStringLiteral("0,00"), 110);
    LblSummeKosten = SummenLabel(this, "LblSummeKosten", QStringLiteral("0,00"), 110);
    LblSummeKosten->setToolTip(
        QStringLiteral("Basierend auf den gef. Km. und der Kostenpauschale in den Stammdaten des Fahrzeugs"));
    BtnBerechnen = ui::make<QPushButton>(this, "BtnBerechnen", QStringLiteral("&Berechnen"));
    BtnBerechnen->setToolTip(QStringLiteral("Wenn mehrere Touren markiert sind, werden nur deren Summen "
                                            "berechnet, ansonsten die Summen aller Touren"));
    const DruckKnoepfe druck = DruckKnoepfeAnlegen(
        this, QStringLiteral("Druckt die Touren"), QStringLiteral("Zeigt die Druckvorschau der Touren"),
        [this] { TBitBtnAlleFahrzeugeAuswertungDruckenClick(); },
        [this] { TBitBtnDurchschnittVorschauClick(); });
    TBitBtnAlleFahrzeugeAuswertungDrucken = druck.drucken;
    TBitBtnDurchschnittVorschau = druck.vorschau;
    BitBtnSchliessen = ui::make<QPushButton>(this, "BitBtnSchliessen", QStringLiteral("&Schließen"));
    // Closing ends the form with the cancel result, and this button is also the form's cancel
    // button.
    setButtonResult(BitBtnSchliessen, ui::mrCancel);
    setCancelButton(BitBtnSchliessen);
    ProgBarTourenAuswertung = ui::make<QProgressBar>(this, "ProgBarTourenAuswertung");
    // Hidden until a summing run shows it; the Abschluss destructor hides it again.
    ProgBarTourenAuswertung->hide();
    PanelTourenStatus = ui::make<QLabel>(this, "PanelTourenStatus");
    PanelTourenStatus->setFrameShape(QFrame::Panel);
    PanelTourenStatus->setFrameShadow(QFrame::Sunken);
    PanelTourenStatus->setMinimumHeight(PanelTourenStatus->fontMetrics().height() + 8);

    // The navigation set as on the main window: the extender works on the
    // tours and stays on them, the bar offers the search group.
    DBVexdTourenAuswertung = new nav::TDBVexarion(this);
    DBVexdTourenAuswertung->setObjectName(QStringLiteral("DBVexdTourenAuswertung"));
    DBVexdTourenAuswertung->SetMasterSource(&DataModule1->DataSrcTouren);
    DBVexdTourenAuswertung->SetStayOnMasterSource(nav::TStayOnMasterSource::somAllFuncs);
    DBVexdTourenAuswertung->SetShowStatusOptions(nav::ssRecNo | nav::ssRecCount);
    DBVexdTourenAuswertung->SetStatusPanel(PanelTourenStatus);
    // Each activation of the form recomputes the totals.
    DBVexdTourenAuswertung->FormOnActivate = [this](QObject *) { FormActivate(); };
    DBVexdTourenAuswertung->OnFilterChanged = [this](nav::TDBVexarion &, dbe::TDataSet *) {
        DBVexdTourenAuswertungFilterChanged();
    };
    DBVNavigator1->SetVisBtnsSearch(nav::navBit(nav::snbSearch) | nav::navBit(nav::snbSearchInc) |
                                    nav::navBit(nav::snbSearchNext) | nav::navBit(nav::snbSetBookmark) |
                                    nav::navBit(nav::snbGotoBookmark) | nav::navBit(nav::snbTblFilter) |
                                    nav::navBit(nav::snbActiveFilter));
    DBVNavigator1->SetButtonWidth(40);
    DBVNavigator1->SetIncSrchWidth(50);
    DBVNavigator1->SetDBVexarion(DBVexdTourenAuswertung);

    auto *summen = new QGridLayout;
    const auto titel = [this](const char *text) {
        auto *l = new QLabel(QString::fromUtf8(text), this);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    summen->addWidget(titel("Touren:"), 0, 0);
    summen->addWidget(TLblSummeTouren, 0, 1);
    summen->addWidget(titel("Gef. Km.:"), 0, 2);
    summen->addWidget(TLblSummeTourenKm, 0, 3);
    summen->addWidget(titel("Erträge:"), 1, 0);
    summen->addWidget(LblSummeErtraege, 1, 1);
    summen->addWidget(titel("Kosten:"), 1, 2);
    summen->addWidget(LblSummeKosten, 1, 3);
    summen->setColumnStretch(4, 1);
    auto *knoepfe = new QHBoxLayout;
    knoepfe->addWidget(BtnBerechnen);
    knoepfe->addStretch();
    knoepfe->addWidget(TBitBtnAlleFahrzeugeAuswertungDrucken);
    knoepfe->addWidget(TBitBtnDurchschnittVorschau);
    knoepfe->addWidget(BitBtnSchliessen);
    auto *haupt = new QVBoxLayout(this);
    haupt->addWidget(DBVNavigator1);
    haupt->addWidget(DBGridTourAuswertung, 1);
    haupt->addWidget(ProgBarTourenAuswertung);
    haupt->addLayout(summen);
    haupt->addLayout(knoepfe);
    haupt->addWidget(PanelTourenStatus);

    // Handlers for closing, the compute button and a double-click on the grid.
    ui::on(this, &ui::FormBase::formClose, this, &TTourAuswertungFormular::FormClose);
    ui::on(BtnBerechnen, &QPushButton::clicked, this, &TTourAuswertungFormular::BtnBerechnenClick);
    ui::on(DBGridTourAuswertung, &ui::DBGrid::onDblClick, this,
           &TTourAuswertungFormular::DBGridTourAuswertungDblClick);
}

TTourAuswertungFormular::~TTourAuswertungFormular() = default;

void TTourAuswertungFormular::FormActivate()
{
    TourSummenBerechnen();
}

void TTourAuswertungFormular::FormClose()
{
    // Marks and the table filter are dropped so that the next opening starts on all tours,
    // unmarked.
    DBGridTourAuswertung->clearMarks();
    DBVexdTourenAuswertung->ClearTableFilter(&DataModule1->TTblTouren);
}

void TTourAuswertungFormular::DBVexdTourenAuswertungFilterChanged()
{
    // A filter change while the tours table is closed changes nothing.
    if (!DataModule1->TTblTouren.Active())
        return;
    // With the marks cleared, markedCount is below 2, so the new totals cover every tour the
    // filter now shows.
    DBGridTourAuswertung->clearMarks();
    TourSummenBerechnen();
}

void TTourAuswertungFormular::BtnBerechnenClick()
{
    TourSummenBerechnen();
}

void TTourAuswertungFormular::DBGridTourAuswertungDblClick()
{
    DBGridTourAuswertung->clearMarks();
    ui::messages().information(QStringLiteral("Alle bisherigen Tourmarkierungen wurden gelöscht"));
}

bool TTourAuswertungFormular::TourSummenBerechnen()
{
    ui::HourglassScope sanduhr;
    // Keys pressed while the run goes are the run's: none reaches the form when it ends (taken
    // before the hourglass goes, which lets posted events through).
    const LaufEingabe eingabe;
    dbe::TTable &touren = DataModule1->TTblTouren;
    // Stays null if the constructor throws; the summer is then given a null pointer.
    std::unique_ptr<KfzStammKmSaetze> saetze;
    try {
        saetze = std::make_unique<KfzStammKmSaetze>(&touren.Session());
    } catch (const std::exception &) {
        // Without the vehicle master the costs are "n.v.", the rest is summed.
    }
    TourSummierer summierer(saetze.get());
    // Paired with EnableControls in the Abschluss destructor, which runs on both returns and on
    // any exception that leaves the function.
    touren.DisableControls();
    ProgBarTourenAuswertung->setValue(0);
    // Placeholder maximum until the real step count is known below.
    ProgBarTourenAuswertung->setMaximum(1);
    ProgBarTourenAuswertung->show();
    // Bar, controls and labels are put right also when the walk fails.
    struct Abschluss {
        TTourAuswertungFormular *form;
        dbe::TTable &touren;
        TourSummierer &summierer;
        bool abgebrochen = false;
        // Order matters: Summen is set before summenZeigen reads it, and the abort text is written
        // after the labels are refreshed.
        ~Abschluss()
        {
            // A run the user ended leaves the sums of the run before: a part is no sum of the tours.
            if (!abgebrochen)
                form->Summen = summierer.Summen();
            form->ProgBarTourenAuswertung->hide();
            touren.EnableControls();
            form->summenZeigen();
            if (abgebrochen)
                form->PanelTourenStatus->setText(QStringLiteral("Berechnung abgebrochen"));
        }
    } abschluss{this, touren, summierer};
    // Count of marked grid rows, read once; it decides both the walk and the bar's maximum.
    const int marken = DBGridTourAuswertung->markedCount();
    // Over all tours the bar moves once per kTourenJeSchritt tours: a step per tour would ask the
    // clock for each of them.
    const bool alle = marken < 2;
    // max(1, …) keeps the maximum positive on an empty table: 0 tours give (0 + 63) / 64 = 0,
    // which becomes 1.
    ProgBarTourenAuswertung->setMaximum(
        std::max(1, alle ? (touren.RecordCount() + kTourenJeSchritt - 1) / kTourenJeSchritt : marken));
    // Escape ends the summing; the labels keep the sums of the run before.
    const std::function<void()> balken = FortschrittSchritt(ProgBarTourenAuswertung);
    // The counter n lives inside this lambda, so balken fires on every 64th call: calls 64 and 128
    // for 130 tours.
    const std::function<void()> schritt = alle ? std::function<void()>([balken, n = 0]() mutable {
        if (++n == kTourenJeSchritt) {
            n = 0;
            balken();
        }
    })
                                               : balken;
    // Only SilentAbort counts as the user ending the run; it returns false, and Abschluss then
    // keeps the old Summen.
    try {
        if (marken < 2)
            TourSummenAlle(touren, summierer, schritt);
        else
            TourSummenMarkiert(
                touren, marken, [this](int i) { DBGridTourAuswertung->gotoMark(i); }, summierer, schritt);
    } catch (const base::SilentAbort &) {
        abschluss.abgebrochen = true;
        return false;
    }
    return true;
}

void TTourAuswertungFormular::summenZeigen()
{
    // Tour count as a plain number; kilometres with no decimals, money amounts with two, in German
    // format like the labels' initial "0,00".
    TLblSummeTouren->setText(QString::number(Summen.Anzahl));
    TLblSummeTourenKm->setText(base::de::formatFixed(Summen.Km, 0));
    LblSummeErtraege->setText(base::de::formatFixed(Summen.Ertrag, 2));
    // KostenNichtVerfuegbar shows "n.v." in place of a cost sum.
    LblSummeKosten->setText(Summen.KostenNichtVerfuegbar ? QStringLiteral("n.v.")
                                                         : base::de::formatFixed(Summen.Kosten, 2));
}

// modus is kDrucken or kVorschau, passed on unchanged to PrintReport.
void TTourAuswertungFormular::drucken(int modus)
{
    // The report prints the sums of its marked tours: none when their summing was ended.
    if (DBGridTourAuswertung->markedCount() > 1 && !TourSummenBerechnen())
        return;
    reportDienste().PrintReport(kReportTouren, modus);
}

void TTourAuswertungFormular::TBitBtnAlleFahrzeugeAuswertungDruckenClick()
{
    drucken(kDrucken);
}

void TTourAuswertungFormular::TBitBtnDurchschnittVorschauClick()
{
    drucken(kVorschau);
}

} // namespace fleet
