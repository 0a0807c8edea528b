/*
 * Tests how table definitions are turned into JSON and read back. A full definition and a bare one
 * must survive a round trip through tableDefToJson and tableDefFromJson. Any bytes at all must
 * read into some definition. tableDefFromJson must agree with tableDefFromJsonDocument on written,
 * reformatted, truncated and irregular entries. expectSame is the one comparison every test uses,
 * and field builds the FieldDefs for the definitions.
 */
#include <gtest/gtest.h>

#include <QJsonDocument>

#include "dbe/detail/TableDefJson.h"

using namespace dbe;
using namespace dbe::detail;

namespace {

// With `sameTypes` unset, numbers may come back as another numeric type (JSON keeps one).
void expectSame(const TableDef &a, const TableDef &b, bool sameTypes = true)
{
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.alias, b.alias);
    // ASSERT_EQ returns from expectSame on a size mismatch, so the loop below never indexes past
    // the shorter field list.
    ASSERT_EQ(a.fields.size(), b.fields.size());
    for (int i = 0; i < a.fields.size(); ++i) {
        const FieldDef &x = a.fields[i], &y = b.fields[i];
        EXPECT_EQ(x.name, y.name);
        EXPECT_EQ(x.type, y.type);
        EXPECT_EQ(x.size, y.size);
        EXPECT_EQ(x.required, y.required);
        // The min, max and default values are checked as pairs; the value comparison runs in both
        // modes, and only the type check depends on sameTypes.
        for (const auto &[v, w] : {std::pair{x.minValue, y.minValue}, std::pair{x.maxValue, y.maxValue},
                                   std::pair{x.defaultValue, y.defaultValue}}) {
            if (sameTypes) {
                EXPECT_EQ(v.metaType(), w.metaType());
            }
            EXPECT_EQ(v, w);
        }
    }
    EXPECT_EQ(a.primaryKey, b.primaryKey);
    ASSERT_EQ(a.indexes.size(), b.indexes.size());
    for (int i = 0; i < a.indexes.size(); ++i) {
        EXPECT_EQ(a.indexes[i].name, b.indexes[i].name);
        EXPECT_EQ(a.indexes[i].fields, b.indexes[i].fields);
        EXPECT_EQ(a.indexes[i].options, b.indexes[i].options);
    }
}

// The name is decoded as UTF-8, so names such as "Ölstand" and "Kosten €" keep their characters;
// required and the validity values stay at their defaults.
FieldDef field(const char *name, FieldType type, int size = 0)
{
    FieldDef f;
    f.name = QString::fromUtf8(name);
    f.type = type;
    f.size = size;
    return f;
}

// A definition as the catalogue writes it reads back the same.
TEST(TableDefJsonTest, WrittenDefinitionsReadBack)
{
    // full mixes awkward content: non-ASCII field names, quotes and an en dash in a string
    // default, a bool minimum on an AutoInc field, a tiny negative float, a two-part key and an
    // index with no fields. bare has only a name.
    TableDef full;
    full.name = QStringLiteral("KfzStamm.db");
    full.alias = QStringLiteral("Fuhrpark");
    full.fields = {field("KfzNr", FieldType::String, 10), field("Ölstand", FieldType::Float),
                   field("Kosten €", FieldType::Currency), field("Nr", FieldType::AutoInc),
                   field("Bild", FieldType::Graphic)};
    full.fields[0].required = true;
    full.fields[1].minValue = 0.5;
    full.fields[1].maxValue = 7.0;
    full.fields[1].defaultValue = -1.25e-7;
    full.fields[2].defaultValue = QStringLiteral("1.000,50 – Straße \"neu\"");
    full.fields[3].minValue = true;
    full.fields[3].maxValue = 2147483647.0;
    full.primaryKey = {QStringLiteral("KfzNr"), QStringLiteral("Nr")};
    full.indexes = {{QStringLiteral("ByOel"), {QStringLiteral("Ölstand")}, ixUnique | ixCaseInsensitive},
                    {QStringLiteral("Leer"), {}, 0}};
    TableDef bare;
    bare.name = QStringLiteral("Leer.db");
    for (const TableDef &def : {full, bare}) {
        SCOPED_TRACE(def.name.toStdString());
        // The first trip is compared loosely against the original. The second trip must match the
        // first read with types included, so after one reading the value types no longer shift.
        const TableDef read = tableDefFromJson(tableDefToJson(def));
        expectSame(read, def, false);
        expectSame(tableDefFromJson(tableDefToJson(read)), read);
    }
}

// Whatever the bytes, reading gives a definition: what is none gives an empty one, and what is
// not understood is passed over.
TEST(TableDefJsonTest, AnyEntryReads)
{
    struct Case {
        const char *json;
        const char *name;
        int fields;
    };
    // The cases include spacing, escaped quotes, an unknown key that is skipped, and a fields list
    // whose non-object entry 3 still counts, giving 2 fields. Trailing text, a cut-off object, a
    // top-level array, empty bytes and invalid UTF-8 each give an empty name and no fields.
    const Case cases[] = {
        {R"( { "name" : "A.db" , "fields" : [ { "name" : "X" , "type" : 2 , "size" : 0 } ] } )", "A.db", 1},
        {R"({"name":"A \"b\".db"})", "A \"b\".db", 0},
        {R"({"name":"A.db","extra":{"x":[1,2]}})", "A.db", 0},
        {R"({"fields":[3,{"name":"X","type":"2","size":12345678901}]})", "", 2},
        {R"({"name":"A.db"} trailing)", "", 0},
        {R"({"name":"A.db")", "", 0},
        {R"([{"name":"A.db"}])", "", 0},
        {"", "", 0},
        {"\xff\xfe{", "", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.json);
        const TableDef def = tableDefFromJson(QByteArray(c.json));
        EXPECT_EQ(def.name, QString::fromUtf8(c.name));
        EXPECT_EQ(def.fields.size(), c.fields);
    }
}

// Entries are read straight from their bytes where that reads them exactly as the JSON document
// does; every other entry is read through the document. Either way the same definition comes out:
// entries as written, spaced out, cut short at every byte, and each departure from the written form.
TEST(TableDefJsonTest, StraightReadingAgreesWithTheDocument)
{
    TableDef def;
    def.name = QStringLiteral("KfzStamm.db");
    def.alias = QStringLiteral("Fuhrpark");
    def.fields = {field("KfzNr", FieldType::String, 10), field("Datum", FieldType::Date),
                  field("Nr", FieldType::AutoInc), field("Bemerkung", FieldType::Memo)};
    def.fields[0].required = true;
    def.primaryKey = {QStringLiteral("KfzNr"), QStringLiteral("Nr")};
    def.indexes = {{QStringLiteral("ByDatum"), {QStringLiteral("Datum"), QStringLiteral("KfzNr")}, 5},
                   {QStringLiteral("Leer"), {}, 0}};
    const QByteArray written = tableDefToJson(def);
    // The entries start with the written form, the empty definition, and the written form
    // re-indented by QJsonDocument.
    QList<QByteArray> entries{
        written, tableDefToJson(TableDef()),
        QJsonDocument(QJsonDocument::fromJson(written)).toJson(QJsonDocument::Indented)};
    // Every prefix is added: n = 0 gives the empty entry, and the last prefix is the written form
    // minus its final byte.
    for (qsizetype n = 0; n < written.size(); ++n)
        entries << written.left(n);
    // The departures probe number edges (2147483647 against 2147483648, -0, 1.0, 1e1, a leading
    // zero, quoted or bool types, null, options beyond int range). They also cover a trailing
    // comma, a duplicated key, and the control bytes 0x01 and 0x7f inside a name.
    const char *const departures[] = {
        R"({"name":"A.db","name":"B.db"})",                        // a key twice
        R"({"name":"Öl.db"})",                                     // beyond ASCII
        R"({"name":"AA.db","alias":"x"y"})",                       // escapes
        R"({"fields":[{"name":"X","type":2,"min":1,"max":2.5}]})", // validity values
        R"({"fields":[{"name":"X","type":-0,"size":2147483647}]})",
        R"({"fields":[{"name":"X","type":2,"size":2147483648}]})",
        R"({"fields":[{"name":"X","type":-2147483649,"size":1}]})",
        R"({"fields":[{"name":"X","type":1.0,"size":1e1}]})",
        R"({"fields":[{"name":"X","type":01}]})",
        R"({"fields":[{"name":"X","type":true,"required":1}]})",
        R"({"fields":[{"name":"X","type":"2","required":null}]})",
        R"({"indexes":[{"name":"I","fields":["A",2],"options":4294967295}]})",
        R"({"indexes":[{"name":"I","fields":"A","options":-1}]})",
        R"({"primaryKey":["A","B",],"name":"A.db"})",
        R"({"name":"A.db","extra":{"x":[1,2]}})",
        R"({"name":"A.db"} trailing)",
        "\t{ \"name\" :\r\n\"A.db\" , \"fields\":[ ] }  ",
        "{\"name\":\"A\x01.db\"}",
        "{\"name\":\"A\x7f.db\"}",
        "",
        "[]",
    };
    for (const char *d : departures)
        entries << QByteArray(d);
    for (const QByteArray &entry : entries) {
        SCOPED_TRACE(entry.toStdString());
        // The document-based reader serves as the reference here. sameTypes keeps its default, so
        // the two readers must also agree on value types.
        expectSame(tableDefFromJson(entry), tableDefFromJsonDocument(entry));
    }
    // Finally, the straight reader must reproduce the original definition exactly, types included.
    expectSame(tableDefFromJson(written), def);
}

} // namespace
