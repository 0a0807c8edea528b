/*
 * Sets up and opens the fleet program's shared data module, whose tables sit under three directory
 * aliases. Construction runs four steps in order: it names each table and ties the per-vehicle
 * ones to the vehicle master table on KfzNr, adds the field lists with their lookup columns, binds
 * the table events to rule places, and finally opens either the main tables or just the tables a
 * window needs. The rule modules fill those places later, and each event runs whatever its place
 * holds when it fires. Closing goes in reverse: detail tables close before the master table.
 */
#include "daten/DataModule1.h"

#include "daten/Aliase.h"
#include "daten/FeldListen.h"
#include "dienste/Protokoll.h"
#include "regeln/DetailRegeln.h"
#include "regeln/DispoRegeln.h"
#include "regeln/FahrzeugFilter.h"
#include "regeln/FahrzeugRegeln.h"
#include "regeln/Mandant.h"

namespace fleet {

// Global access point to the module; this file only defines it as null and never assigns it.
TDataModule1 *DataModule1 = nullptr;

// Open error that keeps the table name and the underlying reason apart, and joins both into the
// database error's message.
EDateiOeffnen::EDateiOeffnen(const QString &tabelle, const QString &grund)
    : dbe::EDatabaseError(
          QStringLiteral("Die Tabelle \"%1\" konnte nicht geöffnet werden:\r%2").arg(tabelle, grund)),
      tabelle_(tabelle), grund_(grund)
{
}

namespace {

// Gives the table its component name and alias. A null file name leaves the table name unset,
// which tabellenEinrichten uses for TTblVar1 and TTblVar.
void einrichten(dbe::TTable &t, const char *name, const QString &alias, const char *tabelle)
{
    t.SetName(QString::fromLatin1(name));
    t.SetDatabaseName(alias);
    if (tabelle)
        t.SetTableName(QString::fromLatin1(tabelle));
}

// Makes t a detail of master. The master is linked on KfzNr, and t is indexed on the given fields,
// whose first field is meant to match that link.
void detail(dbe::TTable &t, dbe::TDataSource &master, const char *indexFelder)
{
    t.SetIndexFieldNames(QString::fromLatin1(indexFelder));
    t.SetMasterSource(&master);
    t.SetMasterFields(QStringLiteral("KfzNr"));
}

// Binds a rule place to an event: the event runs whatever the place holds when
// it fires.
dbe::TDataSet::Event ort(const dbe::TDataSet::Event &platz)
{
    // The place is captured by reference, not copied. It must therefore outlive the table, and
    // anything assigned to it later still takes effect. An empty place makes the event do nothing.
    return [&platz](dbe::TDataSet &d) {
        if (platz)
            platz(d);
    };
}

// Same binding for the error events, passing the error and the action through to the place
// unchanged.
dbe::TDataSet::ErrorEvent ort(const dbe::TDataSet::ErrorEvent &platz)
{
    return [&platz](dbe::TDataSet &d, dbe::EDatabaseError &e, dbe::TDataAction &a) {
        if (platz)
            platz(d, e, a);
    };
}

// After-post rules write the posted row through at once, so that other
// workstations on the directory see it, and then run their place.
dbe::TDataSet::Event durchschreibenUnd(const dbe::TDataSet::Event &platz)
{
    return [&platz](dbe::TDataSet &d) {
        // The cast assumes that only TTable instances ever get this event, which holds for every
        // use in regelnBinden.
        static_cast<dbe::TTable &>(d).FlushBuffers();
        if (platz)
            platz(d);
    };
}

} // namespace

TDataModule1::TDataModule1(dbe::TSession *session)
    : TTblMain(session), TTblTouren(session), TTblVarKosten(session), TTblMonatKosten(session),
      TTblEinstellungenPriv(session), TTblEinstellungenAllgem(session), TTblAlleFahrzeuge(session),
      TTblHilfe(session), TTblTerminKz(session), TTblTermine(session), TTblGruppe(session),
      TTblStandort(session), TTblFuhrparkKosten(session), TTblReifen(session), TTblVar1(session),
      TTblVar(session), TTblHistorie(session), TTblReifentyp(session), TTblDispo(session),
      TTblFahrer(session), TblBild(session), TblSchadensmanagement(session), TblMandanten(session),
      TblLeasinggesellschaft(session), TDataSrcMain(&TTblMain), DataSrcTouren(&TTblTouren),
      TDataSrcVarKosten(&TTblVarKosten), TDataSrcMonatKosten(&TTblMonatKosten),
      TDataSrcEinstellungenPriv(&TTblEinstellungenPriv),
      TDataSrcEinstellungenAllgem(&TTblEinstellungenAllgem), TDataSrcAlleFahrzeuge(&TTblAlleFahrzeuge),
      TDataSrcHilfe(&TTblHilfe), TDataSrcTermine(&TTblTermine), DataSrcGruppe(&TTblGruppe),
      TDataSrcStandort(&TTblStandort), TDataSrcFuhrparkKosten(&TTblFuhrparkKosten),
      TDataSrcReifen(&TTblReifen), TDataSrcVar(&TTblVar), DataSrcHistorie(&TTblHistorie),
      DataSrcReifentyp(&TTblReifentyp), DataSrcDispo(&TTblDispo), DataSrcFahrer(&TTblFahrer),
      DataSrcBild(&TblBild), DataSrcSchadensmanagement(&TblSchadensmanagement),
      DataSrcMandanten(&TblMandanten), DataSrcLeasinggesellschaft(&TblLeasinggesellschaft)
{
    // Fields and events are set up before any table opens, so that opening already sees the
    // persistent fields and raises events into the bound places.
    tabellenEinrichten();
    felderEinrichten();
    regelnBinden();
    DataModuleCreate();
}

TDataModule1::~TDataModule1()
{
    // Any exception that derives from std::exception is swallowed inside DataModule1Destroy, so
    // closing cannot throw out of the destructor.
    DataModule1Destroy();
}

FahrzeugFilter &TDataModule1::Fahrzeugfilter()
{
    // Created on the first call and then reused, always working on TTblMain.
    if (!fahrzeugfilter_)
        fahrzeugfilter_ = std::make_unique<FahrzeugFilter>(TTblMain);
    return *fahrzeugfilter_;
}

// Static, and read only in DataModuleCreate, which runs from the constructor. It must therefore be
// set before the module is built, or it has no effect on that module.
bool TDataModule1::nurFensterTabellen_ = false;

void TDataModule1::NurFensterTabellenOeffnen(bool nur)
{
    nurFensterTabellen_ = nur;
}

void TDataModule1::DataModuleCreate()
{
    // Window-only mode opens just the master and its reference tables. It also skips the lookup
    // resync that DateienOeffnen performs.
    if (nurFensterTabellen_)
        oeffnen(FensterTabellen());
    else
        DateienOeffnen();
}

void TDataModule1::DataModule1Destroy()
{
    // Closing must not throw out of the destructor; a table that will not close
    // is closed with the session at the latest.
    try {
        DateienSchliessen();
    } catch (const std::exception &e) {
        // Closing is abandoned at the first failing table, and any tables after it in the list
        // stay open.
        Verschluckt(Q_FUNC_INFO, e);
    }
}

void TDataModule1::tabellenEinrichten()
{
    const QString &F = kAliasFuhrpark;
    const QString &P = kAliasFuhrparkPriv;
    const QString &M = kAliasFuhrpkMand;
    // F, P and M are the three directories: the shared fleet data, the private workstation data
    // and the client data.
    einrichten(TTblMain, "TTblMain", F, "KfzStamm.db");
    einrichten(TTblTouren, "TTblTouren", F, "KfzTour.db");
    // Each detail() call links the table to TDataSrcMain, so the table shows only the rows of the
    // current vehicle.
    detail(TTblTouren, TDataSrcMain, "KfzNr;Datum;DatumBis;Tour;FahrerName;Kostenstelle");
    einrichten(TTblVarKosten, "TTblVarKosten", F, "KfzVar.db");
    detail(TTblVarKosten, TDataSrcMain, "KfzNr");
    einrichten(TTblMonatKosten, "TTblMonatKosten", F, "KfzMonat.DB");
    detail(TTblMonatKosten, TDataSrcMain, "KfzNr;AuswJahr;AuswMonatNum;AuswMonatText");
    einrichten(TTblEinstellungenPriv, "TTblEinstellungenPriv", P, "Kfzsyspr.DB");
    einrichten(TTblEinstellungenAllgem, "TTblEinstellungenAllgem", M, "Kfzsyste.DB");
    einrichten(TTblAlleFahrzeuge, "TTblAlleFahrzeuge", P, "KfzVergl.db");
    // An index without a master source, so this table always shows the rows of every vehicle.
    TTblAlleFahrzeuge.SetIndexFieldNames(QStringLiteral("KfzNr"));
    einrichten(TTblHilfe, "TTblHilfe", F, "HILFE.DB");
    einrichten(TTblTerminKz, "TTblTerminKz", F, "TerminKz.DB");
    einrichten(TTblTermine, "TTblTermine", P, "Termine.DB");
    einrichten(TTblGruppe, "TTblGruppe", F, "KfzGruppe.db");
    einrichten(TTblStandort, "TTblStandort", F, "KfzStort.db");
    einrichten(TTblFuhrparkKosten, "TTblFuhrparkKosten", P, "KfzFuKst.db");
    einrichten(TTblReifen, "TTblReifen", F, "KfzReif.db");
    detail(TTblReifen, TDataSrcMain, "KfzNr");
    einrichten(TTblVar1, "TTblVar1", F, nullptr);
    einrichten(TTblVar, "TTblVar", F, nullptr);
    einrichten(TTblHistorie, "TTblHistorie", F, "KfzHisto.db");
    detail(TTblHistorie, TDataSrcMain, "KfzNr");
    einrichten(TTblReifentyp, "TTblReifentyp", F, "ReifTyp.DB");
    einrichten(TTblDispo, "TTblDispo", F, "KfzDispo.DB");
    detail(TTblDispo, TDataSrcMain, "Kfznr;DatumVon;DatumBis;UhrzeitVon;UhrzeitBis");
    einrichten(TTblFahrer, "TTblFahrer", F, "KfzFahrer.DB");
    einrichten(TblBild, "TblBild", F, "KfzBild.DB");
    detail(TblBild, TDataSrcMain, "Kfznr");
    einrichten(TblSchadensmanagement, "TblSchadensmanagement", F, "KfzSchad.db");
    detail(TblSchadensmanagement, TDataSrcMain, "KfzNr");
    einrichten(TblMandanten, "TblMandanten", M, "Mandant.db");
    einrichten(TblLeasinggesellschaft, "TblLeasinggesellschaft", F, "LeasGes.db");
}

void TDataModule1::felderEinrichten()
{
    using feldlisten::anlegen;
    using feldlisten::Feld;
    // Each anlegen call gets a factory for lookup fields; keinLookup creates none.
    const auto keinLookup = [](const Feld &) -> dbe::TField * { return nullptr; };
    const auto fahrerLookup = [this](dbe::TTable &t) {
        return [this, &t](const Feld &f) {
            // Looks up the FahrerName of the current row in the driver table's Name column and
            // shows that name, 30 characters wide.
            return t.AddLookupField(f.name, QStringLiteral("FahrerName"), &TTblFahrer, QStringLiteral("Name"),
                                    QStringLiteral("Name"), dbe::TFieldType::ftString, 30);
        };
    };
    anlegen(TTblMain, feldlisten::Stamm(), keinLookup);
    anlegen(TTblTouren, feldlisten::Touren(), fahrerLookup(TTblTouren));
    anlegen(TTblVarKosten, feldlisten::VarKosten(), [this](const Feld &f) {
        // Maps the row's TerminKz to the appointment code table and shows that code, 4 characters
        // wide.
        return TTblVarKosten.AddLookupField(
            f.name, QStringLiteral("TerminKz"), &TTblTerminKz, QStringLiteral("TerminKennzeichen"),
            QStringLiteral("TerminKennzeichen"), dbe::TFieldType::ftString, 4);
    });
    anlegen(TTblMonatKosten, feldlisten::MonatKosten(), keinLookup);
    anlegen(TTblAlleFahrzeuge, feldlisten::AlleFahrzeuge(), keinLookup);
    anlegen(TTblTermine, feldlisten::Termine(), keinLookup);
    anlegen(TTblFuhrparkKosten, feldlisten::FuhrparkKosten(), keinLookup);
    anlegen(TTblHistorie, feldlisten::Historie(), keinLookup);
    anlegen(TTblDispo, feldlisten::Dispo(), fahrerLookup(TTblDispo));
    anlegen(TblBild, feldlisten::Bild(), keinLookup);
    anlegen(TblSchadensmanagement, feldlisten::Schadensmanagement(), keinLookup);
    anlegen(TblMandanten, feldlisten::Mandanten(), keinLookup);
    anlegen(TblLeasinggesellschaft, feldlisten::Leasinggesellschaften(), keinLookup);
}

void TDataModule1::regelnBinden()
{
    // Every event is bound through ort or durchschreibenUnd, so only the places need changing
    // later, never the events themselves.
    TTblMain.BeforeInsert = ort(TTblMainBeforeInsert);
    TTblMain.AfterInsert = ort(TTblMainAfterInsert);
    TTblMain.BeforePost = ort(TTblMainBeforePost);
    TTblMain.AfterPost = durchschreibenUnd(TTblMainAfterPost);
    TTblMain.AfterCancel = ort(TTblMainAfterCancel);
    TTblMain.BeforeDelete = ort(TTblMainBeforeDelete);
    TTblMain.AfterDelete = ort(TTblMainAfterDelete);
    TTblMain.AfterScroll = ort(TTblMainAfterScroll);

    TTblTouren.AfterInsert = ort(TTblTourenAfterInsert);
    TTblTouren.BeforePost = ort(TTblTourenBeforePost);
    TTblTouren.AfterPost = durchschreibenUnd(TTblTourenAfterPost);
    TTblTouren.OnPostError = ort(TTblTourenPostError);

    TTblVarKosten.BeforeInsert = ort(TTblVarKostenBeforeInsert);
    TTblVarKosten.BeforePost = ort(TTblVarKostenBeforePost);
    TTblVarKosten.AfterPost = durchschreibenUnd(TTblVarKostenAfterPost);
    TTblVarKosten.OnPostError = ort(TTblVarKostenPostError);

    TTblReifen.BeforePost = ort(TTblReifenBeforePost);
    TTblReifen.AfterPost = durchschreibenUnd(TTblReifenAfterPost);
    TTblHistorie.BeforePost = ort(TTblHistorieBeforePost);
    TTblHistorie.AfterPost = durchschreibenUnd(TTblHistorieAfterPost);

    TTblDispo.BeforeInsert = ort(TTblDispoBeforeInsert);
    TTblDispo.AfterInsert = ort(TTblDispoAfterInsert);
    TTblDispo.BeforeEdit = ort(TTblDispoBeforeEdit);
    TTblDispo.BeforePost = ort(TTblDispoBeforePost);
    TTblDispo.AfterPost = durchschreibenUnd(TTblDispoAfterPost);
    TTblDispo.AfterCancel = ort(TTblDispoAfterCancel);
    TTblDispo.BeforeDelete = ort(TTblDispoBeforeDelete);
    TTblDispo.AfterDelete = ort(TTblDispoAfterDelete);
    TTblDispo.AfterScroll = ort(TTblDispoAfterScroll);
    TTblDispo.AfterRefresh = ort(TTblDispoAfterRefresh);
    TTblDispo.OnPostError = ort(TTblDispoPostError);

    TblBild.BeforePost = ort(TblBildBeforePost);
    TblSchadensmanagement.BeforePost = ort(TblSchadensmanagementBeforePost);
    TblSchadensmanagement.AfterPost = durchschreibenUnd(TblSchadensmanagementAfterPost);
    TblMandanten.OnNewRecord = ort(TblMandantenNewRecord);

    // The rule modules run after the bindings and fill the places. Because ort captures
    // references, assigning a place here is enough for the events bound above to use it.
    FahrzeugRegelnBinden(*this);
    MandantRegelnBinden(*this);
    DetailRegelnBinden(*this);
    DispoRegelnBinden(*this);
}

QList<dbe::TTable *> TDataModule1::HauptTabellen()
{
    // TTblMain must stay first, because DateienSchliessen moves the first entry to the end.
    // TTblTerminKz and TTblFahrer come after the tables that look them up, which is why
    // DateienOeffnen resyncs those tables.
    return {&TTblMain,
            &TTblTouren,
            &TTblVarKosten,
            &TTblMonatKosten,
            &TTblEinstellungenPriv,
            &TTblEinstellungenAllgem,
            &TTblAlleFahrzeuge,
            &TTblTerminKz,
            &TTblHilfe,
            &TTblGruppe,
            &TTblStandort,
            &TTblFuhrparkKosten,
            &TTblReifen,
            &TTblHistorie,
            &TTblReifentyp,
            &TTblDispo,
            &TTblFahrer,
            &TblSchadensmanagement,
            &TblLeasinggesellschaft};
}

QList<dbe::TTable *> TDataModule1::AlleTabellen()
{
    // All 24 tables of the module. The main list leaves out TTblTermine, TTblVar1, TTblVar,
    // TblBild and TblMandanten.
    return {&TTblMain,
            &TTblTouren,
            &TTblVarKosten,
            &TTblMonatKosten,
            &TTblEinstellungenPriv,
            &TTblEinstellungenAllgem,
            &TTblAlleFahrzeuge,
            &TTblHilfe,
            &TTblTerminKz,
            &TTblTermine,
            &TTblGruppe,
            &TTblStandort,
            &TTblFuhrparkKosten,
            &TTblReifen,
            &TTblVar1,
            &TTblVar,
            &TTblHistorie,
            &TTblReifentyp,
            &TTblDispo,
            &TTblFahrer,
            &TblBild,
            &TblSchadensmanagement,
            &TblMandanten,
            &TblLeasinggesellschaft};
}

QList<dbe::TTable *> TDataModule1::FensterTabellen()
{
    // Holds only the master and reference tables, with no table that has a master link.
    return {&TTblMain,   &TTblEinstellungenPriv, &TTblEinstellungenAllgem, &TTblGruppe, &TTblStandort,
            &TTblFahrer, &TblLeasinggesellschaft};
}

bool TDataModule1::oeffnen(const QList<dbe::TTable *> &tabellen)
{
    // True when at least one table opened in this call. With every table already active the result
    // is false, and DateienOeffnen then skips its resync.
    bool geoeffnet = false;
    for (dbe::TTable *t : tabellen) {
        // Tables that are already open are skipped, so repeated calls open only what is still
        // closed.
        if (t->Active())
            continue;
        try {
            t->Open();
        } catch (const dbe::EDatabaseError &e) {
            // Any failure is rethrown as EDateiOeffnen with the table's file name. The loop stops
            // at that point, and tables opened earlier in the list stay open.
            throw EDateiOeffnen(t->TableName(), e.Message());
        } catch (const std::exception &e) {
            throw EDateiOeffnen(t->TableName(), QString::fromLocal8Bit(e.what()));
        }
        geoeffnet = true;
    }
    return geoeffnet;
}

void TDataModule1::DateienOeffnen()
{
    // Returns without a resync when nothing new was opened, for example on a second call.
    if (!oeffnen(HauptTabellen()))
        return;
    // The drivers and appointment codes open after the tables that look them up:
    // read those tables' current rows again, so their lookup columns are filled.
    for (dbe::TTable *t : {&TTblTouren, &TTblVarKosten, &TTblDispo})
        t->Resync();
}

bool TDataModule1::DateienOffen()
{
    // True only when every main table is active. Tables outside HauptTabellen, such as TblBild,
    // are not checked.
    for (dbe::TTable *t : HauptTabellen())
        if (!t->Active())
            return false;
    return true;
}

void TDataModule1::DateienSchliessen()
{
    // Only the main tables are closed here; the other five tables are left as they are.
    QList<dbe::TTable *> tabellen = HauptTabellen();
    // TTblMain is taken off the front and appended at the end, so every detail table closes while
    // its master is still open.
    tabellen.removeFirst();
    tabellen.append(&TTblMain);
    for (dbe::TTable *t : tabellen)
        t->Close();
}

} // namespace fleet
