// The lookup of the extender: which source a field's lookup draws on, and
// the announcement of the lookup dialog (made and run by the set in force).
#include "dbe/Field.h"
#include "dbe/Table.h"
#include "navigation/erweiterung/DBVexarion.h"
#include "navigation/erweiterung/SpecialForms.h"
#include "navigation/erweiterung/TableDefs.h"
#include "navigation/erweiterung/ViewRecord.h"
#include "navigation/leiste/NavSets.h"
#include "navigation/suche/LookupFields.h"

namespace nav {

int TDBVexarion::GetLookupDefinition(TTableDefs *defs, dbe::TField *field, bool onlyQuery,
                                     TLookupDefinition &definition)
{
    // The definition is reset first, so a null field returns lkNone with an empty definition.
    definition = TLookupDefinition();
    if (!field)
        return lkNone;
    int kind = lkNone;
    int type = 0;
    QString tableName;
    // A table-level lookup comes only from data fields of a known table. Its type 4 means every
    // corresponding field is taken, for example a LookupDef reporting type 4 and table "Orte"
    // gives TableName "Orte" and AllCorresponding true.
    const bool tableLookup = defs && field->FieldKind() == dbe::TFieldKind::fkData &&
                             defs->LookupDef(field->FieldNo(), type, tableName);
    if (tableLookup) {
        definition.TableName = tableName;
        definition.AllCorresponding = type == 4;
    }
    const bool lookupField = field->FieldKind() == dbe::TFieldKind::fkLookup;
    if (lookupField) {
        definition.LookupDataSet = field->LookupDataSet();
        if (auto *table = dynamic_cast<dbe::TTable *>(definition.LookupDataSet))
            definition.DatabaseName = table->DatabaseName();
        GetTableCaption(definition.LookupDataSet, definition.Description);
        // The lookup key fields are paired with the field's key fields, and the same pairing
        // serves both for copying values and for locating the record.
        definition.CopyFields = definition.LocateFields =
            PairFieldLists(field->LookupKeyFields(), field->KeyFields());
    } else if (GetLookupDef) {
        GetLookupDef(*this, field, definition);
        if (!definition.TableName.isEmpty())
            kind = lkTable;
    }
    // A lookup field's kind is still lkNone here. So when GetExtLookupDef is assigned, it decides
    // for lookup fields too, and the lookupField branch below is reached only without it. A kind
    // of lkTable from GetLookupDef skips both the handler and the branches below.
    if (kind == lkNone && GetExtLookupDef) {
        GetExtLookupDef(*this, field, onlyQuery, definition);
        // A data set takes precedence over query text.
        if (definition.LookupDataSet)
            kind = lkDataSet;
        else if (!definition.QueryText.isEmpty())
            kind = lkQuery;
        // Even a data set or query is dropped unless all corresponding fields are taken or some
        // copy fields are named.
        if (!definition.AllCorresponding && definition.CopyFields.isEmpty())
            kind = lkNone;
    } else if (lookupField) {
        kind = lkDataSet;
    } else if (kind == lkNone && tableLookup && !definition.TableName.isEmpty()) {
        // Reached only for non-lookup fields when neither handler produced a kind, so the
        // table-level definition alone decides.
        kind = lkTable;
    }
    return kind;
}

namespace {

// The record of the lookup dialog: what it shows and which keys and buttons
// its navigator offers.
void fillLookupRecord(TFormEventRec &record, int kind, const TLookupDefinition &def, const TDBVexarion &ext)
{
    record.FormType = sfLookUp;
    record.BorderStyle = ext.BorderStyleLookUp;
    record.LookupKind = kind;
    // Text values are cut to their first 255 characters. For example, a 300-character description
    // reaches the dialog as its first 255.
    record.DatabaseName = def.DatabaseName.left(255);
    record.TableName = def.TableName.left(255);
    record.IndexName = def.IndexName.left(255);
    record.LookupDataSet = def.LookupDataSet;
    record.Description = def.Description.left(255);
    record.LUAutoIncSrch = ext.LUAutoIncSrch;
    record.LUReadOnly = ext.LUReadOnly;
    record.LUAutoEdit = ext.LUAutoEdit;
    record.LUManageGlobalEdit = ext.LUManageGlobalEdit;
    record.CopyFields = def.CopyFields.left(255);
    record.ShowFields = def.ShowFields.left(255);
    record.DisplayLabels = def.DisplayLabels.left(255);
    record.AllowKeys = allowKey(akDBMove) | allowKey(akLookUp) | allowKey(akSearch) | allowKey(akIncSearch) |
                       allowKey(akBookmark) | allowKey(akFilter) | allowKey(akIndexSelect);
    record.VisBtnsSearch = 0;
    // Sets each search-button bit from snbSearch through snbTableView, with both ends included.
    for (int b = snbSearch; b <= snbTableView; ++b)
        record.VisBtnsSearch |= static_cast<TSrchNavBtns>(navBit(b));
    record.VisBtnsMove = 0x3F;
    record.VisBtnsExtend = navBit(enbMemoView);
    // Which editing buttons are offered depends on the extender's lookup read-only and global-edit
    // settings.
    AddEditingButtons(record, ext.LUReadOnly, ext.LUManageGlobalEdit);
}

} // namespace

bool TDBVexarion::RunLookup(int kind, dbe::TField *field, const TLookupDefinition &definition, bool readOnly)
{
    // The field's own data set takes the values: under somAllFuncs the
    // current data set is the form's master, not the grid the field is in.
    dbe::TDataSet *target = field ? field->DataSet() : nullptr;
    // No lookup runs without a field, on an inactive target, or for kind lkNone, and each of these
    // returns false unannounced.
    if (!target || !target->Active() || kind == lkNone)
        return false;
    // The caller's definition is copied. record.QueryText points into this copy, so a handler's
    // change to the query text goes straight into the definition used below.
    TLookupDefinition def = definition;
    TFormEventRec record;
    record.Field = field;
    record.QueryText = &def.QueryText;
    fillLookupRecord(record, kind, def, *this);
    if (!announceDialog(record))
        return false;
    // Only these four values are read back from the record. They come back truncated to 255
    // characters even if no handler touched them, while table, index and database names keep the
    // definition's full values.
    def.Description = record.Description;
    def.CopyFields = record.CopyFields;
    def.ShowFields = record.ShowFields;
    def.DisplayLabels = record.DisplayLabels;
    return SpecialFormsInForce().Lookup(*this, kind, *field, def, record, readOnly);
}

} // namespace nav
