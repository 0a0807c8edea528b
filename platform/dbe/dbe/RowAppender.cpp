#include "dbe/RowAppender.h"

#include <algorithm>

#include "dbe/Errors.h"
#include "dbe/Field.h"
#include "dbe/Table.h"
#include "dbe/detail/Cursor.h"

namespace dbe {

TRowAppender::TRowAppender(TTable &table, const QStringList &fields) : table_(table)
{
    if (!table.Active() || !table.cursor())
        databaseError(QStringLiteral("Datenmenge ist geschlossen"));
    table.CheckBrowseMode();
    if (!table.CanModify())
        engineError(ErrorCode::ReadOnly, table.cursor()->canWrite()
                                             ? QStringLiteral("Datenmenge kann nicht geändert werden")
                                             : table.cursor()->readOnlyText());
    const QList<FieldDef> &defs = table.cursor()->def().fields;
    defaults_.resize(defs.size());
    std::vector<TField *> ofSlot(static_cast<size_t>(defs.size()), nullptr);
    for (int i = 0; i < table.FieldCount(); ++i) {
        TField *f = table.Fields(i);
        if (f->FieldKind() != TFieldKind::fkData || f->slot() < 0 || f->slot() >= defs.size())
            continue;
        ofSlot[static_cast<size_t>(f->slot())] = f;
        if (defs[f->slot()].defaultValue.isValid())
            defaults_[f->slot()] = f->Normalize(defs[f->slot()].defaultValue);
    }
    // A detail table's new rows take the master's key values, as Append gives them.
    watched_ = table.BeforeInsert || table.OnNewRecord || table.AfterInsert || table.BeforePost ||
               table.AfterPost || table.OnPostError || table.BeforeScroll || table.AfterScroll ||
               table.MasterSource() != nullptr;
    std::vector<bool> given(static_cast<size_t>(defs.size()), false);
    for (const QString &name : fields) {
        TField *f = table.FieldByName(name);
        if (f->FieldKind() != TFieldKind::fkData || f->slot() < 0 || f->slot() >= defs.size())
            databaseError(QStringLiteral("Feld '%1' wird nicht gespeichert").arg(name));
        watched_ = watched_ || static_cast<bool>(f->OnChange);
        given_.push_back(f);
        givenSlots_.push_back(f->slot());
        given[static_cast<size_t>(f->slot())] = true;
    }
    row_.values = defaults_;
    for (int slot = 0; slot < defs.size(); ++slot) {
        const TField *f = ofSlot[static_cast<size_t>(slot)];
        // Only a field that is required or has limits can refuse a row; the others are not looked at.
        if (defs[slot].required ||
            (f && (f->Required() || f->MinValue().isValid() || f->MaxValue().isValid())))
            checked_.push_back(slot);
        // The number the storage gave the row before is no default of the next.
        if (defs[slot].type == FieldType::AutoInc && !given[static_cast<size_t>(slot)])
            numbered_.push_back(slot);
    }
}

void TRowAppender::Append(const QVariantList &values)
{
    if (watched_) {
        table_.Append();
        try {
            for (size_t i = 0; i < given_.size(); ++i)
                given_[i]->SetValue(values.value(static_cast<int>(i)));
            table_.Post();
        } catch (...) {
            table_.Cancel();
            throw;
        }
        return;
    }
    // The row stays in place from one call to the next: the values given overwrite their fields,
    // the others keep their defaults.
    for (int slot : numbered_)
        row_.values[slot] = defaults_[slot];
    QVariant *stored = row_.values.data(); // one look whether the row is shared, not one a value
    const qsizetype present = std::min(values.size(), static_cast<qsizetype>(given_.size()));
    for (qsizetype i = 0; i < static_cast<qsizetype>(given_.size()); ++i) {
        QVariant &to = stored[givenSlots_[static_cast<size_t>(i)]];
        const QVariant *value = i < present ? &values[i] : nullptr;
        if (value && value->isValid() && !value->isNull()) {
            QVariant normal = given_[static_cast<size_t>(i)]->NormalizePresent(*value);
            to.swap(normal); // one variant to destroy, the value before, not two
        } else if (to.isValid())
            to = QVariant(); // blank: nothing to put in the field's form
    }
    if (!checked_.empty())
        table_.CheckStorable(row_, checked_);
    table_.cursor()->insert(row_);
}

} // namespace dbe
