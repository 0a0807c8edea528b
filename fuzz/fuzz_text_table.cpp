// Text-file tables with their schema: the input is split into a schema and a data file (at the
// first "\n--\n"), both written to a directory, and every record of the table read.
#include <cstddef>
#include <cstdint>
#include <exception>

#include <QTemporaryDir>

#include "text_table_input.h"

#include "dbe/textfile/TextSchema.h"
#include "dbe/textfile/TextTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    const TextTableInput input = SplitTextTableInput(data, size);
    if (!WriteTextTable(dir.path(), QStringLiteral("DATEN"), input))
        return 0;
    try {
        dbe::textfile::TextSchema::parse(input.schema, QStringLiteral("DATEN.SCH"));
        dbe::textfile::TextTable table(dir.path(), QStringLiteral("DATEN.TXT"));
        int records = 0;
        while (table.next() && ++records < 10000)
            for (int field = 1; field <= table.fieldCount(); ++field)
                table.value(field);
    } catch (const std::exception &) {
        // a refused schema or file
    }
    return 0;
}
