/*
 * Computes a monthly evaluation for all vehicles into the private table MoAusPrv.DB and shows it
 * in a read-only grid. Below the grid it shows totals and the master data of the current row's
 * vehicle from KfzStamm.db. From there the rows can be stored in KfzMonat.db, printed, or the main
 * form can jump to the selected vehicle's costs. A single instance lives in an anonymous
 * unique_ptr, created on the first call to MonatsauswertungAlleFahrzeugeFormular and destroyed by
 * MonatsauswertungAlleFahrzeugeFormularFreigeben. Month and year are mirrored by index with boxes
 * on the main form found by name. A run hides the panels, drives the progress bar through
 * callbacks, and a scope guard restores the view however the run ends.
 */
#include "formulare/MonatsauswertungAlleFahrzeugeFormular.h"

#include <exception>

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/Abort.h"
#include "base/GermanFormat.h"
#include "daten/Aliase.h"
#include "daten/DataModule1.h"
#include "daten/Einstellungswerte.h"
#include "daten/TabellenRoutinen.h"
#include "dbe/Field.h"
#include "dienste/DetailFensterZugriff.h"
#include "dienste/Formularzugriff.h"
#include "dienste/ReportDienste.h"
#include "formulare/AuswertungsBausteine.h"
#include "formulare/HauptFormular.h"
#include "regeln/FeldBezeichnungen.h"
#include "ui/Colors.h"
#include "ui/Connect.h"
#include "ui/DBGrid.h"
#include "ui/Hourglass.h"
#include "ui/Messages.h"
#include "ui/PageControl.h"

namespace fleet {

namespace {

// Report number handed to the report service for both printing and preview.
constexpr int kReportMonatsauswertungAlle = 19;

std::unique_ptr<TMonatsauswertungAlleFahrzeugeFormular> formular;

// Finds a combo box on the main form by object name. qobject_cast gives null when the component is
// not a QComboBox, and every caller checks for null.
QComboBox *hauptBox(const char *name)
{
    return qobject_cast<QComboBox *>(
        KomponenteFinden(QStringLiteral("HauptFormular"), QString::fromLatin1(name)));
}

// A failure in the middle of a save: the lock goes, the scratch table closes,
// the grid comes back.
struct SpeichernAufraeumen {
    // The shared target table that gets locked, cancelled and closed.
    dbe::TTable &ziel;
    // The result table whose controls are disabled for the save and re-enabled here.
    dbe::TTable &ergebnis;
    // Set only when TabelleSperren succeeded, so a lock is released only if one was actually held.
    bool gesperrt = false;
    // Runs on every exit of the save handler, not just on failure, so the target table is closed
    // after each save.
    ~SpeichernAufraeumen()
    {
        if (gesperrt)
            TabelleEntsperren(ziel);
        // Cancels any pending edit before closing. Exceptions are swallowed because a destructor
        // must not throw.
        try {
            if (ziel.State() != dbe::TDataSetState::dsBrowse && ziel.Active())
                ziel.Cancel();
            ziel.Close();
        } catch (const std::exception &) {
            // Closed as far as it goes.
        }
        ergebnis.EnableControls();
    }
};

} // namespace

TMonatsauswertungAlleFahrzeugeFormular &MonatsauswertungAlleFahrzeugeFormular()
{
    // Created on the first call. The flag is set again on every call.
    if (!formular)
        formular = std::make_unique<TMonatsauswertungAlleFahrzeugeFormular>();
    MonatsauswertungAlleFahrzeugeErzeugt = true;
    return *formular;
}

void MonatsauswertungAlleFahrzeugeFormularFreigeben()
{
    // Destroys the form and clears the flag, so the next call builds a new instance.
    formular.reset();
    MonatsauswertungAlleFahrzeugeErzeugt = false;
}

TMonatsauswertungAlleFahrzeugeFormular::TMonatsauswertungAlleFahrzeugeFormular(QWidget *parent)
    : ui::FormBase(QStringLiteral("MonatsauswertungAlleFahrzeugeFormular"), parent),
      TblMonatsauswertungAF(&DataModule1->TTblMain.Session()),
      TblNachschlagStamm(&DataModule1->TTblMain.Session()), DataSrcMonatsauswertungAF(&TblMonatsauswertungAF)
{
    setWindowTitle(QStringLiteral("Monatsauswertung für alle Fahrzeuge"));
    setWindowFlags(Qt::Window);
    resize(1100, 640);
    TblMonatsauswertungAF.SetName(QStringLiteral("TblMonatsauswertungAF"));
    TblMonatsauswertungAF.SetDatabaseName(kAliasFuhrparkPriv);
    TblMonatsauswertungAF.SetTableName(QStringLiteral("MoAusPrv.DB"));
    // Refreshes the vehicle labels each time the grid's current row changes.
    TblMonatsauswertungAF.AfterScroll = [this](dbe::TDataSet &) {
        ui::guard(this, [this] { TblMonatsauswertungAFAfterScroll(); });
    };
    TblNachschlagStamm.SetDatabaseName(kAliasFuhrpark);
    TblNachschlagStamm.SetTableName(QStringLiteral("KfzStamm.db"));

    CmbBoxMonatsauswertungAFMonat = ui::make<QComboBox>(this, "CmbBoxMonatsauswertungAFMonat");
    CmbBoxMonatsauswertungAFMonat->addItems(base::de::kMonthNames);
    CmbBoxMonatsauswertungAFJahr = ui::make<QComboBox>(this, "CmbBoxMonatsauswertungAFJahr");
    // Years 1990 to 2030, 41 entries. Indexes are copied to and from the main form's year box, so
    // the two match only while both boxes hold the same items in the same order.
    for (int j = 1990; j <= 2030; ++j)
        CmbBoxMonatsauswertungAFJahr->addItem(QString::number(j));
    TBtnMonatsauswertungBerechnen =
        ui::make<QPushButton>(this, "TBtnMonatsauswertungBerechnen", QStringLiteral("&Berechnen"));
    TBtnMonatsauswertungSpeichern =
        ui::make<QPushButton>(this, "TBtnMonatsauswertungSpeichern", QStringLiteral("&Speichern"));
    TBtnFahrzeugZeigen =
        ui::make<QPushButton>(this, "TBtnFahrzeugZeigen", QStringLiteral("&Zeige Fahrzeugkosten"));
    const DruckKnoepfe druck = DruckKnoepfeAnlegen(
        this, QStringLiteral("Druckt die Monatsauswertungen aller Fahrzeuge"),
        QStringLiteral("Zeigt die Druckvorschau der Monatsauswertungen aller Fahrzeuge"),
        [this] { TBitBtnMonatsauswertungAlleFahrzeugeDruckenClick(); },
        [this] { TBitBtnMonatsauswertungAlleFahrzeugeVorschauClick(); },
        "TBitBtnMonatsauswertungAlleFahrzeugeDrucken", "TBitBtnMonatsauswertungAlleFahrzeugeVorschau");
    TBitBtnMonatsauswertungAlleFahrzeugeDrucken = druck.drucken;
    TBitBtnMonatsauswertungAlleFahrzeugeVorschau = druck.vorschau;
    BitBtnSchliessen = ui::make<QPushButton>(this, "BitBtnSchliessen", QStringLiteral("&Schließen"));
    setButtonResult(BitBtnSchliessen, ui::mrCancel);
    setCancelButton(BitBtnSchliessen);
    ProgBarMonatsauswertung = ui::make<QProgressBar>(this, "ProgBarMonatsauswertung");
    ProgBarMonatsauswertung->hide();
    LblAuswertungszeitraum = ui::make<QLabel>(this, "LblAuswertungszeitraum");
    QFont fett = LblAuswertungszeitraum->font();
    fett.setBold(true);
    LblAuswertungszeitraum->setFont(fett);

    DBGridMonatsauswertungAF = ui::make<ui::DBGrid>(this, "DBGridMonatsauswertungAF");
    DBGridMonatsauswertungAF->setDataSource(&DataSrcMonatsauswertungAF);
    DBGridMonatsauswertungAF->setReadOnly(true);
    // Selected cells take the active caption colour. Any other row that MonatsZeileOhneWerte flags
    // from its kilometres and variable costs turns red.
    DBGridMonatsauswertungAF->setCellPainter([this](ui::DBGrid::CellStyle &zelle) {
        if (zelle.selected) {
            zelle.background = ui::toQColor(ui::color::ActiveCaption);
            return;
        }
        const double km =
            DBGridMonatsauswertungAF->rowValue(zelle.row, QStringLiteral("GefKilometer")).toDouble();
        const base::Currency var = base::Currency::fromDouble(
            DBGridMonatsauswertungAF->rowValue(zelle.row, QStringLiteral("GesamtVarKosten")).toDouble());
        if (MonatsZeileOhneWerte(km, var))
            zelle.background = ui::toQColor(ui::color::Red);
    });

    Panel1 = ui::make<QFrame>(this, "Panel1");
    Panel1->setFrameShape(QFrame::StyledPanel);
    LblKfzInfo = ui::make<QLabel>(this, "LblKfzInfo");
    LblKfzGruppe = ui::make<QLabel>(this, "LblKfzGruppe");
    LblKfzKostenstelleStandort = ui::make<QLabel>(this, "LblKfzKostenstelleStandort");
    auto *info = new QHBoxLayout(Panel1);
    info->addWidget(LblKfzInfo, 2);
    info->addWidget(LblKfzGruppe, 1);
    info->addWidget(LblKfzKostenstelleStandort, 1);

    PanSummen = ui::make<QFrame>(this, "PanSummen");
    PanSummen->setFrameShape(QFrame::StyledPanel);
    LBLSummeGefKm = SummenLabel(this, "LBLSummeGefKm", QStringLiteral("0"));
    LblSummeGesamtkosten = SummenLabel(this, "LblSummeGesamtkosten", QStringLiteral("0,00"));
    LblSummeFixkosten = SummenLabel(this, "LblSummeFixkosten", QStringLiteral("0,00"));
    LblSummeVarkosten = SummenLabel(this, "LblSummeVarkosten", QStringLiteral("0,00"));
    LblSummeVerbrauchL = SummenLabel(this, "LblSummeVerbrauchL", QStringLiteral("0,00"));
    LblSummeErtrag = SummenLabel(this, "LblSummeErtrag", QStringLiteral("0,00"));
    LblSummeErtragTitel = ui::make<QLabel>(this, "LblSummeErtragTitel", QStringLiteral("Ertrag"));
    auto *summen = new QGridLayout(PanSummen);
    const std::pair<QLabel *, QLabel *> zeilen[] = {
        {new QLabel(QStringLiteral("Gef. Km."), this), LBLSummeGefKm},
        {new QLabel(QStringLiteral("Gesamtkosten"), this), LblSummeGesamtkosten},
        {new QLabel(QStringLiteral("Fixkosten"), this), LblSummeFixkosten},
        {new QLabel(QStringLiteral("Var. Kosten"), this), LblSummeVarkosten},
        {new QLabel(QStringLiteral("Verbrauch/L."), this), LblSummeVerbrauchL},
        {LblSummeErtragTitel, LblSummeErtrag}};
    // Column 0 holds the "Summen:" caption spanning both rows. Each pair then takes a column, with
    // its title in row 0 and its value in row 1.
    summen->addWidget(new QLabel(QStringLiteral("Summen:"), this), 0, 0, 2, 1);
    for (int i = 0; i < int(std::size(zeilen)); ++i) {
        summen->addWidget(zeilen[i].first, 0, i + 1);
        summen->addWidget(zeilen[i].second, 1, i + 1);
    }

    auto *oben = new QHBoxLayout;
    oben->addWidget(new QLabel(QStringLiteral("Monat:"), this));
    oben->addWidget(CmbBoxMonatsauswertungAFMonat);
    oben->addWidget(new QLabel(QStringLiteral("Jahr:"), this));
    oben->addWidget(CmbBoxMonatsauswertungAFJahr);
    oben->addWidget(TBtnMonatsauswertungBerechnen);
    oben->addWidget(TBtnMonatsauswertungSpeichern);
    oben->addWidget(TBtnFahrzeugZeigen);
    oben->addStretch();
    oben->addWidget(LblAuswertungszeitraum);
    auto *knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    knoepfe->addWidget(TBitBtnMonatsauswertungAlleFahrzeugeDrucken);
    knoepfe->addWidget(TBitBtnMonatsauswertungAlleFahrzeugeVorschau);
    knoepfe->addWidget(BitBtnSchliessen);
    auto *haupt = new QVBoxLayout(this);
    haupt->addLayout(oben);
    haupt->addWidget(ProgBarMonatsauswertung);
    haupt->addWidget(DBGridMonatsauswertungAF, 1);
    haupt->addWidget(Panel1);
    haupt->addWidget(PanSummen);
    haupt->addLayout(knoepfe);

    ui::on(this, &ui::FormBase::formActivate, this, &TMonatsauswertungAlleFahrzeugeFormular::FormActivate);
    ui::on(this, &ui::FormBase::formClose, this, &TMonatsauswertungAlleFahrzeugeFormular::FormClose);
    // activated fires only on a user's choice, so the index set from the main form in FormActivate
    // is not written back.
    ui::on(CmbBoxMonatsauswertungAFMonat, &QComboBox::activated, this,
           &TMonatsauswertungAlleFahrzeugeFormular::CmbBoxMonatsauswertungAFMonatChange);
    ui::on(CmbBoxMonatsauswertungAFJahr, &QComboBox::activated, this,
           &TMonatsauswertungAlleFahrzeugeFormular::CmbBoxMonatsauswertungAFJahrChange);
    ui::on(TBtnMonatsauswertungBerechnen, &QPushButton::clicked, this,
           &TMonatsauswertungAlleFahrzeugeFormular::TBtnMonatsauswertungBerechnenClick);
    ui::on(TBtnMonatsauswertungSpeichern, &QPushButton::clicked, this,
           &TMonatsauswertungAlleFahrzeugeFormular::TBtnMonatsauswertungSpeichernClick);
    ui::on(TBtnFahrzeugZeigen, &QPushButton::clicked, this,
           &TMonatsauswertungAlleFahrzeugeFormular::TBtnFahrzeugZeigenClick);
}

TMonatsauswertungAlleFahrzeugeFormular::~TMonatsauswertungAlleFahrzeugeFormular()
{
    // Detached here because the grid is a child widget and is destroyed after the member data
    // source and table.
    DBGridMonatsauswertungAF->setDataSource(nullptr);
}

void TMonatsauswertungAlleFahrzeugeFormular::spaltenEinrichten()
{
    const auto f = [this](const char *name) {
        return TblMonatsauswertungAF.FieldByName(QString::fromLatin1(name));
    };
    for (const char *versteckt : {"AuswJahr", "AuswMonatNum", "AuswMonatText"})
        f(versteckt)->SetVisible(false);
    f("Ertrag")->SetVisible(TourenModus);
    const std::pair<const char *, QString> titel[] = {
        {"KfzNr", QStringLiteral("Kennzeichen")},
        {"GefKilometer", QStringLiteral("Gef. Km.")},
        {"GesamtKosten", QStringLiteral("Gesamtkosten")},
        {"GesamtKostenProKm", QStringLiteral("Ges.Kosten/Km")},
        {"GesamtFixKosten", QStringLiteral("Summe FixKosten")},
        {"GesamtVarKosten", QStringLiteral("Summe Var.Kosten")},
        {"VerbrauchLiter", QStringLiteral("Verbrauch/L.")},
        {"VerbrauchLiterPro100Km", QStringLiteral("Verbrauch/100Km")},
        {"VerbrauchKosten", QStringLiteral("Verbrauch")},
        {"ReparaturKosten", QStringLiteral("Reparatur")},
        {"WartungKosten", QStringLiteral("Wartung")},
        {"UntersuchungKosten", QStringLiteral("Untersuch.")},
        {"ReifenKosten", QStringLiteral("Reifen")},
        {"PflegeKosten", QStringLiteral("Pflege")},
        {"SonstigeKosten", FeldBezeichnungen[QStringLiteral("NameSonstigeKosten")]},
        {"Sonstige2Kosten", FeldBezeichnungen[QStringLiteral("NameSonstige2Kosten")]},
        {"Sonstige3Kosten", FeldBezeichnungen[QStringLiteral("NameSonstige3Kosten")]},
        {"Sonstige4Kosten", FeldBezeichnungen[QStringLiteral("NameSonstige4Kosten")]},
        {"Ertrag", QStringLiteral("Ertrag")}};
    for (const auto &[name, text] : titel) {
        dbe::TField *feld = f(name);
        // An empty title from FeldBezeichnungen keeps the field's own label.
        if (!text.isEmpty())
            feld->SetDisplayLabel(text);
        // KfzNr keeps its plain display, kilometres show as whole numbers and every other listed
        // field shows two decimals.
        if (qstrcmp(name, "KfzNr") != 0)
            feld->SetDisplayFormat(qstrcmp(name, "GefKilometer") == 0 ? QStringLiteral("#########0")
                                                                      : QStringLiteral("#########0.00"));
    }
}

void TMonatsauswertungAlleFahrzeugeFormular::FormActivate()
{
    // Runs on every activation: clears the vehicle labels, opens the tables if needed, then takes
    // month and year from the main form before the totals and labels are built.
    for (QLabel *l : {LblKfzInfo, LblKfzGruppe, LblKfzKostenstelleStandort})
        l->clear();
    LblSummeErtrag->setVisible(TourenModus);
    LblSummeErtragTitel->setVisible(TourenModus);
    if (!TblNachschlagStamm.Active())
        TblNachschlagStamm.Open();
    if (!TblMonatsauswertungAF.Active())
        TblMonatsauswertungAF.Open();
    spaltenEinrichten();
    if (QComboBox *monat = hauptBox("CmbBoxMonatsauswertungMonat"))
        CmbBoxMonatsauswertungAFMonat->setCurrentIndex(monat->currentIndex());
    if (QComboBox *jahr = hauptBox("CmbBoxMonatsauswertungJahr"))
        CmbBoxMonatsauswertungAFJahr->setCurrentIndex(jahr->currentIndex());
    SummenBerechnen();
    AuswertungszeitraumSetzen();
    TblMonatsauswertungAFAfterScroll();
    DBGridMonatsauswertungAF->setFocus();
}

void TMonatsauswertungAlleFahrzeugeFormular::FormClose()
{
    // Both tables reopen on the next activation.
    TblMonatsauswertungAF.Close();
    TblNachschlagStamm.Close();
}

void TMonatsauswertungAlleFahrzeugeFormular::CmbBoxMonatsauswertungAFMonatChange()
{
    // Passes the user's month choice on to the main form's box by index.
    if (QComboBox *monat = hauptBox("CmbBoxMonatsauswertungMonat"))
        monat->setCurrentIndex(CmbBoxMonatsauswertungAFMonat->currentIndex());
}

void TMonatsauswertungAlleFahrzeugeFormular::CmbBoxMonatsauswertungAFJahrChange()
{
    if (QComboBox *jahr = hauptBox("CmbBoxMonatsauswertungJahr"))
        jahr->setCurrentIndex(CmbBoxMonatsauswertungAFJahr->currentIndex());
}

void TMonatsauswertungAlleFahrzeugeFormular::TBtnMonatsauswertungBerechnenClick()
{
    ui::HourglassScope sanduhr;
    TDataModule1 &dm = *DataModule1;
    bool zahl = false;
    // The year comes from the box text, and the run stops if it is not a number. The month index
    // is shifted so that January is 1; an empty choice gives 0 and also stops the run.
    const int jahr = CmbBoxMonatsauswertungAFJahr->currentText().toInt(&zahl);
    const int monat = CmbBoxMonatsauswertungAFMonat->currentIndex() + 1;
    if (!zahl || monat < 1)
        return;
    // Keys pressed while the run goes are the run's: none reaches the form when it ends.
    const LaufEingabe eingabe;
    // The month of the rows the table holds, chosen again when the user ends this run.
    int monatVorher = CmbBoxMonatsauswertungAFMonat->currentIndex();
    int jahrVorher = CmbBoxMonatsauswertungAFJahr->currentIndex();
    if (TblMonatsauswertungAF.Active() && !TblMonatsauswertungAF.IsEmpty()) {
        // The period of the rows already in the table becomes the month index (month number less
        // one) and the year index (found by text).
        monatVorher = TblMonatsauswertungAF.FieldByName(QStringLiteral("AuswMonatNum"))->AsInteger() - 1;
        jahrVorher = CmbBoxMonatsauswertungAFJahr->findText(
            TblMonatsauswertungAF.FieldByName(QStringLiteral("AuswJahr"))->AsString());
    }
    LblAuswertungszeitraum->hide();
    Panel1->hide();
    PanSummen->hide();
    // Reading the month's data takes as long as writing the rows: it has half the bar.
    const int fahrzeuge = std::max(1, dm.TTblMain.RecordCount());
    const int jeTeil = std::max(1, fahrzeuge / kMonatsAlleLeseTeile);
    FortschrittBeginnen(ProgBarMonatsauswertung, fahrzeuge + kMonatsAlleLeseTeile * jeTeil);
    const std::function<void()> schritt = FortschrittSchritt(ProgBarMonatsauswertung);
    // Only read after a run that was not aborted.
    bool geleert = true;
    bool abgebrochen = false;
    {
        // Bar, panels and totals come back also when a vehicle fails or the user ends the run.
        struct Abschluss {
            TMonatsauswertungAlleFahrzeugeFormular *f;
            const bool &abgebrochen;
            ~Abschluss()
            {
                // Runs when the block ends, whether the run finished, was aborted or threw.
                f->ProgBarMonatsauswertung->hide();
                try {
                    if (f->TblMonatsauswertungAF.Active())
                        f->TblMonatsauswertungAF.First();
                } catch (const std::exception &) {
                    // Stays where the failure left it.
                }
                // The period comes from the first row, which First() has just selected.
                f->AuswertungszeitraumSetzen();
                // An ended run says so where its month would stand; the table is the one before it.
                if (abgebrochen)
                    f->LblAuswertungszeitraum->setText(QStringLiteral("Berechnung abgebrochen"));
                f->LblAuswertungszeitraum->show();
                f->Panel1->show();
                f->PanSummen->show();
                // The totals are recomputed here, so their labels are current before the warning
                // below reads them.
                f->SummenBerechnen();
                f->TblMonatsauswertungAFAfterScroll();
            }
        } abschluss{this, abgebrochen};
        try {
            geleert = MonatsauswertungAlleBerechnen(
                dm, TblMonatsauswertungAF, std::uint16_t(jahr), std::uint16_t(monat),
                CmbBoxMonatsauswertungAFMonat->currentText(), schritt,
                // The grid shows the new fields with their titles, hidden ones hidden, from the start.
                [this] { spaltenEinrichten(); },
                [&schritt, jeTeil] {
                    for (int i = 0; i < jeTeil; ++i)
                        schritt();
                });
        } catch (const base::SilentAbort &) {
            // Only the silent abort is caught here. Any other exception leaves the function after
            // the guard has restored the view.
            abgebrochen = true;
        }
    }
    // Runs again once the table is in its final state, so the grid columns get their titles and
    // visibility.
    if (TblMonatsauswertungAF.Active())
        spaltenEinrichten();
    if (abgebrochen) {
        // The month and year chosen go back to those of the run before, in the main window's boxes too.
        CmbBoxMonatsauswertungAFMonat->setCurrentIndex(monatVorher);
        CmbBoxMonatsauswertungAFJahr->setCurrentIndex(jahrVorher);
        // Calling the change handlers directly pushes the restored indexes to the main form, which
        // setCurrentIndex alone would not do.
        CmbBoxMonatsauswertungAFMonatChange();
        CmbBoxMonatsauswertungAFJahrChange();
        DBGridMonatsauswertungAF->setFocus();
        return;
    }
    if (!geleert) {
        ui::messages().error(QStringLiteral("Fehler beim Löschen der Monatsauswertungs-Tabelle"));
        return;
    }
    // The warning depends on the formatted total labels that the guard wrote when the block ended.
    const QString warnung = MonatsAlleWarnung(LBLSummeGefKm->text(), LblSummeVarkosten->text());
    if (!warnung.isEmpty())
        ui::messages().warning(warnung);
    DBGridMonatsauswertungAF->setFocus();
}

void TMonatsauswertungAlleFahrzeugeFormular::SummenBerechnen()
{
    // A default total set stands when the table is closed or summing throws.
    TMonatsAlleSummen s;
    if (TblMonatsauswertungAF.Active()) {
        try {
            s = MonatsAlleSummenBerechnen(TblMonatsauswertungAF);
        } catch (const std::exception &) {
            // The labels show what was summed; the walk's own error is reported elsewhere.
        }
    }
    // German formatting, with kilometres as whole numbers and every other total with two decimals.
    LBLSummeGefKm->setText(base::de::formatFixed(s.Km, 0));
    LblSummeGesamtkosten->setText(base::de::formatFixed(s.Gesamt.toDouble(), 2));
    LblSummeFixkosten->setText(base::de::formatFixed(s.Fix.toDouble(), 2));
    LblSummeVarkosten->setText(base::de::formatFixed(s.Var.toDouble(), 2));
    LblSummeVerbrauchL->setText(base::de::formatFixed(s.Liter, 2));
    LblSummeErtrag->setText(base::de::formatFixed(s.Ertrag.toDouble(), 2));
}

void TMonatsauswertungAlleFahrzeugeFormular::AuswertungszeitraumSetzen()
{
    // Before any run there is no period to name.
    if (!TblMonatsauswertungAF.Active() || TblMonatsauswertungAF.IsEmpty()) {
        LblAuswertungszeitraum->setText(QStringLiteral("Auswertungszeitraum: –"));
        return;
    }
    try {
        LblAuswertungszeitraum->setText(
            QStringLiteral("Auswertungszeitraum: ") +
            TblMonatsauswertungAF.FieldByName(QStringLiteral("AuswMonatText"))->AsString() +
            QLatin1Char(' ') + TblMonatsauswertungAF.FieldByName(QStringLiteral("AuswJahr"))->AsString());
    } catch (const std::exception &) {
        LblAuswertungszeitraum->setText(QStringLiteral("Auswertungszeitraum: ???"));
    }
}

void TMonatsauswertungAlleFahrzeugeFormular::TblMonatsauswertungAFAfterScroll()
{
    try {
        // Each failure — no row, a closed lookup table, a vehicle missing from the master table or
        // a missing field — ends in the same "n.v." labels.
        if (!TblMonatsauswertungAF.Active() || TblMonatsauswertungAF.IsEmpty() ||
            !TblNachschlagStamm.Active())
            throw std::runtime_error("keine Zeile");
        // FindKey moves the lookup table to the master record of the row's vehicle.
        if (!TblNachschlagStamm.FindKey(
                {TblMonatsauswertungAF.FieldByName(QStringLiteral("KfzNr"))->AsString()}))
            throw std::runtime_error("nicht gefunden");
        LblKfzInfo->setText(QStringLiteral("Info: ") +
                            TblNachschlagStamm.FieldByName(QStringLiteral("Info"))->AsString());
        LblKfzGruppe->setText(QStringLiteral("Gruppe: ") +
                              TblNachschlagStamm.FieldByName(QStringLiteral("Gruppe"))->AsString());
        LblKfzKostenstelleStandort->setText(
            QStringLiteral("Kostenst./Standort: ") +
            TblNachschlagStamm.FieldByName(QStringLiteral("Kostenstelle"))->AsString());
    } catch (const std::exception &) {
        LblKfzInfo->setText(QStringLiteral("Info: n.v."));
        LblKfzGruppe->setText(QStringLiteral("Gruppe: n.v."));
        LblKfzKostenstelleStandort->setText(QStringLiteral("Kostenst./Standort: n.v."));
    }
}

void TMonatsauswertungAlleFahrzeugeFormular::TBtnMonatsauswertungSpeichernClick()
{
    if (!ui::messages().question(QStringLiteral("Möchten Sie die aktuellen Monatsauswertungen speichern")))
        return;
    // A shared data module table, pointed at KfzMonat.db for this save.
    dbe::TTable &ziel = DataModule1->TTblVar1;
    // Stops the grid from following the table during the save; the cleanup object turns it back
    // on.
    TblMonatsauswertungAF.DisableControls();
    SpeichernAufraeumen aufraeumen{ziel, TblMonatsauswertungAF};
    ziel.SetDatabaseName(kAliasFuhrpark);
    ziel.SetTableName(QStringLiteral("KfzMonat.db"));
    // An exception from opening or locking counts as no lock.
    try {
        ziel.Open();
        aufraeumen.gesperrt = TabelleSperren(ziel);
    } catch (const std::exception &) {
        aufraeumen.gesperrt = false;
    }
    if (!aufraeumen.gesperrt) {
        ui::messages().error(QStringLiteral(
            "Gewünschte Tabelle konnte nicht gesperrt werden - versuchen Sie es später noch einmal"));
        return;
    }
    // Asks only when stored evaluations already exist for the rows' month. Declining ends the
    // save, and the cleanup still runs.
    if (GespeicherteMonate(ziel, TblMonatsauswertungAF) > 0 &&
        !ui::messages().warningQuestion(
            QStringLiteral("Es sind schon Monatsauswertungen für den aktuellen Monat "
                           "gespeichert - möchten Sie diese Auswertungen überschreiben"))) {
        ui::messages().information(QStringLiteral("Speichervorgang abgebrochen.."));
        return;
    }
    MonateSpeichern(ziel, TblMonatsauswertungAF);
    ui::messages().information(QStringLiteral("Die Monatsauswertungen wurden gespeichert"));
}

void TMonatsauswertungAlleFahrzeugeFormular::TBtnFahrzeugZeigenClick()
{
    if (!TblMonatsauswertungAF.Active() || TblMonatsauswertungAF.IsEmpty()) {
        ui::messages().error(QStringLiteral("Es befinden sich keine Monatsauswertungen in der Tabelle"));
        return;
    }
    TDataModule1 &dm = *DataModule1;
    // The row values are read before close(), because closing the form closes this table.
    const QString kfzNr = TblMonatsauswertungAF.FieldByName(QStringLiteral("KfzNr"))->AsString();
    const int monat = TblMonatsauswertungAF.FieldByName(QStringLiteral("AuswMonatNum"))->AsInteger();
    const QString jahr = TblMonatsauswertungAF.FieldByName(QStringLiteral("AuswJahr"))->AsString();
    // Moves the main table to the selected vehicle.
    dm.TTblMain.Locate(QStringLiteral("KfzNr"), kfzNr);
    close();
    if (DetailFensterZugriff *fenster = Detailfenster())
        fenster->KostenSichtSetzen(1);
    QComboBox *monatBox = hauptBox("CmbBoxKostenMonat");
    QComboBox *jahrBox = hauptBox("CmbBoxKostenJahr");
    // The month box index is the month number less one, and the year is found by its text.
    if (monatBox)
        monatBox->setCurrentIndex(monat - 1);
    if (jahrBox)
        jahrBox->setCurrentIndex(jahrBox->findText(jahr));
    // The filter uses the boxes' texts when they were found, and otherwise the row's year and the
    // name of its month.
    dm.TTblVarKosten.SetFilter(
        KostenSprungFilter(jahrBox ? jahrBox->currentText() : jahr,
                           monatBox ? monatBox->currentText() : base::de::monthName(monat)));
    dm.TTblVarKosten.SetFiltered(true);
    auto *seiten = qobject_cast<ui::PageControl *>(
        KomponenteFinden(QStringLiteral("HauptFormular"), QStringLiteral("PageCtrlMain")));
    auto *kosten = qobject_cast<ui::TabSheet *>(
        KomponenteFinden(QStringLiteral("HauptFormular"), QStringLiteral("TabKosten")));
    // Switches the main form to the cost tab only when both the page control and the tab exist.
    if (seiten && kosten)
        seiten->setActivePage(kosten);
}

void TMonatsauswertungAlleFahrzeugeFormular::drucken(int modus)
{
    // Refuses to print before any rows exist.
    if (!TblMonatsauswertungAF.Active() || TblMonatsauswertungAF.IsEmpty()) {
        ui::messages().information(QStringLiteral("Sie haben noch keine Monatsauswertungen ermittelt"));
        return;
    }
    // The report's period is the label's: after an ended run it names the rows' own month again.
    AuswertungszeitraumSetzen();
    reportDienste().PrintReport(kReportMonatsauswertungAlle, modus);
}

void TMonatsauswertungAlleFahrzeugeFormular::TBitBtnMonatsauswertungAlleFahrzeugeDruckenClick()
{
    drucken(kDrucken);
}

void TMonatsauswertungAlleFahrzeugeFormular::TBitBtnMonatsauswertungAlleFahrzeugeVorschauClick()
{
    drucken(kVorschau);
}

} // namespace fleet
