// A report's pages as PDF: pages read back from a preview file carry no text extents, and they
// make the same file as the pages the layouter made (a clip only where a text leaves its cell). And
// as a picture, when there is no picture to make.
#include <QFileInfo>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "reportengine/layout/Layouter.h"
#include "reportengine/paint/PagePainter.h"
#include "temp_dir.h"

namespace {

// One table row a value, `value(i)` in a cell 30 mm wide, rows one under the other on one page.
tb::Page listPage(int rows, const std::function<QString(int)> &value)
{
    tb::Project project = enginetest::listProject();
    tb::PageObject &table = project.objects.back();
    tb::CellDef cell;
    cell.expr = QStringLiteral("Wert");
    cell.widthMm = 30;
    table.table.rows = {tb::LineDef{}};
    table.table.rows[0].cells = {cell, cell};
    const tb::Layouter layouter(project, QString(), {});
    tb::Page page;
    page.number = 1;
    page.sizePt = QSizeF(595, 842);
    for (int i = 0; i < rows; ++i) {
        tb::EvalContext context;
        context.lookup = [&](const QString &) -> std::optional<tb::Value> {
            return tb::Value::ofText(value(i));
        };
        const double dy = 40 + 14 * i;
        for (tb::Primitive p : layouter.rows(context, 0).items) {
            p.origin += QPointF(0, dy);
            p.p1 += QPointF(0, dy);
            p.p2 += QPointF(0, dy);
            p.rect.translate(0, dy);
            p.clip.translate(0, dy);
            p.extent.translate(0, dy);
            page.items.push_back(p);
        }
    }
    return page;
}

qint64 pdfSize(const tb::Page &page, const QString &file)
{
    EXPECT_TRUE(tb::PagePainter::writePdf(
        file, 1, [&page](int) { return &page; }, QString(), QString()));
    return QFileInfo(file).size();
}

TEST(PagePdf, PagesWithoutTextExtentsMakeTheSameFileAsTheLaidOutPages)
{
    testsupport::TempDir dir;
    const auto path = [&](const char *name) { return QString::fromStdString((dir.path() / name).string()); };
    struct Case {
        const char *what;
        std::function<QString(int)> value;
    };
    const Case cases[] = {
        {"texts that fit", [](int i) { return QStringLiteral("Kühlwagen %1").arg(i); }},
        {"texts cut by their cell",
         [](int i) {
             return QStringLiteral("Spedition Bärbel Müllers Güterverkehrsgesellschaft %1").arg(i);
         }},
        {"both by turns",
         [](int i) {
             return i % 2 ? QStringLiteral("1.234.567,89")
                          : QStringLiteral("Straßenreinigungsfahrzeugwerkstattgesellschaft %1").arg(i);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const tb::Page laidOut = listPage(40, c.value);
        tb::Page readBack = laidOut;
        int texts = 0;
        for (tb::Primitive &p : readBack.items)
            if (p.kind == tb::Primitive::Kind::Text) {
                ASSERT_FALSE(p.extent.isNull());
                p.extent = QRectF();
                ++texts;
            }
        ASSERT_GT(texts, 0);
        EXPECT_EQ(pdfSize(readBack, path("gelesen.pdf")), pdfSize(laidOut, path("gesetzt.pdf")));
    }
}

// A page too small for a pixel, or too large to hold in memory, renders as an empty image, and
// nothing is painted on a painter that cannot paint.
TEST(PagePainter, APageThatMakesNoImageIsLeftUnpainted)
{
    tb::Page page = listPage(2, [](int i) { return QStringLiteral("Zeile %1").arg(i); });
    ASSERT_FALSE(page.items.empty());
    struct Case {
        QSizeF sizePt;
        double dpi;
    } cases[] = {
        {{0.25, 842}, 96},                // narrower than a pixel on screen
        {{595, 0.3}, 96},  {{20, 20}, 1}, // a small page at a tiny resolution
        {{595, 842}, 1e7},                // more pixels than memory holds
        {{595, 842}, -96},                // no resolution at all
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sizePt.width());
        page.sizePt = c.sizePt;
        EXPECT_TRUE(tb::PagePainter::render(page, c.dpi).isNull());
    }
    QImage none;
    QPainter painter(&none);
    ASSERT_FALSE(painter.isActive());
    tb::PagePainter::paint(painter, page, 96);
    // A page as the reader takes it still renders.
    page.sizePt = QSizeF(15, 15);
    EXPECT_EQ(tb::PagePainter::render(page, 96).size(), QSize(20, 20));
}

} // namespace
