#pragma once

#include <functional>
#include <initializer_list>

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QString>

#include "navigation/erweiterung/SpecialForms.h"
#include "ui/FormBase.h"

namespace nav {

class TDBVexarion;

// What every dialog of the set shares: its form type, the user button, the
// relays of show and close-query to the extender, and a cancel button with
// the caption "Abbruch".
class NavDialogBase : public ui::FormBase {
    Q_OBJECT
public:
    NavDialogBase(const QString &name, TSpecialFormType formType, const TUserButton &userButton,
                  QWidget *owner);

    TSpecialFormType FormType() const { return formType_; }
    std::function<void(QWidget *form, int formType)> ShowRelay;
    std::function<void(QWidget *form, int formType, bool &canClose)> CloseQueryRelay;
    // Buttons without images (the extender's HideBtnGlyphs).
    virtual void SetPlainButtons();

protected:
    // The bottom row: the user button at the left, the given buttons and
    // Cancel at the right.
    void addButtonRow(QBoxLayout *layout, std::initializer_list<QPushButton *> right);
    // The user button in a panel of its own (UserBtnPanel), hidden without a caption.
    QWidget *makeUserButtonPanel();
    // A sunken panel for status and messages.
    QLabel *makePanelLabel(const char *name);
    // Checks before the dialog closes with the given result; false keeps it open.
    virtual bool CheckClose(int /*result*/) { return true; }

public:
    QPushButton *UserBtn = nullptr;
    QPushButton *CancelBtn = nullptr;

    bool OwnerStaysOnTop() const { return ownerStaysOnTop_; }

private:
    TSpecialFormType formType_;
    bool ownerStaysOnTop_ = false;
};

// What a dialog the extender opens takes from it: plain buttons when it hides
// glyphs, and the relays of show and close-query to its events.
void PrepareDialog(TDBVexarion &ext, NavDialogBase &dialog);

} // namespace nav
