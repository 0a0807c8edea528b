/*
 * Drives one print run page by page: print() opens a page, printFields() places one record's rows
 * and printFieldsEnd() places the footer, each checked against the table bottom by placeBlock().
 * Layouter measures and draws. Between calls the run keeps the table's y position, the header
 * state, the row index and the running sums. Each evaluation gets a fresh EvalContext whose lookup
 * tries the sums first and then the host. With a TableLineSink, lines skip placement. With a
 * PageSink, each finished page is handed on and its storage is reused.
 */
#include "reportengine/run/PrintRun.h"

#include <cmath>

#include "reportengine/api/EngineTypes.h"

namespace tb {

namespace {
// Slack for summed floating-point heights, so a block ending exactly at the table bottom still
// fits.
constexpr double kFitTolerancePt = 0.01;
}

PrintRun::PrintRun(Project project, QString projectFile, RunHost &host, Layouter::Options options)
    : project_(std::move(project)), projectFile_(std::move(projectFile)), host_(host),
      layouter_(project_, projectFile_, options)
{
    model_.projectFile = projectFile_;
    filter_ = Expression::parse(project_.filter);
    for (const auto &sum : project_.sums) {
        // A sum whose expression does not parse keeps a default Expression, so sumExpressions_,
        // sums_ and project_.sums stay index-aligned.
        sumExpressions_.push_back(Expression::parse(sum.expr).value_or(Expression()));
        sums_.push_back(0);
    }
}

EvalContext PrintRun::context() const
{
    EvalContext c;
    c.page = current_;
    c.projectFile = projectFile_;
    c.now = host_.now();
    // Sum names match case-insensitively and shadow any host definition of the same name.
    c.lookup = [this](const QString &name) -> std::optional<Value> {
        for (size_t i = 0; i < project_.sums.size(); ++i)
            if (project_.sums[i].name.compare(name, Qt::CaseInsensitive) == 0)
                return Value::ofNumber(sums_[i]);
        return host_.lookup(name);
    };
    RunHost *host = &host_;
    // The error text goes out as the address of a QString that is valid only during the notify
    // call.
    c.onError = [host](const QString &error) { host->notify(msg::ExpressionError, intptr_t(&error)); };
    return c;
}

void PrintRun::finishPages()
{
    // Acts only with a page sink; otherwise pages pile up in model_.pages for writing at the end.
    if (!pageSink_ || model_.pages.empty())
        return;
    pageSink_->page(model_.pages.back());
    spare_ = std::move(model_.pages.back());
    spare_.items.clear();
    model_.pages.clear();
}

void PrintRun::beginPage()
{
    // The previous page leaves before current_ moves on, so the sink receives pages in order.
    finishPages();
    ++current_;
    pageOpen_ = true;
    for (size_t i = 0; i < sums_.size(); ++i)
        if (project_.sums[i].resetPerPage)
            sums_[i] = 0;
    const EvalContext c = context();
    // When streaming lines, only the first page is laid out; later pages just advance the count.
    if (!sink_ || model_.pages.empty()) {
        Page page = std::move(spare_);
        page.number = current_;
        page.sizePt = layouter_.pageSizePt();
        layouter_.drawPageObjects(page, c);
        model_.pages.push_back(std::move(page));
    }
    tableY_ = layouter_.tableTopPt(current_);
    tableHasLines_ = false;
    footerOnNewPage_ = false;
    // Streaming sends the header once per run; on paper it is repeated on every page.
    headerPending_ = layouter_.hasTable() && !headerStreamed_;
    // A delayed header waits for the first row or footer, through placeBlock or the streaming
    // paths.
    if (headerPending_ && !host_.delayTableHeader())
        placeHeader(c);
}

void PrintRun::streamBlock(Layouter::LineKind kind, const EvalContext &context)
{
    for (const TableLineRecord &record : layouter_.records(kind, context))
        sink_->line(record);
}

void PrintRun::placeHeader(const EvalContext &context)
{
    headerPending_ = false;
    if (sink_) {
        headerStreamed_ = true;
        streamBlock(Layouter::LineKind::Header, context);
        return;
    }
    const Layouter::Block block = layouter_.header(context);
    layouter_.place(model_.pages.back(), block, tableY_, true);
    keepRecords(block, std::nullopt);
    tableY_ += block.heightPt;
}

void PrintRun::keepRecords(const Layouter::Block &block, std::optional<TableLineRecord::Kind> kind)
{
    for (auto record : block.records) {
        record.page = current_;
        if (kind)
            record.kind = *kind;
        if (pageSink_)
            pageSink_->tableLine(record);
        else
            model_.table.push_back(std::move(record));
    }
}

int PrintRun::print()
{
    beginPage();
    if (project_.kind == ProjectKind::Card)
        pageOpen_ = false; // a card page is complete at once
    return TB_OK;
}

int PrintRun::placeBlock(const Layouter::Block &block, TableLineRecord::Kind kind)
{
    const EvalContext c = context();
    // The pending header must fit together with the block. Example: tableY_ 700, header 20, block
    // 30, bottom 740 gives 750 > 740.01, so the result is TB_WRN_REPEAT_DATA, unless the page has
    // no lines yet.
    const double headerHeight = headerPending_ ? layouter_.header(c).heightPt : 0;
    const bool fits = tableY_ + headerHeight + block.heightPt <= layouter_.tableBottomPt() + kFitTolerancePt;
    // The first block of a fresh page is placed whatever its height, so no loop can run away.
    if (!fits && tableHasLines_)
        return TB_WRN_REPEAT_DATA;
    if (headerPending_)
        placeHeader(c);
    layouter_.place(model_.pages.back(), block, tableY_, true);
    keepRecords(block, kind);
    tableY_ += block.heightPt;
    tableHasLines_ = true;
    return TB_OK;
}

void PrintRun::addSums(const EvalContext &context)
{
    for (size_t i = 0; i < sums_.size(); ++i)
        sums_[i] += sumExpressions_[i].evaluate(context).toNumber();
}

int PrintRun::printFields()
{
    if (!pageOpen_)
        beginPage();
    const EvalContext c = context();
    // A filtered-out record returns TB_OK but adds no row, no row index and no sum.
    if (filter_ && !filter_->holds(c)) {
        didMatch_ = false;
        host_.notify(msg::FailsFilter, 0);
        return TB_OK;
    }
    didMatch_ = true;
    if (sink_) {
        if (headerPending_)
            placeHeader(c);
        streamBlock(Layouter::LineKind::Row, c);
        ++rowIndex_;
        addSums(c);
        return TB_OK;
    }
    const int result = placeBlock(layouter_.rows(c, rowIndex_), TableLineRecord::Kind::Row);
    // Only a placed record advances rowIndex_ and the sums, so a record repeated on the next page
    // is not counted twice.
    if (result == TB_OK) {
        ++rowIndex_;
        addSums(c);
    }
    return result;
}

int PrintRun::printFieldsEnd()
{
    // A footer that failed last time sets footerOnNewPage_, which forces a fresh page for the
    // retry.
    if (!pageOpen_ || footerOnNewPage_)
        beginPage();
    if (sink_) {
        const EvalContext c = context();
        if (headerPending_)
            placeHeader(c);
        streamBlock(Layouter::LineKind::Footer, c);
        return TB_OK;
    }
    const int result = placeBlock(layouter_.footer(context()), TableLineRecord::Kind::Footer);
    footerOnNewPage_ = result == TB_WRN_REPEAT_DATA;
    return result;
}

int PrintRun::itemsPerPage() const
{
    if (!layouter_.hasTable())
        return 0;
    const EvalContext c = context();
    const double rowHeight = layouter_.firstRowHeightPt(c);
    // Room on one page for rows. Example: bottom 800, top 100, header 20, footer 30 and row 15
    // give floor(650/15) = 43.
    const double room = layouter_.tableBottomPt() - layouter_.tableTopPt() - layouter_.header(c).heightPt -
                        layouter_.footer(c).heightPt;
    // Zero-height rows would divide by zero; one row per page is reported instead.
    if (rowHeight <= 0)
        return 1;
    return std::max(1, int(std::floor(room / rowHeight)));
}

} // namespace tb
