/*
 * A radio group bound to one field: each button's position maps to an entry of values_, or of the
 * button captions when values_ is empty, and a choice is written at once.
 */
#include "ui/DBRadioGroup.h"

#include "dbe/Field.h"

namespace ui {

DBRadioGroup::DBRadioGroup(QWidget *parent) : RadioGroup(parent)
{
    link_.onDataChange = [this] { showValue(); };
    link_.onWriteValue = [this] { link_.field()->SetAsString(valueOf(itemIndex())); };
}

void DBRadioGroup::setValues(const QStringList &values)
{
    values_ = values;
    showValue();
}

QString DBRadioGroup::valueOf(int index) const
{
    const QStringList &values = values_.isEmpty() ? items() : values_;
    return index >= 0 && index < values.size() ? values[index] : QString();
}

void DBRadioGroup::showValue()
{
    const QStringList &values = values_.isEmpty() ? items() : values_;
    dbe::TField *field = link_.field();
    loading_ = true;
    // A null field, or a value not listed (indexOf gives -1), leaves no button chosen.
    setItemIndex(field && !field->IsNull() ? int(values.indexOf(field->AsString())) : -1);
    loading_ = false;
}

void DBRadioGroup::itemChosen()
{
    if (loading_)
        return;
    if (!link_.startEditingOrShowField())
        return; // the dataset cannot be changed: back to the field's value
    try {
        link_.setModified();
        // Written at once, not on leaving: a failed write shows the field's value again and
        // rethrows.
        link_.updateRecord();
    } catch (...) {
        showValue();
        throw;
    }
    emit onClick();
}

} // namespace ui
