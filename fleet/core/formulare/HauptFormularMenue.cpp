// The main window's menu commands: the edit menu, the vehicle filters and
// their hand-over to the evaluations, and the openers of other forms.
#include <functional>

#include <QAction>
#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTextCursor>

#include "daten/DataModule1.h"
#include "daten/DataModuleImport.h"
#include "dbe/Table.h"
#include "dienste/Protokoll.h"
#include "dienste/ReportDienste.h"
#include "dienste/TerminDienste.h"
#include "formulare/FahrerStammdatenFormular.h"
#include "formulare/HauptFormular.h"
#include "formulare/HauptNavigation.h"
#include "formulare/seiten/DispoSeite.h"
#include "regeln/AuswertungFilter.h"
#include "regeln/BearbeitenMenue.h"
#include "regeln/FahrzeugFilter.h"
#include "regeln/FahrzeugMenueFilter.h"
#include "ui/Clipboard.h"
#include "ui/DBEdit.h"
#include "ui/DBMemo.h"
#include "ui/Guard.h"
#include "ui/Messages.h"
#include "ui/PageControl.h"
#include "ui/RadioGroup.h"
#include "ui/Shell.h"

namespace fleet {

namespace {

// Upper bound on the bookings the external chart accepts: 2000 still opens it, 2001 is refused in
// BtnExtGrafikClick.
constexpr int kMaxGrafikDispositionen = 2000;

// Reads a field of the current vehicle as text; an empty name returns empty text without a lookup,
// and an unknown field also gives empty text.
QString feldWert(const QString &feld)
{
    if (feld.isEmpty())
        return {};
    const dbe::TField *f = DataModule1->TTblMain.FindField(feld);
    return f ? f->AsString() : QString();
}

} // namespace

// ---- edit menu

void THauptFormular::BearbeitenMenueAktualisieren()
{
    // Collects the state of the focused control and the navigator, lets the free function of the
    // same name decide, then enables or disables the edit commands; it runs each time the edit
    // menu is about to open.
    QWidget *fokus = QApplication::focusWidget();
    auto *edit = qobject_cast<ui::DBEdit *>(fokus);
    auto *memo = qobject_cast<ui::DBMemo *>(fokus);
    BearbeitenMenueZustand z;
    z.datenEingabe = edit || memo;
    // For an edit the selection is its selected text; for a memo it is the text cursor's
    // selection; any other focus has no selection.
    z.auswahl = edit ? !edit->selectedText().isEmpty() : memo && !memo->textCursor().selectedText().isEmpty();
    z.globalEdit = navigation_->GlobalEdit();
    z.zwischenablageText = !ui::clipboard().text().isEmpty();
    z.monatsSeite = PageCtrlMain->activePage() == TabMonatsAuswertung ||
                    PageCtrlMain->activePage() == TabMonatsuebersicht;
    z.inkrSucheMoeglich = navigation_->Moeglich(nav::nbSearchInc);
    z.weitersuchenMoeglich = navigation_->Moeglich(nav::nbSearchNext);
    z.lesezeichenMoeglich = navigation_->Moeglich(nav::nbGotoBookmark);
    z.filterAktiv = navigation_->FilterAktiv();
    // Qualified with fleet:: because the unqualified name would find this member function, which
    // takes no argument.
    const BearbeitenMenueFreigabe f = fleet::BearbeitenMenueAktualisieren(z);
    // An action the menu list does not contain is skipped without error.
    const auto setze = [this](const char *name, bool an) {
        if (auto *a = findChild<QAction *>(QString::fromLatin1(name)))
            a->setEnabled(an);
    };
    setze("Ausschneiden1", f.ausschneiden);
    setze("Kopieren1", f.kopieren);
    setze("Einfgen1", f.einfuegen);
    setze("Lesezeichenverwaltung1", f.lesezeichenverwaltung);
    setze("InkrSucheneinaus1", f.inkrSuchen);
    setze("Weitersuchen1", f.weitersuchen);
    setze("Filtereinaus1", f.filterAus);
}

// Cut, copy and paste through the program's clipboard, on the focused
// data-aware edit or memo only.
void THauptFormular::Ausschneiden1Click()
{
    // Cut always copies the selection; it deletes it only where the control is editable, so on a
    // read-only field it acts as copy.
    QWidget *fokus = QApplication::focusWidget();
    if (auto *edit = qobject_cast<ui::DBEdit *>(fokus)) {
        ui::clipboard().setText(edit->selectedText());
        if (!edit->isReadOnly())
            edit->del();
    } else if (auto *memo = qobject_cast<ui::DBMemo *>(fokus)) {
        QTextCursor c = memo->textCursor();
        ui::clipboard().setText(c.selectedText());
        if (!memo->isReadOnly())
            c.removeSelectedText();
    }
}

void THauptFormular::Kopieren1Click()
{
    QWidget *fokus = QApplication::focusWidget();
    if (auto *edit = qobject_cast<ui::DBEdit *>(fokus))
        ui::clipboard().setText(edit->selectedText());
    else if (auto *memo = qobject_cast<ui::DBMemo *>(fokus))
        ui::clipboard().setText(memo->textCursor().selectedText());
}

void THauptFormular::Einfgen1Click()
{
    QWidget *fokus = QApplication::focusWidget();
    // Paste only goes into an editable edit or memo; otherwise nothing happens.
    if (auto *edit = qobject_cast<ui::DBEdit *>(fokus); edit && !edit->isReadOnly())
        edit->insert(ui::clipboard().text());
    else if (auto *memo = qobject_cast<ui::DBMemo *>(fokus); memo && !memo->isReadOnly())
        memo->insertPlainText(ui::clipboard().text());
}

void THauptFormular::Suchen1Click()
{
    // The search and bookmark commands press the matching navigator button, so they behave exactly
    // like the bar.
    navigation_->ClickNavButton(nav::nbSearch);
}

void THauptFormular::Weitersuchen1Click()
{
    navigation_->ClickNavButton(nav::nbSearchNext);
}

void THauptFormular::InkrSucheneinaus1Click()
{
    navigation_->ClickNavButton(nav::nbSearchInc);
}

void THauptFormular::Lesezeichensetzen1Click()
{
    navigation_->ClickNavButton(nav::nbSetBookmark);
}

void THauptFormular::Lesezeichenverwaltung1Click()
{
    navigation_->ClickNavButton(nav::nbGotoBookmark);
}

// ---- vehicle filters

void THauptFormular::FahrzeugFilterClick(const QString &aktion)
{
    // Unknown action names do nothing. Otherwise the filter in force is removed, row 0 is built
    // from the entry's field and operator with a value derived from the current vehicle, and on
    // success the user is told how many vehicles remain.
    const FahrzeugMenueFilter *filter = FahrzeugMenueFilterZu(aktion);
    if (!filter)
        return;
    navigation_->FilterLoeschen();
    const QString wert = FahrzeugFilterWert(*filter, feldWert(filter->feldName));
    FilterBedingung[0] = nav::TFilterZeile{filter->feldName, filter->op, wert, 0};
    FilterBezeichnung = filter->bezeichnung;
    if (!FahrzeugFilterAnwenden(1))
        return;
    // RecordCount is read after the filter is applied, so it counts the vehicles that match.
    ui::messages().information(FahrzeugFilterMeldung(*filter, wert, DataModule1->TTblMain.RecordCount()));
}

bool THauptFormular::FahrzeugFilterAnwenden(int anzahl)
{
    // Applies the first anzahl rows of FilterBedingung; FahrzeugFilterClick passes 1, so only row
    // 0 counts there.
    navigation_->FilterAnwenden(FilterBedingung, anzahl);
    if (!DataModule1->TTblMain.IsEmpty())
        return true;
    navigation_->FilterLoeschen();
    ui::messages().information(FahrzeugFilterLeerMeldung(FilterBezeichnung));
    return false;
}

void THauptFormular::TDBVexarionMainFilterChanged()
{
    // The panel shows the caption only while a filter is active, and is blank otherwise.
    TPanelFilter->setText(navigation_->FilterAktiv() ? FilterBezeichnung : QString());
    // Calling Dispo() makes the dispatch page if it does not exist yet. The bookings are only
    // refiltered when its vehicle choice is 2.
    if (Dispo().FahrzeugAuswahl() != 2)
        return;
    try {
        // The dispatch page's bookings follow the vehicle filter.
        FahrzeugFilterSetzen(DataModule1->TTblDispo);
        if (DataModule1->TTblDispo.Active())
            DataModule1->TTblDispo.Refresh();
    } catch (const std::exception &e) {
        // A failure here is logged and swallowed, so the filter change itself stands.
        Verschluckt(Q_FUNC_INFO, e);
    }
}

namespace {

// A click on a panel, run inside the kit's guard.
class PanelKlick : public QObject {
public:
    // Parented to the panel, so the filter object is deleted with the label; nothing else holds
    // it.
    PanelKlick(QLabel *panel, std::function<void()> klick) : QObject(panel), klick_(std::move(klick))
    {
        panel->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonRelease)
            ui::guard(watched, klick_);
        // Returns false so the label still receives every event, the release included.
        return false;
    }

private:
    std::function<void()> klick_;
};

} // namespace

void THauptFormular::filterPanelVerbinden()
{
    new PanelKlick(TPanelFilter, [this] { TPanelFilterClick(); });
}

void THauptFormular::TPanelFilterClick()
{
    // A click on the panel only ever turns an active filter off; with no filter it does nothing.
    if (navigation_->FilterAktiv())
        Filtereinaus1Click();
}

// ---- evaluations

void THauptFormular::AuswertungFilterUebergeben()
{
    // Cleared first so an earlier hand-over never reaches the next form: no filter, or the user
    // turning it off, leaves both empty.
    AuswertungFilterName.clear();
    AuswertungFilterWert.clear();
    if (!navigation_->FilterAktiv())
        return;
    if (ui::messages().warningQuestion(
            QStringLiteral("ACHTUNG - der eingeschaltete Filter beeinflußt die Daten im folgenden Formular.\r"
                           "Wenn dieses von Ihnen nicht beabsichtigt ist, sollte der Filter ausgeschaltet "
                           "werden.\rMöchten Sie den Filter jetzt ausschalten?"))) {
        Filtereinaus1Click();
        return;
    }
    // The handed name is the filter panel's caption; the value is read from the current vehicle
    // through the field that AuswertungFilterFeld maps that caption to.
    AuswertungFilterName = TPanelFilter->text();
    AuswertungFilterWert = feldWert(AuswertungFilterFeld(AuswertungFilterName));
}

void THauptFormular::Fahrzeugvergleich1Click()
{
    AuswertungFilterUebergeben();
    terminDienste().FahrzeugvergleichZeigen();
}

void THauptFormular::FuhrparkKostenErtrag1Click()
{
    AuswertungFilterUebergeben();
    terminDienste().FuhrparkKostenZeigen();
}

void THauptFormular::Tourenauswertung2Click()
{
    dbe::TTable &touren = DataModule1->TTblTouren;
    // The tour table is unlinked from the current vehicle so the evaluation sees every vehicle's
    // tours, with the vehicle column shown.
    touren.SetMasterSource(nullptr);
    touren.SetMasterFields(QString());
    if (dbe::TField *kfz = touren.FindField(QStringLiteral("KfzNr")))
        kfz->SetVisible(true);
    // Linked back to the current vehicle however the evaluation ends.
    const auto zurueck = qScopeGuard([&touren] {
        if (dbe::TField *kfz = touren.FindField(QStringLiteral("KfzNr")))
            kfz->SetVisible(false);
        touren.SetMasterSource(&DataModule1->TDataSrcMain);
        touren.SetMasterFields(QStringLiteral("KfzNr"));
    });
    terminDienste().TourAuswertungZeigen();
}

void THauptFormular::Terminverwaltung1Click()
{
    // Unlike the evaluations, the schedule list does not ask: an active filter is always turned
    // off, after a message.
    if (navigation_->FilterAktiv()) {
        ui::messages().information(
            QStringLiteral("Der Filter wird zum Aufruf der Terminverwaltung ausgeschaltet."));
        Filtereinaus1Click();
    }
    terminDienste().TerminListeZeigen();
}

void THauptFormular::BtnMonatsauswertungAlleFahrzeugeClick()
{
    // The flag is set before the form is shown; the current vehicle's evaluation is recalculated
    // once it returns.
    MonatsauswertungAlleFahrzeugeErzeugt = true;
    terminDienste().MonatsauswertungAlleFahrzeugeZeigen();
    TBtnMonatsauswertungBerechnenClick();
}

// ---- dispatch chart and free vehicles

void THauptFormular::BtnExtGrafikClick()
{
    dbe::TTable &dispo = DataModule1->TTblDispo;
    // An empty booking table gets a message instead of a chart.
    if (dispo.IsEmpty()) {
        ui::messages().information(QStringLiteral("Es werden zurzeit keine Dispositionen angezeigt"));
        return;
    }
    if (dispo.RecordCount() > kMaxGrafikDispositionen) {
        ui::messages().error(QStringLiteral(
            "Fehler bei der Initialisierung der Grafik - zu viele Fahrzeug-Dispositionen.\rBitte schränken "
            "Sie "
            "die Anzahl der sichbaren Fahrzeug-Dispositionen ein, um die externe Grafik aufzurufen.\r\rTIP: "
            "Löschen Sie, wenn möglich, alte oder überflüssige Fahrzeug-Dispositionen. Schränken Sie die "
            "Anzahl der sichtbaren Dispositionen (weiter) ein, indem Sie über das Schaltfeld \"Sicht\" einen "
            "kleineren Zeitraum definieren."));
        return;
    }
    try {
        // The flag is set before GrafikZeigen, so it stays true even when that call throws.
        GrafikFormularErzeugt = true;
        terminDienste().GrafikZeigen();
    } catch (const std::exception &e) {
        // The chart is an extra; the page stays usable.
        Verschluckt(Q_FUNC_INFO, e);
        // After a failure the page's vehicle choice is enabled again so the user can change the
        // selection.
        Dispo().RadioGrpDispoFahrzeuge->setEnabled(true);
    }
}

void THauptFormular::BtnFreieFahrzeugeClick()
{
    try {
        DispoFFFormularErzeugt = true;
        // The question is only asked while a filter is active; answering no keeps the filter for
        // the next form.
        if (navigation_->FilterAktiv() &&
            ui::messages().warningQuestion(QStringLiteral(
                "ACHTUNG - der eingeschaltete Filter in den Fahrzeug-Stammdaten beeinflußt die Daten im "
                "folgenden Formular.\rWenn dieses von Ihnen nicht beabsichtigt ist, sollte der Filter "
                "ausgeschaltet werden.\rMöchten Sie den Filter jetzt ausschalten?")))
            Filtereinaus1Click();
        terminDienste().FreieFahrzeugeZeigen();
    } catch (const std::exception &e) {
        Verschluckt(Q_FUNC_INFO, e);
    }
}

// ---- drivers

void THauptFormular::Fahrer1Click()
{
    // The form is modal, so the refreshes below run only after it is closed.
    FahrerStammdatenFormularErzeugen().showModal();
    DataModule1->TTblFahrer.Refresh();
    // The tours and bookings show their driver through the driver table: the
    // rows they hold read the names again, so a driver just entered appears.
    for (dbe::TTable *t : {&DataModule1->TTblTouren, &DataModule1->TTblDispo})
        if (t->State() == dbe::TDataSetState::dsBrowse)
            t->Refresh();
}

// ---- manual

void THauptFormular::Handbuch1Click()
{
    // Looked for where the program runs now, not where it started.
    const QString pfad = QDir::current().filePath(QStringLiteral("KARVFHB7.pdf"));
    try {
        if (!QFileInfo::exists(pfad)) {
            ui::messages().information(
                QStringLiteral("Das Handbuch wurde im KARVEN Fuhrpark Hauptverzeichnis nicht gefunden"));
            return;
        }
        // A failed open and an exception both end in the same error message; the exception is
        // logged as well.
        if (!ui::shell().open(pfad))
            ui::messages().error(QStringLiteral("Fehler beim öffnen des Handbuches"));
    } catch (const std::exception &e) {
        Verschluckt(Q_FUNC_INFO, e);
        ui::messages().error(QStringLiteral("Fehler beim öffnen des Handbuches"));
    }
}

} // namespace fleet
