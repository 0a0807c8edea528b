// The settings form's start-up: the stored settings applied to the running
// program, once, each step on its own.
#include <QComboBox>
#include <QFileInfo>
#include <QHash>
#include <QLabel>
#include <QVariant>

#include "daten/DataModule1.h"
#include "daten/Einstellungswerte.h"
#include "dienste/Formularzugriff.h"
#include "dienste/TerminDienste.h"
#include "formulare/EinstellungenFormular.h"
#include "formulare/HauptFormular.h"
#include "formulare/HauptNavigation.h"
#include "regeln/DispoRegeln.h"
#include "regeln/FeldBezeichnungen.h"
#include "regeln/NurLeseModus.h"
#include "regeln/Seitenwechsel.h"
#include "regeln/StartEinstellungen.h"
#include "ui/DBCheckBox.h"
#include "ui/Guard.h"
#include "ui/PageControl.h"

namespace fleet {

using namespace starteinstellungen;

namespace {

// Returns a reader that looks a field up by name in the given table on each call. The table is
// captured by reference, so it must outlive the reader; every reader made here is used only inside
// the step that made it.
Feldleser leser(dbe::TTable &tabelle)
{
    return [&tabelle](const QString &feld) { return tabelle.FieldByName(feld)->Value(); };
}

// The field name is converted as Latin-1; every name passed here is plain ASCII.
QString text(dbe::TTable &tabelle, const char *feld)
{
    return Text(tabelle.FieldByName(QString::fromLatin1(feld))->Value());
}

// A component of the main window by name among what is made; a menu item
// also by its caption, a chart's series inside its chart.
QObject *hauptKomponente(const QString &name)
{
    // When the main window keeps a directory of the parts it has made, only that directory is
    // asked. Otherwise an ordinary search by object name among its children is done, and null
    // comes back when no main window is found.
    QWidget *haupt = FormularFinden(QStringLiteral("HauptFormular"));
    if (const auto *teile = dynamic_cast<const TeileBeiBedarf *>(haupt))
        return teile->GemachteKomponente(name);
    return haupt ? haupt->findChild<QObject *>(name) : nullptr;
}

// Each effect names a component of the main window and goes through KomponenteEinstellen together
// with the property it touches, so the main window is addressed by name and never through a
// pointer held here.
void anwenden(const QList<Wirkung> &wirkungen)
{
    const QString haupt = QStringLiteral("HauptFormular");
    // The effects show, hide and release components and make none.
    const KomponentenLauf lauf;
    for (const Wirkung &w : wirkungen) {
        switch (w.art) {
        case Wirkung::Zeigen:
        case Wirkung::Verbergen: {
            const bool zeigen = w.art == Wirkung::Zeigen;
            KomponenteEinstellen(haupt, w.komponente, QStringLiteral("visible"), [zeigen](QObject &o) {
                // A tab sheet is shown or hidden through its tab, so the page stays in its page
                // control; any other object gets its visible property set.
                if (auto *seite = qobject_cast<ui::TabSheet *>(&o))
                    seite->setTabVisible(zeigen);
                else
                    o.setProperty("visible", zeigen);
            });
            break;
        }
        case Wirkung::Freigeben:
        case Wirkung::Sperren: {
            // An action in the window's group of commands without handler
            // stays disabled all the same.
            const bool an = w.art == Wirkung::Freigeben;
            KomponenteEinstellen(haupt, w.komponente, QStringLiteral("enabled"),
                                 [an](QObject &o) { o.setProperty("enabled", an); });
            break;
        }
        // Activating a series only ever sets it visible; no effect here hides one again.
        case Wirkung::SerieAktivieren:
            KomponenteEinstellen(haupt, w.komponente, QStringLiteral("visible"),
                                 [](QObject &o) { o.setProperty("visible", true); });
            break;
        case Wirkung::NeueZeilenSperren:
            // The named component only decides whether the effect applies. Only the duplicate,
            // delete and insert bits are cleared from the navigation's allowed keys; every other
            // bit is kept, so keys of insert and next become next alone.
            if (HauptFormular && hauptKomponente(w.komponente)) {
                HauptNavigation &n = HauptFormular->Navigation();
                using namespace seitenwechsel;
                n.SetAllowKeys(n.AllowKeys() & ~(akDuplicate | akDelete | akInsert));
            }
            break;
        }
    }
}

// Tables are the same when their names without extension are, in any case.
QString tabellenName(const QString &dateiname)
{
    // Only the last suffix is dropped: "a.b.db" gives "a.b". The case of the letters is ignored by
    // the caller, not here.
    return QFileInfo(dateiname).completeBaseName();
}

void anzeigenamenAnwenden(const QList<Anzeigename> &namen)
{
    TDataModule1 &dm = *DataModule1;
    // The scratch tables are lent out and named by their borrower.
    QList<std::pair<dbe::TTable *, QString>> tabellen;
    for (dbe::TTable *t : dm.AlleTabellen())
        if (t != &dm.TTblVar && t != &dm.TTblVar1)
            tabellen.append({t, tabellenName(t->TableName())});
    // Every table whose base name matches, ignoring case, gets the label, so one name can label
    // the same field in several tables; a name that matches no table changes nothing.
    for (const Anzeigename &a : namen) {
        const QString name = tabellenName(a.tabelle);
        for (const auto &[t, tName] : tabellen)
            if (tName.compare(name, Qt::CaseInsensitive) == 0)
                t->FieldByName(a.feld)->SetDisplayLabel(a.text);
    }
}

} // namespace

// Any exception, standard or not, is handed to the form's error handler and then swallowed, so the
// caller's next step still runs.
void TEinstellungenFormular::schritt(const std::function<void()> &aktion)
{
    try {
        aktion();
    } catch (...) {
        ui::handleException(this, std::current_exception());
    }
}

// The steps run in this order, and the modal due list comes last, so every other setting is
// already applied when it opens. A field read that throws ends only the lambda it is in.
void TEinstellungenFormular::FormCreate()
{
    dbe::TTable &allg = DataModule1->TTblEinstellungenAllgem;
    dbe::TTable &priv = DataModule1->TTblEinstellungenPriv;

    // The current workplace value is passed along with the stored name.
    schritt(
        [&] { AktuellerArbeitsplatz = Arbeitsplatz(text(priv, "Arbeitsplatzname"), AktuellerArbeitsplatz); });
    farbenBeimStart();
    schritt([this] { StammdatenFelderZeigen(); });
    schritt([this] { TerminFelderZeigen(); });
    schritt([this] { rechteAnwenden(); });
    schritt([this] {
        // The rights page and its page control are built at start-up, so no null check is needed
        // here; the designer list may not exist yet.
        PageCtrlEinstellungen->setActivePage(TabSicherheit);
        // A designer list built later starts on its first entry all the same.
        if (ComboBoxDesigner)
            ComboBoxDesigner->setCurrentIndex(0);
    });
    schritt([&] {
        // The mode is stored before its effects are applied, so the effects follow the mode just
        // read.
        TourenModus = TourenModusAus(text(allg, "Textfeld1"));
        anwenden(KilometerModusWirkungen(TourenModus));
    });
    schritt([&] {
        const int spalten = UebersichtSpaltenAus(text(allg, "Textfeld2"));
        KomponenteEinstellen(QStringLiteral("HauptFormular"),
                             QStringLiteral("RadioGrpMonatsuebersichtTabelle"), QStringLiteral("itemIndex"),
                             [spalten](QObject &o) { o.setProperty("itemIndex", spalten); });
    });
    schritt([&] { anwenden(ArbeitsplatzWirkungen(leser(priv))); });
    schritt([this] { anzeigenamenSetzen(); });
    schritt([this] {
        nachschlagTitel_ = {NachschlagTitel(FeldBezeichnungen[QStringLiteral("NameGruppe")]),
                            NachschlagTitel(FeldBezeichnungen[QStringLiteral("NameKostenstelle")])};
        // The titles are kept in nachschlagTitel_ so that SeitenAufbauen can put them on the
        // labels when the database page is built later.
        if (LblNachschlagetabGruppe) {
            LblNachschlagetabGruppe->setText(nachschlagTitel_->first);
            LblNachschlagetabKostenstelle->setText(nachschlagTitel_->second);
        }
    });
    schritt([&] {
        KollisionsPruefung = KollisionsPruefungAus(text(allg, "Textfeld14"));
        KollisionsAktion = KollisionsAktionAus(text(allg, "Textfeld15"));
    });
    schritt([&] { anzeigenamenAnwenden(BemerkungsAnzeigenamen(leser(allg))); });
    schritt([&] {
        SichtbareFreifelder = Zahl(allg.FieldByName(QStringLiteral("AnzahlSichtbFreifelder"))->Value());
        anwenden(FreifeldWirkungen(SichtbareFreifelder));
    });
    // The leasing box sits on the general page built at start-up, so it already shows the stored
    // value.
    schritt([this] { anwenden(LeasingWirkungen(DBCheckBoxLeasing->isChecked())); });
    schritt([&] {
        DispoNurEigene = Logisch(priv.FieldByName(QStringLiteral("NurEigeneDispoAendern"))->Value());
    });
    schritt([&] {
        if (Logisch(allg.FieldByName(QStringLiteral("Boolfeld1"))->Value()))
            terminDienste().TerminListeModalZeigen();
    });
}

// The default path leaves the header alone. When loading the stored colours throws, the standard
// colours are set and applied everywhere instead; an error inside that fallback goes to the step's
// handler.
void TEinstellungenFormular::farbenBeimStart()
{
    schritt([this] {
        dbe::TTable &priv = DataModule1->TTblEinstellungenPriv;
        if (Logisch(priv.FieldByName(QStringLiteral("FarbenSindDefault"))->Value())) {
            // The header keeps its design colours.
            FarbenStandardSetzen();
            FarbenVorschauZeigen();
            StammdatenFarbenAnwenden();
            return;
        }
        try {
            FarbenLaden(leser(priv));
            FarbenVorschauZeigen();
            KopfzeileFarbenAnwenden();
            StammdatenFarbenAnwenden();
        } catch (...) {
            FarbenStandardSetzen();
            FarbenVorschauZeigen();
            KopfzeileFarbenAnwenden();
            StammdatenFarbenAnwenden();
        }
    });
}

// Only read-only rights change anything here. Pages are hidden by object name, and a name with no
// such page is skipped.
void TEinstellungenFormular::rechteAnwenden()
{
    const QString rights = text(DataModule1->TTblEinstellungenPriv, "Rights");
    NurLesen = NurLesenAus(rights);
    if (!NurLesen)
        return;
    DBCheckBoxSchreibschutz->setEnabled(false);
    for (const QString &name : NurLesenVerborgeneSeiten())
        if (auto *seite = findChild<ui::TabSheet *>(name))
            seite->setTabVisible(false);
    NurLeseModusSetzen(true);
}

void TEinstellungenFormular::anzeigenamenSetzen()
{
    // Reading the labels changes nothing on the main window: its directory of names, made for the
    // colours before, answers them as the search by each name would.
    const auto beschriftung = [](const QString &label) {
        const QObject *l = hauptKomponente(label); // also a menu item's caption, a chart's series
        return l ? l->property("text").toString() : QString();
    };
    // Field designations, stored names and the captions read from the main window are combined
    // into display names and applied to every matching table.
    anzeigenamenAnwenden(
        FeldAnzeigenamen(FeldBezeichnungen, leser(DataModule1->TTblEinstellungenAllgem), beschriftung));
}

} // namespace fleet
