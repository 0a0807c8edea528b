#include "regeln/MonatsSummenJeFahrzeug.h"

#include <stdexcept>
#include <vector>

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

QHash<QString, TMonatsSummen> MonatsSummenJeFahrzeug(dbe::TTable &monate, const QString &filter,
                                                     const QStringList &felder)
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
    const QStringList &alleFelder = MonatsSummenFelder();
    std::vector<int> stelle; // of each field asked in MonatsSummenFelder
    for (const QString &f : felder) {
        const auto i = alleFelder.indexOf(f);
        if (i < 0)
            throw std::invalid_argument("MonatsSummenJeFahrzeug: " + f.toStdString());
        stelle.push_back(static_cast<int>(i));
    }
    QHash<QString, TMonatsSummen> summen;
    dbe::TFieldTotals voll;
    for (const auto &[kfzNr, totale] : alle.SumFieldsBy(QStringLiteral("KfzNr"), felder)) {
        voll.count = totale.count;
        voll.sums.assign(alleFelder.size(), 0.0);
        voll.amounts.assign(alleFelder.size(), base::Currency());
        for (size_t k = 0; k < stelle.size(); ++k) {
            voll.sums[stelle[k]] = totale.sums[k];
            voll.amounts[stelle[k]] = totale.amounts[k];
        }
        MonatsSummenAusSummen(voll, summen[kfzNr.toString()]);
    }
    alle.Close();
    return summen;
}

} // namespace fleet
