#pragma once
// Point values that give a requested peak area and peak height exactly
// under the three-byte family's evaluation (the mercury trap evaluates the
// same way): every value less the offset, the height the largest of these,
// the area their sum (point 0 counted as point 1) divided by the divisor.
//
// The peak is a block of points at the height followed by one point with
// the rest of the sum, after two points of baseline.
#include <cmath>
#include <cstdint>
#include <vector>

namespace vyrsim {

// One requested reading: per channel (A..D) the peak area and peak height
// as the cycle's evaluation computes them. The area times the divisor
// should be a whole number, the height a whole number; the area sum must
// reach the height (area x divisor >= height) unless both are 0.
struct ExactReading {
    double area[4] = {0, 0, 0, 0};
    double height[4] = {0, 0, 0, 0};
    double divisor = 0;   // 0: the family's own (400, 450 sequential, 450 trap)
};

// n raw point values for one channel; false when the request cannot be
// met within n points (the values then carry as much of it as fits).
inline bool ExactPoints(int n, double area, double height, double divisor, int offset, std::vector<uint16_t>& out)
{
    out.assign(size_t(n), uint16_t(offset));
    const long long H = std::llround(height);
    const long long S = std::llround(area * divisor);
    if (H <= 0 || S <= 0) return H <= 0 && S <= 0;
    const long long K = S / H, rest = S % H;
    bool ok = K >= 1 && H + offset <= 65535;
    int i = 2;
    for (long long k = 0; k < K && i < n; ++k, ++i) out[size_t(i)] = uint16_t(std::min<long long>(H + offset, 65535));
    if (rest > 0 && i < n) out[size_t(i++)] = uint16_t(rest + offset);
    else if (rest > 0) ok = false;
    if (2 + K + (rest > 0 ? 1 : 0) > n) ok = false;
    return ok;
}

}  // namespace vyrsim
