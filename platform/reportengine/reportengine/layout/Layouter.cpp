/*
 * Turns a report project's page objects and its list table into drawing primitives positioned in
 * points. Page objects (text, lines, rectangles, images) go straight onto a Page, filtered by
 * layer and condition. Table lines are laid out into Blocks whose coordinates start at y 0.
 * `place` then shifts a Block to its spot on the page and can clip it at the table's bottom. Text
 * that does not fit is shrunk in half-point steps before it is cut. Expressions are compiled once
 * per distinct source and reused from `expressions_`.
 */
#include "reportengine/layout/Layouter.h"

#include <algorithm>
#include <cmath>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPageSize>

#include "reportengine/expression/ExpressionFunctions.h"
#include "reportengine/layout/TextFit.h"
#include "reportengine/layout/TextMeasurer.h"
#include "ui/PrintModule.h"

namespace tb {

namespace {

// In points: cell text sits kCellPadH inside a cell's sides and kCellPadV below its top and above
// its bottom, and is clipped kCellClip inside the side edges.
constexpr double kCellPadH = 2.5;
constexpr double kCellPadV = 1.6;
constexpr double kCellClip = 0.5;

// Case and surrounding spaces are ignored. Any name other than A3, A5, LETTER or LEGAL, the empty
// one included, gives A4.
QPageSize::PageSizeId paperId(const QString &paper)
{
    const QString p = paper.trimmed().toUpper();
    if (p == QLatin1String("A3"))
        return QPageSize::A3;
    if (p == QLatin1String("A5"))
        return QPageSize::A5;
    if (p == QLatin1String("LETTER"))
        return QPageSize::Letter;
    if (p == QLatin1String("LEGAL"))
        return QPageSize::Legal;
    return QPageSize::A4;
}

// The height of a paragraph of `lines` lines in a text box: the space to the next one below it, the
// last one down to its descent.
double paragraphHeight(double lines, const TextMeasurer::Metrics &m, bool lastParagraph)
{
    if (lines <= 0)
        return 0;
    // Each line but the last adds a full line spacing, and the last adds ascent plus descent; a
    // paragraph that is not last also gets the leading below its last line. Example with spacing
    // 12, ascent 9, descent 2 and 3 lines: 24 + 11 + 1 = 36 when not last, 35 when last.
    return (lines - 1) * m.lineSpacingPt + m.ascentPt + m.descentPt +
           (lastParagraph ? 0 : m.lineSpacingPt - m.ascentPt - m.descentPt);
}

double alignedX(Align align, double left, double width, double textWidth)
{
    if (textWidth > width)
        return left; // a cut line starts at the left edge and is clipped at the right one
    // Example: Center with left 10, width 100 and textWidth 40 gives 10 + 30 = 40.
    switch (align) {
    case Align::Left:
        return left;
    case Align::Center:
        return left + (width - textWidth) / 2;
    case Align::Right:
        return left + width - textWidth;
    }
    return left;
}

// A cell's text with its format applied to numbers and dates.
QString cellText(const Value &value, const QString &format)
{
    // A Null value or an empty format yields the value's plain text.
    if (format.isEmpty() || value.kind == Value::Kind::Null)
        return value.toText();
    // Any format containing d or y counts as a date pattern. A number is then taken as a day
    // count, and any other kind is shown unformatted.
    const bool datePattern = format.contains(u'd') || format.contains(u'y');
    if (datePattern) {
        if (value.isNumeric())
            return detail::formatDatePattern(value.number, format);
        return value.toText();
    }
    // Blank text stays empty rather than being turned into a number and formatted.
    if (value.kind == Value::Kind::Text && value.text.trimmed().isEmpty())
        return QString();
    // Looked up once, on first use, and kept for later calls. Going by the header, formatting
    // errors go to the default context's onError and give empty text.
    static const detail::FunctionInfo &formatted = *detail::findFunction(QStringLiteral("FStr$"));
    return detail::callFunction(formatted, {Value::ofNumber(value.toNumber()), Value::ofText(format)},
                                EvalContext{})
        .toText();
}

Primitive textRun(const QString &text, const RunFont &font, QPointF origin, QRectF clip,
                  const QString &object, double widthPt, const TextMeasurer::Metrics &metrics)
{
    Primitive p;
    p.kind = Primitive::Kind::Text;
    p.text = text;
    p.font = font;
    p.origin = origin;
    p.clip = clip;
    // The origin is the baseline's start. The extent reaches from the ascent above it to the
    // descent below it, widthPt wide.
    p.extent =
        QRectF(origin.x(), origin.y() - metrics.ascentPt, widthPt, metrics.ascentPt + metrics.descentPt);
    p.object = object;
    return p;
}

Primitive line(QPointF a, QPointF b, double width, QColor color, const QString &object)
{
    Primitive p;
    p.kind = Primitive::Kind::Line;
    p.p1 = a;
    p.p2 = b;
    p.penWidth = width;
    p.color = color;
    p.object = object;
    return p;
}

Primitive box(QRectF rect, QColor frame, double frameWidth, QColor fill, const QString &object)
{
    Primitive p;
    p.kind = Primitive::Kind::Rect;
    p.rect = rect;
    // An invalid frame colour gives a black pen of width 0, which is why callers pass QColor() for
    // a rectangle that is only filled.
    p.color = frame.isValid() ? frame : QColor(Qt::black);
    p.penWidth = frame.isValid() ? frameWidth : 0;
    p.fill = fill;
    p.object = object;
    return p;
}

// Moves every position field by dy whatever the kind, so a Block laid out from y 0 lands at its
// page position. Only set clip and extent rectangles are moved.
void offset(Primitive &p, double dy)
{
    p.origin.ry() += dy;
    p.p1.ry() += dy;
    p.p2.ry() += dy;
    p.rect.translate(0, dy);
    if (!p.clip.isNull())
        p.clip.translate(0, dy);
    if (!p.extent.isNull())
        p.extent.translate(0, dy);
}

} // namespace

TableLineRecord::Kind Layouter::recordKind(LineKind kind)
{
    // Every kind other than Header and Footer maps to Row.
    return kind == LineKind::Header   ? TableLineRecord::Kind::Header
           : kind == LineKind::Footer ? TableLineRecord::Kind::Footer
                                      : TableLineRecord::Kind::Row;
}

bool pictureReadable(const QByteArray &bytes)
{
    // SVG is checked through the print module, and without a module it counts as unreadable. Other
    // content must be recognised by sniffImage and also decode with QImage. A format that
    // sniffImage does not know is therefore unreadable even if QImage could decode it.
    const QString kind = sniffImage(bytes);
    if (kind == QLatin1String("svg")) {
        const ui::PrintModule *module = ui::printModule();
        return module && module->svgPicture(bytes);
    }
    return !kind.isEmpty() && !QImage::fromData(bytes).isNull();
}

QString sniffImage(const QByteArray &bytes)
{
    // PNG and JPEG are known by their leading signature bytes.
    if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
        return QStringLiteral("png");
    if (bytes.startsWith("\xff\xd8\xff"))
        return QStringLiteral("jpeg");
    // SVG is known by its first 512 bytes, trimmed: they must start with "<svg", or start with an
    // XML declaration while "<svg" appears anywhere in the content. Empty input gives empty text.
    const QByteArray head = bytes.left(512).trimmed();
    if (head.startsWith("<svg") || (head.startsWith("<?xml") && bytes.contains("<svg")))
        return QStringLiteral("svg");
    return QString();
}

Layouter::Layouter(const Project &project, const QString &projectFile, Options options)
    : project_(project), projectFile_(projectFile), options_(options)
{
    // Page size in points from the paper name, with width and height swapped for landscape.
    QSizeF size = QPageSize(paperId(project.page.paper)).size(QPageSize::Point);
    if (project.page.landscape)
        size.transpose();
    pageSize_ = size;
    // Only List projects get a table_. With none, every table method returns empty results or 0.
    if (project.kind == ProjectKind::List)
        table_ = project.table();
}

// On page 1 the table keeps its own top. On later pages only objects that end above the table's
// top (within 0.01 mm) and overlap it horizontally count. First-layer ones can lift the table to
// their topmost top; all others hold it below their lowest bottom. Example with the table at 100
// mm, a first-page header at 20–40 mm and an every-page logo at 10–30 mm: freed 20, kept 30, so
// the table starts at 30 mm. With no such objects it stays at 100 mm.
double Layouter::tableTopPt(int page) const
{
    if (!table_)
        return 0;
    const QRectF table = table_->rectMm;
    if (page <= 1)
        return mmToPt(table.top());
    // Objects above the table and across its width: those of the first page alone free their room,
    // the others keep theirs.
    double freed = table.top(), kept = -1;
    for (const auto &object : project_.objects) {
        const QRectF r = object.rectMm;
        // The table itself, objects reaching below its top and objects entirely beside it are
        // ignored.
        if (&object == table_ || r.bottom() > table.top() + 0.01 || r.right() <= table.left() ||
            r.left() >= table.right())
            continue;
        if (object.layer == Layer::First)
            freed = std::min(freed, r.top());
        else
            kept = std::max(kept, r.bottom());
    }
    return mmToPt(std::max(freed, kept));
}

double Layouter::tableBottomPt() const
{
    return table_ ? mmToPt(table_->rectMm.bottom()) : 0;
}

RunFont Layouter::resolve(const FontSpec &font) const
{
    // The font is layered: the given spec over the project font over the default. A field still
    // unset then falls back to Liberation Sans, 9 pt, plain.
    const FontSpec f = font.over(project_.font.over(defaultProjectFont()));
    RunFont r;
    r.family = f.family.value_or(QStringLiteral("Liberation Sans"));
    r.sizePt = f.sizePt.value_or(9);
    r.bold = f.bold.value_or(false);
    r.italic = f.italic.value_or(false);
    r.underline = f.underline.value_or(false);
    return r;
}

const Expression &Layouter::compiled(const QString &source) const
{
    // Results are cached by source text. A source that fails to parse caches a default Expression,
    // so it is parsed only once.
    const auto found = expressions_.constFind(source);
    if (found != expressions_.cend())
        return *found;
    return *expressions_.insert(source, Expression::parse(source).value_or(Expression()));
}

QString Layouter::findFile(const QString &name) const
{
    // An empty name gives empty text. An absolute name is returned as it is.
    if (name.isEmpty())
        return QString();
    const QFileInfo info(name);
    if (info.isAbsolute())
        return name;
    // A relative name is looked up next to the project file first. Failing that, the current
    // directory's path is returned even if no file exists there, and opening it later fails.
    const QString besideProject = QFileInfo(projectFile_).absoluteDir().filePath(name);
    if (QFile::exists(besideProject))
        return besideProject;
    return QDir::current().filePath(name);
}

void Layouter::drawPageObjects(Page &page, const EvalContext &context) const
{
    for (const auto &object : project_.objects) {
        // Tables are laid out through header, rows and footer instead.
        if (object.type == PageObject::Type::Table)
            continue;
        // First-layer objects show only on page 1 and Following-layer objects only after it; the
        // rest show on every page. Conditions are evaluated per page against the given context.
        if (object.layer == Layer::First && page.number != 1)
            continue;
        if (object.layer == Layer::Following && page.number == 1)
            continue;
        if (!compiled(object.condition).holds(context))
            continue;
        const QRectF rect(mmToPt(object.rectMm.x()), mmToPt(object.rectMm.y()), mmToPt(object.rectMm.width()),
                          mmToPt(object.rectMm.height()));
        switch (object.type) {
        case PageObject::Type::Text:
            drawText(page, object, context);
            break;
        case PageObject::Type::Line:
            page.items.push_back(
                line(rect.topLeft(), rect.bottomRight(), object.lineWidthPt, object.lineColor, object.name));
            break;
        case PageObject::Type::Rect:
            page.items.push_back(box(rect, object.frame.isValid() ? object.frame : object.lineColor,
                                     object.frame.isValid() ? object.frameWidthPt : object.lineWidthPt,
                                     object.background, object.name));
            break;
        case PageObject::Type::Image:
            drawImage(page, object, context);
            break;
        case PageObject::Type::Table:
            break;
        }
    }
}

void Layouter::drawText(Page &page, const PageObject &object, const EvalContext &context) const
{
    const QRectF rect(mmToPt(object.rectMm.x()), mmToPt(object.rectMm.y()), mmToPt(object.rectMm.width()),
                      mmToPt(object.rectMm.height()));
    // The frame and background are drawn before the text so that the text lands on top.
    if (object.background.isValid() || object.frame.isValid())
        page.items.push_back(box(rect, object.frame, object.frameWidthPt, object.background, object.name));
    // A framed text keeps 1.5 pt clear of its frame on each side.
    const double pad = object.frame.isValid() ? 1.5 : 0;
    const QRectF inner = rect.adjusted(pad, pad, -pad, -pad);
    const auto &measurer = TextMeasurer::instance();

    // ownSizePt keeps the paragraph's specified size, while font.sizePt is rewritten for each
    // shrink step tried.
    struct Laid {
        const Paragraph *paragraph;
        QString text;
        RunFont font;
        double ownSizePt;
        std::vector<TextMeasurer::Line> lines;
        bool cut = false;
    };
    std::vector<Laid> laid;
    // Each paragraph needs ceil((size − kMinFitPt) × 2) half-point steps to reach the minimum,
    // capped at kMaxFitSteps. For example, one 3 pt above the minimum needs 6 steps; `last` is the
    // largest such count.
    int last = 0; // the step at which every paragraph is at the smallest size
    for (const auto &paragraph : object.paragraphs) {
        QString text = compiled(paragraph.expr).evaluate(context).toText();
        // An empty paragraph is dropped only when both its own flag and the space-optimization
        // option allow it. Otherwise it keeps its lines.
        if (text.isEmpty() && paragraph.suppressIfEmpty && options_.spaceOptimization)
            continue;
        const RunFont font = resolve(paragraph.font.over(object.font));
        if (font.sizePt > kMinFitPt)
            last = std::max(last, int(std::ceil(std::min((font.sizePt - kMinFitPt) * 2, kMaxFitSteps))));
        laid.push_back({&paragraph, std::move(text), font, font.sizePt, {}, false});
    }
    // A text that is cut at its width or runs out of the frame below is set smaller, all its paragraphs
    // alike, in half points down to the smallest size; only then is it cut.
    const auto sizeAt = [last](const Laid &l, int step) {
        // Paragraphs already at or below the minimum never change size. From step `last` on, every
        // other paragraph is at the minimum, even one whose own count was capped.
        if (l.ownSizePt <= kMinFitPt)
            return l.ownSizePt;
        return step >= last ? kMinFitPt : std::max(kMinFitPt, l.ownSizePt - step * 0.5);
    };
    int laidAt = 0;
    // Sets every paragraph's size for the step and re-breaks its lines, overwriting `laid`. laidAt
    // records which step `laid` now holds. It fits when nothing is cut and the total height is
    // within the inner height plus 0.01 pt.
    const auto layOut = [&](int step) {
        laidAt = step;
        double height = 0;
        bool cut = false;
        for (Laid &l : laid) {
            l.font.sizePt = sizeAt(l, step);
            l.lines =
                measurer.breakLines(l.text, l.font, inner.width(), l.paragraph->wrap, inner.width(), &l.cut);
            height += paragraphHeight(double(l.lines.size()), measurer.metrics(l.font), &l == &laid.back());
            cut = cut || l.cut;
        }
        return !cut && height <= inner.height() + 0.01;
    };
    // If the full sizes fit, or nothing can shrink, the first layout stands.
    if (!layOut(0) && last > 0) {
        // Where to begin the search: the step at which the paragraphs would fit if their widths and
        // lines grew with the size, measured whole.
        std::vector<std::pair<TextMeasurer::Extent, TextMeasurer::Metrics>> measured;
        // Each paragraph is measured once at kEstimatePt, and its widths and metrics are scaled
        // linearly for every step tried. The estimate only picks where the real search starts.
        for (const Laid &l : laid) {
            RunFont font = l.font;
            font.sizePt = kEstimatePt;
            measured.emplace_back(measurer.extent(l.text, font, l.paragraph->wrap), measurer.metrics(font));
        }
        const int guess = firstFittingStep(last, last, [&](int step) {
            double height = 0;
            for (size_t i = 0; i < laid.size(); ++i) {
                const double scale = sizeAt(laid[i], step) / kEstimatePt;
                const auto &[extent, metrics] = measured[i];
                // Written as a negated <= so that a NaN width also counts as not fitting.
                if (!(extent.widestPiecePt * scale <= inner.width()))
                    return false;
                double lines = 0;
                for (const double width : extent.paragraphsPt)
                    lines +=
                        laid[i].paragraph->wrap ? std::max(1.0, std::ceil(width * scale / inner.width())) : 1;
                const TextMeasurer::Metrics scaled{metrics.ascentPt * scale, metrics.descentPt * scale,
                                                   metrics.lineSpacingPt * scale};
                height += paragraphHeight(lines, scaled, i + 1 == laid.size());
            }
            return height <= inner.height() + 0.01;
        });
        // A copy is needed because every trial, the failing ones too, overwrites `laid`.
        std::vector<Laid> fitting; // as laid out at the last step that fitted
        const int step = firstFittingStep(last, guess, [&](int step) {
            const bool fits = layOut(step);
            if (fits)
                fitting = laid;
            return fits;
        });
        // If no step fitted, `laid` is re-laid at the step returned, unless it already holds that
        // step.
        if (!fitting.empty())
            laid = std::move(fitting);
        else if (laidAt != step)
            layOut(step);
    }
    // A word too long even at the smallest size goes on in the next line rather than lose its end.
    for (Laid &l : laid)
        if (l.cut && l.paragraph->wrap && !isNumberText(l.text))
            l.lines = measurer.breakLines(l.text, l.font, inner.width(), true, inner.width(), &l.cut, true);
    // y runs down from the inner top by one line spacing per line, across all paragraphs.
    double y = inner.top();
    for (Laid &l : laid) {
        const auto metrics = measurer.metrics(l.font);
        // A cut number shows as a single overflow mark rather than with digits lost.
        if (l.cut && isNumberText(l.text))
            l.lines = {{overflowMark(), measurer.width(overflowMark(), l.font)}};
        for (const auto &line : l.lines) {
            // Lines that would leave the frame are not drawn (the frame clips its text).
            if (y + metrics.ascentPt + metrics.descentPt > inner.bottom() + 0.01)
                return;
            const double x = alignedX(l.paragraph->align, inner.left(), inner.width(), line.widthPt);
            // An empty line draws nothing but still takes its line spacing.
            if (!line.text.isEmpty())
                page.items.push_back(textRun(line.text, l.font, QPointF(x, y + metrics.ascentPt), inner,
                                             object.name, line.widthPt, metrics));
            y += metrics.lineSpacingPt;
        }
    }
}

void Layouter::drawImage(Page &page, const PageObject &object, const EvalContext &context) const
{
    const QRectF rect(mmToPt(object.rectMm.x()), mmToPt(object.rectMm.y()), mmToPt(object.rectMm.width()),
                      mmToPt(object.rectMm.height()));
    if (object.frame.isValid() || object.background.isValid())
        page.items.push_back(box(rect, object.frame, object.frameWidthPt, object.background, object.name));
    // A non-empty file expression overrides the fixed file name.
    QString name = object.file;
    if (!object.fileExpr.isEmpty())
        name = compiled(object.fileExpr).evaluate(context).toText();
    QFile file(findFile(name));
    QByteArray bytes;
    // The bytes stay empty if there is no name or the file cannot be opened, and empty bytes are
    // never readable.
    if (!name.isEmpty() && file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    // The picture is known by its content, whatever its name says. A missing one leaves an empty frame
    // with a note, an unreadable one a thin frame with its name; the run goes on.
    if (!pictureReadable(bytes)) {
        // With no name at all, only the object's own frame or background, if any, is drawn.
        if (name.isEmpty())
            return;
        // The thin grey marker frame is added only when the object has no frame of its own.
        if (!object.frame.isValid())
            page.items.push_back(box(rect, QColor(Qt::gray), 0.3, QColor(), object.name));
        const bool missing = !file.exists();
        RunFont font = resolve(object.font);
        // A missing file gets an 8 pt centred note, and an existing but unreadable one gets its
        // file name at 6 pt, top left. Both are cut to the inner width by fitted.
        font.sizePt = missing ? 8 : 6;
        font.bold = font.italic = font.underline = false;
        const auto &measurer = TextMeasurer::instance();
        const QRectF inner = rect.adjusted(2, 2, -2, -2);
        const QString shown =
            measurer.fitted(missing ? QStringLiteral("Keine Grafik vorhanden") : QFileInfo(name).fileName(),
                            font, inner.width());
        const auto metrics = measurer.metrics(font);
        const double width = measurer.width(shown, font);
        // A baseline at the centre plus (ascent − descent) / 2 centres the box from ascent to
        // descent vertically.
        const QPointF origin = missing
                                   ? QPointF(inner.center().x() - width / 2,
                                             inner.center().y() + (metrics.ascentPt - metrics.descentPt) / 2)
                                   : QPointF(inner.left(), inner.top() + metrics.ascentPt);
        page.items.push_back(textRun(shown, font, origin, inner, object.name, width, metrics));
        return;
    }
    Primitive p;
    p.kind = Primitive::Kind::Image;
    p.rect = rect;
    // The primitive carries the file's raw bytes, not a decoded image.
    p.image = bytes;
    p.keepAspect = object.keepAspect;
    p.object = object.name;
    page.items.push_back(std::move(p));
}

std::vector<double> Layouter::cellWidths(const LineDef &lineDef) const
{
    // Fixed widths first; cells without a width share what is left.
    const double tableWidth = mmToPt(table_->rectMm.width());
    double fixed = 0;
    int flexible = 0;
    for (const auto &cell : lineDef.cells) {
        if (cell.widthMm > 0)
            fixed += mmToPt(cell.widthMm);
        else
            ++flexible;
    }
    // Cells without a width split what remains after the fixed widths, never less than 0. Example:
    // a 300 pt table with cells of 100 pt, none and none gives 100 pt each to the last two. Fixed
    // widths that exceed the table leave the flexible cells 0 wide.
    const double share = flexible > 0 ? std::max(0.0, tableWidth - fixed) / flexible : 0;
    std::vector<double> widths;
    widths.reserve(lineDef.cells.size());
    for (const auto &cell : lineDef.cells)
        widths.push_back(cell.widthMm > 0 ? mmToPt(cell.widthMm) : share);
    return widths;
}

TableCellRecord Layouter::cellRecord(const CellDef &cell, double widthPt, const EvalContext &context) const
{
    const Value value = compiled(cell.expr).evaluate(context);
    // The record's number is the numeric value, 1 or 0 for a Bool, and 0 for anything else.
    const double number = value.isNumeric()                 ? value.number
                          : value.kind == Value::Kind::Bool ? (value.flag ? 1 : 0)
                                                            : 0;
    return {cellText(value, cell.format), value.kind, number, widthPt, cell.format, int(cell.align)};
}

// Appends one table line to the block at block.heightPt and grows heightPt by the line's height.
// That height is the tallest cell's text plus the vertical padding above and below.
void Layouter::layoutLine(Block &block, const LineDef &lineDef, int lineIndex, LineKind kind,
                          const EvalContext &context, int rowIndex) const
{
    const double left = mmToPt(table_->rectMm.left());
    const double tableWidth = mmToPt(table_->rectMm.width());
    const auto &measurer = TextMeasurer::instance();
    const std::vector<double> widths = cellWidths(lineDef);

    struct CellLayout {
        double x = 0, width = 0;
        RunFont font;
        TextMeasurer::Metrics metrics;
        std::vector<TextMeasurer::Line> lines;
        Align align = Align::Left;
        QColor background;
    };
    std::vector<CellLayout> cells;
    TableLineRecord record;
    record.kind = recordKind(kind);
    double x = left;
    double height = 0;
    const FontSpec lineFont = lineDef.font.over(table_->font);
    // Cells are placed left to right from the table's left edge, each starting where the previous
    // one ended.
    for (size_t index = 0; index < lineDef.cells.size(); ++index) {
        const CellDef &cell = lineDef.cells[index];
        CellLayout c;
        c.x = x;
        c.width = widths[index];
        x += c.width;
        TableCellRecord cellRecord = this->cellRecord(cell, c.width, context);
        // Text is clipped half a point inside the cell's edges; what would be cut there is set smaller,
        // and a number that still does not fit shows as overflowing rather than with digits lost.
        FittedText fitted =
            fitToWidth(cellRecord.text, resolve(cell.font.over(lineFont)),
                       std::max(1.0, c.width - 2 * kCellPadH), cell.wrap, c.width - kCellPadH - kCellClip);
        // A number still cut at the smallest size becomes the overflow mark, as in framed text.
        if (fitted.cut && isNumberText(cellRecord.text))
            fitted.lines = {{overflowMark(), measurer.width(overflowMark(), fitted.font)}};
        c.font = fitted.font;
        c.metrics = measurer.metrics(c.font);
        c.lines = std::move(fitted.lines);
        c.align = cell.align;
        c.background = cell.background;
        // Example with 2 lines, spacing 12, ascent 9 and descent 2: 12 + 11 = 23, so the line
        // needs at least 23 + 2 × kCellPadV.
        const double textHeight =
            (c.lines.size() - 1) * c.metrics.lineSpacingPt + c.metrics.ascentPt + c.metrics.descentPt;
        height = std::max(height, textHeight + 2 * kCellPadV);
        record.cells.push_back(std::move(cellRecord));
        cells.push_back(std::move(c));
    }
    // A definition without cells adds neither height nor a record.
    if (cells.empty())
        return;

    const double top = block.heightPt;
    const QRectF lineRect(left, top, tableWidth, height);
    // Odd row indices (1, 3, 5, …) are zebra rows; header and footer lines never are.
    const bool zebra = kind == LineKind::Row && rowIndex % 2 == 1;
    // An invisible TableLine marker spans the whole line and carries its type, index and zebra
    // flag. The same primitive is then reused as a TableField marker for each cell.
    Primitive marker = box(lineRect, QColor(), 0, QColor(), table_->name);
    marker.kind = Primitive::Kind::TableLine;
    marker.lineType = int(kind);
    marker.lineIndex = lineIndex;
    marker.zebra = zebra;
    block.items.push_back(marker);
    QColor background = lineDef.background;
    // The line's own background wins over the table's zebra colour.
    if (!background.isValid() && zebra && table_->table.zebra.isValid())
        background = table_->table.zebra;
    if (background.isValid())
        block.items.push_back(box(lineRect, QColor(), 0, background, table_->name));
    if (lineDef.ruleAbovePt > 0)
        block.items.push_back(
            line(lineRect.topLeft(), lineRect.topRight(), lineDef.ruleAbovePt, Qt::black, table_->name));
    for (size_t index = 0; index < cells.size(); ++index) {
        const CellLayout &c = cells[index];
        const QRectF cellRect(c.x, top, c.width, height);
        marker.kind = Primitive::Kind::TableField;
        marker.rect = cellRect;
        marker.fieldIndex = int(index);
        block.items.push_back(marker);
        if (c.background.isValid())
            block.items.push_back(box(cellRect, QColor(), 0, c.background, table_->name));
        // The first baseline sits the vertical padding plus one ascent below the line's top.
        double baseline = top + kCellPadV + c.metrics.ascentPt;
        // Clipping is only horizontal, half a point inside the cell. Vertically the clip is the
        // cell's full height.
        const QRectF clip = cellRect.adjusted(kCellClip, 0, -kCellClip, 0);
        for (const auto &l : c.lines) {
            const double tx = alignedX(c.align, c.x + kCellPadH, c.width - 2 * kCellPadH, l.widthPt);
            if (!l.text.isEmpty())
                block.items.push_back(
                    textRun(l.text, c.font, QPointF(tx, baseline), clip, table_->name, l.widthPt, c.metrics));
            baseline += c.metrics.lineSpacingPt;
        }
    }
    // A rule below takes the place of the table's row separator.
    if (lineDef.ruleBelowPt > 0)
        block.items.push_back(line(lineRect.bottomLeft(), lineRect.bottomRight(), lineDef.ruleBelowPt,
                                   Qt::black, table_->name));
    else if (kind == LineKind::Row && table_->table.separator.isValid())
        block.items.push_back(
            line(lineRect.bottomLeft(), lineRect.bottomRight(), 0.3, table_->table.separator, table_->name));
    record.page = 0;
    block.records.push_back(std::move(record));
    // The next line of the block starts directly below this one.
    block.heightPt += height;
}

Layouter::Block Layouter::layoutLines(const std::vector<LineDef> &lines, LineKind kind,
                                      const EvalContext &context, int rowIndex) const
{
    Block block;
    if (!table_)
        return block;
    for (size_t index = 0; index < lines.size(); ++index) {
        const LineDef &lineDef = lines[index];
        // Each definition's condition is evaluated against the row's context.
        if (!compiled(lineDef.condition).holds(context))
            continue;
        layoutLine(block, lineDef, int(index), kind, context, rowIndex);
        // Without multiple row definitions, only the first row definition whose condition holds is
        // used.
        if (kind == LineKind::Row && !options_.multipleRowDefinitions)
            break;
    }
    // startsRecord marks the first line that a data row produced.
    if (kind == LineKind::Row && !block.records.empty())
        block.records.front().startsRecord = true;
    return block;
}

// Builds the same cell records as layoutLines, for the same definitions and in the same order, but
// draws nothing.
std::vector<TableLineRecord> Layouter::records(LineKind kind, const EvalContext &context) const
{
    std::vector<TableLineRecord> out;
    if (!table_)
        return out;
    const std::vector<LineDef> &lines = kind == LineKind::Header   ? table_->table.header
                                        : kind == LineKind::Footer ? table_->table.footer
                                                                   : table_->table.rows;
    for (const LineDef &lineDef : lines) {
        if (!compiled(lineDef.condition).holds(context))
            continue;
        // A definition with no cells still counts as the chosen row definition below, matching
        // layoutLines.
        if (!lineDef.cells.empty()) { // a line without cells is no line, as in the layout
            TableLineRecord record;
            record.kind = recordKind(kind);
            const std::vector<double> widths = cellWidths(lineDef);
            for (size_t index = 0; index < lineDef.cells.size(); ++index)
                record.cells.push_back(cellRecord(lineDef.cells[index], widths[index], context));
            out.push_back(std::move(record));
        }
        if (kind == LineKind::Row && !options_.multipleRowDefinitions)
            break;
    }
    if (kind == LineKind::Row && !out.empty())
        out.front().startsRecord = true;
    return out;
}

Layouter::Block Layouter::header(const EvalContext &context) const
{
    // Without a table an empty list is passed, giving an empty block.
    return layoutLines(table_ ? table_->table.header : std::vector<LineDef>{}, LineKind::Header, context, 0);
}

Layouter::Block Layouter::rows(const EvalContext &context, int rowIndex) const
{
    return layoutLines(table_ ? table_->table.rows : std::vector<LineDef>{}, LineKind::Row, context,
                       rowIndex);
}

Layouter::Block Layouter::footer(const EvalContext &context) const
{
    return layoutLines(table_ ? table_->table.footer : std::vector<LineDef>{}, LineKind::Footer, context, 0);
}

void Layouter::place(Page &page, const Block &block, double yPt, bool clipToTable) const
{
    const double bottom = tableBottomPt();
    // Each primitive is copied, moved down by yPt and marked as part of the table.
    for (Primitive p : block.items) {
        offset(p, yPt);
        p.tableItem = true;
        if (clipToTable) {
            // Whatever lies wholly below the table goes; text that crosses it is clipped there.
            const double top = p.kind == Primitive::Kind::Text   ? p.origin.y() - p.font.sizePt
                               : p.kind == Primitive::Kind::Line ? std::min(p.p1.y(), p.p2.y())
                                                                 : p.rect.top();
            // Whatever starts at or below the table's bottom is dropped.
            if (top >= bottom)
                continue;
            // Rectangles and markers that cross the table's bottom are shortened to end there.
            // Lines are either kept whole or dropped.
            if (p.kind == Primitive::Kind::Rect || p.kind == Primitive::Kind::TableLine ||
                p.kind == Primitive::Kind::TableField)
                p.rect.setBottom(std::min(p.rect.bottom(), bottom));
            if (p.kind == Primitive::Kind::Text)
                p.clip.setBottom(std::min(p.clip.bottom(), bottom));
        }
        page.items.push_back(std::move(p));
    }
}

// Lays out only the first row definition, without checking its condition, as row index 0.
double Layouter::firstRowHeightPt(const EvalContext &context) const
{
    if (!table_ || table_->table.rows.empty())
        return 0;
    Block block;
    layoutLine(block, table_->table.rows.front(), 0, LineKind::Row, context, 0);
    return block.heightPt;
}

} // namespace tb
