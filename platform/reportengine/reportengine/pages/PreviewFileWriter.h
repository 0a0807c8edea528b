#pragma once

#include <memory>
#include <vector>

#include <QDataStream>
#include <QTemporaryFile>

#include "reportengine/pages/PageModel.h"
#include "reportengine/pages/PreviewPages.h"
#include "reportengine/pages/Spool.h"

namespace tb {

// The preview file a preview run of `project` writes into `directory` (empty = temporary directory).
QString previewFilePath(const QString &project, const QString &directory);

// Writes a preview file while a run goes on: each page as it is finished, the table lines into a
// spool until the end; so a run of any length holds one page at a time. The file takes its place
// only when finish() succeeds; an earlier file of that name stays until then. A preview is
// scratch: it is not forced to the disk.
class PreviewFileWriter {
public:
    PreviewFileWriter(const QString &file, const QString &projectFile);
    PreviewFileWriter(const PreviewFileWriter &) = delete;
    PreviewFileWriter &operator=(const PreviewFileWriter &) = delete;

    void page(const Page &page);
    void tableLine(const TableLineRecord &line);
    int pages() const { return int(offsets_->size()); }
    // The pages written so far, read from the file as it grows (each page is on the disk before it
    // counts). They stay readable after the writer is gone, whether the file took its place or not.
    // Null when the file cannot be read.
    std::unique_ptr<PreviewPages> pagesSoFar();
    // False once the file or the spool could not be written.
    bool ok() const;
    // Adds the table lines and the index, fills in the page count and puts the file in place.
    bool finish();

private:
    QString target_;
    QString projectFile_;
    QTemporaryFile file_;
    QDataStream stream_;
    Spool table_;
    QDataStream tableStream_;
    quint32 tableLines_ = 0;
    qint64 countAt_ = 0;
    std::shared_ptr<std::vector<qint64>> offsets_ = std::make_shared<std::vector<qint64>>();
    QByteArray buffer_; // a page's bytes
    bool ok_ = false;
};

} // namespace tb
