// The cells of the nine sheets, read back from the written .xlsx file.
#include "ExcelFixture.h"

namespace {

const QString kConditions = "仪器条件";
const QString kPump = "断续流动程序";
const QString kTest = "常规测试数据";
const QString kDl = "检出限数据";
const QString kRsd = "精密度数据";
const QString kSamples = "样品测量数据";
const QString kSampleStats = "样品统计测量数据";
const QString kStdStats = "标准样品统计测量数据";
const QString kCurve = "标准曲线参数";

using ExcelSheets = ExcelExportTest;

TEST_F(ExcelSheets, InstrumentConditionsOfFourChannels)
{
    // The voltage row repeats channel A's 300 in every channel column, while lamp and auxiliary
    // currents stay per channel. Column index c shows 59 + c for the lamp, which is 60 + ch. An
    // empty element still gets its channel label.
    const char* elements[4] = {"As", "Sb", "None", ""};
    for (int ch = 0; ch < 4; ++ch) {
        vm.ChannelElement[ch] = elements[ch];
        vm.PmtVoltage[ch] = int16_t(300 - 10 * ch);   // only channel A's is in force
        vm.LampCurrent[ch] = int16_t(60 + ch);
        vm.AuxCurrent[ch] = int16_t(30 + ch);
    }
    vm.CarrierGas = 400;
    vm.ShieldGas = 900;
    vm.AtomizerHeight = 8.1f;
    vm.ReadSeconds = 12;
    vm.DelaySeconds = 4;
    const XlsxBook b = Export();

    const QStringList row3 = {"text:元素名称", "text:A道:As", "text:B道:Sb", "text:C道:None", "text:D道:"};
    const QStringList cols = {"A", "B", "C", "D", "E"};
    for (int c = 0; c < 5; ++c) EXPECT_EQ(CellOf(b, kConditions, cols[c] + "3"), row3[c]) << c;
    EXPECT_EQ(CellOf(b, kConditions, "A4"), "text:负高压(200-500V)");
    for (int c = 1; c < 5; ++c) {
        EXPECT_EQ(CellOf(b, kConditions, cols[c] + "4"), "number:300|0") << c;
        EXPECT_EQ(CellOf(b, kConditions, cols[c] + "5"), QString("number:%1|0").arg(59 + c)) << c;
        EXPECT_EQ(CellOf(b, kConditions, cols[c] + "6"), QString("number:%1|0").arg(29 + c)) << c;
    }
    EXPECT_EQ(CellOf(b, kConditions, "A8"), "text:载气流量(0-600ml/min)");
    EXPECT_EQ(CellOf(b, kConditions, "B8"), "number:400|0");
    EXPECT_EQ(CellOf(b, kConditions, "B9"), "number:900|0");
    EXPECT_EQ(CellOf(b, kConditions, "A10"), "text:原子化器高度(mm)");
    EXPECT_EQ(CellOf(b, kConditions, "B10"), "number:8.1|0.0");
    EXPECT_EQ(CellOf(b, kConditions, "B11"), "number:12|0");
    EXPECT_EQ(CellOf(b, kConditions, "A12"), "text:延迟时间(0-60s)");
    EXPECT_EQ(CellOf(b, kConditions, "B12"), "number:4|0.0");
    // Rows 2 and 7 stay empty, and rows 8 to 12 hold only a label in A and a value in B.
    EXPECT_EQ(b.FilledInRow(kConditions, 2), QStringList());
    EXPECT_EQ(b.FilledInRow(kConditions, 7), QStringList());
    for (int r = 8; r <= 12; ++r) EXPECT_EQ(b.FilledInRow(kConditions, r), QStringList({QString("A%1").arg(r), QString("B%1").arg(r)}));
    // 1 title + 4 rows × 5 columns + 5 rows × 2 cells = 31 filled cells.
    EXPECT_EQ(b.Filled(kConditions).size(), 1 + 5 * 4 + 2 * 5);
}

TEST_F(ExcelSheets, TwoChannelInstrumentFillsColumnsBAndCOnly)
{
    // ChannelCount 2 limits rows 3 to 6 to columns B and C, even though channel C's element and
    // lamp current are set.
    vm.ChannelCount = 2;
    vm.ChannelElement[2] = "Hg";
    vm.LampCurrent[2] = 77;
    const XlsxBook b = Export();
    for (int r = 3; r <= 6; ++r) {
        EXPECT_NE(b.At(kConditions, QString("C%1").arg(r)), nullptr) << r;
        EXPECT_EQ(b.At(kConditions, QString("D%1").arg(r)), nullptr) << r;
        EXPECT_EQ(b.At(kConditions, QString("E%1").arg(r)), nullptr) << r;
    }
}

TEST_F(ExcelSheets, PumpProgramme)
{
    // Steps start on row 4, so step 2 is row 5. Only a StepRead of 1 prints Yes.
    vm.StepCount = 3;
    const int times[3] = {8, 20, 16}, a[3] = {100, 120, 0}, bSpeed[3] = {90, 0, 60}, read[3] = {1, 0, 2};
    for (int i = 0; i < 3; ++i) {
        vm.StepTime[i] = uint8_t(times[i]);
        vm.StepSpeed[0][i] = int16_t(a[i]);
        vm.StepSpeed[1][i] = int16_t(bSpeed[i]);
        vm.StepRead[i] = uint8_t(read[i]);
    }
    XlsxBook b = Export();
    const QStringList heads = {"text:步骤", "text:时间[S]", "text:A泵转速[rmp]", "text:B泵转速[rmp]", "text:读数"};
    const QStringList cols = {"A", "B", "C", "D", "E"};
    for (int c = 0; c < 5; ++c) EXPECT_EQ(CellOf(b, kPump, cols[c] + "3"), heads[c]);
    const QStringList step2 = {"number:2|0", "number:20|0", "number:120|0", "number:0|0", "text:No"};
    for (int c = 0; c < 5; ++c) EXPECT_EQ(CellOf(b, kPump, cols[c] + "5"), step2[c]);
    EXPECT_EQ(CellOf(b, kPump, "E4"), "text:Yes");
    EXPECT_EQ(CellOf(b, kPump, "E6"), "text:No") << "a StepRead of 2 does not read";
    EXPECT_EQ(CellOf(b, kPump, "A6"), "number:3|0");
    EXPECT_EQ(b.FilledInRow(kPump, 7), QStringList());

    // With zero steps, only the title and the header row remain.
    vm.StepCount = 0;
    b = Export();
    EXPECT_EQ(b.Filled(kPump), QStringList({"B1", "A3", "B3", "C3", "D3", "E3"}));

    // StepCount 20 stops after row 14, which is eleven steps.
    vm.StepCount = 20;   // more than the programme holds
    b = Export();
    EXPECT_EQ(b.FilledInRow(kPump, 14).size(), 5);
    EXPECT_EQ(b.FilledInRow(kPump, 15), QStringList());
}

TEST_F(ExcelSheets, InstrumentTestCopyStopsAtTheFirstRowWithoutLabel)
{
    // Grid rows are copied to sheet row + 3 until the first row with an empty column 1. Grid row 4
    // is empty, so row 5 is never reached. D6 is grid row 3's 813.250.
    FlexGrid& g = Grid(gkInstrumentTest);
    const QString header1 = g.TextMatrix(0, 1);
    ASSERT_FALSE(header1.isEmpty());
    for (int r = 1; r <= 3; ++r) {
        g.setTextMatrix(r, 0, QString::number(r));
        g.setTextMatrix(r, 1, QString("Test%1").arg(r));
        g.setTextMatrix(r, 3, QString("81%1.250").arg(r));
    }
    g.setTextMatrix(5, 1, "Test5");   // below the first empty label: not copied
    g.setTextMatrix(5, 3, "99.000");
    const XlsxBook b = Export();
    EXPECT_EQ(CellOf(b, kTest, "B3"), "text:" + header1);
    EXPECT_EQ(CellOf(b, kTest, "A4"), "number:1|0");
    EXPECT_EQ(CellOf(b, kTest, "B4"), "text:Test1");
    EXPECT_EQ(CellOf(b, kTest, "D6"), "number:813.25|0.000");
    EXPECT_EQ(b.FilledInRow(kTest, 7), QStringList());
    EXPECT_EQ(b.FilledInRow(kTest, 8), QStringList());

    // Without a column-1 header label, not even the header row is copied.
    g.setTextMatrix(0, 1, "");   // no header label: only the title
    EXPECT_EQ(Export().Filled(kTest), QStringList({"B1"}));
}

TEST_F(ExcelSheets, DetectionLimitAndPrecisionSummaries)
{
    // The 12 DL grid rows go to sheet rows 3 to 14, and two empty rows follow. From row 17 there
    // is one summary row per channel: DL with four decimals in B, C left empty, and Kr with four
    // decimals in D. Channel C, not set here, prints DL=0.0000.
    vm.DlValue[0] = 0.2f;
    vm.CorrR[0] = 0.998f;
    vm.DlValue[1] = 0.01234f;
    vm.CorrR[1] = -1;   // a failed fit
    vm.DlValue[3] = 1.5f;
    vm.RsdValue[0] = 2.5f;
    vm.RsdConc[0] = 1;
    vm.RsdValue[1] = 0.125f;
    vm.RsdConc[1] = 5;
    vm.RsdValue[3] = 3;
    vm.RsdConc[3] = 10.25f;
    Grid(gkDetectLimit).setTextMatrix(1, 2, "12.345");
    Grid(gkPrecision).setTextMatrix(7, 3, "7.500");
    ASSERT_EQ(Grid(gkDetectLimit).Rows(), 12);

    XlsxBook b = Export();
    EXPECT_EQ(CellOf(b, kDl, "C4"), "number:12.345|0.000");
    EXPECT_EQ(CellOf(b, kDl, "A3"), "text:" + Grid(gkDetectLimit).TextMatrix(0, 0));
    EXPECT_EQ(b.FilledInRow(kDl, 15), QStringList());
    EXPECT_EQ(b.FilledInRow(kDl, 16), QStringList());
    EXPECT_EQ(CellOf(b, kDl, "A17"), "text:A道测量结果：");
    EXPECT_EQ(CellOf(b, kDl, "B17"), "text:DL=0.2000");
    EXPECT_EQ(CellOf(b, kDl, "C17"), "empty");
    EXPECT_EQ(CellOf(b, kDl, "D17"), "text:Kr=0.9980");
    EXPECT_EQ(CellOf(b, kDl, "B18"), "text:DL=0.0123");
    EXPECT_EQ(CellOf(b, kDl, "D18"), "text:Kr=-1.0000");
    EXPECT_EQ(CellOf(b, kDl, "A19"), "text:C道测量结果：");
    EXPECT_EQ(CellOf(b, kDl, "B19"), "text:DL=0.0000");
    EXPECT_EQ(CellOf(b, kDl, "B20"), "text:DL=1.5000");
    EXPECT_EQ(b.FilledInRow(kDl, 21), QStringList());

    // Precision grid row 7 lands on sheet row 10. Summaries per channel start at row 15, with RSD
    // to two decimals (0.125 shows as 0.13) and concentration to three.
    EXPECT_EQ(CellOf(b, kRsd, "D10"), "number:7.5|0.000");
    EXPECT_EQ(b.FilledInRow(kRsd, 11), QStringList());
    EXPECT_EQ(CellOf(b, kRsd, "B15"), "text:A：RSD=2.50");
    EXPECT_EQ(CellOf(b, kRsd, "D15"), "text:A：浓度=1.000");
    EXPECT_EQ(CellOf(b, kRsd, "B16"), "text:B:RSD=0.13");
    EXPECT_EQ(CellOf(b, kRsd, "D16"), "text:B:浓度=5.000");
    EXPECT_EQ(CellOf(b, kRsd, "B18"), "text:D:RSD=3.00");
    EXPECT_EQ(CellOf(b, kRsd, "D18"), "text:D:浓度=10.250");

    // With ChannelCount 2, only the A and B summary rows remain on both sheets.
    vm.ChannelCount = 2;
    b = Export();
    EXPECT_EQ(b.FilledInRow(kDl, 19), QStringList());
    EXPECT_EQ(b.FilledInRow(kRsd, 17), QStringList());
    EXPECT_EQ(b.FilledInRow(kRsd, 16), QStringList({"B16", "D16"}));
}

// Sample rows of the grid and the shared arrays, as the runs leave them.
struct Sample {
    // Written to both grid column 1 and SampleID; a row with an empty id is left out of the
    // sheets.
    const char* id;
    // Written to grid column 5 and RepeatCount; replicate values are filled only for the channels
    // the sample was measured on.
    int repeats;
    bool onA, onC;   // intensity shown in channel A / C
    int shape;       // 2 = temporarily deleted
};

class ExcelSampleSheets : public ExcelSheets {
protected:
    // Puts channels A and C in use. Grid row i+1 holds sample i, with fixed columns 2 to 4 and the
    // repeat count in 5. A measured channel gets columns 6+3ch to 8+3ch, with intensity text 100r
    // + ch (row 1 of channel C reads 102.000), plus per-replicate intensity, concentration and RSD
    // in the shared arrays. Rows with shape 2 also get grey text in every column.
    void Fill(const std::vector<Sample>& samples)
    {
        Use({0, 2});
        FlexGrid& g = Grid(gkSamples);
        // The grid only grows here.
        if (g.Rows() < int(samples.size()) + 1) g.setRows(int(samples.size()) + 1);
        vm.GridCount[0] = int16_t(samples.size());
        for (size_t i = 0; i < samples.size(); ++i) {
            const Sample& s = samples[i];
            const int r = int(i) + 1;
            vm.SampleID[i] = s.id;
            vm.SampleShape[i] = int16_t(s.shape);
            vm.RepeatCount[i] = uint8_t(s.repeats);
            g.setTextMatrix(r, 0, QString::number(r));
            g.setTextMatrix(r, 1, s.id);
            g.setTextMatrix(r, 2, QString::number(r + 10));
            g.setTextMatrix(r, 3, "0.500");
            g.setTextMatrix(r, 4, "μg/L");
            g.setTextMatrix(r, 5, QString::number(s.repeats));
            for (int ch : {0, 2}) {
                if (!(ch == 0 ? s.onA : s.onC)) continue;
                g.setTextMatrix(r, 6 + 3 * ch, "0.100");
                g.setTextMatrix(r, 7 + 3 * ch, QString("%1.000").arg(100 * r + ch));
                g.setTextMatrix(r, 8 + 3 * ch, "2.000000");
                for (int k = 0; k < s.repeats; ++k) {
                    // Row i, replicate k + 1: intensity 100i + 10ch + k + 0.12345.
                    vm.RepeatIF[ch][i][k] = float(100 * i + 10 * ch + k) + 0.12345f;
                    // Concentration 0.1234567 + k shows with six decimals, for example 1.123457
                    // for replicate 2.
                    vm.RepeatConc[ch][i][k] = 0.1234567f + float(k);
                    vm.RepeatRSDRow[ch][i][k] = 1.234f;
                }
            }
            if (s.shape == 2)
                for (int c = 0; c < g.Cols(); ++c) g.setForeColorAt(r, c, 0x808080);
        }
    }
};

TEST_F(ExcelSampleSheets, SampleGridCopyKeepsItsRowNumbering)
{
    // Grid row r goes to sheet row r + 3 with all 18 columns kept. Rows with an empty ID or shape
    // 2 stay empty but keep their place, so the numbering follows the grid. Columns for channels B
    // and D stay empty.
    Fill({{"S1", 1, true, true, 0}, {"", 0, false, false, 0}, {"007", 1, true, false, 0}, {"S4", 1, true, true, 2}, {"S5", 1, false, false, 0}});
    const XlsxBook b = Export();
    ASSERT_EQ(Grid(gkSamples).Cols(), 18);
    EXPECT_EQ(CellOf(b, kSamples, "B3"), "text:" + Grid(gkSamples).TextMatrix(0, 1));
    EXPECT_EQ(CellOf(b, kSamples, "N3"), "text:C:强度");
    EXPECT_EQ(CellOf(b, kSamples, "E3"), "text:" + Grid(gkSamples).TextMatrix(0, 4));
    // Grid row 1 on sheet row 4, every column A to R.
    const QStringList row4 = {"number:1|0", "text:S1", "number:11|0", "number:0.5|0.000", "text:μg/L", "number:1|0",
                              "number:0.1|0.000", "number:100|0.000", "number:2|0.000000", "empty", "empty", "empty",
                              "number:0.1|0.000", "number:102|0.000", "number:2|0.000000", "empty", "empty", "empty"};
    for (int c = 0; c < 18; ++c) EXPECT_EQ(CellOf(b, kSamples, QString(QChar('A' + c)) + "4"), row4[c]) << c;
    EXPECT_EQ(b.FilledInRow(kSamples, 5), QStringList()) << "a row without an ID";
    EXPECT_EQ(CellOf(b, kSamples, "B6"), "text:007") << "an ID stays text";
    EXPECT_EQ(b.FilledInRow(kSamples, 7), QStringList()) << "a temporarily deleted row";
    EXPECT_EQ(CellOf(b, kSamples, "B8"), "text:S5");
    EXPECT_EQ(CellOf(b, kSamples, "H8"), "empty") << "not measured yet";
    // S5 is not measured, so the sheet's last cell is F8.
    EXPECT_EQ(b.Filled(kSamples).last(), "F8");
}

TEST_F(ExcelSampleSheets, ReplicatesOfChannelsAAndC)
{
    // Stats lines are written per replicate and labelled ID-replicate. Only samples with
    // replicates, a measured channel and a shape other than 2 get lines, so S2, S5 and S7 get
    // none. Columns B to D belong to channel A and E to G to channel C: intensity, concentration
    // with six decimals, RSD with two.
    Fill({{"S1", 1, true, true, 0},
          {"S2", 0, true, true, 0},   // no replicate: no line
          {"S3", 2, true, true, 0},
          {"S4", 1, true, false, 0},  // measured on A only
          {"S5", 1, true, true, 2},   // temporarily deleted
          {"S6", 1, true, true, 0},
          {"S7", 1, false, false, 0}});   // not measured
    const XlsxBook b = Export();
    // The label column has no header cell.
    EXPECT_EQ(CellOf(b, kSampleStats, "A3"), "empty");
    EXPECT_EQ(b.FilledInRow(kSampleStats, 3),
              QStringList({"B3", "C3", "D3", "E3", "F3", "G3"}));
    EXPECT_EQ(CellOf(b, kSampleStats, "B3"), "text:A道强度");
    EXPECT_EQ(CellOf(b, kSampleStats, "C3"), "text:A道浓度");
    EXPECT_EQ(CellOf(b, kSampleStats, "D3"), "text:A道RSD");
    EXPECT_EQ(CellOf(b, kSampleStats, "E3"), "text:C道强度");
    EXPECT_EQ(CellOf(b, kSampleStats, "G3"), "text:C道RSD");

    const QStringList labels = {"S1-1", "S3-1", "S3-2", "S4-1", "S6-1"};
    for (int n = 0; n < labels.size(); ++n)
        EXPECT_EQ(CellOf(b, kSampleStats, QString("A%1").arg(n + 4)), "text:" + labels[n]) << n;
    EXPECT_EQ(b.FilledInRow(kSampleStats, 9), QStringList());

    // S3 is sample row 2: replicate 2 of channel A, then of channel C.
    EXPECT_EQ(CellOf(b, kSampleStats, "B6"), "number:201.123|0.000");
    EXPECT_EQ(CellOf(b, kSampleStats, "C6"), "number:1.123457|0.000000");
    EXPECT_EQ(CellOf(b, kSampleStats, "D6"), "number:1.23|0.00");
    EXPECT_EQ(CellOf(b, kSampleStats, "E6"), "number:221.123|0.000");
    // S4 has no channel-C reading: its C cells stay empty and no other
    // sample's values stand on its line.
    EXPECT_EQ(b.FilledInRow(kSampleStats, 7), QStringList({"A7", "B7", "C7", "D7"}));
    EXPECT_EQ(CellOf(b, kSampleStats, "B7"), "number:300.123|0.000");
    EXPECT_EQ(CellOf(b, kSampleStats, "B8"), "number:500.123|0.000");
    EXPECT_EQ(CellOf(b, kSampleStats, "E8"), "number:520.123|0.000");
}

TEST_F(ExcelSampleSheets, EmptySampleTable)
{
    // Fill still puts channels A and C in use. The samples sheet header has 18 − 6 cells because
    // the headers for channels B and D are empty.
    Fill({});
    const XlsxBook b = Export();
    EXPECT_EQ(b.Filled(kSampleStats), QStringList({"B1", "B3", "C3", "D3", "E3", "F3", "G3"}));
    // The header row only; the columns of channels B and D have empty headers.
    EXPECT_EQ(b.FilledInRow(kSamples, 3).size(), 18 - 6);
    EXPECT_EQ(b.Filled(kSamples).size(), 1 + 18 - 6);
}

class ExcelStandardSheets : public ExcelSheets {
protected:
    void SetUp() override
    {
        // Puts channels A, B and D in use with elements, and marks points 1 and 4 (indexes 0 and
        // 3) as measured with two repeats each. Repeat r of point k on channel ch has intensity
        // 100ch + 10k + r and nominal k + 0.5. RSD is 0 for the first repeat and 1.5 after it,
        // across all 51 repeats the arrays hold.
        ExcelSheets::SetUp();
        vm.ChannelElement[0] = "As";
        vm.ChannelElement[1] = "Sb";
        vm.ChannelElement[3] = "Hg";
        Use({0, 1, 3});
        vm.StdRepeatCount = 2;
        vm.StdMeasured[0] = 1;
        vm.StdMeasured[3] = 1;
        for (int ch : {0, 1, 3})
            for (int k = 0; k < 9; ++k) {
                vm.StdConc[ch][k] = float(k) + 0.5f;
                for (int r = 0; r < 51; ++r) {
                    vm.StdRepIF[ch][k][r] = float(100 * ch + 10 * k + r);
                    vm.StdRepRSD[ch][k][r] = r == 0 ? 0.0f : 1.5f;
                }
            }
    }
};

TEST_F(ExcelStandardSheets, RepeatsOfMeasuredPoints)
{
    // Only measured points get lines, one per repeat. Columns exist per channel in use: B to D for
    // A, E to G for B, H to J for D; channel C has none.
    const XlsxBook b = Export();
    EXPECT_EQ(CellOf(b, kStdStats, "A3"), "text:标识");
    EXPECT_EQ(CellOf(b, kStdStats, "B3"), "text:A道强度");
    EXPECT_EQ(CellOf(b, kStdStats, "F3"), "text:B道浓度");
    EXPECT_EQ(CellOf(b, kStdStats, "H3"), "text:D道强度");
    EXPECT_EQ(CellOf(b, kStdStats, "J3"), "text:D道RSD");
    const QStringList labels = {"Std1-1", "Std1-2", "Std4-1", "Std4-2"};
    for (int n = 0; n < 4; ++n) EXPECT_EQ(CellOf(b, kStdStats, QString("A%1").arg(n + 4)), "text:" + labels[n]);
    EXPECT_EQ(b.FilledInRow(kStdStats, 8), QStringList());
    // Point 4, repeat 2 of channel D: intensity 300 + 30 + 1, nominal 3.5.
    EXPECT_EQ(CellOf(b, kStdStats, "H7"), "number:331|0.000");
    EXPECT_EQ(CellOf(b, kStdStats, "I7"), "number:3.5|0.000");
    EXPECT_EQ(CellOf(b, kStdStats, "J7"), "number:1.5|0.00");
    EXPECT_EQ(CellOf(b, kStdStats, "D4"), "number:0|0.00");
    // E5 is channel B's point 1, repeat 2: 100 + 0 + 1 = 101.
    EXPECT_EQ(CellOf(b, kStdStats, "E5"), "number:101|0.000");
}

TEST_F(ExcelStandardSheets, CurveBlocks)
{
    // Channel A: the line 4c + 2; point 1 takes part (intensity 10, nominal
    // 1.5), point 2 does not (nominal 4).
    vm.CurveType[0] = 0;
    // Each channel in use gets a 16-row block, titled at B1, B17 and B33, and channel C is
    // skipped. Within a block, the header is on row 3, the nine points on rows 4 to 12, the
    // coefficients on row 13, and the fit name and unit on row 14; rows 15 and 16 stay empty.
    vm.CoefA[0] = 4;
    vm.CoefB[0] = 2;
    vm.CorrR[0] = 0.999f;
    vm.StdUsed[0][0] = 1;
    vm.StdIF[0][0] = 10;
    vm.StdConc[0][0] = 1.5f;
    vm.StdUsed[0][1] = 0;
    vm.StdIF[0][1] = 18;
    vm.StdConc[0][1] = 4;
    // Point 3 below the intercept: no root, back-calculated 0.
    vm.StdUsed[0][2] = 1;
    vm.StdIF[0][2] = 1;
    vm.StdConc[0][2] = 2.5f;
    vm.CurveType[1] = 1;
    vm.CorrR[1] = -1;
    vm.CurveType[3] = 2;
    vm.StdUnit = 1;
    const XlsxBook b = Export();

    EXPECT_EQ(CellOf(b, kCurve, "B1"), "text:A道：As");
    EXPECT_EQ(CellOf(b, kCurve, "B17"), "text:B道：Sb");
    EXPECT_EQ(CellOf(b, kCurve, "B33"), "text:D道：Hg");
    EXPECT_EQ(b.FilledInRow(kCurve, 49), QStringList());
    const QStringList heads = {"text:标准系列", "text:参与拟合", "text:标准浓度", "text:荧光强度", "text:反算浓度", "text:误差"};
    for (int c = 0; c < 6; ++c) EXPECT_EQ(CellOf(b, kCurve, QString(QChar('A' + c)) + "19"), heads[c]);

    // Point 1 back-calculates to (10 − 2) / 4 = 2, with error 2 − 1.5 = 0.5. The unused point
    // shows 0 with error 0 − 4 = −4. Point 3 would give (1 − 2) / 4, below zero, so it shows 0
    // with error −2.5.
    const QStringList used = {"text:STD.1", "text:Yes", "number:1.5|0.000", "number:10|0.000", "number:2|0.000", "number:0.5|0.000"};
    const QStringList unused = {"text:STD.2", "text:No", "number:4|0.000", "number:18|0.000", "number:0|0.000", "number:-4|0.000"};
    const QStringList noRoot = {"text:STD.3", "text:Yes", "number:2.5|0.000", "number:1|0.000", "number:0|0.000", "number:-2.5|0.000"};
    for (int c = 0; c < 6; ++c) {
        const QString col(QChar('A' + c));
        EXPECT_EQ(CellOf(b, kCurve, col + "4"), used[c]) << c;
        EXPECT_EQ(CellOf(b, kCurve, col + "5"), unused[c]) << c;
        EXPECT_EQ(CellOf(b, kCurve, col + "6"), noRoot[c]) << c;
    }
    EXPECT_EQ(CellOf(b, kCurve, "A12"), "text:STD.9");
    EXPECT_EQ(b.FilledInRow(kCurve, 2), QStringList());
    EXPECT_EQ(b.FilledInRow(kCurve, 13), QStringList({"A13", "B13", "C13", "D13", "E13"}));
    EXPECT_EQ(CellOf(b, kCurve, "B13"), "text:A=4.000");
    EXPECT_EQ(CellOf(b, kCurve, "C13"), "text:B=2.000");
    EXPECT_EQ(CellOf(b, kCurve, "D13"), "text:C=0.000");
    EXPECT_EQ(CellOf(b, kCurve, "E13"), "text:R=0.9990");
    // Row 14 leaves C empty and holds the fit name in B and the unit in E; StdUnit 1 gives mg/L.
    EXPECT_EQ(b.FilledInRow(kCurve, 14), QStringList({"A14", "B14", "D14", "E14"}));
    EXPECT_EQ(CellOf(b, kCurve, "B14"), "text:一次拟合");
    EXPECT_EQ(CellOf(b, kCurve, "E14"), "text:mg/L");
    EXPECT_EQ(CellOf(b, kCurve, "B30"), "text: 二次拟合");
    EXPECT_EQ(CellOf(b, kCurve, "E29"), "text:R=-1.0000");
    EXPECT_EQ(CellOf(b, kCurve, "B46"), "text:三次拟合");
    EXPECT_EQ(b.FilledInRow(kCurve, 15), QStringList());
    EXPECT_EQ(b.FilledInRow(kCurve, 16), QStringList());
}

TEST_F(ExcelStandardSheets, NoChannelInUse)
{
    // With no channel in use, the curve sheet gets no cells at all, the standards stats sheet
    // keeps only its title and ID header, and the sample stats sheet keeps only its title.
    Use({});
    const XlsxBook b = Export();
    EXPECT_EQ(b.Filled(kStdStats), QStringList({"B1", "A3"}));
    EXPECT_EQ(b.Filled(kCurve), QStringList());
    EXPECT_EQ(b.Filled(kSampleStats), QStringList({"B1"}));
}

TEST_F(ExcelStandardSheets, ValuesOutsideTheArraysAreLeftOut)
{
    // Each setting falls outside its table. The repeat-52 line, row 4 + 51, shows only the label
    // and the nominal columns C, F and I. Unit 12, type 7 and StdUsed 5 leave their cells empty. A
    // 30-column grid has only its headers A to Z copied.
    vm.StdRepeatCount = 52;     // the arrays hold repeats 1 to 51
    vm.StdUnit = 12;            // no unit text
    vm.CurveType[0] = 7;        // no fit order
    vm.StdUsed[0][0] = 5;       // neither Yes nor No
    FlexGrid& test = Grid(gkInstrumentTest);
    test.setCols(30);           // columns past Z have no address
    for (int c = 0; c < 30; ++c) test.setTextMatrix(0, c, QString("h%1").arg(c));
    const XlsxBook b = Export();

    EXPECT_EQ(CellOf(b, kStdStats, "A55"), "text:Std1-52");
    EXPECT_EQ(b.FilledInRow(kStdStats, 54).size(), 1 + 3 * 3) << "repeat 51 complete";
    EXPECT_EQ(b.FilledInRow(kStdStats, 55), QStringList({"A55", "C55", "F55", "I55"})) << "repeat 52: label and nominal only";
    EXPECT_EQ(CellOf(b, kCurve, "E14"), "empty");
    EXPECT_EQ(CellOf(b, kCurve, "B14"), "empty");
    EXPECT_EQ(CellOf(b, kCurve, "B4"), "empty");
    EXPECT_EQ(b.FilledInRow(kTest, 3).size(), 26);
    EXPECT_EQ(CellOf(b, kTest, "Z3"), "text:h25");
}

} // namespace
