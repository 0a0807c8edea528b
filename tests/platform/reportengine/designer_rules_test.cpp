// The designer's editing model without a window: rules, columns, undo steps, locks and the clipboard form.
#include <gtest/gtest.h>

#include "reportengine/designer/DesignRules.h"
#include "reportengine/designer/DesignerDocument.h"
#include "reportengine/expression/Expression.h"
#include "reportengine/model/ProjectStore.h"

using namespace tb;

namespace {

// Three columns, i = 0..2, with widths 10, 20 and 30: header "\"Hi\"", row Fi, footer "\"Si\"". A
// second footer line has a single cell, and the column edits leave it as it is.
TableDef threeColumns()
{
    TableDef table;
    LineDef header, row, footer, odd;
    for (int i = 0; i < 3; ++i) {
        CellDef h, c, f;
        h.expr = QStringLiteral("\"H%1\"").arg(i);
        c.expr = QStringLiteral("F%1").arg(i);
        f.expr = QStringLiteral("\"S%1\"").arg(i);
        h.widthMm = c.widthMm = f.widthMm = 10 * (i + 1);
        header.cells.push_back(h);
        row.cells.push_back(c);
        footer.cells.push_back(f);
    }
    odd.cells.resize(1); // a line of another shape is left alone
    odd.cells[0].expr = QStringLiteral("\"Gesamt\"");
    table.header = {header};
    table.rows = {row};
    table.footer = {footer, odd};
    return table;
}

// The cell expressions of a line, in order.
QStringList exprs(const LineDef &line)
{
    QStringList list;
    for (const auto &cell : line.cells)
        list << cell.expr;
    return list;
}

// A text object at rect whose single paragraph prints a fixed string.
PageObject text(const QString &name, QRectF rect)
{
    PageObject o;
    o.type = PageObject::Type::Text;
    o.name = name;
    o.rectMm = rect;
    Paragraph p;
    p.expr = QStringLiteral("\"Hallo\"");
    o.paragraphs.push_back(p);
    return o;
}

} // namespace

// Rounds to the nearest whole millimetre, with halves going up: 10.4 → 10, 10.5 → 11, -2.6 → -3.
TEST(DesignRules, SnapsToWholeMillimetres)
{
    const struct {
        double in, out;
    } cases[] = {{10.4, 10}, {10.5, 11}, {-0.4, 0}, {-2.6, -3}, {0, 0}};
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(designer::snapMm(c.in), c.out) << c.in;
    // Each value is snapped separately: 2.7 → 3, 30.49 → 30, 0.2 → 0.
    EXPECT_EQ(designer::snapRect(QRectF(1.2, 2.7, 30.49, 0.2)), QRectF(1, 3, 30, 0));
}

TEST(DesignRules, NewListHasOneEmptyTableOverThePrintableAreaAndANewCardNothing)
{
    const Project list = designer::newProject(ProjectKind::List);
    ASSERT_EQ(list.objects.size(), 1u);
    const PageObject *table = list.table();
    ASSERT_NE(table, nullptr);
    // A4 portrait, 15 mm margins.
    EXPECT_NEAR(table->rectMm.left(), 15, 1e-9);
    EXPECT_NEAR(table->rectMm.top(), 15, 1e-9);
    EXPECT_NEAR(table->rectMm.width(), 180, 0.5);
    EXPECT_NEAR(table->rectMm.height(), 267, 0.5);
    EXPECT_EQ(designer::columnCount(table->table), 0);

    const Project card = designer::newProject(ProjectKind::Card);
    EXPECT_EQ(card.kind, ProjectKind::Card);
    EXPECT_TRUE(card.objects.empty());

    PageSetup landscape;
    landscape.landscape = true;
    // Landscape swaps the sides, so the width becomes 297.
    EXPECT_NEAR(designer::paperSizeMm(landscape).width(), 297, 0.5);
}

TEST(DesignRules, RefusesASecondTableAndATableInACard)
{
    QString reason;
    // The new list already holds its table, so a second one is refused with a reason; a card takes
    // no table at all; a default Project accepts one; other types still go into the list.
    EXPECT_FALSE(
        designer::canInsert(designer::newProject(ProjectKind::List), PageObject::Type::Table, &reason));
    EXPECT_FALSE(reason.isEmpty());
    reason.clear();
    EXPECT_FALSE(
        designer::canInsert(designer::newProject(ProjectKind::Card), PageObject::Type::Table, &reason));
    EXPECT_FALSE(reason.isEmpty());
    Project empty;
    EXPECT_TRUE(designer::canInsert(empty, PageObject::Type::Table, &reason));
    EXPECT_TRUE(
        designer::canInsert(designer::newProject(ProjectKind::List), PageObject::Type::Rect, &reason));
}

TEST(DesignRules, ColumnEditsKeepHeaderRowsAndFooterAligned)
{
    TableDef table = threeColumns();
    // The width changes at the same index in the header, the rows and the first footer line.
    designer::setColumnWidth(table, 1, 25);
    EXPECT_EQ(table.header[0].cells[1].widthMm, 25);
    EXPECT_EQ(table.rows[0].cells[1].widthMm, 25);
    EXPECT_EQ(table.footer[0].cells[1].widthMm, 25);

    // Moving column 0 to 2 rotates the columns: F0 F1 F2 becomes F1 F2 F0, in every line of that
    // shape.
    designer::moveColumn(table, 0, 2);
    EXPECT_EQ(exprs(table.rows[0]), (QStringList{"F1", "F2", "F0"}));
    EXPECT_EQ(exprs(table.header[0]), (QStringList{"\"H1\"", "\"H2\"", "\"H0\""}));
    EXPECT_EQ(exprs(table.footer[0]), (QStringList{"\"S1\"", "\"S2\"", "\"S0\""}));

    designer::Column column;
    column.header.expr = QStringLiteral("\"Neu\"");
    column.cell.expr = QStringLiteral("Neu");
    column.cell.widthMm = 12;
    designer::insertColumn(table, 1, column);
    EXPECT_EQ(exprs(table.rows[0]), (QStringList{"F1", "Neu", "F2", "F0"}));
    EXPECT_EQ(exprs(table.header[0]), (QStringList{"\"H1\"", "\"Neu\"", "\"H2\"", "\"H0\""}));
    EXPECT_EQ(table.footer[0].cells.size(), 4u);
    EXPECT_EQ(table.footer[0].cells[1].widthMm, 12);
    EXPECT_EQ(table.footer[1].cells.size(), 1u);

    // The footer's first cell is now the empty one added by the insert.
    designer::removeColumn(table, 0);
    EXPECT_EQ(exprs(table.rows[0]), (QStringList{"Neu", "F2", "F0"}));
    EXPECT_EQ(exprs(table.footer[0]), (QStringList{"", "\"S2\"", "\"S0\""}));
    EXPECT_EQ(exprs(table.footer[1]), (QStringList{"\"Gesamt\""}));
    // Out of range does nothing.
    designer::removeColumn(table, 7);
    designer::moveColumn(table, 0, 9);
    EXPECT_EQ(designer::columnCount(table), 3);

    // A new, empty table gets its first column in the header and the rows.
    TableDef empty;
    designer::insertColumn(empty, 0, column);
    EXPECT_EQ(designer::columnCount(empty), 1);
    EXPECT_EQ(designer::columnAt(empty, 0).header.expr, QStringLiteral("\"Neu\""));
}

TEST(DesignRules, FlexibleColumnsShareWhatIsLeft)
{
    PageObject table;
    table.type = PageObject::Type::Table;
    table.rectMm = QRectF(0, 0, 100, 50);
    table.table = threeColumns();
    // A width of 0 marks a flexible column: 100 − 20 fixed = 80, shared equally as 40 and 40.
    table.table.rows[0].cells[0].widthMm = 0;
    table.table.rows[0].cells[2].widthMm = 0;
    const auto widths = designer::resolvedColumnWidthsMm(table);
    ASSERT_EQ(widths.size(), 3u);
    EXPECT_DOUBLE_EQ(widths[0], 40);
    EXPECT_DOUBLE_EQ(widths[1], 20);
    EXPECT_DOUBLE_EQ(widths[2], 40);
}

TEST(DesignRules, CanvasShowsExpressionsAsText)
{
    PageObject o = text(QStringLiteral("T"), QRectF(0, 0, 10, 10));
    o.paragraphs[0].expr = QStringLiteral("\"Seite \" + Str$(Page(), 0)");
    o.condition = QStringLiteral("Page() > 1");
    o.layer = Layer::Following;
    // The expression becomes a string literal with its quotes doubled. The condition is dropped
    // and the layer set to All, so the canvas shows the object as it is written.
    const PageObject shown = designer::showingExpressions(o);
    EXPECT_EQ(shown.paragraphs[0].expr, QStringLiteral("\"\"\"Seite \"\" + Str$(Page(), 0)\""));
    EXPECT_TRUE(shown.condition.isEmpty());
    EXPECT_EQ(shown.layer, Layer::All);
    const auto parsed = Expression::parse(shown.paragraphs[0].expr);
    ASSERT_TRUE(parsed);
    // Parsing and evaluating the quoted form gives back the original source text.
    EXPECT_EQ(parsed->evaluate({}).text, o.paragraphs[0].expr);
}

TEST(DesignerDocument, EditsAreUndoStepsAndArrowMovesMerge)
{
    Project project = designer::newProject(ProjectKind::Card);
    project.objects.push_back(text(QStringLiteral("Titel"), QRectF(10, 10, 50, 8)));
    DesignerDocument doc(project);
    EXPECT_FALSE(doc.isModified());
    // The first move opens an undo step, and the two moves with merge true join it: (10,10) +
    // (1,0) + (1,0) + (0,1) = (12,11), all in one step.
    EXPECT_TRUE(doc.moveObjects({0}, QPointF(1, 0), false, nullptr));
    EXPECT_TRUE(doc.moveObjects({0}, QPointF(1, 0), true, nullptr));
    EXPECT_TRUE(doc.moveObjects({0}, QPointF(0, 1), true, nullptr));
    EXPECT_EQ(doc.object(0).rectMm.topLeft(), QPointF(12, 11));
    EXPECT_EQ(doc.undoStack().count(), 1);
    doc.undoStack().undo();
    EXPECT_EQ(doc.object(0).rectMm.topLeft(), QPointF(10, 10));
    // Undoing that single step returns the document to unmodified.
    EXPECT_FALSE(doc.isModified());

    QString reason;
    const int rect = doc.insertObject(
        designer::newObject(doc.project(), PageObject::Type::Rect, QRectF(20, 40, 30, 10)), &reason);
    ASSERT_EQ(rect, 1);
    // New objects are named by type plus a counter, so the first rectangle is Rechteck1.
    EXPECT_EQ(doc.object(1).name, QStringLiteral("Rechteck1"));
    EXPECT_TRUE(doc.setObjectRect(1, QRectF(20, 40, 35, 12), &reason));
    EXPECT_TRUE(doc.removeObjects({1}, &reason));
    EXPECT_EQ(doc.objectCount(), 1);
    // Steps are undone in reverse order: the remove, then the resize, then the insert. After the
    // first undo the rectangle is back at 35×12; the redo inserts it again.
    doc.undoStack().undo();
    EXPECT_EQ(doc.object(1).rectMm, QRectF(20, 40, 35, 12));
    doc.undoStack().undo();
    doc.undoStack().undo();
    EXPECT_EQ(doc.objectCount(), 1);
    doc.undoStack().redo();
    EXPECT_EQ(doc.objectCount(), 2);
    EXPECT_TRUE(doc.isModified());

    const int table = doc.insertObject(
        designer::newObject(doc.project(), PageObject::Type::Table, QRectF(0, 0, 10, 10)), &reason);
    // A second table is refused: -1 and a reason.
    EXPECT_EQ(table, -1);
    EXPECT_FALSE(reason.isEmpty());
}

TEST(DesignerDocument, LockedObjectsCanBeSeenButNotChanged)
{
    Project project = designer::newProject(ProjectKind::Card);
    project.objects.push_back(text(QStringLiteral("Logo"), QRectF(10, 10, 50, 8)));
    project.objects.push_back(text(QStringLiteral("Frei"), QRectF(10, 30, 50, 8)));
    DesignerDocument doc(project);
    // Locked names match regardless of case, so "logo" locks "Logo".
    doc.setLockedNames({QStringLiteral("logo")});
    EXPECT_TRUE(doc.isLocked(0));
    EXPECT_FALSE(doc.isLocked(1));
    QString reason;
    // A move that includes a locked object fails as a whole, names the object, and records no undo
    // step.
    EXPECT_FALSE(doc.moveObjects({0, 1}, QPointF(1, 0), false, &reason));
    EXPECT_TRUE(reason.contains(QStringLiteral("Logo")));
    EXPECT_FALSE(doc.setObjectRect(0, QRectF(0, 0, 5, 5), &reason));
    EXPECT_FALSE(doc.replaceObject(0, text(QStringLiteral("Logo"), QRectF()), QStringLiteral("x"), &reason));
    EXPECT_FALSE(doc.removeObjects({0}, &reason));
    EXPECT_FALSE(doc.placeObjects({0}, {QPointF(3, 3)}, &reason));
    EXPECT_EQ(doc.undoStack().count(), 0);
    EXPECT_EQ(doc.object(0).rectMm, QRectF(10, 10, 50, 8));
    EXPECT_TRUE(doc.moveObjects({1}, QPointF(1, 0), false, &reason));
}

TEST(DesignerDocument, ClipboardCarriesObjectsAsProjectJson)
{
    Project project = designer::newProject(ProjectKind::List);
    PageObject titel = text(QStringLiteral("Titel"), QRectF(10, 10, 50, 8));
    titel.extra.insert(QStringLiteral("x_eigen"), 7);
    project.objects.push_back(titel);
    DesignerDocument doc(project);
    // Objects 0 (the new list's table) and 1 (the text) go out as project JSON that the store can
    // read back.
    const QString json = doc.objectsJson({0, 1});
    Project parsed;
    QString error;
    ASSERT_TRUE(JsonProjectStore::fromJson(json.toUtf8(), parsed, &error)) << error.toStdString();
    ASSERT_EQ(parsed.objects.size(), 2u);

    QString reason;
    // The pasted text gets a fresh name and a 5 mm offset, so (10,10) becomes (15,15), and keeps
    // its extra keys; the table is refused, and that refusal fills reason.
    const QList<int> added = doc.pasteJson(json, &reason);
    // The table cannot come twice; the text comes as a copy beside the original, with its own keys.
    ASSERT_EQ(added, (QList<int>{2}));
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_EQ(doc.object(2).name, QStringLiteral("Text1"));
    EXPECT_EQ(doc.object(2).rectMm, QRectF(15, 15, 50, 8));
    EXPECT_EQ(doc.object(2).extra.value(QStringLiteral("x_eigen")).toInt(), 7);
    // Text that is not JSON adds nothing, and the undo count stays at the single step from the
    // successful paste.
    EXPECT_TRUE(doc.pasteJson(QStringLiteral("kein JSON"), &reason).isEmpty());
    EXPECT_EQ(doc.undoStack().count(), 1);
}
