#pragma once

#include <exception>

#include "dbe/DataSet.h"
#include "dbe/WriteBatch.h"

namespace fleet {

// An evaluation writes its result rows in one write batch of the result table's database (one
// commit instead of one per row; see dbe::TWriteBatch). Opened before the result table is emptied,
// the emptying joins the same commit.
class ErgebnisTransaktion : public dbe::TWriteBatch {
public:
    using dbe::TWriteBatch::TWriteBatch;

    // Commits now; a failure is raised to the caller.
    void Abschliessen() { Commit(); }

    // A run the user ended: the row being written is dropped and the batch rolled back, so that
    // the result table holds what it held before the run (its emptying included), not a part
    // that would pass for the whole. The table reads its rows again.
    void Verwerfen(dbe::TDataSet &ergebnis)
    {
        try {
            if (ergebnis.Active() && ergebnis.State() != dbe::TDataSetState::dsBrowse)
                ergebnis.Cancel();
        } catch (const std::exception &) {
            // The rollback below drops the row all the same.
        }
        Rollback();
        if (ergebnis.Active())
            ergebnis.Refresh();
    }
};

} // namespace fleet
