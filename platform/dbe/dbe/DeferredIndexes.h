#pragma once

namespace dbe {

class TTable;

// A table refilled inside a write batch (TWriteBatch), without an update of every secondary index
// for every row posted: its secondary indexes are set aside as the refill begins, and each is built
// again from the rows, by one sort, the first time a reader orders the table by it (as the layer
// builds every index an order needs). What stays in place: the key index and unique indexes (the key
// check of each post reads by them) and the index of the order the table is read in now. Other
// connections never see the table half made: the indexes go inside the batch's transaction, with the
// old rows, and the commit brings the new rows. Outside a transaction, or where the storage refuses,
// the indexes stay. Returns the number of indexes set aside.
int DeferIndexes(TTable &table);

} // namespace dbe
