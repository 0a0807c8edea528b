/*
 * Tests key searches, ranges and duplicate checks of the engine's tables on the fixture's
 * catalogue. Before each of its tests, KeySearchTest opens Kfz.db and appends five vehicles, two
 * with a blank Info. Its tests then move the cursor with FindKey, FindNearest, SetKey/GotoKey,
 * Locate, Lookup and ranges, and read where it stands through nr(). Most tests run a table of
 * cases in a loop, each labelled by SCOPED_TRACE. One test counts duplicate lookups by tracing the
 * SQLite statements of the session's database.
 */
#include "fixture.h"

#include <sqlite3.h>

#include "dbe/sqlite/Database.h"

using namespace dbe;

namespace {

class KeySearchTest : public DbeFixture {
protected:
    void SetUp() override
    {
        t = table(QStringLiteral("Kfz.db"));
        t->Open();
        // In primary key order the rows are AB-1, AB-2, CD-1, CD-2, EF-1; on ByInfo the blank rows
        // AB-2 and CD-2 come first, then x, y and z.
        addVehicles(*t, {{"AB-1", "x"}, {"AB-2", ""}, {"CD-1", "y"}, {"CD-2", ""}, {"EF-1", "z"}});
    }
    // Reads the current row's KfzNr, so it needs t open on a row.
    QString nr() const { return t->FieldByName(QStringLiteral("KfzNr"))->AsString(); }
    std::unique_ptr<TTable> t;
};

TEST_F(KeySearchTest, FindKeyOnPrimaryAndSecondaryIndexWithBlankEqualsBlank)
{
    struct Case {
        const char *index;
        QVariantList key;
        bool found;
        const char *at;
    };
    // An empty index name selects the primary key, where "CD" is no exact match and fails, while
    // ByInfo finds a blank key on AB-2, the first blank row.
    const std::vector<Case> cases = {
        {"", {"CD-1"}, true, "CD-1"},           {"", {"CD"}, false, nullptr}, {"ByInfo", {"y"}, true, "CD-1"},
        {"ByInfo", {QVariant()}, true, "AB-2"}, // blank key finds the first blank row
        {"ByInfo", {""}, true, "AB-2"},         // empty text is blank
        {"ByInfo", {"q"}, false, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.index) + " " + c.key.value(0).toString().toStdString());
        t->SetIndexName(QString::fromLatin1(c.index));
        // Starting from a known row lets a failed search be checked to leave the cursor where it
        // was.
        t->First();
        const QString before = nr();
        EXPECT_EQ(t->FindKey(c.key), c.found);
        EXPECT_EQ(nr(), c.found ? QString::fromLatin1(c.at) : before);
    }
}

// The rows a search read say nothing of where the table ends: a walk goes on from the found row
// to the last, and back to the first.
TEST_F(KeySearchTest, AWalkFromAFoundKeyGoesOnToBothEnds)
{
    // Adds a second y row and a second z row, so the walks on ByInfo must pass rows beyond the
    // ones equal to the key.
    addVehicles(*t, {{"GH-1", "y"}, {"GH-2", "z"}});
    struct Case {
        const char *index;
        QVariant key;
        bool nearest;
        QStringList after, before;
    };
    // Equal ByInfo keys keep KfzNr order: from CD-1 (y) forward come GH-1, then EF-1 and GH-2 (z);
    // backward come AB-1 (x), then the blanks CD-2 and AB-2.
    const std::vector<Case> cases = {
        {"", "CD-1", false, {"CD-1", "CD-2", "EF-1", "GH-1", "GH-2"}, {"CD-1", "AB-2", "AB-1"}},
        {"", "CD", true, {"CD-1", "CD-2", "EF-1", "GH-1", "GH-2"}, {"CD-1", "AB-2", "AB-1"}},
        {"", "GH-2", false, {"GH-2"}, {"GH-2", "GH-1", "EF-1", "CD-2", "CD-1", "AB-2", "AB-1"}},
        {"ByInfo", "y", false, {"CD-1", "GH-1", "EF-1", "GH-2"}, {"CD-1", "AB-1", "CD-2", "AB-2"}},
        {"ByInfo", QVariant(), false, {"AB-2", "CD-2", "AB-1", "CD-1", "GH-1", "EF-1", "GH-2"}, {"AB-2"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.index) + " " + c.key.toString().toStdString());
        t->SetIndexName(QString::fromLatin1(c.index));
        // Each direction repeats the search, because the walk before it left the cursor at an end.
        for (const bool forward : {true, false}) {
            if (c.nearest)
                t->FindNearest({c.key});
            else
                ASSERT_TRUE(t->FindKey({c.key}));
            QStringList walked;
            // The current row is read before each step, so the found row opens both lists.
            while (!(forward ? t->Eof() : t->Bof())) {
                walked << nr();
                forward ? t->Next() : t->Prior();
            }
            EXPECT_EQ(walked, forward ? c.after : c.before);
        }
    }
}

TEST_F(KeySearchTest, FindNearestSetKeyGotoKeyAndPartialKeys)
{
    t->FindNearest({"CD"});
    EXPECT_EQ(nr(), "CD-1");
    // "ZZ" sorts after every key, so the nearest row is the last, EF-1.
    t->FindNearest({"ZZ"});
    EXPECT_EQ(nr(), "EF-1");
    // In dsSetKey a field write fills the search key instead of the row; GotoKey searches and
    // returns the table to dsBrowse.
    t->SetKey();
    t->FieldByName(QStringLiteral("KfzNr"))->SetAsString(QStringLiteral("AB-2"));
    EXPECT_EQ(t->State(), TDataSetState::dsSetKey);
    EXPECT_TRUE(t->GotoKey());
    EXPECT_EQ(t->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(nr(), "AB-2");
    // EditKey keeps the key given before; "CD-15" sorts between CD-1 and CD-2, so GotoNearest
    // lands on CD-2.
    t->EditKey();
    t->FieldByName(QStringLiteral("KfzNr"))->SetAsString(QStringLiteral("CD-15"));
    t->GotoNearest();
    EXPECT_EQ(nr(), "CD-2");
    // A leading part of a two-field order.
    t->SetIndexFieldNames(QStringLiteral("Info;KfzNr"));
    // Given only the leading Info value, the search ignores KfzNr and finds the first blank row,
    // AB-2.
    EXPECT_TRUE(t->FindKey({QVariant()}));
    EXPECT_EQ(nr(), "AB-2");
    EXPECT_TRUE(t->FindKey({QVariant(), "CD-2"}));
    EXPECT_EQ(nr(), "CD-2");
}

TEST_F(KeySearchTest, UniqueKeysTreatBlanksAsEqualAndReportIndexfehler)
{
    auto codes = table(QStringLiteral("Codes.db"));
    codes->Open();
    auto add = [&](const QVariant &code) {
        codes->Append();
        codes->FieldByName(QStringLiteral("Code"))->SetValue(code);
        codes->Post();
    };
    add("TUV");
    // With a blank code stored, every later blank or empty code is a duplicate of it.
    add(QVariant());
    struct Case {
        QVariant code;
        bool violates;
    };
    // Three refused codes and one accepted ("ASU") leave three rows.
    for (const Case &c : std::vector<Case>{{"TUV", true}, {QVariant(), true}, {"", true}, {"ASU", false}}) {
        SCOPED_TRACE(c.code.toString().toStdString());
        try {
            add(c.code);
            EXPECT_FALSE(c.violates);
        } catch (const EDBEngineError &e) {
            EXPECT_TRUE(c.violates);
            EXPECT_EQ(e.ErrorCode(), ErrorCode::KeyViolation);
            EXPECT_EQ(e.Message(), "Indexfehler");
            // A refused post leaves the row being inserted, so Cancel is needed before the next
            // Append.
            EXPECT_EQ(codes->State(), TDataSetState::dsInsert);
            codes->Cancel();
        }
    }
    EXPECT_EQ(codes->RecordCount(), 3);
    // The primary key too, also when an edit makes the duplicate.
    t->FindKey({"AB-1"});
    t->Edit();
    t->FieldByName(QStringLiteral("KfzNr"))->SetAsString(QStringLiteral("CD-1"));
    // Changing AB-1 to the existing CD-1 is refused as well; Cancel then restores the stored key.
    EXPECT_THROW(t->Post(), EDBEngineError);
    t->Cancel();
    EXPECT_EQ(nr(), "AB-1");
}

// An edit that leaves the key as stored looks for no duplicate of it; one that changes it does, also
// when another cursor wrote between the edit's start and its save.
TEST_F(KeySearchTest, AnEditLooksForDuplicatesOnlyOfAKeyItChanges)
{
    auto other = table(QStringLiteral("Kfz.db"));
    other->Open();
    int lookups = 0;
    // A capture-less lambda converts to the trace callback; a statement beginning "SELECT 1 FROM"
    // counts as one duplicate lookup.
    const auto traced = [](unsigned, void *n, void *stmt, void *) {
        if (QByteArray(sqlite3_sql(static_cast<sqlite3_stmt *>(stmt))).startsWith("SELECT 1 FROM"))
            ++*static_cast<int *>(n);
        return 0;
    };
    sqlite3 *handle = session->databaseFor(QStringLiteral("Daten")).handle();
    struct Case {
        const char *field, *value;
        bool otherWritesMeanwhile;
        int lookups;
    };
    // Setting KfzNr to its stored value does no lookup; a new key does one, and so does an
    // Info-only edit when another cursor wrote in the meantime.
    const Case cases[] = {
        {"Info", "neu", false, 0},
        {"KfzNr", "AB-1", false, 0},
        {"KfzNr", "AB-9", false, 1},
        {"Info", "neu2", true, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.value);
        // The third case renames AB-1 to AB-9, so the fourth finds the row under its new key.
        ASSERT_TRUE(t->FindKey({"AB-1"}) || t->FindKey({"AB-9"}));
        t->Edit();
        t->FieldByName(QString::fromLatin1(c.field))->SetAsString(QString::fromLatin1(c.value));
        if (c.otherWritesMeanwhile) {
            other->FindKey({"EF-1"});
            other->Edit();
            other->FieldByName(QStringLiteral("Info"))->SetAsString(QStringLiteral("w"));
            other->Post();
        }
        lookups = 0;
        // Tracing covers only Post, so the other cursor's write and the edit's start are not
        // counted.
        sqlite3_trace_v2(handle, SQLITE_TRACE_STMT, traced, &lookups);
        t->Post();
        sqlite3_trace_v2(handle, 0, nullptr, nullptr);
        EXPECT_EQ(lookups, c.lookups);
        EXPECT_EQ(t->FieldByName(QString::fromLatin1(c.field))->AsString(), QString::fromLatin1(c.value));
    }
}

TEST_F(KeySearchTest, LocateAndLookupDoNotNeedAnIndex)
{
    EXPECT_TRUE(t->Locate(QStringLiteral("Info"), QVariant("y")));
    EXPECT_EQ(nr(), "CD-1");
    // Without options the match is case sensitive; the miss leaves the cursor on CD-1.
    EXPECT_FALSE(t->Locate(QStringLiteral("Info"), QVariant("Y")));
    EXPECT_EQ(nr(), "CD-1");
    EXPECT_TRUE(t->Locate(QStringLiteral("Info"), QVariant("Y"), loCaseInsensitive));
    EXPECT_TRUE(t->Locate(QStringLiteral("KfzNr;Info"), {"EF-1", "z"}));
    EXPECT_EQ(nr(), "EF-1");
    // "ab" matches the start of both AB keys regardless of case; the first in order, AB-1, is
    // taken.
    EXPECT_TRUE(t->Locate(QStringLiteral("KfzNr"), QVariant("ab"), loCaseInsensitive | loPartialKey));
    EXPECT_EQ(nr(), "AB-1");
    t->Last();
    EXPECT_EQ(t->Lookup(QStringLiteral("Info"), {"y"}, QStringLiteral("KfzNr")).toString(), "CD-1");
    EXPECT_FALSE(t->Lookup(QStringLiteral("Info"), {"nix"}, QStringLiteral("KfzNr")).isValid());
    // Lookup leaves the cursor where Last put it, and returns an invalid value on a miss.
    EXPECT_EQ(nr(), "EF-1");
}

TEST_F(KeySearchTest, RangesRestrictRowsRecNoAndCount)
{
    // The partial start "AB" takes in every key beginning with AB; the end CD-1 is included.
    t->SetRange({"AB"}, {"CD-1"});
    EXPECT_EQ(column(*t, QStringLiteral("KfzNr")), QStringList({"AB-1", "AB-2", "CD-1"}));
    EXPECT_EQ(t->RecordCount(), 3);
    t->SetRangeStart();
    t->FieldByName(QStringLiteral("KfzNr"))->SetAsString(QStringLiteral("CD-1"));
    t->SetRangeEnd();
    t->FieldByName(QStringLiteral("KfzNr"))->SetAsString(QStringLiteral("CD-2"));
    t->ApplyRange();
    EXPECT_EQ(column(*t, QStringLiteral("KfzNr")), QStringList({"CD-1", "CD-2"}));
    t->Last();
    // RecNo counts within the range, so the last row, CD-2, is 2.
    EXPECT_EQ(t->RecNo(), 2);
    t->CancelRange();
    EXPECT_EQ(t->RecordCount(), 5);
    // Range on a secondary index, blanks included at the start.
    t->SetIndexName(QStringLiteral("ByInfo"));
    // A blank start takes in the blank rows AB-2 and CD-2; the end "x" stops after AB-1.
    t->SetRange({QVariant()}, {"x"});
    EXPECT_EQ(column(*t, QStringLiteral("KfzNr")), QStringList({"AB-2", "CD-2", "AB-1"}));
}

// Point ranges one after another, as a master's moves set them: a blank value holds the rows whose
// field is blank, wherever it lies among the values, and a range of another shape than the one
// before (blank where it had a value, fewer values) is read as itself.
TEST_F(DbeFixture, PointRangesWithBlankValuesHoldTheirRowsInEveryOrderOfShapes)
{
    auto costs = table(QStringLiteral("Kosten.db"));
    // Kosten.db has no primary key, so the order the ranges use is set by field names before
    // opening.
    costs->SetIndexFieldNames(QStringLiteral("KfzNr;Art"));
    costs->Open();
    for (const auto &[nr, art] : std::vector<std::pair<QString, QString>>{
             {"", "a"}, {"", ""}, {"V1", "a"}, {"V1", ""}, {"V2", "b"}, {"V2", "a"}}) {
        costs->Append();
        costs->FieldByName(QStringLiteral("KfzNr"))->SetAsString(nr);
        costs->FieldByName(QStringLiteral("Art"))->SetAsString(art);
        costs->Post();
    }
    struct Case {
        QVariantList point;
        QStringList rows; // KfzNr/Art
    };
    // No V2 row has a blank Art, so that point is empty; a null first value is blank just as the
    // empty text is.
    const std::vector<Case> cases = {
        {{"V1", "a"}, {"V1/a"}}, {{"V2", "b"}, {"V2/b"}},   {{"", "a"}, {"/a"}},
        {{"V2", "a"}, {"V2/a"}}, {{"V1", ""}, {"V1/"}},     {{"V2", ""}, {}},
        {{"", ""}, {"/"}},       {{"V1", "a"}, {"V1/a"}},   {{"V2"}, {"V2/a", "V2/b"}},
        {{""}, {"/", "/a"}},     {{"V1"}, {"V1/", "V1/a"}}, {{QVariant(), "a"}, {"/a"}},
    };
    for (const Case &c : cases) {
        // value() gives empty text for a missing second value, so a one-value point is labelled
        // "V2/".
        const QString point =
            QStringList{c.point.value(0).toString(), c.point.value(1).toString()}.join(u'/');
        SCOPED_TRACE(point.toStdString());
        costs->SetRange(c.point, c.point);
        QStringList rows;
        for (costs->First(); !costs->Eof(); costs->Next())
            rows << costs->FieldByName(QStringLiteral("KfzNr"))->AsString() + u'/' +
                        costs->FieldByName(QStringLiteral("Art"))->AsString();
        EXPECT_EQ(rows, c.rows);
    }
}

} // namespace
