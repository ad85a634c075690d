// One grid row measured end to end: the real cycles over the serial link
// against the simulated instrument, the readings into the grids, the trace
// files and their index in a real sample file, the lamp register and the
// mercury-trap questions.
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <sqlite3.h>

#include "LinkFixture.h"
#include "MeasurementStream.h"
#include "TrapStream.h"
#include "SimOptions.h"
#include "measure/Calibration.h"
#include "link/Link.h"
#include "platform/Database.h"
#include "platform/Files.h"
#include "platform/FlexGrid.h"
#include "platform/Values.h"
#include "platform/VbControls.h"
#include "state/VyrModule.h"
#include "storage/SampleFile.h"
#include "ui/main/frmMain.h"
#include "measure/frmStdRepeat.h"

#include <QCoreApplication>
#include <QLabel>

namespace {

// Title that every expected prompt in these tests carries; PromptScript compares it along with the
// text and buttons.
const QString kAsk = QStringLiteral("提示");
// Back color a cell must have once the measurement has removed its highlight; the tests compare
// BackColorAt against it.
constexpr int32_t kWindowBack = static_cast<int32_t>(0x80000005u);

// Fills channels in the order the pairs are given, so Reading({{12.5, 250}, {3, 40}}) sets area[0]
// = 12.5, height[0] = 250, area[1] = 3 and height[1] = 40; channels not listed keep what
// ExactReading starts with, and divisor stays 0 unless passed (only the pair-instrument test
// passes 300).
vyrsim::ExactReading Reading(std::initializer_list<std::pair<double, double>> areaHeight, double divisor = 0)
{
    vyrsim::ExactReading r;
    int ch = 0;
    for (auto [a, h] : areaHeight) {
        r.area[ch] = a;
        r.height[ch] = h;
        ++ch;
    }
    r.divisor = divisor;
    return r;
}

// Each test calls Online (or TrapOnline) first, then drives frmMain::MeasureRow and reads the
// results back from the grids, from the MonitorData table of the sample file and from the lamp
// register.
class RowTest : public LinkTest {
protected:
    // The order matters: the type is chosen before the port opens, the link must be online before
    // the delay and read time are sent, and the same values then go into vm so the application
    // waits as long as the instrument was told to read.
    void Online(uint8_t id, int16_t readSeconds = 1, double scale = 0.02)
    {
        UseType(id, scale);
        OpenInstrumentPort();
        ASSERT_EQ(vm.LinkState, LinkOnline);
        SendDelayAndReadTime(0.0f, readSeconds);
        vm.ReadSeconds = readSeconds;
        vm.DelaySeconds = 0;
        // Clears the traffic of the setup, so that LogSize() afterwards counts only what a
        // measurement sent.
        engine().ClearLog();
        f().tbToolBar->setCaption(18, QStringLiteral("点火"));
        // Both strip labels get known contents so a test can see MeasureRow empty them.
        f().Label8[0]->setText(QStringLiteral("样品1"));
        f().Label8[1]->setText(QString());
        // The tests read AbortFlag after MeasureRow to tell a finished reading (0) from a refused
        // or stopped one (vbTrue), so it must start clear.
        vm.AbortFlag = 0;
        vm.EStopPending = 0;
        // Starts at 1 in both loops, so the header row and column keep their text while every
        // result cell is emptied.
        for (FlexGrid* g : f().MSFlexGrid1)
            for (int r = 1; r < g->Rows(); ++r)
                for (int c = 1; c < g->Cols(); ++c) g->setTextMatrix(r, c, QString());
        // A header row plus rows 1 to 10.
        f().MSFlexGrid1[0]->setRows(11);
        // Each test writes into a fresh copy of the template, so trace records of earlier tests
        // never show up in MonitorRows or TraceOf.
        file = folder->File(QStringLiteral("Sample/row.sam"));
        ASSERT_TRUE(CopyFileOver(SampleTemplatePath(), file));
        vm.SampleFilePath = file;
        // Sample IDs S1 to S3 with one repeat each; the replicate test expects "S1.Re2" built from
        // S1.
        for (int i = 0; i < 3; ++i) {
            vm.SampleID[i] = QStringLiteral("S%1").arg(i + 1);
            vm.RepeatCount[i] = 1;
        }
        vm.SampleRepNo = 1;
        // Curve coefficients 1 and 0 with no blank on every channel; with these the tests see a
        // concentration equal to the reading, e.g. "A道浓度=20.000000" for intensity 20.
        for (int ch = 0; ch < 4; ++ch) {
            vm.CurveType[ch] = 0;
            vm.CoefA[ch] = 1;
            vm.CoefB[ch] = 0;
            vm.SampleBlankIF[ch] = 0;
            vm.ChannelElement[ch] = QStringLiteral("As");
        }
    }
    frmMain& f() { return frmMain::Get(); }
    QString Cell(int grid, int r, int c) { return f().MSFlexGrid1[grid]->TextMatrix(r, c); }
    vyrsim::MeasurementStream& stream() { return engine().Stream(); }

    // Counts the MonitorData records of the sample file and expects, for each one, that the trace
    // file named by filePath exists, so a count also checks that every record points at a written
    // file; an empty table gives 0.
    int MonitorRows()
    {
        auto db = Database::Open(file);
        auto rs = db->OpenRecordset(QStringLiteral("MonitorData"));
        int n = 0;
        if (rs->RecordCount() > 0) rs->MoveFirst();
        while (!rs->EOF_()) {
            ++n;
            EXPECT_TRUE(QFile::exists(rs->Fields(QStringLiteral("filePath")).Raw().toString()));
            rs->MoveNext();
        }
        return n;
    }

    QString Register() const { return folder->File(QStringLiteral("SourceDataBase/仪器配置.mdb")); }
    // The "As" lamp of a channel in the register, in use, 0 h used so far.
    void RegisterLamp(int ch)
    {
        // The record's ID is one above the channel; UsedHours finds it by Channel.
        auto db = Database::Open(Register());
        auto rs = db->OpenRecordset(QStringLiteral("LampHistroy"));
        rs->AddNew();
        rs->SetField(QStringLiteral("ID"), ch + 1);
        rs->SetField(QStringLiteral("Element"), QStringLiteral("As"));
        rs->SetField(QStringLiteral("usetime"), 0.0);
        rs->SetField(QStringLiteral("unit"), QStringLiteral("使用"));
        rs->SetField(QStringLiteral("Channel"), ch);
        rs->Update();
    }
    void RegisterLampA() { RegisterLamp(0); }
    // Scans every record and keeps the usetime of the last one whose Channel matches; it returns
    // -1 when none matches, so an expected 0.0 also proves the lamp was registered.
    double UsedHours(int ch)
    {
        auto db = Database::Open(Register());
        auto rs = db->OpenRecordset(QStringLiteral("LampHistroy"));
        double h = -1;
        if (rs->RecordCount() > 0) rs->MoveFirst();
        while (!rs->EOF_()) {
            if (rs->Fields(QStringLiteral("Channel")).Raw().toInt() == ch)
                h = rs->Fields(QStringLiteral("usetime")).Raw().toDouble();
            rs->MoveNext();
        }
        return h;
    }
    double UsedHoursA() { return UsedHours(0); }

    QString file;
};

} // namespace

// Two identical readings are queued because each MeasureRow call takes one; only the mode differs
// between the calls.
TEST_F(RowTest, AreaAndHeightModesHandOnTheCycleValuesExactly)
{
    Online(1);
    vm.ChannelOn[1] = vbFalse;   // only channel A in use
    stream().QueueExactReading(Reading({{12.5, 250}, {3, 40}}));
    stream().QueueExactReading(Reading({{12.5, 250}, {3, 40}}));

    vm.PeakHeightMode = 0;
    f().MeasureRow(0, 1, 1);
    ASSERT_EQ(vm.AbortFlag, 0);
    EXPECT_FLOAT_EQ(vm.PeakArea[0], 12.5f);
    // In area mode the reading handed on is the area, 12.5, shown as "12.500".
    EXPECT_EQ(vm.ReadingIF[0], vm.PeakArea[0]);
    EXPECT_EQ(Cell(0, 1, 7), "12.500");
    EXPECT_EQ(Cell(0, 1, 10), "");   // B not in use
    EXPECT_EQ(MonitorRows(), 1);      // one trace, channel A's

    vm.PeakHeightMode = 1;
    f().MeasureRow(0, 2, 2);
    ASSERT_EQ(vm.AbortFlag, 0);
    // In height mode the same cycle hands on the height, 250, and the grid shows it in column 7
    // and to six places in column 8.
    EXPECT_EQ(vm.ReadingIF[0], vm.PeakHeight[0]);
    EXPECT_EQ(Cell(0, 2, 7), "250.000");
    EXPECT_EQ(Cell(0, 2, 8), "250.000000");

    // The highlight is gone and the strip empty.
    EXPECT_EQ(f().MSFlexGrid1[0]->BackColorAt(2, 7), kWindowBack);
    EXPECT_EQ(f().Label8[0]->text(), "");
    EXPECT_EQ(f().Label8[1]->text(), "");
}

// Three channels are read with a read time of 2 s; 3.03125 is exact in a float, so PeakArea[1]
// compares equal and the grid's three decimals show "3.031".
TEST_F(RowTest, FourByteFamilyHandsOnItsExactReadings)
{
    Online(17, 2);
    for (int ch = 0; ch < 4; ++ch) vm.ChannelOn[ch] = ch < 3 ? vbTrue : vbFalse;
    stream().QueueExactReading(Reading({{12.5, 40}, {3.03125, 7}, {100, 900}}));
    vm.PeakHeightMode = 0;
    // On grid 5 the intensities of A, B and C sit in columns 2, 3 and 4.
    f().MeasureRow(5, 1, 1);
    ASSERT_EQ(vm.AbortFlag, 0);
    EXPECT_FLOAT_EQ(vm.PeakArea[0], 12.5f);
    EXPECT_FLOAT_EQ(vm.PeakHeight[0], 40.0f);
    EXPECT_FLOAT_EQ(vm.PeakArea[1], 3.03125f);
    EXPECT_FLOAT_EQ(vm.PeakHeight[1], 7.0f);
    EXPECT_EQ(Cell(5, 1, 2), "12.500");
    EXPECT_EQ(Cell(5, 1, 3), "3.031");
    EXPECT_EQ(Cell(5, 1, 4), "100.000");
}

// Replicate n is measured with SampleRepNo and GridCount[7] both set to n, and its line appears in
// the replicate pane at row n.
TEST_F(RowTest, ReplicatesGoToThePaneAndTheStandardsWindow)
{
    Online(1);
    vm.SampleRepNo = 0;
    vm.RepeatCount[0] = 2;
    const double area[2] = {2.0, 2.5};
    for (int n = 1; n <= 2; ++n) {
        stream().QueueExactReading(Reading({{area[n - 1], 100}, {area[n - 1] * 2, 100}}));
        vm.SampleRepNo = int16_t(n);
        vm.GridCount[7] = int16_t(n);
        f().MeasureRow(0, 1, int16_t(n));
        ASSERT_EQ(vm.AbortFlag, 0);
    }
    FlexGrid& pane = *f().MSFlexGrid3;
    EXPECT_EQ(pane.TextMatrix(2, 1), "S1.Re2");
    EXPECT_EQ(pane.TextMatrix(2, 3), "2.500000");
    // "15.71" matches the relative standard deviation of 2.0 and 2.5: mean 2.25, sample SD 0.354,
    // 15.71 %.
    EXPECT_EQ(pane.TextMatrix(2, 4), "15.71");
    EXPECT_EQ(pane.TextMatrix(2, 6), "5.000000");
    EXPECT_EQ(pane.BackColorAt(2, 3), kWindowBack);   // highlight removed
    EXPECT_EQ(Cell(0, 1, 7), "");                      // the row itself is the run's to fill
    EXPECT_EQ(MonitorRows(), 4);                       // two replicates of A and B

    // Two standard replicates of 400 and 500 give mean 450 and sample SD 70.7, again 15.71 % in
    // the standards window.
    vm.StdRepeatCount = 2;
    vm.StdConc[0][0] = 1;
    vm.StdConc[1][0] = 2;
    for (int n = 1; n <= 2; ++n) {
        stream().QueueExactReading(Reading({{n == 1 ? 400.0 : 500.0, 1000}, {300, 1000}}));
        vm.StdRepNo = int16_t(n);
        vm.GridCount[8] = int16_t(n);
        f().MeasureRow(1, 1, 1);
        ASSERT_EQ(vm.AbortFlag, 0);
    }
    FlexGrid& win = *frmStdRepeat::Get().MSFlexGrid1;
    EXPECT_EQ(win.TextMatrix(2, 1), "Std1.Re2");
    EXPECT_EQ(win.TextMatrix(2, 2), "500.000");
    EXPECT_EQ(win.TextMatrix(2, 4), "15.71");
    EXPECT_EQ(win.TextMatrix(2, 7), "0.00");
    // Four more records: two standard replicates of A and B on top of the four from the samples.
    EXPECT_EQ(MonitorRows(), 8);

    // For a look by eye: VYR_SHOT_DIR=<folder> writes the window and the
    // standards window as pictures.
    const QString shots = qEnvironmentVariable("VYR_SHOT_DIR");
    if (!shots.isEmpty()) {
        f().resize(1280, 900);
        f().show();
        f().SSTab1->setTab(1);
        f().SSTab2->setTab(2);
        f().Init_Grid(2);
        f().MSFlexGrid1[0]->setTextMatrix(1, 1, QStringLiteral("S1"));
        f().Show_Hide_Repeat->setChecked(true);   // the pane as the run left it
        vm.GridSplitPct = 60;
        f().Form_Resize();
        frmStdRepeat::Get().show();   // as when it was open during the run
        // Lets layout and painting run before the windows are grabbed.
        for (int k = 0; k < 20; ++k) QCoreApplication::processEvents();
        f().grab().save(shots + QStringLiteral("/main_replicates.png"));
        frmStdRepeat::Get().grab().save(shots + QStringLiteral("/std_repeat.png"));
    }
}

// Positions 1, 2 and 3 hold concentrations 1, 2 and 4 and position 10 holds 3; the third argument
// of MeasureRow is the position read, so the sample at position 10 must come out near 3 on the
// curve fitted from the three standards.
TEST_F(RowTest, SetTrayConcentrationsGiveACurveThroughThem)
{
    // As vyr-sim --conc 1=1 --conc 2=2 --conc 3=4 --conc 10=3 sets them.
    Online(1, 2);
    vm.ChannelOn[1] = vbFalse;
    for (const char* c : {"1=1", "2=2", "3=4", "10=3"})
        ASSERT_TRUE(vyrsim::ApplyConcentrationOption(QString::fromLatin1(c), stream()));
    const float conc[3] = {1, 2, 4};
    // Every standard flag is cleared first so that the fit uses only the three standards measured
    // below.
    for (int k = 0; k < 10; ++k) {
        vm.StdUsed[0][k] = 0;
        vm.StdMeasured[k] = 0;
    }
    for (int k = 1; k <= 3; ++k) {
        vm.StdConc[0][k - 1] = conc[k - 1];
        vm.StdUsed[0][k - 1] = 1;
        f().MeasureRow(1, int16_t(k), int16_t(k));
        ASSERT_EQ(vm.AbortFlag, 0);
    }
    ASSERT_TRUE(FitCalibrationCurve(0, 0));
    EXPECT_GT(vm.CorrR[0], 0.999f);
    f().MeasureRow(0, 1, 10);
    ASSERT_EQ(vm.AbortFlag, 0);
    // Allows 0.06 around the set concentration of 3.
    EXPECT_NEAR(vm.SampleConc[0][0], 3.0f, 0.06f);
}

// Type 5 reads four slots; with the CD pair selected the values land in grid 5's C and D columns
// (4 and 5) and the A and B columns stay empty.
TEST_F(RowTest, PairInstrumentCopiesTheSlotsIntoTheSelectedPair)
{
    Online(5);
    f().Option4[1]->setValue(true);   // "CD通道"
    vm.ChannelOn[0] = vm.ChannelOn[1] = vbFalse;
    vm.ChannelOn[2] = vm.ChannelOn[3] = vbTrue;
    stream().QueueExactReading(Reading({{5, 100}, {7, 200}, {5, 100}, {7, 200}}, 300));
    f().MeasureRow(5, 1, 1);
    ASSERT_EQ(vm.AbortFlag, 0);
    EXPECT_EQ(Cell(5, 1, 4), "5.000");   // C
    EXPECT_EQ(Cell(5, 1, 5), "7.000");   // D
    EXPECT_EQ(Cell(5, 1, 2), "");
    EXPECT_EQ(Cell(5, 1, 3), "");

    // After switching to the AB pair only two slots are sent; PeakArea[2] still holding 5 from the
    // first reading shows C was not written.
    f().Option4[0]->setValue(true);   // "AB通道": the C and D lamps are not in use
    vm.ChannelOn[0] = vm.ChannelOn[1] = vbTrue;
    vm.ChannelOn[2] = vm.ChannelOn[3] = vbFalse;
    stream().QueueExactReading(Reading({{2, 100}, {4, 200}}, 300));
    f().MeasureRow(5, 2, 1);
    ASSERT_EQ(vm.AbortFlag, 0);
    EXPECT_EQ(Cell(5, 2, 2), "2.000");
    EXPECT_EQ(Cell(5, 2, 3), "4.000");
    EXPECT_EQ(Cell(5, 2, 4), "");
    EXPECT_FLOAT_EQ(vm.PeakArea[2], 5.0f);   // not copied
}

// InstrID 10 is a type the measurement has no cycle for: MeasureRow must set AbortFlag, send
// nothing, leave the cell and ReadingIF as they were, add no lamp hours and still take the
// highlight off.
TEST_F(RowTest, TypeWithoutCycleTakesNoReading)
{
    Online(1);
    RegisterLampA();
    vm.InstrID = 10;
    f().MSFlexGrid1[0]->setTextMatrix(1, 7, QStringLiteral("111.000"));
    vm.ReadingIF[0] = -5;
    vm.PeakArea[0] = 99;
    f().MeasureRow(0, 1, 1);
    EXPECT_EQ(vm.AbortFlag, vbTrue);
    EXPECT_EQ(Cell(0, 1, 7), "111.000");
    EXPECT_FLOAT_EQ(vm.ReadingIF[0], -5.0f);
    EXPECT_EQ(engine().LogSize(), 0u);
    EXPECT_DOUBLE_EQ(UsedHoursA(), 0.0);
    EXPECT_EQ(f().MSFlexGrid1[0]->BackColorAt(1, 7), kWindowBack);
}

TEST_F(RowTest, EmergencyStopKeepsTheRowAndAddsNoHours)
{
    Online(1);
    RegisterLampA();
    f().MSFlexGrid1[0]->setTextMatrix(1, 7, QStringLiteral("111.000"));
    // Fires 60 ms into the reading, while MeasureRow is still waiting on the link; it sets the
    // same flags as the stop button and sends the stop to the instrument.
    QTimer::singleShot(60, [] {
        vm.AbortFlag = vbTrue;
        vm.EStopPending = 1;
        SendEmergencyStop();
    });
    f().MeasureRow(0, 1, 1);
    EXPECT_EQ(vm.AbortFlag, vbTrue);
    EXPECT_EQ(Cell(0, 1, 7), "111.000");
    EXPECT_EQ(f().MSFlexGrid1[0]->BackColorAt(1, 7), kWindowBack);
    // A stopped reading stores no trace and no lamp time.
    EXPECT_EQ(MonitorRows(), 0);
    EXPECT_DOUBLE_EQ(UsedHoursA(), 0.0);
}

TEST_F(RowTest, LampHoursAccountOneReading)
{
    Online(1, 15);
    vm.ChannelOn[1] = vbFalse;
    vm.LampCurrent[0] = 70;
    // Channel B's lamp is registered too, so the 0.0 below shows that a channel not in use gets no
    // hours.
    RegisterLamp(0);
    RegisterLamp(1);
    f().MeasureRow(5, 1, 1);
    ASSERT_EQ(vm.AbortFlag, 0);
    // 70 mA x 15 s / 30 / 3600, for channel A only
    EXPECT_NEAR(UsedHours(0), 0.00972222, 1e-7);
    EXPECT_DOUBLE_EQ(UsedHours(1), 0.0);
}

TEST_F(RowTest, UnreadableRegisterStillGivesTheReading)
{
    Online(1);
    sqlite3* db = nullptr;
    // The register is an SQLite file; dropping LampHistroy leaves it without the lamp table while
    // the reading must still go into the grid.
    ASSERT_EQ(sqlite3_open(Register().toUtf8().constData(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "DROP TABLE LampHistroy", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    stream().QueueExactReading(Reading({{12.5, 250}, {3, 40}}));
    f().MeasureRow(0, 1, 1);
    EXPECT_EQ(vm.AbortFlag, 0);
    EXPECT_EQ(Cell(0, 1, 7), "12.500");
}

// ---- Mercury-trap mode -------------------------------------------------------------------

class TrapRowTest : public RowTest {
protected:
    // Trap mode in height mode with pump, wait and read times of one or two seconds so each trap
    // cycle stays short.
    void TrapOnline()
    {
        Online(1);
        vm.PmtVoltage[0] = 300;
        vm.CarrierGas = 400;
        vm.ShieldGas = 900;
        vm.PeakHeightMode = 1;
        vm.HgTrapMode = 1;
        vm.HgWaitMode = 0;
        vm.HgSamplePumpSpeed = 90;
        vm.HgSamplePumpSeconds = 2;
        vm.HgWashPumpSpeed = 110;
        vm.HgWashPumpSeconds = 1;
        vm.HgManualWaitSeconds = 1;
        vm.HgReadSeconds = 1;
        vm.HgDelaySeconds = 0;
        vm.HgStageGas[0] = 250;
        vm.HgStageGas[1] = 100;
        vm.HgStageGas[2] = 500;
        vm.CoolingTime = 1;
    }
    // The capture question and then the release question, both answered yes, in this order.
    static void ExpectTrapCycle(PromptScript& s)
    {
        s.ExpectMsgBox(QStringLiteral("开始捕集！"), kAsk, vbYesNo | vbExclamation, vbYes);
        s.ExpectMsgBox(QStringLiteral("开始释放！"), kAsk, vbYesNo | vbExclamation, vbYes);
    }
    // Trap readings are queued here and not on the measurement stream.
    vyrsim::TrapStream& trap() { return engine().Trap(); }
};

TEST_F(TrapRowTest, NextSampleQuestionComesFirstFromRowTwo)
{
    TrapOnline();
    RegisterLampA();
    f().MSFlexGrid1[0]->setTextMatrix(2, 7, QStringLiteral("111.000"));
    // A color of its own, so that any highlight during the refused row would show as a changed
    // back color.
    f().MSFlexGrid1[0]->setBackColorAt(2, 7, 0x123456);
    {
        PromptScript script;
        script.ExpectMsgBox(QStringLiteral("是否测试下一个样品？"), kAsk, vbYesNo | vbExclamation, vbNo);
        f().MeasureRow(0, 2, 2);
        script.Verify();
    }
    // Answering no to the next-sample question ends the row before anything is sent: no traffic,
    // no hours, cell and color unchanged.
    EXPECT_EQ(vm.AbortFlag, vbTrue);
    EXPECT_EQ(Cell(0, 2, 7), "111.000");
    EXPECT_EQ(f().MSFlexGrid1[0]->BackColorAt(2, 7), 0x123456);   // never highlighted
    EXPECT_EQ(engine().LogSize(), 0u);
    EXPECT_DOUBLE_EQ(UsedHoursA(), 0.0);

    // Row 1 asks nothing first; a good reading ends with the cooling stage.
    trap().QueueExactReading(Reading({{2, 100}, {2, 100}}));
    PromptScript script;
    ExpectTrapCycle(script);
    script.ExpectMsgBox(QStringLiteral("开始冷却！"), kAsk, vbYesNo | vbExclamation, vbYes);
    f().MeasureRow(0, 1, 1);
    script.Verify();
    EXPECT_EQ(vm.AbortFlag, 0);
    // In height mode the reading handed on is the height of 100.
    EXPECT_EQ(Cell(0, 1, 7), "100.000");
    EXPECT_EQ(f().Label8[0]->text(), QStringLiteral("冷却阶段 "));
    EXPECT_EQ(MonitorRows(), 0);   // the trap draws its own chart, no trace stored
}

// With EStopPending set the row starts with the wash question; the wash pass takes the first
// queued reading (300) and the solution pass the second (100), and only the second may reach the
// grid and SampleIF.
TEST_F(TrapRowTest, WashAfterEmergencyStopNeverBecomesTheRowsResult)
{
    TrapOnline();
    vm.EStopPending = 1;
    trap().QueueExactReading(Reading({{3, 300}, {3, 300}}));   // the washing pass
    trap().QueueExactReading(Reading({{2, 100}, {2, 100}}));   // the solution
    PromptScript script;
    script.ExpectMsgBox(QStringLiteral("急停后是否进行清洗?"), kAsk, vbOKCancel | vbExclamation, vbOK);
    ExpectTrapCycle(script);
    script.ExpectMsgBox(QStringLiteral("开始冷却！"), kAsk, vbYesNo | vbExclamation, vbYes);
    // The form DisplayS is shown between the washing pass and the solution pass.
    script.ExpectForm(QStringLiteral("DisplayS"));
    ExpectTrapCycle(script);
    script.ExpectMsgBox(QStringLiteral("开始冷却！"), kAsk, vbYesNo | vbExclamation, vbYes);
    f().MeasureRow(0, 1, 7);
    script.Verify();
    EXPECT_EQ(vm.AbortFlag, 0);
    EXPECT_EQ(vm.EStopPending, 0);
    EXPECT_EQ(trap().Captures(), 2);
    // The capture position is the third argument of MeasureRow.
    EXPECT_EQ(trap().CapturePosition(), 7);
    EXPECT_EQ(Cell(0, 1, 7), "100.000");
    EXPECT_FLOAT_EQ(vm.SampleIF[0][0], 100.0f);
}

namespace {

// The trace record of a row's first reading of channel A and the bytes of
// the file it names.
struct StoredTrace {
    // ID and filePath of the matching record joined with "|", so comparing two records compares
    // both; empty when no record matched.
    QString record;
    // Contents of the trace file; stays empty if the file cannot be opened.
    QByteArray bytes;
};

// Picks the record of channel A's first repeat for the given SamType and SamID, expects no second
// such record, and reads the file that record names.
StoredTrace TraceOf(const QString& sampleFile, int kind, int row)
{
    auto db = Database::Open(sampleFile);
    auto rs = db->OpenRecordset(QStringLiteral("MonitorData"));
    StoredTrace t;
    if (rs->RecordCount() > 0) rs->MoveFirst();
    for (; !rs->EOF_(); rs->MoveNext()) {
        auto field = [&](const char* name) { return rs->Fields(QString::fromLatin1(name)).Raw().toString(); };
        auto number = [&](const char* name) { return rs->Fields(QString::fromLatin1(name)).Raw().toDouble(); };
        if (number("SamType") != kind || number("SamID") != row || number("Channel") != 0 || number("Repeat") != 1)
            continue;
        EXPECT_TRUE(t.record.isEmpty()) << "one record per reading";
        t.record = QStringList{field("ID"), field("filePath")}.join(QLatin1Char('|'));
        QFile file(field("filePath"));
        if (file.open(QIODevice::ReadOnly)) t.bytes = file.readAll();
    }
    return t;
}

} // namespace

// A row that holds a result is measured again. Declining the overwrite keeps
// the result and with it its own trace: record and file unchanged. Accepting
// stores the new trace with the new result. Samples and standards alike.
TEST_F(RowTest, ADeclinedOverwriteKeepsTheTraceOfTheResultKept)
{
    Online(1, 1, 0.05);   // six readings: deadlines that a busy machine still meets
    vm.ChannelOn[1] = vbFalse;
    vm.PeakHeightMode = 0;
    vm.StdRepeatCount = 1;
    vm.StdRepNo = 1;   // as the curve run numbers a standard's first reading
    // kind is the SamType a trace of this grid is stored under and intensityCol the grid column of
    // channel A's intensity.
    struct Case {
        uint8_t grid;
        int kind;
        int intensityCol;
        QString question;   // asked for the second reading, area 20
    };
    // The sample question also shows the concentration (20 with Online's coefficients); the
    // standard's shows only the intensity; the spacing must match exactly.
    const Case cases[] = {
        {0, 0, 7, QStringLiteral("A道强度=20   A道浓度=20.000000    是否覆盖原来数据?")},
        {1, 1, 3, QStringLiteral("A道强度=20    是否覆盖原来数据?")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.grid));
        // Channel B is off, so its zero slot is never used.
        stream().QueueExactReading(Reading({{12.5, 250}, {0, 0}}));
        f().MeasureRow(c.grid, 1, 1);
        ASSERT_EQ(vm.AbortFlag, 0);
        ASSERT_EQ(Cell(c.grid, 1, c.intensityCol), "12.500");
        const StoredTrace kept = TraceOf(file, c.kind, 1);
        ASSERT_FALSE(kept.record.isEmpty());
        ASSERT_FALSE(kept.bytes.isEmpty()) << kept.record.toStdString();

        {
            PromptScript script;
            // Cancel declines the overwrite.
            script.ExpectMsgBox(c.question, kAsk, vbOKCancel, vbCancel);
            stream().QueueExactReading(Reading({{20, 400}, {0, 0}}));
            f().MeasureRow(c.grid, 1, 1);
            script.Verify();
        }
        EXPECT_EQ(Cell(c.grid, 1, c.intensityCol), "12.500") << "the result is kept";
        const StoredTrace after = TraceOf(file, c.kind, 1);
        EXPECT_EQ(after.record, kept.record) << "and so is its trace";
        EXPECT_TRUE(after.bytes == kept.bytes) << "the trace file is not rewritten";

        {
            PromptScript script;
            script.ExpectMsgBox(c.question, kAsk, vbOKCancel, vbOK);
            stream().QueueExactReading(Reading({{20, 400}, {0, 0}}));
            f().MeasureRow(c.grid, 1, 1);
            script.Verify();
        }
        EXPECT_EQ(Cell(c.grid, 1, c.intensityCol), "20.000");
        const StoredTrace taken = TraceOf(file, c.kind, 1);
        // Accepting must replace the trace contents along with the result.
        EXPECT_NE(taken.bytes, kept.bytes) << "the new result has the new reading's trace";
        EXPECT_FALSE(taken.bytes.isEmpty());
    }
}
