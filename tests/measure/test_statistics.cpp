// Replicate statistics read back from the result grids, and unit factors.
#include "MeasureFixture.h"
#include "measure/Statistics.h"
#include "platform/FlexGrid.h"

#include <cmath>

namespace {

class RepeatStatistics : public MeasureTest {
protected:
    // The grid only grows, to firstRow + count rows and col + 1 columns, and is never shrunk.
    // Cells outside the written range keep their text, so several calls can fill different columns
    // of one grid.
    static void Fill(FlexGrid* g, int col, int firstRow, const QStringList& values)
    {
        if (g->Rows() < firstRow + values.size())
            g->setRows(firstRow + values.size());
        if (g->Cols() <= col)
            g->setCols(col + 1);
        for (int i = 0; i < values.size(); ++i)
            g->setTextMatrix(firstRow + i, col, values[i]);
    }
};

// Selector 2 reads channel A from column 2 and B from column 3, rows 1..n. For A, 10, 11 and 12
// give a mean of 11 and a sample SD of sqrt((1+0+1)/2) = 1, so RSD is 1/11*100 = 9.0909. B is
// constant, so its SD and RSD are 0.
TEST_F(RepeatStatistics, PrecisionGridMeanSdRsd)
{
    Fill(form->MSFlexGrid1[2], 2, 1, {"10", "11", "12"});
    Fill(form->MSFlexGrid1[2], 3, 1, {"5.000", "5.000", "5.000"});
    ComputeRepeatStatistics(2, 3);
    EXPECT_FLOAT_EQ(vm.RepeatMean[0], 11.0f);
    EXPECT_FLOAT_EQ(vm.RepeatSD[0], 1.0f);
    EXPECT_FLOAT_EQ(vm.RepeatRSD[0], 9.090909f);
    EXPECT_FLOAT_EQ(vm.RepeatMean[1], 5.0f);
    EXPECT_EQ(vm.RepeatSD[1], 0.0f);
    EXPECT_EQ(vm.RepeatRSD[1], 0.0f);

    // A single reading gives zeros everywhere, also where there were values.
    ComputeRepeatStatistics(2, 1);
    // After the count-3 call filled A and B, a count of 1 must leave every channel at zero, so
    // earlier results are cleared rather than kept.
    for (int ch = 0; ch < 4; ++ch) {
        EXPECT_EQ(vm.RepeatMean[ch], 0.0f);
        EXPECT_EQ(vm.RepeatSD[ch], 0.0f);
        EXPECT_EQ(vm.RepeatRSD[ch], 0.0f);
    }
}

TEST_F(RepeatStatistics, ChannelsNotInUseStayZero)
{
    // Channel B is switched off; its column holds the same data as A, yet its mean and SD must
    // stay 0.
    vm.ChannelOn[1] = 0;
    Fill(form->MSFlexGrid1[2], 2, 1, {"10", "11", "12"});
    Fill(form->MSFlexGrid1[2], 3, 1, {"10", "11", "12"});
    ComputeRepeatStatistics(2, 3);
    EXPECT_FLOAT_EQ(vm.RepeatMean[0], 11.0f);
    EXPECT_EQ(vm.RepeatMean[1], 0.0f);
    EXPECT_EQ(vm.RepeatSD[1], 0.0f);
}

// Non-numeric text reads as 0, so the values are -1, -3 and 0. The mean is -4/3; squared
// deviations are 1/9, 25/9 and 16/9, summing to 42/9. Dividing by 2 and taking the root gives
// 1.5275. With a negative mean the RSD is left at 0.
TEST_F(RepeatStatistics, NegativeMeanKeepsSdButNoRsd)
{
    Fill(form->MSFlexGrid1[2], 2, 1, {"-1", "-3", "abc"});   // text reads 0
    ComputeRepeatStatistics(2, 3);
    EXPECT_FLOAT_EQ(vm.RepeatMean[0], -4.0f / 3);
    EXPECT_NEAR(vm.RepeatSD[0], 1.527525, 1e-5);
    EXPECT_EQ(vm.RepeatRSD[0], 0.0f);
}

// Empty cells count as 0, and the divisor is the full count of 11, not the 8 filled rows. Here the
// values 10..17 sum to 108, so the mean is 108/11. Each of the three empty rows adds mean² to the
// sum of squares, and the SD divides that sum by n-1 = 10.
TEST_F(RepeatStatistics, EmptyRowsCountAsZeroOverTheWholeCount)
{
    FlexGrid* g = form->MSFlexGrid1[3];
    QStringList v;
    for (int i = 0; i < 8; ++i)
        v << QString::number(10 + i);
    v << "" << "" << "";
    Fill(g, 2, 1, v);
    ComputeRepeatStatistics(3, 11);
    double sum = 0;
    for (int i = 0; i < 8; ++i)
        sum += 10 + i;
    const double mean = sum / 11;
    double ss = 3 * mean * mean;
    for (int i = 0; i < 8; ++i)
        ss += (10 + i - mean) * (10 + i - mean);
    EXPECT_FLOAT_EQ(vm.RepeatMean[0], float(mean));
    EXPECT_NEAR(vm.RepeatSD[0], std::sqrt(ss / 10), 1e-5);
    EXPECT_NEAR(vm.RepeatRSD[0], std::sqrt(ss / 10) / mean * 100, 1e-4);
}

// Selector 0 reads MSFlexGrid3 and takes the last count of the GridCount[7] filled rows, here rows
// 3..5. A comes from column 3: 1, 2 and 3 give mean 2, SD 1 and RSD 50. B comes from column 6: 4,
// 4 and 4. The 9s in column 2 must not affect the result.
TEST_F(RepeatStatistics, ReplicatePaneUsesTheLastRowsAndConcentrationColumn)
{
    FlexGrid* g = form->MSFlexGrid3;
    // Rows 1..5 filled; column 3 (channel A concentration), column 6 (B).
    Fill(g, 3, 1, {"100", "100", "1.000000", "2.000000", "3.000000"});
    Fill(g, 2, 1, {"9", "9", "9", "9", "9"});   // intensities are not read
    Fill(g, 6, 1, {"0", "0", "4", "4", "4"});
    vm.GridCount[7] = 5;
    ComputeRepeatStatistics(0, 3);
    EXPECT_FLOAT_EQ(vm.RepeatMean[0], 2.0f);
    EXPECT_FLOAT_EQ(vm.RepeatSD[0], 1.0f);
    EXPECT_FLOAT_EQ(vm.RepeatRSD[0], 50.0f);
    EXPECT_FLOAT_EQ(vm.RepeatMean[1], 4.0f);
}

// Selector 4 reads A from column 3 and B from column 5, skipping column 4. For B, 200 and 204 give
// mean 202 and deviations of ±2; squares summing to 8, divided by n-1 = 1, give SD sqrt(8).
TEST_F(RepeatStatistics, InstrumentTestGridColumns)
{
    FlexGrid* g = form->MSFlexGrid1[4];
    Fill(g, 3, 1, {"100", "102"});   // A intensity
    Fill(g, 4, 1, {"55", "55"});     // A RSD: not read
    Fill(g, 5, 1, {"200", "204"});   // B intensity
    ComputeRepeatStatistics(4, 2);
    EXPECT_FLOAT_EQ(vm.RepeatMean[0], 101.0f);
    EXPECT_FLOAT_EQ(vm.RepeatMean[1], 202.0f);
    EXPECT_NEAR(vm.RepeatSD[1], std::sqrt(8.0), 1e-5);
}

// Selector 1 gets its grid from the provider given to SetStdRepeatGrid. With 3 filled rows and
// count 2 it reads rows 2 and 3, holding 1 and 3, for mean 2 and SD sqrt(2). The provider is
// cleared afterwards so no later test reaches this local grid.
TEST_F(RepeatStatistics, StandardsReplicateWindowThroughItsGrid)
{
    FlexGrid grid;
    grid.setRows(6);
    grid.setCols(8);
    Fill(&grid, 2, 1, {"7", "1", "3"});   // rows 2 and 3 are the last two
    vm.GridCount[8] = 3;
    SetStdRepeatGrid([&grid] { return &grid; });
    ComputeRepeatStatistics(1, 2);
    SetStdRepeatGrid({});
    EXPECT_FLOAT_EQ(vm.RepeatMean[0], 2.0f);
    EXPECT_NEAR(vm.RepeatSD[0], std::sqrt(2.0), 1e-6);
}

struct FactorCase {
    uint8_t base, unit;
    float factor;
};

// Lets gtest label each parameterised case as base->unit instead of printing raw struct bytes.
void PrintTo(const FactorCase& c, std::ostream* os)
{
    *os << int(c.base) << "->" << int(c.unit);
}

class UnitFactors : public ::testing::TestWithParam<FactorCase> {};

TEST_P(UnitFactors, Table)
{
    // This is an exact float comparison, so each expected factor must be written as the float
    // UnitFactor returns. Out-of-range pairs such as 0->9, 3->0 and 255->1 are expected to give 0.
    EXPECT_EQ(UnitFactor(GetParam().base, GetParam().unit), GetParam().factor)
        << int(GetParam().base) << " -> " << int(GetParam().unit);
}

INSTANTIATE_TEST_SUITE_P(
    All, UnitFactors,
    ::testing::Values(FactorCase{1, 3, 1000.0f}, FactorCase{1, 4, 1.0f}, FactorCase{0, 8, 0.0000001f},
                      FactorCase{0, 0, 1.0f}, FactorCase{0, 3, 1.0f}, FactorCase{0, 6, 1.0f},
                      FactorCase{0, 7, 0.001f}, FactorCase{0, 5, 0.000001f},
                      FactorCase{1, 0, 1000.0f}, FactorCase{1, 7, 1.0f},
                      FactorCase{1, 2, 0.001f}, FactorCase{1, 8, 0.0001f},
                      FactorCase{2, 6, 1000000.0f}, FactorCase{2, 4, 1000.0f},
                      FactorCase{2, 5, 1.0f}, FactorCase{2, 8, 0.1f},
                      FactorCase{0, 9, 0.0f}, FactorCase{3, 0, 0.0f},
                      FactorCase{255, 1, 0.0f}));

} // namespace
