// The settings form over a real data module and main window in a fresh home:
// what the stored settings do at start, the colours, and the form's commands.
#include <deque>
#include <memory>
#include <optional>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include "AufzeichnendeDienste.h"
#include "daten/Aliase.h"
#include "daten/DataModule1.h"
#include "daten/DataModuleFahrer.h"
#include "daten/Einstellungswerte.h"
#include "daten/schema/Katalog.h"
#include "dbe/Errors.h"
#include "dbe/Table.h"
#include "dienste/Formularzugriff.h"
#include "formulare/EinstellungenFormular.h"
#include "formulare/FahrerStammdatenFormular.h"
#include "formulare/HauptFormular.h"
#include "formulare/HauptNavigation.h"
#include "formulare/Passwort.h"
#include "kern_umgebung.h"
#include "regeln/DispoRegeln.h"
#include "regeln/EinstellungsBefehle.h"
#include "regeln/FeldBezeichnungen.h"
#include "regeln/ProgrammFarben.h"
#include "regeln/Seitenwechsel.h"
#include "regeln/StartEinstellungen.h"
#include "ui/Application.h"
#include "ui/Colors.h"
#include "ui/DBCheckBox.h"
#include "ui/DBEdit.h"
#include "ui/DBGrid.h"
#include "ui/DBRadioGroup.h"
#include "ui/Hourglass.h"
#include "ui/PageControl.h"
#include "ui/StartUp.h"
#include "ui/testing/FakeServices.h"
#include "ui/testing/ScriptedMessages.h"

using fleet::TEinstellungenFormular;
using ui::testing::ScriptedMessages;

namespace {

using kerntest::Werte;

// Opens its own table on the alias each call and returns the field from the record it stands on
// after Open, so it shows what the store holds and not edits still pending in the data module's
// tables; the unsaved-highlight and unsaved-choice tests rely on that difference.
QVariant lesen(dbe::TSession &s, const QString &alias, const QString &tabelle, const QString &feld)
{
    dbe::TTable t(&s);
    t.SetDatabaseName(alias);
    t.SetTableName(tabelle);
    t.Open();
    return t.FieldByName(feld)->Value();
}

// Answers the password dialogs the form opens, in order: a text types it and
// confirms, none cancels.
class PasswortEingaben : public QObject {
public:
    // Polls every 5 ms from construction on: the form's click opens the dialog modally and blocks
    // in its event loop, and the timer ticks inside that loop, which is how an answer reaches a
    // dialog the test itself cannot return to.
    explicit PasswortEingaben(std::initializer_list<std::optional<QString>> antworten) : antworten_(antworten)
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { pruefen(); });
        timer_.start();
    }
    // Tests check this after the click: an answer left over means a password dialog the test
    // expected never came.
    bool alleGegeben() const { return antworten_.empty(); }

private:
    // Acts only on a visible password dialog while answers remain; the timer stops while it works
    // because qWaitForWindowActive spins the event loop, and a tick there could take a second
    // answer for the same dialog.
    void pruefen()
    {
        auto *dlg = dynamic_cast<fleet::TPasswordDlg *>(QApplication::activeModalWidget());
        if (!dlg || antworten_.empty() || !dlg->isVisible())
            return;
        timer_.stop();
        (void)QTest::qWaitForWindowActive(dlg);
        // Copied out before pop_front, which destroys the front element.
        const std::optional<QString> a = antworten_.front();
        antworten_.pop_front();
        if (a) {
            QTest::keyClicks(dlg->Password, *a);
            dlg->OKBtn->click();
        } else {
            dlg->CancelBtn->click();
        }
        // Restarted for the next dialog of the same command, e.g. the new password after the old
        // one.
        timer_.start();
    }
    // Answers in the order the dialogs come; an empty optional clicks Cancel, a text is typed and
    // confirmed with OK.
    std::deque<std::optional<QString>> antworten_;
    QTimer timer_;
};

// A component by name; the main window's pages are made to find it.
template <class T> T *finde(QWidget *w, const char *name)
{
    // Returns nullptr when the name is still missing after the pages are completed, so callers
    // that dereference the result expect the component to exist.
    T *k = w->findChild<T *>(QString::fromLatin1(name));
    if (!k && fleet::FormularVervollstaendigen(w))
        k = w->findChild<T *>(QString::fromLatin1(name));
    return k;
}

// The palette colour of the widget's own background role, the colour the tests compare with stored
// and default colours.
QColor hintergrund(QWidget *w)
{
    return w->palette().color(w->backgroundRole());
}

} // namespace

// Each slot runs on a fresh environment from init; a test writes settings with allgemein or
// arbeitsplatz first and then calls starten, because the start reads them once.
class EinstellungenFormularTest : public QObject {
    Q_OBJECT

    std::unique_ptr<kerntest::Umgebung> umgebung;
    // Also published through the global DataModule1 pointer in starten; beenden clears both so no
    // global points at a destroyed module.
    std::unique_ptr<fleet::TDataModule1> dm;
    std::unique_ptr<fleet::THauptFormular> fenster;
    std::unique_ptr<TEinstellungenFormular> form;

    dbe::TSession &session() { return umgebung->session(); }
    // Writes values into the Kfzsyste.DB record on the mandant alias; must come before starten to
    // have any effect on the start.
    void allgemein(const Werte &w)
    {
        kerntest::satzSetzen(session(), fleet::kAliasFuhrpkMand, "Kfzsyste.DB", w);
    }
    // Writes values into the workstation record Kfzsyspr.DB on the private alias, likewise before
    // starten.
    void arbeitsplatz(const Werte &w)
    {
        kerntest::satzSetzen(session(), fleet::kAliasFuhrparkPriv, "Kfzsyspr.DB", w);
    }

    // Order matters: the data module exists and is published before the main window and the
    // settings form are built, since building the settings form runs the start steps that read the
    // settings and set the globals checked right after starten.
    void starten()
    {
        dm = std::make_unique<fleet::TDataModule1>(&session());
        fleet::DataModule1 = dm.get();
        fenster = std::make_unique<fleet::THauptFormular>();
        form = std::make_unique<TEinstellungenFormular>();
    }
    // Tears down in reverse order of starten and also clears the form's global pointer; it is
    // harmless when nothing was started, as cleanup calls it after every test.
    void beenden()
    {
        form.reset();
        fleet::EinstellungenFormular = nullptr;
        fenster.reset();
        dm.reset();
        fleet::DataModule1 = nullptr;
    }
    QWidget *haupt(const char *name) const { return finde<QWidget>(fenster.get(), name); }
    // Changes the page through the tab bar, as a click would, so the form's page-change handling
    // runs (the save button and the scratch table follow it).
    void seiteWaehlen(ui::TabSheet *seite)
    {
        form->PageCtrlEinstellungen->tabBar()->setCurrentIndex(form->PageCtrlEinstellungen->indexOf(seite));
    }
    // Confirms the password dialog with no text; a failing QVERIFY here returns only from this
    // helper, so the calling test carries on.
    void entsperren()
    {
        PasswortEingaben eingaben{QString()};
        form->TBtnPassword->click();
        QVERIFY(form->PanRechte->isEnabled());
    }

private slots:
    // Every global the start steps set is put back to a known value, so a test sees only its own
    // settings; aFailingStepLeavesTheOthersRunning relies on "unbekannt" surviving a failed step.
    void init()
    {
        umgebung = std::make_unique<kerntest::Umgebung>();
        fleet::NurLesen = false;
        fleet::TourenModus = false;
        fleet::SichtbareFreifelder = 20;
        fleet::DispoNurEigene = false;
        fleet::AktuellerArbeitsplatz = QStringLiteral("unbekannt");
        fleet::KollisionsPruefung = QLatin1Char('D');
        fleet::KollisionsAktion = QLatin1Char('W');
        fleet::SpaltenpositionenZurueckgesetzt = false;
        fleet::SpaltenVerschoben.clear();
        fleet::FarbenStandardSetzen();
    }
    // The tables use the environment's session, so the forms and the data module go before the
    // environment.
    void cleanup()
    {
        beenden();
        umgebung.reset();
    }

    void aReadOnlyCostsWorkstationStartsWithItsSettings()
    {
        // Textfeld1 "Kosten" turns off tours mode; Textfeld14 and Textfeld15 reach the two
        // collision globals; 7 visible free fields show EditFreifeld7 and hide EditFreifeld8.
        allgemein({{"Textfeld1", "Kosten"},
                   {"Textfeld14", "Z"},
                   {"Textfeld15", "V"},
                   {"AnzahlSichtbFreifelder", 7},
                   {"LeasingfelderSichtbar", false}});
        // Rights "L" makes the workstation read-only, which the checks below follow through the
        // main window and the form.
        arbeitsplatz({{"Rights", "L"},
                      {"Arbeitsplatzname", "Empfang"},
                      {"NurEigeneDispoAendern", true},
                      {"StammdatenZeigen", false},
                      {"MemoZeigen", false}});
        starten();

        QVERIFY(fleet::NurLesen);
        QVERIFY(!fleet::TourenModus);
        QCOMPARE(fleet::KollisionsPruefung, QChar('Z'));
        QCOMPARE(fleet::KollisionsAktion, QChar('V'));
        QCOMPARE(fleet::SichtbareFreifelder, 7);
        QVERIFY(fleet::DispoNurEigene);
        QCOMPARE(fleet::AktuellerArbeitsplatz, QString("Empfang"));

        // Costs mode hides the tours page although TourenZeigen is True.
        QVERIFY(!fenster->TabTouren->tabVisible());
        QVERIFY(fenster->TabStammDaten->tabVisible());
        QVERIFY(!fenster->TabStammDaten->isEnabled());
        using namespace fleet::seitenwechsel;
        // Read-only takes insert, delete and duplicate out of the navigation's allowed keys: the
        // masked value must be zero.
        QCOMPARE(fenster->Navigation().AllowKeys() & (akInsert | akDelete | akDuplicate), 0u);
        QVERIFY(!fenster->TabMemo->tabVisible());
        QVERIFY(fenster->TPanMemoLED->isHidden());
        QVERIFY(fenster->TabKosten->tabVisible());

        // With 7 free fields visible the seventh shows and the eighth and fifteenth are hidden;
        // Bevel8 stays shown.
        QVERIFY(!haupt("EditFreifeld7")->isHidden());
        QVERIFY(haupt("EditFreifeld8")->isHidden());
        QVERIFY(haupt("LblFreifeld15")->isHidden());
        QVERIFY(!haupt("Bevel8")->isHidden());
        for (const char *n :
             {"BevLeasing", "LblUeberschriftLeasing", "LblVorausEndKmStand", "EditFreifeld16"})
            QVERIFY2(haupt(n)->isHidden(), n);
        QVERIFY(!finde<QAction>(fenster.get(), "AlleLeasingfahrzeuge1")->isEnabled());

        // The settings form of a read-only workstation.
        QVERIFY(!form->DBCheckBoxSchreibschutz->isEnabled());
        // Read-only leaves only the security, fourth field-name and colour pages; the others are
        // hidden.
        for (ui::TabSheet *s :
             {form->TabTerminVorgaben, form->TabDesigner, form->TabAllgemeineVorgaben, form->TabFeldnamen,
              form->TabFeldnamen2, form->TabFeldnamen3, form->TabDatenbank})
            QVERIFY2(!s->tabVisible(), qPrintable(s->objectName()));
        for (ui::TabSheet *s : {form->TabSicherheit, form->TabFeldnamen4, form->TabFarbDialog})
            QVERIFY(s->tabVisible());
        // The first visible page, security, is the active one.
        QCOMPARE(form->PageCtrlEinstellungen->activePage(), form->TabSicherheit);
        // Builds the remaining pages so the combo, the locked rights panel and the protected
        // caption can be checked.
        form->SeitenAufbauen();
        QCOMPARE(form->ComboBoxDesigner->currentIndex(), 0);
        QVERIFY(!form->PanRechte->isEnabled());
        QCOMPARE(form->LblArbeitsplatzeinstellungen->text(),
                 QString("Arbeitsplatzeinstellungen (geschützt)"));
    }

    void aToursWorkstationShowsRevenueAndKeepsDesignStates()
    {
        // No Textfeld1 means tours mode; zero visible free fields hide even the first one while
        // the leasing block, not switched off here, stays shown.
        allgemein({{"AnzahlSichtbFreifelder", 0}, {"Textfeld2", "Einzelkosten"}});
        starten();
        QVERIFY(!fleet::NurLesen);
        QVERIFY(fleet::TourenModus);
        QCOMPARE(fleet::SichtbareFreifelder, 0);
        QVERIFY(fenster->TabTouren->tabVisible());
        QVERIFY(fenster->TabStammDaten->isEnabled());
        for (const char *n : {"PanMonatsauswertungErtrag", "PanMonatsauswertungUeberschuss", "BevLeasing"})
            QVERIFY2(!haupt(n)->isHidden(), n);
        QVERIFY(haupt("Bevel8")->isHidden());
        QVERIFY(haupt("EditFreifeld1")->isHidden());
        QVERIFY(!haupt("EditFreifeld16")->isHidden());
        QCOMPARE(haupt("RadioGrpMonatsuebersichtTabelle")->property("itemIndex").toInt(), 1);
        // Write protection can be changed and the database page shows on a workstation with full
        // rights.
        QVERIFY(form->DBCheckBoxSchreibschutz->isEnabled());
        QVERIFY(form->TabDatenbank->tabVisible());
    }

    // Every step runs on its own: a field missing from the workstation record
    // shows its error once, and the steps after it still make the workstation
    // read-only with its dispatch and collision settings.
    void aFailingStepLeavesTheOthersRunning()
    {
        // Only the collision check goes in the general record; the workstation record comes from a
        // table built below.
        allgemein({{"Textfeld14", "Z"}});
        // Copies the catalogue definition of the workstation table under a new name and drops the
        // field, so one start step finds its field missing.
        dbe::TableDef ohneName = *fleet::KatalogTabelle("Kfzsyspr.DB");
        ohneName.name = "Kfzsysp2.DB";
        ohneName.fields.removeIf([](const dbe::FieldDef &f) { return f.name == "Arbeitsplatzname"; });
        {
            dbe::TTable t(&session());
            t.SetDatabaseName(fleet::kAliasFuhrparkPriv);
            t.SetTableName("Kfzsysp2.DB");
            t.CreateTable(&ohneName);
        }
        // Every "Zeigen" flag is set true, so no page or field is hidden by a flag; only the
        // rights and dispatch settings are expected to change anything.
        Werte werte{{"Rights", "L"}, {"NurEigeneDispoAendern", true}, {"FarbenSindDefault", true}};
        for (const dbe::FieldDef &f : ohneName.fields)
            if (f.name.endsWith("Zeigen"))
                werte.append({f.name, true});
        kerntest::zeileAnfuegen(session(), fleet::kAliasFuhrparkPriv, "Kfzsysp2.DB", {"Rights"}, {"L"});
        kerntest::satzSetzen(session(), fleet::kAliasFuhrparkPriv, "Kfzsysp2.DB", werte);

        dm = std::make_unique<fleet::TDataModule1>(&session());
        fleet::DataModule1 = dm.get();
        // The data module is switched to the reduced table before the window and the form exist,
        // because the form's start steps read it when the form is built.
        dm->TTblEinstellungenPriv.Close();
        dm->TTblEinstellungenPriv.SetTableName("Kfzsysp2.DB");
        dm->TTblEinstellungenPriv.Open();
        fenster = std::make_unique<fleet::THauptFormular>();
        // Created after the main window, so it counts only the messages of the form's start:
        // exactly one, naming the missing field.
        kerntest::MeldungsRekorder meldungen;
        form = std::make_unique<TEinstellungenFormular>();
        QCOMPARE(meldungen.texte.size(), 1);
        QVERIFY2(meldungen.texte[0].contains("Arbeitsplatzname"), qPrintable(meldungen.texte[0]));
        // The step for the missing field left the global at its init value while the later steps
        // still ran.
        QCOMPARE(fleet::AktuellerArbeitsplatz, QString("unbekannt"));
        QVERIFY(fleet::NurLesen);
        QVERIFY(fleet::DispoNurEigene);
        QCOMPARE(fleet::KollisionsPruefung, QChar('Z'));
        QVERIFY(!form->TabDesigner->tabVisible());
    }

    void theAppointmentListShowsOnceBeforeTheMainWindow()
    {
        allgemein({{"Boolfeld1", true}});
        arbeitsplatz({{"TerminverwaltungZeigen", false}});
        // Records the calls the start makes to the appointment services instead of opening a list.
        fleet::testing::AufzeichnendeTerminDienste termine;
        starten();
        // The list is requested exactly once during the start, and the main window is not yet
        // visible at that point.
        QCOMPARE(termine.aufrufe, QStringList{"TerminListeModalZeigen"});
        QVERIFY(!fenster->isVisible());
        // Without the flag the list does not come.
        beenden();
        allgemein({{"Boolfeld1", false}});
        termine.aufrufe.clear();
        starten();
        QVERIFY(termine.aufrufe.isEmpty());
    }

    void displayLabelsFollowTheUsersNames()
    {
        // NameTourenBemerkung1 names the field Bemerkungen, NameFreifeld5 names Freifeld51,
        // NameFahrgestellnr names Freifeld5 and NameFreifeld100 names Freifeld10, as the checks
        // below show.
        allgemein({{"NameFreifeld3", QString()},
                   {"NameTourenBemerkung2", QString()},
                   {"NameTourenBemerkung1", "Kunde"},
                   {"NameFreifeld5", "Tankkarte"},
                   {"NameFahrgestellnr", "Fahrzeug-Ident-Nr."},
                   {"NameFreifeld100", "Zehn"},
                   {"NameGruppe", "Abteilung"}});
        dm = std::make_unique<fleet::TDataModule1>(&session());
        fleet::DataModule1 = dm.get();
        // A label set beforehand proves that an empty caption replaces it with the field's name
        // instead of leaving it.
        dm->TTblMain.FieldByName("Freifeld3")->SetDisplayLabel("alt");
        // Kept from before the form so it can be shown that an empty tour caption leaves this
        // label as it was, unlike Freifeld3.
        const QString bemerkung2 = dm->TTblTouren.FieldByName("Bemerkung2")->DisplayLabel();
        fenster = std::make_unique<fleet::THauptFormular>();
        form = std::make_unique<TEinstellungenFormular>();

        // An empty caption leaves no label of its own: the field's name shows.
        QCOMPARE(dm->TTblMain.FieldByName("Freifeld3")->DisplayLabel(), QString("Freifeld3"));
        QCOMPARE(dm->TTblTouren.FieldByName("Bemerkung2")->DisplayLabel(), bemerkung2);
        QCOMPARE(dm->TTblTouren.FieldByName("Bemerkungen")->DisplayLabel(), QString("Kunde"));
        QCOMPARE(dm->TTblMain.FieldByName("Freifeld51")->DisplayLabel(), QString("Tankkarte"));
        QCOMPARE(dm->TTblMain.FieldByName("Freifeld5")->DisplayLabel(), QString("Fahrzeug-Ident-Nr."));
        QCOMPARE(dm->TTblMain.FieldByName("Freifeld10")->DisplayLabel(), QString("Zehn"));
        QCOMPARE(dm->TTblMain.FieldByName("Gruppe")->DisplayLabel(), QString("Abteilung"));
        // Appointments take the caption of their label on the main window.
        for (const auto &[label, feld] : {std::pair{"LblInspektionTermin", "KfzInspektTermin"},
                                          std::pair{"LblFreierTermin14", "FreierTermin14"}}) {
            const QString text = haupt(label)->property("text").toString();
            QVERIFY(!text.isEmpty());
            QCOMPARE(dm->TTblMain.FieldByName(feld)->DisplayLabel(), text);
        }
        // Free field 5 shows Freifeld51, the chassis number Freifeld5.
        QCOMPARE(haupt("EditFreifeld5")->property("dataField").toString(), QString("Freifeld51"));
        QCOMPARE(haupt("EditFahrgestellnummer")->property("dataField").toString(), QString("Freifeld5"));
        // The lookup page, built later, shows the titles of the start.
        const fleet::TFeldBezeichnungen beimStart = fleet::FeldBezeichnungen;
        fleet::FeldBezeichnungen.setzen("NameGruppe", "später");
        form->SeitenAufbauen();
        fleet::FeldBezeichnungen = beimStart;
        QCOMPARE(form->LblNachschlagetabGruppe->text(), QString("Nachschlagetabelle \"Abteilung\""));
        // The names are cut to the 20 characters they use.
        QCOMPARE(form->LblNachschlagetabKostenstelle->text(),
                 QString("Nachschlagetabelle \"Kostenstelle/Standor\""));
    }

    void storedColoursAndHighlightsReachTheMainWindow()
    {
        // FarbenSindDefault false makes the stored colours apply; the highlight colour reaches
        // only fields whose highlight flag is set.
        arbeitsplatz({{"FarbenSindDefault", false},
                      {"FarbeKopfzeilePanel", int(ui::color::Teal)},
                      {"FarbeStammdatenFeld", int(ui::color::Yellow)},
                      {"FarbeStammdatenMarkiert", int(ui::color::Lime)}});
        // The kilometre field is highlighted, so it gets Lime, while the plain field EditKfzNr
        // gets the field colour Yellow.
        allgemein({{"KmStandMarkiert", true}});
        starten();
        QCOMPARE(hintergrund(fenster->PanKopfzeile), ui::toQColor(ui::color::Teal));
        QCOMPARE(hintergrund(haupt("EditKfzKmStand")), ui::toQColor(ui::color::Lime));
        QCOMPARE(hintergrund(haupt("EditKfzNr")), ui::toQColor(ui::color::Yellow));
        form->SeitenAufbauen();
        // The form's preview of a highlighted field shows the stored highlight colour once its
        // page is built.
        QCOMPARE(hintergrund(form->EditFarbdialogFeldMarkiert), ui::toQColor(ui::color::Lime));

        // Blank colour fields give the defaults, not black.
        beenden();
        // Every colour field is cleared through FarbFeld over all kAnzahlFarben colours; the
        // result counts as the default set and gives Window and Silver.
        Werte leer{{"FarbenSindDefault", false}};
        for (int i = 0; i < fleet::kAnzahlFarben; ++i)
            leer.append({fleet::FarbFeld(static_cast<fleet::Farbe>(i)), QVariant()});
        arbeitsplatz(leer);
        starten();
        QVERIFY(fleet::FarbenSindStandard());
        QCOMPARE(hintergrund(haupt("EditKfzNr")), ui::toQColor(ui::color::Window));
        QCOMPARE(hintergrund(fenster->PanKopfzeile), ui::toQColor(ui::color::Silver));
    }

    void resetShowsDefaultsAndSavingStoresWhatWasChosen()
    {
        arbeitsplatz({{"FarbenSindDefault", false},
                      {"FarbeKopfzeilePanel", int(ui::color::Teal)},
                      {"FarbeStammdatenFeld", int(ui::color::Yellow)}});
        starten();
        form->SeitenAufbauen();
        ScriptedMessages meldungen;
        // Answered yes, so the reset goes ahead; with no the colours would stay.
        meldungen.expectQuestion(
            "Möchten Sie die Programm-Farben wieder auf die ursprünglichen Farben zurücksetzen", true);
        form->BtnFarbdialogReset->click();
        // The reset applies the defaults to the main window at once.
        QCOMPARE(hintergrund(fenster->PanKopfzeile), ui::toQColor(ui::color::Silver));
        QCOMPARE(hintergrund(haupt("EditKfzNr")), ui::toQColor(ui::color::Window));
        // The preview keeps what it showed; the next button starts from there.
        QCOMPARE(hintergrund(form->PanFarbdialogKopfzeile), ui::toQColor(ui::color::Teal));
        ui::testing::FakeDialogs dialoge;
        dialoge.answerColor(QColor(Qt::red));
        finde<QPushButton>(form.get(), "BtnFahrzeugStammdatenHintergrundFeldFarbe")->click();
        // The colour dialog is offered the field colour stored before the reset, Yellow, not the
        // default the main window now shows.
        QCOMPARE(dialoge.colorRequests, QList<QColor>{ui::toQColor(ui::color::Yellow)});
        QCOMPARE(hintergrund(form->EditFarbdialogKfzNr), QColor(Qt::red));
        // The chosen colour reaches the preview only; the main window gets it when the form is
        // closed with OK.
        QCOMPARE(hintergrund(haupt("EditKfzNr")), ui::toQColor(ui::color::Window)); // not before closing

        meldungen.expectInformation(
            "Einstellungen gespeichert - bitte beenden Sie das Programm und starten es "
            "erneut, damit die neuen Einstellungen wirksam werden.");
        form->TBitBtnSpeichern->click();
        // Reads from the store each time, so it shows what saving wrote.
        const auto gespeichert = [this](const char *feld) {
            return lesen(session(), fleet::kAliasFuhrparkPriv, "Kfzsyspr.DB", feld);
        };
        // After the reset only the field colour was changed, so the header panel is stored as
        // Silver, the field as the ui colour Red matching Qt::red, and an untouched field keeps
        // its default BtnHighlight.
        QCOMPARE(gespeichert("FarbeKopfzeilePanel").toInt(), int(ui::color::Silver));
        QCOMPARE(gespeichert("FarbeStammdatenFeld").toInt(), int(ui::color::Red));
        QCOMPARE(gespeichert("FarbeKopfzeileFeldHinterg").toInt(), int(ui::color::BtnHighlight));
        // One colour differs from the defaults, so the set is not stored as default.
        QCOMPARE(gespeichert("FarbenSindDefault").toBool(), false);
        form->done(ui::mrOk);
        QCOMPARE(hintergrund(haupt("EditKfzNr")), QColor(Qt::red));

        // Back to the defaults: stored as default.
        meldungen.expectQuestion(
            "Möchten Sie die Programm-Farben wieder auf die ursprünglichen Farben zurücksetzen", true);
        // A second reset and save bring every colour back to its default, which the flag then
        // records.
        form->BtnFarbdialogReset->click();
        meldungen.expectInformation(
            "Einstellungen gespeichert - bitte beenden Sie das Programm und starten es "
            "erneut, damit die neuen Einstellungen wirksam werden.");
        form->TBitBtnSpeichern->click();
        QCOMPARE(gespeichert("FarbenSindDefault").toBool(), true);
        QVERIFY(meldungen.verifyDone());
    }

    void anUnsavedHighlightHoldsAfterClosing()
    {
        starten();
        seiteWaehlen(form->TabFeldnamen2);
        // The highlight box lives on the second field-name page, so that page is selected before
        // finde completes it.
        auto *box = finde<ui::DBCheckBox>(form.get(), "DBChkBoxKennzeichenMarkiert");
        box->click();
        QVERIFY(box->isChecked());
        // Closed with OK but not saved: the main window takes the highlight colour, Aqua, while
        // the stored flag stays false.
        form->done(ui::mrOk);
        QCOMPARE(hintergrund(haupt("EditKfzNr")), ui::toQColor(ui::color::Aqua));
        QCOMPARE(lesen(session(), fleet::kAliasFuhrpkMand, "Kfzsyste.DB", "KennzeichenMarkiert").toBool(),
                 false);
        // Closing the form leaves the scratch table closed.
        QVERIFY(!dm->TTblVar.Active());
    }

    // A choice left unsaved (the kilometres from the costs) is not stored by
    // the commands that store a setting of their own on the same row: the
    // driver form's warning time, a new password. "Speichern" later stores
    // the choice and keeps what they stored.
    void anUnsavedChoiceIsStoredOnlyBySaving()
    {
        // MitHeader holds the password compared by the password commands; Textfeld1 "Touren" is
        // the choice changed below.
        allgemein({{"Textfeld1", "Touren"}, {"MitHeader", "alt"}});
        starten();
        const auto gespeichert = [this](const char *feld) {
            return lesen(session(), fleet::kAliasFuhrpkMand, "Kfzsyste.DB", feld);
        };
        seiteWaehlen(form->TabAllgemeineVorgaben);
        // The second button of the kilometre group; after saving, the stored Textfeld1 reads
        // "Kosten".
        finde<ui::DBRadioGroup>(form.get(), "DBRadioGrpKmBerechnung")->button(1)->click();
        // Closes without saving, so the choice remains only in the form.
        form->done(ui::mrOk);

        fleet::TFahrerStammdatenFormular &fahrer = fleet::FahrerStammdatenFormularErzeugen();
        // Frees the driver form and its data module even when a QVERIFY returns from the test
        // early.
        const auto aufraeumen = qScopeGuard([] {
            fleet::FahrerStammdatenFormularFreigeben();
            fleet::DataModuleFahrerFreigeben();
        });
        fahrer.show();
        fahrer.EditVorwarnzeit->setText("45");
        // The driver form's OK stores its warning time, 45, and leaves the stored Textfeld1
        // untouched.
        fahrer.TBitBtnFahrerStammdatenOkClick();
        QVERIFY(!fahrer.isVisible());
        QCOMPARE(gespeichert("Textfeld1").toString(), QString("Touren"));
        QCOMPARE(gespeichert("Numfeld3").toInt(), 45);

        ScriptedMessages meldungen;
        meldungen.expectInformation("Bitte geben Sie zunächst das bisherige Paßwort ein.")
            .expectInformation("Bitte geben Sie jetzt das neue Paßwort ein.")
            .expectInformation("Neues Paßwort gespeichert.");
        {
            // The old password "alt" is accepted and "neu" stored; the unsaved kilometre choice is
            // still not written.
            PasswortEingaben eingaben{QString("alt"), QString("neu")};
            form->TBtnNeuesPasswort->click();
            QVERIFY(eingaben.alleGegeben());
        }
        QCOMPARE(gespeichert("MitHeader").toString(), QString("neu"));
        QCOMPARE(gespeichert("Textfeld1").toString(), QString("Touren"));

        meldungen.expectInformation(
            "Einstellungen gespeichert - bitte beenden Sie das Programm und starten es "
            "erneut, damit die neuen Einstellungen wirksam werden.");
        // Saving now writes the kilometre choice and does not overwrite the warning time or the
        // password stored in between.
        form->TBitBtnSpeichern->click();
        QVERIFY(meldungen.verifyDone());
        QCOMPARE(gespeichert("Textfeld1").toString(), QString("Kosten"));
        QCOMPARE(gespeichert("Numfeld3").toInt(), 45);
        QCOMPARE(gespeichert("MitHeader").toString(), QString("neu"));
    }

    // Start-up builds the pages its steps and other windows read; the rest
    // comes once, when the form is first shown, behind them in the tab order.
    void theOtherPagesComeWhenTheFormIsFirstShown()
    {
        starten();
        // At start only the pages the start steps and other windows read are built: even the save
        // button does not exist yet, while the three rights boxes do.
        QVERIFY(!form->SeitenAufgebaut());
        QVERIFY(!form->TBitBtnSpeichern);
        QVERIFY(!finde<QWidget>(form.get(), "DBGridGruppe"));
        QVERIFY(!finde<QWidget>(form.get(), "DBChkBoxKennzeichenMarkiert"));
        QVERIFY(!finde<QWidget>(form.get(), "DBChkBoxFarblicheInfos"));
        for (const char *n : {"DBCheckBoxSchreibschutz", "DBCheckBoxLeasing", "DBChkBoxSchreibrechte"})
            QVERIFY2(finde<QWidget>(form.get(), n), n);
        QCOMPARE(form->PageCtrlEinstellungen->pageCount(), 10);

        form->show();
        QVERIFY(form->SeitenAufgebaut());
        // Taken after the first build and compared after a second showing, so a rebuild would show
        // as more children.
        const qsizetype teile = form->findChildren<QObject *>().size();
        ui::PageControl *seiten = form->PageCtrlEinstellungen;
        // Index of the tab sheet holding a widget; the save and close buttons count as pageCount,
        // after every page; anything else, such as the tab bar, counts as -1, before the first
        // page.
        const auto seiteVon = [&](QWidget *w) {
            for (QWidget *p = w; p && p != form.get(); p = p->parentWidget())
                if (auto *s = qobject_cast<ui::TabSheet *>(p))
                    return seiten->indexOf(s);
            return w == form->TBitBtnSpeichern || w == form->BitBtnSchliessen ? seiten->pageCount() : -1;
        };
        QList<QWidget *> reihe;
        // Follows the focus chain round to the form and keeps only widgets reachable with Tab.
        for (QWidget *w = form->nextInFocusChain(); w != form.get(); w = w->nextInFocusChain())
            if (w->focusPolicy() & Qt::TabFocus)
                reihe << w;
        int vorige = -1;
        QSet<int> mitFokus;
        for (QWidget *w : reihe) {
            const int seite = seiteVon(w);
            // The page index may not drop along the chain: Tab goes through the pages in order and
            // ends at the buttons.
            QVERIFY2(seite >= vorige, qPrintable(w->objectName()));
            vorige = seite;
            mitFokus.insert(seite);
        }
        // With 10 pages the indices -1 for the tabs, 0 to 9 for the pages and 10 for the buttons
        // give 12 distinct values, so every page holds at least one Tab stop.
        QCOMPARE(mitFokus.size(), seiten->pageCount() + 2); // the tabs, every page, the buttons
        QCOMPARE(reihe.mid(reihe.size() - 2),
                 (QList<QWidget *>{form->TBitBtnSpeichern, form->BitBtnSchliessen}));
        form->hide();
        form->show();
        QCOMPARE(form->findChildren<QObject *>().size(), teile);
        form->hide();
    }

    // A lookup table that cannot be read when the form is first shown leaves
    // the form whole; its grid is bound at the next opening.
    void anUnreadableLookupTableLeavesTheFormWhole()
    {
        starten();
        // The group table gets a filter whose callback throws while unlesbar is set; filtering is
        // switched on before that so the switch itself succeeds.
        dbe::TTable &gruppen = dm->TTblGruppe;
        bool unlesbar = false;
        gruppen.OnFilterRecord = [&](dbe::TDataSet &, bool &accept) {
            if (unlesbar)
                throw std::runtime_error("Tabelle gesperrt");
            accept = true;
        };
        gruppen.SetFiltered(true);
        unlesbar = true;
        // Another workstation's new group: the count must be read again.
        kerntest::zeileAnfuegen(session(), fleet::kAliasFuhrpark, "KfzGruppe.db", {"Gruppe"},
                                {"Transporter"});
        // The exception leaves show, yet the pages are built and all listed parts exist; only the
        // binding stopped, leaving the tyre grid without a source.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, form->show());
        QVERIFY(form->SeitenAufgebaut());
        for (const QObject *teil :
             {static_cast<QObject *>(form->TBitBtnSpeichern), static_cast<QObject *>(form->BitBtnSchliessen),
              static_cast<QObject *>(form->DBGridGruppe), static_cast<QObject *>(form->DBGridReifentyp),
              static_cast<QObject *>(form->BtnTabAnsichtReset),
              static_cast<QObject *>(form->BtnFarbdialogReset),
              static_cast<QObject *>(form->ComboBoxDesigner)})
            QVERIFY(teil);
        QCOMPARE(form->DBGridReifentyp->dataSource(), nullptr);

        unlesbar = false;
        // With the table readable again, the next showing binds both grids to the data module's
        // sources.
        form->show();
        QCOMPARE(form->DBGridGruppe->dataSource(), &dm->DataSrcGruppe);
        QCOMPARE(form->DBGridReifentyp->dataSource(), &dm->DataSrcReifentyp);
        form->hide();
        // Removes the throwing filter so later use of the table in this test does not fail.
        gruppen.OnFilterRecord = nullptr;
        gruppen.SetFiltered(false);
    }

    // Until their page is built the highlight flags are read as their boxes
    // will show them: the rule agrees with a box over the same field.
    void aFlagReadsAsItsBoxWillShowIt()
    {
        starten();
        dbe::TDataSource &quelle = dm->TDataSrcEinstellungenPriv;
        dbe::TTable &t = dm->TTblEinstellungenPriv;
        struct Fall {
            const char *feld, *angekreuzt;
            QVariant wert;
            bool erwartet;
        };
        // Each case is a field, the box's checked value, the value stored and the expected result:
        // "s" matches "S", a checked value "X;S" matches either of its parts, null or empty never
        // matches, and a missing field reads unchecked.
        const Fall faelle[] = {
            {"Rights", "S", "S", true},
            {"Rights", "S", "s", true},
            {"Rights", "X;S", "S", true},
            {"Rights", "S", "L", false},
            {"Rights", "S", "", false},
            {"Rights", "S", QVariant(), false},
            {"StammdatenZeigen", "Wahr", true, true},
            {"StammdatenZeigen", "Wahr", false, false},
            {"StammdatenZeigen", "Wahr", QVariant(), false},
            {"Fehlt", "Wahr", QVariant(), false},
        };
        // Values are set in an edit that is cancelled afterwards, so nothing is stored.
        t.Edit();
        for (const Fall &f : faelle) {
            const QString feld = QString::fromLatin1(f.feld);
            // FindField gives nullptr for the missing field "Fehlt"; the case then checks box and
            // rule over a field that does not exist.
            if (dbe::TField *feldObjekt = t.FindField(feld)) {
                if (f.wert.isValid())
                    feldObjekt->SetValue(f.wert);
                else
                    feldObjekt->Clear();
            }
            // A new box for each case, bound to the same data source as the rule reads.
            ui::DBCheckBox box;
            box.setValueChecked(QString::fromLatin1(f.angekreuzt));
            box.setDataSource(&quelle);
            box.setDataField(feld);
            const QString fall = feld + " = " + f.wert.toString();
            QVERIFY2(box.isChecked() == f.erwartet, qPrintable(fall));
            // The rule must agree with the box in every case.
            QVERIFY2(fleet::starteinstellungen::KreuzGesetzt(quelle, feld,
                                                             QString::fromLatin1(f.angekreuzt)) == f.erwartet,
                     qPrintable(fall));
        }
        t.Cancel();
        t.Close();
        // With the table closed the rule reads unchecked even for the value "L".
        QVERIFY(!fleet::starteinstellungen::KreuzGesetzt(quelle, "Rights", "L"));
    }

    void fieldVisibilityFollowsTheFlagsBothWays()
    {
        starten();
        QVERIFY(!haupt("EditTUEVTermin")->isHidden());
        // Both records are edited without posting: the two show-methods read the pending values.
        dm->TTblEinstellungenPriv.Edit();
        dm->TTblEinstellungenPriv.FieldByName("TUEVTerminZeigen")->SetAsBoolean(false);
        dm->TTblEinstellungenAllgem.Edit();
        dm->TTblEinstellungenAllgem.FieldByName("MarkeSichtbar")->SetAsBoolean(false);
        form->TerminFelderZeigen();
        form->StammdatenFelderZeigen();
        for (const char *n :
             {"EditTUEVTermin", "LblTUEVTermin", "Lbl2TUEVTermin", "EditKfzMarke", "LblMarke"})
            QVERIFY2(haupt(n)->isHidden(), n);
        // Only the switched-off appointment hides; the ASU appointment beside it stays.
        QVERIFY(!haupt("EditASUTermin")->isHidden());
        // Switching the flags back on shows the edit fields and their labels again.
        dm->TTblEinstellungenPriv.FieldByName("TUEVTerminZeigen")->SetAsBoolean(true);
        dm->TTblEinstellungenAllgem.FieldByName("MarkeSichtbar")->SetAsBoolean(true);
        form->TerminFelderZeigen();
        form->StammdatenFelderZeigen();
        for (const char *n : {"EditTUEVTermin", "Lbl2TUEVTermin", "EditKfzMarke"})
            QVERIFY2(!haupt(n)->isHidden(), n);
    }

    void thePasswordUnlocksTheWorkstationSettings_data()
    {
        QTest::addColumn<QString>("gespeichert");
        QTest::addColumn<QString>("eingabe");
        QTest::addColumn<bool>("frei");
        // The comparison ignores case for "geheim" against "GEHEIM" but not for "ä" against "Ä";
        // two empty passwords match.
        QTest::newRow("andere Schreibweise") << "geheim"
                                             << "GEHEIM" << true;
        QTest::newRow("Umlaut") << "ä"
                                << "Ä" << false;
        QTest::newRow("beide leer") << ""
                                    << "" << true;
        QTest::newRow("falsch") << "geheim"
                                << "geheim2" << false;
    }
    void thePasswordUnlocksTheWorkstationSettings()
    {
        QFETCH(QString, gespeichert);
        QFETCH(QString, eingabe);
        QFETCH(bool, frei);
        allgemein({{"MitHeader", gespeichert}});
        starten();
        ScriptedMessages meldungen;
        // A wrong password must give exactly this error; a right one gives no message.
        if (!frei)
            meldungen.expectError("Falsches Paßwort");
        {
            PasswortEingaben eingaben{eingabe};
            form->TBtnPassword->click();
            QVERIFY(eingaben.alleGegeben());
        }
        // The panel's state and the caption follow the outcome; unlocked, the caption is red.
        QCOMPARE(form->PanRechte->isEnabled(), frei);
        QCOMPARE(form->LblArbeitsplatzeinstellungen->text(),
                 frei ? QString("Arbeitsplatzeinstellungen (änderbar)")
                      : QString("Arbeitsplatzeinstellungen (geschützt)"));
        if (frei) {
            QCOMPARE(form->LblArbeitsplatzeinstellungen->palette().color(QPalette::WindowText),
                     QColor(Qt::red));
            form->TBtnPassword->click(); // locks again without asking
            QVERIFY(!form->PanRechte->isEnabled());
        }
        // Cancel changes nothing.
        {
            // Cancelling the dialog leaves the panel locked and shows no message.
            PasswortEingaben eingaben{std::nullopt};
            form->TBtnPassword->click();
        }
        QVERIFY(!form->PanRechte->isEnabled());
        QVERIFY(meldungen.verifyDone());
    }

    void aNewPasswordNeedsTheOldOne()
    {
        allgemein({{"MitHeader", "alt"}});
        starten();
        const QString zuerst = "Bitte geben Sie zunächst das bisherige Paßwort ein.";
        const QString jetzt = "Bitte geben Sie jetzt das neue Paßwort ein.";
        ScriptedMessages meldungen;
        // Each call makes its own answerer, which stops its timer when it goes out of scope, so no
        // answer is left for a later dialog.
        const auto neu = [this](std::initializer_list<std::optional<QString>> antworten) {
            PasswortEingaben eingaben(antworten);
            form->TBtnNeuesPasswort->click();
            QVERIFY(eingaben.alleGegeben());
        };
        // Cancelled at the old password: the command stops with "Vorgang abgebrochen." and asks
        // nothing more.
        meldungen.expectInformation(zuerst).expectInformation("Vorgang abgebrochen.");
        neu({std::nullopt});
        // A wrong old password ends the command with an error before the new one is asked for.
        meldungen.expectInformation(zuerst).expectError("Falsches Paßwort");
        neu({QString("falsch")});
        meldungen.expectInformation(zuerst).expectInformation(jetzt).expectInformation(
            "Vorgang abgebrochen.");
        // "ALT" passes for the stored "alt", but cancelling the new password stores nothing.
        neu({QString("ALT"), std::nullopt});
        QCOMPARE(lesen(session(), fleet::kAliasFuhrpkMand, "Kfzsyste.DB", "MitHeader").toString(),
                 QString("alt"));
        meldungen.expectInformation(zuerst).expectInformation(jetzt).expectInformation(
            "Neues Paßwort gespeichert.");
        // The new password is stored as typed, with its mixed case.
        neu({QString("Alt"), QString("NeuEs")});
        QCOMPARE(lesen(session(), fleet::kAliasFuhrpkMand, "Kfzsyste.DB", "MitHeader").toString(),
                 QString("NeuEs"));
        QVERIFY(meldungen.verifyDone());
    }

    void theDesignerOpensTheChosenReport()
    {
        starten();
        form->SeitenAufbauen();
        fleet::testing::AufzeichnendeReportDienste reports;
        // 25 reports, the first "Disposition".
        QCOMPARE(form->ComboBoxDesigner->count(), 25);
        QCOMPARE(form->ComboBoxDesigner->itemText(0), QString("Disposition"));
        QStringList erwartet;
        for (int i = 0; i < form->ComboBoxDesigner->count(); ++i) {
            form->ComboBoxDesigner->setCurrentIndex(i);
            // The button opens the report whose number DesignerNummer gives for the chosen text;
            // the dereference expects every entry to have a number.
            form->SpeedBtnDesignerMonatsuebersicht->click();
            erwartet << QString("DesignReport(%1)")
                            .arg(*fleet::einstellungen::DesignerNummer(form->ComboBoxDesigner->itemText(i)));
        }
        QCOMPARE(reports.aufrufe, erwartet);
        QStringList nummern = reports.aufrufe;
        nummern.sort();
        // No number appears twice, so each entry opens a report of its own.
        QCOMPARE(nummern.removeDuplicates(), 0);
    }

    void saveIsOffOnTheDesignerAndDatabasePages()
    {
        starten();
        // Every page, each reached from an "off" page so that the button must come back on.
        const QList<ui::TabSheet *> seiten = {
            form->TabSicherheit, form->TabAllgemeineVorgaben, form->TabTerminVorgaben, form->TabDesigner,
            form->TabDatenbank,  form->TabFeldnamen,          form->TabFeldnamen2,     form->TabFeldnamen3,
            form->TabFeldnamen4, form->TabFarbDialog};
        QCOMPARE(form->PageCtrlEinstellungen->pageCount(), seiten.size());
        for (ui::TabSheet *s : seiten) {
            // Starts each round from the designer page, where saving is off, so a page that turns
            // it on must do so itself.
            seiteWaehlen(form->TabDesigner);
            QVERIFY(!form->TBitBtnSpeichern->isEnabled());
            seiteWaehlen(s);
            const bool aus = s == form->TabDesigner || s == form->TabDatenbank;
            QVERIFY2(form->TBitBtnSpeichern->isEnabled() == !aus, qPrintable(s->objectName()));
        }
        // The database page opens the scratch table on the vehicle master.
        seiteWaehlen(form->TabDatenbank);
        QVERIFY(dm->TTblVar.Active());
        QCOMPARE(dm->TTblVar.TableName(), QString("KfzStamm.db"));
    }

    void saveStoresBothRecordsOrSaysItCannot()
    {
        starten();
        seiteWaehlen(form->TabAllgemeineVorgaben);
        auto *freifelder = finde<ui::DBRadioGroup>(form.get(), "DBRadioGrpFreifelder");
        // Tenth button of the free-field group: 9 visible free fields, read back below from the
        // store.
        freifelder->button(9)->click();
        // The workstation name can only be typed with the rights panel unlocked.
        entsperren();
        auto *name = finde<QLineEdit>(form.get(), "DBEditArbeitsplatzName");
        name->setFocus();
        QTest::keyClicks(name, "Disposition 2");
        ScriptedMessages meldungen;
        // A layer error in the third post: what was posted before stays.
        dm->TTblEinstellungenPriv.BeforePost = [n = 0](dbe::TDataSet &) mutable {
            if (++n == 2)
                dbe::databaseError("Datensatz gesperrt");
        };
        meldungen.expectError("Kann Einstellungen nicht speichern.");
        form->TBitBtnSpeichern->click();
        QVERIFY(meldungen.verifyDone());
        // The general record and the first workstation post reached the store before the error.
        QCOMPARE(lesen(session(), fleet::kAliasFuhrpkMand, "Kfzsyste.DB", "AnzahlSichtbFreifelder").toInt(),
                 9);
        QCOMPARE(lesen(session(), fleet::kAliasFuhrparkPriv, "Kfzsyspr.DB", "Arbeitsplatzname").toString(),
                 QString("Disposition 2"));
        // Removes the hook and drops the failed edit before the restart.
        dm->TTblEinstellungenPriv.BeforePost = nullptr;
        dm->TTblEinstellungenPriv.Cancel();

        // The settings hold at the next start.
        beenden();
        // A new session before restarting, so the start reads the settings from the store.
        umgebung->neueSession();
        starten();
        QCOMPARE(fleet::SichtbareFreifelder, 9);
        QCOMPARE(fleet::AktuellerArbeitsplatz, QString("Disposition 2"));
        // The free-field group shows the stored value and the tenth free field is hidden.
        QCOMPARE(finde<ui::DBRadioGroup>(form.get(), "DBRadioGrpFreifelder")->itemIndex(), 9);
        QVERIFY(haupt("EditFreifeld10")->isHidden());
    }

    void deletingAGroupInUseAsksTwice()
    {
        // "K-AB 1" uses the group "Vertrieb"; "K-AB 2" uses "technik", differing from the group
        // "Technik" only in case.
        kerntest::zeileAnfuegen(session(), fleet::kAliasFuhrpark, "KfzStamm.db", {"KfzNr", "Gruppe"},
                                {"K-AB 1", "Vertrieb"});
        for (const char *g : {"Technik", "Vertrieb"})
            kerntest::zeileAnfuegen(session(), fleet::kAliasFuhrpark, "KfzGruppe.db", {"Gruppe"}, {g});
        kerntest::zeileAnfuegen(session(), fleet::kAliasFuhrpark, "KfzStamm.db", {"KfzNr", "Gruppe"},
                                {"K-AB 2", "technik"});
        starten();
        seiteWaehlen(form->TabDatenbank);
        dbe::TTable &gruppen = dm->TTblGruppe;
        const QString frage = "Möchten Sie diese Gruppe wirklich in der Nachschlagetabelle löschen";
        const QString verwendet =
            "Die markierte Gruppe ist mindestens einem Fahrzeug zugeordnet - möchten Sie sie "
            "trotzdem in der Nachschlagetabelle löschen";
        ScriptedMessages meldungen;
        // Locate with no options finds an exact match; the QVERIFY returns only from this lambda
        // if the group is missing.
        const auto gruppeWaehlen = [&gruppen](const QString &g) { QVERIFY(gruppen.Locate("Gruppe", g, {})); };

        gruppeWaehlen("Vertrieb");
        meldungen.expectQuestion(frage, false);
        // Answered no at the first question: nothing is deleted.
        form->BitBtnGruppeLoeschen->click();
        meldungen.expectQuestion(frage, true).expectQuestion(verwendet, false);
        form->BitBtnGruppeLoeschen->click();
        // Yes and then no at the in-use question still deletes nothing; the hourglass is released
        // on that path too.
        QCOMPARE(gruppen.RecordCount(), 2);
        QCOMPARE(ui::hourglassDepth(), 0);

        // A text differing only in case counts as unused: asked once.
        gruppeWaehlen("Technik");
        meldungen.expectQuestion(frage, true);
        form->BitBtnGruppeLoeschen->click();
        QCOMPARE(gruppen.RecordCount(), 1);
        QCOMPARE(ui::hourglassDepth(), 0);

        // Right after the grid order reset the scratch table is closed; the
        // delete opens the vehicle master itself.
        meldungen.expectQuestion(
            "Möchten Sie die Änderungen an den tabellarischen Ansichten (Sortierung) zurücksetzen", false);
        form->BtnTabAnsichtReset->click();
        QVERIFY(!dm->TTblVar.Active());
        gruppeWaehlen("Vertrieb");
        meldungen.expectQuestion(frage, true).expectQuestion(verwendet, true);
        // Both questions answered yes: the group goes although a vehicle uses it.
        form->BitBtnGruppeLoeschen->click();
        QCOMPARE(gruppen.RecordCount(), 0);
        QCOMPARE(ui::hourglassDepth(), 0);
        // Deleting the group leaves the vehicle's stored group as it was.
        QCOMPARE(lesen(session(), fleet::kAliasFuhrpark, "KfzStamm.db", "Gruppe").toString(),
                 QString("Vertrieb"));
        QVERIFY(meldungen.verifyDone());
    }

    void theGridOrderResetEmptiesTheStoredPositions()
    {
        kerntest::zeileAnfuegen(session(), fleet::kAliasFuhrparkPriv, "FeldPos.db",
                                {"TabKz", "FeldName", "FeldPosNeu"}, {"Main", "KfzNr", 3});
        starten();
        form->SeitenAufbauen();
        const QString frage =
            "Möchten Sie die Änderungen an den tabellarischen Ansichten (Sortierung) zurücksetzen";
        ScriptedMessages meldungen;
        {
            // Another workstation holds the positions table open, so the reset cannot empty it: it
            // reports the error and leaves the reset flag false.
            kerntest::ZweiterArbeitsplatz anderer("offen", fleet::kAliasFuhrparkPriv, "FeldPos.db");
            QVERIFY(anderer.bereit());
            meldungen.expectQuestion(frage, true)
                .expectError("Fehler beim Löschen der Feldpositions-Tabelle");
            form->BtnTabAnsichtReset->click();
            QVERIFY(!fleet::SpaltenpositionenZurueckgesetzt);
            // The second scratch table is closed even after the failed reset.
            QVERIFY(!dm->TTblVar1.Active());
        }
        // With the other workstation gone the reset succeeds and the table is empty, as a separate
        // count confirms.
        meldungen.expectQuestion(frage, true);
        form->BtnTabAnsichtReset->click();
        QVERIFY(fleet::SpaltenpositionenZurueckgesetzt);
        QVERIFY(!dm->TTblVar1.Active());
        QCOMPARE(kerntest::ZweiterArbeitsplatz::einmal("zaehlen", fleet::kAliasFuhrparkPriv, "FeldPos.db")
                     .trimmed(),
                 QString("0"));
        QVERIFY(meldungen.verifyDone());
    }

    void afterTheGridOrderResetTheScratchTablesAreFreeAndNoOrderIsStored()
    {
        kerntest::zeileAnfuegen(session(), fleet::kAliasFuhrparkPriv, "FeldPos.db",
                                {"TabKz", "FeldName", "FeldPosNeu"}, {"Main", "KfzNr", 3});
        starten();
        const QString frage =
            "Möchten Sie die Änderungen an den tabellarischen Ansichten (Sortierung) zurücksetzen";
        ScriptedMessages meldungen;
        // Both scratch tables in use, one of them filtered, when the reset comes;
        // on the failing path as on the good one they are free afterwards.
        auto belegen = [&] {
            seiteWaehlen(form->TabSicherheit);
            seiteWaehlen(form->TabDatenbank);
            QVERIFY(dm->TTblVar.Active());
            dm->TTblVar.SetFilter("KfzNr = 'X'");
            dm->TTblVar.SetFiltered(true);
            dm->TTblVar1.SetDatabaseName(fleet::kAliasFuhrpark);
            dm->TTblVar1.SetTableName("KfzTerminInfo.db");
            dm->TTblVar1.Open();
        };
        // Free means closed, unfiltered, with no filter text, and pointing at the general alias
        // again.
        auto frei = [&](dbe::TTable &t) {
            QVERIFY(!t.Active());
            QVERIFY(!t.Filtered());
            QCOMPARE(t.Filter(), QString());
            QCOMPARE(t.DatabaseName(), fleet::kAliasFuhrpark);
        };
        {
            kerntest::ZweiterArbeitsplatz anderer("offen", fleet::kAliasFuhrparkPriv, "FeldPos.db");
            QVERIFY(anderer.bereit());
            belegen();
            meldungen.expectQuestion(frage, true)
                .expectError("Fehler beim Löschen der Feldpositions-Tabelle");
            form->BtnTabAnsichtReset->click();
            frei(dm->TTblVar);
            frei(dm->TTblVar1);
        }
        belegen();
        meldungen.expectQuestion(frage, true);
        form->BtnTabAnsichtReset->click();
        frei(dm->TTblVar);
        frei(dm->TTblVar1);
        QVERIFY(meldungen.verifyDone());

        // The main window, closed with columns moved, leaves the emptied table empty.
        fleet::SpaltenVerschoben = {"Touren", "Varkost"};
        fenster->show();
        fenster->close();
        QCOMPARE(kerntest::ZweiterArbeitsplatz::einmal("zaehlen", fleet::kAliasFuhrparkPriv, "FeldPos.db")
                     .trimmed(),
                 QString("0"));
    }

    // The due list asks the form for "Farbige Terminfelder": the stored flag before the
    // appointment page is built, the box after, an unsaved change too.
    void theColouredAppointmentFieldsFollowTheStoredFlagAndThenTheBox()
    {
        // Runs the same steps with the stored flag set and unset, starting afresh each time.
        for (const bool gesetzt : {true, false}) {
            arbeitsplatz({{"Freifeld1", gesetzt}});
            starten();
            // The appointment page is not built, so its box does not exist and the answer comes
            // from the stored flag.
            QVERIFY(!form->DBChkBoxFarblicheInfos);
            QCOMPARE(form->FarbigeTerminfelder(), gesetzt);
            form->SeitenAufbauen();
            QCOMPARE(form->DBChkBoxFarblicheInfos->isChecked(), gesetzt);
            // An unsaved click on the box changes the answer at once.
            form->DBChkBoxFarblicheInfos->click();
            QCOMPARE(form->FarbigeTerminfelder(), !gesetzt);
            beenden();
        }
    }

    void theAppointmentOptionsStayConsistent()
    {
        // Boolfeld1 true shows the appointment list at every start.
        allgemein({{"Boolfeld1", true}});
        fleet::testing::AufzeichnendeTerminDienste termine;
        starten();
        // The appointment management box is in the rights panel, so the panel is unlocked first.
        entsperren();
        ScriptedMessages meldungen;
        // The appointment page is not built yet: the stored list at every start counts.
        QVERIFY(!form->DBCheckBoxTermine);
        meldungen.expectWarning(fleet::einstellungen::kTerminverwaltungNichtAbschalten);
        // While the list at every start is on, unchecking the management box is refused with a
        // warning and the field stays true.
        form->DBChkBoxTerminverwaltungZeigen->click();
        QVERIFY(form->DBChkBoxTerminverwaltungZeigen->isChecked());
        QVERIFY(dm->TTblEinstellungenPriv.FieldByName("TerminverwaltungZeigen")->AsBoolean());
        form->SeitenAufbauen();
        QVERIFY(form->DBCheckBoxTermine->isChecked());
        meldungen.expectWarning(fleet::einstellungen::kTerminverwaltungNichtAbschalten);
        form->DBChkBoxTerminverwaltungZeigen->click();
        QVERIFY(form->DBChkBoxTerminverwaltungZeigen->isChecked());

        // With the list at every start off, the box may be unchecked; then the
        // list at every start cannot be switched on.
        form->DBCheckBoxTermine->click();
        QVERIFY(!form->DBCheckBoxTermine->isChecked());
        form->DBChkBoxTerminverwaltungZeigen->click();
        QVERIFY(!form->DBChkBoxTerminverwaltungZeigen->isChecked());
        // With management off, switching the list on again is refused and the stored Boolfeld1
        // stays false.
        meldungen.expectWarning(fleet::einstellungen::kTermineBeiStartNichtEinschalten);
        form->DBCheckBoxTermine->click();
        QVERIFY(!form->DBCheckBoxTermine->isChecked());
        QVERIFY(!dm->TTblEinstellungenAllgem.FieldByName("Boolfeld1")->AsBoolean());
        QVERIFY(meldungen.verifyDone());
    }
};

int main(int argc, char **argv)
{
    // Set before the application is built, as Qt chooses its platform then; the widgets need no
    // display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ui::Application app(argc, argv);
    ui::startGerman();
    EinstellungenFormularTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "einstellungen_formular_test.moc"
