// The standard-curve run end to end against the simulated instrument: the
// points it measures, automatic preparation, replicates, the stored curve
// rows, its refusals and its one exit.
#include "RunFixture.h"
#include "link/Commands.h"
#include "platform/Database.h"
#include "platform/Prompt.h"
#include "measure/Traces.h"
#include "support/ReadOnlyFile.h"

#include <QDir>
#include <QFile>

#include <QCoreApplication>

namespace {

const QString kAsk = QStringLiteral("提示");

class CurveTest : public RunTest {
protected:
    void Standards(std::initializer_list<float> concA, int ticked)
    {
        Online();
        CommitWorkingLamps(1);
        // The operator types the standards on their page.
        f().SSTab1->setTab(1);
        f().SSTab2->setTab(1);
        vm.AutoBlankOn = 0;
        vm.AutoCurveOn = 0;
        vm.StdCheckOn = 0;
        vm.StdRepeatCount = 1;
        vm.GridCount[1] = 0;
        vm.GridRow[1] = 1;
        vm.SamplerPos[2] = 10;
        f().DetectLimitDone = 0;
        FlexGrid* g = f().MSFlexGrid1[1];
        for (int k = 0; k < 10; ++k) vm.StdMeasured[k] = 0;
        for (int k = 0; k < 36; ++k) f().Check2[k]->setValue(0);
        int k = 0;
        for (float c : concA) {
            vm.StdConc[0][k] = c;
            g->setTextMatrix(k + 1, 0, QStringLiteral("Std%1").arg(k + 1));
            g->setTextMatrix(k + 1, 2, SingleText(c));
            if (k < ticked) f().Check2[k]->setValue(1);
            ++k;
        }
    }
    // Every reading's (pump A speed, pump B speed, sampler position) of the
    // pump step b as the instrument heard them.
    QList<QList<int>> Starts(int b)
    {
        QList<QList<int>> out;
        int a = -1, bb = -1;
        for (const QByteArray& fr : Heard()) {
            const int c = uint8_t(fr[0]);
            if (c == 37 + 5 * b) a = uint8_t(fr[1]) + 256 * uint8_t(fr[2]);
            if (c == 38 + 5 * b) bb = uint8_t(fr[1]) + 256 * uint8_t(fr[2]);
            if (c == cmd::CmdStartSampling) out.append({a, bb, uint8_t(fr[1])});
        }
        return out;
    }
    int CurveRows()
    {
        auto db = Database::Open(file);
        auto rs = db->OpenRecordset(QStringLiteral("Curve"));
        int n = 0;
        if (rs->RecordCount() > 0) rs->MoveFirst();
        while (!rs->EOF_()) {
            ++n;
            rs->MoveNext();
        }
        return n;
    }
};

} // namespace

TEST_F(CurveTest, TickedPointsFromTheCurrentRowAndAMeasuredPointAgain)
{
    Standards({1, 2, 4, 8, 16, 32, 64, 100, 120}, 4);
    vm.AutoSampling = vbTrue;
    PromptScript s;
    f().MeasureStdCurve();
    s.Verify();
    EXPECT_EQ(vm.AbortFlag, 0);
    for (int j = 1; j <= 4; ++j) EXPECT_NE(Cell(1, j, 3), "") << j;
    for (int j = 5; j <= 9; ++j) EXPECT_EQ(Cell(1, j, 3), "") << j;
    EXPECT_EQ(Starts(0).size(), 4);
    EXPECT_EQ(Starts(0)[3][2], 13);   // SamplerPos(2) + 3
    EXPECT_EQ(vm.GridCount[1], 4);
    EXPECT_EQ(CurveRows(), 4);
    EXPECT_EQ(f().StatusBar1->PanelText(8), "正在进行标准曲线测量");
    EXPECT_FALSE(IsMeasuring());
    // For a look by eye: VYR_SHOT_DIR=<folder> writes the standards page.
    const QString shots = qEnvironmentVariable("VYR_SHOT_DIR");
    if (!shots.isEmpty()) {
        f().resize(1280, 900);
        f().show();
        for (int k = 0; k < 20; ++k) QCoreApplication::processEvents();
        f().grab().save(shots + QStringLiteral("/standards_page.png"));
    }

    // From row 2 again: point 2 only, it was measured before.
    engine().ClearLog();
    f().MSFlexGrid1[1]->setTextMatrix(2, 3, QString());
    vm.GridRow[1] = 2;
    f().MeasureStdCurve();
    EXPECT_EQ(Starts(0).size(), 1);
    EXPECT_EQ(Starts(0)[0][2], 11);

    // The check standard alone.
    engine().ClearLog();
    f().MSFlexGrid1[1]->setTextMatrix(3, 3, QString());
    vm.StdCheckOn = 1;
    vm.StdCheckPoint = 2;
    vm.GridRow[1] = 1;
    f().MeasureStdCurve();
    EXPECT_EQ(Starts(0).size(), 1);
    EXPECT_EQ(Starts(0)[0][2], 12);
    vm.StdCheckOn = 0;
}

TEST_F(CurveTest, AutomaticPreparationSlowsThePumpsAndPutsThemBack)
{
    Standards({0, 5, 20}, 3);
    vm.AutoSampling = vbTrue;   // type 1 with an autosampler: pump step 0
    vm.AutoCurveOn = 1;
    vm.SamplerPos[6] = 30;
    vm.SamplerPos[1] = 31;
    vm.StepSpeed[0][0] = 90;
    vm.StepSpeed[1][0] = 110;
    PromptScript s;
    f().MeasureStdCurve();
    s.Verify();
    // M 20: the 5 standard at a quarter, 22.5 and 27.5 rounding to even.
    EXPECT_EQ(Starts(0), (QList<QList<int>>{{90, 110, 31}, {22, 28, 30}, {90, 110, 30}}));
    EXPECT_EQ(vm.StepSpeed[0][0], 90);
    EXPECT_EQ(vm.StepSpeed[1][0], 110);
}

TEST_F(CurveTest, ReplicatesGiveTheMeanAndTheirCount)
{
    Standards({1, 2}, 1);
    vm.StdRepeatCount = 3;
    vm.StdBlankIF[0] = 0;
    QueueAreas({{100, 1}, {110, 1}, {120, 1}});
    PromptScript s;
    f().MeasureStdCurve();
    s.Verify();
    EXPECT_EQ(Cell(1, 1, 3), "110.000");
    EXPECT_EQ(Cell(1, 1, f().MSFlexGrid1[1]->Cols() - 1), "3");
    EXPECT_FLOAT_EQ(vm.StdIF[0][0], 110.0f);
    EXPECT_EQ(vm.StdMeasured[0], 1);
    EXPECT_EQ(CurveRows(), 1);
}

TEST_F(CurveTest, RefusalsBeforeTheLock)
{
    Standards({1, 2}, 2);
    vm.ChannelOn[1] = vbTrue;   // B in use without concentrations
    {
        PromptScript s;
        s.ExpectMsgBox(QStringLiteral("请首先输入B道标准系列溶液浓度,再进行测量！"), QStringLiteral("操作提示"),
                       vbOKOnly | vbExclamation, vbOK);
        f().MeasureStdCurve();
        s.Verify();
    }
    EXPECT_EQ(vm.RunCancelled, vbTrue);
    vm.ChannelOn[1] = vbFalse;
    vm.StdConc[0][1] = -2;
    {
        PromptScript s;
        s.ExpectMsgBox(QStringLiteral("标准系列溶液浓度不能为负值,请修改后再进行测量！"), QStringLiteral("操作提示"),
                       vbOKOnly | vbExclamation, vbOK);
        f().MeasureStdCurve();
        s.Verify();
    }
    vm.StdConc[0][1] = 2;
    vm.FurnaceLit = 0;
    {
        PromptScript s;
        s.ExpectMsgBox(QStringLiteral("石英炉尚未点火,要继续测量吗?"), kAsk, vbOKCancel | vbCritical, vbCancel);
        f().MeasureStdCurve();
        s.Verify();
    }
    EXPECT_EQ(vm.RunCancelled, vbTrue);
    EXPECT_EQ(engine().LogSize(), 0u);
    EXPECT_EQ(f().StatusBar1->PanelText(8), "");
}

// A blank stopped before the points asks whether to go on.
TEST_F(CurveTest, AStoppedBlankAsksBeforeThePoints)
{
    Standards({1, 2}, 1);
    vm.AutoBlankOn = vbTrue;
    vm.BlankLimit[0] = 1000;
    During(30, [] { vm.StopAfterPoint = vbTrue; });
    PromptScript s;
    s.ExpectMsgBox(QStringLiteral("继续样品测量请按<确定>键，退出测量按<取消>键！"), kAsk, vbOKCancel | vbExclamation, vbCancel);
    f().MeasureStdCurve();
    s.Verify();
    EXPECT_EQ(vm.RunCancelled, vbTrue);
    EXPECT_EQ(Cell(6, 1, 1), "StdBlk.1");
    EXPECT_EQ(Cell(1, 1, 3), "");
}

// A current file that is gone: the run is refused with one message before
// the preparation and the first reading; the pump speeds stay.
TEST_F(CurveTest, AFileThatIsGoneRefusesTheRunBeforeTheFirstReading)
{
    Standards({1, 2}, 2);
    vm.SampleFilePath = folder->File(QStringLiteral("Sample/gone/none.sam"));
    vm.AutoCurveOn = 1;
    vm.AutoSampling = vbTrue;
    vm.StepSpeed[0][0] = 90;
    engine().ClearLog();
    PromptScript s;
    s.ExpectMsgBox(QStringLiteral("当前文件已不存在（被删除或移走），这次操作没有执行：\n") +
                       QDir::toNativeSeparators(vm.SampleFilePath) +
                       QStringLiteral("\n要继续工作，请用“文件”菜单中的“打开”或“新建”选定一个样品文件。"),
                   QStringLiteral("操作提示"), vbOKOnly | vbExclamation, vbOK);
    f().MeasureStdCurve();
    s.Verify();
    EXPECT_EQ(vm.RunCancelled, vbTrue);
    EXPECT_FALSE(IsMeasuring());
    EXPECT_EQ(vm.StepSpeed[0][0], 90);
    EXPECT_TRUE(Heard().isEmpty());
}

// A file the program may not write (read in part, read-only to this process):
// the run started by toolbar button 9 is refused before a single frame goes
// to the instrument, so no reading is taken that could not be stored; the
// trace an earlier measurement left in pic and the file keep their bytes.
TEST_F(CurveTest, AFileThatMayNotBeWrittenRefusesTheRunBeforeAnyFrame)
{
    const QString way = QStringLiteral(
        "要继续工作，请用“文件”菜单中的“保存”把它保存为新的文件名：新文件收入原文件中所有能读取的数据，并成为当前文件。");
    Standards({1, 2, 5}, 3);
    // The trace of an earlier reading of Std1, channel A, and its row.
    vm.TracePoints = 3;
    for (int i = 0; i < 3; ++i) vm.Trace[0][i] = 100 + i;
    SaveMonitorData(samStandard, 1, 0, 1);
    const QString trace = SignalTraceFileName(samStandard, 1, 1, 0);
    ASSERT_TRUE(QFile::exists(trace));
    auto bytes = [](const QString& p) {
        QFile in(p);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    };
    const QByteArray traceBefore = bytes(trace), fileBefore = bytes(file);
    const int curveRows = CurveRows();
    for (const bool readInPart : {true, false}) {
        SCOPED_TRACE(readInPart ? "read in part" : "read-only");

        std::unique_ptr<ReadOnlyFile> readOnly;
        QString text;
        if (readInPart) {
            Database::SetWriteProtected(file, true);
            text = QStringLiteral("当前文件未能完整调入，软件不向它写入任何数据，这次操作没有执行：\n");
        } else {
            readOnly = std::make_unique<ReadOnlyFile>(file);
            ASSERT_TRUE(readOnly->Ok());
            text = QStringLiteral("当前文件是只读的，软件不能向它写入数据，这次操作没有执行：\n");
        }
        engine().ClearLog();
        PromptScript s;
        s.ExpectMsgBox(text + QDir::toNativeSeparators(file) + "\n" + way, QStringLiteral("操作提示"),
                       vbOKOnly | vbExclamation, vbOK);
        f().tbToolBar->Click(9);
        s.Verify();
        EXPECT_TRUE(Heard().isEmpty()) << "nothing was sent";
        EXPECT_EQ(vm.RunCancelled, vbTrue);
        EXPECT_TRUE(f().MSFlexGrid1[1]->TextMatrix(1, 3).isEmpty()) << "no reading shown";
        EXPECT_EQ(bytes(trace), traceBefore);
        EXPECT_EQ(bytes(file), fileBefore);
        readOnly.reset();
        Database::SetWriteProtected(file, false);
        EXPECT_EQ(CurveRows(), curveRows);
    }
}
