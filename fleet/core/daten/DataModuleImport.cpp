/*
 * Sets up the fuel-card import module: three tables (staged import lines, the delivered fuel file,
 * per-type configuration) with data sources on the staged and configuration tables, the staged
 * table's fields taken from a fixed list, and a post-error rule on the configuration. The
 * constructor registers the staged and configuration tables with BeimUmschaltenWiederOeffnen, and
 * the destructor unregisters them in reverse order. The single instance lives in the global
 * DataModuleImport and is made and freed through NebenModulErzeugen and NebenModulFreigeben.
 */
#include "daten/DataModuleImport.h"

#include "daten/Aliase.h"
#include "daten/DataModule1.h"
#include "daten/FeldListen.h"
#include "daten/NebenModul.h"
#include "regeln/Mandant.h"
#include "ui/Messages.h"

namespace fleet {

TDataModuleImport *DataModuleImport = nullptr;
int ImportKmStand = 0;

namespace {

using feldlisten::Feld;

// Builds the 18 staged-line fields (8 plain, 3 amounts, 7 status and date fields), all visible;
// only Netto, Umsatzsteuerbetrag and Brutto get the two-decimal display format.
QList<Feld> importFelder()
{
    const QString betrag = QStringLiteral("#########0.00");
    QList<Feld> f;
    for (const char *name : {"Kennzeichen", "Rechnungsdatum", "Belegnummer", "Personalnummer", "KmStand",
                             "Warenbezeichnung", "Warengruppenschluessel", "Menge"})
        f.append({QString::fromLatin1(name), {}, {}, true});
    for (const char *name : {"Netto", "Umsatzsteuerbetrag", "Brutto"})
        f.append({QString::fromLatin1(name), {}, betrag, true});
    for (const char *name : {"Bemerkungen", "Importdatum", "KennzNichtGefunden", "NichtZugeordnet",
                             "Fehlerhaft", "Gebucht", "NichtBuchbar"})
        f.append({QString::fromLatin1(name), {}, {}, true});
    return f;
}

} // namespace

TDataModuleImport::TDataModuleImport(dbe::TSession *session)
    : TTblImport(session), TTblTankDisk(session), TTblKonfig(session), DataSrcImport(&TTblImport),
      DataSrcKonfig(&TTblKonfig)
{
    TTblImport.SetName(QStringLiteral("TTblImport"));
    TTblImport.SetDatabaseName(kAliasFuhrparkPriv);
    TTblImport.SetTableName(QStringLiteral("TImport.db"));
    // No name from importFelder ends in "Dummy", so anlegen never calls this lambda and every
    // field comes from AddField.
    feldlisten::anlegen(TTblImport, importFelder(), [](const Feld &) -> dbe::TField * { return nullptr; });

    // No table name is set here, unlike the other two tables.
    TTblTankDisk.SetName(QStringLiteral("TTblTankDisk"));
    TTblTankDisk.SetDatabaseName(kAliasFuhrparkPriv);

    TTblKonfig.SetName(QStringLiteral("TTblKonfig"));
    TTblKonfig.SetDatabaseName(kAliasFuhrpark);
    TTblKonfig.SetTableName(QStringLiteral("TKonfig.DB"));
    // The lambda captures this; the table is a member, so the handler cannot outlive the module it
    // calls into.
    TTblKonfig.OnPostError = [this](dbe::TDataSet &d, dbe::EDatabaseError &e, dbe::TDataAction &a) {
        TTblKonfigPostError(d, e, a);
    };

    // The import form leaves the configuration open; after a client switch it
    // is the new client's.
    BeimUmschaltenWiederOeffnen(TTblImport);
    BeimUmschaltenWiederOeffnen(TTblKonfig);
}

TDataModuleImport::~TDataModuleImport()
{
    // Unregisters in the reverse order of the constructor's registrations.
    NichtMehrWiederOeffnen(TTblKonfig);
    NichtMehrWiederOeffnen(TTblImport);
}

void TDataModuleImport::TTblKonfigPostError(dbe::TDataSet &, dbe::EDatabaseError &fehler,
                                            dbe::TDataAction &aktion)
{
    // Only an engine error whose code is KeyViolation counts as a duplicate type; any other error,
    // including one not from the engine, takes the range-message path below.
    const auto *engine = dynamic_cast<const dbe::EDBEngineError *>(&fehler);
    if (engine && engine->ErrorCode() == dbe::ErrorCode::KeyViolation) {
        ui::messages().error(QStringLiteral(
            "Ein Datensatz mit diesem \"Tankdatei-Typ\" ist schon vorhanden - bitte ändern Sie den "
            "Inhalt des Feldes \"Tankdatei-Typ\", so dass dieser Name noch nicht vorhanden ist "
            "oder klicken Sie auf den Löschen-Knopf, um den neuen Datensatz zu löschen"));
        aktion = dbe::TDataAction::daFail;
        return;
    }
    // The engine's own text comes first, then a carriage return, then the hint about the allowed 1
    // to 10 range.
    ui::messages().error(fehler.Message() + QLatin1Char('\r') +
                         QStringLiteral("In den Varkosten-Feldern sind nur Werte zwischen 1 und 10 erlaubt"));
    aktion = dbe::TDataAction::daAbort;
}

TDataModuleImport &DataModuleImportErzeugen()
{
    // Passes the global pointer by reference, so the helper can fill DataModuleImport and hand
    // back the instance.
    return NebenModulErzeugen(DataModuleImport);
}

void DataModuleImportFreigeben()
{
    // Frees through the same global pointer that DataModuleImportErzeugen filled.
    NebenModulFreigeben(DataModuleImport);
}

} // namespace fleet
