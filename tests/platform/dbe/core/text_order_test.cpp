#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <random>
#include <string>

#include "base/DateTime.h"
#include "dbe/DataSource.h"
#include "dbe/EngineCursor.h"
#include "dbe/TextOrder.h"
#include "dbe/detail/TextCollation.h"
#include "dbe/sqlite/Database.h"
#include "fixture.h"

using namespace dbe;

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

int sign(int v)
{
    return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

int compareUtf8(const QString &a, const QString &b)
{
    const QByteArray x = a.toUtf8(), y = b.toUtf8();
    return detail::compareTextUtf8(x.constData(), static_cast<int>(x.size()), y.constData(),
                                   static_cast<int>(y.size()));
}

// German reading order, as a list of names is expected.
const char *const kGermanOrder[] = {"Abel",    "Albrecht", "Ärger",   "Bauer",  "Böhm",  "Brandt",
                                    "Mueller", "Müller",   "Özdemir", "Peters", "Şahin", "Schröder",
                                    "Schulz",  "Straßer",  "Stroh",   "Zander", "Zürn"};

QStringList germanOrder()
{
    QStringList names;
    for (const char *n : kGermanOrder)
        names << u(n);
    return names;
}

TEST(TextCollation, ComparesAsAGermanReaderInBothEncodings)
{
    struct Case {
        const char *a, *b;
        int expected;
        int asRead; // without the last step (the code points of texts read as equal)
    };
    const std::vector<Case> cases = {
        {"Özdemir", "Schröder", -1, -1},  // Ö with O, not after Z
        {"Şahin", "Zander", -1, -1},      // other diacritics with their base letter
        {"Ärger", "Albrecht", 1, 1},      // Ä as a, then the following letters decide
        {"Mueller", "Müller", -1, -1},    // ü is u, not ue
        {"Straßer", "Strassert", -1, -1}, // ß as ss
        {"Strasse", "Straße", -1, 0},     // equal as read: the plain spelling first
        {"ABD", "abc", 1, 1},             // case ignored ...
        {"ABC", "abc", -1, 0},            // ... but two spellings are never equal
        {"Muller", "Müller", -1, 0},      // unmarked before marked
        {"Œuvre", "Oeuvre", 1, 0},        // œ as oe, then the code point
        {"Zug", "Zürich", -1, -1},
        {"", "a", -1, -1},
        {"10", "9", -1, -1}, // text, not numbers
        {"Müller", "Müller", 0, 0},
        {"X-9", "x-9", -1, 0},
        {"Ka\xF0\x9F\x9A\x97", "Ka\xEF\xBF\xBD", 1, 1}, // code points beyond the 16-bit plane in order
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        const QString a = u(c.a), b = u(c.b);
        EXPECT_EQ(sign(detail::compareText(a, b)), c.expected);
        EXPECT_EQ(sign(detail::compareText(b, a)), -c.expected);
        EXPECT_EQ(sign(compareUtf8(a, b)), c.expected);
        EXPECT_EQ(sign(compareUtf8(b, a)), -c.expected);
        EXPECT_EQ(sign(CompareText(a, b)), c.expected);
        EXPECT_EQ(sign(CompareTextIgnoringCase(a, b)), c.asRead);
        EXPECT_EQ(sign(CompareTextIgnoringCase(b, a)), -c.asRead);
    }
}

// Bytes that are no UTF-8, as other programs write them: read as Latin-1 byte by byte, and never
// equal to another text read the same; valid texts keep the order a reader expects.
TEST(TextCollation, BytesThatAreNoUtf8CompareEqualOnlyToThemselves)
{
    const auto cmp = [](const std::string &a, const std::string &b) {
        return sign(detail::compareTextUtf8(a.data(), static_cast<int>(a.size()), b.data(),
                                            static_cast<int>(b.size())));
    };
    struct Case {
        std::string a, b;
        int expected;
    };
    const std::vector<Case> cases = {
        {"M\xFCller", "M\xC3\xBCller", 1}, // read the same: the bytes decide
        {"\xC1\x81", "A", 1},              // an overlong A is no A
        {"\xC1\x81", "\xC3\x81\xC2\x81", -1},
        {"Kr\xC3", "Kr\xC3\x83", -1},                    // truncated: the byte as its letter
        {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xC2\x80", 1}, // a surrogate's bytes
        {"\xEF\xBB\xBF"
         "Berg",
         "Berg", 1},
        {"M\xFCller", "M\xFCller", 0},
        {"M\xFCller", "Mueller", 1},
        {"M\xFCller", "Mz", -1}, // ü with u
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.a + " / " + c.b);
        EXPECT_EQ(cmp(c.a, c.b), c.expected);
        EXPECT_EQ(cmp(c.b, c.a), -c.expected);
    }
    struct Shown {
        std::string bytes;
        QString text;
    };
    const std::vector<Shown> shown = {
        {"M\xFCller", u("Müller")},
        {"M\xC3\xBCller", u("Müller")},
        {"\xC1\x81", QString::fromUtf16(u"\u00C1\u0081")},
        {"Stra\xE2\x82", QString::fromUtf16(u"Stra\u00E2\u0082")},
        {"\xEF\xBB\xBF"
         "Berg",
         QChar(0xFEFF) + u("Berg")},
        {"\xF0\x9F\x9A\x97", u("\xF0\x9F\x9A\x97")},
        {"", QString()},
    };
    for (const Shown &c : shown)
        EXPECT_EQ(detail::storedText(c.bytes.data(), static_cast<int>(c.bytes.size())), c.text) << c.bytes;

    const QStringList names = {u("Abel"),     u("Ährens"),    u("Köhler"),  u("Krüger"), u("Mueller"),
                               u("Müller"),   u("ostermann"), u("Özdemir"), u("Şahin"),  u("Schäfer"),
                               u("Schröder"), u("Straße"),    u("Weiss"),   u("Weiß"),   u("Zander")};
    for (int i = 1; i < names.size(); ++i) {
        EXPECT_LT(detail::compareText(names[i - 1], names[i]), 0) << names[i].toStdString();
        EXPECT_LT(compareUtf8(names[i - 1], names[i]), 0) << names[i].toStdString();
    }
}

// A text reads the same whether its bytes are all ASCII or where its first other byte lies (in a
// word of eight bytes or in the bytes after the last whole word): a letter's UTF-8 as the letter, a
// byte of no UTF-8 as its Latin-1 letter.
TEST(TextCollation, AStoredTextReadsTheSameWhereverItsFirstOtherByteLies)
{
    for (int length = 1; length <= 19; ++length) {
        const std::string ascii(static_cast<size_t>(length), 'K');
        EXPECT_EQ(detail::storedText(ascii.data(), length), QString(length, u'K'));
        for (int at = 0; at < length; ++at) {
            SCOPED_TRACE(std::to_string(length) + " " + std::to_string(at));
            std::string latin1 = ascii;
            latin1[static_cast<size_t>(at)] = '\xFC';
            QString expected(length, u'K');
            expected[at] = QChar(0xFC);
            EXPECT_EQ(detail::storedText(latin1.data(), length), expected);
            std::string utf8 = ascii;
            utf8.replace(static_cast<size_t>(at), 1, "\xC3\xBC");
            EXPECT_EQ(detail::storedText(utf8.data(), length + 1), expected);
        }
    }
    const std::string zero("A\0B", 3); // a zero byte is a character of the text
    EXPECT_EQ(detail::storedText(zero.data(), 3), QString::fromUtf16(u"A\u0000B", 3));
}

// The sort keys an index can hold order as the collation does over any stored bytes, the texts
// other programs wrote (Latin-1, overlong, truncated, a mark) among them, and differ for any two.
TEST(TextCollation, SortKeysOrderAsTheCollation)
{
    std::vector<std::string> texts = {"",
                                      "Abel",
                                      "\xC3\x84hrens",
                                      "K\xC3\xB6hler",
                                      "Kr\xC3\xBCger",
                                      "Mueller",
                                      "M\xC3\xBCller",
                                      "M\xFCller",
                                      "ostermann",
                                      "\xC3\x96zdemir",
                                      "\xC5\x9E"
                                      "ahin",
                                      "Stra\xC3\x9F"
                                      "e",
                                      "Strasse",
                                      "STRASSE",
                                      "Weiss",
                                      "Wei\xC3\x9F",
                                      "\xC1\x81",
                                      "A",
                                      "Kr\xC3",
                                      "\xED\xA0\x80",
                                      "\xEF\xBB\xBF"
                                      "Berg",
                                      "Berg",
                                      "a\1",
                                      "a",
                                      "Ka\xF0\x9F\x9A\x97",
                                      "\xC5\x92uvre",
                                      "Oeuvre",
                                      "10",
                                      "9",
                                      "X-9",
                                      "x-9"};
    texts.push_back(std::string("a\0b", 3));
    texts.push_back(std::string("a\0", 2));
    // Short texts over an alphabet that meets every rule: case, folding, ß, broken sequences.
    std::mt19937 random(69);
    const std::string alphabet[] = {"a",    "A",    "s", "S",  "\xC3\x9F", "\xC3\xA4", "\xC3\x84",    "\xE4",
                                    "\xC3", "\x81", "e", "\0", "\x01",     "[",        "\xEF\xBB\xBF"};
    for (int i = 0; i < 400; ++i) {
        std::string t;
        for (int n = static_cast<int>(random() % 5); n > 0; --n)
            t += alphabet[random() % std::size(alphabet)];
        texts.push_back(t);
    }
    const auto key = [](const std::string &t) {
        const QByteArray k = detail::sortKeyUtf8(t.data(), static_cast<int>(t.size()));
        return std::string(k.constData(), static_cast<size_t>(k.size()));
    };
    for (const std::string &a : texts)
        for (const std::string &b : texts) {
            const int expected = sign(detail::compareTextUtf8(a.data(), static_cast<int>(a.size()), b.data(),
                                                              static_cast<int>(b.size())));
            ASSERT_EQ(sign(key(a).compare(key(b))), expected) << a << " / " << b;
        }
}

// Where every text of a column lies in one plain-order set, the storage's index is read instead of
// sorting: there the collation must agree with the order of code points, for every pair of texts.
TEST(TextCollation, PlainOrderSetsAgreeWithTheCollation)
{
    struct Case {
        const char *text;
        unsigned sets;
    };
    const std::vector<Case> cases = {
        {"B-FR 1", detail::PlainUpper},
        {"K-00001", detail::PlainUpper},
        {"ab-1", detail::PlainLower},
        {"2024/7", detail::PlainUpper | detail::PlainLower},
        {"", detail::PlainUpper | detail::PlainLower},
        {"A_B", 0},
        {"Müller", 0},
        {"ABÃ", 0},
        {"x[1]", detail::PlainLower},
        {"X{1}", detail::PlainUpper},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(detail::plainOrderSets(u(c.text)), c.sets);
        EXPECT_EQ(detail::plainOrderSetsUtf8(c.text, static_cast<int>(strlen(c.text))), c.sets);
    }
    // Every text of up to two characters from the edges of the sets.
    const QString alphabet = u(" -09@AZ[_`az{~\x7Fä");
    QStringList texts{QString()};
    for (QChar a : alphabet) {
        texts << QString(a);
        for (QChar b : alphabet)
            texts << QString(a) + b;
    }
    int compared = 0;
    for (const QString &a : texts)
        for (const QString &b : texts)
            if (detail::plainOrderSets(a) & detail::plainOrderSets(b)) {
                ASSERT_EQ(sign(detail::compareText(a, b)), sign(QString::compare(a, b, Qt::CaseSensitive)))
                    << a.toStdString() << " / " << b.toStdString();
                ++compared;
            }
    EXPECT_GT(compared, 10000);

    // A search key in any spelling: every text of a set at or after it lies, in the plain order, at or
    // after the bound the index seeks to.
    QStringList keys = texts;
    for (const char *k : {"ß", "Ä-1", "a_", "ü{", "Œ", "Şa"})
        keys << u(k);
    for (const unsigned set : {unsigned(detail::PlainUpper), unsigned(detail::PlainLower)})
        for (const QString &key : keys) {
            const QString bound = detail::plainLowerBound(key, set);
            ASSERT_EQ(detail::plainOrderSets(bound) & set, set) << key.toStdString();
            for (const QString &t : texts) {
                if ((detail::plainOrderSets(t) & set) && detail::compareText(t, key) >= 0) {
                    ASSERT_GE(QString::compare(t, bound, Qt::CaseSensitive), 0)
                        << set << ": " << t.toStdString() << " / " << key.toStdString();
                }
            }
        }
    EXPECT_EQ(detail::plainLowerBound(u("b-fr 1"), detail::PlainUpper), u("B-FR 1"));
    EXPECT_EQ(detail::plainLowerBound(u("Straße_1"), detail::PlainUpper), u("STRASSE"));
    EXPECT_EQ(detail::plainLowerBound(u("Straße_1"), detail::PlainLower), u("strasse_1"));
}

class TextOrderTest : public DbeFixture {
protected:
    // The names as keys (KfzNr) and as Info, posted in a scrambled order.
    void SetUp() override
    {
        t = table(QStringLiteral("Kfz.db"));
        t->Open();
        QStringList names = germanOrder();
        std::mt19937 random(7);
        std::shuffle(names.begin(), names.end(), random);
        std::vector<std::pair<QString, QString>> rows;
        for (const QString &n : names)
            rows.emplace_back(n, n);
        addVehicles(*t, rows);
    }
    QString nr() const { return t->FieldByName(QStringLiteral("KfzNr"))->AsString(); }

    QStringList backwards(const QString &field)
    {
        QStringList out;
        t->Last();
        while (!t->Bof()) {
            out.prepend(t->FieldByName(field)->AsString());
            t->Prior();
        }
        return out;
    }

    std::unique_ptr<TTable> t;
};

TEST_F(TextOrderTest, PrimaryAndSecondaryIndexReadInGermanOrderBothWaysWithRecordNumbers)
{
    for (const char *index : {"", "ByInfo"}) {
        SCOPED_TRACE(index);
        t->SetIndexName(QString::fromLatin1(index));
        EXPECT_EQ(column(*t, QStringLiteral("Info")), germanOrder());
        EXPECT_EQ(backwards(QStringLiteral("Info")), germanOrder());
        t->First();
        for (int i = 1; !t->Eof(); ++i, t->Next())
            EXPECT_EQ(t->RecNo(), i) << nr().toStdString();
        t->SetRecNo(9);
        EXPECT_EQ(nr(), u("Özdemir"));
    }
}

TEST_F(TextOrderTest, KeySearchAndRangesFollowTheSameOrder)
{
    struct Case {
        const char *key;
        bool exact;
        bool found;
        const char *at;
    };
    const std::vector<Case> cases = {
        {"Özdemir", true, true, "Özdemir"}, {"özdemir", true, false, nullptr}, // keys stay exact
        {"O", false, true, "Özdemir"},      {"sch", false, true, "Schröder"},    {"Sa", false, true, "Şahin"},
        {"Mul", false, true, "Müller"},     {"Strasse", false, true, "Straßer"}, {"Zu", false, true, "Zürn"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        t->First();
        if (c.exact)
            EXPECT_EQ(t->FindKey({u(c.key)}), c.found);
        else
            t->FindNearest({u(c.key)});
        EXPECT_EQ(nr(), c.found ? u(c.at) : u("Abel"));
    }

    t->SetRange({u("M")}, {u("T")});
    const QStringList all = germanOrder();
    const QStringList expected =
        all.mid(all.indexOf(u("Mueller")), all.indexOf(u("Zander")) - all.indexOf(u("Mueller")));
    EXPECT_EQ(column(*t, QStringLiteral("KfzNr")), expected);
    EXPECT_EQ(t->RecordCount(), expected.size());
    // A row posted inside the range is seen by it; one outside is not.
    addVehicles(*t, {{u("Öhler"), u("x")}, {u("Ärmel"), u("x")}});
    QStringList withNew = expected;
    withNew.insert(withNew.indexOf(u("Özdemir")), u("Öhler"));
    EXPECT_EQ(column(*t, QStringLiteral("KfzNr")), withNew);
}

TEST_F(TextOrderTest, PagingThroughManyRowsMissesAndRepeatsNone)
{
    // Enough rows for several pages, many equal but for case and marks.
    std::vector<std::pair<QString, QString>> rows;
    const QStringList stems = {u("Öl"), u("ol"), u("OL"), u("Oel"), u("Ol"), u("Ömer"), u("Oma")};
    for (int i = 0; i < 30; ++i)
        for (const QString &s : stems)
            rows.emplace_back(s + QString::number(i % 10) +
                                  QLatin1Char(i < 10   ? 'a'
                                              : i < 20 ? 'B'
                                                       : 'c'),
                              u("x"));
    addVehicles(*t, rows);
    const int total = static_cast<int>(rows.size()) + static_cast<int>(std::size(kGermanOrder));
    const QStringList forward = column(*t, QStringLiteral("KfzNr"));
    ASSERT_EQ(forward.size(), total);
    for (int i = 1; i < forward.size(); ++i)
        EXPECT_LT(detail::compareText(forward[i - 1], forward[i]), 0) << forward[i].toStdString();
    EXPECT_EQ(backwards(QStringLiteral("KfzNr")), forward);
}

// A key search or First reads the row it finds alone while nobody walked on from the last one, a
// page once somebody did: either way the walk from the row found, forward or back, keeps the order.
TEST_F(TextOrderTest, TheWalkFromARowASearchFoundKeepsTheOrder)
{
    std::vector<std::pair<QString, QString>> rows;
    const QStringList stems = {u("Öl"), u("ol"), u("OL"), u("Oel"), u("Ömer")};
    for (int i = 0; i < 12; ++i)
        for (const QString &s : stems)
            rows.emplace_back(s + QString::number(i % 6) + QLatin1Char(i < 6 ? 'a' : 'B'), u("x"));
    addVehicles(*t, rows);
    const QStringList all = column(*t, QStringLiteral("KfzNr"));
    const auto find = [this](const char *key) {
        if (*key == 0)
            t->First();
        else
            t->FindNearest({u(key)});
    };
    const char *const keys[] = {"", "ol", "OL1", "oel2b", "Ömer", "Öl3", "s", "Zander"};
    // Forward first, then back; then back first: each walk way once from a row read alone.
    for (const bool forwardFirst : {true, false}) {
        for (const char *key : keys) {
            SCOPED_TRACE(std::string(key) + (forwardFirst ? " forward first" : " back first"));
            for (const bool forward : {forwardFirst, !forwardFirst}) {
                find(key);
                const int at = static_cast<int>(all.indexOf(nr()));
                ASSERT_GE(at, 0);
                EXPECT_GE(detail::compareText(all[at], u(key)), 0);
                if (at > 0) {
                    EXPECT_LT(detail::compareText(all[at - 1], u(key)), 0);
                }
                QStringList walked;
                if (forward) {
                    for (; !t->Eof(); t->Next())
                        walked << nr();
                    EXPECT_EQ(walked, all.mid(at));
                } else {
                    walked << nr(); // after First the table stands at its start already
                    for (t->Prior(); !t->Bof(); t->Prior())
                        walked.prepend(nr());
                    EXPECT_EQ(walked, all.mid(0, at + 1));
                }
            }
        }
    }
}

// The files stay open to other programs: nothing of the layer's collation is in the schema, so a
// plain connection without it reads and writes the tables the layer made and ordered.
TEST_F(TextOrderTest, PlainSqliteConnectionWritesTheLayersFile)
{
    t->SetIndexName(QStringLiteral("ByInfo")); // makes the layer's indexes
    EXPECT_EQ(column(*t, QStringLiteral("Info")), germanOrder());
    t->Close();
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "dbe.sqlite").string().c_str(), &db), SQLITE_OK);
    char *error = nullptr;
    const int rc = sqlite3_exec(db,
                                "INSERT INTO kfz (KfzNr, Info) VALUES ('Ölmann', 'Ölmann');"
                                "UPDATE kfz SET Info = 'Abel' WHERE KfzNr = 'Abel';"
                                "PRAGMA integrity_check;",
                                nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_stmt *s = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master WHERE sql LIKE '%COLLATE%'", -1, &s,
                                 nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(s, 0), 0);
    sqlite3_finalize(s);
    sqlite3_close(db);

    t->Open();
    QStringList expected = germanOrder();
    expected.insert(expected.indexOf(u("Özdemir")), u("Ölmann"));
    EXPECT_EQ(column(*t, QStringLiteral("KfzNr")), expected);
}

// Vehicle numbers as they are mostly written (capitals, digits, signs) are read through the storage's
// index; the order must stay German when a search key is written otherwise, and when a number in
// another spelling comes in: written here, by another program, or brought back by a rollback.
class PlainKeyOrderTest : public DbeFixture {
protected:
    void SetUp() override
    {
        t = table(QStringLiteral("Kfz.db"));
        t->Open();
        QStringList plates = kPlates;
        std::mt19937 random(3);
        std::shuffle(plates.begin(), plates.end(), random);
        for (const QString &p : plates)
            addVehicles(*t, {{p, p}});
    }
    QString nr() const { return t->FieldByName(QStringLiteral("KfzNr"))->AsString(); }
    QStringList plates() { return column(*t, QStringLiteral("KfzNr")); }
    QStringList platesBackwards()
    {
        QStringList out;
        t->Last();
        while (!t->Bof()) {
            out.prepend(nr());
            t->Prior();
        }
        return out;
    }
    void deletePlate(const QString &plate)
    {
        ASSERT_TRUE(t->FindKey({plate}));
        t->Delete();
    }

    const QStringList kPlates = {u("AB-1"),   u("B-FR 1"),  u("B-FR 10"), u("B-FR 2"),
                                 u("B-FR 3"), u("K-00001"), u("M-X 7"),   u("ZZ-9")};
    std::unique_ptr<TTable> t;
};

TEST_F(PlainKeyOrderTest, SearchKeysInAnySpellingFindTheirPlace)
{
    EXPECT_EQ(plates(), kPlates);
    EXPECT_EQ(platesBackwards(), kPlates);
    t->SetRecNo(4);
    EXPECT_EQ(nr(), u("B-FR 2"));
    EXPECT_EQ(t->RecNo(), 4);
    struct Case {
        const char *key, *at;
    };
    const std::vector<Case> cases = {
        {"b-fr", "B-FR 1"}, {"B-FR 2", "B-FR 2"}, {"b-fr 2", "B-FR 3"}, // capitals before small letters
        {"k", "K-00001"},   {"Ab-2", "B-FR 1"},   {"m-ü", "M-X 7"},      {"m-y", "ZZ-9"},
        {"ÄB", "AB-1"},     {"b_", "K-00001"},    {"b-fr 10", "B-FR 2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        t->First();
        t->FindNearest({u(c.key)});
        EXPECT_EQ(nr(), u(c.at));
    }
    EXPECT_FALSE(t->FindKey({u("ab-1")})); // keys stay exact
    t->SetRange({u("b")}, {u("k")});
    EXPECT_EQ(plates(), kPlates.mid(1, 4));
    t->SetRange({u("B-FR 10")}, {u("m-x 7")});
    EXPECT_EQ(plates(), kPlates.mid(2, 5));
}

TEST_F(PlainKeyOrderTest, ANumberInAnotherSpellingTakesItsGermanPlace)
{
    EXPECT_EQ(plates(), kPlates);
    // Written here.
    addVehicles(*t, {{u("ab-1"), u("ab-1")}});
    QStringList expected = kPlates;
    expected.insert(1, u("ab-1"));
    EXPECT_EQ(plates(), expected);
    EXPECT_EQ(platesBackwards(), expected);

    // Gone inside a transaction while the order by Info is read for the first time, then brought
    // back by the rollback.
    {
        TTransaction tx(*session, QStringLiteral("Daten"));
        deletePlate(u("ab-1"));
        t->SetIndexName(QStringLiteral("ByInfo"));
        EXPECT_EQ(column(*t, QStringLiteral("Info")), kPlates);
        tx.Rollback();
    }
    t->Refresh();
    EXPECT_EQ(column(*t, QStringLiteral("Info")), expected);
}

TEST_F(PlainKeyOrderTest, ANumberWrittenByAnotherProgramTakesItsGermanPlace)
{
    QStringList more;
    for (int i = 1; i <= 20; ++i)
        more << QStringLiteral("P-%1").arg(i, 2, 10, QLatin1Char('0'));
    for (const QString &p : more)
        addVehicles(*t, {{p, p}});
    QStringList expected = kPlates;
    for (int i = 0; i < more.size(); ++i)
        expected.insert(7 + i, more[i]);
    EXPECT_EQ(plates(), expected);
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "dbe.sqlite").string().c_str(), &db), SQLITE_OK);
    char *error = nullptr;
    EXPECT_EQ(sqlite3_exec(db,
                           "INSERT INTO kfz (KfzNr, Info) VALUES ('m-x 1', 'x'), ('Öl', 'x'), ('aa-1', 'x')",
                           nullptr, nullptr, &error),
              SQLITE_OK)
        << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
    t->Refresh();
    expected.insert(6, u("m-x 1"));
    expected.insert(expected.indexOf(u("P-01")), u("Öl"));
    expected.prepend(u("aa-1"));
    EXPECT_EQ(plates(), expected);
    EXPECT_EQ(platesBackwards(), plates());
}

// A deletion by range compares its bounds in German order, whatever range the table shows.
TEST_F(PlainKeyOrderTest, DeletingARangeComparesInGermanOrderWhateverTheTableShows)
{
    t->SetRange({u("K-00001")}, {u("K-00001")});
    EXPECT_EQ(t->DeleteRange({u("b-fr")}, {u("b-fr 2")}), 3);
    t->CancelRange();
    QStringList expected = kPlates;
    expected.remove(1, 3);
    EXPECT_EQ(plates(), expected);
}

// A walk under way when another program writes a number in another spelling: the rows it reads
// from then on follow in German order, none twice.
TEST_F(PlainKeyOrderTest, AWalkUnderWayWhenAnotherProgramWritesStaysInOrder)
{
    for (int i = 1; i <= 40; ++i)
        addVehicles(*t, {{QStringLiteral("P-%1").arg(i, 2, 10, QLatin1Char('0')), u("x")}});
    t->First();
    QStringList seen;
    for (int i = 0; i < 3; ++i) {
        seen << nr();
        t->Next();
    }
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "dbe.sqlite").string().c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db,
                           "INSERT INTO kfz (KfzNr, Info) VALUES ('aa-9', 'x'), ('Öl', 'x'), ('zz-99', 'x')",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    for (int i = 0; !t->Eof() && i < 100; ++i) {
        seen << nr();
        t->Next();
    }
    EXPECT_EQ(seen.last(), u("zz-99"));
    for (int i = 1; i < seen.size(); ++i)
        EXPECT_LT(detail::compareText(seen[i - 1], seen[i]), 0)
            << seen[i - 1].toStdString() << " / " << seen[i].toStdString();
}

// A number in another spelling written by another program (another workstation), then a read that
// passes the rows before the one it gives unread: a record number, a grid's first row, the first
// row holding a value. Each takes the new row in its German place (the order is not left comparing
// as stored on the strength of the texts it knew before), with and without a record filter.
TEST_F(PlainKeyOrderTest, ReadsAfterAnotherProgramWroteTakeItsRowInItsGermanPlace)
{
    for (int i = 1; i <= 70; ++i) // more rows than a grid reads at once
        addVehicles(*t, {{QStringLiteral("P-%1").arg(i, 2, 10, QLatin1Char('0')), u("x")}});
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "dbe.sqlite").string().c_str(), &db), SQLITE_OK);
    const auto exec = [db](const char *sql) {
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    };
    TEngineCursor cursor(t.get());
    TField *kfzNr = t->FieldByName(QStringLiteral("KfzNr"));
    struct Case {
        const char *name;
        std::function<void()> stand; // before the other program writes
        std::function<QString()> ask;
        const char *expected;
    };
    const Case cases[] = {
        {"record number", [&] { ASSERT_TRUE(t->FindKey({u("K-00001")})); },
         [&] { return QString::number(cursor.SequenceNumber()); }, "7"},
        {"grid's first row", [] {}, [&] { return t->RecordText(1, kfzNr, false); }, "aa-1"},
        {"nearest key", [] {},
         [&] {
             t->FindNearest({u("AA")});
             return nr();
         },
         "aa-1"},
        {"first row holding a value", [] {},
         [&] { return t->Locate(QStringLiteral("Info"), u("x"), 0) ? nr() : QString(); }, "aa-1"},
    };
    for (const bool recordFilter : {false, true}) {
        t->OnFilterRecord = [](TDataSet &, bool &accept) { accept = true; };
        t->SetFiltered(recordFilter);
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (recordFilter ? " under a record filter" : ""));
            t->RecordCount(); // looks at the storage: the texts as they are now, capitals only
            t->First();
            c.stand();
            exec("INSERT INTO kfz (KfzNr, Info) VALUES ('aa-1', 'x')");
            EXPECT_EQ(c.ask().toStdString(), c.expected);
            exec("DELETE FROM kfz WHERE KfzNr = 'aa-1'");
        }
    }
    sqlite3_close(db);
}

// The rows of one vehicle, ordered by a text after the vehicle number and read a page at a time:
// the vehicle number compares as stored whatever its spelling, the text after it in German order
// (capitals only, then with other spellings among them).
TEST_F(PlainKeyOrderTest, AVehiclesDetailsPageThroughInTheirOrder)
{
    auto costs = table(QStringLiteral("Kosten.db"));
    costs->SetIndexFieldNames(QStringLiteral("KfzNr;Art"));
    costs->Open();
    QStringList arts;
    for (int i = 0; i < 40; ++i)
        arts << QStringLiteral("A%1").arg(i, 2, 10, QLatin1Char('0'));
    QStringList posted = arts;
    std::mt19937 random(5);
    std::shuffle(posted.begin(), posted.end(), random);
    auto post = [&](const QString &vehicle, const QString &art) {
        costs->Append();
        costs->FieldByName(QStringLiteral("KfzNr"))->SetAsString(vehicle);
        costs->FieldByName(QStringLiteral("Art"))->SetAsString(art);
        costs->Post();
    };
    for (const QString &a : posted) {
        post(u("ab-1"), a);
        post(u("AB-1"), u("Z") + a.mid(1));
    }
    for (const char *vehicle : {"ab-1", "AB-1"}) {
        SCOPED_TRACE(vehicle);
        costs->SetRange({u(vehicle)}, {u(vehicle)});
        QStringList expected = arts;
        if (vehicle[0] == 'A')
            expected.replaceInStrings(QStringLiteral("A"), QStringLiteral("Z"));
        EXPECT_EQ(column(*costs, QStringLiteral("Art")), expected);
        QStringList back;
        costs->Last();
        while (!costs->Bof()) {
            back.prepend(costs->FieldByName(QStringLiteral("Art"))->AsString());
            costs->Prior();
        }
        EXPECT_EQ(back, expected);
        costs->FindNearest({u(vehicle), expected[17].toLower()});
        EXPECT_EQ(costs->FieldByName(QStringLiteral("Art"))->AsString(), expected[18]);
        EXPECT_EQ(costs->RecNo(), 19);
    }
    post(u("ab-1"), u("a05"));
    post(u("ab-1"), u("Ä05"));
    costs->SetRange({u("ab-1")}, {u("ab-1")});
    QStringList expected = arts;
    expected.insert(6, u("a05"));
    expected.insert(7, u("Ä05"));
    EXPECT_EQ(column(*costs, QStringLiteral("Art")), expected);
}

// How often the connection's statements (those whose text begins with `prefix`) did `what`
// (SQLITE_STMTSTATUS_SORT, _RUN) since the last call.
long long statementCounts(sqlite3 *db, int what, const char *prefix = "")
{
    long long n = 0;
    for (sqlite3_stmt *s = sqlite3_next_stmt(db, nullptr); s; s = sqlite3_next_stmt(db, s))
        if (QByteArray(sqlite3_sql(s)).startsWith(prefix))
            n += sqlite3_stmt_status(s, what, 1);
    return n;
}

// The Betrag of every row a walk meets, forward and backward (the latter put in forward order).
std::pair<std::vector<int>, std::vector<int>> walkBothWays(dbe::TTable &costs)
{
    auto id = [&] { return costs.FieldByName(QStringLiteral("Betrag"))->AsInteger(); };
    std::vector<int> forward, backward;
    for (costs.First(); !costs.Eof(); costs.Next())
        forward.push_back(id());
    for (costs.Last(); !costs.Bof(); costs.Prior())
        backward.insert(backward.begin(), id());
    return {forward, backward};
}

// Costs in the order vehicle, day, kind: the storage's index reads vehicle and day as they are
// stored, the kind after them compares in German order. A walk either way, over all vehicles or
// one, and one starting at a key search, meets the rows in that order (a blank vehicle and a blank
// kind first, two rows of one kind in the order they were written), without the storage sorting
// each run of rows of one vehicle and day.
TEST_F(DbeFixture, AWalkOrderedByAGermanTextAfterIndexedFieldsSortsNoRunOfRowsInTheStorage)
{
    auto costs = table(QStringLiteral("Kosten.db"));
    costs->SetIndexFieldNames(QStringLiteral("KfzNr;Datum;Art"));
    costs->Open();
    struct Row {
        QString vehicle;
        int day; // of March 2024
        QString kind;
        int id; // Betrag: the order of writing
    };
    std::vector<Row> rows;
    const QStringList kinds = {u("maut"), u("Zoll"), u("Öl"), QString(), u("abc"), u("Maut")};
    {
        TTransaction tx(*session, QStringLiteral("Daten"));
        for (const char *vehicle : {"K-7", "B-1", "", "B-2"})
            for (int d = 20; d >= 1; --d) {
                QStringList group = {kinds[d % 6], kinds[(d + 2) % 6], kinds[(d + 3) % 6]};
                if (d % 4 == 0)
                    group << group.front();
                for (const QString &kind : group) {
                    const Row r{u(vehicle), d, kind, int(rows.size()) + 1};
                    costs->Append();
                    costs->FieldByName(QStringLiteral("KfzNr"))->SetAsString(r.vehicle);
                    costs->FieldByName(QStringLiteral("Datum"))
                        ->SetAsDateTime(base::encodeDate(2024, 3, r.day));
                    costs->FieldByName(QStringLiteral("Art"))->SetAsString(r.kind);
                    costs->FieldByName(QStringLiteral("Betrag"))->SetAsFloat(r.id);
                    costs->Post();
                    rows.push_back(r);
                }
            }
        tx.Commit();
    }
    std::stable_sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) {
        if (const int c = detail::compareText(a.vehicle, b.vehicle))
            return c < 0;
        if (a.day != b.day)
            return a.day < b.day;
        return detail::compareText(a.kind, b.kind) < 0;
    });
    auto ids = [&](const QString &vehicle) {
        std::vector<int> out;
        for (const Row &r : rows)
            if (vehicle.isEmpty() || r.vehicle == vehicle)
                out.push_back(r.id);
        return out;
    };
    auto id = [&] { return costs->FieldByName(QStringLiteral("Betrag"))->AsInteger(); };
    sqlite3 *db = session->databaseFor(QStringLiteral("Daten")).handle();
    auto sorts = [db] { return statementCounts(db, SQLITE_STMTSTATUS_SORT); };
    for (const char *vehicle : {"", "B-2"}) {
        SCOPED_TRACE(vehicle);
        if (*vehicle)
            costs->SetRange({u(vehicle)}, {u(vehicle)});
        const std::vector<int> expected = ids(u(vehicle));
        sorts();
        const auto [forward, backward] = walkBothWays(*costs);
        EXPECT_EQ(forward, expected);
        EXPECT_EQ(backward, expected);
        // Not a sort per run of rows (about one in three rows here): at most one per page, for the
        // rows of the blank vehicle read backwards.
        EXPECT_LT(sorts() * 10, static_cast<long long>(expected.size()));
    }
    costs->CancelRange();
    const std::vector<int> all = ids(QString());
    const auto at = std::find_if(rows.begin(), rows.end(),
                                 [](const Row &r) { return r.vehicle == u("B-2") && r.day == 8; });
    costs->FindNearest({u("B-2"), base::encodeDate(2024, 3, 8)});
    std::vector<int> fromThere;
    for (; !costs->Eof(); costs->Next())
        fromThere.push_back(id());
    EXPECT_EQ(fromThere, std::vector<int>(all.begin() + (at - rows.begin()), all.end()));
}

// Cursors opened one after another on one table, in several orders and ranges, each read their own
// rows, and each row whole: the first row read alone (its run's later rows in their key columns
// only), the first page read when the walk goes back to the start, and the last row. The second
// round's cursors read through the statements the first round's prepared.
TEST_F(DbeFixture, CursorsOpenedAgainOnOneTableReadTheirOwnRowsWhole)
{
    {
        auto costs = table(QStringLiteral("Kosten.db"));
        costs->Open();
        struct Row {
            const char *vehicle;
            int day; // of March 2024
            const char *kind;
        };
        int id = 0;
        for (const Row &r : {Row{"B-1", 1, "maut"}, Row{"B-1", 1, "Öl"}, Row{"B-1", 1, "abc"},
                             Row{"A-1", 2, "Zoll"}, Row{"A-1", 2, "zahl"}}) {
            costs->Append();
            costs->FieldByName(QStringLiteral("KfzNr"))->SetAsString(u(r.vehicle));
            costs->FieldByName(QStringLiteral("Datum"))->SetAsDateTime(base::encodeDate(2024, 3, r.day));
            costs->FieldByName(QStringLiteral("Art"))->SetAsString(u(r.kind));
            costs->FieldByName(QStringLiteral("Betrag"))->SetAsFloat(++id);
            costs->Post();
        }
    }
    struct Shape {
        const char *order;
        const char *vehicle; // the range's, or none
        std::vector<int> ids;
    };
    const std::vector<Shape> shapes = {{"KfzNr;Datum;Art", nullptr, {5, 4, 3, 1, 2}},
                                       {"Art", nullptr, {3, 1, 2, 5, 4}},
                                       {"KfzNr;Datum;Art", "B-1", {3, 1, 2}},
                                       {"KfzNr;Art", nullptr, {5, 4, 3, 1, 2}}};
    const QStringList kinds = {QString(), u("maut"), u("Öl"), u("abc"), u("Zoll"), u("zahl")};
    for (int round = 0; round < 2; ++round)
        for (const Shape &shape : shapes) {
            SCOPED_TRACE(::testing::Message()
                         << round << " " << shape.order << " " << (shape.vehicle ? shape.vehicle : ""));
            auto costs = table(QStringLiteral("Kosten.db"));
            costs->SetIndexFieldNames(QString::fromLatin1(shape.order));
            costs->Open();
            if (shape.vehicle)
                costs->SetRange({u(shape.vehicle)}, {u(shape.vehicle)});
            const auto row = [&] {
                const int id = costs->FieldByName(QStringLiteral("Betrag"))->AsInteger();
                EXPECT_EQ(costs->FieldByName(QStringLiteral("Art"))->AsString(), kinds.value(id)) << id;
                EXPECT_FALSE(costs->FieldByName(QStringLiteral("KfzNr"))->AsString().isEmpty()) << id;
                return id;
            };
            EXPECT_EQ(row(), shape.ids.front());
            costs->Next();
            EXPECT_EQ(row(), shape.ids[1]);
            costs->First();
            EXPECT_EQ(row(), shape.ids.front());
            costs->Last();
            EXPECT_EQ(row(), shape.ids.back());
        }
}

// A vehicle's receipt numbers after its day: texts of one plain-order set compare as stored, so that
// the storage's index serves the whole order (no sort); a row another program writes in another
// spelling, and a key search in another spelling, still take their German place.
TEST_F(DbeFixture, LaterKeyTextsOfOnePlainSetUnderARangeAreReadAsStored)
{
    auto costs = table(QStringLiteral("Kosten.db"));
    costs->SetIndexFieldNames(QStringLiteral("KfzNr;Datum;Art"));
    costs->Open();
    struct Row {
        int day;
        QString kind;
    };
    std::vector<Row> rows;
    for (int d = 6; d >= 1; --d)
        for (const char *kind : {"R9", "R10", "A1", "R1-"}) {
            rows.push_back({d % 3, u(kind)});
            costs->Append();
            costs->FieldByName(QStringLiteral("KfzNr"))->SetAsString(u("M-1"));
            costs->FieldByName(QStringLiteral("Datum"))->SetAsDateTime(base::encodeDate(2024, 3, 1 + d % 3));
            costs->FieldByName(QStringLiteral("Art"))->SetAsString(rows.back().kind);
            costs->FieldByName(QStringLiteral("Betrag"))->SetAsFloat(double(rows.size()));
            costs->Post();
        }
    const auto expected = [&rows] {
        std::vector<Row> sorted = rows;
        std::stable_sort(sorted.begin(), sorted.end(), [](const Row &a, const Row &b) {
            return a.day != b.day ? a.day < b.day : detail::compareText(a.kind, b.kind) < 0;
        });
        QStringList out;
        for (const Row &r : sorted)
            out << QStringLiteral("%1 %2").arg(r.day).arg(r.kind);
        return out;
    };
    const auto walk = [&costs] {
        auto row = [&] {
            return QStringLiteral("%1 %2")
                .arg(int(costs->FieldByName(QStringLiteral("Datum"))->AsFloat() -
                         base::encodeDate(2024, 3, 1)))
                .arg(costs->FieldByName(QStringLiteral("Art"))->AsString());
        };
        QStringList forward, backward;
        for (costs->First(); !costs->Eof(); costs->Next())
            forward << row();
        for (costs->Last(); !costs->Bof(); costs->Prior())
            backward.prepend(row());
        EXPECT_EQ(backward, forward);
        return forward;
    };
    sqlite3 *db = session->databaseFor(QStringLiteral("Daten")).handle();
    auto sorts = [db] { return statementCounts(db, SQLITE_STMTSTATUS_SORT); };
    costs->SetRange({u("M-1")}, {u("M-1")});
    sorts();
    EXPECT_EQ(walk(), expected());
    EXPECT_EQ(sorts(), 0);
    // A key in lower case lies among the upper-case kinds where the German order puts it.
    costs->FindNearest({u("M-1"), base::encodeDate(2024, 3, 2), u("r1")});
    EXPECT_EQ(costs->FieldByName(QStringLiteral("Art"))->AsString(), u("R1-"));

    sqlite3 *other = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "dbe.sqlite").string().c_str(), &other), SQLITE_OK);
    const double day = base::encodeDate(2024, 3, 2);
    const QByteArray sql = QStringLiteral("INSERT INTO kosten (KfzNr, Datum, Art) VALUES ('M-1', %1, 'r2'), "
                                          "('M-1', %1, 'Ä1')")
                               .arg(day)
                               .toUtf8();
    EXPECT_EQ(sqlite3_exec(other, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    rows.push_back({1, u("r2")});
    rows.push_back({1, u("Ä1")});
    costs->Refresh();
    EXPECT_EQ(walk(), expected());
}

// What a vehicle's rows' texts were read to be holds through this connection's deletions and its
// writes of texts of the same set: they are not read again after each write. A text of another
// spelling written takes its German place.
TEST_F(DbeFixture, ARangesTextsAreNotReadAgainAfterWritesThatKeepThemPlain)
{
    auto costs = table(QStringLiteral("Kosten.db"));
    costs->SetIndexFieldNames(QStringLiteral("KfzNr;Datum;Art"));
    costs->Open();
    const auto post = [&](const QString &kind) {
        costs->Append();
        costs->FieldByName(QStringLiteral("KfzNr"))->SetAsString(u("M-1"));
        costs->FieldByName(QStringLiteral("Datum"))->SetAsDateTime(base::encodeDate(2024, 3, 1));
        costs->FieldByName(QStringLiteral("Art"))->SetAsString(kind);
        costs->Post();
    };
    for (int i = 0; i < 30; ++i)
        post(QStringLiteral("B%1").arg(i));
    costs->SetRange({u("M-1")}, {u("M-1")});
    sqlite3 *db = session->databaseFor(QStringLiteral("Daten")).handle();
    const auto textReads = [db] { return statementCounts(db, SQLITE_STMTSTATUS_RUN, "SELECT \"Art\" FROM"); };
    column(*costs, QStringLiteral("Art")); // read on past the first page: the texts are read once
    EXPECT_EQ(textReads(), 1);
    for (int i = 0; i < 10; ++i) {
        costs->First();
        costs->Delete();
        post(QStringLiteral("C%1").arg(i));
        costs->First();
    }
    EXPECT_EQ(textReads(), 0);
    post(u("b5x"));
    post(u("Ä"));
    QStringList kinds = column(*costs, QStringLiteral("Art"));
    QStringList expected = kinds;
    std::sort(expected.begin(), expected.end(),
              [](const QString &a, const QString &b) { return detail::compareText(a, b) < 0; });
    EXPECT_EQ(kinds, expected);
    EXPECT_EQ(kinds.size(), 32);
    EXPECT_EQ(kinds.front(), u("Ä"));
    EXPECT_GT(textReads(), 0);
}

// One run of rows equal in the indexed fields, larger than the layer sorts itself (a vehicle with
// thousands of costs on one day): the walk still meets them in German order of the kind, either way.
TEST_F(DbeFixture, AWalkThroughARunTooLargeToSortInTheLayerKeepsTheGermanOrder)
{
    auto costs = table(QStringLiteral("Kosten.db"));
    costs->SetIndexFieldNames(QStringLiteral("KfzNr;Datum;Art"));
    costs->Open();
    // Kinds of at most four letters, as the field holds them.
    const QStringList stems = {u("ma"), u("Zo"), u("Öl"), u("ab"), u("Ma"), u("öl"), u("Ab")};
    std::vector<std::pair<QString, int>> rows; // kind, Betrag (the order of writing)
    {
        TTransaction tx(*session, QStringLiteral("Daten"));
        for (int i = 0; i < 5000; ++i) {
            const QString kind = stems[i % stems.size()] + QString::number(i % 97);
            costs->Append();
            costs->FieldByName(QStringLiteral("KfzNr"))->SetAsString(u("K-1"));
            costs->FieldByName(QStringLiteral("Datum"))->SetAsDateTime(base::encodeDate(2024, 3, 1));
            costs->FieldByName(QStringLiteral("Art"))->SetAsString(kind);
            costs->FieldByName(QStringLiteral("Betrag"))->SetAsFloat(i + 1);
            costs->Post();
            rows.push_back({kind, i + 1});
        }
        tx.Commit();
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto &a, const auto &b) { return detail::compareText(a.first, b.first) < 0; });
    std::vector<int> expected;
    for (const auto &r : rows)
        expected.push_back(r.second);
    const auto [forward, backward] = walkBothWays(*costs);
    EXPECT_EQ(forward, expected);
    EXPECT_EQ(backward, expected);
}

// A search that holds a German-ordered key text to its stored bytes (a key search, a locate, a
// lookup, a blank one too) finds the first row of that text's run in the order, and the walk on
// from it either way keeps the order; the run comes in the order of writing without the storage
// sorting it. Searches that leave the text free still find their place in the same order.
TEST_F(DbeFixture, ASearchHoldingAGermanKeyTextToItsBytesReadsItsRunUnsorted)
{
    auto costs = table(QStringLiteral("Kosten.db"));
    costs->SetIndexFieldNames(QStringLiteral("Art"));
    costs->Open();
    // Runs of one kind written apart from each other, in spellings that compare in the collation.
    const QStringList kinds = {u("Maut"), u("öl"),   QString(), u("maut"), u("Öl"),   u("Maut"),
                               u("abc"),  QString(), u("Öl"),   u("Maut"), u("Zoll"), u("öl")};
    std::vector<std::pair<QString, int>> rows; // kind, Betrag (the order of writing)
    for (const QString &kind : kinds) {
        costs->Append();
        costs->FieldByName(QStringLiteral("Art"))->SetAsString(kind);
        costs->FieldByName(QStringLiteral("Betrag"))->SetAsFloat(static_cast<double>(rows.size() + 1));
        costs->Post();
        rows.push_back({kind, static_cast<int>(rows.size() + 1)});
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto &a, const auto &b) { return detail::compareText(a.first, b.first) < 0; });
    std::vector<int> expected;
    for (const auto &r : rows)
        expected.push_back(r.second);
    ASSERT_EQ(walkBothWays(*costs).first, expected);

    const auto id = [&] { return costs->FieldByName(QStringLiteral("Betrag"))->AsInteger(); };
    sqlite3 *db = session->databaseFor(QStringLiteral("Daten")).handle();
    const auto sorts = [db] { return statementCounts(db, SQLITE_STMTSTATUS_SORT); };
    // The kind's rows in the order.
    const auto runOf = [&](const QString &kind) {
        std::vector<int> run;
        for (const auto &r : rows)
            if (r.first == kind)
                run.push_back(r.second);
        return run;
    };
    struct Search {
        const char *name;
        // The amount of the row found (0: none); the table stands on it unless it is a lookup.
        std::function<int(const QString &)> find;
        bool holdsText; // the condition holds the kind to its bytes
        bool lastOfRun; // the row sought is the run's last in the order
        bool moves;
    };
    const std::vector<Search> searches = {
        {"FindKey", [&](const QString &k) { return costs->FindKey({k}) ? id() : 0; }, true, false, true},
        {"Locate", [&](const QString &k) { return costs->Locate(QStringLiteral("Art"), k) ? id() : 0; }, true,
         false, true},
        {"Locate with a field outside the key",
         [&](const QString &k) {
             const QVariant last(static_cast<double>(runOf(k).back()));
             return costs->Locate(QStringLiteral("Art;Betrag"), {k, last}) ? id() : 0;
         },
         true, true, true},
        {"Lookup",
         [&](const QString &k) {
             return costs->Lookup(QStringLiteral("Art"), {k}, QStringLiteral("Betrag")).toInt();
         },
         true, false, false},
        {"FindNearest",
         [&](const QString &k) {
             costs->FindNearest({k});
             return costs->Eof() ? 0 : id();
         },
         false, false, true},
    };
    for (const Search &search : searches)
        for (const QString &kind : {u("Maut"), u("maut"), u("Öl"), u("öl"), QString()}) {
            SCOPED_TRACE(std::string(search.name) + " " + kind.toStdString());
            const std::vector<int> run = runOf(kind);
            const int want = search.lastOfRun ? run.back() : run.front();
            costs->First();
            sorts();
            EXPECT_EQ(search.find(kind), want);
            if (search.holdsText) {
                EXPECT_EQ(sorts(), 0);
            }
            if (!search.moves)
                continue;
            const auto at = std::find(expected.begin(), expected.end(), want);
            std::vector<int> on;
            for (; !costs->Eof(); costs->Next())
                on.push_back(id());
            EXPECT_EQ(on, std::vector<int>(at, expected.end()));
            ASSERT_EQ(search.find(kind), want);
            std::vector<int> back;
            for (; !costs->Bof(); costs->Prior())
                back.insert(back.begin(), id());
            EXPECT_EQ(back, std::vector<int>(expected.begin(), at + 1));
        }
    // Held by a range, the run reads alone, in the same order.
    costs->SetRange({u("Öl")}, {u("Öl")});
    const auto [forward, backward] = walkBothWays(*costs);
    EXPECT_EQ(forward, runOf(u("Öl")));
    EXPECT_EQ(backward, runOf(u("Öl")));
}

} // namespace

// Vehicle numbers held many times each (a vehicle's costs), written by another program: the index is
// read as stored only when every number lies in one plain-order set, so a number in another
// spelling must be found wherever it stands among runs of equal numbers (right after a run, alone,
// extending a run's number); the walk keeps the German order.
TEST_F(DbeFixture, RunsOfEqualVehicleNumbersHideNoOtherSpelling)
{
    struct Case {
        std::vector<std::pair<const char *, int>> vehicles; // number, rows
    };
    const std::vector<Case> cases = {
        {{{"A-1", 5}, {"Z-9", 5}, {"a-2", 5}}}, {{{"A-1", 5}, {"Z-9", 5}, {"a-2", 1}}},
        {{{"A-1", 1}, {"B-2", 1}, {"Ä-3", 1}}}, {{{"A-1", 3}, {"A-1_", 1}, {"A-1A", 3}}},
        {{{"A-1", 4}, {"B-2", 4}, {"C-3", 4}}}, {{{"a-1", 4}, {"b_2", 4}, {"ü-3", 4}}},
    };
    table(QStringLiteral("Kosten.db"))->Open(); // made in the storage
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "dbe.sqlite").string().c_str(), &db), SQLITE_OK);
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        std::string sql = "DELETE FROM kosten;";
        QStringList expected;
        for (const auto &[vehicle, rows] : cases[i].vehicles)
            for (int d = 1; d <= rows; ++d) {
                sql += "INSERT INTO kosten (KfzNr, Datum) VALUES ('" + std::string(vehicle) + "', " +
                       std::to_string(45000 + d) + ");";
                expected << u(vehicle);
            }
        char *error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
        std::stable_sort(expected.begin(), expected.end(),
                         [](const QString &a, const QString &b) { return detail::compareText(a, b) < 0; });
        // A workstation started afterwards: it learns the numbers from the storage.
        dbe::TSession later(QString::fromStdString((dir / "dbe.cfg").string()));
        later.AddStandardAlias(QStringLiteral("Daten"), QString::fromStdString(dir.str()));
        dbe::TTable costs(&later);
        costs.SetDatabaseName(QStringLiteral("Daten"));
        costs.SetTableName(QStringLiteral("Kosten.db"));
        costs.SetIndexFieldNames(QStringLiteral("KfzNr;Datum"));
        costs.Open();
        EXPECT_EQ(column(costs, QStringLiteral("KfzNr")), expected);
        QStringList back;
        for (costs.Last(); !costs.Bof(); costs.Prior())
            back.prepend(costs.FieldByName(QStringLiteral("KfzNr"))->AsString());
        EXPECT_EQ(back, expected);
    }
    sqlite3_close(db);
}

// A vehicle's rows ordered by a text after the vehicle number: what the order compares as stored is
// learnt from that vehicle's rows alone, so moving between a vehicle whose texts are all capitals and
// one with other spellings, and another program writing a text in another spelling to the first,
// keeps the German order each time.
TEST_F(DbeFixture, EachVehiclesTextsDecideHowItsRowsAreOrdered)
{
    auto costs = table(QStringLiteral("Kosten.db"));
    costs->SetIndexFieldNames(QStringLiteral("KfzNr;Art"));
    costs->Open();
    const QStringList capitals = {u("X9"), u("B1"), u("M5"), u("A7"), u("Z2")};
    const QStringList mixed = {u("b1"), u("Ä3"), u("B2"), u("a4"), u("Z0")};
    for (const auto &[vehicle, kinds] : {std::pair(u("A-1"), capitals), std::pair(u("B-2"), mixed)})
        for (const QString &kind : kinds) {
            costs->Append();
            costs->FieldByName(QStringLiteral("KfzNr"))->SetAsString(vehicle);
            costs->FieldByName(QStringLiteral("Art"))->SetAsString(kind);
            costs->Post();
        }
    const auto german = [](QStringList texts) {
        std::sort(texts.begin(), texts.end(),
                  [](const QString &a, const QString &b) { return detail::compareText(a, b) < 0; });
        return texts;
    };
    auto kindsOf = [&](const QString &vehicle) {
        costs->SetRange({vehicle}, {vehicle});
        QStringList back;
        for (costs->Last(); !costs->Bof(); costs->Prior())
            back.prepend(costs->FieldByName(QStringLiteral("Art"))->AsString());
        const QStringList forward = column(*costs, QStringLiteral("Art"));
        EXPECT_EQ(back, forward);
        return forward;
    };
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(kindsOf(u("A-1")), german(capitals));
        EXPECT_EQ(kindsOf(u("B-2")), german(mixed));
    }
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "dbe.sqlite").string().c_str(), &db), SQLITE_OK);
    char *error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, "INSERT INTO kosten (KfzNr, Art) VALUES ('A-1', 'm6'), ('A-1', 'a8')", nullptr,
                           nullptr, &error),
              SQLITE_OK)
        << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
    costs->Refresh();
    EXPECT_EQ(kindsOf(u("A-1")), german(capitals + QStringList{u("m6"), u("a8")}));
    EXPECT_EQ(kindsOf(u("B-2")), german(mixed));
}

// Many vehicles' rows ordered by a text after the vehicle number (and the day), every vehicle's
// texts of one spelling: each vehicle's kinds as the view reads them, in German order per day.
class VehicleKindsTest : public DbeFixture {
protected:
    static constexpr int kVehicles = 200;

    void write(const QString &index, const QStringList &kinds, int days)
    {
        costs = table(QStringLiteral("Kosten.db"));
        costs->SetIndexFieldNames(index);
        costs->Open();
        TTransaction tx(*session, QStringLiteral("Daten"));
        for (int v = 0; v < kVehicles; ++v)
            for (int d = 1; d <= days; ++d)
                for (const QString &kind : kinds) {
                    costs->Append();
                    costs->FieldByName(QStringLiteral("KfzNr"))->SetAsString(vehicle(v));
                    costs->FieldByName(QStringLiteral("Datum"))->SetAsDateTime(base::encodeDate(2024, 3, d));
                    costs->FieldByName(QStringLiteral("Art"))->SetAsString(kind);
                    costs->Post();
                }
        tx.Commit();
    }
    static QString vehicle(int v) { return QStringLiteral("V-%1").arg(v, 3, 10, QLatin1Char('0')); }
    // The kinds of each day in German order, day after day.
    static QStringList german(QStringList kinds, int days = 1)
    {
        std::sort(kinds.begin(), kinds.end(),
                  [](const QString &a, const QString &b) { return detail::compareText(a, b) < 0; });
        QStringList out;
        for (int d = 0; d < days; ++d)
            out += kinds;
        return out;
    }
    QStringList kindsOf(int v)
    {
        costs->SetRange({vehicle(v)}, {vehicle(v)});
        return column(*costs, QStringLiteral("Art"));
    }
    // Runs since the last call of the statements that read one vehicle's kinds to see how they compare.
    long long rangeTextReads()
    {
        sqlite3 *db = session->databaseFor(QStringLiteral("Daten")).handle();
        long long n = 0;
        for (sqlite3_stmt *s = sqlite3_next_stmt(db, nullptr); s; s = sqlite3_next_stmt(db, s))
            if (const QByteArray sql(sqlite3_sql(s));
                sql.startsWith("SELECT \"Art\" FROM") && sql.contains("\"KfzNr\" ="))
                n += sqlite3_stmt_status(s, SQLITE_STMTSTATUS_RUN, 1);
        return n;
    }

    std::unique_ptr<TTable> costs;
};

// Once the kinds of a share of the vehicles were read, a column whose every text is capitals is
// known whole: the other vehicles' kinds are not read to order them. A column of mixed spellings
// (month names) is read per vehicle as before. Either way each vehicle reads in German order.
TEST_F(VehicleKindsTest, AColumnKnownWholeIsNotReadPerVehicle)
{
    struct Case {
        QStringList kinds;
        bool knownWhole;
    };
    for (const Case &c : {Case{{u("X9"), u("B1"), u("M5"), u("A7"), u("Z2"), u("B10")}, true},
                          Case{{u("Mai"), u("Juni"), u("März"), u("Jan"), u("Okt"), u("Apr")}, false}}) {
        SCOPED_TRACE(c.kinds.join(QLatin1Char(' ')).toStdString());
        write(QStringLiteral("KfzNr;Art"), c.kinds, 1);
        rangeTextReads();
        for (int round = 0; round < 2; ++round)
            for (int v = 0; v < kVehicles; ++v)
                ASSERT_EQ(kindsOf(v), german(c.kinds)) << v;
        // Each vehicle's view reads its kinds before and after it is read on past its first page.
        if (c.knownWhole)
            EXPECT_LT(rangeTextReads(), kVehicles / 4);
        else
            EXPECT_GE(rangeTextReads(), 2 * kVehicles);
        costs->Close();
        session->databaseFor(QStringLiteral("Daten")).exec(QStringLiteral("DELETE FROM kosten"));
    }
}

// Another program writes a lower-case and an umlaut kind to one vehicle after the column was known
// to hold capitals only: that vehicle's next read puts them in their German place. The kind after
// the day is no column whose out-of-place rows the reads themselves watch for.
TEST_F(VehicleKindsTest, AnotherProgramsTextsEndWhatWasKnownOfTheWholeColumn)
{
    const QStringList capitals = {u("X9"), u("B1"), u("M5"), u("A7"), u("Z2")};
    const int days = 4; // more rows than a first page: the kinds are read for the order too
    write(QStringLiteral("KfzNr;Datum;Art"), capitals, days);
    rangeTextReads();
    for (int v = 0; v < kVehicles; ++v)
        ASSERT_EQ(kindsOf(v), german(capitals, days)) << v;
    ASSERT_LT(rangeTextReads(), kVehicles / 4);
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "dbe.sqlite").string().c_str(), &db), SQLITE_OK);
    const QByteArray sql =
        QStringLiteral(
            "INSERT INTO kosten (KfzNr, Datum, Art) VALUES ('V-150', %1, 'm6'), ('V-150', %1, 'äb')")
            .arg(base::encodeDate(2024, 3, 2))
            .toUtf8();
    char *error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.constData(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
    costs->Refresh();
    EXPECT_EQ(kindsOf(150), german(capitals) + german(capitals + QStringList{u("m6"), u("äb")}) +
                                german(capitals, days - 2));
    EXPECT_EQ(kindsOf(149), german(capitals, days));
}

// A vehicle's first row, as a master's move reads it (its day's kinds are not read): once the kind
// column is known whole to hold capitals only, the index's first row is the German first, read
// alone. The first-row reads that had to step through each day's run count towards reading the
// column whole, as reads of whole vehicles do. A kind written afterwards, by this connection or
// another program, still takes its German place at the next read.
TEST_F(VehicleKindsTest, AVehiclesFirstRowIsReadAloneOnceItsKindsAreKnownPlain)
{
    const QStringList names = {u("S5"), u("P1"), u("Z2"), u("X9")};
    write(QStringLiteral("KfzNr;Datum;Art"), names, 2);
    sqlite3 *db = session->databaseFor(QStringLiteral("Daten")).handle();
    long long rows = 0; // rows the ordered reads handed out
    const auto traced = [](unsigned, void *n, void *statement, void *) {
        if (QByteArray(sqlite3_sql(static_cast<sqlite3_stmt *>(statement))).contains("ORDER BY"))
            ++*static_cast<long long *>(n);
        return 0;
    };
    sqlite3_trace_v2(db, SQLITE_TRACE_ROW, traced, &rows);
    const auto firstKind = [&](int v) {
        costs->SetRange({vehicle(v)}, {vehicle(v)});
        return costs->FieldByName(QStringLiteral("Art"))->AsString();
    };
    std::vector<long long> perRound;
    for (int round = 0; round < 3; ++round) {
        rows = 0;
        for (int v = 0; v < kVehicles; ++v)
            ASSERT_EQ(firstKind(v), u("P1")) << round << ' ' << v;
        perRound.push_back(rows);
    }
    // The first round steps through each day's run until the column is read whole.
    EXPECT_GT(perRound[0], kVehicles);
    EXPECT_EQ(perRound[1], kVehicles);
    EXPECT_EQ(perRound[2], kVehicles);

    // A kind this connection writes, and one another program writes, take their German places.
    auto writer = table(QStringLiteral("Kosten.db"));
    writer->Open();
    writer->Append();
    writer->FieldByName(QStringLiteral("KfzNr"))->SetAsString(vehicle(120));
    writer->FieldByName(QStringLiteral("Datum"))->SetAsDateTime(base::encodeDate(2024, 3, 1));
    writer->FieldByName(QStringLiteral("Art"))->SetAsString(u("äb"));
    writer->Post();
    EXPECT_EQ(firstKind(120), u("äb"));
    EXPECT_EQ(firstKind(119), u("P1"));
    sqlite3 *other = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "dbe.sqlite").string().c_str(), &other), SQLITE_OK);
    const QByteArray sql = QStringLiteral("INSERT INTO kosten (KfzNr, Datum, Art) VALUES ('V-150', %1, 'Öl')")
                               .arg(base::encodeDate(2024, 3, 1))
                               .toUtf8();
    EXPECT_EQ(sqlite3_exec(other, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    EXPECT_EQ(firstKind(150), u("Öl"));
    EXPECT_EQ(firstKind(149), u("P1"));
    EXPECT_EQ(kindsOf(150), german(names + QStringList{u("Öl")}) + german(names));
    sqlite3_trace_v2(db, 0, nullptr, nullptr);
}

// A vehicle's first row read alone (by its range, by a master's move, by a key search) is followed
// in the index only to see where its day's run ends. Every field shown is the row's own, whether
// the run's German first is the index's first row or another, and the rows read after it (a walk
// on, the next vehicle) are read whole.
TEST_F(VehicleKindsTest, AFirstRowReadAloneShowsEveryFieldOfItsOwnRow)
{
    const std::vector<QStringList> firstDays = {
        {u("P1"), u("Öl")}, {u("A1"), u("B2")}, {u("X9")}, {u("b1"), u("B2"), u("a4"), u("Ä3")}};
    costs = table(QStringLiteral("Kosten.db"));
    costs->SetIndexFieldNames(QStringLiteral("KfzNr;Datum;Art"));
    costs->Open();
    auto master = table(QStringLiteral("Kfz.db"));
    master->Open();
    // Per vehicle its kinds and amounts as the walk meets them: the first day's in German order,
    // then one row of the next day.
    std::vector<QStringList> expected;
    for (int v = 0; v < static_cast<int>(firstDays.size()); ++v) {
        addVehicles(*master, {{vehicle(v), QString()}});
        QStringList rows;
        const auto add = [&](int day, const QString &kind, int amount) {
            costs->Append();
            costs->FieldByName(QStringLiteral("KfzNr"))->SetAsString(vehicle(v));
            costs->FieldByName(QStringLiteral("Datum"))->SetAsDateTime(base::encodeDate(2024, 3, day));
            costs->FieldByName(QStringLiteral("Art"))->SetAsString(kind);
            costs->FieldByName(QStringLiteral("Betrag"))->SetAsFloat(amount);
            costs->Post();
        };
        for (const QString &kind : firstDays[v])
            add(1, kind, 100 * v + static_cast<int>(kind.at(0).unicode()));
        add(2, u("Z9"), 100 * v + 99);
        for (const QString &kind : german(firstDays[v]))
            rows << kind + QLatin1Char('=') +
                        QString::number(100 * v + static_cast<int>(kind.at(0).unicode()));
        rows << u("Z9=") + QString::number(100 * v + 99);
        expected.push_back(rows);
    }
    const auto shown = [](TDataSet &t) {
        return t.FieldByName(QStringLiteral("Art"))->AsString() + QLatin1Char('=') +
               QString::number(t.FieldByName(QStringLiteral("Betrag"))->AsFloat());
    };
    const auto walk = [&](TDataSet &t) {
        QStringList out;
        for (t.First(); !t.Eof(); t.Next())
            out << shown(t);
        return out;
    };
    auto found = table(QStringLiteral("Kosten.db"));
    found->SetIndexFieldNames(QStringLiteral("KfzNr;Datum;Art"));
    found->Open();
    for (int round = 0; round < 2; ++round)
        for (int v = 0; v < static_cast<int>(firstDays.size()); ++v) {
            SCOPED_TRACE(testing::Message() << "round " << round << ", vehicle " << v);
            costs->SetRange({vehicle(v)}, {vehicle(v)});
            EXPECT_EQ(shown(*costs), expected[v].front());
            ASSERT_TRUE(found->FindKey({vehicle(v), base::encodeDate(2024, 3, 1)}));
            EXPECT_EQ(shown(*found), expected[v].front());
            EXPECT_EQ(walk(*costs), expected[v]);
        }
    costs->CancelRange();
    TDataSource source(master.get());
    costs->SetMasterSource(&source);
    costs->SetMasterFields(QStringLiteral("KfzNr"));
    int v = 0;
    for (master->First(); !master->Eof(); master->Next(), ++v) {
        SCOPED_TRACE(testing::Message() << "master on vehicle " << v);
        EXPECT_EQ(shown(*costs), expected[v].front());
    }
    EXPECT_EQ(v, static_cast<int>(firstDays.size()));
    EXPECT_EQ(walk(*costs), expected.back());
    costs->SetMasterSource(nullptr);
}

// Texts another program wrote in bytes that are not UTF-8 (or with a leading U+FEFF): each row is
// read exactly once whichever row ends a page, forwards and backwards, in either index.
TEST_F(DbeFixture, TextsAnotherProgramWroteInOtherBytesWalkEachRowOnce)
{
    auto t = table(QStringLiteral("Kfz.db"));
    t->Open();
    t->SetIndexName(QStringLiteral("ByInfo")); // makes the layer's indexes
    t->Close();
    const std::vector<std::string> odd = {
        "M\xFCller",
        "M\xC3\xBCller", // Latin-1 and UTF-8
        "A",
        "\xC1\x81", // and an overlong A
        "Stra\xC3",
        "Stra\xE2\x82", // truncated at the end
        "Kr\xC3ger",
        "\xED\xA0\x80X", // truncated inside, a surrogate
        "\xEF\xBB\xBF"
        "Berg",
        "Berg", // with and without a byte-order mark
        "\xFF\xFE",
        "Z\xF4\x90\x80\x80", // no UTF-8 at all, beyond U+10FFFF
    };
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "dbe.sqlite").string().c_str(), &db), SQLITE_OK);
    sqlite3_stmt *s = nullptr;
    ASSERT_EQ(
        sqlite3_prepare_v2(db, "INSERT INTO kfz (KfzNr, Info, Km) VALUES (?1, ?1, ?2)", -1, &s, nullptr),
        SQLITE_OK);
    int rows = 0;
    auto insert = [&](const std::string &text) {
        sqlite3_bind_text(s, 1, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(s, 2, rows++);
        EXPECT_EQ(sqlite3_step(s), SQLITE_DONE) << text;
        sqlite3_reset(s);
    };
    for (const std::string &text : odd)
        insert(text);
    for (const char letter : std::string("ABKMSZ"))
        for (int i = 0; i < 5; ++i)
            insert(std::string(1, letter) + char('0' + i));
    sqlite3_finalize(s);
    sqlite3_close(db);

    t->Open();
    const auto km = [&] { return t->FieldByName(QStringLiteral("Km"))->AsInteger(); };
    for (const char *index : {"", "ByInfo"}) {
        SCOPED_TRACE(index);
        t->SetIndexName(QString::fromLatin1(index));
        std::vector<int> all;
        QStringList shown;
        for (t->First(); !t->Eof(); t->Next()) {
            all.push_back(km());
            shown << t->FieldByName(QStringLiteral("KfzNr"))->AsString();
        }
        ASSERT_EQ(static_cast<int>(all.size()), rows);
        std::vector<int> sorted = all;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
        // Read as the collation reads them: a Latin-1 byte as its letter, the mark kept.
        EXPECT_EQ(shown.count(u("Müller")), 2);
        EXPECT_EQ(shown.count(u("\uFEFFBerg")), 1);
        EXPECT_TRUE(shown.contains(u("\u00C1\u0081")));
        // From every row on, both ways: whichever row ends a page.
        for (int start = 1; start <= rows; ++start) {
            std::vector<int> forward, backward;
            t->SetRecNo(start);
            for (; !t->Eof(); t->Next())
                forward.push_back(km());
            t->SetRecNo(start);
            for (; !t->Bof(); t->Prior())
                backward.insert(backward.begin(), km());
            EXPECT_EQ(forward, std::vector<int>(all.begin() + start - 1, all.end())) << start;
            EXPECT_EQ(backward, std::vector<int>(all.begin(), all.begin() + start)) << start;
        }
        std::vector<int> back;
        for (t->Last(); !t->Bof(); t->Prior())
            back.insert(back.begin(), km());
        EXPECT_EQ(back, all);
    }
}

// A row another program wrote in Latin-1 beside the same name in UTF-8: editing another field keeps
// its bytes (no key violation against the other), changing the text writes UTF-8.
TEST_F(DbeFixture, EditingARowKeepsTheBytesAnotherProgramWroteUnlessTheTextChanges)
{
    auto t = table(QStringLiteral("Kfz.db"));
    t->Open();
    addVehicles(*t, {{u("Müller"), u("utf-8")}});
    t->Close();
    const auto storedNumbers = [&] {
        sqlite3 *db = nullptr;
        EXPECT_EQ(sqlite3_open((dir / "dbe.sqlite").string().c_str(), &db), SQLITE_OK);
        sqlite3_stmt *s = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT KfzNr FROM kfz ORDER BY KfzNr", -1, &s, nullptr), SQLITE_OK);
        std::vector<std::string> out;
        while (sqlite3_step(s) == SQLITE_ROW)
            out.emplace_back(reinterpret_cast<const char *>(sqlite3_column_text(s, 0)),
                             sqlite3_column_bytes(s, 0));
        sqlite3_finalize(s);
        sqlite3_close(db);
        return out;
    };
    {
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open((dir / "dbe.sqlite").string().c_str(), &db), SQLITE_OK);
        EXPECT_EQ(
            sqlite3_exec(db, "INSERT INTO kfz (KfzNr, Info) VALUES (CAST(X'4DFC6C6C6572' AS TEXT), 'latin')",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
        sqlite3_close(db);
    }
    t->Open();
    ASSERT_TRUE(t->Locate(QStringLiteral("Info"), QVariant(u("latin"))));
    EXPECT_EQ(t->FieldByName(QStringLiteral("KfzNr"))->AsString(), u("Müller"));
    t->Edit();
    t->FieldByName(QStringLiteral("Info"))->SetAsString(u("geändert"));
    EXPECT_NO_THROW(t->Post());
    t->Close();
    EXPECT_EQ(storedNumbers(), (std::vector<std::string>{"M\xC3\xBCller", "M\xFCller"}));

    t->Open();
    ASSERT_TRUE(t->Locate(QStringLiteral("Info"), QVariant(u("geändert"))));
    t->Edit();
    t->FieldByName(QStringLiteral("KfzNr"))->SetAsString(u("Möller"));
    t->Post();
    t->Close();
    EXPECT_EQ(storedNumbers(), (std::vector<std::string>{"M\xC3\xB6ller", "M\xC3\xBCller"}));
}
