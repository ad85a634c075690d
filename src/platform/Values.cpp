/*
 * Implements VB-style number parsing, conversion and text forms, plus date, colour and twip
 * helpers. Val and the text conversions each copy the characters they accept into an ASCII buffer
 * and hand it to ParseDecimal, which uses std::from_chars so the locale never changes the decimal
 * point. Integer conversions round half to even and then check the range, so a failure surfaces as
 * a VbError carrying the runtime's error number. The CStr and Str texts share GeneralText and
 * differ only in StrForm's leading blank and dropped zero.
 */
#include "platform/Values.h"

#include <QDateTime>
#include <QTime>
#include <cfenv>
#include <cfloat>
#include <cmath>
#include <charconv>
#include <limits>

// An empty description takes the standard text for the number, so VbError(6) reads "Overflow".
VbError::VbError(int number, const QString& description)
    : std::runtime_error((description.isEmpty() ? DescriptionOf(number) : description).toStdString()),
      Number(number) {}

QString VbError::DescriptionOf(int number) {
    switch (number) {
    case 5: return QStringLiteral("Invalid procedure call or argument");
    case 6: return QStringLiteral("Overflow");
    case 9: return QStringLiteral("Subscript out of range");
    case 11: return QStringLiteral("Division by zero");
    case 13: return QStringLiteral("Type mismatch");
    case 53: return QStringLiteral("File not found");
    case 75: return QStringLiteral("Path/File access error");
    case 94: return QStringLiteral("Invalid use of Null");
    case 482: return QStringLiteral("Printer error");
    case 20526: return QStringLiteral("No printer installed");
    case 8002: return QStringLiteral("Invalid port number");
    case 8005: return QStringLiteral("Port already open");
    case 32755: return QStringLiteral("Cancel was selected.");
    // Any number without an entry, 0 included, gets the generic text.
    default: return QStringLiteral("Application-defined or object-defined error");
    }
}

// ---------------------------------------------------------------- Val

namespace {
// "[-+]digits[.digits][e[+-]digits]" to a double, whatever the C locale.
double ParseDecimal(const QByteArray& num) {
    const char* b = num.constData();
    const char* e = b + num.size();
    // from_chars rejects a leading plus, so it is stepped over; a minus is left for from_chars to
    // read.
    if (b != e && *b == '+') ++b;
    double v = 0;
    const auto res = std::from_chars(b, e, v);
    // Out of range covers both overflow and underflow, and the exponent's sign tells them apart:
    // "1e-400" gives 0, while "1e400" throws Overflow. A huge mantissa with no exponent, such as
    // 400 digits, has no 'e' and throws.
    if (res.ec == std::errc::result_out_of_range) {
        // overflow is an error; a value too small to hold is 0
        const QByteArray t(b, int(e - b));
        const int ep = t.toLower().indexOf('e');
        if (ep >= 0 && t.mid(ep + 1).toInt() < 0) return 0.0;
        throw VbError(6);
    }
    return v;
}
}  // namespace

double Val(const QString& text) {
    // Blanks, tabs and line feeds are skipped everywhere, as the original did.
    QByteArray num;
    // digits records only mantissa digits, so text such as "e5", with no digit before the letter,
    // gives 0.
    bool digits = false, point = false, expo = false;
    int i = 0;
    const int n = text.size();
    auto isBlank = [](QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; };
    while (i < n && isBlank(text[i])) ++i;
    if (i < n && (text[i] == u'-' || text[i] == u'+')) {
        num.append(char(text[i].unicode()));
        ++i;
    }
    for (; i < n; ++i) {
        const QChar c = text[i];
        // Blanks inside the number are passed over, so "1 2.5" reads as 12.5.
        if (isBlank(c)) continue;
        if (c >= u'0' && c <= u'9') {
            num.append(char(c.unicode()));
            if (!expo) digits = true;
        } else if (c == u'.' && !point && !expo) {
            num.append('.');
            point = true;
        } else if ((c == u'e' || c == u'E' || c == u'd' || c == u'D') && !expo && digits) {
            // only an exponent if a digit follows (after an optional sign)
            int k = i + 1;
            while (k < n && isBlank(text[k])) ++k;
            QChar sign;
            if (k < n && (text[k] == u'+' || text[k] == u'-')) sign = text[k++];
            while (k < n && isBlank(text[k])) ++k;
            // A letter not followed by a digit ends the number at that letter, so "12e" and "12e+"
            // both give 12 and the sign is not taken.
            if (!(k < n && text[k] >= u'0' && text[k] <= u'9')) break;
            // D, the Double exponent letter, is written as 'e' so that from_chars reads it:
            // "1.5D3" becomes "1.5e3", which is 1500.
            num.append('e');
            if (!sign.isNull()) num.append(char(sign.unicode()));
            expo = true;
            // Jumps past the sign and blanks; the loop's ++i then lands on the first exponent
            // digit.
            i = k - 1;
        } else {
            break;
        }
    }
    // Text with no mantissa digit, such as "", "-" or ".", gives 0 without being parsed.
    if (!digits) return 0.0;
    const double v = ParseDecimal(num);
    if (std::isinf(v)) throw VbError(6);
    return v;
}

// ---------------------------------------------------------------- conversions

namespace {
double RoundHalfEven(double v) {
    // nearbyint follows the current rounding mode, so the mode is set to nearest (ties to even)
    // and the caller's mode restored: 2.5 gives 2, 3.5 gives 4.
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(v);
    std::fesetround(saved);
    return r;
}

template <typename T>
T RoundChecked(double v) {
    // NaN fails every comparison below, so it has to be rejected first.
    if (std::isnan(v)) throw VbError(6);
    const double r = RoundHalfEven(v);
    // The check is made on the rounded value: 32767.4 fits an int16_t, while 32767.5 rounds to
    // 32768 and overflows. For uint8_t, -0.4 rounds to -0, which compares equal to 0 and fits.
    if (r < double(std::numeric_limits<T>::min()) || r > double(std::numeric_limits<T>::max())) throw VbError(6);
    return static_cast<T>(r);
}

// Strict numeric text: blanks around, sign, digits with one point, exponent.
bool ParseNumeric(const QString& text, double& out) {
    // Unlike Val, blanks are allowed only around the text, and anything left over makes it
    // non-numeric: "12abc" is false, " 12 " is true.
    const QString t = text.trimmed();
    if (t.isEmpty()) return false;
    int i = 0;
    const int n = t.size();
    QByteArray num;
    if (t[i] == u'+' || t[i] == u'-') num.append(char(t[i++].unicode()));
    bool digits = false, point = false;
    for (; i < n; ++i) {
        const QChar c = t[i];
        // Only ASCII digits count; other Unicode digits that isDigit accepts end the scan.
        if (c.isDigit() && c.unicode() < 128) { num.append(char(c.unicode())); digits = true; }
        else if (c == u'.' && !point) { num.append('.'); point = true; }
        else break;
    }
    if (!digits) return false;
    // Here an exponent letter must be followed by digits, so "1e" is not numeric, whereas Val
    // reads it as 1.
    if (i < n && (t[i] == u'e' || t[i] == u'E' || t[i] == u'd' || t[i] == u'D')) {
        num.append('e');
        ++i;
        if (i < n && (t[i] == u'+' || t[i] == u'-')) num.append(char(t[i++].unicode()));
        bool ed = false;
        for (; i < n && t[i].unicode() < 128 && t[i].isDigit(); ++i) { num.append(char(t[i].unicode())); ed = true; }
        if (!ed) return false;
    }
    if (i != n) return false;
    out = ParseDecimal(num);
    if (std::isinf(out)) throw VbError(6);
    return true;
}
}  // namespace

int16_t CInt(double v) { return RoundChecked<int16_t>(v); }
int32_t CLng(double v) { return RoundChecked<int32_t>(v); }
uint8_t CByte(double v) { return RoundChecked<uint8_t>(v); }

float CSng(double v) {
    if (std::isnan(v)) throw VbError(6);
    // Values just beyond FLT_MAX still round down to it on the cast; only magnitudes of FLT_MAX
    // times (1 + 2^-25) or more are reported as Overflow.
    if (std::fabs(v) > double(FLT_MAX)) {
        // values that round to FLT_MAX still fit
        if (std::fabs(v) >= double(FLT_MAX) * (1.0 + std::ldexp(1.0, -25))) throw VbError(6);
    }
    return static_cast<float>(v);
}

bool IsNumeric(const QString& text) {
    double d;
    // ParseNumeric throws only when well-formed text overflows a double, as "1e999" does; such
    // text still counts as numeric.
    try { return ParseNumeric(text, d); } catch (const VbError&) { return true; }
}

double CDblText(const QString& text) {
    double d;
    // Non-numeric text is a Type mismatch (13) before any range check is made, so "abc" never
    // reports Overflow.
    if (!ParseNumeric(text, d)) throw VbError(13);
    return d;
}
int16_t CIntText(const QString& text) { return CInt(CDblText(text)); }
int32_t CLngText(const QString& text) { return CLng(CDblText(text)); }
uint8_t CByteText(const QString& text) { return CByte(CDblText(text)); }
float CSngText(const QString& text) { return CSng(CDblText(text)); }

// ---------------------------------------------------------------- general texts

namespace {
// %.<digits>G, then the exponent as the original wrote it ("1E+07", "1E-05").
QString GeneralText(double v, int digits) {
    // Zero, -0 included, is written as "0" with no sign.
    if (v == 0.0) return QStringLiteral("0");
    char buf[64];
    // to_chars with a precision behaves like %g: trailing zeros are dropped, and the scientific
    // form is used only when the exponent is below -4 or at least the precision. For example, 1e7
    // with 7 digits gives "1e+07", which is upper-cased to "1E+07".
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, digits);
    // "%G" form, whatever the locale; at least two exponent digits as the original wrote
    return QString::fromLatin1(buf, int(res.ptr - buf)).toUpper();
}
}  // namespace

// The float is widened first, and 7 significant digits round off the widening noise, so 0.1f reads
// "0.1".
QString SingleText(float v) { return GeneralText(double(v), 7); }
QString DoubleText(double v) { return GeneralText(v, 15); }

namespace {
QString StrForm(QString s) {
    // Str(): no zero before the point, a blank in place of the plus sign
    if (s.startsWith(QLatin1String("0."))) s.remove(0, 1);
    else if (s.startsWith(QLatin1String("-0."))) s.remove(1, 1);
    // Every non-negative text gets the blank, including the zero "0" and exponent forms such as
    // "1E+07".
    if (!s.startsWith(u'-')) s.prepend(u' ');
    return s;
}
}  // namespace

QString StrInt(qint64 v) { return v < 0 ? QString::number(v) : u' ' + QString::number(v); }
QString StrSingle(float v) { return StrForm(SingleText(v)); }
QString StrDouble(double v) { return StrForm(DoubleText(v)); }

// ---------------------------------------------------------------- dates, colours, twips

QString ShortDate(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }
QString TimeText(const QTime& t) { return t.toString(QStringLiteral("HH:mm:ss")); }
QString NowDateText() { return ShortDate(QDate::currentDate()); }
QString NowTimeText() { return TimeText(QTime::currentTime()); }

QColor BgrColor(int32_t bgr) {
    // The system-colour value is checked before masking, because its low bytes alone would give a
    // near-black colour.
    if (bgr == vbWindowBackground) return QColor(255, 255, 255);
    // Red is the low byte: &H0000FF gives QColor(255, 0, 0).
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}
int32_t RGB(int r, int g, int b) {
    // Each component is masked to one byte, so 256 becomes 0 rather than spilling into the next
    // colour.
    return (r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16);
}
int32_t ToBgr(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }

int TwipsToPixels(int twips) {
    // Rounds half away from zero: 7 twips gives 0 pixels, 8 gives 1, -8 gives -1. Rounding the
    // magnitude keeps negative positions symmetric with positive ones.
    return twips >= 0 ? (twips + kTwipsPerPixel / 2) / kTwipsPerPixel
                      : -((-twips + kTwipsPerPixel / 2) / kTwipsPerPixel);
}
// This is the exact inverse only for multiples of 15: 8 twips gives 1 pixel, which gives back 15
// twips.
int PixelsToTwips(int px) { return px * kTwipsPerPixel; }
