#pragma once

#include <QString>

namespace dbe::detail {

// A new storage file is built under a name of its own in the data directory and named as the
// storage file only once its tables exist: an interrupted build never leaves a storage file a
// later start refuses. Where two workstations build one at once, the first named is the one both
// use. Returns false when another workstation's file came first (this one's is removed); raises
// an engine error when the file cannot be built.
bool createStorageFile(const QString &file);

// Removes what builds that were interrupted left in the directory (a build under way elsewhere
// keeps its file locked and is left alone).
void removeUnfinishedStorageFiles(const QString &directory);

} // namespace dbe::detail
