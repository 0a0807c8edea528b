// The table view and the single-record view the extender opens for a data
// set: made with their own extender and bar, showing the data set itself or a
// clone of it, kept in the data set's table definitions.
#include "navigation/ansichten/DialogsAndViews.h"

#include "dbe/Field.h"
#include "dbe/Query.h"
#include "dbe/Table.h"
#include "navigation/ansichten/SingleRecViewForm.h"
#include "navigation/ansichten/TableViewForm.h"
#include "navigation/daten/DataSetHelpers.h"
#include "navigation/daten/FieldCopy.h"
#include "navigation/erweiterung/DBVexarion.h"
#include "navigation/erweiterung/TableDefs.h"
#include "navigation/leiste/DBVNavigator.h"
#include "navigation/suche/LookupFields.h"
#include "ui/DBGrid.h"
#include "ui/Guard.h"

namespace nav {

// Opens the table view or the single-record view for the data set in defs, or brings forward the
// one already open. Each table definitions object keeps at most one view of each kind, in its
// slot. The view shows either the data set itself or a clone of a table placed on the same record.
void DialogsAndViews::View(TDBVexarion &ext, TTableDefs &defs, bool tableView, dbe::TField *field,
                           const TFormEventRec &options)
{
    // The slot's busy flag turns away a second call for the same kind of view while this one is
    // still running, for example one set off while the window is being shown.
    TTableDefs::ViewSlot &slot = tableView ? defs.TableViewSlot() : defs.SingleRecViewSlot();
    dbe::TDataSet *dataSet = defs.DataSet();
    // Returns quietly when there is no data set, no host or no opening form, or while this slot is
    // busy.
    if (slot.busy || !dataSet || !defs.Host() || !ext.Form())
        return;
    // Only tables and queries get a view; any other data set type returns here.
    auto *table = dynamic_cast<dbe::TTable *>(dataSet);
    const bool query = dynamic_cast<dbe::TQuery *>(dataSet) != nullptr;
    if (!table && !query)
        return;
    // Text tables and queries cannot be cloned: the view shows the data set itself.
    const bool synchronised = options.Synchronous || query ||
                              EngineCursorText(*dataSet, CursorText::DriverName) == QLatin1String("ASCIIDRV");
    // Busy resets the flag on every way out, including the return that reuses an open view and a
    // thrown exception.
    slot.busy = true;
    struct Busy {
        bool &busy;
        ~Busy() { busy = false; }
    } busy{slot.busy};

    // An open view is reused. A cloned view is first moved to the table's current record, then the
    // window is restored from minimised and brought to the front; no message is posted.
    if (QWidget *open = slot.view) {
        if (slot.data && table)
            GotoRecordOf(*slot.data, *table);
        open->setWindowState(open->windowState() & ~Qt::WindowMinimized);
        open->show();
        open->raise();
        open->activateWindow();
        return;
    }

    // The host shows this message until ClearAtEnd clears it when View returns or throws.
    ext.DisplayMessage(tableView ? QStringLiteral("Öffne Tabellenansicht...")
                                 : QStringLiteral("Öffne Einzeldatensatzansicht..."),
                       ui::MsgType::Information);
    // clear() acts at most once, so the catch block can remove the message before the error is
    // handled and the destructor then does nothing.
    struct ClearAtEnd {
        TTableDefs &defs;
        bool done = false;
        void clear()
        {
            if (!done && defs.Host())
                defs.Host()->ClearMessage();
            done = true;
        }
        ~ClearAtEnd() { clear(); }
    } clearAtEnd{defs};
    try {
        NavViewForm *view = nullptr;
        TTableViewForm *grid = nullptr;
        TSingleRecViewForm *single = nullptr;
        if (tableView)
            view = grid = new TTableViewForm(ext.Form(), options.UserButton, &defs);
        else
            view = single = new TSingleRecViewForm(ext.Form(), options, &defs);
        // The view goes into the slot before any setup, so FreeView in the catch block can find a
        // view that is only half built.
        slot.view = view;

        // The view's own extender first takes the opening extender's settings; the options then
        // override the key handling and global edit settings.
        TDBVexarion &own = *view->Extender();
        own.CopySettingsFrom(ext);
        own.SetAllowKeys(options.AllowKeys);
        own.SetManageGlobalEdit(options.ManageGlobalEdit);
        view->Navigator()->SetVisBtnsSearch(options.VisBtnsSearch);
        view->Navigator()->SetVisBtnsMove(options.VisBtnsMove);
        view->Navigator()->SetVisBtnsRecord(options.VisBtnsRecord);
        view->Navigator()->SetVisBtnsExtend(options.VisBtnsExtend);

        // In the synchronised case the view's source uses the same data set, and the table
        // definitions kept for that source are shared with defs.
        if (synchronised) {
            view->Source()->SetDataSet(dataSet);
            own.TableDefsOf(view->Source())->ShareWith(defs);
            view->SetSynchronised();
        } else {
            // Only a table reaches this branch, because every query is synchronised. The slot
            // holds the clone, which gets the ReadOnly option.
            slot.data = CloneTable(*table, options.ReadOnly, false, false);
            dbe::TTable &clone = *slot.data;
            if (!options.ShowFields.isEmpty()) {
                // The clone's own fields first: without them the list would change nothing.
                for (const dbe::FieldDef &def : FieldDefsOf(clone))
                    clone.AddField(def.name);
                ApplyShowFields(clone, options.ShowFields, options.DisplayLabels);
            } else {
                // With no field list given, the field definitions are copied from the data set,
                // passing on the extender's UseNonVisFields setting.
                CopyFieldDefs(*dataSet, clone, ext.UseNonVisFields);
            }
            // The clone is opened before it is positioned. When the source is empty (Bof and Eof
            // both true) there is no record to go to.
            clone.Open();
            if (!(dataSet->Bof() && dataSet->Eof()))
                GotoRecordOf(clone, *table);
            view->Source()->SetDataSet(&clone);
        }
        QString caption;
        ext.GetTableCaption(dataSet, caption);
        view->setWindowTitle((tableView ? QStringLiteral("Tabellenansicht [%1]")
                                        : QStringLiteral("Einzeldatensatzansicht [%1]"))
                                 .arg(caption));
        view->Source()->SetAutoEdit(options.AutoEdit);
        // The view focuses this field once its controls exist; the name is empty when no field was
        // given.
        view->FocusFieldName = field ? field->FieldName() : QString();
        // With ManageGlobalEdit the grid's read-only state is left alone.
        if (grid && !options.ManageGlobalEdit)
            grid->TblGrid->setReadOnly(options.ReadOnly);
        // The single-record view builds its controls here, before showing, so that its first
        // Rebuild only lays them out.
        if (single)
            single->BuildControls();

        TDBVexarion::ApplyDialogBorder(view, options.BorderStyle);
        PrepareDialog(ext, *view);
        // Only bsDialog is shown modal. showModal blocks until the view closes, and the view is
        // then freed at once. A modeless view stays in the slot, so the reuse path above can find
        // it.
        const bool modal = options.BorderStyle == TFormBorderStyle::bsDialog;
        view->SetModeless(!modal);
        if (modal) {
            view->showModal();
            defs.FreeView(slot);
        } else {
            view->show();
        }
    } catch (...) {
        // Frees whatever part of the view was built, and clears the message before the exception
        // goes on.
        defs.FreeView(slot);
        clearAtEnd.clear();
        if (tableView)
            throw;
        // The single-record view's build error is not swallowed either.
        ui::handleException(&ext, std::current_exception());
    }
}

// Answers true only when the form is the view class that belongs to type; any other type gives
// false.
bool DialogsAndViews::IsView(const QWidget *form, TSpecialFormType type) const
{
    if (type == sfTableView)
        return qobject_cast<const TTableViewForm *>(form) != nullptr;
    return type == sfSingleRecord && qobject_cast<const TSingleRecViewForm *>(form) != nullptr;
}

// The function-local static is built on the first call and lives until the program ends; a later
// call registers the same object again.
void PutDialogsAndViewsInForce()
{
    static DialogsAndViews forms;
    PutSpecialFormsInForce(&forms);
}

} // namespace nav
