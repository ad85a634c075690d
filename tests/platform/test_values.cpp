/*
 * Checks the value helpers against fixed expected results: tolerant number reading, integer
 * conversions with half-to-even rounding and range checks, text conversions, single and double
 * display text, BGR colour numbers, and twip and date conversions. Conversion failures are thrown
 * as VbError, and its Number tells an overflow (6, "Overflow") from text that is no number (13).
 */
#include "platform/Values.h"

#include <gtest/gtest.h>
#include <cmath>
#include <limits>

// Val reads as far as the text still forms a number. Spaces inside it are skipped ("1 2 3" gives
// 123), 'd' works like 'e' as the exponent letter, an exponent with no digits is dropped ("3e+"
// gives 3), and a comma ends the number ("1,5" gives 1). Empty or non-numeric text gives 0.
TEST(Val, TakesTheLeadingNumberAndStopsAtTheFirstOtherCharacter) {
    struct Case { const char* text; double expected; } cases[] = {
        {" 12.5abc", 12.5}, {"", 0}, {"abc", 0}, {"-3.25", -3.25}, {"+7", 7},
        {".5", 0.5}, {"-.5", -0.5}, {"1.2.3", 1.2}, {"1 2 3", 123}, {"\t 42\n", 42},
        {"1e3", 1000}, {"2.5E-2x", 0.025}, {"1d2", 100}, {"3e", 3}, {"3e+", 3},
        {"-", 0}, {".", 0}, {"0012", 12}, {"150mA", 150}, {"1,5", 1},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(Val(QString::fromUtf8(c.text)), c.expected) << '"' << c.text << '"';
}

// Halves go to the even neighbour (2.5 gives 2, 3.5 gives 4, -2.5 gives -2), and CInt and CLng
// must agree on every case.
TEST(Conversions, IntegerConversionsRoundHalfToEven) {
    struct Case { double v; int expected; } cases[] = {
        {2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {0.5, 0}, {1.5, 2}, {2.4999, 2}, {2.5001, 3}, {-0.4, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CInt(c.v), c.expected) << c.v;
        EXPECT_EQ(CLng(c.v), c.expected) << c.v;
    }
    EXPECT_EQ(CByte(254.5), 254);
    EXPECT_EQ(CByte(255.4), 255);
    // -0.5 rounds to -0, which equals 0, so the range check passes even though the input is
    // negative.
    EXPECT_EQ(CByte(-0.5), 0) << "-0.5 rounds to 0, which fits";
    EXPECT_EQ(CInt(32767.4), 32767);
    EXPECT_EQ(CInt(-32768.5), -32768);
    EXPECT_EQ(CLng(2147483647.0), 2147483647);
}

// The range is checked after rounding: 255.5 rounds to 256 and -0.6 rounds to -1, so both
// overflow, while 255.4 passes. NaN overflows as well, and 1e39 is beyond the largest float.
TEST(Conversions, OutOfRangeFailsWithOverflow) {
    const double tooBigForByte[] = {256, 255.5, -0.6, -1};
    for (double v : tooBigForByte) {
        try {
            CByte(v);
            ADD_FAILURE() << "CByte(" << v << ") did not fail";
        } catch (const VbError& e) {
            EXPECT_EQ(e.Number, 6) << v;
            EXPECT_STREQ(e.what(), "Overflow");
        }
    }
    EXPECT_THROW(CInt(32767.5), VbError);
    EXPECT_THROW(CInt(-32769), VbError);
    EXPECT_THROW(CLng(2147483647.5), VbError);
    EXPECT_THROW(CInt(std::nan("")), VbError);
    EXPECT_THROW(CSng(1e39), VbError);
    EXPECT_FLOAT_EQ(CSng(0.1), 0.1f);
}

// The whole text must be a number, though surrounding spaces are allowed; it is then rounded as
// CInt rounds, so "2.5" gives 2. Text that parses but is too large ("300" for a byte) overflows
// with 6, not 13.
TEST(Conversions, TextConversionsRefuseTextThatIsNoNumber) {
    EXPECT_EQ(CIntText(" 12 "), 12);
    EXPECT_EQ(CIntText("2.5"), 2);
    EXPECT_EQ(CIntText("-1e2"), -100);
    EXPECT_FLOAT_EQ(CSngText("0.25"), 0.25f);
    for (const char* bad : {"", "abc", "12abc", "1.2.3", "--1", "  "}) {
        try {
            CIntText(QString::fromUtf8(bad));
            ADD_FAILURE() << "CIntText(\"" << bad << "\") did not fail";
        } catch (const VbError& e) {
            EXPECT_EQ(e.Number, 13) << bad;
        }
    }
    try {
        CByteText("300");
        ADD_FAILURE() << "no overflow";
    } catch (const VbError& e) {
        EXPECT_EQ(e.Number, 6);
    }
    EXPECT_TRUE(IsNumeric(" 3.5 "));
    EXPECT_FALSE(IsNumeric("3.5kg"));
    EXPECT_FALSE(IsNumeric(""));
}

// SingleText keeps at most seven significant digits, so 1234567.8 becomes 1234568, and it switches
// to exponent form at 1e7 and at 0.00001. StrSingle adds a leading space to values that are not
// negative and drops the zero before the point.
TEST(SingleText, ShowsTheShortestTextOfASingleWithSevenDigits) {
    struct Case { float v; const char* cstr; const char* str; } cases[] = {
        {10.0f + 1.5f, "11.5", " 11.5"},
        {1.5f, "1.5", " 1.5"},
        {8.0f, "8", " 8"},
        {0.5f, "0.5", " .5"},
        {-0.25f, "-0.25", "-.25"},
        {0.0f, "0", " 0"},
        {0.1f, "0.1", " .1"},
        {1.0f / 3.0f, "0.3333333", " .3333333"},
        {123456.7f, "123456.7", " 123456.7"},
        {1234567.8f, "1234568", " 1234568"},
        {1e7f, "1E+07", " 1E+07"},
        {12345678.0f, "1.234568E+07", " 1.234568E+07"},
        {0.0001f, "0.0001", " .0001"},
        {0.00001f, "1E-05", " 1E-05"},
        {-1234.5f, "-1234.5", "-1234.5"},
        {200.3f, "200.3", " 200.3"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SingleText(c.v), QString::fromUtf8(c.cstr)) << c.cstr;
        EXPECT_EQ(StrSingle(c.v), QString::fromUtf8(c.str)) << c.cstr;
    }
    // a Double keeps 15 digits
    EXPECT_EQ(DoubleText(0.1 + 0.2), QStringLiteral("0.3"));
    // The float error of 0.1f shows up once the value is widened and printed with 15 digits.
    EXPECT_EQ(DoubleText(double(0.1f)), QStringLiteral("0.100000001490116"));
}

TEST(Colours, BgrNumbersMatchTheOriginal) {
    // Red is in the low byte: RGB(0x12, 0x34, 0x56) gives 0x563412.
    EXPECT_EQ(RGB(255, 0, 0), 0x0000FF);
    EXPECT_EQ(RGB(0, 0, 255), 0xFF0000);
    EXPECT_EQ(RGB(0x12, 0x34, 0x56), 0x563412);
    const QColor c = BgrColor(0xFFFF00);   // &HFFFF00: cyan
    EXPECT_EQ(c, QColor(0, 255, 255));
    EXPECT_EQ(ToBgr(c), 0xFFFF00);
    EXPECT_EQ(ToBgr(BgrColor(0x80FF)), 0x80FF);
}

TEST(TwipsAndDates, ConvertAsTheOriginalScreen) {
    // 15 twips make one pixel: 1500 gives 100, and 22 (about 1.47 pixels) gives 1.
    EXPECT_EQ(TwipsToPixels(1500), 100);
    EXPECT_EQ(TwipsToPixels(0), 0);
    EXPECT_EQ(TwipsToPixels(22), 1);
    EXPECT_EQ(PixelsToTwips(100), 1500);
    EXPECT_EQ(ShortDate(QDate(2026, 3, 5)), QStringLiteral("2026-03-05"));
    EXPECT_EQ(TimeText(QTime(7, 5, 9)), QStringLiteral("07:05:09"));
}
