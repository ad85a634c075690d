/*
 * Fits each channel's calibration curve by least squares (a line, a quadratic or a cubic) over its
 * participating standards. The intensities are scaled by a restandardisation factor first. The fit
 * stores the coefficients in vm.CoefA–CoefD and the correlation in vm.CorrR. IntensityFromConc and
 * ConcFromIntensity evaluate or invert the stored curve according to vm.CurveType. Any failed fit
 * sets CorrR to -1 and returns false. Channel numbers are masked to two bits, so 5 acts as channel
 * 1.
 */
#include "measure/Calibration.h"

#include "state/VyrModule.h"

#include <cmath>

namespace {

// Participating standards of a channel with their scaled intensities.
struct FitSums {
    // Power sums of concentration x and scaled intensity y; the x³…x⁶ and x³y sums are needed only
    // for the cubic fit.
    double n = 0, Sx = 0, Sxx = 0, Sy = 0, Sxy = 0;
    double Sx3 = 0, Sx4 = 0, Sx2y = 0, Sx5 = 0, Sx6 = 0, Sx3y = 0;
};

// The check point's factor is overridden by the restandardisation point's when both apply.
// Example: reference 1200 against a point reading 1000 gives 1.2. The %10 keeps each index between
// 0 and 9.
float RestandardisationFactor(uint8_t ch)
{
    float f = 1.0f;
    const float check = vm.StdIF[ch][vm.StdCheckPoint % 10];
    if (check > 0 && vm.StdCheckOn == 1 && vm.ReStdChannelOn[ch] != 0)
        f = vm.ReStdRefIF[ch] / check;
    const float restd = vm.StdIF[ch][vm.ReStdPoint % 10];
    if (restd > 0 && vm.ReCurveOn == 1 && vm.ReStdChannelOn[ch] != 0)
        f = vm.ReStdRefIF[ch] / restd;
    return f;
}

bool Participates(uint8_t ch, int k)
{
    return vm.StdUsed[ch][k] == 1 && vm.StdMeasured[k] == 1;
}

// Returns false so that callers can write "return Fail(ch)".
bool Fail(uint8_t ch)
{
    vm.CorrR[ch] = -1.0f;
    return false;
}

// Value of the fitted curve at x for the correlation sums.
double Fitted(uint8_t order, uint8_t ch, double x, double a, double b)
{
    const double A = vm.CoefA[ch], B = vm.CoefB[ch], C = vm.CoefC[ch], D = vm.CoefD[ch];
    // The line uses the unrounded double a and b; the higher orders use the float coefficients
    // already stored.
    if (order == 0)
        return a * x + b;
    if (order == 1)
        return A * x * x + B * x + C;
    return A * x * x * x + B * x * x + C * x + D;
}

// The root of a2*C^2 + a1*C + a0 = I on the rising branch.
double QuadraticRoot(double a2, double a1, double a0, double I)
{
    // Takes the + root, (√(a1²−4a2(a0−I))−a1)/(2a2). Example: a2=1, a1=2, a0=0, I=8 give (6−2)/2 =
    // 2, and 4+4 = 8. A negative discriminant gives 0.
    if (a2 != 0 && a1 != 0) {
        const float s = float(a1 * a1 - 4.0 * a2 * (a0 - I));
        if (s < 0)
            return 0;
        return (std::sqrt(double(s)) - a1) / (2.0 * a2);
    }
    // With no linear term the root is √((I−a0)/a2): a2=2, a0=0, I=18 give 3.
    if (a2 != 0) {
        if (float(I - a0) <= 0)
            return 0;
        const double q = (I - a0) / a2;
        return q < 0 ? 0 : std::sqrt(q);
    }
    if (a1 != 0)
        return (I - a0) / a1;
    return 0;
}

// The one real root of A*C^3 + B*C^2 + Cc*C + D = I (A != 0); 0 when there
// are three real roots.
double CubicRoot(double A, double B, double Cc, double D, double I)
{
    // Depressed-cubic form: with C = t − B/(3A), the cubic becomes t³+pt+q=0, and delta = q² +
    // 4p³/27 tells how many real roots there are.
    const float p = float((3.0 * A * Cc - B * B) / (3.0 * A * A));
    const float q = float((2.0 * B * B * B - 9.0 * A * B * Cc + 27.0 * A * A * (D - I)) /
                          (27.0 * A * A * A));
    const float delta = float(double(q) * q + 4.0 * double(p) * p * p / 27.0);
    if (delta < 0)
        return 0;
    const float u = float((-double(q) - std::sqrt(double(delta))) / 2.0);
    // The sign is handled apart from the power, because pow gives NaN for a negative base with
    // exponent 1/3. Example: A=1, B=0, Cc=3, D=0, I=14 give p=3, q=−14, u≈−0.0711, t≈−0.4142, and
    // the root is 2.
    const float t = u >= 0 ? float(std::pow(double(u), 1.0 / 3.0))
                           : float(-std::pow(-double(u), 1.0 / 3.0));
    if (t == 0)
        return 0;
    const float first = float(double(t) - double(p) / (3.0 * double(t)));
    return double(first) - B / (3.0 * A);
}

} // namespace

bool FitCalibrationCurve(uint8_t FitOrder, uint8_t Channel)
{
    const uint8_t ch = Channel & 3;
    const float f = RestandardisationFactor(ch);

    FitSums s;
    // Nine standards, 0–8, are considered.
    for (int k = 0; k <= 8; ++k) {
        if (!Participates(ch, k))
            continue;
        const double x = vm.StdConc[ch][k];
        const double y = double(f) * double(vm.StdIF[ch][k]);
        s.n += 1;
        s.Sx += x;
        s.Sxx += x * x;
        s.Sy += y;
        s.Sxy += x * y;
        s.Sx3 += x * x * x;
        s.Sx4 += x * x * x * x;
        s.Sx2y += x * x * y;
        s.Sx5 += x * x * x * x * x;
        s.Sx6 += x * x * x * x * x * x;
        s.Sx3y += x * x * x * y;
    }
    if (s.n == 0)
        return Fail(ch);

    double n = s.n;
    double a = 0, b = 0;
    if (FitOrder == 0) {
        if (n < 2 && Participates(ch, 0) && vm.StdConc[ch][0] == 0)
            return Fail(ch);
        // The origin adds zero to every sum, so raising n is all that counting it takes. One
        // standard at x=2, y=10 gives the slope 5 and an intercept of 0.
        if (n == 1)
            n = 2;   // the origin counts as the second point
        const double D = n * s.Sxx - s.Sx * s.Sx;
        // All participating concentrations equal: no line can be fitted.
        // This is a failed fit, never a silent return to the older curve.
        if (D == 0)
            return Fail(ch);
        a = (n * s.Sxy - s.Sx * s.Sy) / D;
        vm.CoefA[ch] = float(a);
        // A slope that rounds to zero in float also fails.
        if (vm.CoefA[ch] == 0)
            return Fail(ch);
        b = (s.Sy - a * s.Sx) / n;
        vm.CoefB[ch] = float(b);
        vm.CoefC[ch] = 0;
    } else {
        // The quadratic and cubic fits need at least three standards.
        if (n <= 2)
            return Fail(ch);
        const double D1 = n * s.Sxx - s.Sx * s.Sx;
        if (D1 == 0)
            return Fail(ch);   // as above: equal concentrations fail the fit
        const double E = n * s.Sxy - s.Sx * s.Sy;
        const double F = n * s.Sx3 - s.Sx * s.Sxx;
        const double G = n * s.Sx2y - s.Sxx * s.Sy;
        const double H = n * s.Sx4 - s.Sxx * s.Sxx;
        // Eliminating the lowest coefficient leaves P and Q. Each later coefficient is computed
        // from the float value already stored, so the stored set stays consistent.
        const double P = G * D1 - E * F;
        const double Q = H * D1 - F * F;
        if (FitOrder == 1) {
            if (Q == 0)
                return Fail(ch);
            vm.CoefA[ch] = float(P / Q);
            vm.CoefB[ch] = float((E - double(vm.CoefA[ch]) * F) / D1);
            vm.CoefC[ch] = float((s.Sy - double(vm.CoefB[ch]) * s.Sx -
                                  double(vm.CoefA[ch]) * s.Sxx) / n);
        } else {
            const double K = n * s.Sx4 - s.Sx * s.Sx3;
            const double L = n * s.Sx5 - s.Sxx * s.Sx3;
            const double M = n * s.Sx6 - s.Sx3 * s.Sx3;
            const double N = n * s.Sx3y - s.Sx3 * s.Sy;
            const double T1 = N * D1 - E * K;
            const double T4 = L * D1 - F * K;
            const double T5 = M * D1 - K * K;
            const double X = T5 * Q - T4 * T4;
            // X == 0 means the cubic's normal equations have no unique solution.
            if (X == 0 || Q == 0 || D1 == 0)
                return Fail(ch);
            vm.CoefA[ch] = float((T1 * Q - P * T4) / X);
            vm.CoefB[ch] = float((P - double(vm.CoefA[ch]) * T4) / Q);
            vm.CoefC[ch] = float((E - double(vm.CoefB[ch]) * F - double(vm.CoefA[ch]) * K) / D1);
            vm.CoefD[ch] = float((s.Sy - double(vm.CoefC[ch]) * s.Sx -
                                  double(vm.CoefB[ch]) * s.Sxx - double(vm.CoefA[ch]) * s.Sx3) / n);
        }
    }

    // Correlation coefficient over the same points.
    const uint8_t order = FitOrder == 0 ? 0 : (FitOrder == 1 ? 1 : 2);
    // For the one-standard line, n is 2 here as well, so ybar is half that standard's intensity.
    const double ybar = s.Sy / n;
    double ssr = 0, sst = 0;
    for (int k = 0; k <= 8; ++k) {
        if (!Participates(ch, k))
            continue;
        const double x = vm.StdConc[ch][k];
        const double y = double(f) * double(vm.StdIF[ch][k]);
        const double fit = Fitted(order, ch, x, a, b);
        ssr += (fit - ybar) * (fit - ybar);
        sst += (y - ybar) * (y - ybar);
    }
    // All scaled intensities equal to their mean leave r undefined.
    if (sst == 0)
        return Fail(ch);
    vm.CorrR[ch] = float(std::sqrt(ssr / sst));
    return true;
}

// The curve is chosen by vm.CurveType, not by the order last fitted. Any other type gives no
// value.
std::optional<float> IntensityFromConc(float Conc, uint8_t Channel)
{
    const uint8_t ch = Channel & 3;
    const double C = Conc;
    const double A = vm.CoefA[ch], B = vm.CoefB[ch], Cc = vm.CoefC[ch], D = vm.CoefD[ch];
    switch (vm.CurveType[ch]) {
    case 0: return float(A * C + B);
    case 1: return float(A * C * C + B * C + Cc);
    case 2: return float(A * C * C * C + B * C * C + Cc * C + D);
    default: return std::nullopt;
    }
}

float ConcFromIntensity(float Intensity, uint8_t Channel)
{
    const uint8_t ch = Channel & 3;
    const double I = Intensity;
    const double A = vm.CoefA[ch], B = vm.CoefB[ch], Cc = vm.CoefC[ch], D = vm.CoefD[ch];
    double c = 0;
    switch (vm.CurveType[ch]) {
    case 0:
        c = A == 0 ? 0 : (I - B) / A;
        break;
    case 1:
        c = QuadraticRoot(A, B, Cc, I);
        break;
    case 2:
        // A cubic whose A is zero is solved as the quadratic in B, Cc and D.
        c = A == 0 ? QuadraticRoot(B, Cc, D, I) : CubicRoot(A, B, Cc, D, I);
        break;
    default:
        c = 0;
    }
    const float r = float(c);
    // Negative and NaN results are reported as 0.
    return (r < 0 || std::isnan(r)) ? 0.0f : r;
}
