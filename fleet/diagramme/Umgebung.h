#pragma once

#include "formulare/seiten/Diagramme.h"

namespace fleet {

// What the program lent the module when it loaded it.
const DiagrammUmgebung &umgebung();

} // namespace fleet
