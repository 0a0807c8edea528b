// The table view and the single-record view of a data set's table definitions.
#include <QWidget>

#include "dbe/Table.h"
#include "navigation/erweiterung/TableDefs.h"

namespace nav {

// The slot is emptied before the widget is deleted, so code reached during the deletion already
// finds it empty. A TTableDefsView is first told to forget the definitions it points at.
void TTableDefs::FreeView(ViewSlot &slot)
{
    QWidget *view = slot.view;
    slot.view = nullptr;
    if (view) {
        if (auto *kept = dynamic_cast<TTableDefsView *>(view))
            kept->ForgetTableDefs();
        delete view;
    }
    slot.data.reset();
}

// Only clears slots that hold this widget and does not delete it; a widget held by neither slot
// changes nothing.
void TTableDefs::ViewClosed(const QWidget *view)
{
    for (ViewSlot *slot : {&tableView_, &singleRecView_})
        if (slot->view == view) {
            slot->view = nullptr;
            slot->data.reset();
        }
}

void TTableDefs::ActivateOwnerForm()
{
    QWidget *form = host_ ? host_->Form() : nullptr;
    if (!form)
        return;
    // Clears only the minimized bit, so a maximized or full-screen state survives before show,
    // raise and activate.
    form->setWindowState(form->windowState() & ~Qt::WindowMinimized);
    form->show();
    form->raise();
    form->activateWindow();
}

} // namespace nav
