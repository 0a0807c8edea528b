#pragma once

#include <QStringView>

namespace dbe {

// Texts in the order every reading order of the layer puts them (German: letters with diacritics
// beside their base letter, ß as ss, case ignored; texts a reader sees as equal by their code
// points, so "AB-1" before "ab-1"). For lists outside the storage that should read as its tables do.
int CompareText(QStringView a, QStringView b);
// The same order without its last step: 0 for texts a reader sees as equal ("Nord" and "nord").
int CompareTextIgnoringCase(QStringView a, QStringView b);

} // namespace dbe
