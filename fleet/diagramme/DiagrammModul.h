#pragma once

#include "formulare/seiten/Diagramme.h"

// The chart module's entry point (kDiagrammEintrag): the factory of its
// charts, or null when the program lent it too little.
extern "C" __attribute__((visibility("default"))) const fleet::DiagrammFabrik *
karvenfp_diagramme_v1(const fleet::DiagrammUmgebung *umgebung);
