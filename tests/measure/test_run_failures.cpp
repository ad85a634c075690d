// Every run ends through one exit whatever stops it in its second reading:
// a time-out, an instrument error frame, a sample file that cannot be
// written, a click on "急停" or "停止" at each step of the cycle. The lock is
// released, the pump programme is as it was, the failure is shown once, and
// what the first reading measured is kept.
#include <QDir>
#include "RunFixture.h"
#include "platform/Database.h"

#include <QTimer>
#include <array>

namespace {

enum class RunKind { StdBlank, StdCurve, SampleBlank, Washing };
enum class Fault { TimeOut, NoGas, ErrorFrame, StreamError, ReadOnlyFile, EmergencyStop, Stop };

const char* Name(RunKind r)
{
    switch (r) {
    case RunKind::StdBlank: return "standard blank";
    case RunKind::StdCurve: return "standard curve";
    case RunKind::SampleBlank: return "sample blank";
    case RunKind::Washing: return "washing";
    }
    return "";
}

const char* Name(Fault f)
{
    switch (f) {
    case Fault::TimeOut: return "time-out";
    case Fault::NoGas: return "no carrier gas";
    case Fault::ErrorFrame: return "error frame";
    case Fault::StreamError: return "error frame in the data";
    case Fault::ReadOnlyFile: return "write-protected file";
    case Fault::EmergencyStop: return "emergency stop";
    case Fault::Stop: return "stop";
    }
    return "";
}

// Acts once, from the program's own event loop, when the instrument has
// heard `count` frames of command `code`.
class WhenHeard {
public:
    WhenHeard(vyrsim::Engine& e, uint8_t code, int count, std::function<void()> act)
    {
        QObject::connect(&timer_, &QTimer::timeout, [&e, code, count, act, this] {
            int n = 0;
            for (const auto& fr : e.Log())
                if (uint8_t(fr.bytes[0]) == code) ++n;
            if (n < count) return;
            timer_.stop();
            act();
        });
        timer_.start(0);
    }
    bool Fired() const { return !timer_.isActive(); }

private:
    QTimer timer_;
};

class RunFailureTest : public RunTest {
protected:
    void Prepare(RunKind run)
    {
        // Readings of 3 s at a twentieth of the time (0.15 s, replies within
        // 0.15 s) leave the fault time to strike the reading it is meant for
        // on a loaded machine.
        Online(1, 3, 0.05);
        CommitWorkingLamps(1);
        vm.AutoSampling = vbTrue;
        vm.AutoBlankOn = 0;
        for (int p = 0; p < 2; ++p)
            for (int s = 0; s < 11; ++s) vm.StepSpeed[p][s] = int16_t(40 + 10 * p + s);
        std::memcpy(speeds, vm.StepSpeed, sizeof speeds);
        switch (run) {
        case RunKind::StdBlank:
            vm.BlankLimit[0] = 3;
            QueueAreas({{300, 0}, {500, 0}, {800, 0}});
            break;
        case RunKind::StdCurve: {
            // Automatic preparation: the first point slows pump A of step 0.
            vm.AutoCurveOn = 1;
            vm.StdCheckOn = 0;
            vm.StdRepeatCount = 1;
            vm.GridCount[1] = 0;
            vm.GridRow[1] = 1;
            for (int k = 0; k < 10; ++k) vm.StdMeasured[k] = 0;
            for (int k = 0; k < 36; ++k) f().Check2[k]->setValue(0);
            const float conc[2] = {5, 20};
            for (int k = 0; k < 2; ++k) {
                vm.StdConc[0][k] = conc[k];
                f().MSFlexGrid1[1]->setTextMatrix(k + 1, 0, QStringLiteral("Std%1").arg(k + 1));
                f().MSFlexGrid1[1]->setTextMatrix(k + 1, 2, QString::number(conc[k]));
                f().Check2[k]->setValue(1);
            }
            QueueAreas({{120, 0}, {480, 0}});
            break;
        }
        case RunKind::SampleBlank:
            vm.BlankRepeat = 1;
            vm.GridCount[6] = 0;
            for (QString& id : vm.BlankID) id.clear();
            vm.BlankID[0] = QStringLiteral("S1");
            vm.BlankID[1] = QStringLiteral("S2");
            QueueAreas({{70, 0}, {90, 0}});
            break;
        case RunKind::Washing:
            f().Label40[0]->setText(QStringLiteral("200.000"));
            vm.StdBlankIF[0] = 200;
            vm.BlankLimit[0] = 1000;
            QueueAreas({{40, 0}, {30, 0}});
            break;
        }
    }

    void Start(RunKind run)
    {
        switch (run) {
        case RunKind::StdBlank: f().MeasureStdBlank(0); break;
        case RunKind::StdCurve: f().MeasureStdCurve(); break;
        case RunKind::SampleBlank: f().MeasureSampleBlank(); break;
        case RunKind::Washing: f().RunWashing(0); break;
        }
    }

    int Rows(const char* table)
    {
        auto db = Database::Open(file);
        auto rs = db->OpenRecordset(QString::fromLatin1(table));
        int n = 0;
        if (rs->RecordCount() > 0) rs->MoveFirst();
        for (; !rs->EOF_(); rs->MoveNext()) ++n;
        return n;
    }
    // Curve rows that hold a reading (leaving the condition page stores the
    // standards entered, unmeasured, as well).
    int MeasuredCurveRows()
    {
        auto db = Database::Open(file);
        auto rs = db->OpenRecordset(QStringLiteral("Curve"));
        int n = 0;
        if (rs->RecordCount() > 0) rs->MoveFirst();
        for (; !rs->EOF_(); rs->MoveNext())
            if (rs->Fields(QStringLiteral("If")).Raw().toDouble() != 0) ++n;
        return n;
    }

    // What the run keeps of its readings: `done` completed, `stored` of
    // them in the sample file.
    void ExpectKept(RunKind run, int done, int stored)
    {
        switch (run) {
        case RunKind::StdBlank:
            // never settled: the blank is the last completed reading
            EXPECT_FLOAT_EQ(vm.StdBlankIF[0], done == 1 ? 300.0f : 500.0f);
            EXPECT_EQ(f().Label40[0]->text(), done == 1 ? "300.000" : "500.000");
            break;
        case RunKind::StdCurve:
            EXPECT_EQ(Cell(1, 1, 3), "120.000");
            EXPECT_EQ(Cell(1, 2, 3), done == 2 ? "480.000" : "");
            EXPECT_EQ(MeasuredCurveRows(), stored);
            break;
        case RunKind::SampleBlank:
            EXPECT_EQ(Cell(6, 1, 3), "70.000");
            EXPECT_EQ(Cell(6, 2, 3), done == 2 ? "90.000" : "");
            EXPECT_EQ(Rows("BlankData"), stored);
            EXPECT_EQ(vm.GridCount[6], stored + 1) << "the next start measures the first row not stored";
            break;
        case RunKind::Washing:
            EXPECT_EQ(Cell(5, 1, 2), "40.000");
            EXPECT_EQ(Cell(5, 2, 2), done == 2 ? "30.000" : "");
            // the washing never reached its blank check: the blank as it was
            EXPECT_FLOAT_EQ(vm.StdBlankIF[0], 200.0f);
            EXPECT_EQ(f().Label40[0]->text(), "200.000");
            break;
        }
    }

    int16_t speeds[2][11];
};

} // namespace

TEST_F(RunFailureTest, EveryWayOutOfTheSecondReadingReleasesTheLockOnceWithTheFirstReadingKept)
{
    struct Case {
        Fault fault;
        uint8_t step;   // the command of the second reading it strikes
    };
    const Case cases[] = {
        {Fault::TimeOut, 71},         // gas query, sent twice
        {Fault::TimeOut, 29},         // carrier-gas flow of the condition download
        {Fault::NoGas, 71},
        {Fault::ErrorFrame, 60},      // the sampler's step reply
        {Fault::StreamError, 60},
        {Fault::EmergencyStop, 71},
        {Fault::EmergencyStop, 29},
        {Fault::EmergencyStop, 60},
        {Fault::ReadOnlyFile, 60},
        {Fault::Stop, 71},
    };
    const QString linkText = QStringLiteral("串行口通讯超时或者发生故障，请检查主机电源开关或通信电缆！");
    for (RunKind run : {RunKind::StdBlank, RunKind::StdCurve, RunKind::SampleBlank, RunKind::Washing}) {
        for (const Case& c : cases) {
            const bool writes = run == RunKind::StdCurve || run == RunKind::SampleBlank;
            if (c.fault == Fault::ReadOnlyFile && !writes) continue;
            SCOPED_TRACE(std::string(Name(run)) + ", " + Name(c.fault) + " at command " + std::to_string(c.step));
            Prepare(run);
            vyrsim::Engine& e = engine();
            int done = 1, stored = 1;
            PromptScript s;
            std::function<void()> arm;
            switch (c.fault) {
            case Fault::TimeOut:
                arm = [&e, c] { e.SetHandler(c.step, [](vyrsim::Engine&, const QByteArray&) {}); };
                s.ExpectMsgBox(linkText, QStringLiteral("操作提示"), vbOKOnly | vbCritical, vbOK);
                break;
            case Fault::NoGas:
                arm = [&e, c] { e.ErrorStatusOn(c.step, 255); };
                s.ExpectMsgBox(QStringLiteral("仪器无载气，不能进行测量！"), QStringLiteral("Vyrwork"), vbOKOnly, vbOK);
                break;
            case Fault::ErrorFrame:
                arm = [&e, c] { e.ErrorStatusOn(c.step, 255); };
                s.ExpectMsgBox(QStringLiteral("进样器通讯失败！"), QStringLiteral("Vyrwork"), vbOKOnly, vbOK);
                break;
            case Fault::StreamError:
                arm = [&e] { e.Inject(vyrsim::Engine::Bytes({75, 224, 0}), 300); };
                s.ExpectMsgBox(QStringLiteral("注射泵高端保护！"), QStringLiteral("Vyrwork"), vbOKOnly, vbOK);
                break;
            case Fault::ReadOnlyFile:
                // the second reading is measured and shown, then its write fails
                done = 2;
                arm = [this] { Database::SetWriteProtected(file, true); };
                s.ExpectMsgBox(QStringLiteral("当前文件未能完整调入，软件不向它写入任何数据，这次操作没有执行：\n") +
                                   QDir::toNativeSeparators(file) +
                                   QStringLiteral("\n要继续工作，请用“文件”菜单中的“保存”把它保存为新的文件名：新文件收入原文件中所有能读取的数据，并成为当前文件。"),
                               QStringLiteral("操作提示"), vbOKOnly | vbExclamation, vbOK);
                break;
            case Fault::EmergencyStop:
                // replies slow enough that the stop comes while the step waits
                arm = [this, &e] {
                    e.SetReplyDelay(400);
                    f().tbToolBar->Click(13);
                };
                break;
            case Fault::Stop:
                done = stored = 2;
                arm = [this] { f().tbToolBar->Click(14); };
                break;
            }
            {
                // A changed reply is set up after the first reading's frame,
                // everything else comes with the second reading's frame.
                const bool reply = c.fault == Fault::TimeOut || c.fault == Fault::NoGas || c.fault == Fault::ErrorFrame;
                WhenHeard trigger(e, c.step, reply ? 1 : 2, arm);
                Start(run);
                EXPECT_TRUE(trigger.Fired());
            }
            Database::SetWriteProtected(file, false);
            s.Verify();
            EXPECT_EQ(s.Seen().size(), c.fault == Fault::EmergencyStop || c.fault == Fault::Stop ? 0 : 1)
                << s.Seen().join(u'\n').toStdString();
            EXPECT_FALSE(IsMeasuring());
            EXPECT_EQ(vm.AbortFlag, c.fault == Fault::Stop ? 0 : vbTrue);
            EXPECT_EQ(std::memcmp(speeds, vm.StepSpeed, sizeof speeds), 0) << "StepSpeed[0][0] " << vm.StepSpeed[0][0];
            if (c.fault == Fault::EmergencyStop) {
                EXPECT_TRUE(QTest::qWaitFor([&e] { return e.EmergencyStopped(); }, 3000)) << "the stop frame reached the instrument";
            }
            ExpectKept(run, done, stored);
        }
    }
}

// The models that wash on a command of their own: a failure in a pass ends
// the washing through the same exit, without the blank check after it.
TEST_F(RunFailureTest, TheInstrumentsOwnWashingEndsThroughTheSameExit)
{
    struct Case {
        Fault fault;
        uint8_t step;
        int count;   // the frame of that command that arms it
        int washes;  // washing frames heard
    };
    const Case cases[] = {
        {Fault::TimeOut, 71, 1, 1},         // the second pass's gas query
        {Fault::NoGas, 71, 1, 1},
        {Fault::EmergencyStop, 80, 1, 1},   // while the first pass washes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Name(c.fault));
        Online(11);
        CommitWorkingLamps(1);
        vm.BlankLimit[0] = 1000;
        for (int p = 0; p < 2; ++p)
            for (int s = 0; s < 11; ++s) vm.StepSpeed[p][s] = int16_t(40 + 10 * p + s);
        std::memcpy(speeds, vm.StepSpeed, sizeof speeds);
        f().Label40[0]->setText(QStringLiteral("200.000"));
        vm.StdBlankIF[0] = 200;
        vyrsim::Engine& e = engine();
        e.SetWashMs(400);
        PromptScript s;
        std::function<void()> arm;
        switch (c.fault) {
        case Fault::TimeOut:
            arm = [&e] { e.SetHandler(71, [](vyrsim::Engine&, const QByteArray&) {}); };
            s.ExpectMsgBox(QStringLiteral("串行口通讯超时或者发生故障，请检查主机电源开关或通信电缆！"), QStringLiteral("操作提示"),
                           vbOKOnly | vbCritical, vbOK);
            break;
        case Fault::NoGas:
            arm = [&e] { e.ErrorStatusOn(71, 255); };
            s.ExpectMsgBox(QStringLiteral("无载气!"), QStringLiteral("Vyrwork"), vbOKOnly, vbOK);
            break;
        default:
            arm = [this] { f().tbToolBar->Click(13); };
            break;
        }
        {
            WhenHeard trigger(e, c.step, c.count, arm);
            f().RunWashing(0);
            EXPECT_TRUE(trigger.Fired());
        }
        s.Verify();
        EXPECT_EQ(s.Seen().size(), c.fault == Fault::EmergencyStop ? 0 : 1);
        EXPECT_FALSE(IsMeasuring());
        // without gas the washing only ends: the caller goes on
        EXPECT_EQ(vm.AbortFlag, c.fault == Fault::NoGas ? 0 : vbTrue);
        EXPECT_EQ(std::memcmp(speeds, vm.StepSpeed, sizeof speeds), 0);
        int washes = 0;
        for (const auto& fr : e.Log())
            if (uint8_t(fr.bytes[0]) == 80) ++washes;
        EXPECT_EQ(washes, c.washes);
        EXPECT_EQ(Cell(6, 1, 1), "") << "no blank check after a washing that failed";
        EXPECT_EQ(f().Label40[0]->text(), "200.000");
        if (c.fault == Fault::EmergencyStop) {
            EXPECT_EQ(vm.EStopPending, 1) << "the interrupted pass cleaned nothing";
        }
    }
}

// The operator's washing command: a link that stops answering ends it with
// one message, the lock released and the strip emptied.
TEST_F(RunFailureTest, TheWashingCommandEndsOnceWhenTheLinkFails)
{
    struct Case {
        uint8_t type;
        uint8_t silentCmd;   // the command that gets no reply
        int count;           // after this many of its frames
        uint8_t washCmd;     // the washing frame
        int washes;          // washing frames heard
    };
    const Case cases[] = {
        {16, 71, 1, 80, 1},   // the second pass's gas query
        {18, 26, 0, 30, 0},   // the four-byte gas query, before any washing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Online(c.type);
        vyrsim::Engine& e = engine();
        e.SetWashMs(300);
        PromptScript s;
        s.ExpectMsgBox(QStringLiteral("串行口通讯超时或者发生故障，请检查主机电源开关或通信电缆！"), QStringLiteral("操作提示"),
                       vbOKOnly | vbCritical, vbOK);
        {
            WhenHeard trigger(e, c.silentCmd, c.count,
                              [&e, c] { e.SetHandler(c.silentCmd, [](vyrsim::Engine&, const QByteArray&) {}); });
            if (c.count == 0) QTest::qWait(20);   // armed before the command starts
            f().WashSampleSystem();
            EXPECT_TRUE(trigger.Fired());
        }
        s.Verify();
        EXPECT_EQ(s.Seen().size(), 1);
        EXPECT_FALSE(IsMeasuring());
        EXPECT_EQ(vm.AbortFlag, vbTrue);
        EXPECT_EQ(f().Label8[0]->text(), "");
        int washes = 0;
        for (const auto& fr : e.Log())
            if (uint8_t(fr.bytes[0]) == c.washCmd) ++washes;
        EXPECT_EQ(washes, c.washes);
    }
}
