#pragma once

#include "navigation/dialoge/ExtenderDialogs.h"

namespace nav {

// The dialogs and views the extenders of a program open: the dialogs of
// dialoge/ and the two views of this folder.
class DialogsAndViews final : public ExtenderDialogs {
public:
    void View(TDBVexarion &ext, TTableDefs &defs, bool tableView, dbe::TField *field,
              const TFormEventRec &record) override;
    bool IsView(const QWidget *form, TSpecialFormType type) const override;
};

// Puts the one DialogsAndViews in force for every extender. Runs as a program
// starts (StartUp.cpp, compiled into every program that links the set).
void PutDialogsAndViewsInForce();

} // namespace nav
