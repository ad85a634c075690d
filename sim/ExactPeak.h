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
#include <algorithm>
#include <vector>

namespace vyrsim {

// One requested reading: per channel (A..D) the peak area and peak height
// as the cycle's evaluation computes them. The area times the divisor
// should be a whole number, the height a whole number; the area sum must
// reach the height (area x divisor >= height) unless both are 0.
struct ExactReading {
    double area[4] = {0, 0, 0, 0};
    double height[4] = {0, 0, 0, 0};
    double divisor = 0;   // 0: the family's own (400, 450 sequential, 32 four-byte, 450 trap)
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

namespace vyrsim {

// Point values of one channel of the four-byte family for a requested
// reading. Its evaluation smooths points 1 .. n - 2 in place (each the
// rounded mean of the smoothed point before, itself and the raw point
// after), then takes the largest of points 0 .. n - 2 as the height and
// their sum / divisor as the area. The wanted smoothed sequence (zeros, a
// short ramp, a plateau at the height up to the end) is built first and
// the raw points solved from it one after another, so that every mean is
// a whole number. False when no such sequence fits in n points.
inline bool ExactPointsFour(int n, double area, double height, double divisor, std::vector<uint16_t>& out)
{
    out.assign(size_t(std::max(n, 0)), 0);
    const long long H = std::llround(height);
    const long long S = std::llround(area * divisor);
    if (H <= 0 || S <= 0) return H <= 0 && S <= 0;
    const int last = n - 2;   // last counted point
    if (last < 3) return false;
    for (long long D = H; D >= 1; D = D / 2) {
        for (long long P = S / H; P >= 1 && P >= S / H - 64; --P) {
            if (P > last - 1) continue;
            std::vector<long long> y(size_t(n - 1), 0);
            int i = last;
            for (long long k = 0; k < P; ++k) y[size_t(i--)] = H;
            long long rest = S - P * H;
            long long v = H - D;
            while (rest > 0 && i >= 2) {
                const long long take = std::min(std::max(v, 1LL), rest);
                y[size_t(i--)] = take;
                rest -= take;
                v -= D;
            }
            if (rest != 0) continue;
            std::vector<long long> t(size_t(n), 0);
            bool fits = true;
            for (int j = 1; j <= last && fits; ++j) {
                t[size_t(j + 1)] = 3 * y[size_t(j)] - y[size_t(j - 1)] - t[size_t(j)];
                fits = t[size_t(j + 1)] >= 0 && t[size_t(j + 1)] <= 65535;
            }
            if (!fits) continue;
            for (int j = 0; j < n; ++j) out[size_t(j)] = uint16_t(t[size_t(j)]);
            return true;
        }
        if (D == 1) break;
    }
    return false;
}

}  // namespace vyrsim
