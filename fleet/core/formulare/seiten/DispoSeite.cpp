/*
 * Shows the dispatch bookings of DataModule1's dispo table as a grid and as bars on a Gantt time
 * line, and reports the period's utilisation. aufbauen builds the widgets and then verbinden wires
 * their signals to the handler methods. anfangen sets the defaults, betreten refreshes the page on
 * entry, and verlassen closes the dispatch forms. A change of view sets the table's filter text; a
 * change of vehicle choice links the table to the main table or detaches it; both then recompute
 * utilisation and the time line. The time line reads at most kBalkenAufEinmal bookings; above that
 * it shows a window of days that scrolling rereads, and zeitleisteRuht_ defers reads while the
 * table is being re-linked.
 */
#include "formulare/seiten/DispoSeite.h"

#include <cmath>
#include <optional>

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

#include "daten/DataModule1.h"
#include "daten/Einstellungswerte.h"
#include "dbe/Table.h"
#include "dienste/Protokoll.h"
#include "dienste/ReportDienste.h"
#include "dienste/TerminDienste.h"
#include "formulare/HauptFormular.h"
#include "formulare/seiten/Bausteine.h"
#include "formulare/seiten/DruckKnoepfe.h"
#include "regeln/DispoAuslastung.h"
#include "regeln/DispoRegeln.h"
#include "regeln/FahrzeugFilter.h"
#include "ui/Clock.h"
#include "ui/Colors.h"
#include "ui/ComboBox.h"
#include "ui/Connect.h"
#include "ui/DBEdit.h"
#include "ui/DBGrid.h"
#include "ui/DatePicker.h"
#include "ui/FormBase.h"
#include "ui/GanttChart.h"
#include "ui/Messages.h"
#include "ui/PageControl.h"
#include "ui/RadioGroup.h"

namespace fleet {

// Set back to true by anfangen; BtnInTourenKopierenClick clears it after showing kKmHinweis once.
bool KmHinweisZeigen = true;

using namespace seiten;

namespace {

// Shown only after a copy into the tours has been posted, and only while KmHinweisZeigen is true.
const QString kKmHinweis = QStringLiteral(
    "Bitte vergessen Sie nicht, die Abfahrts- und Ankunftskilometerstände in den neuen Tourendatensätzen "
    "nachzutragen, da ansonsten keine kilometerbasierenden Auswertungen in der Monatsauswertung möglich "
    "sind. \rBei diesem Kopiervorgang werden die entsprechenden Felder in dem Tourendatensatz auf Null "
    "gesetzt");
// Shown when appending, filling or posting the tour record throws.
const QString kKopieFehlgeschlagen = QStringLiteral(
    "Der Kopiervorgang ist fehlgeschlagen, vermutlich ist dieser Dispositionsdatensatz schon in der "
    "Tourentabelle vorhanden oder die Tourentabelle wurde gerade von einem anderen Anwender gesperrt");

// The bookings the time line shows at once; with more it shows one day at a
// time, which scrolling moves.
constexpr int kBalkenAufEinmal = 1000;
// The window width in days that DispoFenster is given once a view has too many bookings.
constexpr int kFensterTage = 1;

// Every caller relies on DataModule1 being set; RadioGrpDispositionSichtClick and
// RadioGrpDispoFahrzeugeClick check it before they get here.
dbe::TTable &dispo()
{
    return DataModule1->TTblDispo;
}

// True while the table holds an unposted edit or insert: Speichern posts only then, Löschen
// cancels instead of deleting, and arrow keys in the grid post first.
bool bearbeitet(const dbe::TTable &t)
{
    return t.State() == dbe::TDataSetState::dsEdit || t.State() == dbe::TDataSetState::dsInsert;
}

} // namespace

// Returns true when befehl returns normally and false when it throws a std::exception, which goes
// to Verschluckt with wo; any other exception type propagates to the caller.
template <class Befehl> bool DispoSeite::ausfuehren(const char *wo, Befehl befehl)
{
    try {
        befehl();
        return true;
    } catch (const std::exception &e) {
        Verschluckt(wo, e);
    }
    return false;
}

// Builds the page top to bottom: the view and vehicle controls, a vertical splitter with the grid
// above and the chart below, then the footer buttons. verbinden runs last because it connects to
// every widget made here.
void DispoSeite::aufbauen()
{
    auto *seite = seitenLayout(this);
    sichtAufbauen(seite);

    auto *teiler = new QSplitter(Qt::Vertical, this);
    DBGridDispo = raster(teiler, "DBGridDispo", DataModule1->DataSrcDispo);
    auto *grafik = new QWidget(teiler);
    auto *grafikLayout = new QHBoxLayout(grafik);
    grafikLayout->setContentsMargins(0, 0, 0, 0);
    DBChart1 = ui::make<ui::GanttChart>(grafik, "DBChart1");
    DBChart1->setTitle(QStringLiteral("Dispositionen / Zeitleiste"));
    DBChart1->setMinimumHeight(160);
    grafikLayout->addWidget(DBChart1, 1);
    // Scrolling and unzoom from code only; the buttons are not shown.
    auto *grafikKnoepfe = new QVBoxLayout;
    Button1 = knopf(grafik, "Button1", QStringLiteral("<-"));
    Button2 = knopf(grafik, "Button2", QStringLiteral("->"));
    Button4 = knopf(grafik, "Button4", QStringLiteral("Unzoom"));
    for (QPushButton *k : {Button1, Button2, Button4}) {
        k->setVisible(false);
        grafikKnoepfe->addWidget(k);
    }
    grafikLayout->addLayout(grafikKnoepfe);
    // With stretch 3 and 2 the grid takes three fifths of the splitter's height and the chart two
    // fifths.
    teiler->setStretchFactor(0, 3);
    teiler->setStretchFactor(1, 2);
    seite->addWidget(teiler, 1);
    knoepfeAufbauen(seite);
    verbinden();
}

void DispoSeite::sichtAufbauen(QVBoxLayout *seite)
{
    auto *sicht = new QHBoxLayout;
    // Item order matters: indices 0 Alle, 1 Zeitraum, 2 Monat, 3 Tag, 4 Heute, 5 Ab heute are what
    // RadioGrpDispositionSichtClick tests for.
    RadioGrpDispositionSicht =
        auswahl(this, "RadioGrpDispositionSicht", QStringLiteral("Sichtbarer Zeitraum/Dispositionen"),
                {QStringLiteral("Alle"), QStringLiteral("Zeitraum"), QStringLiteral("Monat"),
                 QStringLiteral("Tag"), QStringLiteral("Heute"), QStringLiteral("Ab heute")},
                3); // two rows: one row would cut the captions beside the date fields
    CmbBoxDispositionMonat = liste(this, "CmbBoxDispositionMonat", monate());
    CmbBoxDispositionJahr = liste(this, "CmbBoxDispositionJahr", jahre());
    DateTimePckDisposition = ui::make<ui::DatePicker>(this, "DateTimePckDisposition");
    DateTimePckDisposition->setToolTip(
        QStringLiteral("Wählen Sie den ersten Tag des anzuzeigenden  Zeitraums"));
    DateTimePckDispositionBis = ui::make<ui::DatePicker>(this, "DateTimePckDispositionBis");
    DateTimePckDispositionBis->setToolTip(
        QStringLiteral("Wählen Sie den letzten Tag des anzuzeigenden Zeitraumes"));
    // All four period controls start disabled; RadioGrpDispositionSichtClick enables only the ones
    // the chosen view uses.
    for (QWidget *w :
         {static_cast<QWidget *>(CmbBoxDispositionMonat), static_cast<QWidget *>(CmbBoxDispositionJahr),
          static_cast<QWidget *>(DateTimePckDisposition), static_cast<QWidget *>(DateTimePckDispositionBis)})
        w->setEnabled(false);
    sicht->addWidget(RadioGrpDispositionSicht, 1);
    sicht->addWidget(CmbBoxDispositionMonat);
    sicht->addWidget(CmbBoxDispositionJahr);
    sicht->addWidget(DateTimePckDisposition);
    sicht->addWidget(DateTimePckDispositionBis);
    seite->addLayout(sicht);

    auto *fahrzeuge = new QHBoxLayout;
    // Indices 0 Aktuelles, 1 Alle, 2 Filter are what FahrzeugAuswahl returns and the vehicle
    // handler switches on.
    RadioGrpDispoFahrzeuge =
        auswahl(this, "RadioGrpDispoFahrzeuge", QStringLiteral("Welche(s) Fahrzeug(e) anzeigen"),
                {QStringLiteral("Aktuelles"), QStringLiteral("Alle"), QStringLiteral("Filter")}, 3);
    LblSichtFilter =
        label(this, QStringLiteral("LblSichtFilter"), QStringLiteral("Sichtbarer Zeitraum: eingeschränkt"));
    LblDispositionWelcheFahrzeuge = label(this, QStringLiteral("LblDispositionWelcheFahrzeuge"),
                                          QStringLiteral("Fahrzeug-Disposition: Alle Fahrzeuge"));
    LblAuslastung = label(this, QStringLiteral("LblAuslastung"), QStringLiteral("Auslastung ca.: n.v."));
    LblAuslastung->setToolTip(
        QStringLiteral("Zeigt die ungefähre zeitliche Auslastung des Fahrzeugs bezogen auf den Zeitraum"));
    auto *texte = new QVBoxLayout;
    texte->addWidget(LblSichtFilter);
    texte->addWidget(LblDispositionWelcheFahrzeuge);
    texte->addWidget(LblAuslastung);
    fahrzeuge->addWidget(RadioGrpDispoFahrzeuge);
    fahrzeuge->addLayout(texte, 1);
    BtnExtGrafik = ui::make<QPushButton>(this, "BtnExtGrafik", QStringLiteral("&Ext.Grafik.."));
    BtnFreieFahrzeuge = ui::make<QPushButton>(this, "BtnFreieFahrzeuge", QStringLiteral("&Freie Fahrzg.."));
    fahrzeuge->addWidget(BtnExtGrafik);
    fahrzeuge->addWidget(BtnFreieFahrzeuge);
    seite->addLayout(fahrzeuge);
}

void DispoSeite::knoepfeAufbauen(QVBoxLayout *seite)
{
    auto *fuss = new QHBoxLayout;
    BtnDispoNeu = knopf(this, "BtnDispoNeu", QStringLiteral("&Neu"));
    BtnDispoKopieren = knopf(this, "BtnDispoKopieren", QStringLiteral("&Fortschreiben"));
    BtnDispoSpeichern = knopf(this, "BtnDispoSpeichern", QStringLiteral("&Speichern"));
    BtnDispoLoeschen = knopf(this, "BtnDispoLoeschen", QStringLiteral("&Löschen"));
    // The shared callback receives the mode: kDrucken prints, and any other value opens the
    // preview.
    const DruckKnoepfe druck =
        druckKnoepfe(this, "BitBtnDispoDrucken", "BitBtnDispoVorschau", [this](int modus) {
            modus == kDrucken ? BitBtnDispoDruckenClick() : BitBtnDispoVorschauClick();
        });
    BitBtnDispoDrucken = druck.drucken;
    BitBtnDispoVorschau = druck.vorschau;
    BtnInTourenKopieren = knopf(this, "BtnInTourenKopieren", QStringLiteral("-> &Touren"));
    // Hidden at build time; betreten shows it only while TourenModus is set.
    BtnInTourenKopieren->setVisible(false);
    for (QPushButton *k : {BtnDispoNeu, BtnDispoKopieren, BtnDispoSpeichern, BtnDispoLoeschen,
                           BitBtnDispoDrucken, BitBtnDispoVorschau, BtnInTourenKopieren})
        fuss->addWidget(k);
    fuss->addStretch(1);
    seite->addLayout(fuss);
}

void DispoSeite::verbinden()
{
    ui::on(RadioGrpDispositionSicht, &ui::RadioGroup::onClick, this,
           [this] { RadioGrpDispositionSichtClick(); });
    ui::on(RadioGrpDispoFahrzeuge, &ui::RadioGroup::onClick, this, [this] { RadioGrpDispoFahrzeugeClick(); });
    ui::on(CmbBoxDispositionMonat, &ui::ComboBox::onChange, this, [this] { CmbBoxDispositionMonatChange(); });
    ui::on(CmbBoxDispositionJahr, &ui::ComboBox::onChange, this, [this] { CmbBoxDispositionJahrChange(); });
    ui::on(DateTimePckDisposition, &ui::DatePicker::onChange, this,
           [this] { DateTimePckDispositionChange(); });
    ui::on(DateTimePckDispositionBis, &ui::DatePicker::onChange, this,
           [this] { DateTimePckDispositionBisChange(); });
    ui::on(DateTimePckDispositionBis, &ui::DatePicker::onCloseUp, this,
           [this] { DateTimePckDispositionBisCloseUp(); });
    // Key releases on the Bis picker reach eventFilter, which runs the same check as closing its
    // drop-down.
    DateTimePckDispositionBis->installEventFilter(this);
    ui::on(BtnDispoNeu, &QPushButton::clicked, this, [this] { BtnDispoNeuClick(); });
    ui::on(BtnDispoKopieren, &QPushButton::clicked, this, [this] { BtnDispoKopierenClick(); });
    ui::on(BtnDispoSpeichern, &QPushButton::clicked, this, [this] { BtnDispoSpeichernClick(); });
    ui::on(BtnDispoLoeschen, &QPushButton::clicked, this, [this] { BtnDispoLoeschenClick(); });
    ui::on(BtnInTourenKopieren, &QPushButton::clicked, this, [this] { BtnInTourenKopierenClick(); });
    ui::on(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    ui::on(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    ui::on(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
    // Records that the user reordered the Dispo columns.
    ui::on(DBGridDispo, &ui::DBGrid::onColumnMoved, this,
           [] { SpaltenVerschoben.insert(QStringLiteral("Dispo")); });
    ui::on(DBGridDispo, &ui::DBGrid::onColEnter, this, [this] { DBGridDispoColEnter(); });
    ui::on(DBGridDispo, &ui::DBGrid::onKeyDown, this,
           [this](int &key, Qt::KeyboardModifiers) { DBGridDispoKeyDown(key); });
    ui::on(DBChart1, &ui::GanttChart::timeScrolled, this, [this] { zeitleisteVerschoben(); });
    ui::on(DBChart1, &ui::GanttChart::zoomUndone, this, [this] { zeitleisteVerschoben(); });
    // Every bar click goes to both handlers: DBChart1ClickSeries acts only with vehicle choice 0,
    // Series15Click with any choice; both locate the clicked booking.
    ui::on(DBChart1, &ui::GanttChart::barClicked, this, [this](int balken, Qt::MouseButton knopf) {
        bool erledigt = false;
        DBChart1ClickSeries(balken, knopf, erledigt);
        Series15Click(balken, knopf);
    });
}

// Runs the Bis check on key release, then hands every event to HauptSeite's filter, so no event is
// consumed here.
bool DispoSeite::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DateTimePckDispositionBis && event->type() == QEvent::KeyRelease)
        ui::guard(this, [this] { DateTimePckDispositionBisKeyUp(); });
    return HauptSeite::eventFilter(watched, event);
}

// Defaults: view Alle, vehicle Aktuelles, month, year and both pickers on today, and the kilometre
// reminder armed again.
void DispoSeite::anfangen()
{
    RadioGrpDispositionSicht->setItemIndex(0);
    RadioGrpDispoFahrzeuge->setItemIndex(0);
    JahrAufHeute(CmbBoxDispositionJahr);
    MonatAufHeute(CmbBoxDispositionMonat);
    const base::TDateTime heute = ui::today();
    DateTimePckDisposition->setValue(heute);
    DateTimePckDispositionBis->setValue(heute);
    KmHinweisZeigen = true;
}

void DispoSeite::betreten()
{
    // Printing needs the report part; copying into the tours the tours mode.
    const bool drucken = Dienst<ReportDienste>::vorhanden();
    BitBtnDispoDrucken->setEnabled(drucken);
    BitBtnDispoVorschau->setEnabled(drucken);
    BtnInTourenKopieren->setVisible(TourenModus);
    if (RadioGrpDispoFahrzeuge->itemIndex() != 0)
        RadioGrpDispoFahrzeuge->setItemIndex(0);
    // The column order is loaded only the first time the page is entered for the name Dispo.
    if (!SpaltenpositionenGeladen.contains(QStringLiteral("Dispo"))) {
        SpaltenordnungEinmalLaden(QStringLiteral("Dispo"));
        DBGridDispo->setSelectedIndex(1);
        DBGridDispo->setSelectedIndex(0);
    }
    // Recomputed on each entry because DispoGrafikZeitraumSetzen skips reading while the chart is
    // not visible in the window.
    AuslastungAnzeigen();
    DispoGrafikZeitraumSetzen();
    DBGridDispo->setFocus();
    DBGridDispo->setSelectedIndex(0);
}

// Does nothing without TerminDienste. Each form is closed in its own try, so a failure closing the
// free-vehicles form still lets the chart form close.
void DispoSeite::verlassen()
{
    if (!Dienst<TerminDienste>::vorhanden())
        return;
    // The dispatch forms live only with their page; failures to close are of no concern.
    try {
        if (DispoFFFormularErzeugt)
            terminDienste().FreieFahrzeugeSchliessen();
    } catch (const std::exception &e) {
        Verschluckt(Q_FUNC_INFO, e);
    }
    try {
        if (GrafikFormularErzeugt)
            terminDienste().GrafikSchliessen();
    } catch (const std::exception &e) {
        Verschluckt(Q_FUNC_INFO, e);
    }
}

// The page has one grid; any other name gives nullptr.
ui::DBGrid *DispoSeite::rasterFinden(const QString &name)
{
    return DBGridDispo->objectName() == name ? DBGridDispo : nullptr;
}

// nullopt while the picker is hidden, otherwise the whole day: a value of 45123.6 gives 45123.
std::optional<base::TDateTime> DispoSeite::ErsterTag() const
{
    if (DateTimePckDisposition->isHidden())
        return std::nullopt;
    return std::floor(DateTimePckDisposition->value());
}

// Same rule as ErsterTag for the Bis picker.
std::optional<base::TDateTime> DispoSeite::LetzterTag() const
{
    if (DateTimePckDispositionBis->isHidden())
        return std::nullopt;
    return std::floor(DateTimePckDispositionBis->value());
}

int DispoSeite::FahrzeugAuswahl() const
{
    return RadioGrpDispoFahrzeuge->itemIndex();
}

void DispoSeite::FahrzeugAuswahlSetzen(int auswahl)
{
    RadioGrpDispoFahrzeuge->setItemIndex(auswahl);
}

int DispoSeite::Sicht() const
{
    return RadioGrpDispositionSicht->itemIndex();
}

void DispoSeite::SichtSetzen(int sicht)
{
    RadioGrpDispositionSicht->setItemIndex(sicht);
}

// Takes the raw picker values (not floored), the combo texts and today's date anew on each call.
DispoSichtDaten DispoSeite::SichtDaten() const
{
    DispoSichtDaten s;
    s.modus = RadioGrpDispositionSicht->itemIndex();
    s.von = DateTimePckDisposition->value();
    s.bis = DateTimePckDispositionBis->value();
    s.heute = ui::today();
    s.jahr = CmbBoxDispositionJahr->currentText();
    s.monat = CmbBoxDispositionMonat->currentText();
    return s;
}

// DispoAuslastungBerechnen leaves its result in DispoAuslastungText, which the label shows with a
// percent sign; without HauptFormular the vehicle filter counts as inactive.
void DispoSeite::AuslastungAnzeigen()
{
    DispoAuslastungLage lage;
    lage.sicht = SichtDaten();
    lage.fahrzeugAuswahl = FahrzeugAuswahl();
    lage.fahrzeugFilterAktiv = HauptFormular && HauptFormular->FahrzeugFilterAktiv();
    DispoAuslastungBerechnen(lage);
    LblAuslastung->setText(QStringLiteral("Auslastung (ca.): ") + DispoAuslastungText + QLatin1Char('%'));
}

void DispoSeite::AufAktuellesFahrzeugAlleZeitraeume()
{
    RadioGrpDispoFahrzeuge->setItemIndex(0);
    RadioGrpDispositionSicht->setItemIndex(0);
}

bool DispoSeite::bearbeitbar() const
{
    return !LeseModus && !NurLesen;
}

// Kopieren additionally needs vehicle choice 0: with freigeben true and Alle chosen, Neu is
// enabled but Kopieren is not.
void DispoSeite::KnoepfeFreigeben(bool freigeben)
{
    const bool an = freigeben && bearbeitbar();
    BtnDispoNeu->setEnabled(an);
    BtnDispoKopieren->setEnabled(an && FahrzeugAuswahl() == 0);
}

// ---- view and vehicle choice

void DispoSeite::RadioGrpDispositionSichtClick()
{
    // Without DataModule1 neither controls nor table change, but utilisation and time line below
    // still run.
    if (DataModule1) {
        const int modus = RadioGrpDispositionSicht->itemIndex();
        // Enabling by view: 1 uses both pickers, 2 the month and year lists, 3 only the first
        // picker; 0, 4 and 5 use none.
        const bool listen = modus == 2;
        CmbBoxDispositionJahr->setEnabled(listen);
        CmbBoxDispositionMonat->setEnabled(listen);
        DateTimePckDisposition->setEnabled(modus == 1 || modus == 3);
        DateTimePckDispositionBis->setEnabled(modus == 1);
        // Heute and Ab heute put the first picker on today before the snapshot, so the filter text
        // is built from today.
        if (modus == 4 || modus == 5)
            DateTimePckDisposition->setValue(ui::today());

        const DispoSichtDaten sicht = SichtDaten();
        dbe::TTable &t = dispo();
        if (modus == 0) {
            // Unfiltered first: emptying the text of a filtered table would pass
            // every booking through the record filter once.
            if (FahrzeugAuswahl() == 0 || FahrzeugAuswahl() == 1)
                t.SetFiltered(false);
            // With vehicle choice 2 the table stays filtered with an empty filter text.
            t.SetFilter(QString());
        } else {
            // Any restricted view: filter text from DispoFilterText, then filtering switched on.
            t.SetFilter(DispoFilterText(sicht));
            t.SetFiltered(true);
        }
        LblSichtFilter->setText(DispoSichtBeschriftung(sicht));
        // Aqua marks the unrestricted view Alle, red any restricted one.
        ui::setBackgroundColor(LblSichtFilter, modus == 0 ? ui::color::Aqua : ui::color::Red);
    }
    AuslastungAnzeigen();
    DispoGrafikZeitraumSetzen();
}

void DispoSeite::RadioGrpDispoFahrzeugeClick()
{
    const int auswahl = FahrzeugAuswahl();
    // Set before the DataModule1 check, so the button follows the choice even without data.
    BtnDispoKopieren->setEnabled(auswahl == 0 && bearbeitbar());
    if (!DataModule1)
        return;
    dbe::TTable &t = dispo();
    // The main window's header comes or goes and the labels change: the page takes its new layout
    // before the time line is painted (last of all, on every path), so that it is painted once, at
    // its size, not once before the layout follows and again after it.
    struct LayoutNachher {
        QWidget *fenster;
        ~LayoutNachher()
        {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            if (QLayout *l = fenster->layout())
                l->activate();
        }
    } layoutNachher{window()};
    // The time line follows the table once, after the choice is made, on every path.
    struct ZeitleisteNachher {
        DispoSeite &seite;
        // Counts nesting: if this handler is entered again while running, the counter goes to 2,
        // the inner destructor only lowers it to 1, and only the outermost read happens, and only
        // if one was deferred.
        explicit ZeitleisteNachher(DispoSeite &s) : seite(s) { ++seite.zeitleisteRuht_; }
        ~ZeitleisteNachher()
        {
            // zeitleisteNachholen_ is set only by DispoGrafikZeitraumSetzen while the counter is
            // above zero; without it no read is made.
            if (--seite.zeitleisteRuht_ > 0 || !seite.zeitleisteNachholen_)
                return;
            seite.zeitleisteNachholen_ = false;
            ui::guard(&seite, [this] { seite.DispoGrafikZeitraumSetzen(); });
        }
    } nachher(*this);
    // The grid counts the bookings once the table stands as chosen, not after each step on the
    // way: with the vehicle filter every count reads every booking.
    struct ZaehlenNachher {
        dbe::TTable &t;
        // DisableControls on construction and EnableControls on destruction pair up even when the
        // scope is left by an exception; the scopes below nest inside one another.
        explicit ZaehlenNachher(dbe::TTable &tabelle) : t(tabelle) { t.DisableControls(); }
        ~ZaehlenNachher() { t.EnableControls(); }
    };
    // The bookings shown follow the choice: with "Filter" the storage reads only the filtered
    // vehicles' bookings (a "Filter" without a vehicle filter goes back to "Aktuelles" below).
    if (auswahl != 2 || (HauptFormular && HauptFormular->FahrzeugFilterAktiv())) {
        const ZaehlenNachher zaehlen(t);
        FahrzeugFilterSetzen(t);
    }
    // Shared by cases 1 and 2: detaches the table from the main table, shows the Kfznr column
    // because rows of several vehicles mix, refreshes, and hides the main window's header.
    const auto alle = [&] {
        const ZaehlenNachher zaehlen(t);
        t.SetMasterSource(nullptr);
        t.SetMasterFields(QString());
        t.FieldByName(QStringLiteral("Kfznr"))->SetVisible(true);
        t.Refresh();
        ui::setBackgroundColor(LblDispositionWelcheFahrzeuge, ui::color::Red);
        if (HauptFormular)
            HauptFormular->PanKopfzeile->setVisible(false);
    };
    switch (auswahl) {
    case 1:
        alle();
        DBChart1->setThreeD(false);
        LblDispositionWelcheFahrzeuge->setText(QStringLiteral("Fahrzeug-Disposition: Alle Fahrzeuge"));
        // Only view Alle switches filtering off here; a restricted view keeps its filter.
        if (Sicht() == 0)
            t.SetFiltered(false);
        break;
    case 2:
        if (!HauptFormular || !HauptFormular->FahrzeugFilterAktiv()) {
            ui::messages().information(QStringLiteral(
                "Es ist kein Fahrzeug-Filter aktiv (Menü <Bearbeiten> <Filter>) - daher wird die "
                "Fahrzeugwahl wieder auf \"Aktuelles\" gestellt"));
            RadioGrpDispoFahrzeuge->setItemIndex(0);
            DBGridDispo->setFocus();
            // This early return still runs the destructors above, so layout and any deferred time
            // line read follow.
            return;
        }
        {
            const ZaehlenNachher zaehlen(t);
            // Filtering is switched on before alle refreshes, inside one outer ZaehlenNachher that
            // also covers alle's own.
            t.SetFiltered(true);
            alle();
        }
        LblDispositionWelcheFahrzeuge->setText(QStringLiteral("Fahrzeug-Disposition: Filter"));
        break;
    // Choice 0 and any other index: the table follows the current record of the main table by
    // KfzNr, so its Kfznr column is hidden as it would repeat one value.
    default:
        t.SetMasterSource(&DataModule1->TDataSrcMain);
        t.SetMasterFields(QStringLiteral("KfzNr"));
        t.FieldByName(QStringLiteral("Kfznr"))->SetVisible(false);
        t.Refresh();
        DBChart1->setThreeD(true);
        ui::setBackgroundColor(LblDispositionWelcheFahrzeuge, ui::color::Aqua);
        fahrzeugBeschriftung();
        if (HauptFormular)
            HauptFormular->PanKopfzeile->setVisible(true);
        if (Sicht() == 0)
            t.SetFiltered(false);
        break;
    }
    // Reached on every path except the reset to Aktuelles in case 2.
    DBChart1->setEnabled(true);
    DBChart1->setVisible(true);
    AuslastungAnzeigen();
}

void DispoSeite::fahrzeugBeschriftung()
{
    // The vehicle whose bookings are listed, also after the vehicle changed.
    if (FahrzeugAuswahl() != 0)
        return;
    QString kfzNr;
    if (DataModule1 && DataModule1->TTblMain.Active() && !DataModule1->TTblMain.IsEmpty())
        kfzNr = DataModule1->TTblMain.FieldByName(QStringLiteral("KfzNr"))->AsString();
    LblDispositionWelcheFahrzeuge->setText(QStringLiteral("Fahrzeug-Disposition: ") + kfzNr);
}

// Replaces both the chart's bars and balken_; the click handlers index balken_ with the bar number
// the chart reports, so bars are added in balken_ order.
void DispoSeite::balkenZeigen(const DispoBalkenLesung &lesung)
{
    DBChart1->clear();
    balken_ = lesung.balken;
    for (int i = 0; i < balken_.size(); ++i) {
        const DispoBalken &b = balken_.at(i);
        // Hues step by 47 degrees: bar 0 gets 0, bar 1 47, bar 8 376 mod 360 = 16. All bars go to
        // row 0.
        DBChart1->addBar({b.beginn, b.ende, 0, QColor::fromHsv((i * 47) % 360, 150, 235), b.kfzNr});
    }
    // The one row is the current vehicle's, or that of several.
    DBChart1->setRowLabels(FahrzeugAuswahl() == 0 ? QStringList() : QStringList{QStringLiteral("Fahrzeuge")});
}

// The marked record's days: nullopt for an inactive or empty table or a null DatumVon; a null
// DatumBis gives a one-day span, so von 45100.4 gives {45100, 45100}.
std::optional<DispoTage> DispoSeite::markierteBuchung() const
{
    const dbe::TTable &t = dispo();
    if (!t.Active() || t.IsEmpty())
        return std::nullopt;
    const dbe::TField *von = t.FieldByName(QStringLiteral("DatumVon"));
    const dbe::TField *bis = t.FieldByName(QStringLiteral("DatumBis"));
    if (von->IsNull())
        return std::nullopt;
    const double erster = std::floor(von->AsDateTime());
    return DispoTage{erster, bis->IsNull() ? erster : std::floor(bis->AsDateTime())};
}

void DispoSeite::DispoGrafikZeitraumSetzen()
{
    // While RadioGrpDispoFahrzeugeClick re-links the table the read is only noted, and
    // ZeitleisteNachher makes it once afterwards.
    if (zeitleisteRuht_ > 0) {
        zeitleisteNachholen_ = true;
        return;
    }
    fahrzeugBeschriftung();
    // The chart of a page not shown gets its bars when the page is entered.
    if (!DBChart1->isVisibleTo(window()))
        return;
    const DispoSichtDaten sicht = SichtDaten();
    const DispoTage tage = DispoSichtTage(sicht);
    // lesungen_ counts every DispoBalkenLesen call, so a view over the limit counts two reads.
    ++lesungen_;
    // Reads at most kBalkenAufEinmal bookings; vollstaendig tells whether every booking of the
    // view fitted.
    const DispoBalkenLesung alle = DispoBalkenLesen(dispo(), tage, kBalkenAufEinmal);
    gelesen_ = alle.gelesen;
    if (alle.vollstaendig) {
        fenster_.reset();
        balkenZeigen(alle);
        // Starts at 0, so with no bars the axis is chosen with a latest time of 0.
        double spaetester = 0;
        for (const DispoBalken &b : balken_)
            spaetester = std::max({spaetester, b.beginn, b.ende});
        const DispoAchse achse = DispoAchsenbereich(sicht, spaetester);
        if (achse.automatisch)
            DBChart1->setTimeAutomatic();
        else
            DBChart1->setTimeRange(achse.min, achse.max);
        return;
    }
    // Too many to show at once: a window of days, kept while the marked booking lies in it.
    fenster_ = DispoFenster(tage, fenster_, markierteBuchung(), ui::today(), kFensterTage);
    ++lesungen_;
    const DispoBalkenLesung imFenster = DispoBalkenLesen(dispo(), *fenster_);
    // Here gelesen_ sums both reads, the capped one and the window's.
    gelesen_ += imFenster.gelesen;
    balkenZeigen(imFenster);
    // The end is one day past the window's last day so that day shows whole: window {45100, 45100}
    // gives the range 45100 to 45101.
    DBChart1->setTimeRange(fenster_->von, fenster_->bis + 1);
}

void DispoSeite::zeitleisteVerschoben()
{
    // With every booking of the view on the line, a move shows nothing new.
    if (!fenster_)
        return;
    // Reverses the range set above: a visible span 45100.3 to 45101.2 gives floor 45100 and ceil
    // 45102 minus 1, the window {45100, 45101}.
    fenster_ = DispoTage{std::floor(DBChart1->visibleTimeFrom()), std::ceil(DBChart1->visibleTimeTo()) - 1};
    ++lesungen_;
    const DispoBalkenLesung lesung = DispoBalkenLesen(dispo(), *fenster_);
    // Unlike the first read, gelesen_ holds only this window read.
    gelesen_ = lesung.gelesen;
    balkenZeigen(lesung);
}

void DispoSeite::CmbBoxDispositionMonatChange()
{
    RadioGrpDispositionSichtClick();
}

void DispoSeite::CmbBoxDispositionJahrChange()
{
    RadioGrpDispositionSichtClick();
}

void DispoSeite::DateTimePckDispositionChange()
{
    // Bis is pushed up to Von before the view is reapplied: moving Von to 45110 with Bis on 45105
    // sets Bis to 45110.
    if (DateTimePckDispositionBis->value() < DateTimePckDisposition->value())
        DateTimePckDispositionBis->setValue(DateTimePckDisposition->value());
    RadioGrpDispositionSichtClick();
}

void DispoSeite::DateTimePckDispositionBisChange()
{
    RadioGrpDispositionSichtClick();
}

void DispoSeite::DateTimePckDispositionBisCloseUp()
{
    // Compares whole days, so a Bis earlier only in time of day on the same day passes.
    if (std::floor(DateTimePckDispositionBis->value()) >= std::floor(DateTimePckDisposition->value()))
        return;
    ui::messages().information(QStringLiteral("\"Tag Bis\" kann nicht kleiner sein als \"Tag Von\""));
    DateTimePckDispositionBis->setValue(DateTimePckDisposition->value());
    // The view was applied with the wrong day; again with the corrected one.
    RadioGrpDispositionSichtClick();
}

void DispoSeite::DateTimePckDispositionBisKeyUp()
{
    DateTimePckDispositionBisCloseUp();
}

// ---- commands

void DispoSeite::BtnDispoNeuClick()
{
    // Clears the flag set by BtnDispoKopierenClick before a plain new record is appended.
    DispoFortschreiben = false;
    ausfuehren(Q_FUNC_INFO, [] { dispo().Append(); });
}

void DispoSeite::BtnDispoKopierenClick()
{
    dbe::TTable &t = dispo();
    // An empty table has no booking to copy from.
    if (t.IsEmpty())
        return;
    ausfuehren(Q_FUNC_INFO, [&t] {
        DispoFortschreiben = true;
        const auto text = [&t](const char *feld) {
            return t.FieldByName(QString::fromLatin1(feld))->AsString();
        };
        // Eight text fields of the marked booking are captured before Append, while the marked
        // record is still current.
        DispoKopie = {text("Tour"),         text("FahrerName"), text("FahrerKz"),   text("FahrerNr"),
                      text("Kostenstelle"), text("Bemerkung1"), text("Bemerkung2"), text("Bemerkung3")};
        t.Append();
    });
}

void DispoSeite::BtnDispoSpeichernClick()
{
    dbe::TTable &t = dispo();
    if (!bearbeitet(t))
        return;
    // Refused by the booking rules, the booking stays in edit.
    if (!ausfuehren(Q_FUNC_INFO, [&t] { t.Post(); }))
        AuslastungAnzeigen();
}

void DispoSeite::BtnDispoLoeschenClick()
{
    dbe::TTable &t = dispo();
    // A pending edit or insert is cancelled instead of deleting a record.
    if (bearbeitet(t)) {
        t.Cancel();
        return;
    }
    if (!ui::messages().question(
            QStringLiteral("Möchten Sie den markierten Dispositionsdatensatz wirklich löschen")))
        return;
    // Catches every exception type, unlike ausfuehren, and reports it to the user instead of
    // swallowing it silently.
    try {
        t.Delete();
    } catch (...) {
        ui::messages().error(QStringLiteral("Löschen des Dispositionsdatensatzes nicht möglich"));
    }
}

void DispoSeite::BitBtnDispoDruckenClick()
{
    // The emptiness of the table and the message are handed to ReportAnfordern together with the
    // mode.
    ReportAnfordern(1, 13, dispo().IsEmpty(),
                    QStringLiteral("Zur Zeit sind keine Dispositionsdatensätze zu drucken"));
}

void DispoSeite::BitBtnDispoVorschauClick()
{
    ReportAnfordern(
        2, 13, dispo().IsEmpty(),
        QStringLiteral("Zur Zeit sind keine Dispostionsdatensätze für die Druckvorschau verfügbar"));
}

void DispoSeite::BtnInTourenKopierenClick()
{
    // Copies only while the tours tab is visible.
    if (!HauptFormular || !HauptFormular->TabTouren->tabVisible())
        return;
    dbe::TTable &t = dispo();
    if (t.IsEmpty()) {
        ui::messages().information(QStringLiteral(
            "Es kann keine Fahrzeugdisposition kopiert werden, da Sie noch keine Dispositionen "
            "für dieses Fahrzeug angelegt haben"));
        return;
    }
    if (!ui::messages().question(QStringLiteral(
            "Möchten Sie den markierten Dispositionsdatensatz in die Fahrzeugtouren übernehmen")))
        return;
    dbe::TTable &touren = DataModule1->TTblTouren;
    try {
        const auto wert = [&t](const char *feld) {
            return t.FieldByName(QString::fromLatin1(feld))->Value();
        };
        const auto setzen = [&touren](const char *feld, const QVariant &w) {
            touren.FieldByName(QString::fromLatin1(feld))->SetValue(w);
        };
        // The tour record gets the booking's vehicle, days, tour, driver, cost centre and remarks;
        // its three kilometre fields are set to zero.
        touren.Append();
        setzen("KfzNr", wert("Kfznr"));
        setzen("Datum", wert("DatumVon"));
        setzen("DatumBis", wert("DatumBis"));
        setzen("Tour", wert("Tour"));
        setzen("FahrerName", wert("FahrerName"));
        setzen("Kostenstelle", wert("Kostenstelle"));
        setzen("AbfahrtKm", 0.0);
        setzen("AnkunftKm", 0.0);
        // Without driven kilometres the tour rules would refuse every copy.
        setzen("GefahrenKm", 0.0);
        setzen("Bemerkungen", wert("Bemerkung1"));
        setzen("Bemerkung2", wert("Bemerkung2"));
        setzen("Bemerkung3", wert("Bemerkung3"));
        touren.Post();
    } catch (const std::exception &e) {
        // After a failure a tour record still in edit is cancelled so the tours table is not left
        // in insert; a failing cancel is swallowed too, and the kilometre reminder is skipped.
        Verschluckt(Q_FUNC_INFO, e);
        try {
            if (bearbeitet(touren))
                touren.Cancel();
        } catch (const std::exception &e2) {
            Verschluckt(Q_FUNC_INFO, e2);
        }
        ui::messages().information(kKopieFehlgeschlagen);
        return;
    }
    // Shown only after a posted copy, once until anfangen re-arms it.
    if (KmHinweisZeigen) {
        ui::messages().information(kKmHinweis);
        KmHinweisZeigen = false;
    }
}

void DispoSeite::Button1Click()
{
    // Moves the time line back one step; the chart's timeScrolled then lets zeitleisteVerschoben
    // reread a windowed view.
    DBChart1->scrollTime(-1);
}

void DispoSeite::Button2Click()
{
    DBChart1->scrollTime(1);
}

void DispoSeite::Button4Click()
{
    DBChart1->undoZoom();
}

// ---- grid and chart

void DispoSeite::DBGridDispoColEnter()
{
    if (LeseModus)
        return;
    const int spalte = DBGridDispo->selectedIndex();
    // A negative column or a column without a field counts as not a key, so the grid stays
    // editable.
    const dbe::TField *feld = spalte >= 0 ? DBGridDispo->columnField(spalte) : nullptr;
    const QString name = feld ? feld->FieldName() : QString();
    const bool schluessel = name == QLatin1String("DatumVon") || name == QLatin1String("AngelegtVon") ||
                            name == QLatin1String("Kfznr") || name == QLatin1String("DatumBis");
    DBGridDispo->setReadOnly(schluessel && dispo().State() != dbe::TDataSetState::dsInsert);
}

void DispoSeite::DBGridDispoKeyDown(int &key)
{
    // Only arrow keys, and only while an edit or insert is pending, post before moving.
    if ((key != Qt::Key_Up && key != Qt::Key_Down) || !bearbeitet(dispo()))
        return;
    if (!ausfuehren(Q_FUNC_INFO, [] { dispo().Post(); })) {
        AuslastungAnzeigen();
        // After a refused post the key is cleared to 0, so the grid gets no arrow key while the
        // record stays in edit.
        key = 0;
    }
}

bool DispoSeite::buchungWaehlen(const DispoBalken &b)
{
    // By the whole key: bookings of several vehicles may share their times.
    return dispo().Locate(DispoSchluesselFelder, b.schluessel);
}

void DispoSeite::Series15Click(int balken, Qt::MouseButton knopf)
{
    // Only left clicks on bar numbers within balken_ are handled.
    if (knopf != Qt::LeftButton || balken < 0 || balken >= balken_.size())
        return;
    ausfuehren(Q_FUNC_INFO, [&] { buchungWaehlen(balken_.at(balken)); });
}

void DispoSeite::DBChart1ClickSeries(int balken, Qt::MouseButton knopf, bool &erledigt)
{
    if (FahrzeugAuswahl() != 0 || knopf != Qt::LeftButton || dispo().IsEmpty() || balken < 0 ||
        balken >= balken_.size())
        return;
    // erledigt is true when locating the booking did not throw.
    erledigt = ausfuehren(Q_FUNC_INFO, [&] { buchungWaehlen(balken_.at(balken)); });
}

} // namespace fleet
