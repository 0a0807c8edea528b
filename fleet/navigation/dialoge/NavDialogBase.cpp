/*
 * The shared base of the extender's dialogs: it keeps the form type, makes a Cancel button that
 * closes with the cancel result and a user button from TUserButton, and passes show and
 * close-query on to two relays. PrepareDialog fills those relays with calls into the extender's
 * OnSpecialFormShow and OnSpecialFormCloseQuery, looked up at each call, so handlers set later are
 * still reached. The extender is captured by reference, so it must outlive the dialog. On a close
 * request the dialog's own CheckClose is asked first and the relay only after it.
 */
#include "navigation/dialoge/NavDialogBase.h"

#include <QApplication>
#include <QBoxLayout>

#include "navigation/erweiterung/DBVexarion.h"
#include "ui/Connect.h"

namespace nav {

NavDialogBase::NavDialogBase(const QString &name, TSpecialFormType formType, const TUserButton &userButton,
                             QWidget *owner)
    : ui::FormBase(name, owner), formType_(formType)
{
    // Above a form that stays on top, or the form would hide it. The form's
    // own flags stay as they are: setting them again would hide it.
    ownerStaysOnTop_ = owner && owner->window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    if (ownerStaysOnTop_)
        setWindowFlag(Qt::WindowStaysOnTopHint, true);
    CancelBtn = ui::make<QPushButton>(this, "CancelBtn", QStringLiteral("Abbruch"), this);
    setButtonResult(CancelBtn, ui::mrCancel);
    setCancelButton(CancelBtn);
    UserBtn = ui::make<QPushButton>(this, "UserBtn", userButton.Caption, this);
    // A user button without a caption stays hidden.
    UserBtn->setVisible(!userButton.Caption.isEmpty());
    UserBtn->setToolTip(userButton.Hint);
    if (userButton.OnClick)
        ui::on(UserBtn, &QPushButton::clicked, this, [this, click = userButton.OnClick] { click(this); });
    ui::on(this, &ui::FormBase::formShow, this, [this] {
        // Empty until PrepareDialog has run; an unprepared dialog relays nothing.
        if (ShowRelay)
            ShowRelay(this, formType_);
    });
    ui::on(this, &ui::FormBase::formCloseQuery, this, [this](bool &canClose) {
        // A refusal here keeps the dialog open without asking the relay.
        if (!CheckClose(modalResult())) {
            canClose = false;
            return;
        }
        if (CloseQueryRelay)
            CloseQueryRelay(this, formType_, canClose);
    });
}

void NavDialogBase::addButtonRow(QBoxLayout *layout, std::initializer_list<QPushButton *> right)
{
    auto *row = new QHBoxLayout;
    row->addWidget(UserBtn);
    row->addStretch();
    for (QPushButton *button : right)
        row->addWidget(button);
    row->addWidget(CancelBtn);
    layout->addLayout(row);
}

QWidget *NavDialogBase::makeUserButtonPanel()
{
    auto *panel = ui::make<QWidget>(this, "UserBtnPanel", this);
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    // Moved into the panel, out of wherever it was before.
    UserBtn->setParent(panel);
    row->addWidget(UserBtn);
    // The panel shows only when the user button has a caption.
    panel->setVisible(!UserBtn->text().isEmpty());
    return panel;
}

QLabel *NavDialogBase::makePanelLabel(const char *name)
{
    auto *label = ui::make<QLabel>(this, name, this);
    label->setFrameShape(QFrame::StyledPanel);
    label->setFrameShadow(QFrame::Sunken);
    label->setMinimumWidth(120);
    return label;
}

void NavDialogBase::SetPlainButtons()
{
    // The base clears only Cancel's icon; being virtual, a dialog can also clear its own buttons.
    CancelBtn->setIcon(QIcon());
}

void PrepareDialog(TDBVexarion &ext, NavDialogBase &dialog)
{
    if (ext.HideBtnGlyphs)
        dialog.SetPlainButtons();
    dialog.ShowRelay = [&ext](QWidget *form, int type) {
        if (ext.OnSpecialFormShow)
            ext.OnSpecialFormShow(form, type);
    };
    dialog.CloseQueryRelay = [&ext](QWidget *form, int type, bool &canClose) {
        if (ext.OnSpecialFormCloseQuery)
            ext.OnSpecialFormCloseQuery(form, type, canClose);
    };
    // Lets events already queued run before the caller shows the dialog.
    QApplication::processEvents();
}

} // namespace nav
