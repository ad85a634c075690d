// The six text pages of the print preview: lines, columns and value forms of
// the conditions, precision, detection-limit, test, sample and raw-data
// previews, drawn into the window's picture box.
#include "PreviewFixture.h"

#include <QLabel>

namespace {

class PreviewLayoutTest : public PreviewTest {
protected:
    void SetUp() override
    {
        PreviewTest::SetUp();
        if (IsSkipped())
            return;
        vm.LampCurrent[0] = 60;
        vm.LampCurrent[1] = 70;
        vm.PmtVoltage[0] = 270;
        vm.AtomizerHeight = 8.0f;
        vm.CarrierGas = 400;
        vm.ShieldGas = 800;
        vm.ReadSeconds = 10;
        vm.DelaySeconds = 2.5f;
        vm.StdRepeatCount = 1;
        vm.StdUnit = 1;
        vm.StepCount = 2;
        vm.StepTime[0] = 8;
        vm.StepTime[1] = 16;
        vm.StepSpeed[0][0] = 100;
        vm.StepSpeed[1][0] = 90;
        vm.StepSpeed[0][1] = 120;
        vm.StepSpeed[1][1] = 110;
        vm.StepRead[0] = 1;
        vm.StepRead[1] = 2;
    }

    // The conditions page as the window opens on it.
    void Conditions() { Open(); }
};

TEST_F(PreviewLayoutTest, ConditionsChannelItemsByModel)
{
    const struct {
        int type;
        bool c;               // channel C in use besides A and B
        int lineC;            // line of C's element (-1: not written)
        int lineLamp;         // line of the lamp currents
    } cases[] = {
        {3, false, -1, 10},
        {3, true, 9, 11},     // C under A, so the rows below move down a line
        {17, true, 9, 11},
        {1, true, -1, 10},    // two-lamp models never write C
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.type);
        vm.InstrID = uint8_t(k.type);
        vm.ChannelOn[2] = k.c ? vbTrue : vbFalse;
        Conditions();
        const CanvasOp* label = In(QStringLiteral("元素:"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(Col(label), 14);
        EXPECT_EQ(LineOf(label), 8);
        EXPECT_EQ(OnLine(8), (QStringList{"元素:", "A道:As", "B道:Hg"}));
        EXPECT_EQ(Col(In(QStringLiteral("A道:As"))), 50);
        EXPECT_EQ(Col(In(QStringLiteral("B道:Hg"))), 70);
        const CanvasOp* c = In(QStringLiteral("C道:Se"));
        if (k.lineC < 0) {
            EXPECT_EQ(c, nullptr);
        } else {
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(Col(c), 50);
            EXPECT_EQ(LineOf(c), k.lineC);
        }
        const CanvasOp* lamp = In(QStringLiteral("总灯电流(mA):"));
        EXPECT_EQ(LineOf(lamp), k.lineLamp);
        EXPECT_EQ(Col(In(QStringLiteral(" 60 "), lamp)), 50);
        EXPECT_EQ(Col(In(QStringLiteral(" 70 "), lamp)), 70);
    }
}

TEST_F(PreviewLayoutTest, ConditionsValuesAndPumpTable)
{
    const struct {
        int type;
        bool pumpB;
    } cases[] = {{0, false}, {2, false}, {1, true}, {3, true}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.type);
        vm.InstrID = uint8_t(k.type);
        Conditions();
        EXPECT_EQ(Has(QStringLiteral("B泵转速(rpm)")), k.pumpB);
        EXPECT_EQ(Has(QStringLiteral(" 90 ")), k.pumpB);
        if (k.pumpB) {
            EXPECT_EQ(Col(In(QStringLiteral("B泵转速(rpm)"))), 60);
            EXPECT_EQ(Col(In(QStringLiteral(" 90 "))), 62);
        }
        const CanvasOp* head = In(QStringLiteral("步骤"));
        EXPECT_EQ(LineOf(head), 32);
        EXPECT_EQ(Col(In(QStringLiteral("读数"))), 75);
        // Step 1 on line 34, step 2 on line 36; a read flag of 2 reads "No".
        EXPECT_EQ(OnLine(34), k.pumpB ? (QStringList{" 1 ", " 8 ", " 100 ", " 90 ", "Yes"})
                                      : (QStringList{" 1 ", " 8 ", " 100 ", "Yes"}));
        EXPECT_EQ(OnLine(36), k.pumpB ? (QStringList{" 2 ", " 16 ", " 120 ", " 110 ", "No"})
                                      : (QStringList{" 2 ", " 16 ", " 120 ", "No"}));
        EXPECT_EQ(Col(In(QStringLiteral("Yes"))), 77);
    }
    EXPECT_EQ(OnLine(14), (QStringList{"光电倍增管负高压(V):", " 270 "}));
    EXPECT_EQ(OnLine(16), (QStringList{"原子化器高度(mm):", " 8 "}));
    EXPECT_EQ(OnLine(24), (QStringList{"读数时间(s):", " 10 ", "测量方式:", "Std.Curve"}));
    EXPECT_EQ(OnLine(26), (QStringList{"延迟时间(s):", "2.5", "读数方式:", "峰面积"}));
    EXPECT_EQ(OnLine(28), (QStringList{"标液重复次数:", " 1 ", "标准液单位:", "mg/L"}));
    EXPECT_EQ(Col(In(QStringLiteral("2.5"))), 35);
    EXPECT_EQ(Col(In(QStringLiteral("mg/L"))), 80);
    // Four blank lines after the last step's, then the closing rule.
    EXPECT_EQ(OnLine(42), QStringList{QString(93, QLatin1Char('-'))});
    EXPECT_EQ(OnLine(41), QStringList{" "});
}

TEST_F(PreviewLayoutTest, ConditionsReadingModeAndUnitOutsideTheTable)
{
    vm.PeakHeightMode = 1;
    vm.StdUnit = 40;
    vm.MeasureModeIndex = 9;
    Conditions();
    EXPECT_EQ(OnLine(26), (QStringList{"延迟时间(s):", "2.5", "读数方式:", "峰高"}));
    EXPECT_EQ(Col(In(QStringLiteral("峰高"))), 80);
    EXPECT_FALSE(Has(QStringLiteral("峰面积")));
    EXPECT_EQ(OnLine(24), (QStringList{"读数时间(s):", " 10 ", "测量方式:"}));
    EXPECT_EQ(OnLine(28), (QStringList{"标液重复次数:", " 1 ", "标准液单位:"}));
}

TEST_F(PreviewLayoutTest, PrecisionItemsStandAtTheirChannelsColumn)
{
    vm.ChannelOn[0] = vbFalse;
    frmMain& f = frmMain::Get();
    for (int n = 0; n < 7; ++n)
        vm.RsdIF[1][n] = 100.0f + n + 0.0004f;
    vm.RsdIF[1][0] = 12.3456f;
    vm.RsdConc[1] = 5.0f;
    vm.RsdUnit[1] = 1;
    f.Label42[1]->setText(QStringLiteral("1.5"));
    f.Label18[3]->setText(QStringLiteral("101.25"));
    f.Label18[4]->setText(QStringLiteral("abc"));
    f.Label18[5]->setText(QStringLiteral("2.5"));
    Open();
    Choose(5);
    EXPECT_EQ(Col(In(QStringLiteral("精密度检测报告（RSD）"))), 25);
    EXPECT_EQ(OnLine(7), (QStringList{"测量元素", "B道:Hg"}));
    EXPECT_EQ(OnLine(9), (QStringList{"序  号", "荧光强度:"}));
    EXPECT_EQ(Col(In(QStringLiteral("B道:Hg"))), 50);
    EXPECT_EQ(Col(In(QStringLiteral("荧光强度:"))), 50);
    EXPECT_TRUE(AtCol(30).isEmpty());
    EXPECT_EQ(OnLine(5), QStringList{QStringLiteral("仪器：Vyr-M417型原子荧光光度计 ")});
    EXPECT_EQ(OnLine(12), (QStringList{"RSD.1", "12.346"}));
    EXPECT_EQ(OnLine(14), (QStringList{"RSD.2", "101.000"}));
    EXPECT_EQ(OnLine(24), (QStringList{"RSD.7", "106.000"}));
    EXPECT_EQ(OnLine(28), (QStringList{"空白荧光强度 = ", "1.500"}));
    EXPECT_EQ(OnLine(30), (QStringList{"溶液浓度 = ", "5.000  mg/L"}));
    EXPECT_EQ(OnLine(32), (QStringList{"平均值 ＝", "101.250"}));
    EXPECT_EQ(OnLine(34), (QStringList{"标准偏差＝", "abc"}));
    EXPECT_EQ(OnLine(36), (QStringList{"精密度（RSD） = ", "2.500  %"}));
    EXPECT_EQ(Col(In(QStringLiteral("2.500  %"))), 50);
}

TEST_F(PreviewLayoutTest, DetectionLimitRowsAndUnmeasuredStandards)
{
    frmMain& f = frmMain::Get();
    for (int n = 0; n < 11; ++n) {
        vm.DlIF[0][n] = 1.0f + n;
        vm.DlIF[1][n] = 2.0f;
    }
    vm.StdMeasured[0] = 1;
    vm.StdMeasured[2] = 1;
    for (int k = 0; k < 9; ++k) {
        vm.StdIF[0][k] = 50.0f * k + 0.5f;
        vm.StdConc[0][k] = 0.25f * k;
    }
    vm.CorrR[0] = 0.99987f;
    vm.DlValue[0] = 0.01234f;
    f.Label43[0]->setText(QStringLiteral("3"));
    f.Combo6->setText(QStringLiteral("μg/L"));
    Open();
    Choose(4);
    EXPECT_EQ(OnLine(1), QStringList{QStringLiteral("检出限检测报告（DL）")});
    EXPECT_EQ(OnLine(7), (QStringList{"测量元素", "A道:As", "B道:Hg"}));
    EXPECT_EQ(Col(In(QStringLiteral("A道:As"))), 24);
    EXPECT_EQ(Col(In(QStringLiteral("B道:Hg"))), 44);
    EXPECT_EQ(OnLine(9), (QStringList{"序  号", "荧光强度:", "浓度", "荧光强度:", "浓度"}));
    EXPECT_EQ(Col(In(QStringLiteral("浓度"))), 30);
    // Eleven blank rows and nine standard rows on consecutive lines.
    EXPECT_EQ(OnLine(12), (QStringList{"Blank1", "1.000", "2.000"}));
    EXPECT_EQ(OnLine(22), (QStringList{"Blank11", "11.000", "2.000"}));
    EXPECT_EQ(OnLine(23), (QStringList{"Std1", "0.500", "0.000", "0.000", "0.000"}));
    EXPECT_EQ(OnLine(24), QStringList{"Std2"});
    EXPECT_EQ(OnLine(25), (QStringList{"Std3", "100.500", "0.500", "0.000", "0.000"}));
    EXPECT_EQ(OnLine(31), QStringList{"Std9"});
    EXPECT_EQ(Col(In(QStringLiteral("100.500"))), 20);
    EXPECT_EQ(Col(In(QStringLiteral("0.500"), In(QStringLiteral("100.500")))), 30);
    EXPECT_EQ(OnLine(34), (QStringList{"空白荧光强度 = ", "3.000", "0.000"}));
    EXPECT_EQ(OnLine(35), (QStringList{"相关系数 r = ", "0.9999", "0.0000"}));
    EXPECT_EQ(OnLine(36), (QStringList{"检出限 DL = ", "0.0123 μg/L", "0.0000 μg/L"}));
    EXPECT_EQ(Col(In(QStringLiteral("0.0000 μg/L"))), 50);
}

TEST_F(PreviewLayoutTest, TestPagesOfTwentyFiveRows)
{
    vm.GridCount[4] = 30;
    for (int n = 0; n < 30; ++n) {
        vm.TestIF[0][n] = 100.0f + n;
        vm.TestRSD[0][n] = 0.125f * n;
    }
    PrintPreview& w = Open();
    Choose(6);
    QStringList page1;
    for (int n = 1; n <= 25; ++n)
        page1 << QStringLiteral("Test%1").arg(n);
    EXPECT_EQ(AtCol(10, QStringLiteral("Test")), page1);
    EXPECT_EQ(OnLine(13), (QStringList{"Test1", "100.000", "0.00", "0.000", "0.00"}));
    EXPECT_EQ(OnLine(15), (QStringList{"Test3", "102.000", "0.25", "0.000", "0.00"}));
    EXPECT_EQ(Col(In(QStringLiteral("0.25"))), 30);
    EXPECT_EQ(OnLine(42), QStringList{QStringLiteral("第 1页")});
    EXPECT_EQ(Col(In(QStringLiteral("第 1页"))), 90);

    w.Command4->click();
    EXPECT_EQ(AtCol(10, QStringLiteral("Test")),
              (QStringList{"Test26", "Test27", "Test28", "Test29", "Test30"}));
    EXPECT_EQ(OnLine(22), QStringList{QStringLiteral("第 2页")});

    w.Command4->click();
    EXPECT_TRUE(AtCol(10, QStringLiteral("Test")).isEmpty());
    EXPECT_EQ(OnLine(17), QStringList{QStringLiteral("第 3页")});
    EXPECT_EQ(Col(In(QStringLiteral("第 3页"))), 90);
    EXPECT_TRUE(Has(QStringLiteral("测试报告（Test）")));
    EXPECT_TRUE(Has(QString(96, QLatin1Char('-'))));
}

TEST_F(PreviewLayoutTest, SamplePagesSkipTemporarilyDeletedRows)
{
    Samples(60);
    vm.SampleShape[1] = 2;
    vm.SampleShape[2] = 2;
    vm.ReportDecimals[0] = 0;
    vm.ReportDecimals[1] = 2;
    vm.SampleIF[0][0] = 12.0f;
    vm.SampleUnit[0] = 4;
    vm.ReportInfo[7] = QStringLiteral("检测中心");
    vm.ReportInfo[8] = QStringLiteral("一室");
    vm.ReportInfo[9] = QStringLiteral("水厂");
    PrintPreview& w = Open();
    Choose(2);
    EXPECT_EQ(OnLine(4), QStringList{QStringLiteral("测量日期:2026-12-01")});
    EXPECT_EQ(Col(In(QStringLiteral("测量日期:2026-12-01"))), 84);
    EXPECT_EQ(OnLine(8), QStringList{QStringLiteral("送检单位： 水厂")});
    EXPECT_EQ(OnLine(9), (QStringList{"测试单位： 检测中心", "测试实验室：一室"}));
    EXPECT_EQ(Col(In(QStringLiteral("测试实验室：一室"))), 50);
    EXPECT_EQ(OnLine(11), (QStringList{"测量元素", "A道:As", "B道:Hg"}));
    EXPECT_EQ(Col(In(QStringLiteral("B道:Hg"))), 53);
    EXPECT_EQ(OnLine(13), (QStringList{"序号", "样品标识", "荧光强度", "浓度(mg/kg)", "荧光强度", "浓度(mg/kg)"}));
    EXPECT_EQ(Col(In(QStringLiteral("浓度(mg/kg)"))), 35);

    QStringList ids{"S1"}, numbers;
    for (int r = 4; r <= 27; ++r)
        ids << QStringLiteral("S%1").arg(r);
    for (int n = 1; n <= 25; ++n)
        numbers << QStringLiteral(" %1 ").arg(n);
    EXPECT_EQ(AtCol(12, QStringLiteral("S")), ids);
    EXPECT_EQ(AtCol(6, QStringLiteral(" ")), numbers);
    // Intensities with "0.", concentrations with "0.00".
    EXPECT_EQ(OnLine(16), (QStringList{" 1 ", "S1", "12.", "0.25", "101.", "0.25"}));
    EXPECT_EQ(OnLine(17), (QStringList{" 2 ", "S4", "104.", "1.00", "104.", "1.00"}));
    EXPECT_EQ(Col(In(QStringLiteral("12."))), 25);
    EXPECT_EQ(Col(In(QStringLiteral("0.25"))), 35);

    // Page 2 starts again at row 26, numbered from 26.
    w.Command4->click();
    EXPECT_EQ(AtCol(12, QStringLiteral("S")).mid(0, 3), (QStringList{"S26", "S27", "S28"}));
    EXPECT_EQ(AtCol(6, QStringLiteral(" ")).mid(0, 2), (QStringList{" 26 ", " 27 "}));
    EXPECT_EQ(AtCol(12, QStringLiteral("S")).size(), 25);
}

TEST_F(PreviewLayoutTest, RawDataColumnsAndForms)
{
    Samples(2);
    vm.SampleBlank[1][0] = 1.5f;
    vm.SampleConc[1][0] = 0.1234567f;
    vm.SampleUnit[0] = 1;
    vm.SampleUnit[1] = 30;
    vm.SampleCy[0] = 0.5f;
    vm.SampleX[0] = 10.0f;
    vm.SampleVolume[0] = 25.0f;
    vm.RepeatCount[0] = 3;
    PrintPreview& w = Open();
    Choose(3);
    w.Combo1[1]->setListIndex(1);
    EXPECT_EQ(OnLine(2), QStringList{QStringLiteral("B道样品原始数据报告")});
    EXPECT_EQ(OnLine(4), (QStringList{"元素:Hg", "测量日期:2026-12-01"}));
    EXPECT_EQ(OnLine(8), (QStringList{"序号", "样品标识", "空白", "荧光强度", "浓度结果", "单位", "取样量",
                                      "倍数", "体积", "重复"}));
    EXPECT_EQ(OnLine(11), (QStringList{" 1 ", "S1", "1.500", "101.000", "0.123457", "mg/L", "0.50000",
                                       "10.00000", "25.00000", " 3 "}));
    // A unit index outside the table writes nothing.
    EXPECT_EQ(OnLine(12), (QStringList{" 2 ", "S2", "0.000", "102.000", "0.500000", "1.00000",
                                       "1.00000", "1.00000", " 1 "}));
    std::vector<int> cols;
    for (const CanvasOp& op : BoxTexts())
        if (LineOf(&op) == 11)
            cols.push_back(Col(&op));
    EXPECT_EQ(cols, (std::vector<int>{4, 10, 25, 35, 50, 65, 75, 85, 95, 105}));
    EXPECT_EQ(OnLine(17), QStringList{QStringLiteral("第 1页")});
}

}  // namespace

namespace {

TEST_F(PreviewLayoutTest, CountsBeyondTheirTablesStopAtTheTablesEnd)
{
    // More rows and steps than the tables hold: the pages end with the
    // tables' last entries.
    Samples(500);
    vm.GridCount[0] = 600;
    vm.GridCount[4] = 600;
    vm.StepCount = 200;
    PrintPreview& w = Open();
    EXPECT_EQ(AtCol(14, QStringLiteral(" ")).last(), QStringLiteral(" 11 "));
    for (int option : {2, 6}) {
        SCOPED_TRACE(option);
        Choose(option);
        w.PreviewPage = 20;
        w.Command4->click();
        EXPECT_EQ(w.PreviewPage, 21);
        EXPECT_TRUE(AtCol(12, QStringLiteral("S")).isEmpty());
        EXPECT_TRUE(AtCol(10, QStringLiteral("Test")).isEmpty());
        EXPECT_TRUE(Has(QStringLiteral("第 21页")));
        w.Command1->click();
        if (option == 2) {
            EXPECT_EQ(AtCol(12, QStringLiteral("S")).last(), QStringLiteral("S500"));
        } else {
            EXPECT_EQ(AtCol(10, QStringLiteral("Test")).last(), QStringLiteral("Test500"));
        }
        Choose(0);
    }
}

}  // namespace
