#include "daten/TabellenRoutinen.h"

#include <exception>

#include "dbe/Field.h"
#include "dbe/Table.h"
#include "dienste/Protokoll.h"

namespace fleet {

bool TabelleLeeren(dbe::TTable &tabelle, QString *ursache)
{
    try {
        tabelle.Close();
        tabelle.SetExclusive(true);
        tabelle.Open();
        tabelle.EmptyTable();
        tabelle.Close();
        tabelle.SetExclusive(false);
        tabelle.Open();
        return true;
    } catch (const std::exception &e) {
        Verschluckt(Q_FUNC_INFO, e);
        if (ursache)
            *ursache = QString::fromUtf8(e.what());
    }
    // Callers go on with the table; leave it open for them, shared again.
    try {
        tabelle.Close();
        tabelle.SetExclusive(false);
        tabelle.Open();
    } catch (const std::exception &e) {
        Verschluckt(Q_FUNC_INFO, e);
    }
    return false;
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
