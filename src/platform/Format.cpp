// Format(value, pattern): the number patterns of the forms and reports.
#include "platform/Values.h"

#include <algorithm>
#include <cmath>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>

namespace {

// One parsed section of a pattern, filled by ParseSection and read by FormatFixed and
// FormatExponent. For "#,##0.00" the fields come out as intPlaces 4, intZeros 1, grouping, point,
// fracPlaces 2 and fracZeros 2.
struct Section {
    QString prefix, suffix;      // literal text around the number
    int intZeros = 0;            // "0" placeholders before the point
    int intPlaces = 0;           // all placeholders before the point
    bool point = false;
    int fracZeros = 0;           // leading "0"s after the point (always shown)
    int fracPlaces = 0;          // all placeholders after the point
    bool grouping = false;       // "," between integer placeholders
    bool percent = false;
    bool exponent = false;
    bool expPlus = false;        // "E+": always a sign; "E-": only "-"
    QChar expChar = u'E';
    int expZeros = 0;
};

// Splits at ";" outside double quotes. The quotes stay in the text, and an escaped character keeps
// its backslash, so ParseSection still reads it as a literal. For example, 0;"a;b" gives the two
// sections 0 and "a;b".
QStringList SplitSections(const QString& pattern) {
    QStringList out;
    QString cur;
    bool quoted = false;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'"') quoted = !quoted;
        if (!quoted && c == u'\\' && i + 1 < pattern.size()) { cur += c; cur += pattern[++i]; continue; }
        if (!quoted && c == u';') { out << cur; cur.clear(); continue; }
        cur += c;
    }
    // The last section is always added, so a trailing ";" gives an empty section, which Format
    // passes over.
    out << cur;
    return out;
}

// Literal text goes to the prefix until the first placeholder or point, and to the suffix after
// it. Once literal text follows the number, later placeholders count as literal too: "0 kg 0"
// gives intPlaces 1 and suffix " kg 0".
Section ParseSection(const QString& p) {
    Section s;
    bool seenPlaceholder = false, afterNumber = false;
    for (int i = 0; i < p.size(); ++i) {
        const QChar c = p[i];
        QString* lit = seenPlaceholder ? &s.suffix : &s.prefix;
        if (c == u'"') {
            // An unclosed quote takes the rest of the section as literal text.
            const int end = p.indexOf(u'"', i + 1);
            const QString text = p.mid(i + 1, (end < 0 ? p.size() : end) - i - 1);
            *lit += text;
            i = end < 0 ? p.size() : end;
            if (seenPlaceholder) afterNumber = true;
            continue;
        }
        if (c == u'\\' && i + 1 < p.size()) {
            *lit += p[++i];
            if (seenPlaceholder) afterNumber = true;
            continue;
        }
        if ((c == u'0' || c == u'#') && !afterNumber) {
            seenPlaceholder = true;
            if (s.exponent) { if (c == u'0') ++s.expZeros; continue; }
            if (s.point) {
                ++s.fracPlaces;
                // Only an unbroken run of "0" from the point counts, so "0.#0" gives fracPlaces 2
                // but fracZeros 0.
                if (c == u'0' && s.fracZeros == s.fracPlaces - 1) ++s.fracZeros;
            } else {
                ++s.intPlaces;
                if (c == u'0') ++s.intZeros;
            }
            continue;
        }
        if (c == u'.' && !s.point && !s.exponent && !afterNumber) {
            s.point = true;
            seenPlaceholder = true;
            continue;
        }
        // The comma is never output. It turns grouping on only when a placeholder follows it
        // directly.
        if (c == u',' && seenPlaceholder && !s.point && !afterNumber) {
            if (i + 1 < p.size() && (p[i + 1] == u'0' || p[i + 1] == u'#')) s.grouping = true;
            continue;
        }
        // "E" or "e" starts the exponent only when "+" or "-" follows it; otherwise it is literal
        // text.
        if ((c == u'E' || c == u'e') && seenPlaceholder && !s.exponent && !afterNumber && i + 1 < p.size() &&
            (p[i + 1] == u'+' || p[i + 1] == u'-')) {
            s.exponent = true;
            s.expChar = c;
            s.expPlus = p[i + 1] == u'+';
            ++i;
            continue;
        }
        // "%" both scales the value and stays in the text, so "0%" has suffix "%".
        if (c == u'%') s.percent = true;
        *lit += c;
        if (seenPlaceholder) afterNumber = true;
    }
    return s;
}

// |v| as decimal digits rounded half away from zero to `places` digits after
// the point, working on its 15 significant digits. Gives integer and
// fraction digit texts.
void RoundDigits(double a, int places, std::string& intPart, std::string& fracPart) {
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf - 1, a, std::chars_format::scientific, 14);
    *res.ptr = '\0';   // locale-independent: always "d.ddde+XX"
    // d.dddddddddddddde[+-]XX
    std::string digits;
    digits.reserve(32 + std::max(places, 0));
    for (const char* q = buf; *q && *q != 'e'; ++q)
        if (*q >= '0' && *q <= '9') digits += *q;
    int exp10 = std::atoi(std::strchr(buf, 'e') + 1);
    int pointPos = exp10 + 1;           // digits before the point
    if (a == 0.0) { digits = "0"; pointPos = 1; }
    // Values below 1 get leading zeros, so the digits start at the units place: 0.0123 gives
    // "00123..." with pointPos 1.
    if (pointPos <= 0) { digits.insert(0, size_t(1 - pointPos), '0'); pointPos = 1; }
    const int keep = pointPos + places;
    // This rounds half away from zero on the digit text. For 9.96 with one place, keep is 2 and
    // the dropped digit is '6'. The carry turns "99" into "00", the loop runs out, and a '1' is
    // prepended, giving "10" and "0".
    if (keep < int(digits.size())) {
        const bool up = digits[size_t(keep)] >= '5';
        digits.resize(size_t(keep));
        if (up) {
            int k = keep - 1;
            for (; k >= 0; --k) {
                if (digits[size_t(k)] == '9') digits[size_t(k)] = '0';
                else { ++digits[size_t(k)]; break; }
            }
            if (k < 0) { digits.insert(0, 1, '1'); ++pointPos; }
        }
    } else {
        // When the digits are too few for the places asked, zeros pad them.
        digits.append(size_t(keep) - digits.size(), '0');
    }
    const size_t point = std::min(size_t(pointPos), digits.size());
    intPart.assign(digits, 0, point);
    fracPart.assign(digits, point, size_t(std::max(places, 0)));
}

void RoundDecimal(double a, int places, QString& intPart, QString& fracPart) {
    std::string ip, fp;
    RoundDigits(a, places, ip, fp);
    intPart = QString::fromLatin1(ip.data(), qsizetype(ip.size()));
    fracPart = QString::fromLatin1(fp.data(), qsizetype(fp.size()));
}

// Inserts a comma before every group of three digits counted from the right: "1234567" gives
// "1,234,567".
std::string Group(const std::string& digits) {
    std::string out;
    const int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += digits[size_t(i)];
    }
    return out;
}

QString FormatFixed(double a, const Section& s) {
    std::string ip, fp;
    RoundDigits(a, s.fracPlaces, ip, fp);
    // trailing optional places
    while (int(fp.size()) > s.fracZeros && fp.back() == '0') fp.pop_back();
    // integer digits: no leading zeros beyond what "0" placeholders ask
    size_t lead = 0;
    while (ip.size() - lead > 1 && ip[lead] == '0') ++lead;
    ip.erase(0, lead);
    // A lone zero integer part vanishes when no "0" stands before the point: 0.5 with "#.##" gives
    // ".5".
    if (ip == "0" && s.intZeros == 0) ip.clear();
    if (int(ip.size()) < s.intZeros) ip.insert(0, size_t(s.intZeros) - ip.size(), '0');
    if (s.grouping) ip = Group(ip);
    if (s.point) {
        ip += '.';
        ip += fp;
    }
    return QString::fromLatin1(ip.data(), qsizetype(ip.size()));
}

// A pattern split into its sections and parsed, kept for the patterns in use.
struct ParsedPattern {
    QString pattern;
    QStringList sections;
    Section parsed[3];
};

// Each thread caches up to 64 parsed patterns in a deque, whose references stay valid as it grows.
// Past 64, the parse goes into the caller's scratch, so the result lives only as long as scratch.
const ParsedPattern& Parsed(const QString& pattern, ParsedPattern& scratch) {
    thread_local std::deque<ParsedPattern> known;
    for (const ParsedPattern& p : known)
        if (p.pattern == pattern) return p;
    ParsedPattern& p = known.size() < 64 ? known.emplace_back() : scratch;
    p.pattern = pattern;
    p.sections = SplitSections(pattern);
    // Sections after the third are never parsed.
    for (int i = 0; i < 3 && i < p.sections.size(); ++i) p.parsed[i] = ParseSection(p.sections[i]);
    return p;
}

// The mantissa gets max(1, intPlaces) integer digits. For 12345 with "0.00E+00", e is 4, the
// mantissa rounds to "1" and "23", and the result is "1.23E+04".
QString FormatExponent(double a, const Section& s) {
    const int lead = std::max(1, s.intPlaces);
    int e = 0;
    if (a != 0.0) {
        e = static_cast<int>(std::floor(std::log10(a))) - (lead - 1);
        // correct log10 rounding
        double m = a / std::pow(10.0, e);
        // log10 can be off by one near exact powers of ten; the mantissa's range check corrects e.
        if (m >= std::pow(10.0, lead)) ++e;
        else if (m < std::pow(10.0, lead - 1)) --e;
    }
    double m = a == 0.0 ? 0.0 : a / std::pow(10.0, e);
    QString ip, fp;
    RoundDecimal(m, s.fracPlaces, ip, fp);
    while (ip.size() > 1 && ip.startsWith(u'0')) ip.remove(0, 1);
    if (a != 0.0 && ip.size() > lead) {
        // rounding carried into a new digit: 9.999 -> 10.00 -> 1.000E+1
        ++e;
        RoundDecimal(a / std::pow(10.0, e), s.fracPlaces, ip, fp);
        while (ip.size() > 1 && ip.startsWith(u'0')) ip.remove(0, 1);
    }
    while (fp.size() > s.fracZeros && fp.endsWith(u'0')) fp.chop(1);
    if (ip == QLatin1String("0") && s.intZeros == 0) ip.clear();
    if (ip.size() < s.intZeros) ip.prepend(QString(s.intZeros - ip.size(), u'0'));
    QString out = ip;
    if (s.point) out += u'.' + fp;
    out += s.expChar;
    if (e < 0) out += u'-';
    else if (s.expPlus) out += u'+';
    QString ed = QString::number(std::abs(e));
    if (ed.size() < s.expZeros) ed.prepend(QString(s.expZeros - ed.size(), u'0'));
    return out + ed;
}

}  // namespace

QString Format(double v, const QString& pattern) {
    if (pattern.isEmpty()) return DoubleText(v);
    if (std::isnan(v) || std::isinf(v)) return DoubleText(v);
    ParsedPattern scratch;
    const ParsedPattern& p = Parsed(pattern, scratch);
    const QStringList& sections = p.sections;
    int which = 0;
    bool sign = v < 0;
    // A negative value with a non-empty second section uses that section and drops the minus: -5
    // with "0;(0)" gives "(5)". Zero uses a non-empty third section. Otherwise the first section
    // is used, and a minus is put before negatives.
    if (v < 0 && sections.size() >= 2 && !sections[1].isEmpty()) { which = 1; sign = false; }
    else if (v == 0 && sections.size() >= 3 && !sections[2].isEmpty()) which = 2;
    const Section& s = p.parsed[which];
    double a = std::fabs(v);
    // Scaling comes before rounding: 0.125 with "0%" becomes 12.5, which rounds to "13%".
    if (s.percent) a *= 100.0;
    if (s.intPlaces == 0 && s.fracPlaces == 0 && !s.point) {
        // no placeholders: the literal text only
        return (sign ? QStringLiteral("-") : QString()) + s.prefix + s.suffix;
    }
    const QString body = s.exponent ? FormatExponent(a, s) : FormatFixed(a, s);
    if (!sign && s.prefix.isEmpty() && s.suffix.isEmpty()) return body;
    return (sign ? QStringLiteral("-") : QString()) + s.prefix + body + s.suffix;
}

// Text that is not numeric comes back unchanged.
QString FormatText(const QString& text, const QString& pattern) {
    if (!IsNumeric(text)) return text;
    return Format(CDblText(text), pattern);
}
