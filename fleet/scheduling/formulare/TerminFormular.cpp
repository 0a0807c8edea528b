/*
 * Shows the vehicles with due appointments in a grid and lets the user choose which appointment
 * kinds and which period to watch. From the list the user can update appointments, keep notes,
 * print, and jump to a vehicle's master data. The constructor builds the widgets and routes the
 * handlers of pickers, check boxes, most buttons and the menu entry through alsHandler, which
 * counts how deep the form is inside its own handlers. Only FaelligeTermineEinlesen rebuilds the
 * list: it passes the chosen kinds, period and thresholds to termine::FaelligeTermine and then
 * attaches the grid to the module's appointment table. Three flags decide whether an activation
 * rebuilds: listeAusstehend_ defers the first build until the form is shown, aktivierungVorweg_
 * skips the activation right after that early build, and rueckkehrOhneAufbau_ skips the one after
 * a handler's own box or dialog. zelleMalen colours each appointment cell against StichtagBis or
 * the row's odometer reading and the overdue thresholds.
 */
#include "formulare/TerminFormular.h"

#include <algorithm>

#include <QCalendarWidget>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <QWindow>

#include "base/GermanFormat.h"
#include "daten/DataModule1.h"
#include "daten/Hilfstabellen.h"
#include "daten/TabellenRoutinen.h"
#include "dbe/Field.h"
#include "dienste/DetailFensterZugriff.h"
#include "dienste/Formularzugriff.h"
#include "dienste/ReportDienste.h"
#include "formulare/AuswertungsBausteine.h"
#include "formulare/EinstellungenFormular.h"
#include "formulare/HauptFormular.h"
#include "formulare/TerminInfoDlg.h"
#include "logik/FaelligeTermine.h"
#include "logik/TerminFortschreibung.h"
#include "logik/TerminInfoDaten.h"
#include "regeln/NurLeseModus.h"
#include "regeln/TerminNotizen.h"
#include "regeln/Terminarten.h"
#include "ui/CheckBox.h"
#include "ui/Clock.h"
#include "ui/Colors.h"
#include "ui/Connect.h"
#include "ui/DatePicker.h"
#include "ui/Hourglass.h"
#include "ui/Messages.h"
#include "ui/PageControl.h"
#include "ui/PopupMenu.h"

namespace fleet {

TTerminFormular *TerminFormular = nullptr;

// Hands the shared pointer and the form's object name to FormularBereitstellen, which returns the
// form instance.
TTerminFormular *TerminFormularBereitstellen()
{
    return FormularBereitstellen(TerminFormular, QStringLiteral("TerminFormular"));
}

namespace {

// A failed rebuild's message with the storage's reason (a full disk, a table another workstation
// holds) on a line of its own, as the vehicle deletion gives it.
QString mitUrsache(const QString &meldung, const QString &ursache)
{
    // The reason follows a carriage return as a second line. With an empty reason the message
    // stands alone, e.g. mitUrsache("Fehler beim Einlesen der Termine", "") returns just that
    // text.
    return ursache.isEmpty() ? meldung : meldung + QStringLiteral("\r") + ursache;
}

// True for cells that cannot carry an appointment note: no field at all, or the vehicle number,
// info or odometer column, matched ignoring case.
bool festesFeld(const dbe::TField *feld)
{
    if (!feld)
        return true;
    for (const char *f : {"KfzNr", "Info", "KfzKmStand"})
        if (feld->FieldName().compare(QLatin1String(f), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Position in Terminarten() of the kind whose field name matches the column's field, ignoring
// case, or -1 for a null field or a column of no kind. The same index selects the kind's box in
// ChkBoxArten and, offset by 3, its sort name in SortIndexNamen.
int artIndex(const dbe::TField *feld)
{
    if (!feld)
        return -1;
    const QList<Terminart> &arten = Terminarten();
    for (int i = 0; i < arten.size(); ++i)
        if (arten[i].feld.compare(feld->FieldName(), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QPushButton *knopf(QWidget *form, const char *name, const QString &text)
{
    return ui::make<QPushButton>(form, name, text);
}

// Titled group box that lays its widgets out in one row; adding them to the layout reparents them
// into the box.
QGroupBox *gruppe(QWidget *form, const QString &titel, std::initializer_list<QWidget *> inhalt)
{
    auto *g = new QGroupBox(titel, form);
    auto *l = new QHBoxLayout(g);
    for (QWidget *w : inhalt)
        l->addWidget(w);
    return g;
}

} // namespace

// Runs a handler with handlerTiefe_ raised by one. The local struct's destructor lowers it again
// even when the handler throws, so the count is back to its old value after every handler. Nested
// calls, such as a handler that ends in FaelligeTermineEinlesen, raise it further and unwind in
// order.
template <class F> void TTerminFormular::alsHandler(F &&handler)
{
    ++handlerTiefe_;
    struct Ende {
        int &tiefe;
        ~Ende() { --tiefe; }
    } ende{handlerTiefe_};
    handler();
}

// Layout and wiring come first, so FormCreate sets pickers and boxes that already exist and are
// connected.
TTerminFormular::TTerminFormular(QWidget *parent) : ui::FormBase(QStringLiteral("TerminFormular"), parent)
{
    aufbauen();
    FormCreate();
}

void TTerminFormular::aufbauen()
{
    setWindowTitle(QStringLiteral("Terminverwaltung"));
    setWindowFlags(Qt::Window);

    TLblTerminAnzahl = ui::make<QLabel>(this, "TLblTerminAnzahl");
    TLblTerminAnzahl->setFrameShape(QFrame::Panel);
    TLblTerminAnzahl->setFrameShadow(QFrame::Sunken);
    LblVorwarnzeitTage = ui::make<QLabel>(this, "LblVorwarnzeitTage");
    LblVorwarnzeitKm = ui::make<QLabel>(this, "LblVorwarnzeitKm");
    LblWarnzeitTage = ui::make<QLabel>(this, "LblWarnzeitTage");
    LblWarnzeitKm = ui::make<QLabel>(this, "LblWarnzeitKm");
    for (QLabel *l : {LblVorwarnzeitTage, LblVorwarnzeitKm, LblWarnzeitTage, LblWarnzeitKm})
        l->setAutoFillBackground(true);
    TLblTerminart = ui::make<QLabel>(this, "TLblTerminart");
    QFont fett = TLblTerminart->font();
    fett.setBold(true);
    // The caption is 20 percent larger than the label's default font, e.g. 10 pt becomes 12 pt.
    fett.setPointSizeF(fett.pointSizeF() * 1.2);
    TLblTerminart->setFont(fett);
    ProgBarTermine = ui::make<QProgressBar>(this, "ProgBarTermine");
    // Only the progress callbacks in FaelligeTermineEinlesen show it, and only while a list is
    // read.
    ProgBarTermine->hide();
    LblAktuellesDatumVon = ui::make<QLabel>(this, "LblAktuellesDatumVon", QStringLiteral("Stichtag von:"));
    TLblAktuellesDatum = ui::make<QLabel>(this, "TLblAktuellesDatum", QStringLiteral("Stichtag bis:"));
    for (QLabel *l : {LblAktuellesDatumVon, TLblAktuellesDatum})
        l->setAutoFillBackground(true);
    DateTimePckTermineVon = ui::make<ui::DatePicker>(this, "DateTimePckTermineVon");
    DateTimePckTermine = ui::make<ui::DatePicker>(this, "DateTimePckTermine");

    DBGrid1 = ui::make<ui::DBGrid>(this, "DBGrid1");
    DBGrid1->setReadOnly(true);
    DBGrid1->horizontalHeader()->setSectionsMovable(false);
    DBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    PopupMenuTerminverwaltung = ui::make<ui::PopupMenu>(this, "PopupMenuTerminverwaltung");
    // The grid's context menu; its first entry opens the same note dialog as BtnTerminInfo.
    Bemerkung1 = PopupMenuTerminverwaltung->addItem("Bemerkung1", QStringLiteral("TerminInfo"));
    Abbrechen1 = PopupMenuTerminverwaltung->addItem("Abbrechen1", QStringLiteral("Abbrechen"));
    PopupMenuTerminverwaltung->attachTo(DBGrid1);

    ChkBoxAlle = ui::make<ui::CheckBox>(this, "ChkBoxAlle", QStringLiteral("Alle Termine zeigen"));
    BtnWelcheTermineZeigen = knopf(this, "BtnWelcheTermineZeigen", QStringLiteral("Termine selektieren.."));
    GrpBoxTerminwahl = ui::make<QGroupBox>(this, "GrpBoxTerminwahl");
    GrpBoxTerminwahl->setTitle(QStringLiteral("Terminsicht"));
    auto *wahl = new QHBoxLayout(GrpBoxTerminwahl);
    wahl->addWidget(ChkBoxAlle);
    wahl->addWidget(BtnWelcheTermineZeigen);

    GrpBoxTermine = ui::make<QGroupBox>(this, "GrpBoxTermine");
    GrpBoxTermine->setTitle(QStringLiteral("Welche Termine zeigen.."));
    auto *arten = new QGridLayout(GrpBoxTermine);
    arten->setVerticalSpacing(0);
    // One box per appointment kind, checked until FormCreate loads the stored choice. The boxes
    // fill columns of four rows, so kind 5 lands in row 1, column 1.
    for (int i = 0; i < Terminarten().size(); ++i) {
        const Terminart &a = Terminarten()[i];
        auto *box = new ui::CheckBox(a.bezeichnung, GrpBoxTermine);
        box->setObjectName(a.checkBox);
        box->setChecked(true);
        ChkBoxArten[static_cast<size_t>(i)] = box;
        arten->addWidget(box, i % 4, i / 4);
    }
    BitBtnTerminSelektion = knopf(this, "BitBtnTerminSelektion", QStringLiteral("OK"));
    // The OK button spans the four rows in grid column 6.
    arten->addWidget(BitBtnTerminSelektion, 0, 6, 4, 1);
    // Hidden until BtnWelcheTermineZeigenClick swaps it in for GrpBoxTerminwahl.
    GrpBoxTermine->hide();

    BtnEinzelterminFortschreiben =
        knopf(this, "BtnEinzelterminFortschreiben", QStringLiteral("Einzeltermin"));
    BtnMarkierteTermineFortschreiben =
        knopf(this, "BtnMarkierteTermineFortschreiben", QStringLiteral("Alle Kfz.Termine"));
    ChkBoxTermineMarkieren =
        ui::make<ui::CheckBox>(this, "ChkBoxTermineMarkieren", QStringLiteral("Kfz. markieren"));
    BtnTermineZeigeStammdaten = knopf(this, "BtnTermineZeigeStammdaten", QStringLiteral("Zeigen"));
    BtnTermineGehezuStammdaten = knopf(this, "BtnTermineGehezuStammdaten", QStringLiteral("GeheZu"));
    Label4 = ui::make<QLabel>(this, "Label4", QStringLiteral("Termin-Info"));
    Label4->setAutoFillBackground(true);
    BtnTerminInfo = knopf(this, "BtnTerminInfo", QStringLiteral("Termin-&Info"));
    SpeedBtnKalender = knopf(this, "SpeedBtnKalender", QStringLiteral("Kal."));
    SpeedBtnKalender->setToolTip(QStringLiteral("Kalender"));
    MonthCalendarTermine = ui::make<QCalendarWidget>(this, "MonthCalendarTermine");
    MonthCalendarTermine->setVerticalHeaderFormat(QCalendarWidget::ISOWeekNumbers);
    // SpeedBtnKalenderClick toggles it; FormCreate preselects StichtagBis.
    MonthCalendarTermine->hide();
    TBitBtnTermineDrucken = knopf(this, "TBitBtnTermineDrucken", QStringLiteral("D&rucken"));
    TBitBtnTermineVorschau = knopf(this, "TBitBtnTermineVorschau", QStringLiteral("&Vorschau"));
    BitBtnTermineWerkstatt = knopf(this, "BitBtnTermineWerkstatt", QStringLiteral("&We.-Termin."));
    TBitBtnOk = knopf(this, "TBitBtnOk", QStringLiteral("&Schließen"));

    // Top: count over the thresholds, title and progress, period.
    for (QLabel *l : {TLblTerminAnzahl, LblVorwarnzeitTage, LblVorwarnzeitKm, LblWarnzeitTage, LblWarnzeitKm})
        l->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    auto *zahlen = new QGridLayout;
    zahlen->addWidget(TLblTerminAnzahl, 0, 0, 1, 2);
    zahlen->addWidget(LblVorwarnzeitTage, 1, 0);
    zahlen->addWidget(LblVorwarnzeitKm, 2, 0);
    zahlen->addWidget(LblWarnzeitTage, 1, 1);
    zahlen->addWidget(LblWarnzeitKm, 2, 1);
    auto *zeitraum = new QGridLayout;
    zeitraum->addWidget(LblAktuellesDatumVon, 0, 0);
    zeitraum->addWidget(DateTimePckTermineVon, 0, 1);
    zeitraum->addWidget(TLblAktuellesDatum, 1, 0);
    zeitraum->addWidget(DateTimePckTermine, 1, 1);
    auto *titel = new QVBoxLayout;
    titel->addWidget(TLblTerminart, 0, Qt::AlignCenter);
    titel->addWidget(ProgBarTermine);
    auto *kopf = new QHBoxLayout;
    kopf->addLayout(zahlen);
    kopf->addStretch();
    kopf->addLayout(titel);
    kopf->addStretch();
    kopf->addLayout(zeitraum);

    auto *mitte = new QHBoxLayout;
    mitte->addWidget(DBGrid1, 1);
    mitte->addWidget(MonthCalendarTermine);

    // Bottom: kind selection and commands, under them print and close.
    auto *fortschreiben =
        gruppe(this, QStringLiteral("Termine fortschreiben"),
               {BtnEinzelterminFortschreiben, BtnMarkierteTermineFortschreiben, ChkBoxTermineMarkieren});
    auto *stamm = gruppe(this, QStringLiteral("Kfz. Stammdaten"),
                         {BtnTermineZeigeStammdaten, BtnTermineGehezuStammdaten});
    auto *info = gruppe(this, QStringLiteral("Termin-Info"), {Label4, BtnTerminInfo});
    auto *befehle = new QHBoxLayout;
    befehle->addWidget(GrpBoxTerminwahl);
    befehle->addWidget(fortschreiben);
    befehle->addWidget(stamm);
    befehle->addWidget(info);
    befehle->addStretch();
    auto *drucken = new QHBoxLayout;
    drucken->addWidget(SpeedBtnKalender);
    drucken->addStretch();
    drucken->addWidget(TBitBtnTermineDrucken);
    drucken->addWidget(TBitBtnTermineVorschau);
    drucken->addWidget(BitBtnTermineWerkstatt);
    drucken->addSpacing(20);
    drucken->addWidget(TBitBtnOk);
    for (QWidget *w : {static_cast<QWidget *>(GrpBoxTerminwahl), static_cast<QWidget *>(fortschreiben),
                       static_cast<QWidget *>(stamm), static_cast<QWidget *>(info)})
        w->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);

    auto *haupt = new QVBoxLayout(this);
    haupt->addLayout(kopf);
    haupt->addLayout(mitte, 1);
    haupt->addWidget(GrpBoxTermine);
    haupt->addLayout(befehle);
    haupt->addLayout(drucken);
    // The command groups show their captions whole: the window is never
    // narrower than they need side by side.
    const int breite = haupt->minimumSize().width();
    // Example: if the groups need 930 pixels side by side, the minimum width is 930 and the first
    // width 1000; if they need 1100, both become 1100.
    setMinimumSize(std::max(860, breite), 250);
    resize(std::max(1000, breite), 740);

    // zelleMalen styles every cell from this form's thresholds and StichtagBis.
    DBGrid1->setCellPainter([this](ui::DBGrid::CellStyle &stil) { zelleMalen(stil); });

    // h turns a member function pointer into a slot that runs it inside alsHandler, so boxes and
    // dialogs the handler opens count as the form's own.
    const auto h = [this](auto methode) {
        return [this, methode] { alsHandler([&] { (this->*methode)(); }); };
    };
    ui::on(this, &ui::FormBase::formActivate, this, &TTerminFormular::FormActivate);
    ui::on(this, &ui::FormBase::formDeactivate, this, &TTerminFormular::FormDeactivate);
    // A handler that closes the list leaves no return behind: shown again, it reads the list.
    ui::on(this, &ui::FormBase::formShow, this, &TTerminFormular::beimZeigen);
    // If another window takes focus first, the skip prepared by beimZeigen is dropped, so this
    // form's next activation reads the list again.
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow *fenster) {
        if (fenster && fenster != windowHandle())
            aktivierungVorweg_ = false;
    });
    ui::on(this, &ui::FormBase::formClose, this, &TTerminFormular::FormClose);
    ui::on(DateTimePckTermine, &ui::DatePicker::onChange, this,
           h(&TTerminFormular::DateTimePckTermineChange));
    ui::on(DateTimePckTermineVon, &ui::DatePicker::onChange, this,
           h(&TTerminFormular::DateTimePckTermineVonChange));
    ui::on(DateTimePckTermineVon, &ui::DatePicker::onCloseUp, this,
           h(&TTerminFormular::DateTimePckTermineVonCloseUp));
    ui::on(BtnWelcheTermineZeigen, &QPushButton::clicked, this,
           h(&TTerminFormular::BtnWelcheTermineZeigenClick));
    ui::on(BitBtnTerminSelektion, &QPushButton::clicked, this,
           h(&TTerminFormular::BitBtnTerminSelektionClick));
    ui::on(ChkBoxAlle, &ui::CheckBox::onClick, this, h(&TTerminFormular::ChkBoxAlleClick));
    // The title click needs the column index, so it is wrapped by hand instead of through h.
    ui::on(DBGrid1, &ui::DBGrid::onTitleClick, this,
           [this](int spalte) { alsHandler([&] { DBGrid1TitleClick(spalte); }); });
    ui::on(SpeedBtnKalender, &QPushButton::clicked, this, h(&TTerminFormular::SpeedBtnKalenderClick));
    ui::on(BtnEinzelterminFortschreiben, &QPushButton::clicked, this,
           h(&TTerminFormular::BtnEinzelterminFortschreibenClick));
    ui::on(BtnMarkierteTermineFortschreiben, &QPushButton::clicked, this,
           h(&TTerminFormular::BtnMarkierteTermineFortschreibenClick));
    ui::on(ChkBoxTermineMarkieren, &ui::CheckBox::onClick, this,
           h(&TTerminFormular::ChkBoxTermineMarkierenClick));
    ui::on(BtnTermineZeigeStammdaten, &QPushButton::clicked, this,
           h(&TTerminFormular::BtnTermineZeigeStammdatenClick));
    ui::on(BtnTermineGehezuStammdaten, &QPushButton::clicked, this,
           h(&TTerminFormular::BtnTermineGehezuStammdatenClick));
    ui::on(TBitBtnTermineDrucken, &QPushButton::clicked, this,
           h(&TTerminFormular::TBitBtnTermineDruckenClick));
    ui::on(TBitBtnTermineVorschau, &QPushButton::clicked, this,
           h(&TTerminFormular::TBitBtnTermineVorschauClick));
    ui::on(BitBtnTermineWerkstatt, &QPushButton::clicked, this,
           h(&TTerminFormular::BitBtnTermineWerkstattClick));
    ui::on(BtnTerminInfo, &QPushButton::clicked, this, h(&TTerminFormular::Bemerkung1Click));
    ui::on(Bemerkung1, &QAction::triggered, this, h(&TTerminFormular::Bemerkung1Click));
    // Closing calls QWidget::close directly, outside alsHandler; FormClose then runs as its own
    // handler.
    connect(TBitBtnOk, &QPushButton::clicked, this, &QWidget::close);
}

void TTerminFormular::FormCreate()
{
    // The whole first setup runs as a handler, so message boxes raised here count as the form's
    // own.
    alsHandler([&] {
        try {
            // On failure Schwellen keeps the values it had before this call, and no message is
            // shown.
            Schwellen = termine::SchwellenLesen(*DataModule1);
        } catch (const std::exception &) {
        }
        StichtagBis = ui::today();
        // The default period is the year up to today. DateTimePckTermineVonChange compares against
        // the same 365-day offset to mark a changed start date.
        StichtagVon = StichtagBis - 365;
        DateTimePckTermine->setValue(StichtagBis);
        DateTimePckTermineVon->setValue(StichtagVon);
        MonthCalendarTermine->setSelectedDate(base::toQDate(StichtagBis));
        {
            // Signals are blocked so this set does not run the box's click handler. The direct
            // call below applies the unchecked state: multi-select goes off and the single-update
            // button is enabled.
            QSignalBlocker still(ChkBoxTermineMarkieren);
            ChkBoxTermineMarkieren->setChecked(false);
        }
        ChkBoxTermineMarkierenClick();
        bool gelesen = true;
        try {
            dbe::TTable &e = DataModule1->TTblEinstellungenPriv;
            if (!e.Active())
                e.Open();
            // Each kind's box takes the boolean stored under its settings field. If a read fails,
            // boxes not yet reached stay checked as created.
            for (int i = 0; i < Terminarten().size(); ++i)
                ChkBoxArten[static_cast<size_t>(i)]->setChecked(
                    e.FieldByName(Terminarten()[i].einstellung)->AsBoolean());
        } catch (const std::exception &) {
            gelesen = false;
            ui::messages().error(QStringLiteral(
                "Terminselektion nicht erfolgreich übertragen - es werden alle Termine angezeigt"));
        }
        // Only a successful read runs the selection step. With vonErzeugung true it asks nothing
        // and marks the list as pending instead of reading it.
        if (gelesen)
            kartenSelektionAnwenden(true);
    });
    // Made after the editing commands were switched off, it starts with them off.
    BtnMarkierteTermineFortschreiben->setEnabled(!NurLeseModusAn());
}

void TTerminFormular::beimZeigen()
{
    // A new show starts without a pending skip left over from a handler's dialog.
    rueckkehrOhneAufbau_ = false;
    if (!listeAusstehend_)
        return;
    // First shown: the list is built before the window is painted, as the
    // activation that follows would build it.
    FormActivate();
    // Set after the build so that the activation following the show is skipped once.
    aktivierungVorweg_ = true;
}

// Lets callers force the deferred first read without showing the form. Once the list has been
// read, this does nothing.
void TTerminFormular::ListeBereitstellen()
{
    if (listeAusstehend_)
        FaelligeTermineEinlesen();
}

void TTerminFormular::FormActivate()
{
    // The skip after an early build is checked first and used up once.
    if (aktivierungVorweg_) {
        aktivierungVorweg_ = false;
        return;
    }
    if (rueckkehrOhneAufbau_) {
        // Back from a box or dialog of this form's own handler: nothing changed
        // that the handler did not rebuild for already.
        rueckkehrOhneAufbau_ = false;
        return;
    }
    alsHandler([&] {
        const auto *einstellungen = dynamic_cast<const TEinstellungenFormular *>(
            FormularFinden(QStringLiteral("EinstellungenFormular")));
        // Colouring follows the settings form's option only while that form exists; otherwise it
        // is off.
        FarbigeTerminfelder = einstellungen && einstellungen->FarbigeTerminfelder();
        ueberschriftenSetzen();
        // Printing needs the report catalogue; until it is in force the buttons stay off.
        for (QPushButton *b : {TBitBtnTermineDrucken, TBitBtnTermineVorschau, BitBtnTermineWerkstatt})
            b->setEnabled(Dienst<ReportDienste>::vorhanden());
        // Painted before the read, so the new captions and button states show while the list is
        // built.
        repaint();
        FaelligeTermineEinlesen();
    });
}

// A deactivation outside any handler, such as switching to another window, leaves the flag off, so
// the next activation rebuilds.
void TTerminFormular::FormDeactivate()
{
    // A box or dialog opened while a handler runs takes the activation.
    if (handlerTiefe_ > 0)
        rueckkehrOhneAufbau_ = true;
}

void TTerminFormular::FormClose(ui::CloseAction &)
{
    alsHandler([&] {
        // Note clean-up runs first. Errors from clearing the index and closing the appointment
        // table are then dropped, so the form still closes.
        termine::TerminInfosBereinigen(*DataModule1);
        try {
            DataModule1->TTblTermine.SetIndexName(QString());
            DataModule1->TTblTermine.Close();
        } catch (const std::exception &) {
        }
    });
}

// Each kind with a label key asks the detail window for its caption. A non-empty caption becomes
// the field's grid header and, cut to 15 characters, its box text; a 20-character caption shows
// its first 15. Kinds without a key, or all kinds when there is no detail window, keep their
// defaults.
void TTerminFormular::ueberschriftenSetzen()
{
    DetailFensterZugriff *fenster = Detailfenster();
    for (int i = 0; i < Terminarten().size(); ++i) {
        const Terminart &a = Terminarten()[i];
        if (a.label.isEmpty() || !fenster)
            continue;
        const QString titel = fenster->Beschriftung(a.label);
        if (titel.isEmpty())
            continue;
        if (dbe::TField *f = DataModule1->TTblTermine.FindField(a.feld))
            f->SetDisplayLabel(titel);
        ChkBoxArten[static_cast<size_t>(i)]->setText(titel.left(15));
    }
    // The grid header shows the fields' display labels, so it is repainted to pick up the new
    // ones.
    DBGrid1->horizontalHeader()->viewport()->update();
}

// A threshold of zero leaves its label in the button face colour. The overdue labels are also
// hidden while coloured fields are off.
void TTerminFormular::labelsFaerben()
{
    ui::setBackgroundColor(LblVorwarnzeitTage,
                           Schwellen.vorwarnTage > 0 ? ui::color::Lime : ui::color::BtnFace);
    ui::setBackgroundColor(LblVorwarnzeitKm, Schwellen.vorwarnKm > 0 ? ui::color::Lime : ui::color::BtnFace);
    LblWarnzeitTage->setVisible(FarbigeTerminfelder);
    LblWarnzeitKm->setVisible(FarbigeTerminfelder);
    ui::setBackgroundColor(LblWarnzeitTage,
                           Schwellen.ueberzogenTage > 0 ? ui::color::Yellow : ui::color::BtnFace);
    ui::setBackgroundColor(LblWarnzeitKm,
                           Schwellen.ueberzogenKm > 0 ? ui::color::Yellow : ui::color::BtnFace);
}

void TTerminFormular::FaelligeTermineEinlesen()
{
    // Cleared first, so even a cancelled or failed run counts as the first read and beimZeigen no
    // longer builds early.
    listeAusstehend_ = false;
    alsHandler([&] {
        // Hidden while the table is rebuilt; each return path below shows it again.
        DBGrid1->hide();
        // Escape ends the run: the list, its sort choices and its caption stay as they were.
        const QStringList sortVorher = SortIndexNamen;
        const QString sichtVorher = TLblTerminart->text();
        // 24 empty sort names until the run supplies its own. The title click reads entry 3 plus
        // the kind index, and QStringList::value gives an empty name past the end.
        SortIndexNamen = QStringList(24, QString());
        labelsFaerben();
        TLblTerminart->setText(ChkBoxAlle->isChecked()
                                   ? QStringLiteral("Fällige Termine (Sicht: Alle Termine)")
                                   : QStringLiteral("Fällige Termine (Sicht: Selekt. Termine)"));
        termine::ListenVorgaben v;
        v.stichtagVon = StichtagVon;
        v.stichtagBis = StichtagBis;
        v.schwellen = Schwellen;
        // Kind i is watched exactly when its box i is checked.
        for (size_t i = 0; i < v.beobachtet.size(); ++i)
            v.beobachtet[i] = ChkBoxArten[i]->isChecked();
        termine::FaelligeTermine aufbau(*DataModule1);
        aufbau.fortschrittBeginn = [this](int anzahl) {
            // The range is at least 0 to 1, because with zero rows a 0..0 range would make
            // QProgressBar show its busy animation.
            ProgBarTermine->setRange(0, qMax(1, anzahl));
            ProgBarTermine->setValue(0);
            ProgBarTermine->show();
        };
        aufbau.fortschrittSchritt = FortschrittSchritt(ProgBarTermine);
        ui::pushHourglass();
        // LaufEingabe lives only inside this lambda, so it is gone before the hourglass is popped
        // and the results are shown.
        const termine::ListenStand stand = [&] {
            // Keys pressed while the list is read are the run's: none reaches the form when it ends.
            const LaufEingabe eingabe;
            return aufbau.einlesen(v);
        }();
        ui::popHourglass();
        ProgBarTermine->hide();
        // A cancellation that also had a read error is not treated as a cancel; it falls through
        // to the error path below.
        if (stand.abgebrochen && !stand.einleseFehler) {
            SortIndexNamen = sortVorher;
            TLblTerminart->setText(sichtVorher);
            // The count is that of the list before; the run that would have replaced it says it ended.
            TLblTerminAnzahl->setText(QStringLiteral("Berechnung abgebrochen"));
            labelsFaerben();
            DBGrid1->setDataSource(&DataModule1->TDataSrcTermine);
            DBGrid1->show();
            return;
        }
        // After a failed delete the sort names stay empty and the new caption stays, so kind
        // columns have no run-specific sort name until a later run succeeds.
        if (stand.loeschFehler) {
            DBGrid1->show();
            ui::messages().error(
                mitUrsache(QStringLiteral("Fehler beim Löschen der Termin-Tabelle"), stand.ursache));
            return;
        }
        SortIndexNamen = stand.sortIndexNamen;
        if (stand.notizFehler)
            ui::messages().error(
                QStringLiteral("Fehler beim Ermitteln des TerminInfo-Kennzeichen-Datenfeld"));
        // After a read error the count and threshold labels keep their previous texts.
        if (!stand.einleseFehler) {
            TLblTerminAnzahl->setText(QStringLiteral("Anzahl Fahrzeuge mit fälligen Terminen: ") +
                                      QString::number(stand.zeilen));
            LblVorwarnzeitTage->setText(QStringLiteral("Terminvorwarnung/Tage: ") +
                                        QString::number(Schwellen.vorwarnTage));
            LblVorwarnzeitKm->setText(QStringLiteral("Terminvorwarnung/Km.: ") +
                                      QString::number(Schwellen.vorwarnKm));
            LblWarnzeitTage->setText(QStringLiteral("Termin überzogen/Tage: ") +
                                     QString::number(Schwellen.ueberzogenTage));
            LblWarnzeitKm->setText(QStringLiteral("Termin überzogen/Km.: ") +
                                   QString::number(Schwellen.ueberzogenKm));
        }
        DBGrid1->setDataSource(&DataModule1->TDataSrcTermine);
        DBGrid1->show();
        // Label4 turns red when the module reports a workshop appointment soon after today. Every
        // run that gets this far checks it.
        ui::setBackgroundColor(Label4, termine::WerkstattTerminBald(*DataModule1, ui::today())
                                           ? ui::color::Red
                                           : ui::color::BtnFace);
        // The read error is reported only after the grid is attached and shown again.
        if (stand.einleseFehler)
            ui::messages().error(
                mitUrsache(QStringLiteral("Fehler beim Einlesen der Termine"), stand.ursache));
    });
}

void TTerminFormular::zelleMalen(ui::DBGrid::CellStyle &stil) const
{
    // Only non-empty cells are styled, and only while coloured fields are on; all other cells keep
    // the grid's default style.
    if (!FarbigeTerminfelder || stil.text.isEmpty())
        return;
    const int art = artIndex(stil.field);
    termine::Zellzustand zustand = termine::Zellzustand::Normal;
    bool mitInfo = false;
    if (art >= 0) {
        const Terminart &a = Terminarten()[art];
        // The cell value is read as a number. Km kinds compare it with the row's odometer reading
        // and the overdue km threshold; date kinds compare it with StichtagBis and the overdue day
        // threshold. Columns of no kind stay Normal.
        const double wert = DBGrid1->rowValue(stil.row, a.feld).toDouble();
        zustand = a.km ? termine::KmZustand(
                             wert, DBGrid1->rowValue(stil.row, QStringLiteral("KfzKmStand")).toDouble(),
                             Schwellen.ueberzogenKm)
                       : termine::DatumZustand(wert, StichtagBis, Schwellen.ueberzogenTage);
        // The cell is underlined when the row's info field for this kind is true.
        mitInfo = DBGrid1->rowValue(stil.row, a.infoFeld()).toBool();
    }
    if (zustand == termine::Zellzustand::Vorwarnzeit)
        stil.background = ui::toQColor(ui::color::Lime);
    else if (zustand == termine::Zellzustand::Warnung)
        stil.background = ui::toQColor(ui::color::Yellow);
    else
        stil.background = palette().color(QPalette::Base);
    stil.underline = mitInfo;
    // Selection overrides the state colour, so a selected warning cell shows the caption colour,
    // not yellow.
    if (stil.selected)
        stil.background = ui::toQColor(ui::color::ActiveCaption, palette());
}

void TTerminFormular::DateTimePckTermineChange()
{
    // The floor drops the time of day, e.g. a picker value of 45123.75 gives 45123.
    StichtagBis = std::floor(DateTimePckTermine->value());
    // The dates are compared as formatted strings, so any time part of today() is ignored. Red
    // marks an end date other than today.
    ui::setBackgroundColor(TLblAktuellesDatum,
                           base::de::formatDate(StichtagBis) != base::de::formatDate(ui::today())
                               ? ui::color::Red
                               : ui::color::BtnFace);
    FaelligeTermineEinlesen();
}

void TTerminFormular::DateTimePckTermineVonChange()
{
    // The start is pulled back to the end picker's date when it would lie after it. Because of
    // this, StichtagVon never exceeds the floored end date.
    if (DateTimePckTermine->value() < DateTimePckTermineVon->value())
        DateTimePckTermineVon->setValue(DateTimePckTermine->value());
    StichtagVon = std::floor(DateTimePckTermineVon->value());
    ui::setBackgroundColor(LblAktuellesDatumVon,
                           base::de::formatDate(StichtagVon) != base::de::formatDate(ui::today() - 365)
                               ? ui::color::Red
                               : ui::color::BtnFace);
    FaelligeTermineEinlesen();
}

// Same clamp when the drop-down closes. Nothing is rebuilt here; the change handler does that.
void TTerminFormular::DateTimePckTermineVonCloseUp()
{
    if (DateTimePckTermine->value() < DateTimePckTermineVon->value())
        DateTimePckTermineVon->setValue(DateTimePckTermine->value());
}

void TTerminFormular::BtnWelcheTermineZeigenClick()
{
    // With the all box set, every kind box is checked first so the panel opens matching the
    // current view. The panel then replaces the view group.
    if (ChkBoxAlle->isChecked())
        for (ui::CheckBox *box : ChkBoxArten)
            box->setChecked(true);
    GrpBoxTerminwahl->hide();
    GrpBoxTermine->show();
}

bool TTerminFormular::alleTermineGewaehlt() const
{
    for (const ui::CheckBox *box : ChkBoxArten)
        if (!box->isChecked())
            return false;
    return true;
}

bool TTerminFormular::keinTerminGewaehlt() const
{
    for (const ui::CheckBox *box : ChkBoxArten)
        if (box->isChecked())
            return false;
    return true;
}

void TTerminFormular::BitBtnTerminSelektionClick()
{
    kartenSelektionAnwenden(false);
}

// Shared by the OK button and FormCreate. It sets ChkBoxAlle from the boxes. All checked: the box
// is set and locked. None checked: a warning, then every kind is re-checked. A partial choice: the
// box is cleared and unlocked.
void TTerminFormular::kartenSelektionAnwenden(bool vonErzeugung)
{
    DBGrid1->setSelectedIndex(0);
    {
        // Set by code, the box would run its own handler with a rebuild and a
        // question of its own before this one asks.
        QSignalBlocker still(ChkBoxAlle);
        if (alleTermineGewaehlt()) {
            ChkBoxAlle->setChecked(true);
            ChkBoxAlle->setEnabled(false);
        } else if (keinTerminGewaehlt()) {
            ui::messages().warning(
                QStringLiteral("Sie haben alle Termine abgeschaltet - bitte aktivieren Sie mindestens einen "
                               "Termin zur Überwachung "
                               "und Anzeige. Es werden zunächst wieder alle Termine eingeschaltet"));
            for (ui::CheckBox *box : ChkBoxArten)
                box->setChecked(true);
            ChkBoxAlle->setChecked(true);
            ChkBoxAlle->setEnabled(false);
        } else {
            ChkBoxAlle->setChecked(false);
            ChkBoxAlle->setEnabled(true);
        }
    }
    // Only the user's OK asks whether to store the choice; from FormCreate the choice was just
    // loaded from the settings.
    if (!vonErzeugung &&
        ui::messages().question(QStringLiteral("Möchten Sie diese Terminselektion dauerhaft speichern")))
        terminselektionSpeichern();
    GrpBoxTerminwahl->show();
    GrpBoxTermine->hide();
    if (vonErzeugung) {
        // Nobody has seen the list yet; it is built when it is first needed.
        listeAusstehend_ = true;
        return;
    }
    // Repainted first, so the restored view group shows while the new list is read.
    repaint();
    FaelligeTermineEinlesen();
}

void TTerminFormular::ChkBoxAlleClick()
{
    // Only checking acts; kartenSelektionAnwenden and this handler lock the box whenever they
    // check it. Checking selects every kind, rebuilds at once and then offers to store the choice.
    if (!ChkBoxAlle->isChecked())
        return;
    ChkBoxAlle->setEnabled(false);
    for (ui::CheckBox *box : ChkBoxArten)
        box->setChecked(true);
    FaelligeTermineEinlesen();
    if (ui::messages().question(QStringLiteral("Möchten Sie diese Terminselektion dauerhaft speichern")))
        terminselektionSpeichern();
}

void TTerminFormular::terminselektionSpeichern()
{
    // The selection alone: what the settings form holds unsaved stays so.
    QList<QPair<QString, QVariant>> felder;
    // One boolean per kind, keyed by the settings field that FormCreate reads back. Afterwards the
    // main form is asked by name to run TerminFelderZeigen; a storage failure skips that call and
    // stays silent.
    for (int i = 0; i < Terminarten().size(); ++i)
        felder.append({Terminarten()[i].einstellung, ChkBoxArten[static_cast<size_t>(i)]->isChecked()});
    try {
        EinstellungenSpeichern(DataModule1->TTblEinstellungenPriv, felder);
        // The main window shows only the selected kinds, once it can.
        if (QObject *f = FormularFinden(QStringLiteral("HauptFormular")))
            QMetaObject::invokeMethod(f, "TerminFelderZeigen");
    } catch (const std::exception &) {
        // Not stored; the list shows the selection all the same.
    }
}

QString TTerminFormular::spaltenTitel(int spalte) const
{
    // Column title without the sort mark, so the sorted column gives the same text to notes and
    // headings as any other.
    return termine::TitelOhneMarke(DBGrid1->columnTitle(spalte));
}

void TTerminFormular::DBGrid1TitleClick(int spalte)
{
    // Clicking a header selects that column and sorts the list by it when
    // termine::SortIndexFuerFeld finds an index. Kind columns pass their run's sort name; other
    // columns pass an empty name. If no index is found, only the selection changes.
    DBGrid1->setSelectedIndex(spalte);
    dbe::TField *feld = DBGrid1->columnField(spalte);
    if (!feld)
        return;
    const int art = artIndex(feld);
    const auto index =
        termine::SortIndexFuerFeld(feld->FieldName(), art >= 0 ? SortIndexNamen.value(3 + art) : QString());
    if (!index)
        return;
    try {
        // At most one column carries the leading '*' mark: the first marked one is stripped here,
        // and the clicked one is marked after the index switch.
        for (int c = 0; c < DBGrid1->columnCount(); ++c)
            if (DBGrid1->columnTitle(c).startsWith(QLatin1Char('*'))) {
                DBGrid1->setColumnTitle(c, termine::TitelOhneMarke(DBGrid1->columnTitle(c)));
                break;
            }
        // Row marks are cleared before the row order changes.
        DBGrid1->clearMarks();
        DataModule1->TTblTermine.SetIndexName(*index);
        DBGrid1->setColumnTitle(spalte, termine::TitelMitMarke(DBGrid1->columnTitle(spalte)));
    } catch (const std::exception &) {
    }
}

void TTerminFormular::SpeedBtnKalenderClick()
{
    MonthCalendarTermine->setVisible(!MonthCalendarTermine->isVisible());
}

bool TTerminFormular::listeLeer() const
{
    const dbe::TTable &liste = DataModule1->TTblTermine;
    // An unopened table counts as empty; the commands check this before reading the current row.
    return !liste.Active() || liste.IsEmpty();
}

void TTerminFormular::BtnEinzelterminFortschreibenClick()
{
    // Collects the current row's vehicle and, when a cell is selected, its field, its header
    // without the sort mark and its shown text. With an empty list only the empty flag is passed.
    // The callback given to termine::TerminFortschreibung re-reads the list.
    termine::FortschreibZelle zelle;
    const bool leer = listeLeer();
    if (!leer) {
        dbe::TField *feld = DBGrid1->selectedField();
        zelle.kfzNr = DataModule1->TTblTermine.FieldByName(QStringLiteral("KfzNr"))->AsString();
        if (feld) {
            zelle.feld = feld->FieldName();
            zelle.titel = spaltenTitel(DBGrid1->selectedIndex());
            zelle.wert = feld->DisplayText();
        }
    }
    termine::TerminFortschreibung(*DataModule1, [this] {
        FaelligeTermineEinlesen();
    }).Einzeltermin(leer, zelle);
}

void TTerminFormular::BtnMarkierteTermineFortschreibenClick()
{
    // The rows are gathered by a callable that MarkierteFahrzeuge receives with the empty flag, so
    // the table is read only when that call runs it.
    const auto zeilen = [this] {
        dbe::TTable &liste = DataModule1->TTblTermine;
        const auto zeile = [&liste] {
            // A row names its vehicle and each kind field that holds a value.
            termine::FortschreibZeile z;
            z.kfzNr = liste.FieldByName(QStringLiteral("KfzNr"))->AsString();
            for (const Terminart &a : Terminarten())
                if (!liste.FieldByName(a.feld)->IsNull())
                    z.felder << a.feld;
            return z;
        };
        QList<termine::FortschreibZeile> l;
        // Without marks, the current row is the only one. Otherwise gotoMark moves the table
        // cursor to each marked row before it is read.
        if (DBGrid1->markedCount() == 0) {
            l << zeile();
        } else {
            for (int i = 0; i < DBGrid1->markedCount(); ++i) {
                DBGrid1->gotoMark(i);
                l << zeile();
            }
        }
        return l;
    };
    termine::TerminFortschreibung(*DataModule1, [this] {
        FaelligeTermineEinlesen();
    }).MarkierteFahrzeuge(listeLeer(), zeilen);
}

void TTerminFormular::ChkBoxTermineMarkierenClick()
{
    // Multi-select and the single-update button exclude each other: turning marking on disables
    // the button.
    const bool markieren = ChkBoxTermineMarkieren->isChecked();
    DBGrid1->setMultiSelect(markieren);
    BtnEinzelterminFortschreiben->setEnabled(!markieren);
}

bool TTerminFormular::fahrzeugZeigen()
{
    // Locates the current row's vehicle in the main table and switches the main form to its master
    // data tab. Returns false, after a message, when no vehicle is current or it is not found.
    // Returns true once the vehicle is located, even without a main form.
    const QString kfzNr =
        listeLeer() ? QString() : DataModule1->TTblTermine.FieldByName(QStringLiteral("KfzNr"))->AsString();
    if (kfzNr.isEmpty()) {
        ui::messages().information(QStringLiteral("Zur Zeit ist kein Fahrzeug markiert"));
        return false;
    }
    if (!DataModule1->TTblMain.Locate(QStringLiteral("KfzNr"), kfzNr)) {
        ui::messages().information(QStringLiteral("Das Fahrzeug ") + kfzNr +
                                   QStringLiteral(" wurde nicht gefunden"));
        return false;
    }
    if (HauptFormular) {
        HauptFormular->PageCtrlMain->setActivePage(HauptFormular->TabStammDaten);
        HauptFormular->PageCtrlMainChange();
    }
    return true;
}

void TTerminFormular::BtnTermineZeigeStammdatenClick()
{
    fahrzeugZeigen();
}

void TTerminFormular::BtnTermineGehezuStammdatenClick()
{
    // The list closes only when the vehicle was found.
    if (fahrzeugZeigen())
        close();
}

void TTerminFormular::TBitBtnTermineDruckenClick()
{
    // Report 6 goes to the printer; the preview button opens the same report.
    if (listeLeer())
        ui::messages().information(QStringLiteral("Zur Zeit keine Termine zu drucken"));
    else
        reportDienste().PrintReport(6, kDrucken);
}

void TTerminFormular::TBitBtnTermineVorschauClick()
{
    if (listeLeer())
        ui::messages().information(QStringLiteral("Zur Zeit keine Termine zu drucken"));
    else
        reportDienste().PrintReport(6, kVorschau);
}

void TTerminFormular::BitBtnTermineWerkstattClick()
{
    // Report 24 is only ever previewed.
    if (listeLeer())
        ui::messages().information(QStringLiteral("Zur Zeit sind keine Werkstatt-Termine zu drucken"));
    else
        reportDienste().PrintReport(24, kVorschau);
}

bool TTerminFormular::TerminInfoLoeschen(const QString &kfzNr, const QString &terminName,
                                         const QString &terminWert)
{
    // The fleet:: qualification is required: unqualified, the name would find this member in class
    // scope instead of the namespace function. The session comes from TTblVar.
    return fleet::TerminInfoLoeschen(kfzNr, terminName, terminWert, &DataModule1->TTblVar.Session());
}

void TTerminFormular::Bemerkung1Click()
{
    // Opens the note dialog for the selected appointment cell and creates, updates or deletes its
    // note in KfzTerminInfo.db. The note is keyed by vehicle number, kind name and the cell's
    // shown value.
    dbe::TTable &liste = DataModule1->TTblTermine;
    dbe::TField *feld = listeLeer() ? nullptr : DBGrid1->selectedField();
    // Null fields, fixed columns, columns of no kind and empty appointment cells all get the same
    // hint.
    if (festesFeld(feld) || artIndex(feld) < 0 || feld->IsNull()) {
        ui::messages().information(QStringLiteral(
            "Zur Zeit ist kein Termin markiert - klicken Sie bitte auf den gewünschten Termin"));
        return;
    }
    const Terminart &art = Terminarten()[artIndex(feld)];
    const QString kfzNr = liste.FieldByName(QStringLiteral("KfzNr"))->AsString();
    const QString info = liste.FieldByName(QStringLiteral("Info"))->AsString();
    const QString wert = feld->DisplayText();
    const QString titel = spaltenTitel(DBGrid1->selectedIndex());
    const QString ueberschrift = QStringLiteral("Fahrzeug: ") + kfzNr + QStringLiteral("   ") + titel +
                                 QStringLiteral("-Termin: ") + wert;

    TTerminInfoDlg *dialog = TerminInfoDlgBereitstellen();
    // A null dialog ends the handler before any table is touched.
    if (!dialog)
        return;
    // TTblVar1 is pointed at the note table for this call. Hilfstabelle1Zuruecksetzen below runs
    // on every path past the dialog check.
    dbe::TTable &notizen = DataModule1->TTblVar1;
    bool neuAufbauen = false;
    try {
        notizen.SetTableName(QStringLiteral("KfzTerminInfo.db"));
        notizen.Open();
        const bool vorhanden =
            notizen.Locate(QStringLiteral("Kfznr;TerminName;Terminwert"), {kfzNr, art.terminName(), wert});
        termine::TerminNotiz notiz;
        base::TDateTime kalender = ui::today();
        if (vorhanden) {
            notiz = termine::NotizLesen(notizen);
            // The calendar starts at the agreed date when that text parses; otherwise it starts
            // today.
            if (const auto d = base::de::parseDate(notiz.vereinbart))
                kalender = *d;
        } else {
            // A new note starts with the column header plus "-Termin" in its first free field.
            notiz.freifelder[0] = titel + QStringLiteral("-Termin");
        }
        dialog->Vorbereiten(ueberschrift, info, notiz, kalender);
        const int ergebnis = dialog->showModal();
        // Any result other than abort marks the list for rebuilding.
        if (ergebnis != ui::mrAbort) {
            const termine::TerminNotiz neu = dialog->Notiz();
            neuAufbauen = true;
            // Delete applies only to an existing note. A new note left empty is never written.
            if (vorhanden && dialog->LoeschenGewaehlt()) {
                try {
                    notizen.Delete();
                } catch (const std::exception &e) {
                    ui::messages().error(QStringLiteral("Termin-Info konnte nicht gelöscht werden\r") +
                                         QString::fromUtf8(e.what()));
                }
            } else if (vorhanden || !neu.leer()) {
                try {
                    if (vorhanden) {
                        notizen.Edit();
                    } else {
                        // A new record gets its three key values before the note fields are
                        // written.
                        notizen.Append();
                        notizen.FieldByName(QStringLiteral("Kfznr"))->SetAsString(kfzNr);
                        notizen.FieldByName(QStringLiteral("TerminName"))->SetAsString(art.terminName());
                        notizen.FieldByName(QStringLiteral("TerminWert"))->SetAsString(wert);
                    }
                    termine::NotizSchreiben(notizen, neu);
                    notizen.Post();
                } catch (const std::exception &e) {
                    // Cancel is tried before the message; an error from Cancel itself is ignored.
                    try {
                        notizen.Cancel();
                    } catch (const std::exception &) {
                    }
                    ui::messages().error(QStringLiteral("Termin-Info konnte nicht gespeichert werden\r") +
                                         QString::fromUtf8(e.what()));
                }
            }
        }
    } catch (const std::exception &) {
        // A failure to open or search the note table still rebuilds the list, without a message.
        neuAufbauen = true;
    }
    Hilfstabelle1Zuruecksetzen();
    if (neuAufbauen)
        FaelligeTermineEinlesen();
}

} // namespace fleet
