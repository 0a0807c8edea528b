/*
 * Stores a whole PageModel in the preview file form through the PreviewFormat helpers, in the
 * order header, pages, table lines, page index. write notes each page's device position before
 * writing its bytes, so the index can point at it. read takes header, pages and table lines in
 * that same order and stops before the index. writeFile goes through a QSaveFile, so the target
 * changes only on a commit that follows a full write.
 */
#include "reportengine/pages/PageModel.h"

#include <QDataStream>
#include <QFile>
#include <QSaveFile>

#include "reportengine/pages/PreviewFormat.h"

namespace tb {

bool PageModel::write(QIODevice &device) const
{
    QDataStream s(&device);
    preview::prepare(s);
    preview::writeHeader(s, projectFile, quint32(pages.size()));
    std::vector<qint64> offsets;
    offsets.reserve(pages.size());
    QByteArray bytes;
    for (const auto &page : pages) {
        offsets.push_back(device.pos());
        bytes.clear();
        preview::appendPage(bytes, page);
        if (device.write(bytes) != bytes.size())
            return false;
    }
    s << quint32(table.size());
    for (const auto &line : table)
        preview::writeTableLine(s, line);
    preview::writeIndex(s, offsets, device.pos());
    return s.status() == QDataStream::Ok;
}

bool PageModel::read(QIODevice &device, PageModel &model)
{
    QDataStream s(&device);
    preview::prepare(s);
    // Read into a local model, so that `model` stays as it was when any record is damaged.
    PageModel m;
    quint32 count = 0;
    if (!preview::readHeader(s, m.projectFile, count))
        return false;
    m.pages.reserve(count);
    for (quint32 i = 0; i < count; ++i) {
        Page page;
        if (!preview::readPage(s, device, page))
            return false;
        m.pages.push_back(std::move(page));
    }
    s >> count;
    // A table line takes at least 9 bytes (kind 1, page 4, cell count 4), so a count that the rest
    // of the device cannot hold is refused before the loop.
    if (s.status() != QDataStream::Ok || !preview::plausibleCount(device, count, 9))
        return false;
    for (quint32 i = 0; i < count; ++i) {
        TableLineRecord line;
        if (!preview::readTableLine(s, device, line))
            return false;
        m.table.push_back(std::move(line));
    }
    if (s.status() != QDataStream::Ok)
        return false;
    model = std::move(m);
    return true;
}

bool PageModel::writeFile(const QString &file) const
{
    QSaveFile out(file);
    return out.open(QIODevice::WriteOnly) && write(out) && out.commit();
}

bool PageModel::readFile(const QString &file, PageModel &model)
{
    QFile in(file);
    return in.open(QIODevice::ReadOnly) && read(in, model);
}

} // namespace tb
