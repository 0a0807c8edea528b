#include "regeln/TabellenAnweisung.h"

#include "dbe/Field.h"
#include "dbe/Query.h"
#include "dbe/Table.h"

namespace fleet {

QString TabelleImSql(const dbe::TTable &tabelle)
{
    return dbe::QuotedTableName(tabelle.TableName());
}

QString SpaltenImSql(const QStringList &felder)
{
    QStringList spalten;
    for (const QString &f : felder)
        spalten << dbe::QuotedName(f);
    return spalten.isEmpty() ? QStringLiteral("1") : spalten.join(QStringLiteral(", "));
}

QString TextGleichImSql(const QString &feld, int nummer)
{
    // IS: a blank value, bound as null, finds the missing ones; the index serves it as "=".
    return dbe::QuotedName(feld) + QStringLiteral(" IS ?%1").arg(nummer);
}

QVariant TextParameter(const QString &wert)
{
    return wert.isEmpty() ? QVariant() : QVariant(wert);
}

int GespeicherteZeilen(const dbe::TTable &tabelle)
{
    dbe::TQuery anzahl(&tabelle.Session());
    anzahl.SetDatabaseName(tabelle.DatabaseName());
    anzahl.SetSQL({QStringLiteral("SELECT count(*) FROM %1").arg(TabelleImSql(tabelle))});
    // No values, but the same text at every call (each deletion or save of a vehicle): kept.
    anzahl.SetParams({});
    anzahl.Open();
    return anzahl.Fields(0)->AsInteger();
}

} // namespace fleet
