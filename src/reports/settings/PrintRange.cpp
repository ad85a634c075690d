/*
 * Splits a print-range text into number and separator tokens and checks every number first. It
 * then fills the sample lists in vm in a second pass, so a refused text leaves them untouched.
 */
#include "reports/settings/PrintRange.h"

#include "state/VyrModule.h"

#include <vector>

namespace {

constexpr int kTokens = 51;   // numbers at even, separators at odd positions
// 24 separators put the last number at token 48, and the check on j refuses a 25th.
constexpr int kMaxSeparators = 24;

bool IsComma(QChar c) { return c == QLatin1Char(',') || c == QChar(0xFF0C); }
bool IsHyphen(QChar c) { return c == QLatin1Char('-') || c == QChar(0xFF0D); }

struct Token {
    bool separator = false;
    QChar sep;
    int value = 0;   // a number token's value; 0 when empty
};

}  // namespace

bool ParsePrintRange(const QString& text)
{
    std::vector<Token> tok(kTokens);
    int j = 0;
    QString digits;
    auto number = [&](int& out) {
        bool ok = true;
        out = digits.isEmpty() ? 0 : digits.toInt(&ok);
        return ok && out <= 32767;
    };
    for (QChar c : text) {
        if (IsComma(c) || IsHyphen(c)) {
            if (j / 2 >= kMaxSeparators)
                return false;
            if (!number(tok[j].value))
                return false;
            tok[j + 1].separator = true;
            tok[j + 1].sep = c;
            digits.clear();
            j += 2;
        } else if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            digits += c;
        }
    }
    // The number after the last separator, also when blanks follow it.
    if (!number(tok[j].value))
        return false;

    auto comma = [&](int i) { return tok[i].separator && IsComma(tok[i].sep); };
    int k = 0;
    // For "1,3-5,8", 1 becomes single 0 because a comma follows it. The hyphen at token 3 makes
    // range 1 run from 3 to 5. 8, last and after a comma, becomes single 2. Neither 3 nor 5 is a
    // single, since a hyphen touches each.
    for (int i = 0; i <= j; ++i) {
        if (i == 0) {
            if (comma(1) && tok[0].value > 0)
                vm.PrintSingles[k++] = int16_t(tok[0].value);
        } else if (!tok[i].separator && tok[i].value > 0 &&
                   ((comma(i - 1) && comma(i + 1)) || (i == j && comma(i - 1)))) {
            vm.PrintSingles[k++] = int16_t(tok[i].value);
        }
        if (tok[i].separator && IsHyphen(tok[i].sep)) {
            const int l = tok[i - 1].value;
            const int r = tok[i + 1].value;
            // An empty side takes a default: "-5" gives 1 to 5, and "5-" gives 5 to 5.
            vm.PrintRangeStart[k] = int16_t(l > 0 ? l : 1);
            vm.PrintRangeEnd[k] = int16_t(r > 0 ? r : vm.PrintRangeStart[k]);
            ++k;
        }
    }
    return true;
}
