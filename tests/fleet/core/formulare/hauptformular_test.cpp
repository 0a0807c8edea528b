// The main window on the form kit, over a real data module in a fresh home.
#include <cmath>
#include <memory>
#include <optional>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "AufzeichnendeDienste.h"
#include "base/Abort.h"
#include "base/DateTime.h"
#include "daten/Aliase.h"
#include "daten/DataModule1.h"
#include "daten/Einstellungswerte.h"
#include "dbe/Table.h"
#include "dienste/DetailFensterZugriff.h"
#include "dienste/Formularzugriff.h"
#include "dienste/HauptfensterDienste.h"
#include "formulare/Copyright.h"
#include "formulare/HauptFormular.h"
#include "formulare/HauptNavigation.h"
#include "formulare/HilfeFormular.h"
#include "formulare/Passwort.h"
#include "formulare/seiten/DispoSeite.h"
#include "formulare/seiten/KostenSeite.h"
#include "formulare/seiten/MemoSeite.h"
#include "formulare/seiten/MonatsuebersichtSeite.h"
#include "formulare/seiten/ReifenSeite.h"
#include "formulare/seiten/SchadenSeite.h"
#include "formulare/seiten/StammdatenSeite.h"
#include "kern_umgebung.h"
#include "regeln/FahrzeugRegeln.h"
#include "regeln/FeldBezeichnungen.h"
#include "ui/Application.h"
#include "ui/CheckBox.h"
#include "ui/DBEdit.h"
#include "ui/DBGrid.h"
#include "ui/DBLookupComboBox.h"
#include "ui/DBMemo.h"
#include "ui/DatePicker.h"
#include "ui/PageControl.h"
#include "ui/RadioGroup.h"
#include "ui/StartUp.h"
#include "ui/testing/ScriptedMessages.h"

using fleet::THauptFormular;

namespace {

// The extender and navigator of the window, recording what the window asks.
class NavigationsAttrappe : public fleet::HauptNavigation {
public:
    // Each field is read back by the window through the matching override and can be set by a test
    // before it switches pages.
    bool globalEdit = false;
    bool filter = false;
    // The starting key set. `SetAllowKeys` overwrites it, so after a page change a test reads here
    // what the window chose.
    unsigned keys = 0x7FFF;
    bool freigegeben = true;
    // Records, in order, every call the window makes that changes navigation state.
    QStringList aufrufe;

    bool GlobalEdit() const override { return globalEdit; }
    bool FilterAktiv() const override { return filter; }
    unsigned AllowKeys() const override { return keys; }
    void SetAllowKeys(unsigned k) override { keys = k; }
    void SetManageGlobalEdit(bool m) override { aufrufe << QStringLiteral("SetManageGlobalEdit(%1)").arg(m); }
    void SetTableIndex(dbe::TTable &, const QString &i) override { aufrufe << "SetTableIndex(" + i + ")"; }
    void ClickNavButton(nav::TDBVNavigateBtn b) override
    {
        aufrufe << "ClickNavButton(" + nav::navigateBtnName(b) + ")";
    }
    void NavigatorFreigeben(bool f) override { freigegeben = f; }
    // This override always reports false, whichever button is asked about.
    bool Moeglich(nav::TDBVNavigateBtn) const override { return false; }
    void FilterAnwenden(const nav::TFilterDefinition &, int) override
    {
        aufrufe << QStringLiteral("FilterAnwenden");
    }
    void FilterLoeschen() override { aufrufe << QStringLiteral("FilterLoeschen"); }
    void SetStayOnMasterSource(nav::TStayOnMasterSource m) override
    {
        aufrufe << QStringLiteral("SetStayOnMasterSource(%1)").arg(static_cast<int>(m));
    }
    bool SuchenMoeglich() const override { return suchenMoeglich; }
    // Records the call and then runs the test's `suche` callback when one was set.
    void Suchen() override
    {
        aufrufe << QStringLiteral("Suchen");
        if (suche)
            suche();
    }
    bool suchenMoeglich = false;
    std::function<void()> suche;
};

class SpaltenAttrappe : public fleet::Spaltenordnung {
public:
    // `inKraft_` is built from `*this`. While the object lives, the window's loads and saves of
    // column orders land in `geladen` and `gespeichert`, as the tests read them.
    SpaltenAttrappe() : inKraft_(*this) {}
    QStringList geladen, gespeichert;
    // Records the key and reports success.
    bool FeldPositionenLaden(const QString &k) override
    {
        geladen << k;
        return true;
    }
    bool FeldPositionenSpeichern(const QString &k) override
    {
        gespeichert << k;
        return true;
    }

private:
    fleet::DienstInKraft<fleet::Spaltenordnung> inKraft_;
};

// Opens the settings table of the client alias and writes one field into the record the table
// opens on. It does not insert, so the table must already hold a record.
void einstellung(dbe::TSession &s, const QString &feld, const QString &wert)
{
    dbe::TTable t(&s);
    t.SetDatabaseName(fleet::kAliasFuhrpkMand);
    t.SetTableName("Kfzsyste.DB");
    t.Open();
    // `Edit` before setting the field and `Post` after it store the value before the window reads
    // its settings.
    t.Edit();
    t.FieldByName(feld)->SetAsString(wert);
    t.Post();
}

// Finds a label by object name. When a page was never built, `FormularVervollstaendigen` builds it
// and the search runs again.
QString text(QWidget *fenster, const char *name)
{
    auto *l = fenster->findChild<QLabel *>(QString::fromLatin1(name));
    // On a page not made yet: made now, with the captions of the start.
    if (!l && fleet::FormularVervollstaendigen(fenster))
        l = fenster->findChild<QLabel *>(QString::fromLatin1(name));
    // A missing label yields `<fehlt>`, so a comparison fails with a readable value instead of
    // crashing on null.
    return l ? l->text() : QStringLiteral("<fehlt>");
}

} // namespace

class HauptFormularTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<kerntest::Umgebung> umgebung;
    std::unique_ptr<fleet::TDataModule1> dm;
    std::unique_ptr<THauptFormular> fenster;

    // The window is not shown here. Tests that click buttons or wait for activation show it
    // themselves.
    void starten()
    {
        dm = std::make_unique<fleet::TDataModule1>(&umgebung->session());
        fleet::DataModule1 = dm.get();
        fenster = std::make_unique<THauptFormular>();
    }
    void beenden()
    {
        // The window is destroyed first, then the global is cleared, then the data module goes.
        // The window is built on the data module, so it must not outlive it.
        fenster.reset();
        fleet::DataModule1 = nullptr;
        dm.reset();
    }
    // Adds a vehicle with only its number set. It must run before `starten`, which opens the
    // tables.
    void fahrzeug(const QString &kfzNr)
    {
        kerntest::zeileAnfuegen(umgebung->session(), fleet::kAliasFuhrpark, "KfzStamm.db", {"KfzNr"},
                                {kfzNr});
    }
    // The user picks a tab: the page control's veto and change run.
    void seiteWaehlen(ui::TabSheet *seite)
    {
        // Setting the tab bar's index goes through the page control's change handling, as a user's
        // click would. `setActivePage` is used elsewhere to place a page without that.
        fenster->PageCtrlMain->tabBar()->setCurrentIndex(fenster->PageCtrlMain->indexOf(seite));
    }

private slots:
    void init()
    {
        umgebung = std::make_unique<kerntest::Umgebung>();
        // These globals outlive a window, so each test starts from the defaults: nothing moved,
        // nothing loaded, no reset, tour mode on.
        fleet::SpaltenVerschoben.clear();
        fleet::SpaltenpositionenGeladen.clear();
        fleet::SpaltenpositionenZurueckgesetzt = false;
        fleet::TourenModus = true;
    }
    void cleanup()
    {
        beenden();
        umgebung.reset();
    }

    // Each row names a page, the table whose insert blocks leaving it, and the exact warning
    // shown. The column added below marks the dispatch row that runs through the period dialog.
    void leavingAPageIsRefusedOnlyWhileItsTableInserts_data()
    {
        QTest::addColumn<QString>("seite");
        QTest::addColumn<QString>("tabelle");
        QTest::addColumn<QString>("meldung");
        // With the period dialog in force a new booking's insert ends silently
        // once the dialog has filled it; without it the booking is typed in.
        QTest::addColumn<bool>("zeitraumDialog");
        QTest::newRow("Stammdaten")
            << "TabStammDaten"
            << "TTblMain"
            << "Bitte speichern Sie zunächst das neue Fahrzeug ab (Haken-Symboltaste) oder "
               "verwerfen Sie die Daten (X-Symboltaste)."
            << false;
        QTest::newRow("Kosten")
            << "TabKosten"
            << "TTblVarKosten"
            << "Bitte speichern Sie zunächst den neuen Kostendatensatz ab (Speichern-Taste) oder "
               "verwerfen Sie die Daten (Löschen-Taste)."
            << false;
        QTest::newRow("Touren")
            << "TabTouren"
            << "TTblTouren"
            << "Bitte speichern Sie zunächst den neuen Tourendatensatz ab (Speichern-Taste) oder "
               "verwerfen Sie die Daten (Löschen-Taste)."
            << false;
        // Both dispatch rows expect the same warning. They differ only in how the insert is
        // reached.
        const QString dispo =
            "Bitte speichern Sie zunächst den neuen Dispositionsdatensatz ab (Speichern-Taste) "
            "oder verwerfen Sie die Daten (Löschen-Taste).";
        QTest::newRow("Dispo ohne Zeitraumdialog") << "TabDispo"
                                                   << "TTblDispo" << dispo << false;
        QTest::newRow("Dispo mit Zeitraumdialog") << "TabDispo"
                                                  << "TTblDispo" << dispo << true;
    }
    // First shows the page can be left while its table is only in edit. Then, once the table is
    // inserting, leaving is refused with the row's warning, and both the page control and the tab
    // bar stay on the page.
    void leavingAPageIsRefusedOnlyWhileItsTableInserts()
    {
        QFETCH(QString, seite);
        QFETCH(QString, tabelle);
        QFETCH(QString, meldung);
        QFETCH(bool, zeitraumDialog);
        // The recording appointment services exist only for the period-dialog row. They are
        // created before the window so the window uses them.
        std::optional<fleet::testing::AufzeichnendeTerminDienste> termine;
        if (zeitraumDialog)
            termine.emplace();
        fahrzeug("A-1");
        starten();
        ui::testing::ScriptedMessages meldungen;
        NavigationsAttrappe navigation;
        fenster->NavigationSetzen(&navigation);
        auto *page = fenster->findChild<ui::TabSheet *>(seite);
        QVERIFY(page);
        fenster->PageCtrlMain->setActivePage(page);
        // The table is found by object name among all tables of the data module. A typo in a row
        // fails at the `QVERIFY(t)` that follows.
        dbe::TTable *t = nullptr;
        for (dbe::TTable *x : dm->AlleTabellen())
            if (x->Name() == tabelle)
                t = x;
        QVERIFY(t);

        // In edit state the page may be left.
        if (!t->IsEmpty() || t == &dm->TTblMain) {
            // `Edit` needs a current record. Only the main table has one in a fresh home, so the
            // empty detail tables skip this part.
            t->Edit();
            seiteWaehlen(fenster->TabHistorie);
            QCOMPARE(fenster->PageCtrlMain->activePage(), fenster->TabHistorie);
            t->Cancel();
            fenster->PageCtrlMain->setActivePage(page);
        }
        if (zeitraumDialog) {
            // The period the dialog answers with. It feeds the end date checked below.
            termine->zeitraumAntwort = {base::encodeDate(2024, 3, 4), base::encodeDate(2024, 3, 5),
                                        base::encodeTime(8, 0), base::encodeTime(9, 0)};
            termine->aufrufe.clear();
            // With the dialog, `Insert` ends in a `SilentAbort` after the dialog has filled the
            // new row. The table is nevertheless left inserting, as the `dsInsert` check below
            // shows.
            QVERIFY_THROWS_EXCEPTION(base::SilentAbort, t->Insert());
            QCOMPARE(termine->aufrufe, QStringList{"DispoZeitraumErfragen"});
            // The dialog was preset with the window's visible period.
            QCOMPARE(termine->letzteVorgabe.DatumVon,
                     std::floor(fenster->Dispo().DateTimePckDisposition->value()));
            QCOMPARE(t->FieldByName("DatumBis")->AsDateTime(), base::encodeDate(2024, 3, 5));
            // The new dispatch row takes the vehicle number of the current vehicle, A-1.
            QCOMPARE(t->FieldByName("Kfznr")->AsString(), QStringLiteral("A-1"));
        } else {
            t->Insert();
        }
        QCOMPARE(t->State(), dbe::TDataSetState::dsInsert);
        meldungen.expectWarning(meldung);
        // The tab change is vetoed: the warning is shown and the previous page stays active.
        seiteWaehlen(fenster->TabHistorie);
        QVERIFY(meldungen.verifyDone());
        QCOMPARE(fenster->PageCtrlMain->activePage(), page);
        // The tab bar is checked as well as the page control, since it could show another tab even
        // when the active page did not change.
        QCOMPARE(fenster->PageCtrlMain->tabBar()->currentIndex(), fenster->PageCtrlMain->indexOf(page));
        // Cancel ends the insert, so the data module is not destroyed with a row pending.
        t->Cancel();
    }

    // The master data page's fields take the focus down each block in the order they are shown,
    // from the vehicle block on into the appointments, and each sits in its block's box beside
    // the label that names it.
    void masterDataFieldsTakeTheFocusInTheirOrder()
    {
        fahrzeug("A-1");
        starten();
        fleet::StammdatenSeite &seite = fenster->Stammdaten();
        QStringList folge;
        // Walks the focus chain from the vehicle number. Only named widgets that take Tab focus
        // are counted, which skips unnamed helper widgets inside composite controls.
        for (QWidget *w = seite.EditKfzNr; folge.size() < 9; w = w->nextInFocusChain())
            if ((w->focusPolicy() & Qt::TabFocus) && !w->objectName().isEmpty())
                folge << w->objectName();
        QCOMPARE(folge, QStringList({"EditKfzNr", "EditInfo", "DBLkpCmbBoxGruppe", "DBLkpCmbBoxStandort",
                                     "EditPkwNummer", "EditKfzMarke", "EditKfzHerstellerKz", "EditKfzBaujahr",
                                     "EditKfzHubraum"}));
        QWidget *besitzer = seite.findChild<ui::DBEdit *>("EditBesitzerKz");
        QWidget *tuev = seite.findChild<ui::DBEdit *>("EditTUEVTermin");
        QVERIFY(besitzer && tuev);
        // Checks that, skipping unnamed or non-Tab widgets, the owner field, which ends the
        // vehicle block, is followed directly by the inspection field, which opens the
        // appointments.
        QWidget *naechstes = besitzer->nextInFocusChain();
        while (!(naechstes->focusPolicy() & Qt::TabFocus) || naechstes->objectName().isEmpty())
            naechstes = naechstes->nextInFocusChain();
        QCOMPARE(naechstes, tuev);
        // Each entry is a field, its label and the title of the group box that must hold both.
        const struct {
            const char *feld, *label, *block;
        } felder[] = {{"EditKfzNr", "LblKfzNr", "Fahrzeug"},
                      {"EditBesitzerKz", "LblBesitzerKz", "Fahrzeug"},
                      {"EditTUEVTermin", "LblTUEVTermin", "Termine"},
                      {"EditHaftpflNettoBetrag", "LblHaftpflicht", "Fixkosten/Jahr"},
                      {"EditFreifeld16", "LblFreifeld16", ""},
                      {"EditFreifeld1", "LblFreifeld1", "Freifelder"}};
        for (const auto &f : felder) {
            auto *feld = seite.findChild<QWidget *>(f.feld);
            auto *label = seite.findChild<QLabel *>(f.label);
            QVERIFY2(feld && label, f.feld);
            // The field's direct parent must be the group box itself, not some nested container.
            auto *box = qobject_cast<QGroupBox *>(feld->parentWidget());
            QVERIFY2(box, f.feld);
            // The fifth entry's box has an empty title, so a box with no caption is also accepted
            // by name.
            QCOMPARE(box->title(), QString::fromUtf8(f.block));
            QCOMPARE(label->parentWidget(), box);
            // The label's buddy must be its field, so the label's mnemonic moves the focus there.
            QCOMPARE(label->buddy(), feld);
        }
    }

    // A vehicle another workstation has in edit: typing into it here shows the refusal in the
    // usual message box and leaves the vehicle as it is; once the other lets go, typing edits it.
    void aVehicleInEditAtAnotherWorkstationIsRefusedInAMessageBox()
    {
        fahrzeug("A-1");
        starten();
        ui::testing::ScriptedMessages meldungen;
        fenster->Stammdaten();
        auto *info = fenster->findChild<ui::DBEdit *>("EditInfo");
        QVERIFY(info);
        {
            // The second workstation holds the vehicle in edit only for this block. Leaving the
            // block lets it go.
            kerntest::ZweiterArbeitsplatz anderer("bearbeiten", fleet::kAliasFuhrpark, "KfzStamm.db");
            QVERIFY(anderer.bereit());
            meldungen.expectError(
                "Tabelle KfzStamm.db: Der Datensatz wird gerade an einem anderen Arbeitsplatz bearbeitet.");
            // The first keystroke tries to put the table in edit, and the lock refusal is shown as
            // the expected error.
            QTest::keyClicks(info, "X");
            QVERIFY(meldungen.verifyDone());
            // After the refusal the table is back in browse, so no partial edit is left behind.
            QCOMPARE(dm->TTblMain.State(), dbe::TDataSetState::dsBrowse);
        }
        // With the lock released, the same keystroke now switches the table to edit.
        QTest::keyClicks(info, "X");
        QCOMPARE(dm->TTblMain.State(), dbe::TDataSetState::dsEdit);
        // `Cancel` drops the typed character, so the test leaves no pending change.
        dm->TTblMain.Cancel();
        QVERIFY(meldungen.verifyDone());
    }

    // The window serves the detail and dispatch rules while it lives.
    void windowServesTheDetailRules()
    {
        fahrzeug("A-1");
        QVERIFY(!fleet::Detailfenster());
        starten();
        ui::testing::ScriptedMessages meldungen;
        // Once the window exists it is the registered detail window. Before `starten` there was
        // none, and after `beenden` there is none again.
        QCOMPARE(fleet::Detailfenster(), static_cast<fleet::DetailFensterZugriff *>(fenster.get()));
        fleet::DetailFensterZugriff &f = *fenster;
        QCOMPARE(f.Grid("DBGridDispo"), fenster->Dispo().DBGridDispo);
        QCOMPARE(f.Grid("TDBGridVarKosten"), fenster->Kosten().Raster());
        // A grid name the window does not serve gives null rather than an error.
        QVERIFY(!f.Grid("DBGridMonatsuebersicht"));

        // A tyre type typed on the tyre page grows the list when the tyres are saved.
        const int typen = dm->TTblReifentyp.RecordCount();
        // `Append` puts the tyres in insert, so the typed tyre type belongs to a pending row.
        dm->TTblReifen.Append();
        auto *typ = fenster->findChild<ui::DBLookupComboBox *>("DBLookupCmbAchse2ReifentypWi");
        QVERIFY(typ);
        typ->setEditText("Winter 205");
        QCOMPARE(f.AuswahlText("DBLookupCmbAchse2ReifentypWi"), QStringLiteral("Winter 205"));
        // An unknown combo box name gives an empty text.
        QCOMPARE(f.AuswahlText("DBLookupCmbUnbekannt"), QString());
        dm->TTblReifen.Post();
        // Another table holds the new tyre type, so the list is refreshed before it is counted
        // again.
        dm->TTblReifentyp.Refresh();
        QCOMPARE(dm->TTblReifentyp.RecordCount(), typen + 1);

        // The visible period counts only while its pickers are shown.
        fenster->Dispo().DateTimePckDisposition->setValue(base::encodeDate(2024, 7, 1) +
                                                          base::encodeTime(10, 0));
        // The first day is only the date part: the 10:00 set on the picker is dropped.
        QCOMPARE(f.DispoErsterTag(), std::optional<base::TDateTime>(base::encodeDate(2024, 7, 1)));
        fenster->Dispo().DateTimePckDispositionBis->hide();
        // With the end picker hidden, the last day is an empty optional rather than the picker's
        // stale value.
        QCOMPARE(f.DispoLetzterTag(), std::optional<base::TDateTime>());

        // Setting a view runs the group's click handler.
        int klicks = 0;
        QObject::connect(fenster->Dispo().RadioGrpDispositionSicht, &ui::RadioGroup::onClick,
                         [&klicks] { ++klicks; });
        // Setting the view both changes the group's item and fires `onClick` exactly once, as a
        // click would.
        f.DispoSichtSetzen(3);
        QCOMPARE(f.DispoSicht(), 3);
        QCOMPARE(klicks, 1);
        QVERIFY(meldungen.verifyDone());

        // `beenden` ends the window's registration, which the next check proves.
        beenden();
        QVERIFY(!fleet::Detailfenster());
    }

    void allowKeysAfterEnteringEachPage()
    {
        fahrzeug("A-1");
        starten();
        ui::testing::ScriptedMessages meldungen;
        // The attrappe is made after the window and before any page is entered, so every column
        // order the pages load is recorded here.
        SpaltenAttrappe spalten;
        NavigationsAttrappe navigation;
        fenster->NavigationSetzen(&navigation);
        // Page, keys after entering it from the full set and from a reduced
        // set, and whether its navigator is enabled.
        const struct {
            // For each entry, `voll` and `wenig` are the keys expected after entering from
            // `0x7FFF` and from `0x0003`, and `navigator` is whether the navigator ends enabled.
            const char *seite;
            unsigned voll, wenig;
            bool navigator;
        } faelle[] = {
            {"TabStammDaten", 0x7FFF, 0x0693, true},
            {"TabMemo", 0x797F, 0x0013, true},
            {"TabTouren", 0x796F, 0x0003, true},
            {"TabKosten", 0x796F, 0x0003, true},
            {"TabMonatsAuswertung", 0x7FFF, 0x0003, false},
            {"TabMonatsuebersicht", 0x7FFF, 0x0003, false},
            {"TabReifen", 0x797F, 0x0013, true},
            {"TabHistorie", 0x797F, 0x0013, true},
            {"TabSchadensmanagement", 0x797F, 0x0013, true},
            {"TabDispo", 0x797F, 0x0013, true},
        };
        for (const auto &f : faelle) {
            auto *page = fenster->findChild<ui::TabSheet *>(QString::fromLatin1(f.seite));
            QVERIFY(page);
            // Each page is entered twice: once from the full key set and once from the reduced
            // set.
            for (const auto &[vorher, nachher] : {std::pair{0x7FFFu, f.voll}, std::pair{0x0003u, f.wenig}}) {
                // Another page is activated first, using Reifen when the target is Historie, so
                // `seiteWaehlen` is always a real change and runs the entry handler.
                fenster->PageCtrlMain->setActivePage(page == fenster->TabHistorie ? fenster->TabReifen
                                                                                  : fenster->TabHistorie);
                navigation.keys = vorher;
                seiteWaehlen(page);
                QCOMPARE(fenster->PageCtrlMain->activePage(), page);
                // The page, not the starting value alone, decides the result, as the table shows:
                // Stammdaten gives `0x0693` from `0x0003`, while most pages give `0x0013` or
                // `0x0003`.
                QVERIFY2(navigation.keys == nachher, f.seite);
                QVERIFY2(navigation.freigegeben == f.navigator, f.seite);
            }
        }
        // Each stored column order is applied once per run.
        QCOMPARE(spalten.geladen, QStringList({"Touren", "Varkost", "Histo", "Schaden", "Dispo"}));
    }

    void aDisabledMasterPageLosesTheNewRowKeys()
    {
        fahrzeug("A-1");
        starten();
        NavigationsAttrappe navigation;
        fenster->NavigationSetzen(&navigation);
        fenster->PageCtrlMain->setActivePage(fenster->TabHistorie);
        // The master page is disabled before it is entered.
        fenster->TabStammDaten->setEnabled(false);
        navigation.keys = 0x7FFF;
        seiteWaehlen(fenster->TabStammDaten);
        // Entered from `0x7FFF`, the disabled master page gets `0x797F`, the value the memo and
        // tyre pages get in the table above, instead of keeping `0x7FFF`.
        QCOMPARE(navigation.keys, 0x797Fu);
    }

    void captionsFollowTheUserDefinedNames()
    {
        // The settings are written before `starten`, so the window builds its captions from them.
        einstellung(umgebung->session(), "NameGruppe", "Fahrzeuggruppe-Lang");        // 19 characters
        einstellung(umgebung->session(), "NameKostenstelle", "Kostenstelle/Standor"); // 20 characters
        einstellung(umgebung->session(), "NameKostenKasko", "Vollkaskoversicherung");
        einstellung(umgebung->session(), "NameFreifeld100", "Tankkarte");
        einstellung(umgebung->session(), "NameFreitermin4", "Tacho");
        starten();
        QCOMPARE(text(fenster.get(), "LblKopfzeileGruppe"), QString("Fahrzeuggruppe-Lang:"));
        QCOMPARE(text(fenster.get(), "LblGruppe"), QString("Fahrzeuggruppe-Lang"));
        // A 20-character name plus its colon is shortened. `Kostenstelle/Standor` becomes
        // `Kostenstelle/Stand.:`, while the 19-character group name is kept whole.
        QCOMPARE(text(fenster.get(), "LblKopfzeileKostenstelle"), QString("Kostenstelle/Stand.:"));
        // `Vollkaskoversicherung` is cut to its first twelve characters, `Vollkaskover`. The
        // monthly-summary label adds a colon to the same cut.
        QCOMPARE(text(fenster.get(), "LblKasko"), QString("Vollkaskover"));
        QCOMPARE(text(fenster.get(), "LblMUKasko"), QString("Vollkaskover:"));
        QCOMPARE(text(fenster.get(), "LblHaftpflicht"), QString("Haftplicht"));
        QCOMPARE(text(fenster.get(), "TLblSonstige2"), QString("Sonstige2:"));
        // The name stored as `NameFreifeld100` is the one checked on `LblFreifeld10`.
        QCOMPARE(text(fenster.get(), "LblFreifeld10"), QString("Tankkarte"));
        QCOMPARE(text(fenster.get(), "LblFreierTermin4"), QString("Tacho"));
        // The names are also kept in the global `FeldBezeichnungen` map under their setting key.
        QCOMPARE(fleet::FeldBezeichnungen["NameGruppe"], QString("Fahrzeuggruppe-Lang"));

        // An empty free-field name empties its label; an empty appointment name
        // keeps the designed caption.
        fenster->findChild<QLabel *>("LblFreifeld5")->setText("vorher");
        // `FormCreate` runs again over a label changed by hand. It shows that the captions are
        // rewritten each time rather than only when first built.
        fenster->FormCreate();
        // Free-field 5 has no stored name, so its label is emptied.
        QCOMPARE(text(fenster.get(), "LblFreifeld5"), QString());
        // No stored name is set for appointment 5 here, so it keeps its designed caption.
        QCOMPARE(text(fenster.get(), "LblFreierTermin5"), QString("Freier Termin5"));
        QCOMPARE(text(fenster.get(), "LblSchadstoff"), QString("Schadstoff/Km.(g)"));
    }

    void todaySelectsTheYearAndMonthLists()
    {
        starten();
        // The year and month lists select the `Heute*` globals, so the values shown and the values
        // checked come from the same source.
        QCOMPARE(fenster->Monatsuebersicht().ComboBoxJahr->currentText(), fleet::HeuteJahrText);
        QCOMPARE(fenster->Dispo().CmbBoxDispositionJahr->itemIndex(), fleet::HeuteJahrIndex);
        // The month list is zero-based, so month `HeuteMonat` sits at index `HeuteMonat - 1`.
        QCOMPARE(fenster->Kosten().CmbBoxKostenMonat->itemIndex(), fleet::HeuteMonat - 1);
        QCOMPARE(fenster->Kosten().CmbBoxKostenMonat->currentText(), fleet::HeuteMonatName);
        QCOMPARE(fenster->PageCtrlMain->activePage(), fenster->TabStammDaten);
        QVERIFY(fenster->Mandanten1->isEnabled());
        QCOMPARE(fenster->windowTitle(), QString("KARVEN Fuhrpark / Mandant1 - Unbekannt"));
        // The window may not shrink below 900 by 740.
        QCOMPARE(fenster->minimumSize(), QSize(900, 740));
        QVERIFY(fenster->windowState() & Qt::WindowMaximized);
        // Not maximised, the window has a size of its own, within the screen unless below its minimum.
        const QSize normal = fenster->normalGeometry().size();
        // Only the available part of the screen counts, so a task bar reduces it.
        const QSize bildschirm = fenster->screen()->availableGeometry().size();
        // The normal size is 1024 by 768 cut to the screen and then raised to the minimum. On an
        // 800 by 600 screen this gives 800 by 600, then 900 by 740.
        QCOMPARE(normal, QSize(1024, 768).boundedTo(bildschirm).expandedTo(QSize(900, 740)));
    }

    // The rows give the reset flag, tour mode, the grids marked as moved, and the keys expected to
    // be saved, in order.
    void closingSavesTheColumnOrders_data()
    {
        QTest::addColumn<bool>("zurueckgesetzt");
        QTest::addColumn<bool>("tourenModus");
        QTest::addColumn<QStringList>("verschoben");
        QTest::addColumn<QStringList>("gespeichert");
        // With nothing moved, the main table's order is still saved.
        QTest::newRow("nichts verschoben") << false << true << QStringList() << QStringList{"Main"};
        // After a reset nothing is saved, even for moved grids.
        QTest::newRow("zurueckgesetzt") << true << true << QStringList{"Touren", "Dispo"} << QStringList();
        // The saved order is fixed, with Main first, whatever order the moved set was given in.
        QTest::newRow("alle") << false << true
                              << QStringList{"Schaden", "Histo", "Dispo", "Varkost", "Touren"}
                              << QStringList{"Main", "Touren", "Varkost", "Dispo", "Histo", "Schaden"};
        // In cost mode a moved tour grid is not saved.
        QTest::newRow("Touren im Kostenmodus")
            << false << false << QStringList{"Touren", "Histo"} << QStringList{"Main", "Histo"};
    }
    void closingSavesTheColumnOrders()
    {
        QFETCH(bool, zurueckgesetzt);
        QFETCH(bool, tourenModus);
        QFETCH(QStringList, verschoben);
        QFETCH(QStringList, gespeichert);
        starten();
        // The attrappe is made after the window, so it collects the saves made on close.
        SpaltenAttrappe spalten;
        fleet::SpaltenpositionenZurueckgesetzt = zurueckgesetzt;
        fleet::TourenModus = tourenModus;
        // The globals are set after `starten` and before `close`, so the close handler reads these
        // values.
        fleet::SpaltenVerschoben = QSet<QString>(verschoben.begin(), verschoben.end());
        fenster->show();
        // Closing through `close()` asks no question, unlike the end button below.
        fenster->close(); // the close box: no question
        QCOMPARE(spalten.gespeichert, gespeichert);
    }

    void endeAsksBeforeClosing()
    {
        starten();
        fenster->show();
        ui::testing::ScriptedMessages meldungen;
        // Answering no keeps the window open. The second click, answered yes, closes it.
        meldungen.expectQuestion("Möchten Sie das Programm beenden", false);
        fenster->TBitBtnEnde->click();
        QVERIFY(fenster->isVisible());
        meldungen.expectQuestion("Möchten Sie das Programm beenden", true);
        fenster->TBitBtnEnde->click();
        QVERIFY(!fenster->isVisible());
        QVERIFY(meldungen.verifyDone());

        // Without another keeper the order of the vehicles would be stored in FeldPos.db: no
        // column was moved, so nothing is written.
        dbe::TTable feldPos(&umgebung->session());
        // The table is opened through the private alias, where the column positions are stored.
        feldPos.SetDatabaseName(fleet::kAliasFuhrparkPriv);
        feldPos.SetTableName("FeldPos.db");
        feldPos.Open();
        QCOMPARE(feldPos.RecordCount(), 0);
    }

    void anIndexErrorIsExplainedOtherTextsPass()
    {
        starten();
        ui::testing::ScriptedMessages meldungen;
        // An error text of `Indexfehler` is replaced by the explanation about a duplicate plate.
        // Other error texts are shown unchanged.
        meldungen.expectError(
            "Bitte ändern Sie das Kennzeichen dieses Fahrzeugs oder brechen Sie die Eingabe ab "
            "(X-Symboltaste) - ein Fahrzeug mit diesem Kennzeichen ist schon vorhanden..");
        meldungen.expectError("Feld 'KfzNr' muss einen Wert haben");
        bool erledigt = false;
        // The handler sets `erledigt` when it has shown the message itself, so the caller does not
        // show it again.
        fenster->TDBVexarionMainShowMessage("Indexfehler", ui::MsgType::Error, erledigt);
        QVERIFY(erledigt);
        erledigt = false;
        // An ordinary error text is still shown by the window and marked as handled.
        fenster->TDBVexarionMainShowMessage("Feld 'KfzNr' muss einen Wert haben", ui::MsgType::Error,
                                            erledigt);
        QVERIFY(erledigt);
        erledigt = false;
        // For an information message the handler does nothing and leaves `erledigt` false, so the
        // caller shows it.
        fenster->TDBVexarionMainShowMessage("Indexfehler", ui::MsgType::Information, erledigt);
        QVERIFY(!erledigt);
        QVERIFY(meldungen.verifyDone());
    }

    void readOnlyWorkstationsNeverSwitchToEdit()
    {
        starten();
        ui::testing::ScriptedMessages meldungen;
        // `NurLesen` is a global. It is reset right after the call, before any check can end the
        // test early, so a failure cannot leak read-only mode into later tests.
        fleet::NurLesen = true;
        meldungen.expectInformation("Sie haben nur Leserechte!");
        bool abgebrochen = false;
        // Entering global edit on a read-only workstation shows the information and then ends the
        // step with `SilentAbort`.
        try {
            fenster->TDBVexarionMainBeforeHandleNBBtn(nav::nbGlobalEdit);
        } catch (const base::SilentAbort &) {
            abgebrochen = true;
        }
        fleet::NurLesen = false;
        QVERIFY(abgebrochen);
        QVERIFY(meldungen.verifyDone());
    }

    void aVehicleAddedThroughTheWindowIsThereAfterARestart()
    {
        starten();
        ui::testing::ScriptedMessages meldungen;
        fenster->show();
        fenster->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(fenster.get()));
        // The home is fresh and no vehicle was seeded, so the main table starts empty.
        QVERIFY(dm->TTblMain.IsEmpty());
        // Finds a navigator button by its object name and clicks it, as a user would.
        auto knopf = [this](const char *name) {
            auto *b = fenster->findChild<QToolButton *>(QString::fromLatin1(name));
            QVERIFY2(b, name);
            b->click();
        };
        // Global edit must be on before Insert; the panel then reads `Ändern`.
        knopf("nbGlobalEdit");
        QCOMPARE(fenster->TPaGlobalEdit->text(), QString("Ändern"));
        knopf("nbInsert");
        QCOMPARE(dm->TTblMain.State(), dbe::TDataSetState::dsInsert);
        // The vehicle number can be typed only while inserting. After posting it is read-only
        // again.
        QVERIFY(!fenster->Stammdaten().EditKfzNr->isReadOnly());
        QTest::keyClicks(fenster->Stammdaten().EditKfzNr, "M-KV 100");
        auto *marke = fenster->findChild<ui::DBEdit *>("EditKfzMarke");
        QTest::keyClicks(marke, "Transit");
        // A group typed into the lookup combo that is not yet in the group list ends up stored
        // there, as the last check after the restart shows.
        QTest::keyClicks(fenster->Stammdaten().DBLkpCmbBoxGruppe->lineEdit(), "Transporter");
        knopf("nbPost");
        QCOMPARE(dm->TTblMain.State(), dbe::TDataSetState::dsBrowse);
        QVERIFY(fenster->Stammdaten().EditKfzNr->isReadOnly());
        // The header field follows the posted vehicle.
        QCOMPARE(fenster->DBEditKopfzeileKfznr->text(), QString("M-KV 100"));

        // The same number again is refused with the explained index error.
        knopf("nbInsert");
        // A second vehicle with the same number reaches the index error on post and gets the
        // explained text.
        QTest::keyClicks(fenster->Stammdaten().EditKfzNr, "M-KV 100");
        meldungen.expectError(
            "Bitte ändern Sie das Kennzeichen dieses Fahrzeugs oder brechen Sie die Eingabe ab "
            "(X-Symboltaste) - ein Fahrzeug mit diesem Kennzeichen ist schon vorhanden..");
        knopf("nbPost");
        QVERIFY(meldungen.verifyDone());
        // The refused post leaves the insert open, so the input can be corrected or, as here,
        // cancelled.
        QCOMPARE(dm->TTblMain.State(), dbe::TDataSetState::dsInsert);
        knopf("nbCancel");

        beenden();
        // A new session makes the second window read everything back from the stored tables rather
        // than from what the first session still holds.
        umgebung->neueSession();
        starten();
        QCOMPARE(dm->TTblMain.RecordCount(), 1);
        QCOMPARE(dm->TTblMain.FieldByName("KfzNr")->AsString(), QString("M-KV 100"));
        QCOMPARE(fenster->Stammdaten().EditKfzNr->text(), QString("M-KV 100"));
        QCOMPARE(fenster->findChild<ui::DBEdit *>("EditKfzMarke")->text(), QString("Transit"));
        // The typed group is stored both in the vehicle and as a new entry of the group table.
        QCOMPARE(dm->TTblMain.FieldByName("Gruppe")->AsString(), QString("Transporter"));
        QVERIFY(dm->TTblGruppe.FindKey({QString("Transporter")}));
    }

    // A cost row still being typed for vehicle B is posted for B before the
    // navigator moves to the first vehicle: B's reading rises, A's stays.
    void aPendingCostRowIsPostedBeforeTheNavigatorMoves()
    {
        // Two vehicles with known readings: A-1 at 50000 and B-2 at 40000.
        kerntest::zeileAnfuegen(umgebung->session(), fleet::kAliasFuhrpark, "KfzStamm.db",
                                {"KfzNr", "KfzKmStand"}, {"A-1", 50000.0});
        kerntest::zeileAnfuegen(umgebung->session(), fleet::kAliasFuhrpark, "KfzStamm.db",
                                {"KfzNr", "KfzKmStand"}, {"B-2", 40000.0});
        starten();
        ui::testing::ScriptedMessages meldungen;
        fenster->show();
        fenster->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(fenster.get()));
        auto knopf = [this](const char *name) {
            auto *b = fenster->findChild<QToolButton *>(QString::fromLatin1(name));
            QVERIFY2(b, name);
            b->click();
        };
        // Global edit is switched on, then `nbLast` makes B-2 current.
        knopf("nbGlobalEdit");
        knopf("nbLast");
        QCOMPARE(dm->TTblMain.FieldByName("KfzNr")->AsString(), QString("B-2"));
        seiteWaehlen(fenster->TabKosten);
        QCOMPARE(fenster->PageCtrlMain->activePage(), fenster->TabKosten);
        auto *raster = fenster->findChild<ui::DBGrid *>("TDBGridVarKosten");
        QVERIFY(raster);
        dbe::TTable &kosten = dm->TTblVarKosten;
        // The cost row is appended and given its date and price in code. Only the reading goes
        // through the grid.
        kosten.Append();
        kosten.FieldByName("BelegDatum")->SetAsDateTime(base::encodeDate(2024, 3, 5));
        kosten.FieldByName("Benzin/Preis")->SetAsFloat(78.5);
        // The reading typed into its cell, the row not left.
        raster->setFocus();
        // The `Mwst` column is selected. In this window the value typed there becomes the
        // vehicle's new reading.
        raster->setSelectedField(kosten.FieldByName("Mwst"));
        // The first key opens the cell editor. The rest of the number goes to that editor, which
        // by then holds the focus.
        QTest::keyClicks(raster, "6");
        QWidget *editor = QApplication::focusWidget();
        QVERIFY(editor && editor != raster);
        // Under the German locale the point is a thousands separator, so `6` then `0.000` reads as
        // 60000.
        QTest::keyClicks(editor, "0.000");
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        // Return does not leave the row, so the cost row is still inserting when the navigator is
        // used.
        QCOMPARE(kosten.State(), dbe::TDataSetState::dsInsert);

        // Moving to the first vehicle posts the pending cost row first, so it is stored for B-2,
        // not for A-1.
        knopf("nbFirst");
        QCOMPARE(kosten.State(), dbe::TDataSetState::dsBrowse);
        QCOMPARE(dm->TTblMain.FieldByName("KfzNr")->AsString(), QString("A-1"));
        QCOMPARE(dm->TTblMain.FieldByName("KfzKmStand")->AsFloat(), 50000.0);
        QVERIFY(dm->TTblMain.Locate("KfzNr", QString("B-2")));
        // B-2's reading rises from 40000 to the 60000 typed in the cost row. A-1 keeps its 50000.
        QCOMPARE(dm->TTblMain.FieldByName("KfzKmStand")->AsFloat(), 60000.0);
        QCOMPARE(kosten.RecordCount(), 1);
        QCOMPARE(kosten.FieldByName("Mwst")->AsFloat(), 60000.0);
        QVERIFY(meldungen.verifyDone());
    }

    void aVehicleBecomingCurrentRefreshesTheWindow()
    {
        kerntest::zeileAnfuegen(umgebung->session(), fleet::kAliasFuhrpark, "KfzStamm.db",
                                {"KfzNr", "KfzKmStand"}, {"A-1", 50000.0});
        fahrzeug("B-2");
        // The tyre row mounts winter tyres on A-1. Axle 1's summer set was fitted at 42000 and
        // axle 2's winter set at 51000.
        kerntest::zeileAnfuegen(umgebung->session(), fleet::kAliasFuhrpark, "KfzReif.db",
                                {"KfzNr", "ZurZeitMontiert", "Achse1ReifenKmSo", "Achse2ReifenKmWi"},
                                {"A-1", "W", 42000.0, 51000.0});
        // A damage row for A-1, so the damage page has data for the current vehicle.
        kerntest::zeileAnfuegen(umgebung->session(), fleet::kAliasFuhrpark, "KfzSchad.db",
                                {"KfzNr", "Bearbeitungsnummer", "Datum"}, {"A-1", "S-1", 45000.0});
        starten();
        // The filter is switched on and the picture caption set, so the refresh that clears both
        // can be seen.
        fenster->Schaden().ChkBoxSchadenFilter->setChecked(true);
        QVERIFY(dm->TblSchadensmanagement.Filtered());
        fenster->Memo().PanBild->setText("Bild 1");
        // Moving to the last vehicle and back makes A-1 current afresh, which runs the refresh
        // under test.
        dm->TTblMain.Last();
        dm->TTblMain.First();
        // The mounted mark `W` selects the winter tyre tab.
        QCOMPARE(fenster->Reifen().PageCtrlReifen->activePage(), fenster->Reifen().TabSheetWinterReifen);
        // 50000 minus 42000 gives 8000 km run on axle 1's summer set.
        QCOMPARE(text(fenster.get(), "LblAchse1ReifenGelaufenSo"), QString("8000"));
        // 51000 is above the reading of 50000, so the distance is shown as 0 instead of a negative
        // number.
        QCOMPARE(text(fenster.get(), "LblAchse2ReifenGelaufenWi"), QString("0")); // mounted above the reading
        // Axle 3 has no fitted reading, so its label is empty.
        QCOMPARE(text(fenster.get(), "LblAchse3ReifenGelaufenSo"), QString());
        QVERIFY(!fenster->Schaden().ChkBoxSchadenFilter->isChecked());
        QVERIFY(fenster->Memo().PanBild->text().isEmpty());
        // `n.v.` is shown when no end reading is available.
        QCOMPARE(fenster->Stammdaten().LblVorausLsEndKmStand->text(), QString("n.v."));
        QCOMPARE(fenster->DBEditKopfzeileKfznr->text(), QString("A-1"));
    }

    void aboutBoxShowsTheVersion()
    {
        fleet::TCopyright box;
        QCOMPARE(box.windowTitle(), QString("Copyright"));
        QCOMPARE(box.LblVersion->text(), QString("Vers. 7.02a"));
        QCOMPARE(box.PanTitel->text(), QString("KARVEN Fuhrpark"));
        // The click is queued before `showModal` starts its loop, so it runs inside that loop and
        // closes the box with OK.
        QTimer::singleShot(0, &box, [&box] { box.BitBtnSchliessen->click(); });
        QCOMPARE(box.showModal(), int(ui::mrOk));
    }

    void thePasswordDialogStartsEmptyEveryTime()
    {
        fleet::TPasswordDlg dlg;
        QCOMPARE(dlg.Password->echoMode(), QLineEdit::Password);
        QString erstes, zweites;
        bool fokus = false;
        // The typing runs after the modal loop has started. Waiting for activation first makes
        // sure the keystrokes reach the dialog.
        QTimer::singleShot(0, &dlg, [&] {
            (void)QTest::qWaitForWindowActive(&dlg);
            QTest::keyClicks(dlg.Password, "Geheimnis12345");
            erstes = dlg.Password->text();
            dlg.OKBtn->click();
        });
        QCOMPARE(dlg.showModal(), int(ui::mrOk));
        // Of the fourteen characters typed, the field keeps only the first ten.
        QCOMPARE(erstes, QString("Geheimnis1"));
        // The entered password is still readable after the dialog has closed.
        QCOMPARE(dlg.EingegebenesPasswort(), QString("Geheimnis1")); // read by the caller afterwards
        // The second opening must show an empty field that already has the focus.
        QTimer::singleShot(0, &dlg, [&] {
            (void)QTest::qWaitForWindowActive(&dlg);
            zweites = dlg.Password->text();
            fokus = dlg.Password->hasFocus();
            dlg.CancelBtn->click();
        });
        QCOMPARE(dlg.showModal(), int(ui::mrCancel));
        QVERIFY(zweites.isEmpty());
        QVERIFY(fokus);
    }

    void theHelpFormShowsItsTopicAndKeepsItWhenTheTopicIsMissing()
    {
        starten();
        fleet::THilfeFormular hilfe;
        dbe::TTable &t = dm->TTblHilfe;
        // `FindKey` moves the help table's cursor to the given topic before its text is read.
        const auto thema = [&t](int nr) {
            t.FindKey({nr});
            return t.FieldByName("Hilfe")->AsString();
        };
        const QString eins = thema(1), zwei = thema(2);
        QVERIFY(!eins.isEmpty() && eins != zwei);
        fleet::HilfeThema = 2;
        hilfe.show();
        // The stored text uses CR LF, and the memo shows plain LF, so the expected text is
        // converted before comparing.
        QCOMPARE(hilfe.TDBMemo1->toPlainText(), QString(zwei).replace("\r\n", "\n"));
        hilfe.hide();
        // Topic 9 is not found, so the form keeps showing the previous topic, 2, instead of
        // clearing.
        fleet::HilfeThema = 9;
        hilfe.show();
        QCOMPARE(hilfe.TDBMemo1->toPlainText(), QString(zwei).replace("\r\n", "\n"));
        hilfe.hide();
        fleet::HilfeThema = 1;
        hilfe.show();
        QCOMPARE(hilfe.TDBMemo1->toPlainText(), QString(eins).replace("\r\n", "\n"));
        // The help text cannot be edited.
        QVERIFY(hilfe.TDBMemo1->isReadOnly());
    }
};

int main(int argc, char **argv)
{
    // The form kit's application object is made before any widget.
    ui::Application app(argc, argv);
    // `startGerman` comes before the tests, so the German texts and number input used in them
    // apply.
    ui::startGerman();
    HauptFormularTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "hauptformular_test.moc"
