/*
 * Tests Format and its helpers for number patterns in the style of Format. CheckAll runs a table
 * of value, pattern and expected text, and reports the value and pattern of any case that fails.
 * The cases cover fixed decimals, half-away-from-zero rounding, optional digits, grouping,
 * percent, exponents, literals, sections, a negative zero, independence from the locale,
 * FormatText on strings, and StrInt.
 */
#include "platform/Values.h"

#include <QLocale>
#include <clocale>
#include <gtest/gtest.h>

namespace {
struct FormatCase { double v; const char* pattern; const char* expected; };

void CheckAll(const std::vector<FormatCase>& cases) {
    for (const FormatCase& c : cases)
        EXPECT_EQ(Format(c.v, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.expected))
            << "Format(" << c.v << ", \"" << c.pattern << "\")";
}
}  // namespace

TEST(Format, FixedDecimalPatternsOfTheForms) {
    CheckAll({
        {1234.5678, "0.000", "1234.568"}, {0.5, "0.000", "0.500"}, {-2.25, "0.000", "-2.250"},
        {0, "0.000", "0.000"}, {12.3456, "0.0000", "12.3456"}, {0.0000005, "0.000000", "0.000001"},
        {3.14159, "0.00", "3.14"}, {99.95, "0.0", "100.0"}, {7.5, "0", "8"}, {-7.5, "0", "-8"},
        {0.0001234, "0.00000", "0.00012"}, {5, "00", "05"}, {123, "00", "123"},
        {3.5, "00.000", "03.500"}, {2.5, "0", "3"}, {0.125, "0.00", "0.13"},
        {1e6, "0.000", "1000000.000"},
    });
}

TEST(Format, RoundsTheDecimalValueHalfAwayFromZero) {
    // 1.005 is 1.00499999999999989... as a double; the 15-digit decimal form rounds up
    CheckAll({{1.005, "0.00", "1.01"}, {2.675, "0.00", "2.68"}, {-1.005, "0.00", "-1.01"},
              {0.0005, "0.000", "0.001"}, {9.9995, "0.000", "10.000"}});
    // a Single passes as its double value
    CheckAll({{double(0.1f), "0.000000000", "0.100000001"}, {double(2.0005f), "0.000", "2.000"}});
}

TEST(Format, PatternWithPointOnlyGivesTheWholeNumberAndThePoint) {
    // A pattern ending in a point keeps the point after the rounded whole number.
    CheckAll({{3.7, "0.", "4."}, {0.2, "0.", "0."}, {-3.7, "0.", "-4."}, {12.5, "0.", "13."}});
}

TEST(Format, OptionalDigitsGroupingPercentAndExponent) {
    // "#" drops a leading zero (0.5 gives ".5") and trailing zeros (1 gives "1."). Percent
    // multiplies by 100 first. "E+" always writes the exponent's sign, while "E-" writes only a
    // minus. When 9.999 rounds to a 10.00 mantissa, it is normalized to 1.00E+01.
    CheckAll({
        {0.5, "#.##", ".5"}, {1, "#.##", "1."}, {12.345, "#0.00", "12.35"}, {0.5, "#0.00", "0.50"},
        {1234567.891, "#,##0.00", "1,234,567.89"}, {12, "#,##0", "12"},
        {0.256, "0%", "26%"}, {0.12345, "0.00%", "12.35%"},
        {12345, "0.00E+00", "1.23E+04"}, {0.00012345, "0.00E+00", "1.23E-04"},
        {0.00012345, "0.000E-00", "1.235E-04"}, {12345, "0.00E-00", "1.23E04"},
        {9.999, "0.00E+00", "1.00E+01"}, {0, "0.00E+00", "0.00E+00"},
    });
}

TEST(Format, NegativeValueRoundingToZeroKeepsItsSign) {
    // The minus is kept when the rounded digits are all zero.
    CheckAll({{-0.0001, "0.000", "-0.000"}, {-0.4, "0", "-0"}});
}

TEST(Format, LiteralsSectionsAndEmptyPattern) {
    CheckAll({
        {5, "0\"ml\"", "5ml"}, {5, "\\$0.0", "$5.0"}, {-5, "0.0;(0.0)", "(5.0)"},
        {0, "0.0;-0.0;\"零\"", "零"}, {2.5, "", "2.5"},
    });
}

TEST(Format, DecimalPointIsAlwaysAPointWhateverTheLocale) {
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The comma-decimal locale must really be in force, or the test proves nothing.
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr)
        << "the de_DE.UTF-8 locale is not installed (localedef -i de_DE -f UTF-8 de_DE.UTF-8)";
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    ASSERT_EQ(QLocale().decimalPoint(), QStringLiteral(","));
    EXPECT_EQ(Format(1.5, QStringLiteral("0.000")), QStringLiteral("1.500"));
    EXPECT_EQ(SingleText(1.5f), QStringLiteral("1.5"));
    EXPECT_DOUBLE_EQ(Val(QStringLiteral("1.5")), 1.5);
    // Both the C library and Qt defaults are reset for the tests that follow.
    std::setlocale(LC_ALL, "C");
    QLocale::setDefault(saved);
}

TEST(Format, TextIsFormattedWhenItIsANumberAndKeptOtherwise) {
    EXPECT_EQ(FormatText(QStringLiteral("1.23456"), QStringLiteral("0.000")), QStringLiteral("1.235"));
    // Numeric text is trimmed and formatted. Non-numeric text, and an empty string, come back
    // unchanged.
    EXPECT_EQ(FormatText(QStringLiteral(" 2 "), QStringLiteral("0.00")), QStringLiteral("2.00"));
    EXPECT_EQ(FormatText(QStringLiteral("未测"), QStringLiteral("0.000")), QStringLiteral("未测"));
    EXPECT_EQ(FormatText(QString(), QStringLiteral("0.000")), QString());
    // Non-negative numbers get a leading space where negatives get their minus, so both have the
    // same width.
    EXPECT_EQ(StrInt(5), QStringLiteral(" 5"));
    EXPECT_EQ(StrInt(-5), QStringLiteral("-5"));
}
