// The dialogs the extender opens for its commands: value search, index
// choice, memo and picture views, bookmark list, filter definition and lookup.
// The extender has announced each one; here it is made, run and its result
// carried out.
#include "navigation/dialoge/ExtenderDialogs.h"

#include <functional>
#include <memory>

#include <QBuffer>
#include <QLoggingCategory>

#include "dbe/Field.h"
#include "dbe/Query.h"
#include "dbe/Table.h"
#include "navigation/daten/DataSetHelpers.h"
#include "navigation/dialoge/BookmarkDialog.h"
#include "navigation/dialoge/FilterDialog.h"
#include "navigation/dialoge/GraphicDialog.h"
#include "navigation/dialoge/IndexDialog.h"
#include "navigation/dialoge/LookupDialog.h"
#include "navigation/dialoge/MemoDialog.h"
#include "navigation/dialoge/SearchDialog.h"
#include "navigation/erweiterung/DBVexarion.h"
#include "navigation/erweiterung/TableDefs.h"
#include "navigation/gemeinsam/TextHelpers.h"
#include "navigation/gemeinsam/UserFeedback.h"
#include "navigation/leiste/DBVNavigator.h"
#include "navigation/suche/LookupFields.h"
#include "navigation/suche/RecordSearch.h"
#include "ui/DBGrid.h"
#include "ui/DBMemo.h"

// Lookup logs a field assignment it had to skip under this category.
Q_LOGGING_CATEGORY(lcLookup, "karvenfp.navigation.lookup")

namespace nav {

namespace {

// A dialog on the extender's form; with the announced border when it takes
// one, and the extender's glyph setting and relays.
template <class Dialog>
std::unique_ptr<Dialog> prepared(TDBVexarion &ext, std::unique_ptr<Dialog> dialog,
                                 const TFormEventRec *border)
{
    // Only callers that pass the announced record get its border; Search, Index and Filter pass
    // none and keep the dialog's own.
    if (border)
        TDBVexarion::ApplyDialogBorder(dialog.get(), border->BorderStyle);
    PrepareDialog(ext, *dialog);
    return dialog;
}

// Whatever the extender's GetTableCaption writes into an initially empty string.
QString tableCaption(const TDBVexarion &ext, dbe::TDataSet *dataSet)
{
    QString caption;
    ext.GetTableCaption(dataSet, caption);
    return caption;
}

} // namespace

void ExtenderDialogs::Search(TDBVexarion &ext, TTableDefs &defs, dbe::TDataSet &dataSet, dbe::TField *field,
                             const TFormEventRec &record)
{
    auto owned = prepared(ext, std::make_unique<TSrchForm>(ext.Form(), record.UserButton), nullptr);
    TSrchForm &dialog = *owned;
    dialog.setWindowTitle(QStringLiteral("Wertsuche [%1]").arg(tableCaption(ext, &dataSet)));

    QStringList names;
    // names runs parallel to the list box entries, so an index into one is an index into the
    // other; searchable fields are listed, hidden ones only with UseNonVisFields.
    for (int i = 0; i < dataSet.FieldCount(); ++i) {
        dbe::TField *f = dataSet.Fields(i);
        if (!IsSearchableFieldType(f->DataType()) || (!ext.UseNonVisFields && !f->Visible()))
            continue;
        dialog.FieldListBox->addItem(f->DisplayLabel());
        names << f->FieldName();
    }
    int selected = 0;
    // indexOf gives -1 for a field that was not listed, such as a hidden one, and the max turns
    // that into the first entry.
    if (field && IsSearchableFieldType(field->DataType()))
        selected = std::max(0, static_cast<int>(names.indexOf(field->FieldName())));
    dialog.FieldListBox->setCurrentIndex(selected);
    // value() yields an empty name when no field was listed.
    const QString selectedName = names.value(selected);
    // The last pattern is offered again only when the last search was on this same field.
    if (!defs.SearchField().isEmpty() && defs.SearchField() == selectedName)
        dialog.SrchEdit->setText(defs.Pattern().text());
    // Case is regarded only when a search was made before and it did not ignore case.
    dialog.RegardCaseCheck->setChecked(!defs.Pattern().ignoreCase() && !defs.SearchField().isEmpty());
    dialog.SearchDown->setChecked(defs.SearchDown());

    const int result = dialog.showModal();
    // mrOk starts a new search and kSearchNextResult continues the last one; any other result does
    // nothing.
    if (result != ui::mrOk && result != kSearchNextResult)
        return;
    const QString text = dialog.SrchEdit->text();
    const QString name = names.value(dialog.FieldListBox->currentIndex());
    // Nothing to search when no field could be listed.
    if (name.isEmpty())
        return;
    const bool newSearch = result == ui::mrOk;
    const bool down = dialog.SearchDown->isChecked();
    const bool ignoreCase = !dialog.RegardCaseCheck->isChecked();
    // Gone before the search, so that the focus returning to the form does
    // not clear the search's message.
    owned.reset();
    // A hit clears any earlier message; a miss names the text searched for.
    if (defs.SearchValue(name, text, true, newSearch, false, down, ignoreCase))
        ext.ClearMessage();
    else
        ext.DisplayMessage(QStringLiteral("\"%1\" nicht gefunden.").arg(text), ui::MsgType::Information);
}

void ExtenderDialogs::Index(TDBVexarion &ext, TTableDefs &defs, dbe::TTable &table,
                            const TFormEventRec &record)
{
    auto owned = prepared(ext, std::make_unique<TIdxDlg>(ext.Form(), record.UserButton), nullptr);
    TIdxDlg &dialog = *owned;
    dialog.setWindowTitle(QStringLiteral("Indexwahl [%1]").arg(tableCaption(ext, &table)));
    dialog.IdxList->addItems(defs.IndexCaptions());
    // A negative current entry selects the first index.
    dialog.IdxList->setCurrentRow(std::max(0, defs.CurrentIndexEntry()));
    if (dialog.showModal() != ui::mrOk || dialog.IdxList->currentRow() < 0)
        return;
    const int chosen = dialog.IdxList->currentRow();
    owned.reset();
    // IndexNames runs parallel to IndexCaptions, so the chosen row picks the matching name.
    ext.SetTableIndex(&table, defs.IndexNames().value(chosen));
}

void ExtenderDialogs::Memo(TDBVexarion &ext, dbe::TField &field, bool readOnly, const TFormEventRec &record)
{
    auto owned = prepared(ext, std::make_unique<TMemoForm>(ext.Form(), readOnly, record.UserButton), &record);
    TMemoForm &dialog = *owned;
    dialog.setWindowTitle(
        (readOnly ? QStringLiteral("Ansicht Memofeld %1") : QStringLiteral("Bearbeite Memofeld %1"))
            .arg(field.DisplayLabel()));
    // A focused memo of the same field shows its lines as they are on screen.
    QString text = field.AsString();
    if (auto *memo = qobject_cast<ui::DBMemo *>(ext.ActiveControl());
        memo && memo->dataSource() && memo->dataSource()->DataSet() == field.DataSet() &&
        field.DataSet()->FindField(memo->dataField()) == &field)
        text = memo->toPlainText();
    dialog.Memo->setPlainText(text);
    // A read-only view, or a cancelled dialog, leaves the field untouched.
    if (dialog.showModal() != ui::mrOk || readOnly)
        return;
    // Read while the dialog still exists; the reset below destroys it.
    const QString edited = dialog.Memo->toPlainText();
    owned.reset();
    // The data set is put into edit state before the field is written.
    field.DataSet()->Edit();
    field.SetAsString(edited);
}

void ExtenderDialogs::Graphic(TDBVexarion &ext, dbe::TField &field, bool readOnly,
                              const TFormEventRec &record)
{
    auto owned = prepared(
        ext, std::make_unique<TGraphicForm>(ext.Form(), readOnly, record.UserButton, &field), &record);
    TGraphicForm &dialog = *owned;
    // A null field leaves the dialog without a picture.
    if (!field.IsNull()) {
        QImage picture;
        // loadFromData picks the format from the bytes; bytes it cannot read leave a null image.
        picture.loadFromData(field.AsBytes());
        dialog.SetPicture(picture);
    }
    if (dialog.showModal() != ui::mrOk || readOnly)
        return;
    const QImage picture = dialog.Picture();
    owned.reset();
    field.DataSet()->Edit();
    // A picture removed in the dialog empties the field instead of storing bytes.
    if (picture.isNull()) {
        field.Clear();
        return;
    }
    // Stored as a bitmap file, which the picture controls read.
    QByteArray bytes;
    // The buffer writes straight into bytes.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "BMP");
    field.SetAsBytes(bytes);
}

int ExtenderDialogs::Bookmark(TDBVexarion &ext, TTableDefs &defs, const QString &caption,
                              const TFormEventRec &record)
{
    auto owned =
        prepared(ext, std::make_unique<TBMForm>(ext.Form(), record.UserButton, defs.Bookmarks()), &record);
    TBMForm &dialog = *owned;
    dialog.setWindowTitle(QStringLiteral("Lesezeichen [%1]").arg(caption));
    // 0 means cancelled; SelectedNumber also gives 0 when no row is selected.
    if (dialog.showModal() != ui::mrOk)
        return 0;
    // Read before the dialog is destroyed on return, since SelectedNumber reads its grid.
    return dialog.SelectedNumber();
}

void ExtenderDialogs::Filter(TDBVexarion &ext, TTableDefs &defs, dbe::TDataSet &dataSet, dbe::TField *field,
                             const TFormEventRec &record)
{
    auto owned =
        prepared(ext, std::make_unique<TFilterForm>(ext.Form(), record.UserButton, &dataSet), nullptr);
    TFilterForm &dialog = *owned;
    dialog.setWindowTitle(QStringLiteral("Filterdefinition [%1]").arg(tableCaption(ext, &dataSet)));
    QStringList labels, names;
    for (int i = 0; i < dataSet.FieldCount(); ++i) {
        dbe::TField *f = dataSet.Fields(i);
        // Offered fields are searchable, not memo, of the data kind, and visible unless
        // UseNonVisFields.
        if (!IsSearchableFieldType(f->DataType()) || f->DataType() == dbe::TFieldType::ftMemo ||
            f->FieldKind() != dbe::TFieldKind::fkData || (!ext.UseNonVisFields && !f->Visible()))
            continue;
        labels << f->DisplayLabel();
        names << f->FieldName();
    }
    dialog.SetFields(labels, names);
    // An existing filter is shown for editing; without one, the given field is preset in the first
    // row when it is offered.
    if (defs.Filter().Added()) {
        TFilterDefinition rows{};
        int count = 0;
        defs.ReadFilterDef(rows, count);
        dialog.ShowDefinition(rows, count);
    } else if (field && labels.contains(field->DisplayLabel())) {
        dialog.ChooseField(0, field->DisplayLabel());
    }
    if (dialog.showModal() != ui::mrOk)
        return;
    // Copied out before the reset destroys the dialog.
    const TFilterDefinition rows = dialog.Rows();
    const int count = dialog.RowCount();
    owned.reset();
    // On OK the old filter always goes; a definition with no rows leaves the data set unfiltered.
    defs.ClearFilter();
    if (count > 0)
        defs.InstallFilterDef(rows, count, true);
}

bool ExtenderDialogs::Lookup(TDBVexarion &ext, int kind, dbe::TField &field, const TLookupDefinition &def,
                             const TFormEventRec &record, bool readOnly)
{
    dbe::TDataSet *target = field.DataSet();
    // Shown while the source opens and cleared afterwards on success and on failure alike.
    ext.DisplayMessage(QStringLiteral("Öffne Nachschlagequelle..."), ui::MsgType::Information);
    auto owned = std::make_unique<TLUDlg>(ext.Form(), readOnly, record.UserButton, &ext);
    TLUDlg &dialog = *owned;
    // The border is set here, while PrepareDialog waits until the source is set up, further down.
    TDBVexarion::ApplyDialogBorder(&dialog, record.BorderStyle);
    QString caption = def.Description;
    // A table lookup is titled by its table name, or by the description the application supplies;
    // the other kinds use the definition's description.
    if (kind == lkTable) {
        caption = def.TableName;
        if (ext.GetTblDescription)
            ext.GetTblDescription(def.TableName, caption);
    }
    dialog.setWindowTitle(QStringLiteral("Nachschlagen [%1]").arg(caption));
    // The dialog's own extender takes the record's keys and global-edit setting, the opener's
    // settings, and its status options without the table name.
    TDBVexarion &own = *dialog.DBVexarion1;
    own.SetAllowKeys(record.AllowKeys);
    own.CopySettingsFrom(ext);
    own.SetManageGlobalEdit(record.LUManageGlobalEdit);
    own.SetShowStatusOptions(ext.ShowStatusOptions() & ~ssTblName);
    dialog.DBVNavigator1->SetVisBtnsSearch(record.VisBtnsSearch);
    dialog.DBVNavigator1->SetVisBtnsMove(record.VisBtnsMove);
    dialog.DBVNavigator1->SetVisBtnsRecord(record.VisBtnsRecord);
    dialog.DBVNavigator1->SetVisBtnsExtend(record.VisBtnsExtend);

    // The source, opened under the hourglass.
    dbe::TDataSet *source = nullptr;
    bool openedHere = false;
    // The definition's database, else the target's when it is a TTable, else empty.
    const QString databaseName =
        !def.DatabaseName.isEmpty()
            ? def.DatabaseName
            : (dynamic_cast<dbe::TTable *>(target) ? static_cast<dbe::TTable *>(target)->DatabaseName()
                                                   : QString());
    // The catch pops the hourglass and clears the message before rethrowing, so neither outlasts a
    // failed open.
    PushHourglass();
    try {
        // A table opens in the dialog's LUTbl, an application data set is opened only if inactive,
        // and any other kind runs the query text in LUQuery.
        if (kind == lkTable) {
            dialog.LUTbl->SetSession(&target->Session());
            dialog.LUTbl->SetDatabaseName(databaseName);
            dialog.LUTbl->SetTableName(def.TableName);
            dialog.LUTbl->SetIndexName(def.IndexName);
            dialog.LUTbl->Open();
            source = dialog.LUTbl.get();
        } else if (kind == lkDataSet) {
            source = def.LookupDataSet;
            // Remembered so that only a data set opened here is closed again.
            openedHere = !source->Active();
            if (openedHere)
                source->Open();
        } else {
            dialog.LUQuery->SetSession(&target->Session());
            dialog.LUQuery->SetDatabaseName(databaseName);
            dialog.LUQuery->SetSQL(def.QueryText);
            // The query is live, so its rows can be edited, unless the record asks for read-only.
            dialog.LUQuery->SetRequestLive(!record.LUReadOnly);
            dialog.LUQuery->Open();
            source = dialog.LUQuery.get();
        }
    } catch (...) {
        PopHourglass();
        ext.ClearMessage();
        throw;
    }
    PopHourglass();
    ext.ClearMessage();
    // A data set of the application gets its field layout back afterwards.
    FieldLayoutSnapshot layout(*source);
    // The destructor runs on every exit, including cancel and exceptions; for an application data
    // set it restores the layout and closes it if opened here and not KeepActive.
    struct Afterwards {
        std::function<void()> run;
        ~Afterwards() { run(); }
    } afterwards{[&] {
        if (kind == lkDataSet) {
            layout.Restore();
            if (openedHere && !def.KeepActive)
                source->Close();
        }
    }};
    dialog.LUSource->SetDataSet(source);
    ApplyShowFields(*source, def.ShowFields, def.DisplayLabels);
    const QStringList copyFields = SplitFieldList(def.CopyFields, false);
    // copyFields holds source and target names in pairs; an odd count, such as 3 names, turns off
    // all copying.
    const bool useCopyFields = copyFields.size() % 2 == 0;

    // An empty source leaves nothing to choose, so OK is disabled.
    if (source->IsEmpty()) {
        dialog.OkBtn->setEnabled(false);
    } else if (kind == lkTable) {
        // The table starts on the row whose key equals the field's current value.
        dialog.LUTbl->FindKey({field.Value()});
    } else if (!def.LocateFields.isEmpty()) {
        try {
            LocateByFieldPairs(*source, *target, def.LocateFields);
        } catch (const std::exception &e) {
            ext.AppExceptionHook(&ext, e);
        }
    }
    dialog.LUSource->SetAutoEdit(record.LUAutoEdit);
    if (!record.LUManageGlobalEdit)
        dialog.LUGrid->setReadOnly(record.LUReadOnly);
    // Starts the incremental search on the dialog's own extender.
    if (record.LUAutoIncSrch)
        own.HandleNBBtn(nbSearchInc, 0, 0);

    PrepareDialog(ext, dialog);
    // On cancel only the dialog's own table is closed here; an application data set is handled by
    // afterwards.
    if (dialog.showModal() != ui::mrOk) {
        if (kind == lkTable)
            dialog.LUTbl->Close();
        return false;
    }
    // The definition's index is restored if the user changed it, so that FirstIndexFieldName below
    // reads the definition's key field.
    if (kind == lkTable && dialog.LUTbl->IndexName() != def.IndexName)
        dialog.LUTbl->SetIndexName(def.IndexName);
    // The before-hook can veto a value; the after-hook is called whether or not it was assigned.
    auto assign = [&](const QString &targetName, const QString &sourceName) {
        try {
            dbe::TField *to = target->FieldByName(targetName);
            dbe::TField *from = source->FieldByName(sourceName);
            bool doAssign = true;
            if (ext.BeforeAssignFromLUField)
                ext.BeforeAssignFromLUField(ext, to, from, doAssign);
            if (doAssign)
                to->Assign(*from);
            if (ext.AfterAssignFromLUField)
                ext.AfterAssignFromLUField(ext, to, from);
        } catch (const std::exception &e) {
            // Only this assignment is skipped.
            qCWarning(lcLookup) << targetName << e.what();
        }
    };
    // Order: same-named fields first, then the copy pairs, which can overwrite them, then the key
    // field for a table lookup.
    try {
        target->Edit();
        if (ext.BeforeAssignFromLookup)
            ext.BeforeAssignFromLookup(ext, &field, source);
        if (def.AllCorresponding)
            for (int i = 0; i < source->FieldCount(); ++i) {
                const QString name = source->Fields(i)->FieldName();
                if (target->FindField(name))
                    assign(name, name);
            }
        if (useCopyFields)
            for (int i = 0; i + 1 < copyFields.size(); i += 2)
                assign(copyFields[i + 1], copyFields[i]);
        if (kind == lkTable)
            assign(field.FieldName(), FirstIndexFieldName(*source));
    } catch (...) {
        if (ext.AfterAssignFromLookup)
            ext.AfterAssignFromLookup(ext, &field, source);
        throw;
    }
    if (ext.AfterAssignFromLookup)
        ext.AfterAssignFromLookup(ext, &field, source);
    if (kind == lkTable)
        dialog.LUTbl->Close();
    return true;
}

} // namespace nav
