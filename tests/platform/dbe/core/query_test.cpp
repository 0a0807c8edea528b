/*
 * Tests the query layer against a fixture database holding three kfz rows and one kosten row. The
 * tests check how result fields get their type and width, that only a single SELECT statement is
 * run, and how parameters are bound and their prepared statements kept on the connection. Each
 * test builds TQuery objects on the fixture session's "Daten" database, opens them, and reads
 * every row as text through the texts helper. After refused statements, the tests count the kfz
 * rows to show that nothing was written.
 */
#include <vector>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include "dbe/Errors.h"
#include "dbe/Field.h"
#include "dbe/Query.h"
#include "dbe/sqlite/Database.h"
#include "fixture.h"

using namespace dbe;

namespace {

class QueryTest : public DbeFixture {
protected:
    // Fills kfz with A, B and C and kosten with one amount for A; every test here counts on
    // exactly these rows, for example the count(*) result of 3.
    void SetUp() override
    {
        auto kfz = table(QStringLiteral("Kfz.db"));
        kfz->Open();
        // B has neither text nor reading: expressions over them start with a blank.
        const std::vector<std::tuple<const char *, const char *, double>> rows = {
            {"A", "Kombi", 1200.5}, {"B", "", -1}, {"C", "Transporter lang", 7}};
        for (const auto &[nr, info, km] : rows) {
            kfz->Append();
            kfz->FieldByName(QStringLiteral("KfzNr"))->SetAsString(QString::fromLatin1(nr));
            kfz->FieldByName(QStringLiteral("Info"))->SetAsString(QString::fromLatin1(info));
            // A km of -1 marks "no reading": Km is never set, so B's Km stays null and shows as
            // "<null>" in the typing cases, including Km * 2 and the CAST.
            if (km >= 0)
                kfz->FieldByName(QStringLiteral("Km"))->SetAsFloat(km);
            kfz->Post();
        }
        auto kosten = table(QStringLiteral("Kosten.db"));
        kosten->Open();
        kosten->Append();
        kosten->FieldByName(QStringLiteral("KfzNr"))->SetAsString(QStringLiteral("A"));
        kosten->FieldByName(QStringLiteral("Betrag"))->SetAsFloat(12.34);
        kosten->Post();
    }

    // Opens at once, so a refused statement throws from here; the query carries no parameters,
    // which matters for statement keeping below.
    std::unique_ptr<TQuery> query(const QString &sql)
    {
        auto q = std::make_unique<TQuery>(session.get());
        q->SetDatabaseName(QStringLiteral("Daten"));
        q->SetSQL({sql});
        q->Open();
        return q;
    }

    // Every row's value of one field as text, from the first row.
    static QStringList texts(TQuery &q, int field)
    {
        QStringList out;
        // Starts at First so that every row is read whatever the cursor's position; a null prints
        // as "<null>" so that it is told apart from empty text.
        for (q.First(); !q.Eof(); q.Next())
            out << (q.Fields(field)->IsNull() ? QStringLiteral("<null>") : q.Fields(field)->AsString());
        return out;
    }
};

// A field takes its table column's type, else its declared type, else the type of the first value
// that is not blank; a text expression is as wide as its longest value.
TEST_F(QueryTest, FieldsAreTypedByColumnOrValues)
{
    struct Case {
        const char *sql;
        TFieldType type;
        int size; // -1: not checked
        QStringList values;
    };
    // Widths follow the longest value: "C:Transporter lang" is 2 + 16 = 18 characters. B's blank
    // Info makes its concatenation null, and the null sorts first. Floats print with a decimal
    // comma ("1200,5"). A bare NULL over no rows falls back to a text field of width 1.
    const std::vector<Case> cases = {
        {"SELECT \"KfzNr\" FROM \"kfz\" ORDER BY 1", TFieldType::ftString, 10, {"A", "B", "C"}},
        {"SELECT \"Km\" FROM \"kfz\" ORDER BY \"KfzNr\"", TFieldType::ftFloat, -1, {"1200,5", "<null>", "7"}},
        {"SELECT \"Betrag\" FROM \"kosten\"", TFieldType::ftCurrency, -1, {"12,34"}},
        {"SELECT count(*) FROM \"kfz\"", TFieldType::ftInteger, -1, {"3"}},
        {"SELECT \"KfzNr\" || ':' || \"Info\" FROM \"kfz\" ORDER BY 1",
         TFieldType::ftString,
         18,
         {"<null>", "A:Kombi", "C:Transporter lang"}},
        {"SELECT \"Km\" * 2 FROM \"kfz\" ORDER BY \"KfzNr\" DESC",
         TFieldType::ftFloat,
         -1,
         {"14", "<null>", "2401"}},
        {"SELECT CAST(\"Km\" AS INTEGER) FROM \"kfz\" ORDER BY \"KfzNr\"",
         TFieldType::ftInteger,
         -1,
         {"1200", "<null>", "7"}},
        {"SELECT NULL FROM \"kfz\" WHERE 0", TFieldType::ftString, 1, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sql);
        auto q = query(QString::fromUtf8(c.sql));
        ASSERT_EQ(q->FieldCount(), 1);
        EXPECT_EQ(q->Fields(0)->DataType(), c.type);
        if (c.size >= 0) {
            EXPECT_EQ(q->Fields(0)->Size(), c.size);
        }
        EXPECT_EQ(texts(*q, 0), c.values);
        // RecordCount must agree with the rows actually walked.
        EXPECT_EQ(q->RecordCount(), c.values.size());
    }
}

TEST_F(QueryTest, OnlyOneSelectIsRun)
{
    // Each entry is refused for a different reason: an empty text, a DELETE, two statements, and
    // an UPDATE.
    const char *refused[] = {"", "DELETE FROM \"kfz\"", "SELECT 1; SELECT 2",
                             "UPDATE \"kfz\" SET \"Info\" = 'x'"};
    for (const char *sql : refused) {
        SCOPED_TRACE(sql);
        TQuery q(session.get());
        q.SetDatabaseName(QStringLiteral("Daten"));
        q.SetSQL({QString::fromUtf8(sql)});
        EXPECT_THROW(q.Open(), EDatabaseError);
        EXPECT_FALSE(q.Active());
    }
    auto kfz = table(QStringLiteral("Kfz.db"));
    kfz->Open();
    // Still three rows, so neither the DELETE nor the UPDATE ran.
    EXPECT_EQ(kfz->RecordCount(), 3);
}

// Parameters are bound in order, a blank one as null (found by IS); a statement given its values
// (none for one without parameters) is prepared once per connection, whatever values the next opens
// bind, one not given them at every open; a wrong count of values or a second statement is refused.
TEST_F(QueryTest, ParametersAreBoundAndTheirStatementIsKept)
{
    struct Case {
        const char *sql;
        QVariantList params;
        QStringList values;
    };
    // The texts differ four ways: Info IS ?1, Km > ?1, ?1 || ?2, and count(*) from kfz. The
    // lowercase "kombi" finds nothing because IS compares case-sensitively, and a null value
    // matches B.
    const std::vector<Case> cases = {
        {"SELECT \"KfzNr\" FROM \"kfz\" WHERE \"Info\" IS ?1", {QStringLiteral("Kombi")}, {"A"}},
        {"SELECT \"KfzNr\" FROM \"kfz\" WHERE \"Info\" IS ?1", {QVariant()}, {"B"}},
        {"SELECT \"KfzNr\" FROM \"kfz\" WHERE \"Info\" IS ?1", {QStringLiteral("kombi")}, {}},
        {"SELECT \"KfzNr\" FROM \"kfz\" WHERE \"Km\" > ?1 ORDER BY 1", {5}, {"A", "C"}},
        {"SELECT \"KfzNr\" FROM \"kfz\" WHERE \"Km\" > ?1 ORDER BY 1", {1000.25}, {"A"}},
        {"SELECT ?1 || ?2", {QStringLiteral("x\'y"), 3}, {"x'y3"}},
        {"SELECT count(*) FROM \"kfz\"", {}, {"3"}},
        {"SELECT count(*) FROM \"kfz\"", {}, {"3"}},
    };
    sqlite3 *handle = session->databaseFor(QStringLiteral("Daten")).handle();
    // Counts the statements currently prepared on the session's connection by walking
    // sqlite3_next_stmt.
    const auto prepared = [handle] {
        int n = 0;
        for (sqlite3_stmt *s = sqlite3_next_stmt(handle, nullptr); s; s = sqlite3_next_stmt(handle, s))
            ++n;
        return n;
    };
    const int before = prepared();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sql);
        TQuery q(session.get());
        q.SetDatabaseName(QStringLiteral("Daten"));
        q.SetSQL({QString::fromUtf8(c.sql)});
        q.SetParams(c.params);
        q.Open();
        EXPECT_EQ(texts(q, 0), c.values);
    }
    // Repeated texts reuse their statement: 8 opens over 4 texts add 4.
    EXPECT_EQ(prepared(), before + 4); // one statement per text
    EXPECT_EQ(texts(*query(QStringLiteral("SELECT count(*) FROM \"kosten\"")), 0), QStringList{"1"});
    // The helper's query is never given values, so its statement is not kept.
    EXPECT_EQ(prepared(), before + 4); // not given values: not kept

    // Refused cases: two values for one parameter, one value for two, none for one, a second
    // statement, and a DELETE.
    const std::vector<std::pair<const char *, QVariantList>> refused = {
        {"SELECT \"KfzNr\" FROM \"kfz\" WHERE \"Info\" IS ?1", {1, 2}},
        {"SELECT ?1 || ?2", {1}},
        {"SELECT ?1", {}},
        {"SELECT ?1; SELECT 2", {1}},
        {"DELETE FROM \"kfz\" WHERE \"KfzNr\" = ?1", {QStringLiteral("A")}},
    };
    for (const auto &[sql, params] : refused) {
        SCOPED_TRACE(sql);
        TQuery q(session.get());
        q.SetDatabaseName(QStringLiteral("Daten"));
        q.SetSQL({QString::fromUtf8(sql)});
        q.SetParams(params);
        EXPECT_THROW(q.Open(), EDatabaseError);
        EXPECT_FALSE(q.Active());
    }
    auto kfz = table(QStringLiteral("Kfz.db"));
    kfz->Open();
    EXPECT_EQ(kfz->RecordCount(), 3);
}

} // namespace
