/*
 * Reads a laid-out run for the data exporters. lines() filters the table lines to the chosen page
 * range and keeps the header lines once. pageTexts() and pictures() look only at the first page in
 * the range and skip table items. flag() and text() read typed values from the export settings,
 * and pictureAsPng converts picture bytes for exporters that embed PNG.
 */
#include "reportengine/exports/ExportSource.h"

#include <algorithm>
#include <cmath>

#include <QHash>

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QPainter>

#include "reportengine/layout/Layouter.h"
#include "ui/PrintModule.h"

namespace tb {

namespace {
constexpr double kPictureDpi = 150;

const Page *firstChosenPage(const ExportSource &source)
{
    // Pages are checked in model order; null when none falls in the range, which makes pageTexts()
    // and pictures() return empty.
    for (const auto &page : source.model.pages)
        if (page.number >= source.firstPage && page.number <= source.lastPage)
            return &page;
    return nullptr;
}
} // namespace

std::vector<const TableLineRecord *> ExportSource::lines() const
{
    std::vector<const TableLineRecord *> out;
    // Header lines are kept only from the first in-range page that has any; 0 means none seen yet.
    int headerPage = 0;
    for (const auto &line : model.table) {
        if (line.page < firstPage || line.page > lastPage)
            continue;
        if (line.kind == TableLineRecord::Kind::Header) {
            if (headerPage == 0)
                headerPage = line.page;
            if (line.page != headerPage)
                continue; // repeated on every page; a data file wants it once
        }
        out.push_back(&line);
    }
    // Header lines of a later page (delayed headers) still go first.
    std::stable_partition(out.begin(), out.end(),
                          [](const TableLineRecord *l) { return l->kind == TableLineRecord::Kind::Header; });
    return out;
}

QStringList ExportSource::pageTexts(const QString &joiner) const
{
    const Page *page = firstChosenPage(*this);
    if (!page)
        return {};
    // The lines of one object stay together; objects are read by where they start: the top of their
    // first line (a big title and a small date set level have different baselines but one top), left
    // to right among those starting level.
    struct Group {
        double top = 1e300, left = 1e300;
        std::vector<const Primitive *> runs;
    };
    std::vector<Group> groups;
    QHash<QString, size_t> named;
    for (const auto &p : page->items) {
        // Only free text counts: images, table items and page-only objects are skipped.
        if (p.kind != Primitive::Kind::Text || p.tableItem || pageOnlyObjects.contains(p.object))
            continue;
        size_t index = groups.size();
        // Runs of a named object join that object's group; a name not yet seen yields
        // groups.size(), which starts a new group. Runs without an object name each form a group
        // of their own.
        if (!p.object.isEmpty())
            index = named.value(p.object, groups.size());
        if (index == groups.size()) {
            groups.emplace_back();
            if (!p.object.isEmpty())
                named.insert(p.object, index);
        }
        Group &group = groups[index];
        group.runs.push_back(&p);
        // The top is estimated as baseline minus font size in points, the smallest over all the
        // group's runs.
        group.top = std::min(group.top, p.origin.y() - p.font.sizePt);
        group.left = std::min(group.left, p.origin.x());
    }
    std::stable_sort(groups.begin(), groups.end(),
                     [](const Group &a, const Group &b) { return a.top < b.top; });
    constexpr double kLevelPt = 3;
    // Bands are measured from the first group of each band: tops 100, 102 and 104 give one band of
    // 100 and 102, and 104 starts the next since 104 - 100 > 3.
    for (size_t first = 0; first < groups.size();) {
        size_t end = first + 1;
        while (end < groups.size() && groups[end].top - groups[first].top <= kLevelPt)
            ++end;
        std::stable_sort(groups.begin() + std::ptrdiff_t(first), groups.begin() + std::ptrdiff_t(end),
                         [](const Group &a, const Group &b) { return a.left < b.left; });
        first = end;
    }
    QStringList out;
    const Primitive *previous = nullptr;
    for (Group &group : groups) {
        // Runs whose baselines lie within 1 point count as one line and go left to right;
        // otherwise top to bottom.
        std::stable_sort(group.runs.begin(), group.runs.end(), [](const Primitive *a, const Primitive *b) {
            if (std::abs(a->origin.y() - b->origin.y()) > 1.0)
                return a->origin.y() < b->origin.y();
            return a->origin.x() < b->origin.x();
        });
        for (const Primitive *p : group.runs) {
            // previous carries over between groups, so a run on the same baseline as the last
            // text, even from another object, is joined onto that line.
            if (previous && std::abs(p->origin.y() - previous->origin.y()) <= 1.0)
                out.last() += joiner + p->text;
            else
                out.append(p->text);
            previous = p;
        }
    }
    return out;
}

std::vector<ExportSource::Picture> ExportSource::pictures() const
{
    std::vector<Picture> out;
    const Page *page = firstChosenPage(*this);
    if (!page)
        return out;
    for (const auto &p : page->items) {
        if (p.kind != Primitive::Kind::Image || p.tableItem)
            continue;
        // Pictures that pictureAsPng cannot convert are dropped.
        const QByteArray png = pictureAsPng(p.image, p.rect.width(), p.rect.height());
        if (!png.isEmpty())
            out.push_back({png, p.rect.width(), p.rect.height()});
    }
    return out;
}

bool ExportSource::flag(const char *key, bool fallback) const
{
    const QJsonValue value = settings.value(QLatin1String(key));
    // A value of another type counts as absent and gives the fallback, as in text() below.
    return value.isBool() ? value.toBool() : fallback;
}

QString ExportSource::text(const char *key, const QString &fallback) const
{
    const QJsonValue value = settings.value(QLatin1String(key));
    return value.isString() ? value.toString() : fallback;
}

QString ExportSource::title() const
{
    return QFileInfo(model.projectFile).completeBaseName();
}

QByteArray pictureAsPng(const QByteArray &bytes, double widthPt, double heightPt)
{
    const QString kind = sniffImage(bytes);
    QImage image;
    if (kind == QLatin1String("svg")) {
        // Without a print module or a usable SVG picture, no PNG is made.
        const ui::PrintModule *module = ui::printModule();
        const std::unique_ptr<ui::SvgPicture> picture = module ? module->svgPicture(bytes) : nullptr;
        if (!picture)
            return {};
        // Points are converted at 150 dpi with at least one pixel per side: 144 points wide gives
        // 144 / 72 * 150 = 300 pixels.
        const QSize size(std::max(1, int(std::lround(widthPt / 72 * kPictureDpi))),
                         std::max(1, int(std::lround(heightPt / 72 * kPictureDpi))));
        image = QImage(size, QImage::Format_ARGB32_Premultiplied);
        if (image.isNull())
            return {}; // too large to hold in memory
        // The SVG is drawn over white, so its transparent areas come out white.
        image.fill(Qt::white);
        QPainter painter(&image);
        picture->renderFitted(painter);
    } else if (kind == QLatin1String("png")) {
        // PNG bytes pass through unchanged.
        return bytes;
    } else if (kind == QLatin1String("jpeg")) {
        // JPEG is decoded here and re-encoded as PNG below; any other kind leaves the image null,
        // which returns empty.
        image.loadFromData(bytes, "JPEG");
    }
    if (image.isNull())
        return {};
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

} // namespace tb
