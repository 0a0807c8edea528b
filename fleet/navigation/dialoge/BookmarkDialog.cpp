/*
 * A modal list of a bookmark manager's entries, in which the user can delete one, reorder them by
 * dragging a row, or pick one with OK. The constructor builds the columns from the manager's field
 * names and sizes each from the data set's display width or its caption; FillGrid then writes
 * every row from the manager. Delete and move both change the manager first and then rebuild the
 * whole grid from it, so the grid keeps no state of its own. bookmarkRowMove turns a drag between
 * 1-based rows into the old and new bookmark number that the manager's Renumber takes.
 */
#include "navigation/dialoge/BookmarkDialog.h"

#include <algorithm>

#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

#include "ui/Connect.h"

namespace nav {

// Rows are 1-based and numbers holds each row's bookmark number in grid order. Moving down takes
// one less than the number after the target row, or the target's own number on the last row;
// moving up takes one more than the number before it, or 1 at the top. With {1,3,7,9}, row 1 to 3
// gives old 1 and new 7-1... that is number(4)-1 = 8; row 4 to 2 gives old 9 and new number(1)+1 =
// 2.
BookmarkMove bookmarkRowMove(const std::vector<int> &numbers, int fromRow, int toRow)
{
    BookmarkMove move;
    // at() throws for a row of 0 or beyond the list, so callers must pass rows within 1..size, as
    // BMGridRowMoved checks.
    const auto number = [&](int row) { return numbers.at(static_cast<std::size_t>(row - 1)); };
    move.oldNumber = number(fromRow);
    const int lastRow = static_cast<int>(numbers.size());
    if (fromRow < toRow)
        move.newNumber = toRow == lastRow ? number(toRow) : number(toRow + 1) - 1;
    else
        move.newNumber = toRow > 1 ? number(toRow - 1) + 1 : 1;
    return move;
}

TBMForm::TBMForm(QWidget *owner, const TUserButton &userButton, TBMManager &manager)
    : NavDialogBase(QStringLiteral("BMForm"), sfBookmarks, userButton, owner), manager_(manager)
{
    setWindowTitle(QStringLiteral("Lesezeichen"));
    auto *layout = new QVBoxLayout(this);
    auto *group = new QGroupBox(QStringLiteral("Verfügbare Lesezeichen"), this);
    BMGrid = ui::make<QTableWidget>(this, "BMGrid", group);
    BMGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    BMGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    BMGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    BMGrid->verticalHeader()->setSectionsMovable(true);
    BMGrid->verticalHeader()->hide();
    (new QVBoxLayout(group))->addWidget(BMGrid);
    layout->addWidget(group);

    QStringList names;
    manager.GetFieldNames(names);
    QStringList header{QStringLiteral("Nr")};
    QList<int> widths;
    const QFontMetrics metrics = BMGrid->fontMetrics();
    const int zero = metrics.horizontalAdvance(QLatin1Char('0'));
    // The number column fits two digits plus 4 pixels, or the "Nr" caption plus 12, whichever is
    // wider.
    widths << std::max(2 * zero + 4, metrics.horizontalAdvance(header.first()) + 12);
    for (const QString &name : names) {
        // Without a data set, or for a name the data set lacks, the raw name is the caption and
        // the width falls back to 10 characters.
        dbe::TField *field = manager.DataSet() ? manager.DataSet()->FindField(name) : nullptr;
        const QString label = field ? field->DisplayLabel() : name;
        header << label;
        // Width is DisplayWidth zero-widths plus 4, e.g. 8 characters at 7 pixels give 60, unless
        // the caption is wider.
        widths << std::max(zero * (field ? field->DisplayWidth() : 10) + 4,
                           metrics.horizontalAdvance(label) + 4);
    }
    BMGrid->setColumnCount(static_cast<int>(header.size()));
    BMGrid->setHorizontalHeaderLabels(header);
    // A column is at least as wide as its caption in the header's own font
    // and margins (bold in most styles), so that "Kennzeichen" reads whole.
    for (int c = 0; c < widths.size(); ++c)
        BMGrid->setColumnWidth(c, std::max(widths[c], BMGrid->horizontalHeader()->sectionSizeHint(c)));

    DelBtn = ui::make<QPushButton>(this, "DelBtn", QStringLiteral("Löschen"), this);
    OKBtn = ui::make<QPushButton>(this, "OKBtn", QStringLiteral("&OK"), this);
    OKBtn->setDefault(true);
    setButtonResult(OKBtn, ui::mrOk);
    ui::on(DelBtn, &QPushButton::clicked, this, [this] { DelBtnClick(); });
    ui::on(BMGrid, &QTableWidget::cellDoubleClicked, this, [this] {
        // Double-click only confirms while OK is enabled, which FillGrid ties to the list having
        // rows.
        if (OKBtn->isEnabled())
            OKBtn->click();
    });
    // Rows are dragged by their (hidden) header section; the visual move is
    // undone and replaced by the renumbered list.
    ui::on(BMGrid->verticalHeader(), &QHeaderView::sectionMoved, this, [this](int, int from, int to) {
        QHeaderView *rows = BMGrid->verticalHeader();
        const QSignalBlocker block(rows);
        // The signal blocker keeps this undo move from emitting sectionMoved again and re-entering
        // this handler.
        rows->moveSection(to, from);
        // Header sections are 0-based; BMGridRowMoved takes 1-based rows.
        BMGridRowMoved(from + 1, to + 1);
    });
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(DelBtn);
    buttons->addWidget(UserBtn);
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    layout->addLayout(buttons);
    // Runs after the buttons exist, since FillGrid enables or disables them.
    FillGrid();
    resize(592, 314);
}

void TBMForm::FillGrid()
{
    // Dropping to zero rows first discards every old item before the new count is set.
    BMGrid->setRowCount(0);
    const int count = manager_.Count();
    BMGrid->setRowCount(count);
    for (int i = 0; i < count; ++i) {
        const TBMItem &item = manager_.Items(i);
        BMGrid->setItem(i, 0, new QTableWidgetItem(QString::number(item.Number)));
        // Values beyond the header's columns are dropped; a row with fewer values leaves its
        // remaining cells empty.
        for (int v = 0; v < item.Values.size() && v + 1 < BMGrid->columnCount(); ++v)
            BMGrid->setItem(i, v + 1, new QTableWidgetItem(item.Values[v]));
    }
    // A current row is kept; otherwise the first row is selected so that Delete and OK have a
    // target.
    if (count > 0 && BMGrid->currentRow() < 0)
        BMGrid->selectRow(0);
    DelBtn->setEnabled(count > 0);
    OKBtn->setEnabled(count > 0);
}

void TBMForm::BMGridRowMoved(int fromRow, int toRow)
{
    // No-op and out-of-range moves are ignored, which also keeps bookmarkRowMove's at() from
    // throwing.
    if (fromRow == toRow || fromRow < 1 || toRow < 1 || fromRow > manager_.Count() ||
        toRow > manager_.Count())
        return;
    // Collected in manager order, the same order FillGrid wrote the rows in.
    std::vector<int> numbers;
    for (int i = 0; i < manager_.Count(); ++i)
        numbers.push_back(manager_.Items(i).Number);
    const BookmarkMove move = bookmarkRowMove(numbers, fromRow, toRow);
    manager_.Renumber(move.oldNumber, move.newNumber);
    FillGrid();
}

void TBMForm::DelBtnClick()
{
    const int number = SelectedNumber();
    // 0 means no row is selected.
    if (number == 0)
        return;
    manager_.DeleteBookmark(number);
    FillGrid();
}

int TBMForm::SelectedNumber() const
{
    const int row = BMGrid->currentRow();
    // 0 stands for no choice; ExtenderDialogs::Bookmark returns it as the chosen number.
    if (row < 0 || row >= manager_.Count())
        return 0;
    return manager_.Items(row).Number;
}

} // namespace nav
