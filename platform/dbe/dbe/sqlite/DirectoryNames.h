#pragma once

#include <QString>
#include <QStringList>

namespace dbe::detail {

// The names in `directory` that begin with `prefix` (in any case) and are no directories; with
// `regularOnly`, only files and links to them. Read straight from the directory: every open of a
// storage asks this twice, and a name pattern would be compiled each time.
QStringList namesStartingWith(const QString &directory, const QString &prefix, bool regularOnly);

// A part of a file name that another process, or another call, makes only by chance: the process id
// and a random number ("4711-0a1b2c3d"). Used for files made under a name of their own first.
QString uniqueNamePart();

} // namespace dbe::detail
