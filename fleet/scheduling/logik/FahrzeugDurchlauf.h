#pragma once

#include <functional>
#include <vector>

#include <QStringList>
#include <QVariant>

namespace dbe {
class TDataSet;
class TTable;
} // namespace dbe

namespace fleet {

struct TMonatsSummen;

// Moves the vehicle table over every vehicle in its order and under its
// filter, and calls `jeFahrzeug` on each. The detail tables in `gelesen`
// follow it (its controls stay on for that); its other details are unlinked
// for the walk, with their controls frozen, so that they read nothing on each
// move, and are linked again at the end. The vehicles and the details read
// share one read transaction of their storage, renewed every few milliseconds
// (another workstation's write waits no longer; a write of `jeFahrzeug` is
// committed as always). The table's scroll rules (those of the main window)
// do not run for the vehicles passed. Afterwards, also when a call throws,
// the table is back on the vehicle that was current, every detail follows it
// as before, and the rules are back and have run once for that vehicle.
void FahrzeugeDurchlaufen(dbe::TTable &fahrzeuge, const std::vector<dbe::TDataSet *> &gelesen,
                          const std::function<void()> &jeFahrzeug);

// Every vehicle of the vehicle table, in its order and under its filter, with
// the values of `felder` (the first "KfzNr"; blank as null) and its monthly
// sums over the rows of the monthly table `monate` as it shows them, limited
// further by `zeitraumFilter` when that is not empty. When the monthly table
// shows exactly its vehicle's rows, the rows of every vehicle are summed at
// once and the vehicles read through a cursor of their own: the vehicle table
// does not move. Otherwise (a record filter or filter tree of the monthly
// table) the vehicles are walked with FahrzeugeDurchlaufen and the monthly
// rows following them, `zeitraumFilter` set on the monthly table; the caller
// puts the monthly table's filter back. `summenFelder` (some of
// MonatsSummenFelder) names the monthly fields whose sums and averages the
// caller reads; the others may be 0.
void FahrzeugeMitMonatsSummen(
    dbe::TTable &fahrzeuge, dbe::TTable &monate, const QString &zeitraumFilter, const QStringList &felder,
    const QStringList &summenFelder,
    const std::function<void(const std::vector<QVariant> &werte, const TMonatsSummen &summen)> &jeFahrzeug);

} // namespace fleet
