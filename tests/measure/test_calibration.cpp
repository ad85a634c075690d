// The calibration curve: least-squares fit, its failures, evaluation and
// inversion in the precision the program keeps.
#include "Standards.h"
#include "measure/Calibration.h"
#include "state/VyrModule.h"
#include "support/ProgramFolder.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

class CalibrationTest : public ProgramFolderTest {
protected:
    // A skipped base setup leaves no folder, so the state is not touched.
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        if (IsSkipped())
            return;
        InitModuleDefaults();
        ResetStandards();
    }
    // Types 0, 1 and 2 are line, quadratic and cubic; the constant is the last coefficient of each
    // order.
    static void Coefs(int ch, uint8_t type, float a, float b, float c, float d)
    {
        vm.CurveType[ch] = type;
        vm.CoefA[ch] = a;
        vm.CoefB[ch] = b;
        vm.CoefC[ch] = c;
        vm.CoefD[ch] = d;
    }
};

TEST_F(CalibrationTest, SingleStandardGivesLineThroughOrigin)
{
    // The one-point fit sets A, B, C and r and leaves D as it was.
    vm.CoefD[1] = 7.5f;   // left over from an earlier cubic fit
    Std(1, 2, 5, 100);
    ASSERT_TRUE(FitCalibrationCurve(curveLinear, 1));
    // Slope through the origin: 100 / 5 = 20.
    EXPECT_EQ(vm.CoefA[1], 20.0f);
    EXPECT_EQ(vm.CoefB[1], 0.0f);
    EXPECT_EQ(vm.CoefC[1], 0.0f);
    EXPECT_EQ(vm.CorrR[1], 1.0f);
    EXPECT_EQ(vm.CoefD[1], 7.5f);
}

struct FailCase {
    const char* name;
    uint8_t order;
    std::vector<std::pair<int, std::pair<float, float>>> standards;   // slot, (conc, IF)
};

void PrintTo(const FailCase& c, std::ostream* os) { *os << c.name; }

class FitFailures : public CalibrationTest, public ::testing::WithParamInterface<FailCase> {};

TEST_P(FitFailures, MarkTheFitAsFailed)
{
    // Preset so that the check proves r is set to −1 on failure.
    vm.CoefA[0] = 1.25f;
    vm.CorrR[0] = 0.5f;
    for (const auto& s : GetParam().standards)
        Std(0, s.first, s.second.first, s.second.second);
    EXPECT_FALSE(FitCalibrationCurve(GetParam().order, 0));
    EXPECT_EQ(vm.CorrR[0], -1.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FitFailures,
    ::testing::Values(
        FailCase{"NoStandard", curveLinear, {}},
        FailCase{"ZeroConcInSlot0", curveLinear, {{0, {0, 100}}}},
        // All concentrations equal: no curve, and no silent return to the old one.
        FailCase{"ZeroConcInSlot3", curveLinear, {{3, {0, 100}}}},
        FailCase{"TwoEqualConcentrations", curveLinear, {{1, {2, 40}}, {2, {2, 44}}}},
        FailCase{"QuadraticEqualConcentrations", curveQuadratic,
                 {{1, {2, 40}}, {2, {2, 44}}, {3, {2, 41}}}},
        FailCase{"FlatLine", curveLinear, {{1, {1, 50}}, {2, {2, 50}}}},
        FailCase{"QuadraticZeroQ", curveQuadratic, {{0, {0, 5}}, {1, {1, 50}}, {2, {1, 60}}}},
        FailCase{"QuadraticTwoStandards", curveQuadratic, {{1, {1, 10}}, {2, {2, 20}}}},
        FailCase{"CubicTwoStandards", curveCubic, {{1, {1, 10}}, {2, {2, 20}}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A failed fit may already have written coefficients; only r tells the caller it failed.
TEST_F(CalibrationTest, FailureAfterCoefficientsKeepsThem)
{
    // Equal intensities: slope 0 is stored, r marks the failure.
    vm.CoefB[0] = 9;
    Std(0, 1, 1, 50);
    Std(0, 2, 2, 50);
    EXPECT_FALSE(FitCalibrationCurve(curveLinear, 0));
    // The slope of two equal intensities is 0, and B keeps 9 because the fit stops before writing
    // it.
    EXPECT_EQ(vm.CoefA[0], 0.0f);
    EXPECT_EQ(vm.CoefB[0], 9.0f);

    // Quadratic over equal intensities: the new coefficients stay stored.
    Std(0, 3, 3, 50);
    EXPECT_FALSE(FitCalibrationCurve(curveQuadratic, 0));
    EXPECT_EQ(vm.CorrR[0], -1.0f);
    EXPECT_NEAR(vm.CoefA[0], 0.0f, 1e-6);
    // Three points at 50 give a quadratic with a ≈ 0 and constant ≈ 50.
    EXPECT_NEAR(vm.CoefC[0], 50.0f, 1e-4);
}

TEST_F(CalibrationTest, OnlyTickedAndMeasuredSlotsZeroToEightTakePart)
{
    // Slots 0, 1 and 4 give (0, 2), (1, 5) and (3, 11), exactly on 3c + 2, so r is 1.
    Std(2, 0, 0, 2);
    Std(2, 1, 1, 5);
    Std(2, 4, 3, 11);
    Std(2, 5, 50, 7, true, false);    // ticked, not measured
    vm.StdConc[2][6] = 60;            // measured, not ticked
    vm.StdIF[2][6] = 1;
    vm.StdMeasured[6] = 1;
    // Slot 9 lies beyond the fitted slots 0 to 8, so its point is ignored although it is ticked
    // and measured.
    Std(2, 9, 90, 3);                 // slot 9 never counts
    ASSERT_TRUE(FitCalibrationCurve(curveLinear, 2));
    EXPECT_FLOAT_EQ(vm.CoefA[2], 3.0f);
    EXPECT_FLOAT_EQ(vm.CoefB[2], 2.0f);
    EXPECT_FLOAT_EQ(vm.CorrR[2], 1.0f);
}

// r of a straight-line fit computed independently.
double LineR(const std::vector<double>& x, const std::vector<double>& y)
{
    const double n = x.size();
    double sx = 0, sy = 0, sxx = 0, sxy = 0, syy = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        sx += x[i]; sy += y[i]; sxx += x[i] * x[i]; sxy += x[i] * y[i]; syy += y[i] * y[i];
    }
    // The absolute value makes r positive for both rising and falling lines.
    return std::abs(n * sxy - sx * sy) / std::sqrt((n * sxx - sx * sx) * (n * syy - sy * sy));
}

TEST_F(CalibrationTest, LinearFitOfScatteredStandards)
{
    const std::vector<double> x{0, 1, 2, 5, 10}, y{3.1, 52.0, 99.5, 255.0, 498.0};
    for (size_t k = 0; k < x.size(); ++k)
        Std(0, int(k), float(x[k]), float(y[k]));
    ASSERT_TRUE(FitCalibrationCurve(curveLinear, 0));
    EXPECT_NEAR(vm.CoefA[0], 49.672393, 1e-4);
    EXPECT_NEAR(vm.CoefB[0], 2.699387, 1e-4);
    EXPECT_NEAR(vm.CorrR[0], LineR(x, y), 1e-6);
    EXPECT_LT(vm.CorrR[0], 1.0f);

    // A falling curve has a positive r too.
    for (size_t k = 0; k < x.size(); ++k)
        vm.StdIF[0][k] = float(1000 - y[k]);
    ASSERT_TRUE(FitCalibrationCurve(curveLinear, 0));
    EXPECT_LT(vm.CoefA[0], 0);
    EXPECT_NEAR(vm.CorrR[0], LineR(x, y), 1e-6);
}

TEST_F(CalibrationTest, QuadraticAndCubicFitsRecoverExactCurves)
{
    for (int k = 0; k < 5; ++k) {
        const double c = k * 2.5;
        // Points on −0.5c² + 40c + 3 at c = 0, 2.5, 5, 7.5, 10, and on 2k³ − 3k² + 4k + 5 at k = 0
        // to 4.
        Std(0, k, float(c), float(-0.5 * c * c + 40 * c + 3));
        Std(1, k, float(k), float(2 * k * k * k - 3 * k * k + 4 * k + 5));
    }
    ASSERT_TRUE(FitCalibrationCurve(curveQuadratic, 0));
    EXPECT_NEAR(vm.CoefA[0], -0.5, 1e-4);
    EXPECT_NEAR(vm.CoefB[0], 40, 1e-3);
    EXPECT_NEAR(vm.CoefC[0], 3, 1e-2);
    EXPECT_NEAR(vm.CorrR[0], 1.0, 1e-6);

    // Any order above 2 fits as a cubic.
    ASSERT_TRUE(FitCalibrationCurve(7, 1));
    EXPECT_NEAR(vm.CoefA[1], 2, 1e-3);
    EXPECT_NEAR(vm.CoefB[1], -3, 1e-2);
    EXPECT_NEAR(vm.CoefC[1], 4, 1e-2);
    EXPECT_NEAR(vm.CoefD[1], 5, 1e-2);
    EXPECT_NEAR(vm.CorrR[1], 1.0, 1e-6);
}

TEST_F(CalibrationTest, RestandardisationScalesTheIntensities)
{
    Std(0, 1, 1, 12);
    Std(0, 2, 2, 21);
    Std(0, 4, 4, 43);
    ASSERT_TRUE(FitCalibrationCurve(curveLinear, 0));
    // The fit without restandardisation, against which each mode is compared.
    const float a = vm.CoefA[0], b = vm.CoefB[0], r = vm.CorrR[0];

    struct Mode { uint8_t checkOn, reCurveOn, channelOn; float factor; };
    // Either check or re-curve with the channel on scales by 2; the channel off, or both modes
    // off, leaves the fit as it is.
    for (const Mode m : {Mode{0, 1, 1, 2.0f}, Mode{1, 0, 1, 2.0f}, Mode{1, 1, 0, 1.0f},
                         Mode{0, 0, 1, 1.0f}}) {
        vm.StdCheckOn = m.checkOn;
        vm.StdCheckPoint = 4;
        vm.ReCurveOn = m.reCurveOn;
        vm.ReStdPoint = 4;
        vm.ReStdChannelOn[0] = m.channelOn;
        // Slot 4 is stored as 43, so 86 doubles the intensities and both coefficients, while r is
        // unchanged.
        vm.ReStdRefIF[0] = 86;   // a fresh reading twice the stored one
        ASSERT_TRUE(FitCalibrationCurve(curveLinear, 0));
        EXPECT_FLOAT_EQ(vm.CoefA[0], a * m.factor);
        EXPECT_FLOAT_EQ(vm.CoefB[0], b * m.factor);
        EXPECT_FLOAT_EQ(vm.CorrR[0], r);
        // The stored intensities are never changed.
        EXPECT_EQ(vm.StdIF[0][4], 43.0f);
    }
}

struct InvertCase {
    const char* name;
    uint8_t type;
    float a, b, c, d;
    float intensity;
    float conc;
    double tolerance;
};

void PrintTo(const InvertCase& c, std::ostream* os) { *os << c.name; }

class Inversion : public CalibrationTest, public ::testing::WithParamInterface<InvertCase> {};

TEST_P(Inversion, GivesTheConcentration)
{
    const InvertCase& p = GetParam();
    Coefs(3, p.type, p.a, p.b, p.c, p.d);
    // Linear: 100 / 20 = 5. Quadratic rising branch: −0.01c² + 10c = 50 gives c = (10 − √98) /
    // 0.02 ≈ 5.0253. Cubic: 2·1.5³ − 3·1.5² + 4·1.5 + 5 = 11.
    EXPECT_NEAR(ConcFromIntensity(p.intensity, 3), p.conc, p.tolerance);
    // No case may give a negative concentration.
    EXPECT_GE(ConcFromIntensity(p.intensity, 3), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Inversion,
    ::testing::Values(
        InvertCase{"Linear", 0, 20, 0, 0, 0, 100, 5, 0},
        InvertCase{"LinearNegativeClamped", 0, 20, 0, 0, 0, -10, 0, 0},
        InvertCase{"LinearZeroSlope", 0, 0, 5, 0, 0, 100, 0, 0},
        InvertCase{"QuadraticRisingBranch", 1, -0.01f, 10, 0, 0, 50, 5.0253f, 1e-4},
        InvertCase{"QuadraticNoLinearTermAbove", 1, -2, 0, 10, 0, 50, 0, 0},
        InvertCase{"QuadraticNoLinearTerm", 1, 1, 0, 0, 0, 16, 4, 1e-6},
        InvertCase{"QuadraticNegativeDiscriminant", 1, -1, 2, 0, 0, 5, 0, 0},
        InvertCase{"QuadraticAsLine", 1, 0, 2, 1, 0, 5, 2, 0},
        InvertCase{"QuadraticAllZero", 1, 0, 0, 3, 0, 5, 0, 0},
        InvertCase{"Cubic", 2, 2, -3, 4, 5, 11, 1.5f, 1e-4},
        InvertCase{"CubicThreeRealRoots", 2, 1, -6, 11, 0, 6, 0, 0},
        InvertCase{"CubicWithoutCubicTerm", 2, 0, -0.01f, 10, 0, 50, 5.0253f, 1e-4},
        InvertCase{"UnknownType", 3, 20, 0, 0, 0, 100, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CalibrationTest, EvaluationFollowsTheOrder)
{
    // A linear curve ignores C and D: 20·2 + 3 = 43.
    Coefs(0, 0, 20, 3, 99, 99);
    EXPECT_EQ(IntensityFromConc(2, 0), 43.0f);
    Coefs(0, 1, -0.5f, 40, 3, 99);
    // −0.5·4 + 40·2 + 3 = 81.
    EXPECT_EQ(IntensityFromConc(2, 0), 81.0f);
    Coefs(0, 2, 2, -3, 4, 5);
    EXPECT_EQ(IntensityFromConc(1.5f, 0), 11.0f);
    Coefs(0, 3, 2, -3, 4, 5);
    // Type 3 has no curve to evaluate, so the result is empty.
    EXPECT_FALSE(IntensityFromConc(1.5f, 0).has_value());

    // Evaluation and inversion agree on the rising branch.
    struct Curve { uint8_t type; float a, b, c, d; };
    for (const Curve& k : {Curve{0, 12.5f, 4, 0, 0}, Curve{1, -0.02f, 9, 1, 0},
                           Curve{2, 0.01f, 0.1f, 10, 2}}) {
        Coefs(1, k.type, k.a, k.b, k.c, k.d);
        for (float c : {0.5f, 3.0f, 12.0f}) {
            const float i = IntensityFromConc(c, 1).value();
            // Each round trip must come back within 0.1 % of the concentration.
            EXPECT_NEAR(ConcFromIntensity(i, 1), c, 1e-3 * c) << int(k.type) << " " << c;
        }
    }
}

} // namespace
