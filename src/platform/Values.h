#pragma once
// Value conversions and texts as the forms expect them: VB-like number
// conversions, Format patterns, the text of a Single, dates, colours, twips.
// The decimal point is always "." whatever the locale.
#include <QColor>
#include <QDate>
#include <QString>
#include <cstdint>
#include <stdexcept>

// A run-time error with the number the original runtime gave it:
// 6 "Overflow", 13 "Type mismatch", 94 "Invalid use of Null",
// 32755 "Cancel was selected" (common dialog with CancelError), and the
// printer's 482 "Printer error" and 20526 "No printer installed".
struct VbError : std::runtime_error {
    int Number;
    VbError(int number, const QString& description = QString());
    static QString DescriptionOf(int number);
};

// Leading-number parse: skips blanks (spaces, tabs, line feeds anywhere in the
// number as VB does), takes sign, digits, one ".", an exponent "E"/"D";
// stops at the first other character. " 12.5abc" -> 12.5, "" -> 0.
double Val(const QString& text);

// Conversions with banker's rounding (half to even); throw VbError(6) when
// the rounded value does not fit (NaN also overflows).
int16_t CInt(double v);
int32_t CLng(double v);
uint8_t CByte(double v);
float CSng(double v);          // throws VbError(6) beyond the range of a Single
// Text to number as the implicit conversion does: blank-trimmed numeric text
// only, else VbError(13) "Type mismatch"; then the range check (6).
double CDblText(const QString& text);
int16_t CIntText(const QString& text);
int32_t CLngText(const QString& text);
uint8_t CByteText(const QString& text);
float CSngText(const QString& text);
bool IsNumeric(const QString& text);

// Format(v, pattern) for the number patterns the forms use:
// "0", "0.", "0.0", "0.00", "0.000", "0.0000", "0.000000", "00", "00.000",
// "#0.00", "#.##", "#,##0.00", "0.00E+00", "0.000E-00", "0%", "0.00%" ...
// A "0" placeholder always shows a digit, "#" only a significant one; the
// value is rounded half away from zero on its 15-digit decimal form (a Single
// passes as its double value, as in the original). A negative value that
// rounds to zero keeps its sign ("-0.000"), as the original did. Literal
// characters and "\x" escapes are copied. Sections after ";" give the
// format of negative values and of zero. An empty pattern gives DoubleText.
QString Format(double v, const QString& pattern);
// Format of a text: numeric text is formatted as its number, other text
// comes back unchanged (as the original's Format of a String).
QString FormatText(const QString& text, const QString& pattern);

// Shortest text of a Single as CStr gives it: up to 7 significant digits, no
// trailing zeros, leading zero kept ("0.5", "-0.25", "11.5", "1E+07",
// "1E-05"). StrSingle is Str(): a leading blank for non-negative values and
// no leading zero (" .5", "-.25", " 11.5").
QString SingleText(float v);
QString StrSingle(float v);
// Str() of an integer: " 5", "-5".
QString StrInt(qint64 v);
// Same for a Double: up to 15 significant digits.
QString DoubleText(double v);
QString StrDouble(double v);

// Dates and times: short date "yyyy-MM-dd", long time "HH:mm:ss".
QString ShortDate(const QDate& d);
QString TimeText(const QTime& t);
QString NowDateText();   // today as ShortDate
QString NowTimeText();   // now as TimeText

// Colours given as the original's BGR numbers (&HBBGGRR).
QColor BgrColor(int32_t bgr);
int32_t RGB(int r, int g, int b);
int32_t ToBgr(const QColor& c);
// A few of the system's named colours as BGR numbers.
constexpr int32_t vbBlack = 0x000000;
// The system's window background (&H80000005): drawn in the desktop's
// window colour (white).
constexpr int32_t vbWindowBackground = static_cast<int32_t>(0x80000005u);
constexpr int32_t vbRed = 0x0000FF;
constexpr int32_t vbGreen = 0x00FF00;
constexpr int32_t vbYellow = 0x00FFFF;
constexpr int32_t vbBlue = 0xFF0000;
constexpr int32_t vbMagenta = 0xFF00FF;
constexpr int32_t vbCyan = 0xFFFF00;
constexpr int32_t vbWhite = 0xFFFFFF;

// Twips: 15 to a pixel at 96 dpi.
constexpr int kTwipsPerPixel = 15;
int TwipsToPixels(int twips);
int PixelsToTwips(int px);
