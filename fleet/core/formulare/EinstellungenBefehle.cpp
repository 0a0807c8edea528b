// The settings form's commands: save, password, designer, lookup deletes,
// grid order reset, page changes and the two appointment options.
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "daten/Aliase.h"
#include "daten/DataModule1.h"
#include "daten/Hilfstabellen.h"
#include "daten/TabellenRoutinen.h"
#include "dbe/Errors.h"
#include "dienste/Protokoll.h"
#include "dienste/ReportDienste.h"
#include "formulare/EinstellungenFormular.h"
#include "formulare/HauptFormular.h"
#include "formulare/Passwort.h"
#include "regeln/EinstellungsBefehle.h"
#include "regeln/FeldBezeichnungen.h"
#include "ui/Colors.h"
#include "ui/DBCheckBox.h"
#include "ui/DBGrid.h"
#include "ui/Hourglass.h"
#include "ui/Messages.h"
#include "ui/PageControl.h"

namespace fleet {

using namespace einstellungen;

namespace {

// Shown by both password commands when the entered text does not match the stored one.
const QString kFalschesPasswort = QStringLiteral("Falsches Paßwort");
// Shown when the user cancels a password dialog during a password change.
const QString kAbgebrochen = QStringLiteral("Vorgang abgebrochen.");

// Every password command reads and writes the general settings record through this table.
dbe::TTable &allgemeinTabelle()
{
    return DataModule1->TTblEinstellungenAllgem;
}

// The stored password is the text of the general record's field MitHeader; PasswortGleich compares
// each entry against it.
QString gespeichertesPasswort()
{
    return allgemeinTabelle().FieldByName(QStringLiteral("MitHeader"))->AsString();
}

// The vehicle master in the scratch table, for the usage checks.
void fahrzeugeOeffnen(dbe::TTable &var)
{
    // Closed first because the scratch table may still be open on another table, and its database
    // and table names are set only while it is closed.
    var.Close();
    var.SetDatabaseName(kAliasFuhrpark);
    var.SetTableName(QStringLiteral("KfzStamm.db"));
    var.Open();
}

// A check box set in code, with its field, as a click would set it.
void ankreuzen(ui::DBCheckBox *box, bool an)
{
    // Ticking only the box would leave the bound field as it was; the field is written too, so
    // posting the record keeps the corrected value.
    box->setChecked(an);
    dbe::TField *feld = box->field();
    if (!feld)
        return;
    dbe::TDataSet *daten = feld->DataSet();
    // Only a browsing dataset needs Edit; one already in edit or insert state takes the value
    // directly.
    if (daten->State() == dbe::TDataSetState::dsBrowse)
        daten->Edit();
    feld->SetAsBoolean(an);
}

} // namespace

// What one lookup delete needs: the table whose current record goes, the field read from it, the
// vehicle field compared against it, and the two questions asked.
struct TEinstellungenFormular::Nachschlag {
    // Held by reference; the delete acts on whatever record is current in this table when
    // nachschlagLoeschen runs.
    dbe::TTable &tabelle;
    QString feld;         // lookup field
    QString fahrzeugFeld; // vehicle field holding the text
    QString frage, frageVerwendet;
};

void TEinstellungenFormular::TBitBtnSpeichernClick()
{
    // Each Edit/Post pair commits the record as the bound controls left it; the workstation record
    // is then edited once more to store the colour set.
    dbe::TTable &allg = allgemeinTabelle();
    dbe::TTable &priv = DataModule1->TTblEinstellungenPriv;
    try {
        allg.Edit();
        allg.Post();
        priv.Edit();
        priv.Post();
        priv.Edit();
        // Colours are stored by index 0 to kAnzahlFarben-1, each under the field name FarbFeld
        // gives for that Farbe.
        for (int i = 0; i < kAnzahlFarben; ++i)
            priv.FieldByName(FarbFeld(static_cast<Farbe>(i)))->SetAsInteger(ProgrammFarben[i]);
        priv.FieldByName(QStringLiteral("FarbenSindDefault"))->SetAsBoolean(FarbenSindStandard());
        priv.Post();
    } catch (const dbe::EDatabaseError &e) {
        // A database error at any step ends the save with one error message; records posted before
        // it stay posted.
        Verschluckt(Q_FUNC_INFO, e);
        ui::messages().error(QStringLiteral("Kann Einstellungen nicht speichern."));
        return;
    }
    // Settings saved here take effect only at the next program start.
    ui::messages().information(QStringLiteral(
        "Einstellungen gespeichert - bitte beenden Sie das Programm und starten es erneut, damit "
        "die neuen Einstellungen wirksam werden."));
}

void TEinstellungenFormular::rechteTitel(bool aenderbar)
{
    // The label tells whether the workstation panel is open (red) or locked (black).
    LblArbeitsplatzeinstellungen->setText(aenderbar
                                              ? QStringLiteral("Arbeitsplatzeinstellungen (änderbar)")
                                              : QStringLiteral("Arbeitsplatzeinstellungen (geschützt)"));
    ui::setTextColor(LblArbeitsplatzeinstellungen, aenderbar ? ui::color::Red : ui::color::Black);
}

std::optional<QString> TEinstellungenFormular::passwortErfragen()
{
    // The program's dialog, made on first use; a form made alone (tests) makes its own.
    std::unique_ptr<TPasswordDlg> eigener;
    // Null when no program dialog is available; then a dialog owned by this call is made and freed
    // on return.
    TPasswordDlg *dlg = PasswordDlgBereitstellen();
    if (!dlg) {
        eigener = std::make_unique<TPasswordDlg>(this);
        dlg = eigener.get();
    }
    // Any result other than OK, such as a cancel, yields no value.
    if (dlg->showModal() != ui::mrOk)
        return std::nullopt;
    return dlg->EingegebenesPasswort();
}

void TEinstellungenFormular::TBtnPasswordClick()
{
    // Locking needs no password: an open panel is simply disabled again.
    if (PanRechte->isEnabled()) {
        PanRechte->setEnabled(false);
        rechteTitel(false);
        return;
    }
    const std::optional<QString> eingabe = passwortErfragen();
    if (!eingabe)
        return;
    // On a wrong password the panel stays locked.
    if (!PasswortGleich(*eingabe, gespeichertesPasswort())) {
        ui::messages().error(kFalschesPasswort);
        return;
    }
    PanRechte->setEnabled(true);
    rechteTitel(true);
}

void TEinstellungenFormular::TBtnNeuesPasswortClick()
{
    ui::messages().information(QStringLiteral("Bitte geben Sie zunächst das bisherige Paßwort ein."));
    // The old password must match before a new one is asked for; a cancel at either step stops the
    // change with a message.
    const std::optional<QString> alt = passwortErfragen();
    if (!alt) {
        ui::messages().information(kAbgebrochen);
        return;
    }
    if (!PasswortGleich(*alt, gespeichertesPasswort())) {
        ui::messages().error(kFalschesPasswort);
        return;
    }
    ui::messages().information(QStringLiteral("Bitte geben Sie jetzt das neue Paßwort ein."));
    const std::optional<QString> neu = passwortErfragen();
    if (!neu) {
        ui::messages().information(kAbgebrochen);
        return;
    }
    // The password alone: the form's other changes wait for "Speichern".
    EinstellungSpeichern(allgemeinTabelle(), QStringLiteral("MitHeader"), *neu);
    ui::messages().information(QStringLiteral("Neues Paßwort gespeichert."));
}

void TEinstellungenFormular::SpeedBtnDesignerMonatsuebersichtClick()
{
    // Makes sure the late pages exist before the combo box is read.
    SeitenAufbauen();
    // DesignerNummer gives no number for a text it does not know, and then no designer opens.
    if (const std::optional<int> nummer = DesignerNummer(ComboBoxDesigner->currentText()))
        reportDienste().DesignReport(*nummer);
}

void TEinstellungenFormular::PageCtrlEinstellungenChange()
{
    // Built first because the focus targets and grids used below belong to the late pages.
    SeitenAufbauen();
    TBitBtnSpeichern->setEnabled(true);
    ui::TabSheet *seite = PageCtrlEinstellungen->activePage();
    // On the designer page the report catalogue borrows the scratch tables, so the form releases
    // and resets them; settings cannot be saved from this page.
    if (seite == TabDesigner) {
        try {
            DataModule1->TTblVar.Close();
        } catch (const std::exception &e) {
            Verschluckt(Q_FUNC_INFO, e);
        }
        HilfstabellenZuruecksetzen();
        TBitBtnSpeichern->setEnabled(false);
        ComboBoxDesigner->setFocus();
    } else if (seite == TabDatenbank) {
        TBitBtnSpeichern->setEnabled(false);
        try {
            // The usage checks of the lookup deletes need the vehicle master open in the scratch
            // table; if it fails to open, the scratch tables are reset and a later delete opens it
            // again.
            fahrzeugeOeffnen(DataModule1->TTblVar);
        } catch (const std::exception &e) {
            Verschluckt(Q_FUNC_INFO, e);
            HilfstabellenZuruecksetzen();
        }
        DBGridGruppe->setFocus();
    } else {
        // Each remaining page focuses its first control, found by object name; a page not listed,
        // or a name not found, leaves the focus where it is.
        const QPair<ui::TabSheet *, const char *> fokus[] = {
            {TabFeldnamen, "DBEditHaftpflicht"},
            {TabFeldnamen2, "DBEditGruppe"},
            {TabFeldnamen3, "DBEditFreifeld1"},
            {TabFeldnamen4, "DBEditNameFreifeld1"},
            {TabAllgemeineVorgaben, "DBCheckBoxSchreibschutz"},
            {TabTerminVorgaben, "DBCheckBoxTermine"},
            {TabSicherheit, "TBtnNeuesPasswort"}};
        for (const auto &[s, name] : fokus)
            if (s == seite)
                if (auto *w = findChild<QWidget *>(QString::fromLatin1(name)))
                    w->setFocus();
    }
}

// Groups and cost centres are asked about under the user's name for them.
TEinstellungenFormular::Nachschlag TEinstellungenFormular::benannterNachschlag(dbe::TTable &tabelle,
                                                                               const QString &feld,
                                                                               const QString &fahrzeugFeld,
                                                                               const QString &name)
{
    // The user's caption for the field fills both questions, e.g. a caption "Abteilung" gives
    // "Möchten Sie diese Abteilung wirklich in der Nachschlagetabelle löschen".
    const QString bezeichnung = FeldBezeichnungen[name];
    return {tabelle, feld, fahrzeugFeld,
            QStringLiteral("Möchten Sie diese ") + bezeichnung +
                QStringLiteral(" wirklich in der Nachschlagetabelle löschen"),
            QStringLiteral("Die markierte ") + bezeichnung +
                QStringLiteral(" ist mindestens einem Fahrzeug zugeordnet - möchten Sie sie trotzdem in der "
                               "Nachschlagetabelle löschen")};
}

void TEinstellungenFormular::nachschlagLoeschen(const Nachschlag &n)
{
    if (!ui::messages().question(n.frage))
        return;
    ui::HourglassScope sanduhr;
    // The text of the current lookup record, compared with the text the vehicles hold in their own
    // field.
    const QString text = n.tabelle.FieldByName(n.feld)->AsString();
    dbe::TTable &var = DataModule1->TTblVar;
    // Closed after a reset or when the form reopened on this page.
    if (!var.Active())
        fahrzeugeOeffnen(var);
    // A value used by at least one vehicle needs a second yes; an unused one is deleted after the
    // first.
    if (NachschlagVerwendet(var, n.fahrzeugFeld, text) && !ui::messages().question(n.frageVerwendet))
        return;
    // Deletes the lookup table's current record.
    n.tabelle.Delete();
}

void TEinstellungenFormular::BitBtnGruppeLoeschenClick()
{
    nachschlagLoeschen(benannterNachschlag(DataModule1->TTblGruppe, QStringLiteral("Gruppe"),
                                           QStringLiteral("Gruppe"), QStringLiteral("NameGruppe")));
}

void TEinstellungenFormular::BitBtnKostenstelleLoeschenClick()
{
    nachschlagLoeschen(benannterNachschlag(DataModule1->TTblStandort, QStringLiteral("Standort"),
                                           QStringLiteral("Kostenstelle"),
                                           QStringLiteral("NameKostenstelle")));
}

void TEinstellungenFormular::BitBtnLeasinggesellschaftLoeschenClick()
{
    nachschlagLoeschen(
        {DataModule1->TblLeasinggesellschaft, QStringLiteral("Name1"), QStringLiteral("NameLeasingges"),
         QStringLiteral("Möchten Sie diese Leasinggesellschaft wirklich in der Nachschlagetabelle löschen"),
         QStringLiteral("Die markierte Leasinggesellschaft ist mindestens einem Fahrzeug zugeordnet - "
                        "möchten Sie sie trotzdem in der Nachschlagetabelle löschen")});
}

void TEinstellungenFormular::BitBtnReifentypLoeschenClick()
{
    // Tyre types get no usage check, only this one question.
    if (!ui::messages().question(
            QStringLiteral("Möchten Sie diesen Reifentyp wirklich in der Nachschlagetabelle löschen")))
        return;
    ui::HourglassScope sanduhr;
    DataModule1->TTblReifentyp.Delete();
}

void TEinstellungenFormular::BtnTabAnsichtResetClick()
{
    if (ui::messages().question(QStringLiteral(
            "Möchten Sie die Änderungen an den tabellarischen Ansichten (Sortierung) zurücksetzen"))) {
        // The sorting positions live in Feldpos.db of the workstation alias, opened in the second
        // scratch table and emptied there.
        dbe::TTable &positionen = DataModule1->TTblVar1;
        bool geleert = false;
        try {
            positionen.Close();
            positionen.SetDatabaseName(kAliasFuhrparkPriv);
            positionen.SetTableName(QStringLiteral("Feldpos.db"));
            geleert = TabelleLeeren(positionen);
        } catch (const std::exception &e) {
            Verschluckt(Q_FUNC_INFO, e);
        }
        // The flag is raised only when the table was emptied; any failure, thrown or returned as
        // false, shows the same error.
        if (geleert)
            SpaltenpositionenZurueckgesetzt = true;
        else
            ui::messages().error(QStringLiteral("Fehler beim Löschen der Feldpositions-Tabelle"));
    }
    // Runs whether or not the user agreed, releasing the scratch table used above.
    HilfstabellenZuruecksetzen();
}

void TEinstellungenFormular::DBChkBoxTerminverwaltungZeigenClick()
{
    // The appointment manager cannot be hidden while it is set to open at every start; the box is
    // ticked again, its field included.
    if (!DBChkBoxTerminverwaltungZeigen->isChecked() && termineBeimStart()) {
        ui::messages().warning(kTerminverwaltungNichtAbschalten);
        ankreuzen(DBChkBoxTerminverwaltungZeigen, true);
    }
}

void TEinstellungenFormular::DBCheckBoxTermineClick()
{
    // Opening the appointments at start needs the appointment manager shown; otherwise the start
    // option is unticked again.
    if (!DBChkBoxTerminverwaltungZeigen->isChecked() && DBCheckBoxTermine->isChecked()) {
        ui::messages().warning(kTermineBeiStartNichtEinschalten);
        ankreuzen(DBCheckBoxTermine, false);
    }
}

} // namespace fleet
