#pragma once

#include "navigation/erweiterung/SpecialForms.h"

namespace nav {

// The dialogs of the extender's commands: each made on the extender's form,
// run modally, and what the user chose carried out. The views are left to
// the folder above (ansichten/DialogsAndViews.h).
class ExtenderDialogs : public SpecialForms {
public:
    void Search(TDBVexarion &ext, TTableDefs &defs, dbe::TDataSet &dataSet, dbe::TField *field,
                const TFormEventRec &record) override;
    void Index(TDBVexarion &ext, TTableDefs &defs, dbe::TTable &table, const TFormEventRec &record) override;
    void Memo(TDBVexarion &ext, dbe::TField &field, bool readOnly, const TFormEventRec &record) override;
    void Graphic(TDBVexarion &ext, dbe::TField &field, bool readOnly, const TFormEventRec &record) override;
    int Bookmark(TDBVexarion &ext, TTableDefs &defs, const QString &caption,
                 const TFormEventRec &record) override;
    void Filter(TDBVexarion &ext, TTableDefs &defs, dbe::TDataSet &dataSet, dbe::TField *field,
                const TFormEventRec &record) override;
    bool Lookup(TDBVexarion &ext, int kind, dbe::TField &field, const TLookupDefinition &definition,
                const TFormEventRec &record, bool readOnly) override;

protected:
    ~ExtenderDialogs() = default;
};

} // namespace nav
