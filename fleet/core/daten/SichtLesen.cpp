#include "daten/SichtLesen.h"

#include "dbe/Table.h"

namespace fleet {

void SichtLesen(dbe::TTable &tabelle, const QStringList &felder,
                const std::function<void(const std::vector<QVariant> &)> &jeZeile)
{
    // Only these fields leave the storage, in one statement; the table stays where it is.
    tabelle.ReadFields(felder, true, [&jeZeile](const std::vector<QVariant> &werte) {
        jeZeile(werte);
        return true;
    });
}

} // namespace fleet
