#pragma once

#include <memory>
#include <vector>

#include <QString>

#include "dbe/Field.h"
#include "dbe/Record.h"
#include "dbe/Schema.h"

namespace dbe {

class TDataSet;

// A dataset's field list in display order: the declared (persistent) fields, or without them one
// field per physical field of the open table; data fields bound to their physical places, calculated
// and lookup fields to the places after them. Read as a vector of fields.
class DataSetFields {
public:
    explicit DataSetFields(TDataSet *owner);

    size_t size() const { return fields_.size(); }
    TField *at(size_t index) const { return fields_.at(index); }
    TField *operator[](size_t index) const { return fields_[index]; }
    std::vector<TField *>::const_iterator begin() const { return fields_.begin(); }
    std::vector<TField *>::const_iterator end() const { return fields_.end(); }

    // Changes whenever fields may be dropped or made anew.
    quint64 epoch() const { return epoch_; }
    // Any case; null when none.
    TField *find(const QString &name) const;
    // A data field by its physical number (1-based); null when none.
    TField *byNumber(int fieldNo) const;
    // Declared fields (AddField, AddCalculatedField, AddLookupField): the dataset must be closed.
    TField *addData(const QString &name);
    TField *addCalculated(const QString &name, TFieldType type, int size);
    TField *addLookup(const QString &name, const QString &keyFields, TDataSet *lookupDataSet,
                      const QString &lookupKeyFields, const QString &lookupResultField, TFieldType type,
                      int size);
    // ClearFields: the dataset must be closed.
    void clearDeclared();
    // MoveField; an open dataset's controls lay out their columns anew.
    void move(TField *field, int newIndex);
    // Binds the fields to the table's physical fields (making them when none is declared); raises
    // when a declared data field is not in the table.
    void bind(const TableDef &def, const QString &dataSetName);
    // Drops the fields made for a table: all of them unless some are declared.
    void dropMade();

    // Places in a record: the physical fields, then calculated and lookup fields.
    int width() const { return width_; }
    bool hasComputed() const { return hasComputed_; }
    // Lookup values looked up, calculated ones made blank; true when a calculated field wants
    // OnCalcFields.
    bool fillComputed(Record &record) const;
    // The calculated and lookup values of a record (OnCalcFields runs on it).
    void calculate(Record &record) const;
    // Raises when a value of the row in the storage's form (all physical places, or the ones
    // given) is blank where required or breaks a field's check.
    void checkStorable(const Record &row) const;
    void checkStorable(const Record &row, const std::vector<int> &places) const;

private:
    TField *addPersistent(std::unique_ptr<TField> field);
    void clear();
    void checkStorable(const TableDef &def, const Record &row, int slot) const;

    TDataSet *owner_;
    std::vector<TField *> fields_;
    std::vector<std::unique_ptr<TField>> owned_;
    quint64 epoch_;
    int width_ = 0;
    bool hasComputed_ = false;          // calculated or lookup fields
    std::vector<TField *> fieldOfSlot_; // data field of each physical field (null when not declared)
};

} // namespace dbe
