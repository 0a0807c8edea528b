#pragma once

#include <vector>

#include <QString>

#include "reportengine/pages/PageParts.h"

class QIODevice;

namespace tb {

// The device-independent result of a print run: laid out once, painted or exported anywhere.
struct PageModel {
    std::vector<Page> pages;
    std::vector<TableLineRecord> table;
    QString projectFile;

    // The preview file form (versioned QDataStream, pictures embedded).
    bool write(QIODevice &device) const;
    static bool read(QIODevice &device, PageModel &model);
    bool writeFile(const QString &file) const;
    static bool readFile(const QString &file, PageModel &model);
};

} // namespace tb
