/*
 * Default values of the settings globals, in force until settings start-up overwrites them.
 */
#include "daten/Einstellungswerte.h"

namespace fleet {

bool NurLesen = false;
bool TourenModus = false;
int SichtbareFreifelder = 20;

} // namespace fleet
