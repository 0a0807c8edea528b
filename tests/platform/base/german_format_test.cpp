/*
 * Tests the German text helpers under two locales: the fixture saves the process locale, switches
 * to the parameter's, and puts the saved one back afterwards, skipping the test where that locale
 * is missing. The checks cover date, time and date-time texts and their parsing, numbers by mask
 * and by fixed decimals, half-away-from-zero rounding, typed numbers in which a dot may only
 * separate thousands, the program's own value texts in which a dot is a decimal point, month names
 * and the true/false words. The same expected texts apply under every locale.
 */
#include <clocale>
#include <locale>
#include <optional>

#include <gtest/gtest.h>

#include "base/DateTime.h"
#include "base/GermanFormat.h"

using namespace base;
namespace de = base::de;

namespace {

// Runs the same checks under the C locale and under a German one (when the
// machine has it), since the texts must not depend on the system locale.
class GermanFormat : public ::testing::TestWithParam<const char *> {
protected:
    void SetUp() override
    {
        // The name is copied into a string because a later setlocale call may overwrite the text
        // the returned pointer refers to.
        saved_ = std::setlocale(LC_ALL, nullptr);
        // saved_ is already set when the test is skipped here, so TearDown still puts the saved
        // locale back.
        if (!std::setlocale(LC_ALL, GetParam()))
            GTEST_SKIP() << "locale " << GetParam() << " not installed";
    }
    void TearDown() override { std::setlocale(LC_ALL, saved_.c_str()); }
    std::string saved_;
};

} // namespace

TEST_P(GermanFormat, DatesAndTimes)
{
    EXPECT_EQ(de::formatDate(encodeDate(2024, 3, 5)), "05.03.2024");
    EXPECT_EQ(de::formatTime(encodeTime(8, 5, 9)), "08:05:09");
    EXPECT_EQ(de::formatDateTime(encodeDateTime(2024, 3, 5, 8, 5, 9)), "05.03.2024 08:05:09");
    // A value with no time fraction prints as the date alone.
    EXPECT_EQ(de::formatDateTime(encodeDate(2024, 3, 5)), "05.03.2024");

    struct Case {
        const char *text;
        // -1e9 marks a text that must be refused, since no case expects that value.
        double expected; // -1e9: refused
    } cases[] = {
        {"05.03.2024", encodeDate(2024, 3, 5)},
        {"5.3.2024", encodeDate(2024, 3, 5)},
        {" 1.2.2005 ", encodeDate(2005, 2, 1)},
        {"31.12.99", encodeDate(1999, 12, 31)},
        {"1.1.24", encodeDate(2024, 1, 1)},
        {"29.02.2023", -1e9},
        {"2024-03-05", -1e9},
        {"", -1e9},
        {"32.1.2024", -1e9},
    };
    for (const auto &c : cases) {
        auto v = de::parseDate(QString::fromUtf8(c.text));
        if (c.expected == -1e9)
            EXPECT_FALSE(v.has_value()) << c.text;
        else
            EXPECT_EQ(v.value_or(-1), c.expected) << c.text;
    }
    EXPECT_EQ(de::parseTime("8:30").value_or(-1), encodeTime(8, 30));
    // 24:00 is refused; time fractions stop short of a whole day.
    EXPECT_FALSE(de::parseTime("24:00").has_value());
    // Noon adds 0.5 to the date's day number.
    EXPECT_EQ(de::parseDateTime("05.03.2024 12:00:00").value_or(-1), encodeDate(2024, 3, 5) + 0.5);
}

TEST_P(GermanFormat, Numbers)
{
    struct Case {
        double value;
        const char *mask;
        const char *text;
    } cases[] = {
        {1234.5, "#####0.00", "1234,50"},
        {0.0, "#####0.00", "0,00"},
        {-3.456, "########0.00", "-3,46"},
        {1234567.891, "#,##0.00", "1.234.567,89"},
        {0.5, "#.##", ",5"},
        {42.0, "0", "42"},
        {-0.001, "0.00", "0,00"},
        // "#" is an optional digit on both sides of the comma, "0" a required one.
        {120000.0, "#,##0.##", "120.000"},
        {9.0, "#,##0.##", "9"},
        {9.5, "#,##0.##", "9,5"},
        {1234.567, "#,##0.##", "1.234,57"},
        {9.0, "0.0#", "9,0"},
        {9.25, "0.0#", "9,25"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(de::formatMask(c.value, c.mask), QString::fromUtf8(c.text)) << c.mask;

    // Halves are rounded away from zero, as German commercial rounding does,
    // also where the value is stored a hair below the half (1,005).
    const struct {
        // 1.005 is stored just below the half yet rounds up to 1,01, while 1.0049 stays at 1,00.
        double value;
        int decimals;
        const char *text;
    } halves[] = {
        {1622.5, 0, "1623"}, {2.5, 0, "3"},        {-2.5, 0, "-3"},
        {0.125, 2, "0,13"},  {-0.125, 2, "-0,13"}, {1.005, 2, "1,01"},
        {40.25, 1, "40,3"},  {1.0049, 2, "1,00"},  {1234567.885, 2, "1234567,89"},
    };
    for (const auto &h : halves)
        EXPECT_EQ(de::formatFixed(h.value, h.decimals), QString::fromUtf8(h.text)) << h.value;
    EXPECT_EQ(de::formatMask(1622.5, "#,##0"), "1.623");
    // A value exact at the decimals shown keeps its last digit at any size, and
    // one just below the half stays below it.
    const struct {
        // 4503599627370495 is 2^52-1 and still prints with its last digit, and 3e14+0.25 stays
        // below the half and prints without rounding up.
        double value;
        int decimals;
        const char *text;
    } exact[] = {
        {5e12, 2, "5000000000000,00"},
        {3e14, 0, "300000000000000"},
        {-3e14, 0, "-300000000000000"},
        {2.8e12, 2, "2800000000000,00"},
        {9.99e14, 0, "999000000000000"},
        {999999999999.99, 2, "999999999999,99"},
        {4503599627370495.0, 0, "4503599627370495"},
        {12345678.9, 2, "12345678,90"},
        {123456789012.34, 2, "123456789012,34"},
        {3e14 + 0.25, 0, "300000000000000"},
    };
    for (const auto &e : exact)
        EXPECT_EQ(de::formatFixed(e.value, e.decimals), QString::fromUtf8(e.text)) << e.value;

    EXPECT_EQ(de::formatMoney(1500), "1500,00");
    // Km are shown whole, so 1499.6 reads 1500; litres get two decimals.
    EXPECT_EQ(de::formatKm(1499.6), "1500");
    EXPECT_EQ(de::formatLitres(8.333333), "8,33");
    // Whole numbers and the rest, at the edges of the 15 digits shown.
    const struct {
        double value;
        const char *text;
    } general[] = {
        {1.5, "1,5"},
        {2.0, "2"},
        {-42.0, "-42"},
        {-0.0, "-0"},
        {999999999999999.0, "999999999999999"},
        {1e15, "1e+15"},
        {-1e15, "-1e+15"},
        {0.1, "0,1"},
        {123456.75, "123456,75"},
    };
    for (const auto &g : general)
        EXPECT_EQ(de::formatGeneral(g.value), QString::fromUtf8(g.text)) << g.value;
}

// A dot is accepted only between groups of exactly three digits after a non-zero leading group, so
// "1.150" is 1150 while "1.15", "0.150" and "1234.567" are refused. A text with a comma or
// exponent gives a float but no integer, and "99999999999999999999" gives the float 1e20 but no
// 64-bit integer.
TEST_P(GermanFormat, TypedNumbersTakeTheDotAsThousandsSeparatorOnly)
{
    // Text, value as a float, value as an integer; nullopt: refused.
    struct Case {
        const char *text;
        std::optional<double> asFloat;
        std::optional<qint64> asInt;
    };
    const Case cases[] = {
        {"1,5", 1.5, std::nullopt},
        {" -12,25 ", -12.25, std::nullopt},
        {"1.150", 1150, 1150},
        {"112.500", 112500, 112500},
        {"34.500,50", 34500.5, std::nullopt},
        {"-1.000.000", -1000000, -1000000},
        {"+1.000", 1000, 1000},
        {"999.999.999.999", 999999999999.0, 999999999999},
        {"1150", 1150, 1150},
        {" 42 ", 42, 42},
        {"5,", 5, std::nullopt},
        {",5", 0.5, std::nullopt},
        {"1,5e3", 1500, std::nullopt},
        {"1.15", std::nullopt, std::nullopt},
        {"1.5", std::nullopt, std::nullopt},
        {"1.1500", std::nullopt, std::nullopt},
        {"1..150", std::nullopt, std::nullopt},
        {"1.150.", std::nullopt, std::nullopt},
        {".150", std::nullopt, std::nullopt},
        {"0.150", std::nullopt, std::nullopt},
        {"1234.567", std::nullopt, std::nullopt},
        {"1.150,5.0", std::nullopt, std::nullopt},
        {"1,150,5", std::nullopt, std::nullopt},
        {"4,2", 4.2, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {",", std::nullopt, std::nullopt},
        {"-", std::nullopt, std::nullopt},
        {"1,5x", std::nullopt, std::nullopt},
        {"1 150", std::nullopt, std::nullopt},
        {"1e400", std::nullopt, std::nullopt},
        {"99999999999999999999", 1e20, std::nullopt}, // beyond 64 bits
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(de::parseFloat(QString::fromUtf8(c.text)), c.asFloat);
        EXPECT_EQ(de::parseInt(QString::fromUtf8(c.text)), c.asInt);
    }
}

TEST_P(GermanFormat, ValueTextsKeepTheirPointOrComma)
{
    // What the program and its files write: a point is a decimal point where no comma is.
    EXPECT_EQ(de::parseValueFloat("1.5"), 1.5);
    // Here "1.150" is 1.15, unlike parseFloat above, which reads the same text as 1150.
    EXPECT_EQ(de::parseValueFloat("1.150"), 1.15);
    EXPECT_EQ(de::parseValueFloat("1,150"), 1.15);
    EXPECT_EQ(de::parseValueFloat(" -12,25 "), -12.25);
    EXPECT_EQ(de::parseValueFloat("45000"), 45000.0);
    // A text holding both a dot and a comma is refused.
    EXPECT_FALSE(de::parseValueFloat("1.000,5").has_value());
    EXPECT_FALSE(de::parseValueFloat("").has_value());
    EXPECT_FALSE(de::parseValueFloat("1,5x").has_value());
}

TEST_P(GermanFormat, MonthNamesAndLogicalTexts)
{
    EXPECT_EQ(de::monthName(1), "Januar");
    EXPECT_EQ(de::monthName(3), QString::fromUtf8("März"));
    EXPECT_EQ(de::monthName(12), "Dezember");
    // Month numbers outside 1 to 12 give an empty name.
    EXPECT_EQ(de::monthName(13), "");
    EXPECT_EQ(de::monthFromName(QString::fromUtf8("März")), 3);
    // Only the exact name is accepted: "Maerz" is not matched and gives 0.
    EXPECT_EQ(de::monthFromName("Maerz"), 0);
    EXPECT_EQ(de::boolText(true), "Wahr");
    EXPECT_EQ(de::boolText(false), "Falsch");
    EXPECT_EQ(de::parseBool("wahr").value_or(false), true);
    EXPECT_EQ(de::parseBool("Falsch").value_or(true), false);
    EXPECT_FALSE(de::parseBool("vielleicht").has_value());
    // kDayNames is indexed by dayOfWeek minus 1, so Monday, which is 2, reads index 1.
    EXPECT_EQ(de::kDayNames[dayOfWeek(encodeDate(2024, 3, 11)) - 1], "Montag");
}

// The C locale always runs; de_DE.UTF-8 is skipped where the machine lacks it.
INSTANTIATE_TEST_SUITE_P(Locales, GermanFormat, ::testing::Values("C", "de_DE.UTF-8"));
