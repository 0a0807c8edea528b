#include "regeln/MonatsSummenJeFahrzeug.h"

#include "dbe/FieldTotals.h"
#include "dbe/Table.h"
#include "dbe/detail/Cursor.h"

namespace fleet {

bool MonatsSummenJeFahrzeugLesbar(const dbe::TTable &monate)
{
    if (!monate.Active() || !monate.cursor() || monate.cursor()->filtered() || !monate.MasterSource() ||
        monate.MasterFields().compare(QStringLiteral("KfzNr"), Qt::CaseInsensitive) != 0)
        return false;
    const QStringList reihenfolge = monate.IndexFields();
    return !reihenfolge.isEmpty() &&
           reihenfolge[0].compare(QStringLiteral("KfzNr"), Qt::CaseInsensitive) == 0;
}

QHash<QString, TMonatsSummen> MonatsSummenJeFahrzeug(dbe::TTable &monate, const QString &filter)
{
    monate.CheckBrowseMode();
    // A table of its own on the same storage and order, without the master
    // link: its view holds the rows of every vehicle, grouped by vehicle.
    dbe::TTable alle(&monate.Session());
    alle.SetDatabaseName(monate.DatabaseName());
    alle.SetTableName(monate.TableName());
    alle.SetIndexName(monate.IndexName());
    if (!monate.IndexFieldNames().isEmpty())
        alle.SetIndexFieldNames(monate.IndexFieldNames());
    if (!filter.isEmpty()) {
        alle.SetFilter(filter);
        alle.SetFiltered(true);
    }
    alle.Open();

    // Only the vehicle and the summed fields are read; each vehicle's rows are
    // added up in the table's order, as the per-vehicle sums add them.
    QHash<QString, TMonatsSummen> summen;
    for (const auto &[kfzNr, totale] : alle.SumFieldsBy(QStringLiteral("KfzNr"), MonatsSummenFelder()))
        MonatsSummenAusSummen(totale, summen[kfzNr.toString()]);
    alle.Close();
    return summen;
}

} // namespace fleet
