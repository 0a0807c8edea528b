#include "ExportDatensatz.h"

#include <cmath>

#include "Tb14.h"
#include "dbe/Table.h"

namespace reporting {

void ExportDatensatzDefinieren(TTb14_ &tb, dbe::TTable &tabelle, bool entwurf, int &prozent, bool &letzter)
{
    // The designer offers every field; a run needs those its project refers to.
    for (int i = 0; i < tabelle.FieldCount(); ++i) {
        const dbe::TField &feld = *tabelle.Fields(i);
        if (entwurf || tb.PrintIsFieldUsed(feld.FieldName()) == 1)
            tb.DefineFieldFromDbField(feld);
    }
    if (entwurf)
        return;
    const int anzahl = tabelle.RecordCount();
    prozent = anzahl > 0 ? int(std::lround(double(tabelle.RecNo()) / anzahl * 100.0)) : 0;
    tabelle.Next();
    if (tabelle.Eof())
        letzter = true;
}

} // namespace reporting
