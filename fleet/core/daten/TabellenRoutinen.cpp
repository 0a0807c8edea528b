/*
 * Table-wide helpers: emptying a table under an exclusive open, once or with retries while another
 * instance holds it; writing settings fields without posting a row still being edited; and a
 * shared write lock. leerenVersuchen is the single attempt that both emptying routines use, and
 * wiederOeffnen restores a shared open after a failure. ErgebnisTabelleLeeren and
 * EinstellungenSpeichern raise on failure; the others log through Verschluckt and report by their
 * result.
 */
#include "daten/TabellenRoutinen.h"

#include <chrono>
#include <exception>

#include "dbe/Errors.h"
#include "dbe/Field.h"
#include "dbe/Table.h"
#include "dbe/lock/TableLocks.h"
#include "dienste/Protokoll.h"

namespace fleet {

namespace {

// Ja means emptied and open again; InBenutzung means refused as TableInUse; Nein means any other
// failure.
enum class Geleert { Ja, InBenutzung, Nein };

// One attempt at emptying the table through an exclusive open; the table is left closed when it
// fails. A refusal because the table is in use is logged only when `inBenutzungMelden`; the
// storage's reason goes to `ursache` when given.
Geleert leerenVersuchen(dbe::TTable &tabelle, bool inBenutzungMelden, QString *ursache = nullptr)
{
    Geleert geleert = Geleert::Nein;
    try {
        // EmptyTable runs only under this exclusive open; afterwards the table is reopened shared.
        tabelle.Close();
        tabelle.SetExclusive(true);
        tabelle.Open();
        tabelle.EmptyTable();
        tabelle.Close();
        tabelle.SetExclusive(false);
        tabelle.Open();
        return Geleert::Ja;
    } catch (const dbe::EDBEngineError &e) {
        // Only TableInUse counts as in use; any other engine error stays Nein and is always
        // logged.
        if (e.ErrorCode() == dbe::ErrorCode::TableInUse)
            geleert = Geleert::InBenutzung;
        if (geleert != Geleert::InBenutzung || inBenutzungMelden)
            Verschluckt(Q_FUNC_INFO, e);
        if (ursache)
            *ursache = e.Message();
    } catch (const std::exception &e) {
        Verschluckt(Q_FUNC_INFO, e);
        if (ursache)
            *ursache = QString::fromUtf8(e.what());
    }
    // Whatever step failed, the table ends up closed and not exclusive.
    try {
        tabelle.Close();
        tabelle.SetExclusive(false);
    } catch (const std::exception &e) {
        Verschluckt(Q_FUNC_INFO, e);
    }
    return geleert;
}

// Callers go on with the table; leave it open for them, shared again.
void wiederOeffnen(dbe::TTable &tabelle)
{
    try {
        tabelle.Close();
        tabelle.SetExclusive(false);
        tabelle.Open();
    } catch (const std::exception &e) {
        Verschluckt(Q_FUNC_INFO, e);
    }
}

} // namespace

bool TabelleLeeren(dbe::TTable &tabelle, QString *ursache)
{
    if (leerenVersuchen(tabelle, true, ursache) == Geleert::Ja)
        return true;
    // The attempt left the table closed, so the caller gets it back open and shared.
    wiederOeffnen(tabelle);
    return false;
}

void ErgebnisTabelleLeeren(dbe::TTable &tabelle)
{
    // Retries only while the table is in use and writeWait has not run out; any other failure ends
    // the loop at once.
    const auto bis = std::chrono::steady_clock::now() + dbe::lock::TableLocks::writeWait;
    Geleert geleert;
    while ((geleert = leerenVersuchen(tabelle, false)) == Geleert::InBenutzung &&
           std::chrono::steady_clock::now() < bis)
        dbe::lock::waitRandomStep();
    if (geleert == Geleert::Ja)
        return;
    wiederOeffnen(tabelle);
    const QString text =
        QStringLiteral("Die Tabelle %1 konnte nicht geleert werden").arg(tabelle.TableName());
    // If writeWait runs out while the table is still in use, the message names the other instance.
    if (geleert == Geleert::InBenutzung)
        throw dbe::EDatabaseError(text + QStringLiteral(": Eine andere Instanz des Programms verwendet die "
                                                        "Auswertungstabellen dieses Arbeitsplatzes."));
    throw dbe::EDatabaseError(text);
}

void EinstellungenSpeichern(dbe::TTable &einstellungen, const QList<QPair<QString, QVariant>> &felder)
{
    const auto setzen = [&felder](dbe::TTable &t) {
        for (const auto &[feld, wert] : felder)
            t.FieldByName(feld)->SetValue(wert);
    };
    const auto schreiben = [&setzen](dbe::TTable &t) {
        t.Edit();
        try {
            setzen(t);
            t.Post();
        } catch (...) {
            t.Cancel();
            throw;
        }
    };
    if (!einstellungen.Active())
        einstellungen.Open();
    // A pending edit or insert in this cursor must not be posted along with these fields.
    const bool offen = einstellungen.State() == dbe::TDataSetState::dsEdit ||
                       einstellungen.State() == dbe::TDataSetState::dsInsert;
    if (!offen) {
        schreiben(einstellungen);
        return;
    }
    // Posting the row would store what the user has not saved: the fields go
    // through a cursor of their own (this process's cursors share the row).
    dbe::TTable eigene(&einstellungen.Session());
    eigene.SetDatabaseName(einstellungen.DatabaseName());
    eigene.SetTableName(einstellungen.TableName());
    eigene.Open();
    schreiben(eigene);
    // Only a pending edit takes the values; a pending insert keeps its own. If the write above
    // raised, this line is not reached and the pending row stays as it was.
    if (einstellungen.State() == dbe::TDataSetState::dsEdit)
        setzen(einstellungen);
}

void EinstellungSpeichern(dbe::TTable &einstellungen, const QString &feld, const QVariant &wert)
{
    EinstellungenSpeichern(einstellungen, {{feld, wert}});
}

bool TabelleSperren(dbe::TTable &tabelle)
{
    try {
        // Any failure, including a lock held by another workstation, is logged and reported as
        // false.
        tabelle.LockTable();
        return true;
    } catch (const std::exception &e) {
        Verschluckt(Q_FUNC_INFO, e);
        return false;
    }
}

bool TabelleEntsperren(dbe::TTable &tabelle)
{
    try {
        tabelle.UnlockTable();
        return true;
    } catch (const std::exception &e) {
        Verschluckt(Q_FUNC_INFO, e);
        return false;
    }
}

} // namespace fleet
