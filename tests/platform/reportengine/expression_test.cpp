/*
 * Tests for the report expression language and two field-value helpers. The `eval` helper parses a
 * source string and then either returns "SYNTAX: " plus the parser's message, or evaluates the
 * expression against the context from `context` and returns the result as text. Other tests check
 * which names a parsed expression reports, how a condition behaves as a yes/no test, and that
 * undefined names are reported only when evaluated. The last group checks that `tb::valueNumber`
 * agrees bit for bit with `base::de::parseValueFloat`, and what `tb::translateName` replaces.
 */
#include <cstring>
#include <map>

#include <gtest/gtest.h>

#include "base/GermanFormat.h"
#include "reportengine/expression/Expression.h"
#include "reportengine/model/NameTranslation.h"
#include "reportengine/model/Value.h"

namespace {

// An expected value of "SYNTAX" means only that parsing must fail; the parser's message text is
// not compared.
struct Case {
    const char *source;
    const char *expected;
};

// Every call builds a fresh context over the same fixed name table. Lookup returns nullopt for
// unknown names, and errors are appended only when a list is passed.
tb::EvalContext context(QStringList *errors = nullptr)
{
    // The table is static so the capture-less lookup lambda can reach it. Text values such as
    // "1.234,6" exercise the German number reading inside `Val`.
    static const std::map<QString, tb::Value> names = {
        {QStringLiteral("KfzNr"), tb::Value::ofText(QStringLiteral("HH-AB 1"))},
        {QStringLiteral("Leer"), tb::Value::ofText(QString())},
        {QStringLiteral("Km"), tb::Value::ofText(QStringLiteral("1.234,6"))},
        {QStringLiteral("Menge"), tb::Value::ofNumber(12.5)},
        {QStringLiteral("Datum"), tb::Value::ofDate(45292)}, // 01.01.2024
        {QStringLiteral("Gebucht"), tb::Value::ofText(QStringLiteral("Wahr"))},
        {QStringLiteral("Benzin/Liter"), tb::Value::ofText(QStringLiteral("40"))},
        {QStringLiteral("Null"), tb::Value::null()},
        {QStringLiteral("Termin"), tb::Value::ofText(QStringLiteral("TTblTermineTUEVTermin"))},
    };
    tb::EvalContext c;
    c.page = 3;
    // The fraction 0.75 of a day is what makes Date$(Now(), "hh:mm") give "18:00", while Today()
    // drops it and gives the plain date.
    c.now = 45292.75;
    c.projectFile = QStringLiteral("Touren.lst");
    c.lookup = [](const QString &name) -> std::optional<tb::Value> {
        const auto it = names.find(name);
        if (it == names.end())
            return std::nullopt;
        return it->second;
    };
    // The pointer is captured by value; with a null pointer, errors are silently discarded.
    c.onError = [errors](const QString &e) {
        if (errors)
            errors->append(e);
    };
    return c;
}

QString eval(const char *source, QStringList *errors = nullptr)
{
    QString error;
    const auto e = tb::Expression::parse(QString::fromUtf8(source), &error);
    // The prefix lets the test loop tell a failed parse from a result that merely happens to be
    // empty.
    if (!e)
        return QStringLiteral("SYNTAX: ") + error;
    return e->evaluate(context(errors)).toText();
}

TEST(Expression, EvaluatesTheLanguage)
{
    // Worked cases: "-2 + 10 / 4" is -2 + 2.5 = 0,5, so division binds before addition and the
    // result uses a decimal comma. "Val(Km) + 0.4" is 1234.6 + 0.4 = 1235. Division by zero and
    // unknown names both yield empty text.
    const Case cases[] = {
        {"", ""},
        {"\"Touren  \" + KfzNr", "Touren  HH-AB 1"},
        {"\"a\"\"b\"", "a\"b"},
        {"1 + 2 * 3", "7"},
        {"(1 + 2) * 3", "9"},
        {"-2 + 10 / 4", "0,5"},
        {"7 / 0", ""},
        {"\"1\" + 2", "12"}, // text concatenates
        {"Val(Km) + 0.4", "1235"},
        {"Val(\"12,5 km\")", "12,5"},
        {"Val(\"1.234.567\")", "1234567"},
        {"Val(\"3.5\")", "3,5"},
        {"Val(\"abc\")", "0"},
        {"Menge * 2", "25"},
        {"Str$(Menge, 2)", "12,50"},
        {"Str$(1/3)", "0,333333333333333"},
        {"FStr$(1234567.891, \"#,##0.00\")", "1.234.567,89"},
        {"FStr$(Val(Km), \"#,##0\")", "1.235"},
        {"FStr$(Null, \"#,##0\")", ""},
        {"Date$(Datum)", "01.01.2024"},
        {"Date$(Datum, \"MMMM yyyy\")", "Januar 2024"},
        {"Date$(\"15.03.2024\", \"dd.MM.yy\")", "15.03.24"},
        {"Date$(45292, \"dddd, d. MMMM\")", "Montag, 1. Januar"},
        {"Date$(Now(), \"hh:mm\")", "18:00"},
        {"Date$(Today())", "01.01.2024"},
        {"Date$(Leer)", ""},
        {"If(Gebucht = \"Wahr\", \"gebucht\", \"offen\")", "gebucht"},
        {"If(Empty(Leer), \"leer\", \"voll\")", "leer"},
        {"If(not Empty(KfzNr) and Menge > 10, \"ja\", \"nein\")", "ja"},
        {"If(Menge < 10 or Menge >= 12.5, \"ja\", \"nein\")", "ja"},
        {"If(Menge <> 12.5, \"ja\", \"nein\")", "nein"},
        {"If(Val(Km) <= 1234.6, \"ja\", \"nein\")", "ja"},
        {"Choose(Termin, \"TTblTermineInspektionTermin\", \"Inspektion\", \"TTblTermineTUEVTermin\", \"HU\", "
         "\"?\")",
         "HU"},
        {"Choose(\"x\", \"a\", \"1\", \"sonst\")", "sonst"},
        {"Choose(\"x\", \"a\", \"1\")", ""},
        {"Upper$(\"Straße\") + Lower$(\"ABC\")", "STRASSEabc"},
        {"Trim$(\"  a b  \")", "a b"},
        {"Left$(KfzNr, 2) + Mid$(KfzNr, 4, 2) + Right$(KfzNr, 1)", "HHAB1"},
        {"Mid$(\"abcdef\", 3)", "cdef"},
        {"Len(KfzNr)", "7"},
        {"\"Seite \" + Str$(Page(), 0)", "Seite 3"},
        {"ProjectFile$()", "Touren.lst"},
        {"[Benzin/Liter] * 2", "80"},
        {"Datum + 1", "02.01.2024"},
        {"if(1 = 1, \"klein\", \"\")", "klein"},
        {"Empty(Null)", "Wahr"},
        {"Unbekannt + \"x\"", "x"},
        // syntax errors
        {"1 +", "SYNTAX"},
        {"\"offen", "SYNTAX"},
        {"Foo(1)", "SYNTAX"},
        {"Left$(\"a\")", "SYNTAX"},
        {"(1 + 2", "SYNTAX"},
        {"[Name", "SYNTAX"},
        {"1 2", "SYNTAX"},
        {"a # b", "SYNTAX"},
        {"and", "SYNTAX"},
    };
    // Each case parses afresh; a failure is reported with its source so one bad case does not hide
    // the others.
    for (const auto &c : cases) {
        const QString result = eval(c.source);
        if (QLatin1String(c.expected) == QLatin1String("SYNTAX"))
            EXPECT_TRUE(result.startsWith(QStringLiteral("SYNTAX")))
                << c.source << " -> " << result.toStdString();
        else
            EXPECT_EQ(result.toStdString(), c.expected) << c.source;
    }
}

// "Fehlt" sits in the branch that If does not take, so no error is raised. Evaluated alone, it
// yields empty text and exactly one error naming it.
TEST(Expression, ReportsUndefinedNamesOnlyWhereEvaluated)
{
    QStringList errors;
    EXPECT_EQ(eval("If(1 = 1, KfzNr, Fehlt)", &errors), QStringLiteral("HH-AB 1"));
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(eval("Fehlt", &errors), QString());
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("Fehlt")));
}

TEST(Expression, CollectsReferencedNames)
{
    const auto e =
        tb::Expression::parse(QStringLiteral("If(Empty(KfzNr), [Datum von], KfzNr + Str$(Page(), 0))"));
    ASSERT_TRUE(e);
    // KfzNr occurs twice but is listed once, in order of first appearance. The bracketed name
    // loses its brackets, and the function call Page() contributes no name.
    EXPECT_EQ(e->names(), (QStringList{QStringLiteral("KfzNr"), QStringLiteral("Datum von")}));
}

TEST(Expression, ConditionsHoldWhenEmpty)
{
    const auto c = context();
    // An empty condition holds, and text "Wahr" counts as true.
    EXPECT_TRUE(tb::Expression::parse(QString())->holds(c));
    EXPECT_FALSE(tb::Expression::parse(QStringLiteral("Empty(KfzNr)"))->holds(c));
    EXPECT_TRUE(tb::Expression::parse(QStringLiteral("Gebucht"))->holds(c));
}

} // namespace

namespace {

// A field's number is read as the German reader reads it, whatever way it takes there.
TEST(FieldValues, NumbersReadExactlyAsTheGermanReaderReadsThem)
{
    // The inputs cover signs, both decimal separators, exponents, spaces, empty input, grouping
    // dots, hex, inf/nan, non-ASCII digits and overlong digit runs.
    const char *const texts[] = {
        "0",
        "-12",
        "+7",
        "3,5",
        "3.5",
        "-0,25",
        "5.",
        ".5",
        ",5",
        "-,5",
        "+,5",
        "1e3",
        "1,5E-2",
        " 7",
        "7 ",
        "",
        "-",
        "+",
        ",",
        "1,2,3",
        "1.2,3",
        "1.000",
        "1.000,5",
        "--1",
        "1-",
        "0x10",
        "inf",
        "nan",
        "١٢",
        "12a",
        "00012",
        "-0",
        "123456789012345678901234567890",
        "1234567890123456789012345678901234567890123456789012345678901234567890",
    };
    for (const char *text : texts) {
        const QString t = QString::fromUtf8(text);
        const std::optional<double> expected = base::de::parseValueFloat(t);
        const std::optional<double> read = tb::valueNumber(t);
        // ASSERT stops the loop here, so `read` is never dereferenced when only `expected` has a
        // value.
        ASSERT_EQ(read.has_value(), expected.has_value()) << text;
        if (expected) {
            // Comparing raw bytes also accepts identical NaN patterns, which `==` on doubles would
            // reject.
            EXPECT_EQ(std::memcmp(&*read, &*expected, sizeof(double)), 0) << text; // -0 stays -0
        }
    }
}

TEST(FieldValues, NameTranslationReplacesWhatANameMayNotHold)
{
    // Spaces, slashes and hyphens become underscores. Dots, underscores and non-ASCII letters
    // stay, and an empty name stays empty.
    const struct {
        const char *name, *translated;
    } cases[] = {
        {"Datum von", "Datum_von"},
        {"KfzKW/PS", "KfzKW_PS"},
        {"Größe.in_m2", "Größe.in_m2"},
        {"", ""},
        {"a b/c-d", "a_b_c_d"},
        {"/x", "_x"},
        {"x/", "x_"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(tb::translateName(QString::fromUtf8(c.name)), QString::fromUtf8(c.translated)) << c.name;
}

} // namespace
