// Curve results in the main window: coefficient panel, back-calculated
// standards, standard addition, the detection-limit panel and the
// calibration chart as drawn on its picture box.
#include "MeasureFixture.h"
#include "support/WorkingLamps.h"
#include "measure/Calibration.h"
#include "measure/CurveDisplay.h"
#include "measure/Traces.h"
#include "platform/Canvas.h"
#include "platform/FlexGrid.h"
#include "platform/Values.h"

#include <cmath>

namespace {

class CurveResults : public MeasureTest {
protected:
    // Standards (0, 0), (1, 10), (2, 30) of channel A: the line 15 C - 1.6667
    // with r = 0.98198.
    void ThreeStandards()
    {
        Std(0, 0, 0, 0);
        Std(0, 1, 1, 10);
        Std(0, 2, 2, 30);
        vm.GridCount[1] = 3;
    }
    QString Panel(int ch, int i) const { return form->Label20[5 * ch + i]->text(); }
    FlexGrid* StdGrid() const { return form->MSFlexGrid1[1]; }
};

TEST_F(CurveResults, LinearFitFillsPanelAndBackCalculatesStandards)
{
    ThreeStandards();
    Std(0, 5, 50, 999, true, false);   // ticked, not measured: widens max/min only
    form->Label8[0]->setText(QStringLiteral("old message"));
    form->Label20[3]->setText(QStringLiteral("kd"));
    ShowCurveResults();

    EXPECT_EQ(Panel(0, 0), QStringLiteral("15.000"));
    EXPECT_EQ(Panel(0, 1), QStringLiteral("-1.667"));
    EXPECT_EQ(Panel(0, 2), QString());
    EXPECT_EQ(Panel(0, 3), QStringLiteral("kd"));   // Kd is not cleared for a line
    EXPECT_EQ(Panel(0, 4), QStringLiteral("0.9820"));
    EXPECT_EQ(form->Label8[0]->text(), QString());

    // Back-calculated concentration (column 4) and deviation (column 5).
    struct Row { int row; const char* conc; const char* dev; };
    for (const Row r : {Row{1, "0.1111", "-0.1111"}, Row{2, "0.7778", "0.2222"},
                        Row{3, "2.1111", "-0.1111"}}) {
        EXPECT_EQ(StdGrid()->TextMatrix(r.row, 4), QString::fromLatin1(r.conc)) << r.row;
        EXPECT_EQ(StdGrid()->TextMatrix(r.row, 5), QString::fromLatin1(r.dev)) << r.row;
    }
    EXPECT_EQ(StdGrid()->TextMatrix(6, 4), QString());   // not measured
    EXPECT_EQ(StdGrid()->Row(), 3);
    EXPECT_EQ(StdGrid()->Col(), 5);
    EXPECT_EQ(vm.StdMaxIF[0], 999.0f);
    EXPECT_EQ(vm.StdMinIF[0], 0.0f);
}

TEST_F(CurveResults, FailedFitsAreShownAsFailures)
{
    struct Case { const char* name; uint8_t order; std::vector<std::pair<float, float>> stds; };
    const std::vector<Case> cases{
        {"zero standard in slot 0", 0, {{0, 100}}},
        {"equal concentrations", 0, {{2, 40}, {2, 44}}},
        {"quadratic over 0, 1, 1", 1, {{0, 5}, {1, 50}, {1, 60}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetStandards();
        vm.CurveType[0] = c.order;
        // An earlier good curve must not come back as if it were current.
        vm.CoefA[0] = 12;
        vm.CorrR[0] = 0.9991f;
        for (size_t k = 0; k < c.stds.size(); ++k)
            Std(0, int(k), c.stds[k].first, c.stds[k].second);
        vm.GridCount[1] = 2;
        ShowCurveResults();
        EXPECT_EQ(vm.CorrR[0], -1.0f);
        EXPECT_EQ(Panel(0, 4), QStringLiteral("拟合错误！"));
        EXPECT_EQ(form->Label19[1]->text(), QStringLiteral("曲线拟合错误!"));
        EXPECT_EQ(form->Label19[2]->text(), QString());
        EXPECT_EQ(vm.StdMaxIF[0], 0.0f);   // no maximum taken on failure
    }
}

TEST_F(CurveResults, OnlySlotZeroMeasuredFitsNothing)
{
    Std(0, 0, 1, 10);
    vm.GridCount[1] = 1;
    form->Label20[0]->setText(QStringLiteral("keep"));
    form->Label11[0]->setText(QStringLiteral("1.0000"));
    vm.StdMaxIF[0] = 5;
    ShowCurveResults();
    EXPECT_EQ(Panel(0, 0), QStringLiteral("keep"));
    EXPECT_EQ(form->Label11[0]->text(), QString());
    EXPECT_EQ(vm.StdMaxIF[0], 0.0f);
    EXPECT_EQ(vm.StdMinIF[0], 20000.0f);
}

TEST_F(CurveResults, StandardAdditionShowsTheSampleResult)
{
    vm.CalibMethod = 1;
    vm.CurveType[1] = 2;
    // Added 0, 1, 2, 3: IF = 20 C + 50, so the sample holds 50 / 20 = 2.5.
    for (int k = 0; k < 4; ++k)
        Std(1, k, float(k), float(20 * k + 50));
    vm.CurveType[1] = 0;
    vm.GridCount[1] = 4;
    form->Label20[5 + 2]->setText(QStringLiteral("x"));
    form->Label20[5 + 3]->setText(QStringLiteral("y"));
    ShowCurveResults();
    EXPECT_FLOAT_EQ(vm.StdAddConc[1], 2.5f);
    EXPECT_EQ(form->Label11[1]->text(), QStringLiteral("2.5000"));
    EXPECT_EQ(Panel(1, 2), QString());
    EXPECT_EQ(Panel(1, 3), QString());
}

TEST_F(CurveResults, CubicShowsKdAndALaterLineLeavesIt)
{
    for (int k = 0; k < 5; ++k)
        Std(0, k, float(k), float(2 * k * k * k - 3 * k * k + 4 * k + 5));
    vm.GridCount[1] = 5;
    vm.CurveType[0] = 2;
    ShowCurveResults();
    EXPECT_EQ(Panel(0, 0), QStringLiteral("2.000"));
    EXPECT_EQ(Panel(0, 2), QStringLiteral("4.000"));
    EXPECT_EQ(Panel(0, 3), QStringLiteral("5.000"));
    vm.CurveType[0] = 0;
    ShowCurveResults();
    EXPECT_EQ(Panel(0, 2), QString());
    EXPECT_EQ(Panel(0, 3), QStringLiteral("5.000"));
}

class DetectionLimitPanel : public CurveResults {
protected:
    void SetUp() override
    {
        CurveResults::SetUp();
        if (IsSkipped())
            return;
        // Blank readings of channel A: 10, 11, 12 and eight empty rows:
        // mean 3, SD of eleven readings.
        FlexGrid* g = form->MSFlexGrid1[3];
        for (int r = 1; r <= 11; ++r)
            g->setTextMatrix(r, 2, QString());
        g->setTextMatrix(1, 2, QStringLiteral("10"));
        g->setTextMatrix(2, 2, QStringLiteral("11"));
        g->setTextMatrix(3, 2, QStringLiteral("12"));
        ThreeStandards();   // slope 15
    }
};

TEST_F(DetectionLimitPanel, ConcentrationLimitAndAmountLimit)
{
    // 10, 11, 12 and eight zeros: mean 3, squares 8 x 9 + 49 + 64 + 81 = 266,
    // SD = sqrt(266 / 10) = 5.1575188; limit 3 x SD / slope 15 = 1.0315038.
    form->Combo6->setListIndex(0);
    ShowCurveResults();
    EXPECT_NEAR(vm.RepeatSD[0], 5.1575188, 1e-5);
    EXPECT_EQ(form->Label19[0]->text(), QStringLiteral("5.1575"));
    EXPECT_NEAR(vm.DlValue[0], 1.0315038, 1e-5);
    EXPECT_EQ(form->Label19[1]->text(), QStringLiteral("1.0315"));
    EXPECT_EQ(form->Label19[2]->text(), QStringLiteral("0.9820"));
    EXPECT_FALSE(form->Label19[1]->isHidden());

    // "ng" with 2 mL: twice the concentration limit.
    form->Combo6->setListIndex(1);
    form->Text6->setText(QStringLiteral("2"));
    ShowCurveResults();
    EXPECT_NEAR(vm.DlValue[0], 2.0630075, 1e-5);
    EXPECT_EQ(form->Label19[1]->text(), QStringLiteral("2.0630"));

    // An empty volume box counts as 1 and is filled in.
    form->Text6->setText(QString());
    ShowCurveResults();
    EXPECT_EQ(form->Text6->Text(), QStringLiteral("1"));
    EXPECT_NEAR(vm.DlValue[0], 1.0315038, 1e-5);
}

TEST_F(DetectionLimitPanel, FallingCurveAndUnusedChannelKeepOrClear)
{
    // Channel B unused: its limit and r are cleared.
    vm.ChannelOn[1] = 0;
    form->Label19[4]->setText(QStringLiteral("old"));
    form->Label19[5]->setText(QStringLiteral("old"));
    // Channel A falls: no limit, the panel keeps its texts.
    for (int k = 0; k < 3; ++k)
        vm.StdIF[0][k] = float(100 - 20 * k);
    form->Label19[1]->setText(QStringLiteral("kept"));
    ShowCurveResults();
    EXPECT_LT(vm.CoefA[0], 0);
    EXPECT_EQ(form->Label19[1]->text(), QStringLiteral("kept"));
    EXPECT_EQ(form->Label19[4]->text(), QString());
    EXPECT_EQ(form->Label19[5]->text(), QString());
}

// ------------------------------------------------------------ the chart

class CalibrationChart : public MeasureTest {
protected:
    PictureBox* Box() const { return form->Picture2[1]; }
    QVector<CanvasOp> OpsOf(CanvasOp::Kind kind, int32_t color) const
    {
        QVector<CanvasOp> out;
        for (const CanvasOp& op : Box()->Ops())
            if (op.kind == kind && op.color == color)
                out << op;
        return out;
    }
    // Checks the crosses of channel ch and the curve's points against the
    // chart's geometry.
    // curve: the fitted intensity at concentration c, worked out by hand.
    void CheckChannel(int ch, float maxC, float maxI, const std::function<double(double)>& curve)
    {
        const double W = Box()->ScaleWidth(), H = Box()->ScaleHeight();
        const int32_t color = vm.ChannelColor[ch];
        const QVector<CanvasOp> lines = OpsOf(CanvasOp::Line, color);
        int crosses = 0;
        for (int k = 0; k <= 8; ++k) {
            if (vm.StdUsed[ch][k] != 1 || vm.StdMeasured[k] != 1)
                continue;
            const double x = (W - 100) * vm.StdConc[ch][k] / maxC;
            const double y = H - H * vm.StdIF[ch][k] / maxI;
            ASSERT_GE(lines.size(), 2 * crosses + 2);
            const CanvasOp& h = lines[2 * crosses];
            const CanvasOp& v = lines[2 * crosses + 1];
            EXPECT_NEAR(h.x1, x - 80, 1e-6);
            EXPECT_NEAR(h.x2, x + 80, 1e-6);
            EXPECT_NEAR(h.y1, y, 1e-6);
            EXPECT_NEAR(h.y2, y, 1e-6);
            EXPECT_NEAR(v.x1, x, 1e-6);
            EXPECT_NEAR(v.y1, y + 80, 1e-6);
            EXPECT_NEAR(v.y2, y - 80, 1e-6);
            ++crosses;
        }
        EXPECT_EQ(lines.size(), 2 * crosses);

        const QVector<CanvasOp> points = OpsOf(CanvasOp::Point, color);
        ASSERT_EQ(points.size(), int(std::nearbyint(W)) / 12 + 1);
        for (int i = 0; i < points.size(); ++i) {
            const double x = 12.0 * i;
            EXPECT_EQ(points[i].x1, x);
            const double c = x * maxC / W;
            const double expect = H - curve(c) * H / maxI;
            EXPECT_NEAR(points[i].y1, expect, 1e-3) << i;
        }
    }
};

TEST_F(CalibrationChart, LinearCurveWithCrossesAndLabels)
{
    vm.ChannelColor[0] = RGB(128, 0, 0);
    vm.ChannelColor[1] = RGB(0, 0, 128);
    Std(0, 0, 0, 2);
    Std(0, 1, 1, 52);
    Std(0, 2, 2, 99);
    Std(0, 3, 5, 255);
    Std(0, 4, 8, 900, true, false);   // widens the scale, no cross
    vm.GridCount[1] = 4;
    vm.ChannelOn[1] = 0;
    ShowCurveResults();
    Box()->PSet(1, 1);                // something old to be cleared
    DrawCalibrationCurve();

    EXPECT_EQ(Box()->ScaleMode(), vbTwips);
    // least squares through (0, 2), (1, 52), (2, 99), (5, 255):
    // slope 2836 / 56 = 50.642857, intercept (408 - 8 x slope) / 4 = 0.714286
    CheckChannel(0, 8, 900, [](double c) { return 50.642857 * c + 0.714286; });
    EXPECT_EQ(form->Label9[2]->text(), QStringLiteral("8.000"));
    EXPECT_EQ(form->Label25[2]->text(), QStringLiteral("900.000"));
    EXPECT_EQ(form->Label28[0]->text(), QStringLiteral("0.9998"));
    // Nothing of the unused channel and nothing from before.
    EXPECT_TRUE(OpsOf(CanvasOp::Line, vm.ChannelColor[1]).isEmpty());
    EXPECT_EQ(Box()->Ops().size(),
              OpsOf(CanvasOp::Line, vm.ChannelColor[0]).size() +
                  OpsOf(CanvasOp::Point, vm.ChannelColor[0]).size());
    // Drawn into the retained image, in the channel's colour.
    int coloured = 0;
    const QImage& img = Box()->Image();
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            coloured += img.pixelColor(x, y) == QColor(128, 0, 0);
    EXPECT_GT(coloured, 20);
}

TEST_F(CalibrationChart, QuadraticCurvesOfTwoChannels)
{
    vm.ChannelColor[0] = RGB(128, 0, 0);
    vm.ChannelColor[1] = RGB(0, 128, 0);
    vm.CurveType[0] = 1;
    vm.CurveType[1] = 1;
    const float conc[] = {0, 1, 2, 4, 6};
    for (int k = 0; k < 5; ++k) {
        const float c = conc[k];
        Std(0, k, c, -2 * c * c + 60 * c + 5);
        Std(1, k, c / 2, -c * c + 30 * c + 1);
    }
    vm.GridCount[1] = 5;
    ShowCurveResults();
    ASSERT_NEAR(vm.CoefA[0], -2, 1e-3);
    DrawCalibrationCurve();
    const float maxC = 6, maxI = -2 * 36 + 360 + 5;
    CheckChannel(0, maxC, maxI, [](double c) { return -2 * c * c + 60 * c + 5; });
    // channel B's standards stand at half the concentration: -4c^2 + 60c + 1
    CheckChannel(1, maxC, maxI, [](double c) { return -4 * c * c + 60 * c + 1; });
    EXPECT_EQ(form->Label9[2]->text(), QStringLiteral("6.000"));
    EXPECT_EQ(form->Label25[2]->text(), QStringLiteral("293.000"));
    EXPECT_EQ(form->Label28[1]->text(), QStringLiteral("1.0000"));
}

TEST_F(CalibrationChart, NothingToScaleLeavesChartEmpty)
{
    Std(0, 1, 0, 50);       // no positive concentration
    Std(1, 1, -2, 50);      // negative: does not count
    form->Label9[2]->setText(QStringLiteral("5.000"));
    Box()->PSet(1, 1);
    DrawCalibrationCurve();
    EXPECT_TRUE(Box()->Ops().isEmpty());
    EXPECT_EQ(form->Label9[2]->text(), QStringLiteral("5.000"));
}

TEST_F(CalibrationChart, FailedChannelIsDrawnWithItsStoredCoefficients)
{
    Std(0, 1, 2, 40);
    Std(0, 2, 2, 44);
    vm.GridCount[1] = 3;
    vm.CoefA[0] = 20;
    vm.CoefB[0] = 1;
    ShowCurveResults();
    ASSERT_EQ(vm.CorrR[0], -1.0f);
    DrawCalibrationCurve();
    EXPECT_EQ(form->Label28[0]->text(), QStringLiteral("-1.0000"));
    EXPECT_FALSE(OpsOf(CanvasOp::Point, vm.ChannelColor[0]).isEmpty());
}

} // namespace

namespace {

// The main window as a person sees it after a standard curve: the standards
// page with the coefficient panel, the chart with both channels' curves and
// the signal trace of the last standard. Saved as PNG when VYR_SCREENSHOT_DIR
// names a folder.
TEST_F(CalibrationChart, ScreenshotOfTheStandardsPage)
{
    vm.ChannelColor[0] = RGB(128, 0, 0);
    vm.ChannelColor[1] = RGB(0, 0, 128);
    vm.CurveType[1] = 1;
    vm.ChannelElement[0] = QStringLiteral("As");
    vm.ChannelElement[1] = QStringLiteral("Hg");
    CommitWorkingLamps(*form, 2);
    form->Init_Grid(vm.ChannelCount);   // the grids for the channels in use
    const float conc[] = {0, 1, 2, 4, 6, 8};
    for (int k = 0; k < 6; ++k) {
        const float c = conc[k];
        Std(0, k, c, 2 + 61.5f * c + (k % 2 ? 3.0f : -2.0f));
        Std(1, k, c, -1.8f * c * c + 48 * c + 4);
        form->MSFlexGrid1[1]->setTextMatrix(k + 1, 2, Format(c, QStringLiteral("0.000")));
        form->MSFlexGrid1[1]->setTextMatrix(k + 1, 3, Format(vm.StdIF[0][k], QStringLiteral("0.000")));
        form->MSFlexGrid1[1]->setTextMatrix(k + 1, 7, Format(c, QStringLiteral("0.000")));
        form->MSFlexGrid1[1]->setTextMatrix(k + 1, 8, Format(vm.StdIF[1][k], QStringLiteral("0.000")));
    }
    vm.GridCount[1] = 6;
    form->SSTab1->setTab(1);
    form->SSTab2->setTab(1);
    ShowCurveResults();
    DrawCalibrationCurve();
    // The signal of the last standard.
    vm.TracePoints = 400;
    for (int i = 0; i < 400; ++i) {
        const double t = (i - 150) / 40.0;
        vm.Trace[0][i] = int32_t(1800 * std::exp(-t * t) + 20 + (i * 7919) % 23);
        vm.Trace[1][i] = int32_t(1100 * std::exp(-t * t * 1.4) + 15 + (i * 104729) % 17);
    }
    vm.PeakHeight[0] = 1820;
    vm.PeakHeight[1] = 1115;
    DrawSignalTraces();

    EXPECT_EQ(form->Label20[4]->text(), Format(vm.CorrR[0], QStringLiteral("0.0000")));
    EXPECT_EQ(form->Label20[5]->text(), QStringLiteral("-1.800"));
    form->resize(1024, 740);
    form->Form_Resize();
    const QImage shot = form->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    // The chart holds the curve's colour somewhere on the page.
    const QPoint chartAt = form->Picture2[1]->mapTo(form, QPoint(0, 0));
    int red = 0;
    for (int y = 0; y < form->Picture2[1]->height(); ++y)
        for (int x = 0; x < form->Picture2[1]->width(); ++x)
            red += shot.pixelColor(chartAt + QPoint(x, y)) == QColor(128, 0, 0);
    EXPECT_GT(red, 20);
    const QByteArray dir = qgetenv("VYR_SCREENSHOT_DIR");
    if (!dir.isEmpty()) {
        EXPECT_TRUE(shot.save(QString::fromLocal8Bit(dir) + QStringLiteral("/standards-page.png")));
    }
}

} // namespace
