/*
 * Lays out a single object the way printing would, with its expressions turned into literals so
 * the canvas shows their source. The object is copied into a project of its own with the same
 * kind, page and font, then laid out with space optimization off. Tables are placed block by block
 * below the table top.
 */
#include "reportengine/designer/CanvasPrimitives.h"

#include "reportengine/designer/DesignRules.h"
#include "reportengine/layout/Layouter.h"

namespace tb::designer {

Page objectPrimitives(const Project &project, const QString &projectFile, int index)
{
    Page page;
    page.number = 1;
    if (index < 0 || index >= int(project.objects.size()))
        return page;
    Project single;
    single.kind = project.kind;
    single.page = project.page;
    single.font = project.font;
    single.objects.push_back(showingExpressions(project.objects[size_t(index)]));
    Layouter::Options options;
    options.spaceOptimization = false;
    const Layouter layouter(single, projectFile, options);
    page.sizePt = layouter.pageSizePt();
    EvalContext context;
    context.page = 1;
    context.projectFile = projectFile;
    // Every name lookup yields no value.
    context.lookup = [](const QString &) { return std::optional<Value>(); };
    if (single.objects.front().type != PageObject::Type::Table) {
        layouter.drawPageObjects(page, context);
        return page;
    }
    if (!layouter.hasTable()) // a table in a card is not printed; show nothing but its frame
        return page;
    double y = layouter.tableTopPt();
    // The header, one pass of the row definitions and the footer are stacked downward from the
    // table top.
    for (const auto &block :
         {layouter.header(context), layouter.rows(context, 1), layouter.footer(context)}) {
        layouter.place(page, block, y, true);
        y += block.heightPt;
    }
    return page;
}

} // namespace tb::designer
