/*
 * Builds and drives the page that evaluates one month of the current vehicle's costs. aufbauen
 * lays out a header with month and year lists, three columns of value labels, a revenue/surplus
 * pair, and a pie chart beside a warning label; anfangen and betreten then set the period and
 * compute. Berechnen passes the period, the vehicle number and rows read from the main,
 * variable-cost and tour tables of DataModule1 to the rule fleet::MonatsauswertungBerechnen,
 * writes its result into the labels and the pie, and turns a positive result code into a warning.
 * The last result is kept in MonatsauswertungErgebnis, and saving hands the chosen period to
 * MonatsauswertungSpeichern with Berechnen as its callback.
 */
#include "formulare/seiten/MonatsauswertungSeite.h"

#include <stdexcept>

#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "daten/Aliase.h"
#include "daten/DataModule1.h"
#include "daten/Einstellungswerte.h"
#include "dbe/Field.h"
#include "dbe/Table.h"
#include "formulare/seiten/Bausteine.h"
#include "formulare/seiten/Diagramme.h"
#include "formulare/seiten/DruckKnoepfe.h"
#include "formulare/seiten/KostenSeite.h"
#include "regeln/FeldBezeichnungen.h"
#include "regeln/Monatsauswertung.h"
#include "regeln/MonatsauswertungDaten.h"
#include "ui/Colors.h"
#include "ui/ComboBox.h"
#include "ui/Connect.h"
#include "ui/FormBase.h"
#include "ui/Messages.h"

namespace fleet {

using namespace seiten;

namespace {

// A value label: right-aligned, with a background that can show a state colour.
QLabel *wert(QWidget *parent, const char *name)
{
    auto *l = label(parent, QString::fromLatin1(name), QString());
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(80);
    // A plain QLabel does not paint its Window colour unless its background is auto-filled, so
    // without this faerben would have no visible effect on these labels.
    l->setAutoFillBackground(true);
    return l;
}

// Recolours a widget's background by replacing the Window role in a copy of its palette; toQColor
// gets that palette along with the colour. Turning auto-fill on here also lets it work on group
// boxes, not only on labels made by wert.
void faerben(QWidget *w, ui::TColor farbe)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, ui::toQColor(farbe, p));
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// Caption label; the object name is read as Latin-1 and the visible text as UTF-8.
QLabel *beschriftung(QWidget *parent, const char *name, const char *text)
{
    return label(parent, QString::fromLatin1(name), QString::fromUtf8(text));
}

// Warning texts chosen by result code in MonatsauswertungWarnung: kWarnung1 for code 1, kWarnung2
// for 2, kWarnung4 for 4, kWarnung41 for 41 and kWarnung42 for 42. They break lines with \r; the
// page label gets them through ui::withLineBreaks, while code 1 goes to a message box unchanged.
const QString kWarnung2 = QStringLiteral(
    "ACHTUNG:\rFür den auszuwertenen Monat sind keine Var. Kosten (und damit auch keine Kilometerstände..) "
    "gespeichert.\r\rHINWEIS: Um eine aktuelle Monatsauswertung zu erhalten..\r1.) überprüfen Sie den unten "
    "in "
    "diesem Formular gewählten Auswertungsmonat/Jahr oder..\r2.) überprüfen Sie die eingegebenen Var. Kosten "
    "auf "
    "korrektes Datum oder..\r3.) geben Sie jetzt Var. Kosten (mit Km-Ständen, wenn Sie kilometerbasierende "
    "Auswertungen erwarten) für den gewählten Auswertungsmonat/Jahr ein.");
const QString kWarnung4 = QStringLiteral(
    "ACHTUNG:\rFür den auszuwertenen Monat sind keine Touren (und damit keine gef. Kilometer..) gespeichert."
    "\r\rHINWEIS: Wenn Sie für dieses Fahrzeug kilometerbasierende Auswertungen erwarten..\r1.) überprüfen "
    "Sie "
    "den unten in diesem Formular gewählten Auswertungsmonat/Jahr oder..\r2.) überprüfen Sie die "
    "eingegebenen "
    "Touren auf korrektes Datum oder..\r3.) geben Sie jetzt Touren für den gewählten Auswertungsmonat/Jahr "
    "ein.");
const QString kWarnung41 = QStringLiteral(
    "ACHTUNG:\rFür den auszuwertenen Monat sind sowohl keine Touren (und damit keine gef. Kilometer..) als "
    "auch "
    "keine Var. Kosten gespeichert.\r\rHINWEIS: Um eine aktuelle Monatsauswertung zu erhalten..\r1.) "
    "überprüfen "
    "Sie den unten in diesem Formular gewählten Auswertungsmonat/Jahr oder..\r2.) überprüfen Sie die "
    "eingegebenen Var. Kosten auf korrektes Datum oder..\r3.) geben Sie jetzt Touren (mit Km-Ständen) und "
    "Var. "
    "Kosten für den gewählten Auswertungsmonat/Jahr ein.");
const QString kWarnung42 = QStringLiteral(
    "ACHTUNG:\rFür den auszuwertenen Monat sind keine Var. Kosten gespeichert.\r\rHINWEIS: Um eine aktuelle "
    "Monatsauswertung zu erhalten..\r1.) überprüfen Sie den unten in diesem Formular gewählten "
    "Auswertungsmonat/Jahr oder..\r2.) überprüfen Sie die eingegebenen Var. Kosten auf korrektes Datum "
    "oder..\r3.) geben Sie jetzt Var. Kosten für den gewählten Auswertungsmonat/Jahr ein.");
const QString kWarnung1 = QStringLiteral(
    "Da in dem auszuwertenen Monat Var. Kosten ohne Km-Stand vorhanden sind, können die für den gewählten "
    "Monat "
    "errechneten gefahrenen Kilometer verfälscht oder nicht vorhanden sein.\r\rHINWEIS: Wenn Sie für dieses "
    "Fahrzeug kilometerbasierende Auswertungen erwarten, überprüfen Sie die Var. Kosten für den in diesem "
    "Formular gewählten Monat daraufhin, ob versehentlich Km-Stände nicht eingegeben wurden.");

} // namespace

// Keeps a reference to the cost page, whose view betreten resets; that page has to outlive this
// one.
MonatsauswertungSeite::MonatsauswertungSeite(ui::TabSheet *tab, KostenSeite &kosten)
    : HauptSeite(tab), kosten_(kosten)
{
}

void MonatsauswertungSeite::aufbauen()
{
    // seitenLayout must come first: kopfAufbauen and wertSpalten reach the page layout through
    // layout() and cast it to QVBoxLayout. Header, title, value columns and bottom row then stack
    // in the order they are added.
    auto *seite = seitenLayout(this);
    kopfAufbauen();
    LblFormularMonatsauswertung = label(this, QStringLiteral("LblFormularMonatsauswertung"), QString());
    QFont titel = LblFormularMonatsauswertung->font();
    titel.setBold(true);
    // Title 20 % larger than the page font, e.g. 9 pt becomes 10.8 pt; its text is set at each
    // computation.
    titel.setPointSizeF(titel.pointSizeF() * 1.2);
    LblFormularMonatsauswertung->setFont(titel);
    seite->addWidget(LblFormularMonatsauswertung);
    wertSpalten();
    auto *unten = new QHBoxLayout;
    LblWarnmeldung2 = label(this, QStringLiteral("LblWarnmeldung2"), QString());
    LblWarnmeldung2->setWordWrap(true);
    LblWarnmeldung2->setStyleSheet(QStringLiteral("color: red; font-style: italic;"));
    // Hidden until MonatsauswertungWarnung shows a text; each computation hides it again.
    LblWarnmeldung2->hide();
    grafikAufbauen();
    unten->addWidget(LblWarnmeldung2, 1);
    // Warning and chart split the bottom row half and half (stretch 1 each), and the row takes the
    // page's spare height.
    unten->addWidget(ChartMonatsauswertung, 1);
    seite->addLayout(unten, 1);

    ui::on(TBtnMonatsauswertungSpeichern, &QPushButton::clicked, this,
           [this] { TBtnMonatsauswertungSpeichernClick(); });
    // A change of month or year recomputes at once, so the figures always follow the selected
    // period.
    ui::on(CmbBoxMonatsauswertungMonat, &ui::ComboBox::onChange, this, [this] { Berechnen(); });
    ui::on(CmbBoxMonatsauswertungJahr, &ui::ComboBox::onChange, this, [this] { Berechnen(); });
}

void MonatsauswertungSeite::kopfAufbauen()
{
    auto *kopf = new QHBoxLayout;
    // MonatsauswertungBerechnen turns the month list's item index into a month number and parses
    // the year list's text, so the year entries must be whole numbers.
    CmbBoxMonatsauswertungMonat = liste(this, "CmbBoxMonatsauswertungMonat", monate());
    CmbBoxMonatsauswertungJahr = liste(this, "CmbBoxMonatsauswertungJahr", jahre());
    TBtnMonatsauswertungBerechnen =
        ui::make<QPushButton>(this, "TBtnMonatsauswertungBerechnen", QStringLiteral("&Berechnen"));
    TBtnMonatsauswertungSpeichern =
        ui::make<QPushButton>(this, "TBtnMonatsauswertungSpeichern", QStringLiteral("&Speichern"));
    kopf->addWidget(label(this, QStringLiteral("LblAuswertungsMonat"), QStringLiteral("Monat:")));
    kopf->addWidget(CmbBoxMonatsauswertungMonat);
    kopf->addWidget(label(this, QStringLiteral("LblAuswertungsJahr"), QStringLiteral("Jahr:")));
    kopf->addWidget(CmbBoxMonatsauswertungJahr);
    kopf->addWidget(TBtnMonatsauswertungBerechnen);
    kopf->addWidget(TBtnMonatsauswertungSpeichern);
    BtnMonatsauswertungAlleFahrzeuge =
        ui::make<QPushButton>(this, "BtnMonatsauswertungAlleFahrzeuge", QStringLiteral("&Alle Fahrzeuge.."));
    kopf->addWidget(BtnMonatsauswertungAlleFahrzeuge);
    kopf->addStretch(1);
    // Both print buttons come from druckKnoepfe and call MonatsauswertungDrucken with the mode
    // each one passes.
    const DruckKnoepfe druck =
        druckKnoepfe(this, "TBitBtnMonatsauswertungDrucken", "TBitBtnMonatsauswertungVorschau",
                     [this](int modus) { MonatsauswertungDrucken(modus); });
    TBitBtnMonatsauswertungDrucken = druck.drucken;
    TBitBtnMonatsauswertungVorschau = druck.vorschau;
    kopf->addWidget(TBitBtnMonatsauswertungDrucken);
    kopf->addWidget(TBitBtnMonatsauswertungVorschau);
    // Added to the page layout here, the header lands above the title that aufbauen adds next.
    static_cast<QVBoxLayout *>(layout())->addLayout(kopf);
}

void MonatsauswertungSeite::wertSpalten()
{
    auto *spalten = new QHBoxLayout;

    // Each Formularblock makes a titled box of caption/value rows; ende closes it, and its box()
    // is placed in the column row at the end of this method.
    Formularblock variabel(this, QStringLiteral("Var. Kosten"));
    // Kept because warnings turn this box red and each computation resets its colour.
    PanMonatsauswertungVarKosten = variabel.box();
    PanMonatsauswertungVarKosten->setObjectName(QStringLiteral("PanMonatsauswertungVarKosten"));
    variabel.zeile(beschriftung(this, "LblMAVerbrauch", "Verbrauch:"),
                   TLblVerbrauchKostenMonat = wert(this, "TLblVerbrauchKostenMonat"));
    variabel.zeile(beschriftung(this, "LblMAReparatur", "Reparatur:"),
                   TLblReparaturKostenMonat = wert(this, "TLblReparaturKostenMonat"));
    variabel.zeile(beschriftung(this, "LblMAWartung", "Wartung:"),
                   TLblWartungKostenMonat = wert(this, "TLblWartungKostenMonat"));
    variabel.zeile(beschriftung(this, "LblMAUntersuchung", "Untersuchung:"),
                   TLblUntersuchungKostenMonat = wert(this, "TLblUntersuchungKostenMonat"));
    variabel.zeile(beschriftung(this, "LblMAReifen", "Reifen:"),
                   TLblReifenKostenMonat = wert(this, "TLblReifenKostenMonat"));
    variabel.zeile(beschriftung(this, "LblMAPflege", "Pflege:"),
                   TLblPflegeKostenMonat = wert(this, "TLblPflegeKostenMonat"));
    // The captions of the other kinds take the user-defined names at start-up.
    variabel.zeile(beschriftung(this, "TLblSonstige", "Sonstige:"),
                   TLblSonstigeKostenMonat = wert(this, "TLblSonstigeKostenMonat"));
    variabel.zeile(beschriftung(this, "TLblSonstige2", "Sonstige2:"),
                   TlblSonstige2KostenMonat = wert(this, "TlblSonstige2KostenMonat"));
    variabel.zeile(beschriftung(this, "TLblSonstige3", "Sonstige3:"),
                   TLblSonstige3KostenMonat = wert(this, "TLblSonstige3KostenMonat"));
    variabel.zeile(beschriftung(this, "TLblSonstige4", "Sonstige4:"),
                   TLblSonstige4KostenMonat = wert(this, "TLblSonstige4KostenMonat"));
    variabel.zeile(beschriftung(this, "LblMASummeVar", "Summe:"),
                   TLblSummeVarKostenMonat = wert(this, "TLblSummeVarKostenMonat"));
    variabel.ende();

    Formularblock fix(this, QStringLiteral("Fixkosten/Monat"));
    fix.zeile(beschriftung(this, "LblMUHaftpflicht", "Haftpflicht:"),
              TLblHaftpflichtMonat = wert(this, "TLblHaftpflichtMonat"));
    fix.zeile(beschriftung(this, "LblMUKasko", "Kasko:"), TLblKaskoMonat = wert(this, "TLblKaskoMonat"));
    fix.zeile(beschriftung(this, "LblMUSteuer", "Kfz.Steuer:"),
              TLblSteuerMonat = wert(this, "TLblSteuerMonat"));
    fix.zeile(beschriftung(this, "LblMUSonstige", "Sonstige:"),
              TLblSonstigesMonat = wert(this, "TLblSonstigesMonat"));
    fix.zeile(beschriftung(this, "LblMUAFA", "AFA:"), TLblAfaMonat = wert(this, "TLblAfaMonat"));
    fix.zeile(beschriftung(this, "LblMUZinsen", "Zinsen:"), TLblZinsenMonat = wert(this, "TLblZinsenMonat"));
    fix.zeile(beschriftung(this, "LblMULeasing", "Leasing:"),
              TLblVermSteuerMonat = wert(this, "TLblVermSteuerMonat"));
    fix.zeile(beschriftung(this, "LblMUGewKapSt", "Gew.Kap.St.:"),
              TLblGewKapSteuerMonat = wert(this, "TLblGewKapSteuerMonat"));
    fix.zeile(beschriftung(this, "LblMUFahrer", "Fahrer:"),
              TLblFahrerKostenMonat = wert(this, "TLblFahrerKostenMonat"));
    fix.zeile(beschriftung(this, "LblMASummeFix", "Summe:"),
              TLblSummeFixKostenMonat = wert(this, "TLblSummeFixKostenMonat"));
    fix.ende();

    Formularblock summen(this, QStringLiteral("Gesamt"));
    summen.zeile(beschriftung(this, "LblMAGesamtkosten", "Gesamtkosten:"),
                 TLblSummeGesamtKostenMonat = wert(this, "TLblSummeGesamtKostenMonat"));
    summen.zeile(beschriftung(this, "LblMAGesamtkostenKm", "Gesamtkosten/Km:"),
                 TLblSummeGesKostenProKm = wert(this, "TLblSummeGesKostenProKm"));
    summen.zeile(beschriftung(this, "LblMAGefahreneKm", "Gefahrene Km: "),
                 TLblSummeGefKmMonat = wert(this, "TLblSummeGefKmMonat"));
    summen.zeile(beschriftung(this, "LblMAVerbrauchLiter", "Verbrauch / Liter:"),
                 TLblSummeVerbrauchLiterMonat = wert(this, "TLblSummeVerbrauchLiterMonat"));
    summen.zeile(beschriftung(this, "LblMAVerbrauch100", "Verbrauch/100Km/L.:"),
                 TLblSummeVerbrauchPro100Km = wert(this, "TLblSummeVerbrauchPro100Km"));
    summen.ende();

    // Revenue and surplus, shown in tours mode only.
    auto tafel = [this](const char *pan, const char *titel, const char *bev, const char *lbl, QGroupBox *&p,
                        QFrame *&b, QLabel *&l) {
        // Fills the three out-parameters the caller passes by reference, so the members are set as
        // the widgets are built: a titled group box holding a sunken frame that holds one value
        // label.
        p = ui::make<QGroupBox>(this, pan);
        p->setTitle(QString::fromUtf8(titel));
        auto *pl = new QVBoxLayout(p);
        b = ui::make<QFrame>(p, bev);
        b->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        auto *bl = new QVBoxLayout(b);
        bl->setContentsMargins(2, 2, 2, 2);
        l = wert(b, lbl);
        bl->addWidget(l);
        pl->addWidget(b);
    };
    tafel("PanMonatsauswertungErtrag", "Ertrag", "BevErtrag", "LblSummeErtragMonat",
          PanMonatsauswertungErtrag, BevErtrag, LblSummeErtragMonat);
    tafel("PanMonatsauswertungUeberschuss", "Überschuss", "BevUeberschuss", "LblSummeUeberschussMonat",
          PanMonatsauswertungUeberschuss, BevUeberschuss, LblSummeUeberschussMonat);
    // The right column stacks totals, revenue and surplus and pushes them up with a stretch;
    // anfangen hides the last two outside tours mode.
    auto *rechts = new QVBoxLayout;
    rechts->addWidget(summen.box());
    rechts->addWidget(PanMonatsauswertungErtrag);
    rechts->addWidget(PanMonatsauswertungUeberschuss);
    rechts->addStretch(1);

    // AlignTop keeps each block at the top of the row instead of centring it beside taller
    // neighbours.
    spalten->addWidget(variabel.box(), 0, Qt::AlignTop);
    spalten->addWidget(fix.box(), 0, Qt::AlignTop);
    spalten->addLayout(rechts);
    spalten->addStretch(1);
    static_cast<QVBoxLayout *>(layout())->addLayout(spalten);
}

void MonatsauswertungSeite::grafikAufbauen()
{
    // DiagrammMachen gets torte by reference and returns the widget placed on the page; when torte
    // stays null, Series10 stays null too and the pie calls below are skipped by their torte
    // checks.
    ChartMonatsauswertung =
        DiagrammMachen(this, QStringLiteral("ChartMonatsauswertung"), torte, [this](const DiagrammFabrik &f) {
            return f.torte(this, QStringLiteral("Übersicht Kostenanteile"));
        });
    Series10 = torte ? torte->reihe(QStringLiteral("Series10")) : nullptr;
    ChartMonatsauswertung->setMinimumSize(420, 260);
    // Hidden until tortenstueckeZeigen has slices to show.
    ChartMonatsauswertung->hide();
}

void MonatsauswertungSeite::MonatsauswertungDrucken(int modus)
{
    // The report's picture frame is 186 × 115 mm; the pie is drawn at that shape, shown or not.
    ReportAnfordern(modus, 1, false, QString(), [this] {
        // The image is 4 pixels per millimetre of that frame (744 / 186 = 460 / 115 = 4); without
        // charts no image is written. The false and empty text passed above add no check on the
        // data before the report.
        if (torte)
            torte->bildSchreiben(QStringLiteral("Monaus~.wmf"), QSize(744, 460));
    });
}

void MonatsauswertungSeite::anfangen()
{
    JahrAufHeute(CmbBoxMonatsauswertungJahr);
    MonatAufHeute(CmbBoxMonatsauswertungMonat);
    // Revenue and surplus panels follow TourenModus as read at this point.
    PanMonatsauswertungErtrag->setVisible(TourenModus);
    PanMonatsauswertungUeberschuss->setVisible(TourenModus);
}

void MonatsauswertungSeite::betreten()
{
    // View 0 is set only when the cost page shows another one, so an unchanged view is not set
    // again.
    if (kosten_.KostenSicht() != 0)
        kosten_.KostenSichtSetzen(0);
    LblWarnmeldung2->hide();
    Berechnen();
}

// Code 0 means no warning; any positive code goes to MonatsauswertungWarnung, which acts on 1, 2,
// 4, 41 and 42. An exception from the year check in MonatsauswertungBerechnen passes on to the
// caller.
void MonatsauswertungSeite::Berechnen()
{
    const int code = MonatsauswertungBerechnen();
    if (code > 0)
        MonatsauswertungWarnung(code);
}

int MonatsauswertungSeite::MonatsauswertungBerechnen()
{
    // Title, hidden warning and reset colours are applied before the year is checked, so even a
    // bad year clears the previous warning state.
    const QString jahrText = CmbBoxMonatsauswertungJahr->text();
    LblFormularMonatsauswertung->setText(QStringLiteral("Fahrzeug-Monatsauswertung: ") +
                                         CmbBoxMonatsauswertungMonat->text() + QLatin1Char(' ') + jahrText);
    LblWarnmeldung2->hide();
    // Undo the red of an earlier warning: BtnFace for the panel, Aqua for the km value.
    faerben(PanMonatsauswertungVarKosten, ui::color::BtnFace);
    faerben(TLblSummeGefKmMonat, ui::color::Aqua);
    bool zahl = false;
    const int jahr = jahrText.trimmed().toInt(&zahl);
    // A year text that is not an integer, e.g. "abc", aborts with std::invalid_argument before any
    // table is read, leaving the previous figures in the labels.
    if (!zahl)
        throw std::invalid_argument(
            QStringLiteral("'%1' ist kein gültiger Ganzzahlwert").arg(jahrText).toStdString());

    TDataModule1 &dm = *DataModule1;
    MonatsauswertungEingabe e;
    e.KfzNr = dm.TTblMain.FieldByName(QStringLiteral("KfzNr"))->AsString();
    e.Jahr = static_cast<std::uint16_t>(jahr);
    // Item index 0 gives month 1, index 4 gives month 5.
    e.Monat = static_cast<std::uint16_t>(CmbBoxMonatsauswertungMonat->itemIndex() + 1);
    e.TourenModus = TourenModus;
    e.Stammbetraege = StammbetraegeLesen(dm.TTblMain);
    e.Kosten = KostenZeilenLesen(dm.TTblVarKosten);
    // Tours are read only in tours mode; otherwise e.Touren stays default-constructed.
    if (e.TourenModus)
        e.Touren = TourZeilenLesen(dm.TTblTouren);
    const MonatsauswertungAusgang aus = fleet::MonatsauswertungBerechnen(e);
    const TMonatsauswertungErgebnis &r = aus.Ergebnis;
    // Stored for printing, which uses this result rather than computing again.
    MonatsauswertungErgebnis = r;

    // Each label paired with its amount, all formatted alike by GeldText in the loop below.
    const std::pair<QLabel *, base::Currency> geld[] = {
        {TLblVerbrauchKostenMonat, r.VerbrauchKosten},
        {TLblReparaturKostenMonat, r.ReparaturKosten},
        {TLblWartungKostenMonat, r.WartungKosten},
        {TLblUntersuchungKostenMonat, r.UntersuchungKosten},
        {TLblReifenKostenMonat, r.ReifenKosten},
        {TLblPflegeKostenMonat, r.PflegeKosten},
        {TLblSonstigeKostenMonat, r.SonstigeKosten},
        {TlblSonstige2KostenMonat, r.Sonstige2Kosten},
        {TLblSonstige3KostenMonat, r.Sonstige3Kosten},
        {TLblSonstige4KostenMonat, r.Sonstige4Kosten},
        {TLblSummeVarKostenMonat, r.VarKosten},
        {TLblHaftpflichtMonat, r.HaftPflNettoBetrag},
        {TLblKaskoMonat, r.KaskoNettoBetrag},
        {TLblSteuerMonat, r.Steuer},
        {TLblSonstigesMonat, r.KfzSonstiges},
        {TLblAfaMonat, r.AFA},
        {TLblZinsenMonat, r.Zinsen},
        {TLblVermSteuerMonat, r.VermoegensSteuer},
        {TLblGewKapSteuerMonat, r.GewKapSteuer},
        {TLblFahrerKostenMonat, r.Restbuchwert},
        {TLblSummeFixKostenMonat, r.FixKosten},
        {TLblSummeGesamtKostenMonat, r.GesamtKosten},
        {TLblSummeGesKostenProKm, r.GesamtKostenProKm},
    };
    for (const auto &[l, betrag] : geld)
        l->setText(GeldText(betrag));
    TLblSummeGefKmMonat->setText(KmText(r.GefKilometer));
    TLblSummeVerbrauchLiterMonat->setText(LiterText(r.VerbrauchLiter));
    TLblSummeVerbrauchPro100Km->setText(LiterText(r.VerbrauchLiterPro100Km));
    // ErtragAnzeigeBerechnen derives revenue and surplus texts and colours from revenue and total
    // costs; outside tours mode these labels keep their old text, their panels being hidden.
    if (e.TourenModus) {
        const ErtragAnzeige a = ErtragAnzeigeBerechnen(r.Ertrag, r.GesamtKosten);
        LblSummeErtragMonat->setText(a.ErtragText);
        faerben(LblSummeErtragMonat, a.ErtragFarbe);
        LblSummeUeberschussMonat->setText(a.UeberschussText);
        faerben(LblSummeUeberschussMonat, a.UeberschussFarbe);
    }
    // The same result's code is returned for Berechnen to decide on a warning.
    tortenstueckeZeigen(aus);
    return aus.Code;
}

void MonatsauswertungSeite::tortenstueckeZeigen(const MonatsauswertungAusgang &aus)
{
    // No graphic for this result: the chart is hidden and its old slices are left as they were.
    if (!aus.GrafikSichtbar) {
        ChartMonatsauswertung->hide();
        return;
    }
    // Indexed by Tortenstueck::Art, so Art must lie in 0..10; the four user-defined kinds take
    // their names from FeldBezeichnungen.
    const QString namen[] = {QStringLiteral("Verbrauch"),
                             QStringLiteral("Reparatur"),
                             QStringLiteral("Wartung"),
                             QStringLiteral("Untersuch."),
                             QStringLiteral("Reifen"),
                             QStringLiteral("Pflege"),
                             FeldBezeichnungen[QStringLiteral("NameSonstigeKosten")],
                             FeldBezeichnungen[QStringLiteral("NameSonstige2Kosten")],
                             FeldBezeichnungen[QStringLiteral("NameSonstige3Kosten")],
                             FeldBezeichnungen[QStringLiteral("NameSonstige4Kosten")],
                             QStringLiteral("FixKosten")};
    // Fallback names for the same indices, used when a FeldBezeichnungen entry is empty; the empty
    // entries here are never chosen, since their namen entries are non-empty literals.
    const QString vorgabe[] = {{},
                               {},
                               {},
                               {},
                               {},
                               {},
                               QStringLiteral("Sonstige"),
                               QStringLiteral("Sonstige2"),
                               QStringLiteral("Sonstige3"),
                               QStringLiteral("Sonstige4"),
                               {}};
    // Total over all slices, so each marker is measured against the whole: slices of 300 and 100
    // give a total of 400.
    double summe = 0;
    for (const Tortenstueck &t : aus.Torte)
        summe += static_cast<double>(t.Wert);
    std::vector<TortenTeil> teile;
    teile.reserve(aus.Torte.size());
    for (const Tortenstueck &t : aus.Torte) {
        const QString name = namen[t.Art].isEmpty() ? vorgabe[t.Art] : namen[t.Art];
        // The legend names every kind with its share; a slice wide enough carries it beside it too.
        const TortenMarke marke = TortenMarkeZu(name, static_cast<double>(t.Wert), summe);
        teile.push_back(
            {name, static_cast<double>(t.Wert), ui::toQColor(t.Farbe), marke.Text, marke.AmStueck});
    }
    // Without charts the parts are built but not handed over; the widget shown is then the one
    // DiagrammMachen returned.
    if (torte)
        torte->setTeile(teile);
    ChartMonatsauswertung->show();
}

void MonatsauswertungSeite::MonatsauswertungWarnung(int code)
{
    // Shows a text in the page label and optionally colours the variable-cost panel and/or the km
    // value red; the red stays until the next computation resets it.
    auto zeigen = [this](const QString &text, bool panel, bool km) {
        LblWarnmeldung2->setText(ui::withLineBreaks(text));
        LblWarnmeldung2->show();
        if (panel)
            faerben(PanMonatsauswertungVarKosten, ui::color::Red);
        if (km)
            faerben(TLblSummeGefKmMonat, ui::color::Red);
    };
    switch (code) {
    // Code 1 is only a message box; labels and chart stay as computed.
    case 1:
        ui::messages().information(kWarnung1);
        break;
    case 2:
        // Code 2 also hides the pie beside the warning.
        ChartMonatsauswertung->hide();
        zeigen(kWarnung2, true, true);
        break;
    case 4:
        zeigen(kWarnung4, false, true);
        break;
    case 41:
        zeigen(kWarnung41, true, true);
        break;
    case 42:
        zeigen(kWarnung42, true, false);
        break;
    // Any other code shows nothing.
    default:
        break;
    }
}

void MonatsauswertungSeite::TBtnMonatsauswertungSpeichernClick()
{
    TDataModule1 &dm = *DataModule1;
    bool zahl = false;
    // A year text that is not a number is passed on as 0 instead of raising, unlike in
    // MonatsauswertungBerechnen.
    const int jahr = CmbBoxMonatsauswertungJahr->text().trimmed().toInt(&zahl);
    const int monat = CmbBoxMonatsauswertungMonat->itemIndex() + 1;
    // Every stored month of any year, whatever filter the overview set.
    dbe::TTable alle(&dm.TTblMonatKosten.Session());
    // A second table object in the session of TTblMonatKosten, opened on KfzMonat.DB under
    // kAliasFuhrpark.
    alle.SetDatabaseName(kAliasFuhrpark);
    alle.SetTableName(QStringLiteral("KfzMonat.DB"));
    alle.Open();
    // Both tables go to MonatsauswertungSpeichern, the shared one and the separately opened one,
    // with the vehicle number, the period and Berechnen as a callback.
    MonatsauswertungSpeichern(dm.TTblMonatKosten, alle,
                              dm.TTblMain.FieldByName(QStringLiteral("KfzNr"))->AsString(),
                              static_cast<std::uint16_t>(zahl ? jahr : 0), static_cast<std::uint16_t>(monat),
                              [this] { Berechnen(); });
}

} // namespace fleet
