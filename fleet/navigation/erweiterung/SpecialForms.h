#pragma once

#include <functional>

#include <QString>

class QWidget;

namespace dbe {
class TDataSet;
class TField;
class TTable;
} // namespace dbe

namespace nav {

class TDBVexarion;
class TTableDefs;
struct TFormEventRec;
struct TLookupDefinition;

// Which dialog an extender announces (TFormEventRec::FormType).
enum TSpecialFormType : int {
    sfTableView = 0,
    sfMemo = 1,
    sfBookmarks = 2,
    sfLookUp = 3,
    sfFilter = 4,
    sfSearch = 5,
    sfGraphic = 6,
    sfIndex = 7,
    sfSingleRecord = 8,
};

// The optional extra button of a dialog.
struct TUserButton {
    QString Caption; // empty: no extra button
    QString Hint;
    std::function<void(QWidget *dialog)> OnClick;
};

// The dialogs and views the extender opens for its commands. They are made in
// dialoge/ and ansichten/, which build on the extender; the extender reaches
// them only through the one set in force. It announces each dialog itself
// (OnSpecialForm) and hands over the announced record; what the user chooses
// is carried out through the extender and the table definitions.
class SpecialForms {
public:
    // The value search in dataSet (defs are its definitions), starting on field.
    virtual void Search(TDBVexarion &ext, TTableDefs &defs, dbe::TDataSet &dataSet, dbe::TField *field,
                        const TFormEventRec &record) = 0;
    // The index choice of table (defs has read its indexes; there is one at least).
    virtual void Index(TDBVexarion &ext, TTableDefs &defs, dbe::TTable &table,
                       const TFormEventRec &record) = 0;
    // The memo view of field; the edited text goes back unless readOnly.
    virtual void Memo(TDBVexarion &ext, dbe::TField &field, bool readOnly, const TFormEventRec &record) = 0;
    // The picture view of field; the picture goes back unless readOnly.
    virtual void Graphic(TDBVexarion &ext, dbe::TField &field, bool readOnly,
                         const TFormEventRec &record) = 0;
    // The bookmark list of defs (not empty); the number chosen, 0 for none.
    virtual int Bookmark(TDBVexarion &ext, TTableDefs &defs, const QString &caption,
                         const TFormEventRec &record) = 0;
    // The filter definition of dataSet (defs are its definitions), installed on OK.
    virtual void Filter(TDBVexarion &ext, TTableDefs &defs, dbe::TDataSet &dataSet, dbe::TField *field,
                        const TFormEventRec &record) = 0;
    // The lookup dialog over definition's source; true when the chosen row
    // went into the field's data set.
    virtual bool Lookup(TDBVexarion &ext, int kind, dbe::TField &field, const TLookupDefinition &definition,
                        const TFormEventRec &record, bool readOnly) = 0;
    // Opens the table view (tableView) or single-record view of defs' data
    // set, or brings the open one forward.
    virtual void View(TDBVexarion &ext, TTableDefs &defs, bool tableView, dbe::TField *field,
                      const TFormEventRec &record) = 0;
    // Whether form is one of the views, of the kind sfTableView or sfSingleRecord.
    virtual bool IsView(const QWidget *form, TSpecialFormType type) const = 0;

protected:
    ~SpecialForms() = default;
};

// The set in force. The dialogs and views put theirs in force as a program
// starts; should none be, the extender cannot open a dialog: that is logged
// as critical, stops a debug build and reaches the user as a German message
// (a std::logic_error), never as nothing happening.
SpecialForms &SpecialFormsInForce();
bool SpecialFormsPresent();
// Returns the set in force before; nullptr takes it out of force.
SpecialForms *PutSpecialFormsInForce(SpecialForms *forms);

} // namespace nav
