/*
 * Builds the current vehicle's master-data page as a scrolling area with four columns: vehicle and
 * driver fields, the appointment fields, fixed costs with the leasing box and print controls, and
 * free fields. Every edit and lookup is bound by field name to DataModule1's main data source.
 * aufbauen must run before the other methods, because they use the widgets it stores in members.
 * All appointment edits share one popup. Its roll-forward action passes the object name of the
 * edit that opened it to TerminFortschreibenAusfuehren, and TerminFortschreiben reaches the same
 * path from code by setting that component and triggering the action.
 */
#include "formulare/seiten/StammdatenSeite.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "daten/DataModule1.h"
#include "daten/Einstellungswerte.h"
#include "formulare/HauptFormular.h"
#include "formulare/seiten/Bausteine.h"
#include "formulare/seiten/DruckKnoepfe.h"
#include "regeln/TerminFortschreibung.h"
#include "ui/Connect.h"
#include "ui/DBEdit.h"
#include "ui/DBLookupComboBox.h"
#include "ui/FormBase.h"
#include "ui/PopupMenu.h"
#include "ui/RadioGroup.h"

namespace fleet {

using namespace seiten;

namespace {

// Tooltip on the plate edit while it is read-only; KfzNrEingabeFreigeben clears it again when
// input is allowed.
const QString kKfzNrHinweis =
    QStringLiteral("Das Kennzeichen kann nur bei einem neuen Fahrzeug eingegeben werden");

} // namespace

void StammdatenSeite::aufbauen()
{
    // Every edit and lookup below reads and writes fields of this one source, so all of them show
    // the same current record.
    dbe::TDataSource &m = DataModule1->TDataSrcMain;
    auto *rollen = new QScrollArea(this);
    rollen->setObjectName(QStringLiteral("ScrollBoxStammdaten"));
    // With widgetResizable the content widget fills the viewport, and scroll bars appear only when
    // the columns' minimum size exceeds it.
    rollen->setWidgetResizable(true);
    rollen->setFrameShape(QFrame::NoFrame);
    auto *inhalt = new QWidget;
    rollen->setWidget(inhalt);
    seitenLayout(this)->addWidget(rollen);
    auto *spalten = new QHBoxLayout(inhalt);
    spalten->setContentsMargins(0, 0, 0, 0);
    spalten->setSpacing(6);

    // Helper for a plain label-plus-edit row in block b, with the edit bound to field feld of m.
    // For example, ("LblInfo", "Info", "EditInfo", "Info") gives label LblInfo reading "Info"
    // beside EditInfo on field Info.
    const auto zeile = [&](Formularblock &b, const char *lbl, const QString &text, const char *name,
                           const char *feld) {
        b.zeile(label(b.box(), QString::fromLatin1(lbl), text),
                edit(b.box(), QString::fromLatin1(name), m, QString::fromLatin1(feld)));
    };

    // Vehicle and driver.
    Formularblock fahrzeug(inhalt, QStringLiteral("Fahrzeug"));
    // Kept in a member so that KfzNrEingabeFreigeben can switch it between editable and read-only.
    EditKfzNr = edit(fahrzeug.box(), QStringLiteral("EditKfzNr"), m, QStringLiteral("KfzNr"));
    fahrzeug.zeile(label(fahrzeug.box(), QStringLiteral("LblKfzNr"), QStringLiteral("Kfz.-Nr./Kennzeichen")),
                   EditKfzNr);
    zeile(fahrzeug, "LblInfo", QStringLiteral("Info"), "EditInfo", "Info");
    // The four lookups are kept in members because NachschlagText returns their current text.
    DBLkpCmbBoxGruppe =
        nachschlag(fahrzeug.box(), "DBLkpCmbBoxGruppe", m, "Gruppe", DataModule1->DataSrcGruppe, "Gruppe");
    fahrzeug.zeile(label(fahrzeug.box(), QStringLiteral("LblGruppe"), QStringLiteral("Gruppe")),
                   DBLkpCmbBoxGruppe);
    DBLkpCmbBoxStandort = nachschlag(fahrzeug.box(), "DBLkpCmbBoxStandort", m, "Kostenstelle",
                                     DataModule1->TDataSrcStandort, "Standort");
    fahrzeug.zeile(
        label(fahrzeug.box(), QStringLiteral("LblStandort"), QStringLiteral("Kostenstelle/Standort")),
        DBLkpCmbBoxStandort);
    zeile(fahrzeug, "LblPkwNummer", QStringLiteral("PkwNummer"), "EditPkwNummer", "PkwNummer");
    zeile(fahrzeug, "LblMarke", QStringLiteral("Marke"), "EditKfzMarke", "KfzMarke");
    zeile(fahrzeug, "LblHerstellerKz", QStringLiteral("HerstellerKz"), "EditKfzHerstellerKz",
          "KfzHerstellerKz");
    zeile(fahrzeug, "LblBaujahr", QStringLiteral("Baujahr"), "EditKfzBaujahr", "KfzBaujahr");
    zeile(fahrzeug, "LblHubraum", QStringLiteral("Hubraum"), "EditKfzHubraum", "KfzHubraum");
    zeile(fahrzeug, "LblKWPS", QStringLiteral("KW/PS"), "EditKfzKWPS", "KfzKW/PS");
    zeile(fahrzeug, "LblAufbau", QStringLiteral("Aufbau"), "EditKfzAufbau", "KfzAufbau");
    zeile(fahrzeug, "LblFarbe", QStringLiteral("Farbe"), "EditKfzFarbe", "KfzFarbe");
    zeile(fahrzeug, "LblZulassung", QStringLiteral("Zulassung"), "EditKfzZulassung", "KfzZulassung");
    // Label and field names differ here: the purchase date is stored in FreifeldDatum3, next to
    // the leasing dates in FreifeldDatum1 and 2.
    zeile(fahrzeug, "LblKaufdatum", QStringLiteral("Kaufdatum"), "EditKaufdatum", "FreifeldDatum3");
    // The chassis number is stored in Freifeld5; the user's free field 5 in Freifeld51.
    zeile(fahrzeug, "LblFahrgestellnummer", QStringLiteral("Fahrgestellnummer"), "EditFahrgestellnummer",
          "Freifeld5");
    zeile(fahrzeug, "LblVersPolNr", QStringLiteral("VersPolNr."), "EditVersPolNr", "VersPolNr");
    zeile(fahrzeug, "LblAnschaffungswert", QStringLiteral("Anschaff.wert"), "EditAnschaffungswert",
          "Anschaffungswert");
    zeile(fahrzeug, "LblZinssatz", QStringLiteral("Zinssatz"), "EditZinssatz", "Zinssatz");
    zeile(fahrzeug, "LblKfzKmStand", QStringLiteral("Km.Stand"), "EditKfzKmStand", "KfzKmStand");
    zeile(fahrzeug, "LblSchadstoff", QStringLiteral("Schadstoff/Km.(g)"), "EditSchadstoff", "Schadstoff");
    DBLkpCmbBoxFahrer =
        nachschlag(fahrzeug.box(), "DBLkpCmbBoxFahrer", m, "FahrerName", DataModule1->DataSrcFahrer, "Name");
    fahrzeug.zeile(label(fahrzeug.box(), QStringLiteral("LblFahrerName"), QStringLiteral("FahrerName")),
                   DBLkpCmbBoxFahrer);
    zeile(fahrzeug, "LblFahrerNr", QStringLiteral("FahrerNr."), "EditFahrerNr", "FahrerNr");
    zeile(fahrzeug, "LblFahrerKz", QStringLiteral("FahrerKz."), "EditFahrerKz", "FahrerKz");
    zeile(fahrzeug, "LblBesitzerKz", QStringLiteral("BesitzerKz."), "EditBesitzerKz", "BesitzerKz");
    fahrzeug.ende();

    // The 21 appointments with their unit, each with the roll-forward popup.
    TPopupMenuTermin = ui::make<ui::PopupMenu>(this, "TPopupMenuTermin");
    // Only NchstenTermin1 is kept and given a handler here; "Abbrechen" gets none.
    NchstenTermin1 = TPopupMenuTermin->addItem("NchstenTermin1", QStringLiteral("Termin fortschreiben"));
    TPopupMenuTermin->addItem("Abbrechen2", QStringLiteral("Abbrechen"));
    ui::on(NchstenTermin1, &QAction::triggered, this, [this] { NchstenTermin1Click(); });
    Formularblock termine(inhalt, QStringLiteral("Termine"));
    struct Termin {
        const char *name, *text, *feld;
        bool km;
    };
    // Seven fixed appointments; the loop below adds 14 free ones, making 21. The km flag picks the
    // unit label: true shows "(Km)", false "(Datum)".
    const Termin kTermine[] = {
        {"TUEVTermin", "TÜV", "KfzTUEVTermin", false},
        {"ASUTermin", "AU", "KfzASUTermin", false},
        {"InspektionTermin", "Inspektion", "KfzInspektTermin", false},
        {"KlInspektionTermin", "Kl. Inspektion", "KfzKlInspektionTermin", true},
        {"GrInspektionTermin", "Gr. Inspektion", "KfzGrInspektionTermin", true},
        {"Vignette1Termin", "Vignette1", "KfzVignetteTermin1", false},
        {"Vignette2Termin", "Vignette2", "KfzVignetteTermin2", false},
    };
    const auto termin = [&](const QString &lbl, const QString &editName, const QString &text,
                            const QString &feld, bool km) {
        // The shared popup is attached to each appointment edit, so popupComponent can tell
        // NchstenTermin1Click which edit it was opened on.
        ui::DBEdit *e = edit(termine.box(), editName, m, feld);
        e->setMinimumWidth(80);
        TPopupMenuTermin->attachTo(e);
        // One row holds three widgets: "Lbl"+name with the caption, the edit, and "Lbl2"+name with
        // the unit. For TUEVTermin these are LblTUEVTermin, EditTUEVTermin and Lbl2TUEVTermin,
        // names that beschriftung can find later with findChild.
        termine.zeile(label(termine.box(), QStringLiteral("Lbl") + lbl, text), e,
                      label(termine.box(), QStringLiteral("Lbl2") + lbl,
                            km ? QStringLiteral("(Km)") : QStringLiteral("(Datum)")));
    };
    for (const Termin &t : kTermine) {
        const QString name = QString::fromLatin1(t.name);
        // For the vignettes, mid(8, 1) takes the digit after the eight letters of "Vignette":
        // "Vignette2Termin" gives "EditVignetteTermin2". Every other name is just prefixed, as in
        // "EditASUTermin".
        const QString editName = name.startsWith(QLatin1String("Vignette"))
                                     ? QStringLiteral("EditVignetteTermin") + name.mid(8, 1)
                                     : QStringLiteral("Edit") + name;
        // The caption is decoded as UTF-8 because "TÜV" is written in the source with a non-ASCII
        // letter; decoding it as Latin-1 would garble it.
        termin(name, editName, QString::fromUtf8(t.text), QString::fromLatin1(t.feld), t.km);
    }
    for (int i = 1; i <= 14; ++i) {
        // Free appointments 3, 4, 5, 13 and 14 are counted in km; all the others are dates.
        const bool km = i == 3 || i == 4 || i == 5 || i == 13 || i == 14;
        // Only fields 1–3 carry the Kfz prefix: i=2 gives KfzFreierTermin2 and i=4 gives
        // FreierTermin4. The edits are named EditFreierTerminN throughout.
        const QString feld =
            i <= 3 ? QStringLiteral("KfzFreierTermin%1").arg(i) : QStringLiteral("FreierTermin%1").arg(i);
        termin(QStringLiteral("FreierTermin%1").arg(i), QStringLiteral("EditFreierTermin%1").arg(i),
               QStringLiteral("Freier Termin%1").arg(i), feld, km);
    }
    termine.ende();

    // Fixed costs per year and the leasing data.
    auto *mitte = new QVBoxLayout;
    Formularblock kosten(inhalt, QStringLiteral("Fixkosten/Jahr"));
    zeile(kosten, "LblHaftpflicht", QStringLiteral("Haftplicht"), "EditHaftpflNettoBetrag",
          "HaftpflNettoBetrag");
    zeile(kosten, "LblKasko", QStringLiteral("Kasko"), "EditKaskoNettoBetrag", "KaskoNettoBetrag");
    zeile(kosten, "LblSteuer", QStringLiteral("Steuer"), "EditSteuer", "Steuer");
    zeile(kosten, "LblSonstige", QStringLiteral("Sonstige"), "EditKfzSonstiges", "KfzSonstiges");
    zeile(kosten, "LblAFA", QStringLiteral("AFA"), "EditAFA", "AFA");
    zeile(kosten, "LblZinsen", QStringLiteral("Zinsen"), "EditZinsen", "Zinsen");
    // Here too the captions and stored fields differ: "Leasing" is stored in Vermoegenssteuer,
    // "Fahrer" in Restbuchwert, and the cost allowance per km in FreifeldWae1.
    zeile(kosten, "LblLeasing", QStringLiteral("Leasing"), "EditVermoegenssteuer", "Vermoegenssteuer");
    zeile(kosten, "LblGewKapSt", QStringLiteral("Gew.Kap.St."), "EditGewKapSteuer", "GewKapSteuer");
    zeile(kosten, "LblFahrerkosten", QStringLiteral("Fahrer"), "EditFahrerkosten", "Restbuchwert");
    zeile(kosten, "LblVorgabeKst", QStringLiteral("Kostenpausch./Km."), "EditVorgabeKst", "FreifeldWae1");
    kosten.ende();
    mitte->addWidget(kosten.box());

    // The leasing box (BevLeasing) under its own title, so that both can be hidden.
    auto *ueberschrift = label(inhalt, QStringLiteral("LblUeberschriftLeasing"), QStringLiteral("Leasing"));
    QFont fett = ueberschrift->font();
    fett.setBold(true);
    ueberschrift->setFont(fett);
    // No title of its own; the bold label above it serves as the heading.
    Formularblock leasing(inhalt, QString());
    leasing.box()->setObjectName(QStringLiteral("BevLeasing"));
    DBLkCmbBoxNameLeasinggesellschaft =
        nachschlag(leasing.box(), "DBLkCmbBoxNameLeasinggesellschaft", m, "NameLeasingges",
                   DataModule1->DataSrcLeasinggesellschaft, "Name1");
    leasing.zeile(label(leasing.box(), QStringLiteral("LblNameLeasinggesellschaft"),
                        QStringLiteral("Name/Leasinggesellschaft")),
                  DBLkCmbBoxNameLeasinggesellschaft);
    zeile(leasing, "LblLeasingAnfangsDatum", QStringLiteral("LeasingBeginn"), "EditLeasingAnfangsDatum",
          "FreifeldDatum1");
    zeile(leasing, "LblLeasingDauer", QStringLiteral("Ls.Dauer/Mon."), "EditLeasingDauer", "FreifeldNum1");
    zeile(leasing, "LblLeasingEndDatum", QStringLiteral("LeasingEnde"), "EditLeasingEndDatum",
          "FreifeldDatum2");
    // Shows "n.v." until LeasingPrognoseAnzeigen puts the forecast km reading here.
    LblVorausLsEndKmStand =
        label(leasing.box(), QStringLiteral("LblVorausLsEndKmStand"), QStringLiteral("n.v."));
    LblVorausLsEndKmStand->setFrameShape(QFrame::StyledPanel);
    leasing.zeile(label(leasing.box(), QStringLiteral("LblVorausEndKmStand"),
                        QStringLiteral("Km.Stand Ls.-Ende (ca.)")),
                  LblVorausLsEndKmStand);
    // The names are passed as const char*. The temporary QByteArray from toLatin1 lives until the
    // end of the full expression, so the pointers stay valid for the whole zeile call. These rows
    // have empty caption text.
    for (int i = 16; i <= 20; ++i)
        zeile(leasing, QStringLiteral("LblFreifeld%1").arg(i).toLatin1().constData(), QString(),
              QStringLiteral("EditFreifeld%1").arg(i).toLatin1().constData(),
              QStringLiteral("Freifeld%1").arg(i).toLatin1().constData());
    leasing.ende();
    mitte->addWidget(ueberschrift);
    mitte->addWidget(leasing.box());
    // Index 0 means this vehicle and 1 means all vehicles; StammdatenDrucken reads the index to
    // pick the report.
    RadioGrpDrucken = auswahl(inhalt, "RadioGrpDrucken", QStringLiteral("Welchen Report drucken"),
                              {QStringLiteral("Dieses Fahrzeug"), QStringLiteral("Alle Fahrzeuge")}, 2);
    mitte->addWidget(RadioGrpDrucken);
    // Both buttons call StammdatenDrucken, each with its own mode.
    const DruckKnoepfe druck = druckKnoepfe(inhalt, "TBitBtnStammdatenDrucken", "TBitBtnStammdatenPreview",
                                            [this](int modus) { StammdatenDrucken(modus); });
    TBitBtnStammdatenDrucken = druck.drucken;
    TBitBtnStammdatenPreview = druck.vorschau;
    auto *druckZeile = new QHBoxLayout;
    druckZeile->addWidget(TBitBtnStammdatenDrucken);
    druckZeile->addWidget(TBitBtnStammdatenPreview);
    druckZeile->addStretch(1);
    mitte->addLayout(druckZeile);
    mitte->addStretch(1);

    Formularblock frei(inhalt, QStringLiteral("Freifelder"));
    // Free fields 1–15 in their own column. Index 5 maps to Freifeld51, so EditFreifeld5 is bound
    // to Freifeld51, while every other i maps to Freifeld i.
    for (int i = 1; i <= 15; ++i)
        zeile(frei, QStringLiteral("LblFreifeld%1").arg(i).toLatin1().constData(), QString(),
              QStringLiteral("EditFreifeld%1").arg(i).toLatin1().constData(),
              (i == 5 ? QStringLiteral("Freifeld51") : QStringLiteral("Freifeld%1").arg(i))
                  .toLatin1()
                  .constData());
    frei.ende();
    frei.box()->setObjectName(QStringLiteral("Bevel8"));

    // Stretch factors 5:4:4:4 split extra width, giving the vehicle column 5/17 of it and each
    // other column 4/17.
    spalten->addWidget(fahrzeug.box(), 5);
    spalten->addWidget(termine.box(), 4);
    spalten->addLayout(mitte, 4);
    spalten->addWidget(frei.box(), 4);
}

void StammdatenSeite::anfangen()
{
    // Each start resets the print choice to "Dieses Fahrzeug".
    RadioGrpDrucken->setItemIndex(0);
}

// Master data prints whatever is there: this vehicle's card or the list of all.
void StammdatenSeite::StammdatenDrucken(int modus)
{
    // Index 0 requests report 4 and any other index report 7, passing modus through unchanged.
    ReportAnfordern(modus, RadioGrpDrucken->itemIndex() == 0 ? 4 : 7);
}

void StammdatenSeite::KfzNrEingabeFreigeben(bool freigeben)
{
    // Locking the data and setting the tooltip go together, so a user who cannot type sees why.
    EditKfzNr->setDataReadOnly(!freigeben);
    EditKfzNr->setToolTip(freigeben ? QString() : kKfzNrHinweis);
}

// Returns the visible text of the chosen lookup. A value that matches no case falls through the
// switch to an empty string.
QString StammdatenSeite::NachschlagText(Nachschlagfeld feld) const
{
    switch (feld) {
    case Nachschlagfeld::Gruppe:
        return DBLkpCmbBoxGruppe->currentText();
    case Nachschlagfeld::Standort:
        return DBLkpCmbBoxStandort->currentText();
    case Nachschlagfeld::Leasinggesellschaft:
        return DBLkCmbBoxNameLeasinggesellschaft->currentText();
    case Nachschlagfeld::Fahrer:
        return DBLkpCmbBoxFahrer->currentText();
    }
    return {};
}

void StammdatenSeite::NchstenTermin1Click()
{
    TerminFortschreibungUmfeld umfeld;
    // The roll-forward is read-only when either NurLesen or LeseModus is set.
    umfeld.nurLesen = NurLesen || LeseModus;
    umfeld.meldungZeigen = TerminMeldungZeigen;
    // Lets the roll-forward fetch a caption by label object name, such as "LblTUEVTermin". An
    // unknown name yields an empty string instead of a null access.
    umfeld.beschriftung = [this](const QString &name) {
        const auto *l = findChild<QLabel *>(name);
        return l ? l->text() : QString();
    };
    // The component is the edit the menu was opened on, or the one TerminFortschreiben set. If it
    // is null, an empty name is passed on.
    const QWidget *komponente = TPopupMenuTermin->popupComponent();
    TerminFortschreibenAusfuehren(komponente ? komponente->objectName() : QString(), umfeld);
}

void StammdatenSeite::TerminFortschreiben(const QString &edit)
{
    // Looks up the edit by object name, such as "EditFreierTermin4". If no child has that name,
    // the component is null and the handler passes an empty name.
    TPopupMenuTermin->setPopupComponent(findChild<QWidget *>(edit));
    // trigger() emits triggered, which runs the same handler as choosing the menu item.
    NchstenTermin1->trigger();
}

void StammdatenSeite::LeasingPrognoseAnzeigen(const QString &text)
{
    // Replaces the "n.v." placeholder, or an earlier forecast, with the given text.
    LblVorausLsEndKmStand->setText(text);
}

} // namespace fleet
