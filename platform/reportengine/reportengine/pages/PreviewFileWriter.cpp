#include "reportengine/pages/PreviewFileWriter.h"

#include <filesystem>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "reportengine/pages/PreviewFormat.h"

namespace tb {

QString previewFilePath(const QString &project, const QString &directory)
{
    const QString dir = directory.isEmpty() ? QDir::tempPath() : directory;
    return QDir(dir).filePath(QStringLiteral("%1.%2.tbpv")
                                  .arg(QFileInfo(project).completeBaseName())
                                  .arg(QCoreApplication::applicationPid()));
}

PreviewFileWriter::PreviewFileWriter(const QString &file, const QString &projectFile)
    : target_(file), projectFile_(projectFile),
      file_(file + QStringLiteral(".XXXXXX")) // beside it, so the rename stays on its file system
{
    ok_ = file_.open() && table_.ok();
    stream_.setDevice(&file_);
    preview::prepare(stream_);
    tableStream_.setDevice(&table_.device());
    preview::prepare(tableStream_);
    // The count is known at the end; it stands where the header ends.
    preview::writeHeader(stream_, projectFile, 0);
    countAt_ = file_.pos() - qint64(sizeof(quint32));
}

bool PreviewFileWriter::ok() const
{
    return ok_ && stream_.status() == QDataStream::Ok && tableStream_.status() == QDataStream::Ok &&
           table_.ok() && file_.error() == QFileDevice::NoError;
}

void PreviewFileWriter::page(const Page &page)
{
    if (!ok())
        return;
    const qint64 at = file_.pos();
    buffer_.clear();
    preview::appendPage(buffer_, page);
    ok_ = ok_ && file_.write(buffer_) == buffer_.size();
    // Someone reads the pages while they are written: the page is on the disk before it counts.
    if (offsets_.use_count() > 1)
        ok_ = ok_ && file_.flush();
    offsets_->push_back(at);
}

std::unique_ptr<PreviewPages> PreviewFileWriter::pagesSoFar()
{
    auto pages = std::make_unique<PreviewFilePages>();
    // What was written before a reader came is on the disk too.
    if (!ok() || !file_.flush() || !pages->openWhileWritten(file_.fileName(), projectFile_, offsets_))
        return nullptr;
    return pages;
}

void PreviewFileWriter::tableLine(const TableLineRecord &line)
{
    if (!ok())
        return;
    preview::writeTableLine(tableStream_, line);
    ++tableLines_;
}

bool PreviewFileWriter::finish()
{
    if (!ok())
        return false;
    stream_ << tableLines_;
    if (!table_.copyTo(file_))
        return false;
    preview::writeIndex(stream_, *offsets_, file_.pos());
    if (!ok() || !file_.seek(countAt_))
        return false;
    stream_ << quint32(offsets_->size());
    if (!ok() || !file_.flush())
        return false;
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(file_.fileName()).toStdString(),
                            QFile::encodeName(target_).toStdString(), error);
    if (error)
        return false;
    file_.setAutoRemove(false); // its name is the target's now
    return true;
}

} // namespace tb
