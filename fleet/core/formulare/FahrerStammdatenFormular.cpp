/*
 * Builds and runs the driver master-data window: five pages bound to the driver data module, a
 * header with the navigator and a status line fed by the navigator's extender. The constructor
 * lays out the widgets, connects them, registers the form and then runs FormCreate, which names
 * the free fields and fills the warning time from the general settings. FormShow borrows the
 * shared tours table from the main window, detaching it from its master and filtering it by the
 * current driver, and sets tourenGeliehen_. FormClose gives the table back step by step. While it
 * is borrowed, the view choice and the month and year lists rewrite the filter as the driver base
 * plus a period and recount the sums. A single instance is made and released by
 * FahrerStammdatenFormularErzeugen and FahrerStammdatenFormularFreigeben.
 */
#include "formulare/FahrerStammdatenFormular.h"

#include <memory>

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

#include "base/Abort.h"
#include "base/DateTime.h"
#include "daten/DataModule1.h"
#include "daten/Einstellungswerte.h"
#include "daten/TabellenRoutinen.h"
#include "dienste/Dienstvertraege.h"
#include "dienste/Formularzugriff.h"
#include "dienste/Protokoll.h"
#include "dienste/ReportDienste.h"
#include "formulare/HauptFormular.h"
#include "formulare/seiten/Bausteine.h"
#include "navigation/erweiterung/DBVexarion.h"
#include "navigation/leiste/DBVNavigator.h"
#include "regeln/FahrerTourenFilter.h"
#include "regeln/StartEinstellungen.h"
#include "ui/CheckBox.h"
#include "ui/Clock.h"
#include "ui/ComboBox.h"
#include "ui/Connect.h"
#include "ui/DBEdit.h"
#include "ui/DBGrid.h"
#include "ui/DBMemo.h"
#include "ui/PageControl.h"
#include "ui/RadioGroup.h"

namespace fleet {

// The eight free-field names set by FormCreate; entry 0 belongs to Freifeld11 and entry 7 to
// Freifeld18.
QStringList FahrerFeldBezeichnungen;
// Cleared after the first automatic switch into edit mode in FormShow. It is global, so a form
// made again later does not switch again.
bool FahrerErsteAnzeige = true;
TFahrerStammdatenFormular *FahrerStammdatenFormular = nullptr;

namespace {

// Owns the single instance; the global pointer FahrerStammdatenFormular mirrors it.
std::unique_ptr<TFahrerStammdatenFormular> formular;

// Shown by FormShow when borrowing the tours fails and by FormClose when giving them back fails.
const QString kTourenFehler = QStringLiteral(
    "Eine Verbindung zur Touren-Datenbank ist zur Zeit nicht möglich - versuchen Sie es nach einem "
    "Programmneustart gleich noch einmal..");

// Report numbers of the driver reports.
constexpr int kReportHistorie = 15, kReportListe = 16, kReportFahrer = 17, kReportTouren = 18;

// Dereferenced without a check; DataModuleFahrerErzeugen has to run first, and
// FahrerStammdatenFormularErzeugen does that before it makes the form.
TDataModuleFahrer &dm()
{
    return *DataModuleFahrer;
}

// Only editing and inserting count as unsaved; every other state counts as closed.
bool bearbeitet(const dbe::TDataSet &d)
{
    return d.State() == dbe::TDataSetState::dsEdit || d.State() == dbe::TDataSetState::dsInsert;
}

// A sunken, centred label that serves as one cell of the status line.
QLabel *feldPanel(QWidget *parent, const char *name, int breite)
{
    auto *l = ui::make<QLabel>(parent, name);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumWidth(breite);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

// The tooltip is set only when a hint is given.
QPushButton *knopf(QWidget *parent, const char *name, const QString &text, const QString &hinweis = {})
{
    auto *b = ui::make<QPushButton>(parent, name, text);
    if (!hinweis.isEmpty())
        b->setToolTip(hinweis);
    return b;
}

} // namespace

// aufbauen has to come before verbinden, because verbinden connects the widgets that aufbauen
// creates; FormCreate then runs on a complete, connected form.
TFahrerStammdatenFormular::TFahrerStammdatenFormular(QWidget *parent)
    : ui::FormBase(QStringLiteral("FahrerStammdatenFormular"), parent)
{
    setWindowTitle(QStringLiteral("Fahrer Stammdaten"));
    aufbauen();
    verbinden();
    FahrerFormularSetzen(this);
    FormCreate();
}

// The registration is cleared only while it still points at this form, so a newer form registered
// later keeps its entry.
TFahrerStammdatenFormular::~TFahrerStammdatenFormular()
{
    if (FahrerFormular() == this)
        FahrerFormularSetzen(nullptr);
}

// ---- layout

void TFahrerStammdatenFormular::aufbauen()
{
    dbe::TDataSource &quelle = dm().DataSrcFahrerStammdaten;
    auto *haupt = new QVBoxLayout(this);
    haupt->setContentsMargins(6, 6, 6, 6);
    haupt->setSpacing(4);

    // Header: who is current, and the navigator.
    auto *kopf = new QHBoxLayout;
    // The header fields are read-only both as widgets and as data, so they only show the current
    // driver.
    const auto kopfFeld = [this, &quelle](const char *name, const char *feld, int breite) {
        ui::DBEdit *e = seiten::edit(this, QString::fromLatin1(name), quelle, QString::fromLatin1(feld));
        e->setReadOnly(true);
        e->setDataReadOnly(true);
        e->setMinimumWidth(breite);
        return e;
    };
    // Wide enough for a name of the field's full length in ordinary letters,
    // so that a long name shows whole and not only its end.
    kopf->addWidget(
        kopfFeld("DBEditKopfName", "Name", fontMetrics().horizontalAdvance(QString(30, QLatin1Char('n')))));
    kopf->addWidget(kopfFeld("DBEditKopfVorname", "Vorname", 110));
    kopf->addWidget(kopfFeld("DBEditKopfOrt", "Ort", 130));
    LblKopfName = LblKopfVorname = LblKopfOrt = nullptr;
    kopf->addStretch(1);
    // The extender is parented to the form and configured further down, once the status panel
    // exists.
    DBVexdFahrer = new nav::TDBVexarion(this);
    DBVexdFahrer->setObjectName(QStringLiteral("DBVexdFahrer"));
    DBVNavFahrer = ui::make<nav::TDBVNavigator>(this, "DBVNavFahrer", this);
    kopf->addWidget(DBVNavFahrer);
    haupt->addLayout(kopf);

    PageCtrlFahrer = ui::make<ui::PageControl>(this, "PageCtrlFahrer");
    TabFahrerStammdaten =
        PageCtrlFahrer->addPage(QStringLiteral("TabFahrerStammdaten"), QStringLiteral("Stammdaten"));
    TabFscheinKlassen =
        PageCtrlFahrer->addPage(QStringLiteral("TabFscheinKlassen"), QStringLiteral("Fschein. Klassen"));
    TabMemo = PageCtrlFahrer->addPage(QStringLiteral("TabMemo"), QStringLiteral("   Memo   "));
    TabHistorie = PageCtrlFahrer->addPage(QStringLiteral("TabHistorie"), QStringLiteral("Historie"));
    TabTouren = PageCtrlFahrer->addPage(QStringLiteral("TabTouren"), QStringLiteral("Touren"));
    stammdatenSeite();
    klassenSeite();
    EditDBMemoFahrer = ui::make<ui::DBMemo>(TabMemo, "EditDBMemoFahrer");
    EditDBMemoFahrer->setDataSource(&quelle);
    EditDBMemoFahrer->setDataField(QStringLiteral("Memo"));
    seiten::seitenLayout(TabMemo)->addWidget(EditDBMemoFahrer);
    historieSeite();
    tourenSeite();
    haupt->addWidget(PageCtrlFahrer, 1);

    // Status line: position, filter, edit switch, memo, close.
    auto *status = new QHBoxLayout;
    PanFahrer = feldPanel(this, "PanFahrer", 220);
    PanFahrer->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    PanelFilter = feldPanel(this, "PanelFilter", 100);
    PanelFilter->setStyleSheet(QStringLiteral("color: red;"));
    TPaFahrerGlobalEdit = feldPanel(this, "TPaFahrerGlobalEdit", 70);
    TPaFahrerGlobalEdit->setToolTip(QStringLiteral("Daten ändern ein/aus"));
    TPanMemoLED = feldPanel(this, "TPanMemoLED", 16);
    TPanMemoLED->setMaximumWidth(16);
    TPanMemoLED->setAutoFillBackground(true);
    TBitBtnFahrerStammdatenOk = knopf(this, "TBitBtnFahrerStammdatenOk", QStringLiteral("&Schließen"),
                                      QStringLiteral("Formular schließen"));
    status->addWidget(PanFahrer, 1);
    status->addWidget(PanelFilter);
    status->addWidget(TPaFahrerGlobalEdit);
    status->addWidget(TPanMemoLED);
    status->addWidget(TBitBtnFahrerStammdatenOk);
    haupt->addLayout(status);

    // The extender of this form, with the main window's shortcut table.
    nav::TDBVexarion &e = *DBVexdFahrer;
    // The extender follows the driver source for all functions and writes the record number and
    // record count, as well as its messages, into PanFahrer.
    e.SetMasterSource(&quelle);
    e.SetStayOnMasterSource(nav::TStayOnMasterSource::somAllFuncs);
    e.SetShowStatusOptions(nav::ssRecNo | nav::ssRecCount);
    e.SetStatusPanel(PanFahrer);
    e.MessagePanel = PanFahrer;
    e.ConfDelQuestion = QStringLiteral("Möchten Sie diesen Fahrer wirklich löschen");
    // The button set is a bit set indexed by each button's enum value; only the buttons listed
    // here are shown.
    nav::NavButtonSet sichtbar;
    for (nav::TDBVNavigateBtn b :
         {nav::nbSearch, nav::nbSearchInc, nav::nbSearchNext, nav::nbTblFilter, nav::nbActiveFilter,
          nav::nbFirst, nav::nbPrior, nav::nbNext, nav::nbLast, nav::nbInsert, nav::nbDelete, nav::nbPost,
          nav::nbCancel, nav::nbGlobalEdit})
        sichtbar.set(static_cast<std::size_t>(b));
    DBVNavFahrer->SetVisibleButtons(sichtbar);
    DBVNavFahrer->SetButtonWidth(33);
    DBVNavFahrer->SetButtonHeight(25);
    DBVNavFahrer->SetFlat(true);
    DBVNavFahrer->SetNavStyle(nav::TNavStyle::nsStatic);
    DBVNavFahrer->SetAlignNone(true);
    // Ties the navigator to the extender, so a navigator click goes through the extender's before
    // and after handlers.
    DBVNavFahrer->SetDBVexarion(&e);
    resize(820, 600);
}

QWidget *TFahrerStammdatenFormular::stammdatenSeite()
{
    dbe::TDataSource &quelle = dm().DataSrcFahrerStammdaten;
    QWidget *seite = TabFahrerStammdaten;
    auto *layout = seiten::seitenLayout(seite);
    auto *spalten = new QHBoxLayout;
    seiten::Formularblock person(seite, QStringLiteral("Fahrer"));
    seiten::Formularblock schein(seite, QStringLiteral("Führerschein"));
    // Makes a labelled edit bound to the driver source, named Edit<field> with its label
    // Lbl<field>; "Plz" gives EditPlz and LblPlz. Only the name edit is kept, for focus.
    const auto zeile = [seite, &quelle](seiten::Formularblock &block, const char *feld, const QString &text) {
        const QString name = QStringLiteral("Edit") + QString::fromLatin1(feld);
        ui::DBEdit *e = seiten::edit(seite, name, quelle, QString::fromLatin1(feld));
        block.zeile(seiten::label(seite, QStringLiteral("Lbl") + QString::fromLatin1(feld), text), e);
        return e;
    };
    EditName = zeile(person, "Name", QStringLiteral("Name:"));
    zeile(person, "Vorname", QStringLiteral("Vorname:"));
    zeile(person, "Strasse", QStringLiteral("Straße:"));
    zeile(person, "Plz", QStringLiteral("PLZ:"));
    zeile(person, "Ort", QStringLiteral("Ort:"));
    zeile(person, "Telefon", QStringLiteral("Telefon:"));
    zeile(person, "Fax", QStringLiteral("Fax:"));
    zeile(person, "Mobil", QStringLiteral("Mobil:"));
    zeile(person, "Geburtsdatum", QStringLiteral("Geburtsdatum:"));
    zeile(person, "Nummer", QStringLiteral("Personal-Nr.:"));
    zeile(person, "Kennzeichen", QStringLiteral("Kennzeichen:"));
    person.ende();
    zeile(schein, "FscheinKlassenAllgemein", QStringLiteral("Klassen:"));
    zeile(schein, "FscheinNummer", QStringLiteral("Nummer:"));
    zeile(schein, "FscheinBehoerde", QStringLiteral("Behörde:"));
    zeile(schein, "FscheinDatum", QStringLiteral("Ausgestellt am:"));
    zeile(schein, "FscheinVorlage", QStringLiteral("Letzte Vorlage:"));
    schein.ende();
    seiten::Formularblock frei(seite, QStringLiteral("Freie Felder"));
    // Labels are numbered 1 to 8 while the fields are Freifeld11 to Freifeld18: for i = 3 the
    // label is LblNameFreifeld3 and the field Freifeld13. The label text stays empty until
    // FormCreate names it.
    for (int i = 1; i <= 8; ++i) {
        QLabel *l = seiten::label(seite, QStringLiteral("LblNameFreifeld%1").arg(i), QString());
        LblNameFreifeld << l;
        frei.zeile(l, seiten::edit(seite, QStringLiteral("EditFreifeld%1").arg(10 + i), quelle,
                                   QStringLiteral("Freifeld%1").arg(10 + i)));
    }
    frei.ende();
    auto *rechts = new QVBoxLayout;
    rechts->addWidget(schein.box());
    rechts->addWidget(frei.box());
    spalten->addWidget(person.box(), 1);
    spalten->addLayout(rechts, 1);
    layout->addLayout(spalten);

    auto *druck = new QHBoxLayout;
    // Index 0 prints this driver and index 1 all drivers, as chosen in fahrerDrucken.
    RadioGrpFahrerDrucken =
        seiten::auswahl(seite, "RadioGrpFahrerDrucken", QStringLiteral("Welchen Report drucken.."),
                        {QStringLiteral("Diesen Fahrer"), QStringLiteral("Alle Fahrer")}, 2);
    TBitBtnFahrerDrucken = knopf(seite, "TBitBtnFahrerDrucken", QStringLiteral("&Drucken"));
    TBitBtnFahrerPreview = knopf(seite, "TBitBtnFahrerPreview", QStringLiteral("&Vorschau"));
    druck->addWidget(RadioGrpFahrerDrucken);
    druck->addWidget(TBitBtnFahrerDrucken);
    druck->addWidget(TBitBtnFahrerPreview);
    druck->addStretch(1);
    layout->addLayout(druck);
    layout->addStretch(1);
    return seite;
}

QWidget *TFahrerStammdatenFormular::klassenSeite()
{
    dbe::TDataSource &quelle = dm().DataSrcFahrerStammdaten;
    QWidget *seite = TabFscheinKlassen;
    auto *layout = seiten::seitenLayout(seite);
    auto *raster = new QGridLayout;
    raster->addWidget(seiten::label(seite, QStringLiteral("LblKlasse"), QStringLiteral("Klasse")), 0, 1);
    raster->addWidget(seiten::label(seite, QStringLiteral("LblGueltigBis"), QStringLiteral("Gültig bis")), 0,
                      2);
    raster->addWidget(
        seiten::label(seite, QStringLiteral("LblBeschraenkungen"), QStringLiteral("Beschränkungen")), 0, 3);
    // Row 0 holds the headings and column 0 the row numbers, so the class rows are 1 to 10.
    for (int i = 1; i <= 10; ++i) {
        // The tenth class field is spelled with a capital S.
        const QString klasse =
            i == 10 ? QStringLiteral("FScheinKlassen10") : QStringLiteral("FscheinKlassen%1").arg(i);
        raster->addWidget(
            seiten::label(seite, QStringLiteral("LblZeile%1").arg(i), QStringLiteral("%1.").arg(i)), i, 0);
        ui::DBEdit *k = seiten::edit(seite, QStringLiteral("Edit") + klasse, quelle, klasse);
        // The first class edit is kept so that a change of page can focus it.
        if (i == 1)
            EditFscheinKlassen1 = k;
        raster->addWidget(k, i, 1);
        raster->addWidget(seiten::edit(seite, QStringLiteral("EditGueltigBis%1").arg(i), quelle,
                                       QStringLiteral("GueltigBis%1").arg(i)),
                          i, 2);
        raster->addWidget(seiten::edit(seite, QStringLiteral("EditBeschraenkungen%1").arg(i), quelle,
                                       QStringLiteral("Beschraenkungen%1").arg(i)),
                          i, 3);
    }
    raster->setColumnStretch(3, 1);
    layout->addLayout(raster);

    auto *pruefung = new QHBoxLayout;
    ChkBoxFaelligeFuehrerscheine = ui::make<ui::CheckBox>(
        seite, "ChkBoxFaelligeFuehrerscheine", QStringLiteral("Gültigkeitsprüfung Führerscheine.."));
    EditVorwarnzeit = ui::make<QLineEdit>(seite, "EditVorwarnzeit");
    EditVorwarnzeit->setMaximumWidth(50);
    pruefung->addWidget(ChkBoxFaelligeFuehrerscheine);
    pruefung->addSpacing(20);
    pruefung->addWidget(
        seiten::label(seite, QStringLiteral("LblVorwarnzeit"), QStringLiteral("Vorwarnzeit / Tage (0..99)")));
    pruefung->addWidget(EditVorwarnzeit);
    pruefung->addStretch(1);
    layout->addLayout(pruefung);
    layout->addStretch(1);
    return seite;
}

QWidget *TFahrerStammdatenFormular::historieSeite()
{
    QWidget *seite = TabHistorie;
    auto *layout = seiten::seitenLayout(seite);
    // The history grid shows the driver data module's history source.
    DBGridFahrerHistorie = seiten::raster(seite, "DBGridFahrerHistorie", dm().DataSrcFahrerHistorie);
    layout->addWidget(DBGridFahrerHistorie, 1);
    auto *knoepfe = new QHBoxLayout;
    BtnHistorieFahrerNeu = knopf(seite, "BtnHistorieFahrerNeu", QStringLiteral("&Neu"));
    BtnHistorieFahrerSpeichern = knopf(seite, "BtnHistorieFahrerSpeichern", QStringLiteral("&Speichern"));
    BtnHistorieFahrerLoeschen = knopf(seite, "BtnHistorieFahrerLoeschen", QStringLiteral("&Löschen"));
    BitBtnHistorieFahrerDrucken = knopf(seite, "BitBtnHistorieFahrerDrucken", QStringLiteral("&Drucken"));
    BitBtnHistorieFahrerVorschau = knopf(seite, "BitBtnHistorieFahrerVorschau", QStringLiteral("&Vorschau"));
    for (QPushButton *b : {BtnHistorieFahrerNeu, BtnHistorieFahrerSpeichern, BtnHistorieFahrerLoeschen})
        knoepfe->addWidget(b);
    knoepfe->addStretch(1);
    knoepfe->addWidget(BitBtnHistorieFahrerDrucken);
    knoepfe->addWidget(BitBtnHistorieFahrerVorschau);
    layout->addLayout(knoepfe);
    return seite;
}

QWidget *TFahrerStammdatenFormular::tourenSeite()
{
    QWidget *seite = TabTouren;
    auto *layout = seiten::seitenLayout(seite);
    auto *oben = new QHBoxLayout;
    // Index 0 shows all tours, 1 one month and 2 one year; the tour handlers below go by these
    // indices.
    RadioGrpFahrerTourenSicht =
        seiten::auswahl(seite, "RadioGrpFahrerTourenSicht", QStringLiteral("Sicht"),
                        {QStringLiteral("Alle"), QStringLiteral("Monat"), QStringLiteral("Jahr")}, 3);
    CmbBoxFahrerTourenMonat = seiten::liste(seite, "CmbBoxFahrerTourenMonat", seiten::monate());
    CmbBoxFahrerTourenJahr = seiten::liste(seite, "CmbBoxFahrerTourenJahr", seiten::jahre());
    oben->addWidget(RadioGrpFahrerTourenSicht);
    oben->addWidget(CmbBoxFahrerTourenMonat);
    oben->addWidget(CmbBoxFahrerTourenJahr);
    oben->addStretch(1);
    BitBtnTourenFahrerDrucken = knopf(seite, "BitBtnTourenFahrerDrucken", QStringLiteral("&Drucken"));
    BitBtnFahrerTourenVorschau = knopf(seite, "BitBtnFahrerTourenVorschau", QStringLiteral("&Vorschau"));
    oben->addWidget(BitBtnTourenFahrerDrucken);
    oben->addWidget(BitBtnFahrerTourenVorschau);
    layout->addLayout(oben);
    // The grid shows the main data module's tours, which FormShow borrows and filters for this
    // driver.
    DBGridFahrerTouren = seiten::raster(seite, "DBGridFahrerTouren", DataModule1->DataSrcTouren);
    layout->addWidget(DBGridFahrerTouren, 1);
    auto *summen = new QHBoxLayout;
    // Adds a caption and a right-aligned value panel to the sums line and returns the value panel.
    const auto summe = [seite, summen](const char *lbl, const QString &text, const char *name) {
        summen->addWidget(seiten::label(seite, QString::fromLatin1(lbl), text));
        QLabel *wert = feldPanel(seite, name, 90);
        wert->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        summen->addWidget(wert);
        summen->addSpacing(16);
        return wert;
    };
    TLblSummeTourenKm = summe("LblGefKm", QStringLiteral("Gef. Km.:"), "TLblSummeTourenKm");
    TLblSummeTouren = summe("LblTouren", QStringLiteral("Touren:"), "TLblSummeTouren");
    LblSummeErtraege = summe("LblErtrag", QStringLiteral("Ertrag:"), "LblSummeErtraege");
    summen->addStretch(1);
    layout->addLayout(summen);
    return seite;
}

void TFahrerStammdatenFormular::verbinden()
{
    ui::on(this, &ui::FormBase::formShow, this, &TFahrerStammdatenFormular::FormShow);
    ui::on(this, &ui::FormBase::formClose, this, &TFahrerStammdatenFormular::FormClose);
    ui::on(PageCtrlFahrer, &ui::PageControl::onChanging, this,
           &TFahrerStammdatenFormular::PageCtrlFahrerChanging);
    ui::on(PageCtrlFahrer, &ui::PageControl::onChange, this,
           &TFahrerStammdatenFormular::PageCtrlFahrerChange);
    // Connects a button's click to a member handler of this form.
    const auto klick = [this](QPushButton *b, void (TFahrerStammdatenFormular::*h)()) {
        ui::on(b, &QPushButton::clicked, this, [this, h] { (this->*h)(); });
    };
    klick(TBitBtnFahrerStammdatenOk, &TFahrerStammdatenFormular::TBitBtnFahrerStammdatenOkClick);
    klick(BtnHistorieFahrerNeu, &TFahrerStammdatenFormular::BtnHistorieFahrerNeuClick);
    klick(BtnHistorieFahrerSpeichern, &TFahrerStammdatenFormular::BtnHistorieFahrerSpeichernClick);
    klick(BtnHistorieFahrerLoeschen, &TFahrerStammdatenFormular::BtnHistorieFahrerLoeschenClick);
    klick(TBitBtnFahrerDrucken, &TFahrerStammdatenFormular::TBitBtnFahrerDruckenClick);
    klick(TBitBtnFahrerPreview, &TFahrerStammdatenFormular::TBitBtnFahrerPreviewClick);
    klick(BitBtnHistorieFahrerDrucken, &TFahrerStammdatenFormular::BitBtnHistorieFahrerDruckenClick);
    klick(BitBtnHistorieFahrerVorschau, &TFahrerStammdatenFormular::BitBtnHistorieFahrerVorschauClick);
    klick(BitBtnTourenFahrerDrucken, &TFahrerStammdatenFormular::BitBtnTourenFahrerDruckenClick);
    klick(BitBtnFahrerTourenVorschau, &TFahrerStammdatenFormular::BitBtnFahrerTourenVorschauClick);
    ui::on(RadioGrpFahrerTourenSicht, &ui::RadioGroup::onClick, this,
           &TFahrerStammdatenFormular::RadioGrpFahrerTourenSichtClick);
    ui::on(CmbBoxFahrerTourenJahr, &ui::ComboBox::onChange, this,
           &TFahrerStammdatenFormular::CmbBoxFahrerTourenJahrChange);
    ui::on(CmbBoxFahrerTourenMonat, &ui::ComboBox::onChange, this,
           &TFahrerStammdatenFormular::CmbBoxFahrerTourenMonatChange);
    ui::on(ChkBoxFaelligeFuehrerscheine, &ui::CheckBox::onClick, this,
           &TFahrerStammdatenFormular::ChkBoxFaelligeFuehrerscheineClick);
    // The warning time is checked on every change of its text.
    ui::on(EditVorwarnzeit, &QLineEdit::textChanged, this, &TFahrerStammdatenFormular::EditVorwarnzeitChange);
    ui::on(EditDBMemoFahrer, &QPlainTextEdit::textChanged, this,
           &TFahrerStammdatenFormular::EditDBMemoFahrerChange);

    nav::TDBVexarion &e = *DBVexdFahrer;
    // Of the extender's arguments only the button, or the message, its type and the handled flag,
    // are passed on to the form's handlers.
    e.BeforeHandleNBBtn = [this](nav::TDBVexarion &, nav::TDBVNavigateBtn &b, nav::TShiftState &, int &) {
        DBVexdFahrerBeforeHandleNBBtn(b);
    };
    e.AfterHandleNBBtn = [this](nav::TDBVexarion &, nav::TDBVNavigateBtn &b, nav::TShiftState &, int &) {
        DBVexdFahrerAfterHandleNBBtn(b);
    };
    e.OnShowMessage = [this](nav::TDBVexarion &, QString &text, ui::MsgType typ, bool &erledigt) {
        DBVexdFahrerShowMessage(text, typ, erledigt);
    };
}

// ---- life cycle

void TFahrerStammdatenFormular::FormCreate()
{
    dbe::TTable &einstellungen = DataModule1->TTblEinstellungenAllgem;
    // Null when the settings table is inactive or empty or has no such field, so every setting
    // read below has a fallback.
    const auto einstellung = [&einstellungen](const QString &feld) -> const dbe::TField * {
        if (!einstellungen.Active() || einstellungen.IsEmpty())
            return nullptr;
        return einstellungen.FindField(feld);
    };
    // Each free-field name is read from the settings and comes back empty when missing; the result
    // is indexed 0 to 7 below, so it must hold eight entries.
    FahrerFeldBezeichnungen = starteinstellungen::FahrerFreifeldNamen([&einstellung](const QString &feld) {
        const dbe::TField *f = einstellung(feld);
        return f ? f->Value() : QVariant();
    });
    for (int i = 1; i <= 8; ++i) {
        const QString &name = FahrerFeldBezeichnungen[i - 1];
        // The label shows at most 20 characters; the field's display label gets the whole name.
        LblNameFreifeld[i - 1]->setText(name.left(20));
        if (dbe::TField *feld = dm().TblFahrerStammdaten.FindField(QStringLiteral("Freifeld%1").arg(10 + i)))
            feld->SetDisplayLabel(name);
    }
    const dbe::TField *vorwarn = einstellung(QStringLiteral("Numfeld3"));
    // A missing or null setting gives a warning time of 30 days.
    EditVorwarnzeit->setText(VorwarnzeitText(vorwarn && !vorwarn->IsNull() ? vorwarn->AsInteger() : 30));

    RadioGrpFahrerTourenSicht->setItemIndex(0);
    // HeuteMonat 1 to 12 gives index 0 to 11; a value of 0 or less selects the first month.
    CmbBoxFahrerTourenMonat->setCurrentIndex(HeuteMonat > 0 ? HeuteMonat - 1 : 0);
    CmbBoxFahrerTourenJahr->setCurrentIndex(HeuteJahrIndex);
    PageCtrlFahrer->setActivePage(TabFahrerStammdaten);
    RadioGrpFahrerDrucken->setItemIndex(0);
    ChkBoxFaelligeFuehrerscheine->setChecked(false);
    EditName->setFocus();
    // All six print and preview buttons are enabled only when the report service has no reason to
    // be locked.
    const bool berichte = DienstSperrgrund(kReportDienste).isEmpty();
    for (QPushButton *b :
         {TBitBtnFahrerDrucken, TBitBtnFahrerPreview, BitBtnHistorieFahrerDrucken,
          BitBtnHistorieFahrerVorschau, BitBtnTourenFahrerDrucken, BitBtnFahrerTourenVorschau})
        b->setEnabled(berichte);
    // Brings the memo indicator in line with the current record's memo.
    EditDBMemoFahrerChange();
}

void TFahrerStammdatenFormular::FormShow()
{
    DBVexdFahrer->SetManageGlobalEdit(true);
    if (!NurLesen) {
        // The settings form's box is looked up by name, and only on the first show without
        // read-only rights does it switch the navigator into edit mode.
        const QObject *sofort = KomponenteFinden(QStringLiteral("EinstellungenFormular"),
                                                 QStringLiteral("DBCheckBoxSchreibschutz"));
        if (sofort && sofort->property("checked").toBool() && FahrerErsteAnzeige) {
            DBVNavFahrer->ClickNavButton(nav::nbGlobalEdit);
            FahrerErsteAnzeige = false;
        }
    }
    globalEditZeigen();
    try {
        dbe::TTable &touren = DataModule1->TTblTouren;
        touren.SetMasterSource(nullptr);
        touren.SetMasterFields(QString());
        // The driver filter is taken from the driver current at show time and is kept as the base
        // of every period filter.
        FahrerFilterBasis = FahrerTourenFilterBasis(dm().TblFahrerStammdaten.FieldByName("Name")->AsString());
        touren.SetFilter(FahrerFilterBasis);
        touren.SetFiltered(true);
        if (dbe::TField *kfz = touren.FindField(QStringLiteral("KfzNr")))
            kfz->SetVisible(true);
        // Set only after the table is detached and filtered; when a step throws it is not set, and
        // the tour handlers leave the filter alone.
        tourenGeliehen_ = true;
        // The chosen view holds again, so the grid and the sums agree with it.
        RadioGrpFahrerTourenSichtClick();
    } catch (const std::exception &e) {
        Verschluckt(Q_FUNC_INFO, e);
        ui::messages().error(kTourenFehler);
    }
}

void TFahrerStammdatenFormular::FormClose(ui::CloseAction &)
{
    // Unchecking runs the box's click handler, which switches the licence filter off before the
    // form closes.
    ChkBoxFaelligeFuehrerscheine->setChecked(false);
    try {
        bool ok = false;
        // The warning time is saved only when the text parses as a whole number and the settings
        // table holds a record.
        const int tage = EditVorwarnzeit->text().toInt(&ok);
        dbe::TTable &einstellungen = DataModule1->TTblEinstellungenAllgem;
        if (ok && einstellungen.Active() && !einstellungen.IsEmpty()) {
            // What the form shows from the stored value is left as stored
            // (an empty field shows 30 and stays empty).
            const dbe::TField *gespeichert = einstellungen.FieldByName(QStringLiteral("Numfeld3"));
            // A null stored value is shown as the text for 30; when the box still shows that text
            // nothing is written and the field stays null.
            const QString gezeigt = VorwarnzeitText(gespeichert->IsNull() ? 30 : gespeichert->AsInteger());
            if (EditVorwarnzeit->text() != gezeigt)
                EinstellungSpeichern(einstellungen, QStringLiteral("Numfeld3"), tage);
        }
    } catch (const std::exception &e) {
        // The warning time is a convenience; the form closes all the same.
        Verschluckt(Q_FUNC_INFO, e);
    }

    // The tours go back to the main window's vehicle, step by step, so that
    // one failing step does not keep the others from running.
    tourenGeliehen_ = false;
    // tourenGeliehen_ is already false, so no tour handler rewrites the filter while the table is
    // given back.
    dbe::TTable &touren = DataModule1->TTblTouren;
    bool fehler = false;
    // Swallows and logs each step's error and only records that one happened, so all four steps
    // run and one message is shown at the end.
    const auto schritt = [&fehler](auto &&f) {
        try {
            f();
        } catch (const std::exception &e) {
            Verschluckt(Q_FUNC_INFO, e);
            fehler = true;
        }
    };
    schritt([&touren] { touren.SetFiltered(false); });
    schritt([&touren] { touren.SetFilter(QString()); });
    schritt([&touren] {
        if (dbe::TField *kfz = touren.FindField(QStringLiteral("KfzNr")))
            kfz->SetVisible(false);
    });
    schritt([&touren] {
        // The tours follow the main window's vehicle again through KfzNr.
        touren.SetMasterSource(&DataModule1->TDataSrcMain);
        touren.SetMasterFields(QStringLiteral("KfzNr"));
    });
    if (fehler)
        ui::messages().error(kTourenFehler);
}

// Returns an empty string when nothing is open; unsaved driver data is checked before unsaved
// history, so only one warning is returned.
QString TFahrerStammdatenFormular::bearbeitungOffen(const QString &fahrerText,
                                                    const QString &historieText) const
{
    if (bearbeitet(dm().TblFahrerStammdaten))
        return QStringLiteral(
                   "Bitte speichern Sie erst die neuen oder geänderten Daten (Haken-Symboltaste) oder "
                   "brechen Sie die Eingabe ab (X-Symboltaste), bevor Sie ") +
               fahrerText;
    if (bearbeitet(dm().TblFahrerHistorie))
        return QStringLiteral(
                   "Bitte speichern Sie erst die neuen oder geänderten Historiendaten (Speichern-Knopf) "
                   "oder brechen Sie die Eingabe ab (Löschen-Knopf), bevor Sie ") +
               historieText;
    return {};
}

void TFahrerStammdatenFormular::TBitBtnFahrerStammdatenOkClick()
{
    const QString text = QStringLiteral("das Formular schließen");
    const QString warnung = bearbeitungOffen(text, text);
    if (!warnung.isEmpty()) {
        ui::messages().warning(warnung);
        return;
    }
    close();
}

// Refuses the change of page while driver or history data is unsaved.
void TFahrerStammdatenFormular::PageCtrlFahrerChanging(bool &allowChange)
{
    const QString text = QStringLiteral("die Formularseite wechseln");
    const QString warnung = bearbeitungOffen(text, text);
    if (warnung.isEmpty())
        return;
    ui::messages().warning(warnung);
    allowChange = false;
}

void TFahrerStammdatenFormular::PageCtrlFahrerChange()
{
    constexpr unsigned kStammdatenTasten =
        nav::akIncSearch | nav::akDuplicate | nav::akDelete | nav::akInsert;
    ui::TabSheet *seite = PageCtrlFahrer->activePage();
    const unsigned keys = DBVexdFahrer->AllowKeys();
    // Incremental search, duplicate, delete and insert are allowed only on the master-data page
    // and are cleared on every other page, and the other key bits are kept.
    DBVexdFahrer->SetAllowKeys(static_cast<nav::TAllowKeys>(
        seite == TabFahrerStammdaten ? keys | kStammdatenTasten : keys & ~kStammdatenTasten));
    if (seite == TabFahrerStammdaten)
        EditName->setFocus();
    else if (seite == TabFscheinKlassen)
        EditFscheinKlassen1->setFocus();
    else if (seite == TabMemo)
        EditDBMemoFahrer->setFocus();
    else if (seite == TabHistorie)
        DBGridFahrerHistorie->setFocus();
    else if (seite == TabTouren)
        DBGridFahrerTouren->setFocus();
}

// ---- extender events

void TFahrerStammdatenFormular::DBVexdFahrerBeforeHandleNBBtn(nav::TDBVNavigateBtn button)
{
    // Without write rights the edit switch is stopped here and the extender does not handle the
    // button.
    if (button == nav::nbGlobalEdit && NurLesen) {
        ui::messages().information(QStringLiteral("Sie haben nur Leserechte!"));
        base::abortSilently();
    }
}

// After any button the edit display is refreshed; after an insert the master-data page opens on
// the name.
void TFahrerStammdatenFormular::DBVexdFahrerAfterHandleNBBtn(nav::TDBVNavigateBtn button)
{
    globalEditZeigen();
    if (button == nav::nbInsert) {
        PageCtrlFahrer->setActivePage(TabFahrerStammdaten);
        EditName->setFocus();
    }
}

// New and delete on the history page follow the edit switch; save stays enabled.
void TFahrerStammdatenFormular::globalEditZeigen()
{
    const bool aendern = DBVexdFahrer->GlobalEdit();
    TPaFahrerGlobalEdit->setText(aendern ? QStringLiteral("Ändern") : QStringLiteral("Lesen"));
    TPaFahrerGlobalEdit->setStyleSheet(aendern ? QStringLiteral("color: red;")
                                               : QStringLiteral("color: green;"));
    BtnHistorieFahrerNeu->setEnabled(aendern);
    BtnHistorieFahrerLoeschen->setEnabled(aendern);
}

void TFahrerStammdatenFormular::DBVexdFahrerShowMessage(const QString &text, ui::MsgType type, bool &handled)
{
    // Only errors are handled here; other messages are left to the extender.
    if (type != ui::MsgType::Error)
        return;
    ui::messages().error(
        text == QLatin1String("Indexfehler")
            ? QStringLiteral("Bitte ändern oder ergänzen Sie den Namen des Fahrers oder brechen "
                             "Sie die Eingabe ab (X-Symboltaste) - ein Fahrer mit diesem Namen "
                             "ist schon vorhanden..")
            : text);
    // Marks the message as handled so the extender does not show it a second time.
    handled = true;
}

void TFahrerStammdatenFormular::EditDBMemoFahrerChange()
{
    const bool beschrieben = !EditDBMemoFahrer->toPlainText().isEmpty();
    QPalette p = TPanMemoLED->palette();
    // The indicator is red while the memo has text and takes the form's button colour otherwise.
    p.setColor(QPalette::Window, beschrieben ? QColor(Qt::red) : palette().color(QPalette::Button));
    TPanMemoLED->setPalette(p);
    TPanMemoLED->setProperty("beschrieben", beschrieben);
}

// ---- history

void TFahrerStammdatenFormular::BtnHistorieFahrerNeuClick()
{
    try {
        // After appending, the grid is focused on the DatumVon column when the table has it.
        dm().TblFahrerHistorie.Append();
        DBGridFahrerHistorie->setFocus();
        if (dbe::TField *erstes = dm().TblFahrerHistorie.FindField(QStringLiteral("DatumVon")))
            DBGridFahrerHistorie->setSelectedField(erstes);
    } catch (const std::exception &e) {
        Verschluckt(Q_FUNC_INFO, e);
        ui::messages().error(QStringLiteral("Einfügen eines Historiendatensatzes nicht möglich"));
    }
}

void TFahrerStammdatenFormular::BtnHistorieFahrerSpeichernClick()
{
    dbe::TTable &h = dm().TblFahrerHistorie;
    // Save does nothing unless the history row is being edited or inserted.
    if (!bearbeitet(h))
        return;
    try {
        h.Post();
    } catch (const std::exception &e) {
        Verschluckt(Q_FUNC_INFO, e);
        ui::messages().error(QStringLiteral("Speichern des Historiendatensatzes nicht möglich"));
    }
}

void TFahrerStammdatenFormular::BtnHistorieFahrerLoeschenClick()
{
    dbe::TTable &h = dm().TblFahrerHistorie;
    try {
        // For a row being inserted, delete cancels the insert without asking; an empty history
        // leaves nothing to delete.
        if (h.State() == dbe::TDataSetState::dsInsert) {
            h.Cancel();
            return;
        }
        if (h.IsEmpty())
            return;
        if (ui::messages().question(
                QStringLiteral("Möchten Sie den markierten Historiendatensatz wirklich löschen")))
            h.Delete();
    } catch (const std::exception &e) {
        Verschluckt(Q_FUNC_INFO, e);
        ui::messages().error(QStringLiteral("Löschen des Historiendatensatzes nicht möglich"));
    }
}

// ---- print and preview

void TFahrerStammdatenFormular::fahrerDrucken(int modus)
{
    // Index 0 prints report 17 for this driver, index 1 report 16 for all drivers.
    reportDienste().PrintReport(RadioGrpFahrerDrucken->itemIndex() == 0 ? kReportFahrer : kReportListe,
                                modus);
}

void TFahrerStammdatenFormular::historieDrucken(int modus)
{
    if (dm().TblFahrerHistorie.IsEmpty()) {
        ui::messages().information(
            QStringLiteral("Sie haben noch keine Historie für diesen Fahrer angelegt"));
        return;
    }
    reportDienste().PrintReport(kReportHistorie, modus);
}

void TFahrerStammdatenFormular::tourenDrucken(int modus)
{
    if (DataModule1->TTblTouren.IsEmpty()) {
        ui::messages().information(QStringLiteral("Zur Zeit sind keine Touren zu drucken"));
        return;
    }
    reportDienste().PrintReport(kReportTouren, modus);
}

// ---- tours

int TFahrerStammdatenFormular::TourenSicht() const
{
    return RadioGrpFahrerTourenSicht->itemIndex();
}

void TFahrerStammdatenFormular::TourenSummenBerechnen()
{
    dbe::TTable &touren = DataModule1->TTblTouren;
    double km = 0, ertrag = 0;
    int anzahl = 0;
    // The grid does not follow the walk; the scope guard re-enables the controls even when a field
    // read throws.
    touren.DisableControls();
    // Controls follow the tours again however the walk ends.
    const auto wieder = qScopeGuard([&touren] { touren.EnableControls(); });
    if (touren.Active()) {
        // Walks every tour the current filter lets through, then goes back to the first one; tours
        // of 120.5 and 80 km give a distance of 200.5 and a count of 2. An inactive table gives
        // sums of zero.
        for (touren.First(); !touren.Eof(); touren.Next()) {
            km += touren.FieldByName(QStringLiteral("GefahrenKm"))->AsFloat();
            ertrag += touren.FieldByName(QStringLiteral("Ertrag"))->AsFloat();
            ++anzahl;
        }
        touren.First();
    }
    TLblSummeTourenKm->setText(KmSummeText(km));
    TLblSummeTouren->setText(QString::number(anzahl));
    LblSummeErtraege->setText(ErtragSummeText(ertrag));
}

// The period is stored before the filter is set, so it is kept even when setting the filter throws
// and false comes back.
bool TFahrerStammdatenFormular::zeitraumSetzen(const QString &zeitraum)
{
    try {
        FahrerFilterZeitraum = zeitraum;
        DataModule1->TTblTouren.SetFilter(FahrerFilterBasis + FahrerFilterZeitraum);
        TourenSummenBerechnen();
        return true;
    } catch (const std::exception &e) {
        Verschluckt(Q_FUNC_INFO, e);
        return false;
    }
}

bool TFahrerStammdatenFormular::JahresFilterSetzen()
{
    return zeitraumSetzen(JahresZeitraum(CmbBoxFahrerTourenJahr->currentText()));
}

bool TFahrerStammdatenFormular::MonatsFilterSetzen()
{
    return zeitraumSetzen(
        MonatsZeitraum(CmbBoxFahrerTourenMonat->currentText(), CmbBoxFahrerTourenJahr->currentText()));
}

namespace {

void jahresFilterMelden(bool ok)
{
    if (!ok)
        ui::messages().information(QStringLiteral("Problem - Jahresfilter konnte nicht gesetzt werden"));
}

void monatsFilterMelden(bool ok)
{
    if (!ok)
        ui::messages().information(QStringLiteral("Problem - Monatsfilter konnte nicht gesetzt werden"));
}

} // namespace

void TFahrerStammdatenFormular::RadioGrpFahrerTourenSichtClick()
{
    const int sicht = TourenSicht();
    // The year list serves the month and year views, the month list only the month view.
    CmbBoxFahrerTourenJahr->setEnabled(sicht != 0);
    CmbBoxFahrerTourenMonat->setEnabled(sicht == 1);
    // The tours carry the driver filter only while this form has them.
    if (!DataModule1 || !tourenGeliehen_)
        return;
    // View 2 filters by year, view 1 by month and year, and view 0 goes back to the driver filter
    // alone; each recounts the sums.
    if (sicht == 2) {
        jahresFilterMelden(JahresFilterSetzen());
    } else if (sicht == 1) {
        monatsFilterMelden(MonatsFilterSetzen());
    } else {
        DataModule1->TTblTouren.SetFilter(FahrerFilterBasis);
        TourenSummenBerechnen();
    }
}

void TFahrerStammdatenFormular::CmbBoxFahrerTourenJahrChange()
{
    // In the all view a new year changes nothing; otherwise the year or month filter is set again
    // for the new year.
    if (!tourenGeliehen_ || TourenSicht() == 0)
        return;
    if (TourenSicht() == 2)
        jahresFilterMelden(JahresFilterSetzen());
    else
        monatsFilterMelden(MonatsFilterSetzen());
}

void TFahrerStammdatenFormular::CmbBoxFahrerTourenMonatChange()
{
    if (tourenGeliehen_ && TourenSicht() == 1)
        monatsFilterMelden(MonatsFilterSetzen());
}

// ---- licence expiry

void TFahrerStammdatenFormular::ChkBoxFaelligeFuehrerscheineClick()
{
    dbe::TTable &fahrer = dm().TblFahrerStammdaten;
    // Unchecking clears the filter and the filter panel.
    if (!ChkBoxFaelligeFuehrerscheine->isChecked()) {
        fahrer.SetFilter(QString());
        fahrer.SetFiltered(false);
        PanelFilter->clear();
        ui::messages().information(QStringLiteral("Der Filter wurde ausgeschaltet"));
        return;
    }
    // An active user-defined filter is switched off first, since the licence filter takes its
    // place.
    if (DBVexdFahrer->TableFilterState(&fahrer) == nav::kFilterActive) {
        DBVexdFahrer->SetTableFilterActive(&fahrer, 0);
        ui::messages().information(QStringLiteral("Der selbstdefinierte Filter wurde ausgeschaltet"));
    }
    bool ok = false;
    const int tage = EditVorwarnzeit->text().toInt(&ok);
    int jahr = 0, monat = 0, tag = 0;
    base::decodeDate(ui::today(), jahr, monat, tag);
    // The limit is today plus the warning days, today plus 30 when the box shows 30; text that
    // does not parse gives today itself.
    const QDate grenze = QDate(jahr, monat, tag).addDays(ok ? tage : 0);
    fahrer.SetFilter(FuehrerscheinFaelligFilter(grenze));
    fahrer.SetFiltered(true);
    // A non-empty result reports the number of drivers found and marks the filter panel.
    if (!fahrer.IsEmpty()) {
        ui::messages().information(
            QStringLiteral(
                "Achtung - ein Filter wurde eingeschaltet - Sie können ihn über einen erneuten Klick auf "
                "das Steuerelement \"Gültigkeitsprüfung Führerscheine..\" wieder ausschalten\r\rEs "
                "sind ") +
            QString::number(fahrer.RecordCount()) +
            QStringLiteral(" Fahrer mit Führerscheinen gespeichert, deren Gültigkeit abläuft"));
        PanelFilter->setText(QStringLiteral("Führerschein"));
        return;
    }
    ui::messages().information(
        QStringLiteral("Es sind keine Fahrer mit Führerscheinen gespeichert, deren Gültigkeit "
                       "abläuft - der Filter wird gleich wieder ausgeschaltet"));
    // Unchecking runs this handler again, which switches the filter off.
    ChkBoxFaelligeFuehrerscheine->setChecked(false);
}

void TFahrerStammdatenFormular::EditVorwarnzeitChange()
{
    bool ok = false;
    // Empty text does not parse either, so clearing the box also shows the error and keeps the
    // focus in it.
    EditVorwarnzeit->text().toInt(&ok);
    if (ok)
        return;
    ui::messages().error(QStringLiteral(
        "Bitte geben Sie in dieses Feld einen ganzahligen numerischen Wert zwischen 1 und 99 ein"));
    EditVorwarnzeit->setFocus();
}

// ---- first use

TFahrerStammdatenFormular &FahrerStammdatenFormularErzeugen()
{
    // The data module is made on every call before the form; the form itself is made once and
    // kept, and the flag is set each time.
    DataModuleFahrerErzeugen();
    if (!formular) {
        formular = std::make_unique<TFahrerStammdatenFormular>();
        FahrerStammdatenFormular = formular.get();
    }
    FahrerFormularErzeugt = true;
    return *formular;
}

void FahrerStammdatenFormularFreigeben()
{
    // The global pointer is cleared before the form is destroyed, and the destructor then removes
    // its registration.
    FahrerStammdatenFormular = nullptr;
    formular.reset();
}

} // namespace fleet
