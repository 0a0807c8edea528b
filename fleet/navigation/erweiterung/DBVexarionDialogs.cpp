// The dialogs and views the extender opens for its commands: each is
// announced here (OnSpecialForm may change or suppress it), then made and run
// by the set in force (SpecialForms); the index pop-up is a plain menu.
#include <QCursor>
#include <QMenu>

#include "dbe/Field.h"
#include "navigation/erweiterung/DBVexarion.h"
#include "navigation/erweiterung/SpecialForms.h"
#include "navigation/erweiterung/TableDefs.h"
#include "navigation/erweiterung/ViewRecord.h"
#include "navigation/gemeinsam/NavExceptions.h"

namespace nav {

// Sets Show to true before the OnSpecialForm handler runs, so a dialog is suppressed only when a
// handler clears it. The handler gets the same record, so anything else it changes in it reaches
// the form, and every Show method below makes its form only when this returns true.
bool TDBVexarion::announceDialog(TFormEventRec &record)
{
    record.Show = true;
    if (OnSpecialForm)
        OnSpecialForm(*this, record);
    return record.Show;
}

void TDBVexarion::ShowSearchDialog(dbe::TDataSet *dataSet, dbe::TField *field)
{
    if (!dataSet)
        return;
    // Counts nested search dialogs for as long as this call runs. The DepthGuard destructor undoes
    // the increment on every way out, including an early return or an exception thrown by Search,
    // so the counter always returns to its old value.
    ++searchDepth_;
    struct DepthGuard {
        int &depth;
        ~DepthGuard() { --depth; }
    } depthGuard{searchDepth_};
    // TableDefsOf creates an entry on first use, so for the non-null data set checked above it
    // does not return null.
    TTableDefs *defs = TableDefsOf(dataSet);
    TFormEventRec record;
    record.FormType = sfSearch;
    record.DataSet = dataSet;
    record.Field = field;
    if (announceDialog(record))
        SpecialFormsInForce().Search(*this, *defs, *dataSet, field, record);
}

void TDBVexarion::ShowIndexDialog(dbe::TTable *table)
{
    if (!table)
        return;
    TFormEventRec record;
    record.FormType = sfIndex;
    record.DataSet = table;
    // The announcement comes before the definitions are read, so a handler can suppress the dialog
    // without the index list being reloaded.
    if (!announceDialog(record))
        return;
    TTableDefs *defs = TableDefsOf(table);
    defs->ReadDefinitions();
    // A table whose definitions list no index captions gets no dialog, even though it was
    // announced, and no message is shown.
    if (!defs->IndexCaptions().isEmpty())
        SpecialFormsInForce().Index(*this, *defs, *table, record);
}

bool TDBVexarion::announceFieldDialog(dbe::TField *field, TSpecialFormType type, TFormBorderStyle border,
                                      TFormEventRec &record)
{
    // Only sfMemo maps to ftMemo, and any other type maps to ftGraphic. A null field, a field of
    // another data type, or a field outside a data set fails here without being announced.
    const auto dataType = type == sfMemo ? dbe::TFieldType::ftMemo : dbe::TFieldType::ftGraphic;
    if (!field || field->DataType() != dataType || !field->DataSet())
        return false;
    record.FormType = type;
    record.Field = field;
    record.BorderStyle = border;
    return announceDialog(record);
}

void TDBVexarion::ShowMemoView(dbe::TField *field, bool readOnly)
{
    TFormEventRec record;
    if (announceFieldDialog(field, sfMemo, BorderStyleMemo, record))
        SpecialFormsInForce().Memo(*this, *field, readOnly, record);
}

void TDBVexarion::ShowGraphicView(dbe::TField *field, bool readOnly)
{
    TFormEventRec record;
    if (announceFieldDialog(field, sfGraphic, BorderStyleGraphic, record))
        SpecialFormsInForce().Graphic(*this, *field, readOnly, record);
}

void TDBVexarion::ShowBookmarkDialog(dbe::TDataSet *dataSet)
{
    if (!dataSet)
        return;
    TTableDefs *defs = TableDefsOf(dataSet);
    TFormEventRec record;
    record.FormType = sfBookmarks;
    record.DataSet = dataSet;
    // The record points at the table's own bookmark list instead of a copy.
    record.BookMarks = &defs->Bookmarks();
    record.BorderStyle = BorderStyleBookmark;
    if (!announceDialog(record))
        return;
    QString caption;
    GetTableCaption(dataSet, caption);
    // The count is taken after the announcement, and an empty list ends with an information
    // message naming the table instead of a dialog.
    if (defs->Bookmarks().Count() == 0) {
        ui::messages().information(QStringLiteral("Keine Lesezeichen für Tabelle %1 definiert").arg(caption));
        return;
    }
    // A result of 0 means no bookmark was chosen; any other number is the bookmark to go to.
    if (const int number = SpecialFormsInForce().Bookmark(*this, *defs, caption, record))
        gotoBookmarkWithWarning(*defs, number);
}

void TDBVexarion::EditFilter(dbe::TDataSet *dataSet, dbe::TField *field)
{
    // Unlike the Show methods, which return quietly on a null data set, the filter editor throws.
    if (!dataSet)
        throw EDBVFilter(QStringLiteral("Tabelle für Filter undefiniert."));
    TTableDefs *defs = TableDefsOf(dataSet);
    TFormEventRec record;
    record.FormType = sfFilter;
    record.DataSet = dataSet;
    record.Field = field;
    if (announceDialog(record))
        SpecialFormsInForce().Filter(*this, *defs, *dataSet, field, record);
}

void TDBVexarion::ShowTableView(dbe::TDataSet *dataSet, dbe::TField *field, bool synchronous)
{
    if (!dataSet)
        return;
    SpecialForms &forms = SpecialFormsInForce();
    // The record is built from whether form_ is already the other kind of view. Passing true to
    // View selects the table view, and false in ShowSingleRecView selects the single-record view.
    TFormEventRec record = TableViewRecord(*this, dataSet, synchronous, forms.IsView(form_, sfSingleRecord));
    record.Field = field;
    if (announceDialog(record))
        forms.View(*this, *TableDefsOf(dataSet), true, field, record);
}

void TDBVexarion::ShowSingleRecView(dbe::TDataSet *dataSet, dbe::TField *field, bool synchronous)
{
    if (!dataSet)
        return;
    SpecialForms &forms = SpecialFormsInForce();
    TFormEventRec record = SingleRecViewRecord(*this, dataSet, synchronous, forms.IsView(form_, sfTableView));
    record.Field = field;
    if (announceDialog(record))
        forms.View(*this, *TableDefsOf(dataSet), false, field, record);
}

// ------------------------------------------------------------ dialogs

void TDBVexarion::ApplyDialogBorder(QWidget *dialog, TFormBorderStyle style)
{
    ui::applyBorderStyle(dialog, style);
}

void TDBVexarion::ShowIndexPopup(dbe::TTable *table)
{
    TTableDefs *defs = TableDefsOf(table);
    defs->ReadDefinitions();
    if (defs->IndexCaptions().isEmpty())
        return;
    QMenu menu(form_);
    // A negative current entry is clamped to 0. For example, -1 (no current index) checks the
    // first caption.
    const int current = std::max(0, defs->CurrentIndexEntry());
    for (int i = 0; i < defs->IndexCaptions().size(); ++i) {
        QAction *action = menu.addAction(defs->IndexCaptions()[i]);
        action->setCheckable(true);
        action->setChecked(i == current);
        // Each action carries the index name found at the same position as its caption. The chosen
        // action's name, not its caption, is what gets set.
        action->setData(defs->IndexNames()[i]);
    }
    // exec blocks at the mouse position and returns null when the menu is dismissed, in which case
    // the index is left unchanged.
    if (QAction *chosen = menu.exec(QCursor::pos()))
        SetTableIndex(table, chosen->data().toString());
}

} // namespace nav
