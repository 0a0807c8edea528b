#include "dbe/RowAppender.h"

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
    for (int i = 0; i < table.FieldCount(); ++i) {
        TField *f = table.Fields(i);
        if (f->FieldKind() != TFieldKind::fkData || f->slot() < 0 || f->slot() >= defs.size())
            continue;
        if (defs[f->slot()].defaultValue.isValid())
            defaults_[f->slot()] = f->Normalize(defs[f->slot()].defaultValue);
    }
    // A detail table's new rows take the master's key values, as Append gives them.
    watched_ = table.BeforeInsert || table.OnNewRecord || table.AfterInsert || table.BeforePost ||
               table.AfterPost || table.OnPostError || table.BeforeScroll || table.AfterScroll ||
               table.MasterSource() != nullptr;
    for (const QString &name : fields) {
        TField *f = table.FieldByName(name);
        if (f->FieldKind() != TFieldKind::fkData || f->slot() < 0 || f->slot() >= defs.size())
            databaseError(QStringLiteral("Feld '%1' wird nicht gespeichert").arg(name));
        watched_ = watched_ || static_cast<bool>(f->OnChange);
        given_.push_back(f);
        givenSlots_.push_back(f->slot());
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
    Record row;
    row.values = defaults_;
    for (size_t i = 0; i < given_.size(); ++i)
        row.values[givenSlots_[i]] = given_[i]->Normalize(values.value(static_cast<int>(i)));
    table_.CheckStorable(row);
    table_.cursor()->insert(row);
}

} // namespace dbe
