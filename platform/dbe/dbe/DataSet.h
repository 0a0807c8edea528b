#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include "dbe/DataSetFields.h"
#include "dbe/DataSetFilter.h"
#include "dbe/DataSetReads.h"
#include "dbe/DataSetSources.h"
#include "dbe/DataSource.h"
#include "dbe/Errors.h"
#include "dbe/Field.h"
#include "dbe/FieldTotals.h"
#include "dbe/Record.h"
#include "dbe/RowNavigation.h"
#include "dbe/RowWindow.h"

namespace dbe {

class TSession;
namespace detail {
class Cursor;
class Database;
class ValueSet;
struct RowClaim;
} // namespace detail

enum class TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert, dsSetKey, dsCalcFields, dsFilter };

// What an error handler (OnPostError, OnDeleteError, OnEditError) decides.
enum class TDataAction { daFail, daAbort, daRetry };

enum TLocateOption : unsigned { loCaseInsensitive = 1, loPartialKey = 2 };

// A position that can be returned to: the row's identity. Invalid when empty.
struct TBookmark {
    qint64 rowId = 0;
    bool IsNull() const { return rowId == 0; }
    bool operator==(const TBookmark &) const = default;
};

// The dataset: fields, states, navigation over the visible rows, editing with
// the class library's events, data sources and their links. TTable is the
// dataset over a stored table or a text file.
class TDataSet {
    friend class DataSetFields;
    friend class DataSetFilter;
    friend class DataSetReads;
    friend class RowNavigation;

public:
    explicit TDataSet(TSession *session = nullptr);
    virtual ~TDataSet();
    TDataSet(const TDataSet &) = delete;
    TDataSet &operator=(const TDataSet &) = delete;

    using Event = std::function<void(TDataSet &)>;
    using ErrorEvent = std::function<void(TDataSet &, EDatabaseError &, TDataAction &)>;
    using FilterEvent = std::function<void(TDataSet &, bool &)>;

    // Component name (used in messages and captions).
    QString Name() const { return name_; }
    void SetName(const QString &name) { name_ = name; }
    TSession &Session() const { return *session_; }
    void SetSession(TSession *session);

    // Open/close.
    void Open();
    void Close();
    bool Active() const { return state_ != TDataSetState::dsInactive; }
    void SetActive(bool active);
    TDataSetState State() const { return state_; }

    // Fields. Without declared (persistent) fields, opening creates one field
    // per physical field; declared ones fix the subset and the order.
    int FieldCount() const { return static_cast<int>(fields_.size()); }
    TField *Fields(int index) const { return fields_.at(static_cast<size_t>(index)); }
    TField *FieldByName(const QString &name) const;                             // raises when there is none
    TField *FindField(const QString &name) const { return fields_.find(name); } // any case; null when none
    TField *FieldByNumber(int fieldNo) const { return fields_.byNumber(fieldNo); } // physical number, 1-based
    // Declares a persistent data field (type and size come from the table).
    TField *AddField(const QString &name) { return fields_.addData(name); }
    TField *AddCalculatedField(const QString &name, TFieldType type, int size = 0)
    {
        return fields_.addCalculated(name, type, size);
    }
    TField *AddLookupField(const QString &name, const QString &keyFields, TDataSet *lookupDataSet,
                           const QString &lookupKeyFields, const QString &lookupResultField,
                           TFieldType type = TFieldType::ftString, int size = 0)
    {
        return fields_.addLookup(name, keyFields, lookupDataSet, lookupKeyFields, lookupResultField, type,
                                 size);
    }
    // Removes the declared fields (the dataset must be closed).
    void ClearFields() { fields_.clearDeclared(); }
    // The physical fields of the open table.
    QList<FieldDef> FieldDefs() const;
    // Moves a field within the field list (TField::SetIndex).
    void MoveField(TField *field, int newIndex) { fields_.move(field, newIndex); }

    // Navigation over the visible rows (range, master link and filters applied).
    void First() { nav_.moveToEnd(false); }
    void Last() { nav_.moveToEnd(true); }
    void Next() { MoveBy(1); }
    void Prior() { MoveBy(-1); }
    int MoveBy(int distance) { return nav_.moveBy(distance); }
    bool Bof() const { return bof_; }
    bool Eof() const { return eof_; }
    bool IsEmpty() const;
    // 1-based number of the current row among the visible rows; 0 when none.
    int RecNo() const { return nav_.number(); }
    void SetRecNo(int recNo) { nav_.setNumber(recNo); }
    int RecordCount() const { return nav_.recordCount(); }

    // Editing.
    void Insert();
    void Append();
    void Edit();
    // Whether the last Edit() found the stored row changed since the row shown before it (another
    // workstation saved it in the meantime): the fields now hold the stored values, which controls
    // still showing the old ones must show before they take the user's change.
    bool EditFoundRowChanged() const { return editFoundRowChanged_; }
    void Post();
    void Cancel();
    void Delete();
    void Refresh();
    // Re-reads the current row (or its nearest neighbour when it is no longer
    // visible) without events, e.g. after a filter of the engine cursor changed.
    void Resync();
    // Controls write their pending values into the fields.
    void UpdateRecord();
    // Posts a pending edit when modified, else cancels it.
    void CheckBrowseMode();
    bool CanModify() const;
    bool Modified() const { return modified_; }
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly);

    // Bookmarks.
    TBookmark GetBookmark() const { return nav_.bookmark(); }
    // Engine error when gone or not visible.
    void GotoBookmark(const TBookmark &bookmark) { nav_.gotoBookmark(bookmark); }
    void FreeBookmark(TBookmark &bookmark) { bookmark = TBookmark(); }
    bool BookmarkValid(const TBookmark &bookmark) const { return nav_.bookmarkValid(bookmark); }
    int CompareBookmarks(const TBookmark &a, const TBookmark &b) const { return nav_.compareBookmarks(a, b); }

    // Search without an index: exact and case-sensitive unless options say
    // otherwise; field names separated by ';'.
    bool Locate(const QString &keyFields, const QVariantList &values, unsigned options = 0);
    bool Locate(const QString &keyField, const QVariant &value, unsigned options = 0)
    {
        return Locate(keyField, QVariantList{value}, options);
    }
    // Value(s) of resultFields of the first row whose keyFields equal values;
    // the cursor does not move. Blank when none (a list for several fields).
    QVariant Lookup(const QString &keyFields, const QVariantList &values, const QString &resultFields) const;

    // Totals of numeric physical fields over the stored rows this dataset shows (range, master link,
    // filter text, filter trees and OnFilterRecord applied), read with one statement that fetches only
    // these fields: what a loop First/Next adding up AsFloat (and AsCurrency) gives, without reading
    // the other fields. inOrder false lets the storage read in its own order: the currency amounts and
    // the count stay the same, the double sums may differ in the last bits. A field that is text or a
    // blob is refused (engine error).
    TFieldTotals SumFields(const QStringList &fields, bool inOrder = true) const
    {
        return reads_.sumFields(fields, inOrder);
    }
    // Every row this dataset shows (range, master link, filters applied), in the order the storage
    // reads them fastest rather than the index order: while onRow runs, the fields read that row
    // (calculated fields included); it returns false to stop. The dataset does not move and no
    // event runs but OnCalcFields and OnFilterRecord. For bulk readers that need no order.
    void ScanRows(const std::function<bool()> &onRow) const { reads_.scanRows(onRow); }
    // SumFields in order followed by Last, with one read of the storage where it can: a pending
    // change is posted first, the dataset is left on its last row with the events of Last. Without
    // rows it stays where it is and no scroll event runs.
    TFieldTotals SumFieldsToLast(const QStringList &fields) { return nav_.sumFieldsToLast(fields); }
    // SumFields per value of keyField (values equal as stored; blank as null): each value's rows
    // added in the order, as SumFields over just them adds them; the values in the order of their
    // first row. The key field may be of any type; only it and the fields leave the storage.
    std::vector<std::pair<QVariant, TFieldTotals>> SumFieldsBy(const QString &keyField,
                                                               const QStringList &fields) const
    {
        return reads_.sumFieldsBy(keyField, fields);
    }
    // Raises as Post does when a row in the storage's form leaves a required field blank or breaks a
    // field's check; for writers that store rows without the dataset's state (TRowAppender).
    void CheckStorable(const Record &row) const { fields_.checkStorable(row); }
    // The same check of only the given places of the row, in that order (a writer that knows the
    // other fields can neither be blank where required nor break a limit).
    void CheckStorable(const Record &row, const std::vector<int> &places) const
    {
        fields_.checkStorable(row, places);
    }
    // The values of physical fields of every row this dataset shows (range, master link, filter
    // text, filter trees and OnFilterRecord applied), blank as null, in the dataset's order or, with
    // inOrder false, in the order the storage reads them fastest; onRow returns false to stop. Only
    // these fields leave the storage unless a filter must see the whole row. The dataset does not
    // move and no event runs but OnFilterRecord. For bulk readers of a few fields.
    void ReadFields(const QStringList &fields, bool inOrder,
                    const std::function<bool(const std::vector<QVariant> &)> &onRow) const
    {
        reads_.readFieldsIf(fields, inOrder, nullptr, onRow);
    }
    // ReadFields where the first field decides which rows are read whole: accept gets its value (blank
    // as null) for every row, onRow right after it gets the rows accept takes (every row when accept
    // is empty). The other fields of a row it refuses are not converted: for readers that keep few
    // rows of many.
    void ReadFieldsIf(const QStringList &fields, bool inOrder,
                      const std::function<bool(const QVariant &)> &accept,
                      const std::function<bool(const std::vector<QVariant> &)> &onRow) const
    {
        reads_.readFieldsIf(fields, inOrder, accept, onRow);
    }
    // ReadFields for one field read as text and number fields: the text as stored (blank as empty),
    // handed on as the same string while the rows repeat it; the numbers as SumFields counts them
    // (blank as 0, a text or blob field refused). For bulk readers adding numbers up by a key.
    void ReadTextAndNumbers(const QString &textField, const QStringList &numberFields, bool inOrder,
                            const std::function<bool(const QString &, const double *)> &onRow) const
    {
        reads_.readTextAndNumbers(textField, numberFields, inOrder, onRow);
    }
    // The distinct values of a physical field over the rows this dataset shows (range, master link,
    // filters applied), each once (equal as stored: "ab-1" and "AB-1" are two; blank as null), in no
    // particular order. Only the field leaves the storage unless a filter must see the rows.
    QVariantList DistinctValues(const QString &field) const { return reads_.distinctValues(field); }
    // DistinctValues of the rows this closed dataset shows once opened (filter text, filter trees and
    // OnFilterRecord applied), read without opening it: no row is made current and no event runs but
    // OnFilterRecord, so the storage is never asked where the first row stands in the order. The
    // dataset stays closed; opening fails here as Open fails. Rows limited by the order (a range, a
    // master link) need it: such a dataset opens as Open does and closes again. An open dataset
    // answers as DistinctValues.
    QVariantList DistinctValuesUnopened(const QString &field) { return reads_.distinctValuesUnopened(field); }

    // Controls (data links) are not told while disabled; data events still fire.
    void DisableControls() { sources_.disable(); }
    void EnableControls() { sources_.enable(); }
    bool ControlsDisabled() const { return sources_.disabled(); }

    // Filter text and record filter; both apply while Filtered is on.
    QString Filter() const { return filter_.text(); }
    void SetFilter(const QString &text) { filter_.setText(text); }
    bool Filtered() const { return filter_.filtered(); }
    void SetFiltered(bool filtered) { filter_.setFiltered(filtered); }
    // Rows whose text field holds one of the values (a blank field as the empty text), applied while
    // Filtered is on as the record filter is, but selected by the storage: for a record filter that
    // only tests a field against a set. Without values every row passes.
    void SetFieldValues(const QString &field, const std::optional<QStringList> &values);
    // The same as another dataset holds it (null: none), for a copy of its view.
    std::shared_ptr<const detail::ValueSet> FieldValues() const { return filter_.valueSet(); }
    void SetFieldValues(std::shared_ptr<const detail::ValueSet> set) { filter_.setValueSet(std::move(set)); }

    // Rows on demand for grids: the values of the field list (calculated and
    // lookup fields included) of the recNo-th visible row; the cursor does not
    // move. False when there is no such row.
    bool ReadRecord(int recNo, QVariantList &values) const;
    QVariant RecordValue(int recNo, const TField *field) const;
    QString RecordText(int recNo, const TField *field, bool display = true) const
    {
        return field->TextOf(RecordValue(recNo, field), display);
    }

    // Events, in the class library's order. A base::SilentAbort thrown from a
    // Before event cancels the operation quietly.
    Event BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    Event BeforeInsert, OnNewRecord, AfterInsert;
    Event BeforeEdit, AfterEdit;
    Event BeforePost, AfterPost;
    Event BeforeCancel, AfterCancel;
    Event BeforeDelete, AfterDelete;
    Event BeforeScroll, AfterScroll;
    Event BeforeRefresh, AfterRefresh;
    Event OnCalcFields;
    ErrorEvent OnPostError, OnDeleteError, OnEditError;
    FilterEvent OnFilterRecord;

    // Internal: the session goes away before the dataset (program end).
    void detachSession() { session_ = nullptr; }
    // Internal: the record the fields read and write, data sources, row access.
    Record &activeRecord();
    const Record &activeRecord() const;
    bool hasCurrentRecord() const;
    void fieldChanged(TField *field);
    void dataEvent(TDataEvent event, long long info = 0) { sources_.send(event, info); }
    void addDataSource(TDataSource *source) { sources_.add(source); }
    void removeDataSource(TDataSource *source) { sources_.remove(source); }
    const std::vector<TDataSource *> &dataSources() const { return sources_.sources(); }
    // Changes whenever this dataset's fields may be dropped or made anew (no two datasets share a
    // value): a field looked up while it stays the same may be kept.
    quint64 fieldsEpoch() const { return fields_.epoch(); }
    int physicalFieldCount() const;
    detail::Cursor *cursor() const { return cursor_.get(); }
    // Calculated and lookup values of a record (OnCalcFields runs on it).
    void calculateFields(Record &record) const { fields_.calculate(record); }
    // Whether the record passes the dataset's record filter (OnFilterRecord).
    bool acceptsRecord(const Record &record) const { return filter_.accepts(record); }
    // Makes the stored row with this identity current (data events, no scroll
    // events); engine error "Datensatz nicht gefunden" when it is not visible.
    void syncToRow(qint64 rowId) { nav_.syncToRow(rowId); }
    // Runs fn with the fields reading the given record.
    void withRecord(const Record &record, const std::function<void()> &fn) const;

protected:
    // Subclasses make the cursor when opening and drop it when closing.
    virtual std::unique_ptr<detail::Cursor> openCursor() = 0;
    virtual void closeCursor() {}
    // Fills linked fields of a new record (master link) before OnNewRecord.
    virtual void initNewRecord() {}
    // Called after the cursor opened and the fields were bound.
    virtual void afterCursorOpened() {}
    // The storage whose statements of opening (layout, order, first rows) share one read
    // transaction; none by default.
    virtual detail::Database *storageWhileOpening() { return nullptr; }
    // Whether the rows shown depend on the order afterCursorOpened gives the cursor (a range).
    virtual bool rowsFollowOrder() const { return false; }

    // Marks the dataset busy for the core of an operation so that a handler cannot re-enter it;
    // released before the After events run.
    struct BusyGuard {
        int &busy;
        BusyGuard(int &b, const QString &name);
        ~BusyGuard() { --busy; }
    };

    void checkActive() const;
    void checkBrowseModeForMove();
    void setState(TDataSetState state);
    void positionChanged(int distance);
    // Makes a fetched row current (calculated fields, flags cleared).
    void setCurrentRecord(const Record &record);
    // Drops the cursor, the filter program and the fields made for it (all but persistent ones):
    // what a close leaves behind.
    void releaseCursor();
    void rebuildFilter() { filter_.rebuild(); }
    void resyncAfterChange() { nav_.resync(); }
    // Resync; with `noRowsLeft` (a deletion took every row the view can show) without reading.
    void resyncView(bool noRowsLeft);
    void runEvent(const Event &event);
    void doPost();
    void checkOperation(const std::function<void()> &operation, const ErrorEvent &handler);

    TSession *session_;
    QString name_;
    TDataSetState state_ = TDataSetState::dsInactive;
    DataSetFields fields_;
    std::unique_ptr<detail::Cursor> cursor_;
    Record current_; // the current row (or the row being edited/inserted)
    Record saved_;   // the row before edit/insert (for Cancel)
    // The row being edited, claimed against other workstations from Edit to Post, Cancel or close.
    std::unique_ptr<detail::RowClaim> claim_;
    bool rereadOnCancel_ = false;        // the stored row differs from saved_: Cancel reads it again
    bool editFoundRowChanged_ = false;   // see EditFoundRowChanged()
    mutable Record *override_ = nullptr; // record the fields read meanwhile
    bool hasCurrent_ = false;
    bool bof_ = true, eof_ = true;
    bool modified_ = false;
    bool readOnly_ = false;
    int reentry_ = 0;
    DataSetFilter filter_;
    DataSetSources sources_;
    bool insertAppend_ = false;
    Record *stateRecord_ = nullptr; // key buffer while in dsSetKey
    bool savedHasCurrent_ = false;
    int busy_ = 0; // guards against re-entering the dataset's own operations
    mutable int recNo_ = 0;
    mutable int count_ = -1;
    mutable RowWindow window_; // rows read for grids
    mutable DataSetReads reads_;
    mutable RowNavigation nav_;
};

} // namespace dbe
