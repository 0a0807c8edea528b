/*
 * A form that shows the vehicle comparison table held in DataModule1, recomputes it each time the
 * form is activated and prints or previews it as report 5. FormActivate starts the progress bar
 * with the main table's record count and runs FahrzeugvergleichBerechnen, which calls the step
 * from FortschrittSchritt once per step; Escape in that step throws base::SilentAbort, which ends
 * the run and leaves the table as it was. The sort box only changes the index fields of the
 * comparison table, so the grid shows the rows in the new order.
 */
#include "formulare/AlleFahrzeugeFormular.h"

#include <algorithm>

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include "base/Abort.h"
#include "daten/DataModule1.h"
#include "dienste/Formularzugriff.h"
#include "dienste/ReportDienste.h"
#include "formulare/AuswertungsBausteine.h"
#include "logik/Fahrzeugvergleich.h"
#include "regeln/AuswertungFilter.h"
#include "ui/Connect.h"
#include "ui/DBGrid.h"
#include "ui/Hourglass.h"
#include "ui/Messages.h"

namespace fleet {

// The one instance used by the rest of the program; it starts as null and is handed, with the
// form's name, to FormularBereitstellen.
TAlleFahrzeugeFormular *AlleFahrzeugeFormular = nullptr;

TAlleFahrzeugeFormular *AlleFahrzeugeFormularBereitstellen()
{
    return FormularBereitstellen(AlleFahrzeugeFormular, QStringLiteral("AlleFahrzeugeFormular"));
}

namespace {

// Report number passed to PrintReport for both printing and preview of the comparison.
constexpr int kReportVergleich = 5;

} // namespace

TAlleFahrzeugeFormular::TAlleFahrzeugeFormular(QWidget *parent)
    : ui::FormBase(QStringLiteral("AlleFahrzeugeFormular"), parent)
{
    setWindowTitle(QStringLiteral("Fuhrpark Fahrzeugvergleich"));
    setWindowFlags(Qt::Window);
    resize(980, 560);
    TDBGridAlleFahrzeuge = ui::make<ui::DBGrid>(this, "TDBGridAlleFahrzeuge");
    // The grid reads the comparison table through the data module's data source and only displays
    // it: read-only, whole rows selected.
    TDBGridAlleFahrzeuge->setDataSource(&DataModule1->TDataSrcAlleFahrzeuge);
    TDBGridAlleFahrzeuge->setReadOnly(true);
    TDBGridAlleFahrzeuge->setRowSelect(true);
    TComboBoxSort = ui::make<QComboBox>(this, "TComboBoxSort");
    TComboBoxSort->setToolTip(QStringLiteral("Sortierung der Tabelle"));
    // Entries are added in the order of VergleichSortierungen, so a combo index is also an index
    // into that list, which TComboBoxSortChange relies on.
    for (const VergleichSortierung &s : VergleichSortierungen())
        TComboBoxSort->addItem(s.text);
    TComboBoxSort->setCurrentIndex(0);
    auto *sortLabel = new QLabel(QStringLiteral("Tabelle sortieren  nach.."), this);
    sortLabel->setBuddy(TComboBoxSort);
    const DruckKnoepfe druck = DruckKnoepfeAnlegen(
        this, QStringLiteral("Druckt die Gegenüberstellung"),
        QStringLiteral("Zeigt die Druckvorschau der Durchschnittswerte"),
        [this] { TBitBtnAlleFahrzeugeAuswertungDruckenClick(); },
        [this] { TBitBtnDurchschnittVorschauClick(); });
    TBitBtnAlleFahrzeugeAuswertungDrucken = druck.drucken;
    TBitBtnDurchschnittVorschau = druck.vorschau;
    BitBtnSchliessen = ui::make<QPushButton>(this, "BitBtnSchliessen", QStringLiteral("&Schließen"));
    setButtonResult(BitBtnSchliessen, ui::mrCancel);
    setCancelButton(BitBtnSchliessen);
    StatusBarFahrzeugvergleich = ui::make<QStatusBar>(this, "StatusBarFahrzeugvergleich");
    StatusBarFahrzeugvergleich->setSizeGripEnabled(false);
    ProgBarFahrzeugvergleich = ui::make<QProgressBar>(this, "ProgBarFahrzeugvergleich");
    ProgBarFahrzeugvergleich->hide();

    auto *oben = new QHBoxLayout;
    oben->addWidget(sortLabel);
    oben->addWidget(TComboBoxSort);
    oben->addStretch();
    auto *knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    knoepfe->addWidget(TBitBtnAlleFahrzeugeAuswertungDrucken);
    knoepfe->addWidget(TBitBtnDurchschnittVorschau);
    knoepfe->addWidget(BitBtnSchliessen);
    auto *haupt = new QVBoxLayout(this);
    haupt->addLayout(oben);
    haupt->addWidget(TDBGridAlleFahrzeuge, 1);
    haupt->addWidget(ProgBarFahrzeugvergleich);
    haupt->addLayout(knoepfe);
    haupt->addWidget(StatusBarFahrzeugvergleich);

    // Because of this connection the comparison is rebuilt every time the form becomes active, not
    // only when it opens.
    ui::on(this, &ui::FormBase::formActivate, this, &TAlleFahrzeugeFormular::FormActivate);
    ui::on(TComboBoxSort, &QComboBox::activated, this, &TAlleFahrzeugeFormular::TComboBoxSortChange);
}

void TAlleFahrzeugeFormular::FormActivate()
{
    StatusBarFahrzeugvergleich->showMessage(AuswertungFilterText());
    ui::HourglassScope sanduhr;
    // Keys pressed while the run goes are the run's: none reaches the form when it ends (taken
    // before the hourglass goes, which lets posted events through).
    const LaufEingabe eingabe;
    // FortschrittBeginnen clamps the range to at least 1, so an empty main table gives a bar from
    // 0 to 1 rather than an empty range.
    FortschrittBeginnen(ProgBarFahrzeugvergleich, DataModule1->TTblMain.RecordCount());
    // To the end of the run, also when Escape or a failure ends it.
    struct Verbergen {
        QProgressBar *balken;
        ~Verbergen() { balken->hide(); }
    } verbergen{ProgBarFahrzeugvergleich};
    try {
        // A false result reports a failure to clear the comparison table; exceptions other than
        // SilentAbort leave this method, and the bar is still hidden by Verbergen.
        if (!FahrzeugvergleichBerechnen(*DataModule1, FortschrittSchritt(ProgBarFahrzeugvergleich)))
            ui::messages().error(QStringLiteral("Fehler beim Löschen der Fahrzeugvergleichs-Tabelle"));
    } catch (const base::SilentAbort &) {
        // The table holds the comparison of the run before.
        StatusBarFahrzeugvergleich->showMessage(QStringLiteral("Berechnung abgebrochen"));
    }
}

void TAlleFahrzeugeFormular::TComboBoxSortChange()
{
    const int i = TComboBoxSort->currentIndex();
    // An index of -1 (nothing selected) or one past the list is ignored, which also covers an
    // empty combo.
    if (i < 0 || i >= VergleichSortierungen().size())
        return;
    // Sorting works on the table's index fields, not on the grid, so printed and shown rows follow
    // the same order.
    DataModule1->TTblAlleFahrzeuge.SetIndexFieldNames(VergleichSortierungen()[i].indexFelder);
}

void TAlleFahrzeugeFormular::drucken(int modus)
{
    const dbe::TTable &vergleich = DataModule1->TTblAlleFahrzeuge;
    // An inactive or empty comparison table ends here with a hint to create vehicles first, and no
    // report is called.
    if (!vergleich.Active() || vergleich.IsEmpty()) {
        ui::messages().information(QStringLiteral(
            "Es sind noch keine Fahrzeuge in der Tabelle - legen Sie zunächst Fahrzeuge an und "
            "speichern Sie deren Monatsauswertungen"));
        return;
    }
    // modus is kDrucken or kVorschau, depending on which of the two buttons was clicked.
    reportDienste().PrintReport(kReportVergleich, modus);
}

void TAlleFahrzeugeFormular::TBitBtnAlleFahrzeugeAuswertungDruckenClick()
{
    drucken(kDrucken);
}

void TAlleFahrzeugeFormular::TBitBtnDurchschnittVorschauClick()
{
    drucken(kVorschau);
}

} // namespace fleet
