/*
 * Builds the designer's preview from sample data. A RunHost that answers every name lookup with a
 * sample value from the settings drives a PrintRun through its print calls, and the resulting page
 * model becomes one pixmap label per page, stacked in a scroll area. The host keeps only a
 * reference to the settings, so it lives just for one previewPages call. Each showPages call
 * throws away the labels of the previous one.
 */
#include "reportengine/designer/DesignerPreview.h"

#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

#include "reportengine/api/EngineTypes.h"
#include "reportengine/designer/ExpressionCheck.h"
#include "reportengine/paint/PagePainter.h"
#include "reportengine/run/PrintRun.h"

namespace tb {

namespace designer {

namespace {

// With a list, at most this many printFields calls are made for one preview.
constexpr int kMaxSampleRows = 300; // a filter that refuses the sample must not loop for ever

// Lookups come from sampleValue over the settings, notifications are dropped, the table header is
// never delayed, and "now" is the fixed time in the settings.
class SampleHost : public RunHost {
public:
    explicit SampleHost(const DesignerSettings &settings) : settings_(settings) {}
    std::optional<Value> lookup(const QString &name) const override { return sampleValue(settings_, name); }
    void notify(unsigned, intptr_t) override {}
    bool delayTableHeader() const override { return false; }
    double now() const override { return settings_.now; }

private:
    const DesignerSettings &settings_;
};

} // namespace

PageModel previewPages(const Project &project, const QString &projectFile, const DesignerSettings &settings)
{
    SampleHost host(settings);
    Layouter::Options options;
    options.multipleRowDefinitions = settings.multipleRowDefinitions;
    PrintRun run(project, projectFile, host, options);
    run.print();
    // Rows are printed only for a list project whose table has at least one row definition. The
    // loop stops at the first TB_WRN_REPEAT_DATA, or else after kMaxSampleRows calls.
    if (project.kind == ProjectKind::List && project.table() && !project.table()->table.rows.empty()) {
        for (int row = 0; row < kMaxSampleRows; ++row)
            if (run.printFields() == TB_WRN_REPEAT_DATA)
                break;
    }
    // The second print comes after the rows, and a list's table is closed with printFieldsEnd
    // before the model is taken.
    run.print();
    if (project.kind == ProjectKind::List)
        run.printFieldsEnd();
    return run.model();
}

} // namespace designer

// sheet_ has no parent until setWidget hands it to the scroll area, and setWidgetResizable lets it
// follow the viewport's width.
DesignerPreview::DesignerPreview(QWidget *parent) : QScrollArea(parent), sheet_(new QWidget)
{
    layout_ = new QVBoxLayout(sheet_);
    layout_->setAlignment(Qt::AlignHCenter);
    layout_->setSpacing(16);
    setWidget(sheet_);
    setWidgetResizable(true);
    setBackgroundRole(QPalette::Dark);
}

void DesignerPreview::showPages(const PageModel &model)
{
    // Taking items until none are left empties the layout, so pages from an earlier preview never
    // pile up.
    while (QLayoutItem *item = layout_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    pages_ = int(model.pages.size());
    for (const Page &page : model.pages) {
        auto *label = new QLabel(sheet_);
        label->setPixmap(QPixmap::fromImage(PagePainter::render(page, 96)));
        // The tooltip shows the page's own number, not its place in the list.
        label->setToolTip(QStringLiteral("Seite %1").arg(page.number));
        layout_->addWidget(label);
        label->show(); // at once, not at the next turn of the event loop
    }
}

} // namespace tb
