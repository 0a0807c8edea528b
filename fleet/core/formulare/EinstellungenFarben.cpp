// Program colours on the main window and the preview, the colour commands and
// the visibility of single master-data and appointment fields.
#include <QFrame>
#include <QVariant>
#include <QWidget>

#include "daten/DataModule1.h"
#include "daten/Hilfstabellen.h"
#include "dienste/Formularzugriff.h"
#include "dienste/Protokoll.h"
#include "formulare/EinstellungenFormular.h"
#include "regeln/StartEinstellungen.h"
#include "ui/Colors.h"
#include "ui/DBCheckBox.h"
#include "ui/DBEdit.h"
#include "ui/Dialogs.h"
#include "ui/Messages.h"

namespace fleet {

namespace {

// Looks a control up by object name on the main window; null when there is none or it is no
// widget.
QWidget *haupt(const QString &name)
{
    return qobject_cast<QWidget *>(KomponenteFinden(QStringLiteral("HauptFormular"), name));
}

// The main window is built; a missing control is skipped by name.
void faerben(const QString &name, std::optional<ui::TColor> hintergrund, std::optional<ui::TColor> schrift)
{
    QWidget *w = haupt(name);
    if (!w)
        return;
    ui::setColors(w, hintergrund, schrift);
}

// Highlight flag, its check box on the settings form, the main window's control.
const char *const kMarkierbar[][2] = {
    {"Kennzeichen", "EditKfzNr"},
    {"Info", "EditInfo"},
    {"Gruppe", "DBLkpCmbBoxGruppe"},
    {"Kststelle", "DBLkpCmbBoxStandort"},
    {"PkwNummer", "EditPkwNummer"},
    {"HerstellerKz", "EditKfzHerstellerKz"},
    {"Marke", "EditKfzMarke"},
    {"Baujahr", "EditKfzBaujahr"},
    {"Hubraum", "EditKfzHubraum"},
    {"KW", "EditKfzKWPS"},
    {"Aufbau", "EditKfzAufbau"},
    {"Farbe", "EditKfzFarbe"},
    {"Kaufdatum", "EditKaufdatum"},
    {"VersPolNr", "EditVersPolNr"},
    {"Zulassung", "EditKfzZulassung"},
    {"Fahrgestellnr", "EditFahrgestellnummer"},
    {"Anschaffwert", "EditAnschaffungswert"},
    {"Zinssatz", "EditZinssatz"},
    {"FahrerName", "DBLkpCmbBoxFahrer"},
    {"FahrerNr", "EditFahrerNr"},
    {"FahrerKz", "EditFahrerKz"},
    {"BesitzerKz", "EditBesitzerKz"},
    {"KmStand", "EditKfzKmStand"},
};

// Main-window controls that always take the plain field colours: free fields 1 to 15, the leasing
// controls, free fields 16 to 20, the cost and date edits, the 14 free appointments and
// EditVorgabeKst.
QStringList ohneMarkierung()
{
    QStringList namen;
    for (int i = 1; i <= 15; ++i)
        namen << QStringLiteral("EditFreifeld%1").arg(i);
    namen << QStringLiteral("DBLkCmbBoxNameLeasinggesellschaft") << QStringLiteral("EditLeasingAnfangsDatum")
          << QStringLiteral("EditLeasingDauer") << QStringLiteral("EditLeasingEndDatum")
          << QStringLiteral("LblVorausLsEndKmStand");
    for (int i = 16; i <= 20; ++i)
        namen << QStringLiteral("EditFreifeld%1").arg(i);
    for (const char *n :
         {"EditHaftpflNettoBetrag", "EditKaskoNettoBetrag", "EditSteuer", "EditKfzSonstiges", "EditAFA",
          "EditZinsen", "EditVermoegenssteuer", "EditGewKapSteuer", "EditFahrerkosten", "EditTUEVTermin",
          "EditASUTermin", "EditInspektionTermin", "EditKlInspektionTermin", "EditGrInspektionTermin",
          "EditVignetteTermin1", "EditVignetteTermin2"})
        namen << QString::fromLatin1(n);
    for (int i = 1; i <= 14; ++i)
        namen << QStringLiteral("EditFreierTermin%1").arg(i);
    namen << QStringLiteral("EditVorgabeKst");
    return namen;
}

// Visibility flag of the shared record with the edit and label it shows.
const char *const kSichtbar[][3] = {
    {"PkwNummerSichtbar", "EditPkwNummer", "LblPkwNummer"},
    {"HerstellerKzSichtbar", "EditKfzHerstellerKz", "LblHerstellerKz"},
    {"MarkeSichtbar", "EditKfzMarke", "LblMarke"},
    {"BaujahrSichtbar", "EditKfzBaujahr", "LblBaujahr"},
    {"HubraumSichtbar", "EditKfzHubraum", "LblHubraum"},
    {"KWSichtbar", "EditKfzKWPS", "LblKWPS"},
    {"AufbauSichtbar", "EditKfzAufbau", "LblAufbau"},
    {"FarbeSichtbar", "EditKfzFarbe", "LblFarbe"},
    {"KaufdatumSichtbar", "EditKaufdatum", "LblKaufdatum"},
    {"VersPolNrSichtbar", "EditVersPolNr", "LblVersPolNr"},
    {"ZulassungSichtbar", "EditKfzZulassung", "LblZulassung"},
    {"FahrgestellnrSichtbar", "EditFahrgestellnummer", "LblFahrgestellnummer"},
    {"AnschaffwertSichtbar", "EditAnschaffungswert", "LblAnschaffungswert"},
    {"ZinssatzSichtbar", "EditZinssatz", "LblZinssatz"},
    {"FahrernameSichtbar", "DBLkpCmbBoxFahrer", "LblFahrerName"},
    {"FahrerNrSichtbar", "EditFahrerNr", "LblFahrerNr"},
    {"FahrerKzSichtbar", "EditFahrerKz", "LblFahrerKz"},
    {"BesitzerKzSichtbar", "EditBesitzerKz", "LblBesitzerKz"},
};

// Hides or shows a main-window control; a name not found is skipped.
void sichtbar(const QString &name, bool an)
{
    if (QWidget *w = haupt(name))
        w->setVisible(an);
}

} // namespace

void TEinstellungenFormular::FarbenVorschauZeigen()
{
    // The preview starts from the program colours as they stand.
    vorschauZeigen(ProgrammFarben);
}

void TEinstellungenFormular::vorschauZeigen(const Farbsatz &farben)
{
    // Stored even before the colour page exists; SeitenAufbauen paints it once the page is built,
    // guided by vorschauGefaerbt_.
    vorschau_ = farben;
    vorschauGefaerbt_ = true;
    if (seitenAufgebaut_)
        vorschauFaerben();
}

void TEinstellungenFormular::vorschauFaerben()
{
    // Reads the preview set by Farbe index, e.g. Farbe::StammdatenMarkiert picks the colour of the
    // marked sample field.
    const auto f = [this](Farbe farbe) { return vorschau_[static_cast<int>(farbe)]; };
    // The header sample edit shows the header field font and background, its panel the header bar
    // colour; the master-data panel, field and marked field samples follow the master-data
    // colours.
    ui::setTextColor(DBEditFarbdialogKopfzeileKfznr, f(Farbe::KopfzeileFeldSchrift));
    ui::setBackgroundColor(DBEditFarbdialogKopfzeileKfznr, f(Farbe::KopfzeileFeldHinterg));
    ui::setBackgroundColor(PanFarbdialogKopfzeile, f(Farbe::KopfzeilePanel));
    ui::setBackgroundColor(PanFarbdialogFahrzeugStammdaten, f(Farbe::StammdatenFormular));
    ui::setTextColor(EditFarbdialogKfzNr, f(Farbe::StammdatenSchrift));
    ui::setBackgroundColor(EditFarbdialogKfzNr, f(Farbe::StammdatenFeld));
    ui::setBackgroundColor(EditFarbdialogFeldMarkiert, f(Farbe::StammdatenMarkiert));
}

void TEinstellungenFormular::KopfzeileFarbenAnwenden()
{
    // The header bar gets only a background; each of the five header edits gets the field
    // background and the field font.
    faerben(QStringLiteral("PanKopfzeile"), ProgrammFarbe(Farbe::KopfzeilePanel), std::nullopt);
    for (const char *feld : {"DBEditKopfzeileKfznr", "DBEditKopfzeileInfo", "DBEditKopfzeileGruppe",
                             "DBEditKopfzeileStandort", "DBEditKopfzeileKm"})
        faerben(QString::fromLatin1(feld), ProgrammFarbe(Farbe::KopfzeileFeldHinterg),
                ProgrammFarbe(Farbe::KopfzeileFeldSchrift));
}

bool TEinstellungenFormular::markiert(const QString &flagge) const
{
    // E.g. flag "Marke" gives field "MarkeMarkiert" and box "DBChkBoxMarkeMarkiert"; a box not
    // found counts as unmarked.
    const QString feld = flagge + QStringLiteral("Markiert");
    // The form's boxes, not the stored flags: an unsaved change counts.
    if (seitenAufgebaut_) {
        const auto *box = findChild<ui::DBCheckBox *>(QStringLiteral("DBChkBox") + feld);
        return box && box->isChecked();
    }
    // Before their page is built, the flag as its box will show it.
    return starteinstellungen::KreuzGesetzt(DataModule1->TDataSrcEinstellungenAllgem, feld,
                                            QStringLiteral("Wahr"));
}

void TEinstellungenFormular::StammdatenFarbenAnwenden()
{
    try {
        // Read once here and used for every control below.
        const ui::TColor feld = ProgrammFarbe(Farbe::StammdatenFeld);
        const ui::TColor schrift = ProgrammFarbe(Farbe::StammdatenSchrift);
        // The master-data page is repainted after its background changes.
        if (QWidget *seite = haupt(QStringLiteral("TabStammDaten"))) {
            ui::setBackgroundColor(seite, ProgrammFarbe(Farbe::StammdatenFormular));
            seite->update();
        }
        faerben(QStringLiteral("RadioGrpDrucken"), ProgrammFarbe(Farbe::StammdatenFormular), std::nullopt);
        // Each markable control takes the marked or the plain field background by its flag, with
        // the master-data font either way.
        for (const auto &m : kMarkierbar)
            faerben(QString::fromLatin1(m[1]),
                    markiert(QString::fromLatin1(m[0])) ? ProgrammFarbe(Farbe::StammdatenMarkiert) : feld,
                    schrift);
        // Controls without a mark flag always take the plain field colours.
        for (const QString &name : ohneMarkierung())
            faerben(name, feld, schrift);
    } catch (const std::exception &e) {
        // Any failure stops the painting where it stands and is only logged.
        Verschluckt(Q_FUNC_INFO, e);
    }
}

void TEinstellungenFormular::StammdatenFelderZeigen()
{
    try {
        dbe::TTable &allg = DataModule1->TTblEinstellungenAllgem;
        for (const auto &s : kSichtbar) {
            // The flags come from the general record; edit and label are shown or hidden together,
            // e.g. PkwNummerSichtbar false hides EditPkwNummer and LblPkwNummer.
            const bool an = starteinstellungen::Logisch(allg.FieldByName(QString::fromLatin1(s[0]))->Value());
            sichtbar(QString::fromLatin1(s[1]), an);
            sichtbar(QString::fromLatin1(s[2]), an);
        }
    } catch (const std::exception &e) {
        Verschluckt(Q_FUNC_INFO, e);
    }
}

void TEinstellungenFormular::TerminFelderZeigen()
{
    struct Termin {
        QString flagge, name;
    };
    // Seven fixed appointments, then free appointments 1 to 14, each flag named after its
    // appointment.
    QList<Termin> termine{{QStringLiteral("TUEVTerminZeigen"), QStringLiteral("TUEVTermin")},
                          {QStringLiteral("AUTerminZeigen"), QStringLiteral("ASUTermin")},
                          {QStringLiteral("InspektionTerminZeigen"), QStringLiteral("InspektionTermin")},
                          {QStringLiteral("KlInspektionTerminZeigen"), QStringLiteral("KlInspektionTermin")},
                          {QStringLiteral("GrInspektionTerminZeigen"), QStringLiteral("GrInspektionTermin")},
                          {QStringLiteral("Vignette1TerminZeigen"), QStringLiteral("Vignette1Termin")},
                          {QStringLiteral("Vignette2TerminZeigen"), QStringLiteral("Vignette2Termin")}};
    for (int i = 1; i <= 14; ++i)
        termine.append(
            {QStringLiteral("Freitermin%1Zeigen").arg(i), QStringLiteral("FreierTermin%1").arg(i)});
    try {
        // Unlike the master-data flags, these are read from the workstation record.
        dbe::TTable &priv = DataModule1->TTblEinstellungenPriv;
        for (const Termin &t : termine) {
            const bool an = starteinstellungen::Logisch(priv.FieldByName(t.flagge)->Value());
            // The edits of the two stickers are named after their number.
            const QString edit = t.name.startsWith(QLatin1String("Vignette"))
                                     ? QStringLiteral("EditVignetteTermin") + t.name.mid(8, 1)
                                     : QStringLiteral("Edit") + t.name;
            // E.g. "Vignette2Termin" gives EditVignetteTermin2, "Vignette" being eight characters
            // long, while "TUEVTermin" gives EditTUEVTermin; both labels, Lbl and Lbl2, follow the
            // edit.
            sichtbar(edit, an);
            sichtbar(QStringLiteral("Lbl") + t.name, an);
            sichtbar(QStringLiteral("Lbl2") + t.name, an);
        }
    } catch (const std::exception &e) {
        Verschluckt(Q_FUNC_INFO, e);
    }
}

void TEinstellungenFormular::FarbeWaehlen(Farbe farbe)
{
    const int i = static_cast<int>(farbe);
    // The dialog starts from the preview's colour; a cancelled dialog gives no value and changes
    // nothing.
    const std::optional<QColor> gewaehlt = ui::dialogs().chooseColor(ui::toQColor(vorschau_[i]));
    if (!gewaehlt)
        return;
    // Only the preview shows it; the main window when the form closes.
    ProgrammFarben[i] = ui::fromQColor(*gewaehlt);
    // Only the chosen entry of the preview changes; the others keep what the preview showed.
    Farbsatz vorschau = vorschau_;
    vorschau[i] = ProgrammFarben[i];
    vorschauZeigen(vorschau);
}

void TEinstellungenFormular::BtnFarbdialogResetClick()
{
    if (!ui::messages().question(QStringLiteral(
            "Möchten Sie die Programm-Farben wieder auf die ursprünglichen Farben zurücksetzen")))
        return;
    try {
        // Resets the program colours and applies them at once to the main window's header and
        // master data; any failure shows one error.
        FarbenStandardSetzen();
        KopfzeileFarbenAnwenden();
        StammdatenFarbenAnwenden();
    } catch (const std::exception &) {
        ui::messages().error(QStringLiteral("Fehler beim Ändern in Default-Farben"));
    }
}

void TEinstellungenFormular::farbenAufHauptfenster()
{
    // If applying the colours fails, the standard colours are set and applied instead; a failure
    // in that second pass leaves this method.
    try {
        KopfzeileFarbenAnwenden();
        StammdatenFarbenAnwenden();
    } catch (const std::exception &) {
        FarbenStandardSetzen();
        KopfzeileFarbenAnwenden();
        StammdatenFarbenAnwenden();
    }
}

void TEinstellungenFormular::FormClose(ui::CloseAction &)
{
    // Closing the form paints the main window with the colours chosen on it.
    farbenAufHauptfenster();
    try {
        // The scratch table opened for the database page is closed and the scratch tables reset,
        // whatever page was shown last.
        DataModule1->TTblVar.Close();
    } catch (const std::exception &e) {
        Verschluckt(Q_FUNC_INFO, e);
    }
    HilfstabellenZuruecksetzen();
}

} // namespace fleet
