/*
 * Runs one catalogue report, chosen by number, as a print, a preview or a designer session. The
 * table kPlaene gives each number the table TTblVar opens, its order and master link, whether
 * TTblVar1 opens the vehicle or tyre table, and whether a list or a card loop prints it. A Lauf
 * borrows the data module's scratch tables for one run. Its vorbereiten configures and opens them
 * and copies the requesting form's filter, link or position, definieren hands variables and fields
 * to the engine component, and then drucken or entwerfen takes over. The Lauf destructor resets
 * the scratch tables on every way out of ausfuehren, early returns and exceptions included.
 */
#include "ReportKatalogDienst.h"

#include <exception>
#include <memory>
#include <optional>

#include "DatenmengeHalten.h"
#include "DruckSchleifen.h"
#include "ExportFormular.h"
#include "FormularWerte.h"
#include "GridMarken.h"
#include "ReportDefinierer.h"
#include "ReportFelder.h"
#include "ReportFormularWerte.h"
#include "ReportGlobale.h"
#include "ReportKatalog.h"
#include "ReportZeilen.h"
#include "Tb6.h"
#include "daten/Aliase.h"
#include "daten/DataModule1.h"
#include "daten/DataModuleFahrer.h"
#include "daten/Hilfstabellen.h"
#include "daten/MandantDaten.h"
#include "dbe/Field.h"
#include "dienste/Formularzugriff.h"
#include "dienste/TerminDienste.h"
#include "formulare/HauptFormular.h"
#include "navigation/erweiterung/DBVexarion.h"
#include "navigation/filter/DBVFilter.h"
#include "regeln/FahrzeugFilter.h"
#include "regeln/StartEinstellungen.h"
#include "ui/Hourglass.h"

namespace reporting {

namespace {

using namespace formular;

// How TTblVar follows the current row of another table.
enum class Link {
    Keine,
    Fahrzeug,          // master TDataSrcMain on KfzNr, ordered by KfzNr
    FahrzeugOhneIndex, // master TDataSrcMain on KfzNr in the table's own order
    Fahrer,            // master DataSrcFahrerStammdaten on Name
};
// How TTblVar is ordered. KfzNr sorts by that field, WieAlleFahrzeuge copies TTblAlleFahrzeuge's
// index field names, WieTermine copies TTblTermine's index name, and TerminSort selects the index
// "Termin_Sort".
enum class Index { Keiner, KfzNr, WieAlleFahrzeuge, WieTermine, TerminSort };
// What TTblVar1 opens from the alias F: Fahrzeuge opens KfzStamm.db unlinked, and Reifen opens
// KfzReif.db, following TDataSrcVar on KfzNr and sorted by KfzNr.
enum class Var1 { Keine, Fahrzeuge, Reifen };
// Keine is used only by row 14, which ausfuehren ends before printing unless the designer runs.
enum class Schleife { Keine, Liste, Karte };

// One report of the catalogue: what TTblVar and TTblVar1 are pointed at, the loop with its row kind
// or card set, and the form whose window is the parent of the run.
struct Plan {
    const char *tabelle; // null: TTblVar stays unused
    // Ignored when tabelle is null; a null alias with a table falls back to F.
    const QString *alias;
    Link link;
    Index index;
    // When set, tabellenEinrichten skips the master link and vorbereiten runs kopienVorOeffnen
    // after opening. Rows 12 and 18 set it.
    bool erstOeffnen; // open before linking or filtering
    Var1 var1;
    Schleife schleife;
    // For lists it picks the branch of liste; for cards it picks the set in kartenSatz, where 0
    // gives no set.
    int art; // row kind of the list loop, card set of the card loop
    // Null only for row 14, which never reaches drucken.
    const QString *eltern;
};

// Short names for the three aliases, so that each row below fits; the rows keep pointers to them.
const QString &F = fleet::kAliasFuhrpark;
const QString &P = fleet::kAliasFuhrparkPriv;
const QString &M = fleet::kAliasFuhrpkMand;

// Indexed directly by the report number (nr_), so the row order is the numbering. Rows 1, 14 and
// 17 name no table, and the designer opens KfzFahrer.db for row 17.
const Plan kPlaene[kReportAnzahl] = {
    {"KfzMonat.db", &F, Link::Fahrzeug, Index::KfzNr, false, Var1::Keine, Schleife::Liste, 0, &kHaupt},
    {nullptr, nullptr, Link::Keine, Index::Keiner, false, Var1::Keine, Schleife::Karte, 1, &kHaupt},
    {"KfzVar.db", &F, Link::Fahrzeug, Index::KfzNr, false, Var1::Keine, Schleife::Liste, 0, &kHaupt},
    {"KfzTour.db", &F, Link::Fahrzeug, Index::KfzNr, false, Var1::Keine, Schleife::Liste, 0, &kHaupt},
    {"KfzStamm.db", &F, Link::Keine, Index::Keiner, false, Var1::Keine, Schleife::Karte, 2, &kHaupt},
    {"KfzVergl.db", &P, Link::Keine, Index::WieAlleFahrzeuge, false, Var1::Fahrzeuge, Schleife::Liste, 3,
     &kAlleFahrzeuge},
    {"Termine.db", &P, Link::Keine, Index::WieTermine, false, Var1::Fahrzeuge, Schleife::Liste, 1, &kTermine},
    {"KfzStamm.db", &F, Link::Keine, Index::Keiner, false, Var1::Keine, Schleife::Liste, 0, &kHaupt},
    {"KfzFuKst.db", &P, Link::Keine, Index::Keiner, false, Var1::Fahrzeuge, Schleife::Liste, 0,
     &kFuhrparkKosten},
    {"KfzTour.db", &F, Link::Keine, Index::Keiner, false, Var1::Fahrzeuge, Schleife::Liste, 2,
     &kTourAuswertung},
    {"KfzMonat.db", &F, Link::Fahrzeug, Index::KfzNr, false, Var1::Keine, Schleife::Liste, 0, &kHaupt},
    {"KfzStamm.db", &F, Link::Keine, Index::Keiner, false, Var1::Reifen, Schleife::Liste, 5, &kHaupt},
    {"KfzHisto.db", &F, Link::FahrzeugOhneIndex, Index::Keiner, true, Var1::Keine, Schleife::Liste, 0,
     &kHaupt},
    {"KfzDispo.db", &F, Link::Keine, Index::Keiner, false, Var1::Keine, Schleife::Liste, 0, &kHaupt},
    {nullptr, nullptr, Link::Keine, Index::Keiner, false, Var1::Keine, Schleife::Keine, 0, nullptr},
    {"KfzFaHis.db", &F, Link::Fahrer, Index::Keiner, false, Var1::Keine, Schleife::Liste, 0, &kFahrer},
    {"KfzFahrer.db", &F, Link::Keine, Index::Keiner, false, Var1::Keine, Schleife::Liste, 0, &kFahrer},
    {nullptr, nullptr, Link::Keine, Index::Keiner, false, Var1::Keine, Schleife::Karte, 3, &kFahrer},
    {"KfzTour.db", &F, Link::Keine, Index::Keiner, true, Var1::Fahrzeuge, Schleife::Liste, 2, &kFahrer},
    {"MoAusPrv.db", &P, Link::Keine, Index::Keiner, false, Var1::Fahrzeuge, Schleife::Liste, 4,
     &kMonatAlleFahrzeuge},
    {"KfzSchad.db", &F, Link::FahrzeugOhneIndex, Index::Keiner, false, Var1::Keine, Schleife::Liste, 0,
     &kHaupt},
    {"Mandant.db", &M, Link::Keine, Index::Keiner, false, Var1::Keine, Schleife::Liste, 0, &kMandanten},
    {"Mandant.db", &M, Link::Keine, Index::Keiner, false, Var1::Keine, Schleife::Karte, 0, &kMandanten},
    {"KfzStamm.db", &F, Link::Keine, Index::Keiner, false, Var1::Keine, Schleife::Karte, 4, &kTerminInfo},
    {"KfzTerminInfo.db", &F, Link::Keine, Index::TerminSort, false, Var1::Fahrzeuge, Schleife::Liste, 6,
     &kTermine},
};

const QString kKfzNr = QStringLiteral("KfzNr");

// Filtering is switched on even for an empty filter text, which callers such as reports 21 and 22
// can pass.
void filterKopieren(dbe::TTable &ziel, const QString &filter)
{
    ziel.SetFilter(filter);
    ziel.SetFiltered(true);
}

// The extender of a form, when the form has one.
nav::TDBVexarion *extender(const QString &form, const char *name)
{
    // A form that is not open gives no widget, so the caller gets null and filterEingeschaltet
    // answers false.
    QWidget *w = fleet::FormularFinden(form);
    return w ? w->findChild<nav::TDBVexarion *>(QString::fromLatin1(name)) : nullptr;
}

bool filterEingeschaltet(nav::TDBVexarion *ext)
{
    return ext && ext->FilterState() == nav::TDBVFilter::fsActive;
}

QStringList terminFreifeldNamen()
{
    QStringList namen;
    const dbe::TTable &einstellungen = fleet::DataModule1->TTblEinstellungenAllgem;
    // Always four entries, with an empty string for a missing field or a closed settings table, so
    // position i-1 stays the caption of NameTInfoFreifeld<i>.
    for (int i = 1; i <= 4; ++i) {
        const dbe::TField *feld = einstellungen.Active()
                                      ? einstellungen.FindField(QStringLiteral("NameTInfoFreifeld%1").arg(i))
                                      : nullptr;
        namen << (feld ? feld->AsString() : QString());
    }
    return namen;
}

// The captions the user gave the driver's free fields, as the driver form shows them.
QStringList fahrerFreifeldNamen()
{
    const dbe::TTable &einstellungen = fleet::DataModule1->TTblEinstellungenAllgem;
    return fleet::starteinstellungen::FahrerFreifeldNamen([&einstellungen](const QString &name) {
        // A closed or empty settings table and a missing field all give an invalid QVariant to the
        // starteinstellungen helper.
        const dbe::TField *feld =
            einstellungen.Active() && !einstellungen.IsEmpty() ? einstellungen.FindField(name) : nullptr;
        return feld ? feld->Value() : QVariant();
    });
}

QStringList schadenInfoNamen()
{
    QStringList namen;
    const dbe::TTable &schaden = fleet::DataModule1->TblSchadensmanagement;
    // Always three names; a missing field falls back to its plain name, so Info2 gives "Info2".
    for (int i = 1; i <= 3; ++i) {
        const dbe::TField *feld = schaden.FindField(QStringLiteral("Info%1").arg(i));
        namen << (feld ? feld->DisplayLabel() : QStringLiteral("Info%1").arg(i));
    }
    return namen;
}

// Every field of the table as a variable with empty contents (a card whose row is gone).
void leereVariablen(TTb6_ &tb, const dbe::TDataSet &daten)
{
    // Starts a fresh variable list, so nothing from the vehicle that was not found stays offered.
    tb.DefineVariableStart();
    for (int i = 0; i < daten.FieldCount(); ++i)
        tb.DefineVariable(daten.Fields(i)->FieldName(), QString());
}

// One run of the catalogue: the scratch tables borrowed, what it made, and the clean-up that always
// runs at its end.
class Lauf {
public:
    // var_ and var1_ alias the data module's TTblVar and TTblVar1. ausfuehren builds a Lauf even
    // when nothing will run, so that this destructor still resets them.
    Lauf(TTb6_ &tb, int nummer, bool designer)
        : tb_(tb), dm_(*fleet::DataModule1), var_(dm_.TTblVar), var1_(dm_.TTblVar1), nr_(nummer),
          designer_(designer)
    {
    }
    ~Lauf()
    {
        // The filter copy is bound to var_, so it is released before the scratch tables are reset.
        filterKopie_.reset();
        if (nr_ == 23) {
            fleet::HilfstabelleZuruecksetzen(); // the due-appointment form holds TTblVar1
        } else {
            fleet::HilfstabellenZuruecksetzen();
        }
    }
    Lauf(const Lauf &) = delete;
    Lauf &operator=(const Lauf &) = delete;

    void vorbereiten();
    void definieren();
    void drucken(bool vorschau);
    void entwerfen(QWidget *fenster);

private:
    void tabellenEinrichten();
    void kopienVorOeffnen();
    void oeffnen();
    void nachOeffnen();
    void filterUebernehmen(nav::TDBVexarion *ext, dbe::TDataSet &quelle);
    void liste(const DruckLauf &lauf);
    std::function<void()> kartenSatz();

    TTb6_ &tb_;
    fleet::TDataModule1 &dm_;
    dbe::TTable &var_;
    dbe::TTable &var1_;
    const int nr_;
    const bool designer_;
    // ausfuehren passes 0 instead of a number that has no catalogue entry, so nr_ always indexes a
    // row of kPlaene.
    const Plan &plan() const { return kPlaene[nr_]; }
    // Set only by filterUebernehmen, which reports 7 and 9 reach, when the form's navigator filter
    // is active.
    std::unique_ptr<nav::TDBVFilter> filterKopie_;
    bool fahrzeugFehlt_ = false; // report 23: the note's vehicle is gone
    // Values of forms that card sets define again before the page.
    QString datum_;
    Werte monatsWerte_, terminNotiz_;
};

// The table name and index are set first, then the master link (unless the row opens first), then
// TTblVar1.
void Lauf::tabellenEinrichten()
{
    const Plan &p = plan();
    // oeffnen checks the same condition, so the substituted table is also opened.
    const char *tabelle = designer_ && nr_ == 17 ? "KfzFahrer.db" : p.tabelle;
    if (tabelle) {
        var_.SetDatabaseName(p.alias ? *p.alias : F);
        var_.SetTableName(QString::fromLatin1(tabelle));
    }
    switch (p.index) {
    case Index::Keiner:
        break;
    case Index::KfzNr:
        var_.SetIndexFieldNames(kKfzNr);
        break;
    case Index::WieAlleFahrzeuge:
        var_.SetIndexFieldNames(dm_.TTblAlleFahrzeuge.IndexFieldNames());
        break;
    case Index::WieTermine:
        var_.SetIndexName(dm_.TTblTermine.IndexName());
        break;
    case Index::TerminSort:
        var_.SetIndexName(QStringLiteral("Termin_Sort"));
        break;
    }
    // Rows that open first get no link here. Report 12 gets its vehicle link in nachOeffnen, after
    // the table is open.
    if (!p.erstOeffnen) {
        if (p.link == Link::Fahrzeug || p.link == Link::FahrzeugOhneIndex) {
            var_.SetMasterSource(&dm_.TDataSrcMain);
            var_.SetMasterFields(kKfzNr);
        } else if (p.link == Link::Fahrer) {
            var_.SetMasterSource(&fleet::DataModuleFahrerErzeugen().DataSrcFahrerStammdaten);
            var_.SetMasterFields(QStringLiteral("Name"));
        }
    }
    if (p.var1 != Var1::Keine) {
        var1_.SetDatabaseName(F);
        var1_.SetTableName(QString::fromLatin1(p.var1 == Var1::Reifen ? "KfzReif.db" : "KfzStamm.db"));
        if (p.var1 == Var1::Reifen) {
            var1_.SetMasterSource(&dm_.TDataSrcVar);
            var1_.SetMasterFields(kKfzNr);
            var1_.SetIndexFieldNames(kKfzNr);
        }
    }
}

void Lauf::kopienVorOeffnen()
{
    // The designer shows every row: only the cost report keeps its filter, the dispatch report its
    // link.
    if (nr_ == 2 && !dm_.TTblVarKosten.Filter().isEmpty())
        filterKopieren(var_, dm_.TTblVarKosten.Filter());
    // The dispatch report follows the current vehicle only when the dispatch table itself is
    // linked to TDataSrcMain.
    if (nr_ == 13 && dm_.TTblDispo.MasterSource() == &dm_.TDataSrcMain) {
        var_.SetMasterSource(&dm_.TDataSrcMain);
        var_.SetMasterFields(kKfzNr);
    }
    if (designer_)
        return;
    switch (nr_) {
    case 0:
    case 10:
        // Reports 0 and 10 do not copy TTblMonatKosten's filter. Whenever it has one, they build
        // "AuswJahr = " followed by the year combo's text on the main form.
        if (!dm_.TTblMonatKosten.Filter().isEmpty())
            filterKopieren(var_, QStringLiteral("AuswJahr = ") +
                                     SteuerText(kHaupt, QStringLiteral("ComboBoxJahr")));
        break;
    case 13:
        // The dispatch filter is copied only when it is switched on. When the main navigator
        // filter is active and the radio group shows its third entry (index 2), the vehicle filter
        // is added to var_.
        if (dm_.TTblDispo.Filtered()) {
            filterKopieren(var_, dm_.TTblDispo.Filter());
            if (filterEingeschaltet(extender(kHaupt, "TDBVexarionMain")) &&
                SteuerIndex(kHaupt, QStringLiteral("RadioGrpDispoFahrzeuge")) == 2)
                fleet::FahrzeugFilterSetzen(var_);
        }
        break;
    case 16: {
        const dbe::TTable &fahrer = fleet::DataModuleFahrerErzeugen().TblFahrerStammdaten;
        if (fahrer.Filtered())
            filterKopieren(var_, fahrer.Filter());
        break;
    }
    case 21:
    case 22:
        filterKopieren(var_, dm_.TblMandanten.Filter());
        break;
    default:
        break;
    }
}

void Lauf::oeffnen()
{
    // Tables stay closed for rows without one, so definieren reads only what this opened.
    if (plan().tabelle || (designer_ && nr_ == 17))
        var_.Open();
    if (plan().var1 != Var1::Keine)
        var1_.Open();
}

void Lauf::filterUebernehmen(nav::TDBVexarion *ext, dbe::TDataSet &quelle)
{
    if (!filterEingeschaltet(ext))
        return;
    // A new TDBVFilter acts on var_. It receives the definition and condition count that the
    // extender holds for the source table, so var_ shows the rows the form shows.
    filterKopie_ = std::make_unique<nav::TDBVFilter>();
    filterKopie_->BindFilterDataSet(&var_);
    nav::TFilterDefinition definition;
    int anzahl = 0;
    ext->GetTableFilterDef(&quelle, definition, anzahl);
    filterKopie_->ApplyFilterDef(&definition, anzahl, true);
}

void Lauf::nachOeffnen()
{
    // Runs in the designer as well, like the links in kopienVorOeffnen. Row 12 opens first, so its
    // link can only come here.
    if (nr_ == 12) {
        var_.SetMasterSource(&dm_.TDataSrcMain);
        var_.SetMasterFields(kKfzNr);
    }
    if (designer_)
        return;
    switch (nr_) {
    case 4:
        // The master card starts on the vehicle that is current in TTblMain; report 22 does the
        // same with the current client.
        var_.GotoCurrent(dm_.TTblMain);
        break;
    case 7:
        filterUebernehmen(extender(kHaupt, "TDBVexarionMain"), dm_.TTblMain);
        break;
    case 9:
        filterUebernehmen(extender(kTourAuswertung, "DBVexdTourenAuswertung"), dm_.TTblTouren);
        break;
    case 18:
        // Report 18 opens first, so the tours filter is copied only after opening.
        if (!dm_.TTblTouren.Filter().isEmpty())
            filterKopieren(var_, dm_.TTblTouren.Filter());
        break;
    case 22:
        var_.GotoCurrent(dm_.TblMandanten);
        break;
    case 23: {
        const dbe::TField *kfzNr = dm_.TTblTermine.FindField(kKfzNr);
        // A missing KfzNr field in TTblTermine or a failed key lookup in var_ marks the vehicle as
        // gone; definieren then defines empty variables instead of the row's.
        fahrzeugFehlt_ = !kfzNr || !var_.FindKey({kfzNr->AsString()});
        break;
    }
    default:
        break;
    }
}

// For rows that open first (12 and 18), the copies run after opening; for all others they run
// before.
void Lauf::vorbereiten()
{
    tabellenEinrichten();
    if (!plan().erstOeffnen)
        kopienVorOeffnen();
    oeffnen();
    if (plan().erstOeffnen)
        kopienVorOeffnen();
    nachOeffnen();
}

void Lauf::definieren()
{
    TTb6_ &tb = tb_;
    const QStringList &mandant = fleet::MandantDaten;
    // Called with true exactly in the cases where it is the first definition of the report (7, 8,
    // 9, 11, 14, 16 and 24).
    const auto mandantVariablen = [&](bool loeschen) { DefineClientVariables(tb, loeschen, mandant); };
    switch (nr_) {
    case 0:
    case 10: {
        const QStringList durchschnitte = MonatsDurchschnitte();
        DefineMonthlyOverviewVariables(tb, dm_.TTblMain, durchschnitte, SonstigeKostenNamen());
        mandantVariablen(false);
        DefineMonthlyOverviewFields(tb, var_, durchschnitte, SonstigeKostenNamen());
        break;
    }
    case 1:
        // The date and values are kept in members, so that card set 1 defines the same values
        // again before each card.
        datum_ = MonatsauswertungDatum();
        monatsWerte_ = MonatsauswertungWerte();
        DefineMonthlyEvaluationVariables(tb, dm_.TTblMain, datum_, monatsWerte_, SonstigeKostenNamen(),
                                         FahrzeugBeschriftungen());
        mandantVariablen(false);
        break;
    case 2:
        DefineCostVariables(tb, dm_.TTblMain, var_, SonstigeKostenNamen());
        mandantVariablen(false);
        DefineCostFields(tb, var_, SonstigeKostenNamen());
        break;
    case 3:
        DefineTourVariables(tb, dm_.TTblMain, var_);
        mandantVariablen(false);
        DefineTableFields(tb, var_);
        break;
    case 4:
        DefineMasterCardVariables(tb, var_, true, FahrzeugBeschriftungen(),
                                  SteuerText(kHaupt, QStringLiteral("LblVorausLsEndKmStand")));
        mandantVariablen(false);
        break;
    case 5:
        DefineComparisonVariables(tb, var_, VergleichSortierung());
        mandantVariablen(false);
        DefineComparisonFields(tb, var1_, var_);
        break;
    case 6:
        DefineAppointmentListVariables(tb, TerminListenWerte());
        mandantVariablen(false);
        DefineAppointmentListFields(tb, var1_, var_, TerminBeschriftungen());
        break;
    case 7:
        mandantVariablen(true);
        DefineVehicleListFields(tb, var_, FreieTerminNamen(), FahrzeugBeschriftungen());
        break;
    case 8:
        mandantVariablen(true);
        DefineFleetCostFields(tb, var1_, var_, FuhrparkSummen(), SonstigeKostenNamen(), FuhrparkFilter(),
                              FuhrparkSicht());
        break;
    case 9:
        mandantVariablen(true);
        DefineTourFields(tb, var1_, var_, TourAuswertungSummen());
        break;
    case 11:
        mandantVariablen(true);
        DefineTyreFields(tb, var_, var1_);
        break;
    case 12:
        DefineVehicleVariables(tb, dm_.TTblMain);
        mandantVariablen(false);
        DefineTableFields(tb, var_);
        break;
    case 13:
        DefineDispatchVariables(tb, DispoAnsichtLesen(), dm_.TTblMain);
        mandantVariablen(false);
        DefineTableFields(tb, var_);
        break;
    case 14:
        mandantVariablen(true);
        DefineFuelImportSampleFields(tb);
        break;
    case 15:
    case 16:
    case 17:
    case 18:
        // Reports 15, 17 and 18 define the driver variables from the driver master table, with the
        // captions the user gave the free fields; report 16 defines only the client's.
        if (nr_ == 16) {
            mandantVariablen(true);
        } else {
            DefineDriverVariables(tb, fleet::DataModuleFahrerErzeugen().TblFahrerStammdaten,
                                  fahrerFreifeldNamen());
            mandantVariablen(false);
        }
        // Report 18 prints tour fields, 15 and 16 print their table's fields, and 17 is a card
        // with no fields.
        if (nr_ == 18)
            DefineTourFields(tb, var1_, var_, FahrerTourSummen());
        else if (nr_ != 17)
            DefineTableFields(tb, var_);
        break;
    case 19:
        DefineMonthlyAllVehiclesFields(tb, AuswertungsZeitraum(), SonstigeKostenNamen(), var1_, var_);
        mandantVariablen(false);
        break;
    case 20:
        DefineVehicleVariables(tb, dm_.TTblMain);
        DefineDamageInfoVariables(tb, schadenInfoNamen());
        mandantVariablen(false);
        DefineTableFields(tb, var_);
        break;
    case 21:
        // The list has no variables: none of an earlier report may stay offered.
        tb.DefineVariableStart();
        DefineTableFields(tb, var_);
        break;
    case 22:
        // The client card offers each field of the current client row as a variable.
        AlleFelderAlsVariablen(tb, var_, true);
        break;
    case 23:
        if (fahrzeugFehlt_)
            leereVariablen(tb, var_);
        else
            AlleFelderAlsVariablen(tb, var_, true);
        // Kept for card set 4, which defines the note again before the page.
        terminNotiz_ = TerminNotizWerte(terminFreifeldNamen());
        DefineAppointmentNoteVariables(tb, terminNotiz_);
        mandantVariablen(false);
        break;
    case 24:
        mandantVariablen(true);
        DefineWorkshopAppointmentFields(tb, var1_, var_, TerminBeschriftungen());
        break;
    default:
        break;
    }
}

// The lambdas hold this and tb by reference; they are valid because PrintCardReport calls them
// inside drucken while the Lauf lives. Set 0 (report 22) returns an empty function.
std::function<void()> Lauf::kartenSatz()
{
    TTb6_ &tb = tb_;
    switch (plan().art) {
    case 1:
        return [this, &tb] {
            DefineMonthlyEvaluationVariables(tb, dm_.TTblMain, datum_, monatsWerte_, SonstigeKostenNamen(),
                                             FahrzeugBeschriftungen());
            // The set empties the variable list: the client's come again.
            DefineClientVariables(tb, false, fleet::MandantDaten);
        };
    case 2:
        // Set 2 repeats the master card's variables with false and empty captions; the captions
        // defined once in definieren are not passed again.
        return [this, &tb] { DefineMasterCardVariables(tb, var_, false, {}, {}); };
    case 3:
        return [&tb] {
            DefineDriverVariables(tb, fleet::DataModuleFahrerErzeugen().TblFahrerStammdaten,
                                  fahrerFreifeldNamen());
            DefineClientVariables(tb, false, fleet::MandantDaten);
        };
    case 4:
        return [this, &tb] { DefineAppointmentNoteVariables(tb, terminNotiz_); };
    default:
        return {};
    }
}

void Lauf::liste(const DruckLauf &lauf)
{
    TTb6_ &tb = tb_;
    switch (plan().art) {
    case 1: {
        // Report 6: without marks in the appointment grid, every row of var_ prints; with at least
        // one mark, only the marked rows print, in table order.
        GridMarken *marken = MarkenVon(&Steuerelement(kTermine, QStringLiteral("DBGrid1")));
        if (!marken || marken->MarkenAnzahl() == 0) {
            PrintListReport(lauf, var_, [&] { FahrzeugUndZeile(tb, var1_, var_); });
            return;
        }
        DatenmengeHalten halten(marken->MarkenDaten());
        const QList<int> folge = MarkenInTabellenfolge(*marken);
        PrintListReport(lauf, var_, [&] { TerminListenZeile(tb, var1_, var_, marken, folge); });
        return;
    }
    case 2: {
        // Only report 9 looks at its grid, and only more than one mark limits the print. With one
        // marked tour, all rows still print.
        GridMarken *marken =
            nr_ == 9 ? MarkenVon(&Steuerelement(kTourAuswertung, QStringLiteral("DBGridTourAuswertung")))
                     : nullptr;
        if (marken && marken->MarkenAnzahl() > 1) {
            DatenmengeHalten halten(marken->MarkenDaten());
            const QList<int> folge = MarkenInTabellenfolge(*marken);
            auto *touren = dynamic_cast<dbe::TTable *>(&marken->MarkenDaten());
            PrintSelectedRows(lauf, int(folge.size()), [&](int i) {
                // The grid's dataset is moved to the mark, and var_ follows it to the same record.
                // TTblTouren stands in when that dataset is not a TTable.
                marken->ZuMarke(folge[i]);
                var_.GotoCurrent(touren ? *touren : dm_.TTblTouren);
                FahrzeugUndZeile(tb, var1_, var_);
            });
            return;
        }
        PrintListReport(lauf, var_, [&] { FahrzeugUndZeile(tb, var1_, var_); });
        return;
    }
    case 3:
    case 4:
        PrintListReport(lauf, var_, [&] { FahrzeugUndZeile(tb, var1_, var_); });
        return;
    case 5:
        // The tyre list (row art 5) passes var1_, so each row can also take the linked tyre
        // record; other lists pass null.
        PrintListReport(lauf, var_, [&] { DefineUsedRowFields(tb, var_, &var1_); });
        return;
    case 6:
        PrintListReport(
            lauf, var_, [&] { WerkstattTerminZeile(tb, var1_, var_); },
            [&] { WerkstattTermineUeberspringen(var_, dm_.TTblTermine); });
        return;
    default:
        PrintListReport(lauf, var_, [&] { DefineUsedRowFields(tb, var_, nullptr); });
        return;
    }
}

void Lauf::drucken(bool vorschau)
{
    // ReportFenster is global: the parent form of this run stays set after it ends.
    ReportFenster = &Formular(*plan().eltern);
    const DruckLauf lauf{tb_, ProjektDatei, ReportFenster, vorschau};
    if (plan().schleife == Schleife::Karte)
        PrintCardReport(lauf, kartenSatz());
    else
        liste(lauf);
}

void Lauf::entwerfen(QWidget *fenster)
{
    // Not null: ausfuehren calls this only after finding the catalogue entry, and nr_ is then the
    // requested number.
    const ReportEintrag &eintrag = *ReportEintragZu(nr_);
    // The designer's result needs no answer: it reports its own failures.
    tb_.DefineLayout(fenster, QStringLiteral("Title"), DesignerObjektArt(eintrag), ProjektDatei);
}

} // namespace

// Both components are children of the main window. The QPointers become null if the window deletes
// them first.
TReportKatalog::TReportKatalog(QWidget *hauptFenster)
    : tabul5_1_(new TTb6_(hauptFenster)), tb11_1_(new TTb14_(hauptFenster))
{
    tb11_1_->setObjectName(QStringLiteral("Tb11_1"));
    tb11_1_->SetSortVariables(TPropYesNo::Yes);
    tb11_1_->SetCompressStorage(TPropYesNo::Yes);
    tb11_1_->SetButtons3D(TPropYesNo::No);
    tb11_1_->SetButtonsWithBitmaps(TPropYesNo::No);
    tabul5_1_->setObjectName(QStringLiteral("Tabul5_1"));
    tabul5_1_->SetMultipleTableLines(TPropYesNo::Yes);
    tabul5_1_->SetSortVariables(TPropYesNo::Yes);
    tabul5_1_->SetButtons3D(TPropYesNo::No);
    tabul5_1_->SetButtonsWithBitmaps(TPropYesNo::No);
}

TReportKatalog::~TReportKatalog() = default;

void TReportKatalog::PrintReport(int reportNummer, int modus)
{
    ausfuehren(reportNummer, modus, false);
}

void TReportKatalog::DesignReport(int reportNummer)
{
    ausfuehren(reportNummer, 0, true);
}

void TReportKatalog::ExportFormularZeigen()
{
    // Made on first use, kept to the end of the program, shown modally.
    if (!fleet::ExportFormularErzeugt || !exportFormular_) {
        exportFormular_ = std::make_unique<TExportFormular>();
        fleet::ExportFormularErzeugt = true;
    }
    exportFormular_->showModal();
}

void TReportKatalog::ausfuehren(int reportNummer, int modus, bool designer)
{
    // Declared first, so it is destroyed last, after the Lauf has reset the tables.
    ui::HourglassScope sanduhr;
    if (!fleet::DataModule1 || !tabul5_1_)
        return;
    const ReportEintrag *eintrag = ReportEintragZu(reportNummer);
    if (designer && eintrag) {
        // The flag is set even when only the driver data module could be made, so the form is
        // never asked for again in this session.
        if (reportNummer >= 15 && reportNummer <= 18 && !fleet::FahrerFormularErzeugt) {
            if (FahrerFormularErzeugen)
                FahrerFormularErzeugen();
            else
                fleet::DataModuleFahrerErzeugen();
            fleet::FahrerFormularErzeugt = true;
        }
        // The due list is built when first needed; its layout shows the list and its captions.
        if (reportNummer == 6 && fleet::Dienst<fleet::TerminDienste>::vorhanden())
            fleet::terminDienste().TerminListeBereitstellen();
        // Without a factory the flag stays unset, and the next designer run tries again.
        if (reportNummer == 19 && !fleet::MonatsauswertungAlleFahrzeugeErzeugt &&
            MonatsauswertungAlleFahrzeugeFormularErzeugen) {
            MonatsauswertungAlleFahrzeugeFormularErzeugen();
            fleet::MonatsauswertungAlleFahrzeugeErzeugt = true;
        }
    }
    // Built before the early return, so that an unknown number, or report 14 outside the designer,
    // still resets the scratch tables.
    Lauf lauf(*tabul5_1_, eintrag ? reportNummer : 0, designer);
    if (!eintrag || (reportNummer == 14 && !designer))
        return; // the clean-up alone
    lauf.vorbereiten();
    // The project file is set after the tables are open and before definieren; drucken and
    // entwerfen both read it.
    ProjektDatei = QString::fromLatin1(eintrag->projekt);
    lauf.definieren();
    if (designer) {
        // The designer's parent is the settings form when it is open, otherwise the main form,
        // which may also be null.
        QWidget *fenster = fleet::FormularFinden(kEinstellungen);
        if (!fenster)
            fenster = fleet::FormularFinden(kHaupt);
        lauf.entwerfen(fenster);
    } else {
        lauf.drucken(modus == fleet::kVorschau);
    }
}

} // namespace reporting
