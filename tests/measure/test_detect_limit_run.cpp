// The detection-limit run end to end against the simulated instrument: its
// blank readings, the curve it measures after them and the limit it takes
// from that curve.
#include "SeriesFixture.h"
#include "ui/results/ResultGrids.h"

namespace {

class DetectLimitTest : public SeriesTest {
protected:
    // Channel A alone with the standards 1, 2 and 4 at positions 10 to 12.
    void Page()
    {
        Online();
        CommitWorkingLamps(1);
        vm.AutoBlankOn = 0;
        vm.AutoCurveOn = 0;
        vm.StdCheckOn = 0;
        vm.StdRepeatCount = 1;
        vm.ReCurveOn = 0;
        vm.GridRow[3] = 1;
        vm.GridCount[3] = 0;
        vm.GridRow[1] = 1;
        vm.GridCount[1] = 0;
        vm.SamplerPos[1] = 7;
        vm.SamplerPos[2] = 10;
        for (int k = 0; k < 10; ++k) vm.StdMeasured[k] = 0;
        for (int k = 0; k < 36; ++k) f().Check2[k]->setValue(0);
        const float conc[3] = {1, 2, 4};
        for (int k = 0; k < 3; ++k) {
            vm.StdConc[0][k] = conc[k];
            f().MSFlexGrid1[1]->setTextMatrix(k + 1, StdCol::Conc(0), SingleText(conc[k]));
            f().Check2[k]->setValue(1);
            vm.StdUsed[0][k] = 1;
        }
        for (int r = 1; r <= 11; ++r) f().MSFlexGrid1[3]->setTextMatrix(r, 1, QStringLiteral("DL%1").arg(r));
        UnitChoice(0, QStringLiteral("1.0"));
        for (QLabel* l : f().Label19) l->setText(QStringLiteral("old"));
        f().SSTab1->setTab(0);
    }
    void UnitChoice(int index, const QString& volume)
    {
        if (f().Combo6->count() < 2) {
            f().Combo6->clear();
            f().Combo6->addItem(QStringLiteral("ng/mL"));
            f().Combo6->addItem(QStringLiteral("ng"));
        }
        f().Combo6->setListIndex(index);
        f().Text6->setText(volume);
    }
    // Fourteen blank readings: 10 for the first ten rows, 16 for row 11,
    // which the display's running mean turns into 11.
    void BlankReadings()
    {
        for (int k = 0; k < 13; ++k) QueueAreas({{10, 0}});
        QueueAreas({{16, 0}});
    }
    QString L(int k) { return f().Label19[k]->text(); }
};

} // namespace

// Rows 1 to 10 show 10, row 11 shows 11: SD 0.3015. The curve 50 per unit
// gives the limit 3 x 0.30151 / 50 = 0.0181.
TEST_F(DetectLimitTest, BlankReadingsThenTheCurveThenTheLimit)
{
    Page();
    BlankReadings();
    QueueAreas({{50, 0}, {100, 0}, {200, 0}});
    PromptScript s;
    f().DL_Measure_Click();
    s.Verify();
    EXPECT_EQ(Positions(), (QList<int>{7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 10, 11, 12}));
    for (int r = 1; r <= 10; ++r) EXPECT_EQ(Cell(3, r, 2), "10.000") << r;
    EXPECT_EQ(Cell(3, 11, 2), "11.000");
    EXPECT_EQ(Cell(1, 3, StdCol::Intensity(0)), "200.000");
    EXPECT_EQ(L(0), "0.3015");
    EXPECT_EQ(L(1), "0.0181");
    EXPECT_EQ(L(2), "1.0000");
    EXPECT_EQ(L(3), "old");
    EXPECT_NEAR(vm.DlValue[0], 0.018091, 0.000001);
    EXPECT_EQ(f().DetectLimitDone, 0);
    EXPECT_EQ(vm.GridCount[3], 11);
    EXPECT_EQ(f().MSFlexGrid1[3]->Row(), 11);
    EXPECT_EQ(f().SSTab1->Tab(), 2);
    EXPECT_EQ(f().SSTab4->Tab(), 1);
    EXPECT_FALSE(IsMeasuring());
    // One row per blank reading; only row 11 carries the new limit.
    const auto dl = Column(QStringLiteral("DLResult"), QStringLiteral("aDL"));
    ASSERT_EQ(dl.size(), 11u);
    EXPECT_NEAR(dl.at(11), 0.018091, 0.000001);
    EXPECT_DOUBLE_EQ(dl.at(10), 0.0);
    EXPECT_DOUBLE_EQ(Column(QStringLiteral("DLResult"), QStringLiteral("aIF")).at(11), 11.0);
}

// 3 x SD / slope, times the volume for "ng"; an empty volume counts as 1
// and is written into the box.
TEST_F(DetectLimitTest, TheLimitFromTheSlopeAndTheUnit)
{
    struct Case {
        float slope;
        int unit;
        const char* volume;
        const char* shown;
        const char* r;
        const char* boxAfter;
    };
    const Case cases[] = {
        {0.25f, 0, "0.4", "0.1800", "0.9987", "0.4"},
        {0.25f, 1, "0.4", "0.0720", "0.9987", "0.4"},
        {0.25f, 1, "", "0.1800", "0.9987", "1"},
        {0.0f, 0, "1", "曲线拟合错误!", "", "1"},
        {-0.5f, 1, "1", "曲线拟合错误!", "", "1"},
    };
    Online();
    CommitWorkingLamps(1);
    for (const Case& c : cases) {
        UnitChoice(c.unit, QString::fromUtf8(c.volume));
        vm.RepeatSD[0] = 0.015f;
        vm.CoefA[0] = c.slope;
        vm.CorrR[0] = 0.99874f;
        vm.DlValue[1] = 7;
        f().Label19[1]->setVisible(false);
        f().ShowDetectLimits();
        EXPECT_EQ(f().Label19[1]->text(), QString::fromUtf8(c.shown)) << c.slope << c.volume;
        EXPECT_EQ(f().Label19[2]->text(), QString::fromUtf8(c.r));
        EXPECT_EQ(f().Text6->Text(), c.boxAfter);
        EXPECT_FALSE(f().Label19[1]->isHidden());
        EXPECT_FLOAT_EQ(vm.DlValue[1], 7.0f);   // B not in use
    }
}

// A curve run ended by "停止" gives no new limit: the labels, DlValue and
// the stored row 11 keep the earlier limit.
TEST_F(DetectLimitTest, ACurveRunStoppedLeavesTheEarlierLimit)
{
    Page();
    f().Label19[1]->setText(QStringLiteral("0.5000"));
    vm.DlValue[0] = 0.5f;
    BlankReadings();
    QueueAreas({{50, 0}});
    StopWhen([this] { return Panel8() == "正在进行标准曲线测量"; });
    PromptScript s;
    f().MeasureDetectLimit();
    s.Verify();
    EXPECT_EQ(Positions().size(), 15);
    EXPECT_EQ(L(0), "0.3015");
    EXPECT_EQ(L(1), "0.5000");
    EXPECT_FLOAT_EQ(vm.DlValue[0], 0.5f);
    EXPECT_NEAR(Column(QStringLiteral("DLResult"), QStringLiteral("aDL")).at(11), 0.5, 1e-6);
    EXPECT_EQ(f().DetectLimitDone, 0);
    EXPECT_FALSE(IsMeasuring());
}

// Blank readings stopped: no statistics, no curve.
TEST_F(DetectLimitTest, StoppedDuringTheBlankReadingsMeasuresNoCurve)
{
    Page();
    StopWhen([this] { return Strip().endsWith(QStringLiteral("DL3")); });
    PromptScript s;
    f().MeasureDetectLimit();
    s.Verify();
    EXPECT_EQ(Positions(), (QList<int>{7, 7, 7, 7, 7, 7}));
    EXPECT_EQ(L(0), "old");
    EXPECT_EQ(L(1), "old");
    EXPECT_EQ(Cell(1, 1, StdCol::Intensity(0)), "");
    EXPECT_EQ(vm.GridCount[3], 3);
    EXPECT_EQ(vm.GridRow[3], 1);
}

// A channel in use without standard concentrations refuses the run before
// any reading.
TEST_F(DetectLimitTest, AChannelWithoutStandardsRefusesTheRun)
{
    Page();
    CommitWorkingLamps(2);
    PromptScript s;
    s.ExpectMsgBox(QStringLiteral("请首先输入B道标准系列溶液浓度,再进行测量！"), QStringLiteral("操作提示"),
                   vbOKOnly | vbExclamation, vbOK);
    f().MeasureDetectLimit();
    s.Verify();
    EXPECT_EQ(vm.RunCancelled, vbTrue);
    EXPECT_EQ(engine().LogSize(), 0u);
    EXPECT_EQ(Panel8(), "");
}

// The arrays behind the detection-limit grid hold 21 readings: a reading of
// a later row, and a stored row read back from the file, grow the grid to
// that row instead of failing.
TEST_F(DetectLimitTest, RowsPastElevenGrowTheGrid)
{
    Page();
    FlexGrid* g = f().MSFlexGrid1[3];
    ASSERT_EQ(g->Rows(), 12);
    QueueAreas({{30, 0}});
    f().MeasureRow(3, 14, 7);
    EXPECT_EQ(g->Rows(), 15);
    EXPECT_EQ(Cell(3, 14, 2), "30.000");
    EXPECT_FLOAT_EQ(vm.DlConc[0][13], 4.0f);   // standard point 3
    f().SaveDLResult(vm.SampleFilePath, 13);
    f().SaveDLResult(vm.SampleFilePath, 18);

    g->setRows(12);
    vm.DlIF[0][18] = 0;
    PromptScript s;
    f().LoadDLResult(vm.SampleFilePath);
    s.Verify();
    EXPECT_EQ(g->Rows(), 20);
    EXPECT_EQ(Cell(3, 14, 2), "30.000");
    EXPECT_EQ(vm.GridCount[3], 19);
    g->setRows(12);
}
