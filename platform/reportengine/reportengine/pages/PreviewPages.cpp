/*
 * Gives the pages of a preview file either one at a time through its index or, when the file has
 * no usable index, from a whole PageModel read at once. PreviewFilePages seeks to a page's offset
 * and reads only that page. It holds the last page read, so asking again for the same index needs
 * no read.
 */
#include "reportengine/pages/PreviewPages.h"

#include <QDataStream>

#include "reportengine/pages/PreviewFormat.h"

namespace tb {

std::unique_ptr<PreviewPages> PreviewPages::open(const QString &file)
{
    auto pages = std::make_unique<PreviewFilePages>();
    // A file whose header or index fails is tried again as a whole model.
    if (pages->open(file))
        return pages;
    PageModel model;
    if (!PageModel::readFile(file, model))
        return nullptr;
    return std::make_unique<ModelPages>(std::move(model));
}

const Page *ModelPages::page(int index)
{
    return index >= 0 && index < count() ? &model_.pages[size_t(index)] : nullptr;
}

bool PreviewFilePages::open(const QString &file)
{
    file_.setFileName(file);
    if (!file_.open(QIODevice::ReadOnly))
        return false;
    QDataStream s(&file_);
    preview::prepare(s);
    quint32 pages = 0;
    // Offsets go to a local vector first, so a failed open keeps the count at what it was.
    auto offsets = std::make_shared<std::vector<qint64>>();
    if (!preview::readHeader(s, projectFile_, pages) ||
        !preview::readIndex(file_, pages, file_.pos(), *offsets))
        return false;
    offsets_ = std::move(offsets);
    return true;
}

bool PreviewFilePages::openWhileWritten(const QString &file, const QString &projectFile,
                                        std::shared_ptr<const std::vector<qint64>> offsets)
{
    file_.setFileName(file);
    if (!offsets || !file_.open(QIODevice::ReadOnly))
        return false;
    projectFile_ = projectFile;
    offsets_ = std::move(offsets);
    return true;
}

const Page *PreviewFilePages::page(int index)
{
    if (index < 0 || index >= count())
        return nullptr;
    if (index == held_)
        return &page_;
    // The held page is dropped before reading, so a failed read never leaves a stale page marked
    // as held.
    held_ = -1;
    page_ = Page();
    const std::vector<qint64> &offsets = *offsets_;
    if (!file_.seek(offsets[size_t(index)]))
        return nullptr;
    QDataStream s(&file_);
    preview::prepare(s);
    // A page ends where the next begins; one that reads beyond is damaged.
    if (!preview::readPage(s, file_, page_) ||
        (size_t(index) + 1 < offsets.size() && file_.pos() > offsets[size_t(index) + 1]))
        return nullptr;
    held_ = index;
    return &page_;
}

} // namespace tb
