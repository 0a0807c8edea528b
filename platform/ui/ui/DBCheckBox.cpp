/*
 * Binds a check box to a field through link_. A data change calls showValue. A click goes through
 * nextCheckState, which puts the record in edit, toggles the box, marks it modified and posts it,
 * and onWriteValue then writes the box back. Boolean fields take the state directly; other fields
 * are matched against a semicolon-separated list.
 */
#include "ui/DBCheckBox.h"

#include "dbe/Field.h"
#include "ui/Guard.h"

namespace ui {

namespace {

bool listContains(const QString &texts, const QString &text)
{
    for (const QString &entry : texts.split(QLatin1Char(';')))
        if (entry.compare(text, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

bool fieldShowsChecked(const dbe::TField *field, const QString &valueChecked)
{
    if (!field || field->IsNull())
        return false;
    // A null or missing field shows unchecked. With valueChecked "Y;Yes", a field text "yes" shows
    // checked, since each entry is compared case-insensitively.
    return field->DataType() == dbe::TFieldType::ftBoolean ? field->AsBoolean()
                                                           : listContains(valueChecked, field->AsString());
}

DBCheckBox::DBCheckBox(const QString &caption, QWidget *parent) : CheckBox(caption, parent)
{
    link_.onDataChange = [this] { showValue(); };
    link_.onWriteValue = [this] {
        dbe::TField *field = link_.field();
        // A grayed box clears the field. Otherwise a non-boolean field gets the first entry of the
        // list, so "Y;Yes" writes "Y".
        if (isTristate() && checkState() == Qt::PartiallyChecked)
            field->Clear();
        else if (field->DataType() == dbe::TFieldType::ftBoolean)
            field->SetAsBoolean(isChecked());
        else
            field->SetAsString(
                (isChecked() ? valueChecked_ : valueUnchecked_).section(QLatin1Char(';'), 0, 0));
    };
}

void DBCheckBox::setValueChecked(const QString &texts)
{
    valueChecked_ = texts;
    showValue();
}

void DBCheckBox::setValueUnchecked(const QString &texts)
{
    valueUnchecked_ = texts;
    showValue();
}

void DBCheckBox::setAllowGrayed(bool allow)
{
    setTristate(allow);
    showValue();
}

void DBCheckBox::showValue()
{
    dbe::TField *field = link_.field();
    if (isTristate() && (!field || field->IsNull())) {
        setCheckState(Qt::PartiallyChecked);
        return;
    }
    setChecked(fieldShowsChecked(field, valueChecked_));
}

void DBCheckBox::nextCheckState()
{
    bool editing = false;
    guard(this, [&] { editing = link_.startEditingOrShowField(); });
    if (!editing)
        return; // the dataset cannot be changed: the box shows the field as before
    // The box toggles only once the record is in edit state.
    CheckBox::nextCheckState();
    link_.setModified();
    guard(this, [this] { link_.updateRecord(); });
}

} // namespace ui
