// The page frame shared by the reports: number texts, patterns, the title
// block, instrument, date and footer lines, and the report settings read
// from the sample file before the first page.
#include "ReportFixture.h"

#include "platform/Database.h"
#include "platform/Files.h"
#include "platform/Values.h"
#include "reports/print/ReportFrame.h"
#include "reports/print/SampleReports.h"
#include "storage/ReportSettingsTable.h"
#include "storage/SampleFile.h"

namespace {

TEST(ReportNumbers, PatternsAndBareNumbers)
{
    // Zero places still keeps the trailing point: "0." formats 12.4 as "12." and 3.7 as "4.".
    EXPECT_EQ(DecimalFormat(0), QStringLiteral("0."));
    EXPECT_EQ(DecimalFormat(3), QStringLiteral("0.000"));
    EXPECT_EQ(DecimalFormat(8), QStringLiteral("0.00000000"));
    EXPECT_EQ(Format(12.4, DecimalFormat(0)), QStringLiteral("12."));
    EXPECT_EQ(Format(3.7, DecimalFormat(0)), QStringLiteral("4."));

    // Bare numbers take a leading space for positives and the minus sign in its place for
    // negatives, always end with one space, drop the zero before the point (0.25 gives " .25 ")
    // and show no point for a whole value (8 gives " 8 ").
    EXPECT_EQ(BareInt(300), QStringLiteral(" 300 "));
    EXPECT_EQ(BareInt(-5), QStringLiteral("-5 "));
    EXPECT_EQ(BareSingle(0.25f), QStringLiteral(" .25 "));
    EXPECT_EQ(BareSingle(8.0f), QStringLiteral(" 8 "));
    EXPECT_EQ(BareSingle(-1.5f), QStringLiteral("-1.5 "));
}

TEST(ReportNumbers, CoefficientRoundsHalvesToEven)
{
    struct Case { float v; int places; float want; };
    // Each input is exactly representable in binary, so a tie is a true tie: 0.125 goes to 0.12
    // because 2 is even, 0.375 to 0.38, 2.5 to 2 and 3.5 to 4.
    const Case cases[] = {
        {0.0625f, 3, 0.062f}, {0.125f, 2, 0.12f}, {0.375f, 2, 0.38f}, {2.5f, 0, 2.0f},
        {3.5f, 0, 4.0f},      {-0.0625f, 3, -0.062f}, {1.0f / 3.0f, 6, 0.333333f},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RoundHalfEven(c.v, c.places), c.want) << c.v << " to " << c.places;
}

TEST(ReportNumbers, ProductAndQuotientStayInSinglePrecision)
{
    EXPECT_EQ(SingleProduct(2.5f, 4.0f), 10.0f);
    EXPECT_EQ(SingleQuotient(1.0f, 16.0f), 0.0625f);
    struct Bad { float a, b; int number; };
    // 3e38 times 10 exceeds the single range and gives error 6; 1 divided by 0 gives 11; 0 divided
    // by 0 gives 6.
    const Bad bad[] = {{3e38f, 10.0f, 6}, {1.0f, 0.0f, 11}, {0.0f, 0.0f, 6}};
    for (const Bad& c : bad) {
        try {
            // Error 6 with a nonzero divisor can only come from the product, so those cases call
            // SingleProduct and all the others call SingleQuotient.
            if (c.number == 6 && c.b != 0.0f)
                SingleProduct(c.a, c.b);
            else
                SingleQuotient(c.a, c.b);
            // Reached only when the call returned instead of throwing a VbError.
            ADD_FAILURE() << c.a << ", " << c.b << " gave no error";
        } catch (const VbError& e) {
            EXPECT_EQ(e.Number, c.number);
        }
    }
}

class ReportFrameTest : public ReportTest {};

TEST_F(ReportFrameTest, InstrumentLineNamesTheModel)
{
    struct Case { const char* model; const char16_t* line; };
    // Only the exact text "M418" gains "/M417"; every other model string, lower case and trailing
    // space included, goes into the line as stored.
    const Case cases[] = {
        {"M418", u"仪器：Vyr-M418/M417型原子荧光光度计 "},
        {"M417", u"仪器：Vyr-M417型原子荧光光度计 "},
        {"m418", u"仪器：Vyr-m418型原子荧光光度计 "},
        {"M418 ", u"仪器：Vyr-M418 型原子荧光光度计 "},
    };
    Samples(1);
    for (const Case& c : cases) {
        vm.InstrType = QString::fromLatin1(c.model);
        PrintSampleReportSingle(0);
        // The instrument line of the job just printed (the log keeps every job).
        const CanvasOp* found = nullptr;
        for (const CanvasOp& op : rec->Ops())
            if (op.kind == CanvasOp::Text && op.x1 == 15 && op.y1 == 33)
                found = &op;
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->text, QString::fromUtf16(c.line)) << c.model;
    }
}

TEST_F(ReportFrameTest, SingleElementFrameHoldsTitleHeaderAndFooter)
{
    Samples(2);
    // Slot 7 fills the testing unit, slot 8 the laboratory and slot 9 the client line, as the
    // items below check.
    vm.ReportInfo[7] = QStringLiteral("检测中心");
    vm.ReportInfo[8] = QStringLiteral("三室");
    vm.ReportInfo[9] = QStringLiteral("送检方");
    PrintSampleReportSingle(1);
    struct Item { double x, y; const char16_t* text; double size; };
    const Item items[] = {
        {50, 13, u"Vyrwork原子荧光光度计B道样品分析报告", 15},
        {15, 25, u"B道测量元素： Hg", 10},
        {160, 25, u"日期：2026-12-01", 10},
        {15, 33, u"仪器：Vyr-M417型原子荧光光度计 ", 10},
        {15, 43, u"送检单位： 送检方", 10},
        {15, 53, u"测试单位： 检测中心", 10},
        {100, 53, u"测试实验室：三室", 10},
        {24, 280, u"分析者： 王工", 10},
        {90, 280, u"校核者： 李工", 10},
        {160, 280, u"第1页", 10},
    };
    // Every frame text is checked for its position, the bold font by name and its size: 15 for the
    // title, 10 for all the others.
    for (const Item& it : items) {
        const CanvasOp* op = Find(QString::fromUtf16(it.text));
        ASSERT_NE(op, nullptr) << QString::fromUtf16(it.text).toStdString();
        EXPECT_EQ(op->x1, it.x);
        EXPECT_EQ(op->y1, it.y);
        EXPECT_EQ(op->fontName, QStringLiteral("黑体"));
        EXPECT_EQ(op->fontSize, it.size);
        EXPECT_TRUE(op->fontBold);
    }
    EXPECT_EQ(rec->ColorMode, vbPRCMMonochrome);
    EXPECT_EQ(rec->ScaleMode(), vbMillimeters);
    // Five rulings across the header and nothing else.
    std::vector<double> ys;
    for (const CanvasOp& op : rec->Ops())
        if (op.kind == CanvasOp::Line) {
            EXPECT_EQ(op.x1, 10);
            EXPECT_EQ(op.x2, 200);
            EXPECT_EQ(op.y1, op.y2);
            ys.push_back(op.y1);
        }
    // Five horizontal rulings from x 10 to 200, 10 mm apart from y 30 to y 70.
    EXPECT_EQ(ys, (std::vector<double>{30, 40, 50, 60, 70}));
    EXPECT_EQ(rec->EndDocCount(), 1);
}

// Report settings stored in the sample file.
class ReportSettingsTest : public ReportTest {
protected:
    // Each test works on its own copy of the sample template, which holds no SampleCondition rows
    // until AddRow adds them.
    void SetUp() override
    {
        ReportTest::SetUp();
        if (IsSkipped())
            return;
        file = folder->File(QStringLiteral("Sample/settings.sam"));
        ASSERT_TRUE(CopyFileOver(SampleTemplatePath(), file));
    }

    // Appends one SampleCondition record: every text field is "0" apart from client, laboratory
    // and analyst; each Check switch is 0 apart from Check7 (rsdSwitch) and Check13 (1); and the
    // decimal-place fields hold 1, 2, coefPlaces and 4.
    void AddRow(const QString& analyst, uint8_t rsdSwitch, uint8_t coefPlaces, uint8_t style)
    {
        auto db = Database::Open(file);
        auto rs = db->OpenRecordset(QStringLiteral("SampleCondition"));
        rs->AddNew();
        const char* texts[12] = {"wendu", "shidu", "reportid", "Type",   "Source", "measure",
                                 "meno",  "TestCo", "sjco",    "fsco",   "fxname", "jhname"};
        for (const char* f : texts)
            rs->SetField(QString::fromLatin1(f), QStringLiteral("0"));
        rs->SetField(QStringLiteral("sjco"), QStringLiteral("委托方"));
        rs->SetField(QStringLiteral("fsco"), QStringLiteral("实验室甲"));
        rs->SetField(QStringLiteral("fxname"), analyst);
        // Check10 is never written, which lets the load test show that switch ten keeps the value
        // already held.
        for (int i = 1; i <= 15; ++i)
            if (i != 10)
                rs->SetField(QStringLiteral("Check%1").arg(i), 0);
        rs->SetField(QStringLiteral("Check7"), rsdSwitch);
        rs->SetField(QStringLiteral("Check13"), 1);
        rs->SetField(QStringLiteral("ifpoint"), 1);
        rs->SetField(QStringLiteral("concpoint"), 2);
        rs->SetField(QStringLiteral("sampleropoint"), coefPlaces);
        rs->SetField(QStringLiteral("rsdpoint"), 4);
        rs->SetField(QStringLiteral("SampleCy"), 0);
        rs->SetField(QStringLiteral("ReportType"), style);
        rs->Update();
        rs->Close();
        db->Close();
    }

    QString file;
};

TEST_F(ReportSettingsTest, LastStoredRowWinsAndSwitchTenIsKept)
{
    // Three rows are stored; only the last one, analyst "丙" with the RSD switch on, two
    // coefficient places and style 0, is expected to be loaded.
    AddRow(QStringLiteral("甲"), 0, 6, 1);
    AddRow(QStringLiteral("乙"), 1, 3, 0);
    AddRow(QStringLiteral("丙"), 1, 2, 0);
    vm.ReportColumns[9] = 1;
    LoadReportSettings(file);
    EXPECT_EQ(vm.ReportInfo[10], QStringLiteral("丙"));
    EXPECT_EQ(vm.ReportInfo[9], QStringLiteral("委托方"));
    EXPECT_EQ(vm.ReportInfo[8], QStringLiteral("实验室甲"));
    EXPECT_EQ(vm.ReportInfo[2], QStringLiteral("0"));
    // Check7 set to 1 turns on column 6 and Check13 column 12, while column 9, set before the
    // load, stays on.
    EXPECT_EQ(vm.ReportColumns[6], 1);
    EXPECT_EQ(vm.ReportColumns[12], 1);
    EXPECT_EQ(vm.ReportColumns[9], 1);
    // Decimals come from ifpoint 1, concpoint 2, sampleropoint 2, rsdpoint 4 and SampleCy 0, in
    // that order.
    EXPECT_EQ(vm.ReportDecimals[0], 1);
    EXPECT_EQ(vm.ReportDecimals[1], 2);
    EXPECT_EQ(vm.ReportDecimals[2], 2);
    EXPECT_EQ(vm.ReportDecimals[3], 4);
    EXPECT_EQ(vm.ReportDecimals[4], 0);
    EXPECT_EQ(vm.ReportMultiElement, 0);
}

TEST_F(ReportSettingsTest, EmptyTableOrUnreadableFileKeepsTheSettingsHeld)
{
    vm.ReportInfo[10] = QStringLiteral("held");
    vm.ReportDecimals[0] = 7;
    // The template holds no rows, so the load changes nothing that is held.
    LoadReportSettings(file);
    EXPECT_EQ(vm.ReportInfo[10], QStringLiteral("held"));
    EXPECT_EQ(vm.ReportDecimals[0], 7);
    // A file that does not exist makes the load throw, and the held values still survive.
    EXPECT_ANY_THROW(LoadReportSettings(folder->File(QStringLiteral("Sample/none.sam"))));
    EXPECT_EQ(vm.ReportInfo[10], QStringLiteral("held"));
}

TEST_F(ReportSettingsTest, ReportReadsTheStoredSettingsBeforeItsFirstPage)
{
    AddRow(QStringLiteral("赵六"), 1, 6, 0);
    vm.SampleFilePath = file;
    Samples(3);
    PrintSampleReportSingle(0);
    // Page 1's frame already shows the stored analyst, client and columns.
    EXPECT_NE(Find(QStringLiteral("分析者： 赵六"), 1), nullptr);
    EXPECT_NE(Find(QStringLiteral("送检单位： 委托方"), 1), nullptr);
    ASSERT_NE(Find(QStringLiteral("RSD%"), 1), nullptr);
    // With the RSD switch stored on, the RSD% heading on page 1 sits at x 95 and the sample
    // position heading at x 110.
    EXPECT_EQ(Find(QStringLiteral("RSD%"), 1)->x1, 95);
    EXPECT_EQ(Find(QStringLiteral("样位"), 1)->x1, 110);
    // One decimal for intensities, two for concentrations.
    EXPECT_EQ(Column(40), (QStringList{"101.0", "102.0", "103.0"}));
    EXPECT_EQ(Column(60), (QStringList{"0.25", "0.50", "0.75"}));
}

TEST_F(ReportSettingsTest, SettingsAreReadOnceAndStoredZeroTextsPrintEmpty)
{
    AddRow(QStringLiteral("0"), 0, 6, 0);
    vm.SampleFilePath = file;
    Samples(1);
    PrintSampleReportSingle(0);
    // A stored analyst of "0" prints as an empty name, and so does the testing unit, stored as "0"
    // by AddRow.
    EXPECT_NE(Find(QStringLiteral("分析者： ")), nullptr);
    EXPECT_EQ(Find(QStringLiteral("分析者： 0")), nullptr);
    EXPECT_NE(Find(QStringLiteral("测试单位： ")), nullptr);

    // Once read, the settings held are used: a later stored row is not read
    // again until the settings are asked for anew.
    AddRow(QStringLiteral("钱七"), 0, 6, 0);
    NewRecorder();
    PrintSampleReportSingle(0);
    EXPECT_NE(Find(QStringLiteral("分析者： ")), nullptr);
    // Clearing the listing-mode source is what makes the next report read the stored settings
    // anew, and that report picks up the newer analyst.
    SetListingModeSource({});
    NewRecorder();
    PrintSampleReportSingle(0);
    EXPECT_NE(Find(QStringLiteral("分析者： 钱七")), nullptr);
}

TEST_F(ReportFrameTest, ListingModeIsAskedOnceBeforeAnythingIsDrawn)
{
    Samples(60);
    int asked = 0;
    // The source counts each time it is asked and checks that nothing has been drawn yet at that
    // moment.
    SetListingModeSource([&] {
        ++asked;
        EXPECT_TRUE(rec->Ops().isEmpty());
        return true;
    });
    PrintSampleReportSingle(0);
    EXPECT_EQ(asked, 1);
    // With listing mode on, sixty rows take two NewPage ops in both the single and the multi
    // report, and each report asks exactly once.
    EXPECT_EQ(Count(CanvasOp::NewPage), 2);
    NewRecorder();
    PrintSampleReportMulti();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(Count(CanvasOp::NewPage), 2);
}

}  // namespace
