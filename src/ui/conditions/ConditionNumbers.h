#pragma once
// Numbers typed into the conditions dialog: the leading decimal number of a
// text, taken whole (halves to the even neighbour) or as a single, held to
// the range of the value that receives it so that no entry can overflow.
#include "platform/Values.h"

#include <QString>
#include <cfloat>
#include <cstdint>

inline int16_t WholeOf(const QString& text)
{
    double v = Val(text);
    if (v > 32767.0) v = 32767.0;
    if (v < -32768.0) v = -32768.0;
    return CInt(v);
}

inline float SingleOf(const QString& text)
{
    double v = Val(text);
    if (v > double(FLT_MAX)) v = double(FLT_MAX);
    if (v < -double(FLT_MAX)) v = -double(FLT_MAX);
    return float(v);
}

inline bool IsDigitKey(int16_t k) { return k >= '0' && k <= '9'; }

// Key filter of a numeric box: digits and Backspace pass, "." too when
// decimals are allowed; true when the key passes.
inline bool NumericKeyPasses(int16_t k, bool decimals)
{
    return IsDigitKey(k) || k == 8 || (decimals && k == '.');
}
