// The unknown-sample run against the simulated instrument: the run's
// refusals and its question, the chosen rows, replicates with their mean,
// the marks above the curve, an instrument error in a row, the quality
// checks with washing and diluted re-measurement, the recalibration and
// the full automatic run's mark.
#include <QDir>
#include "SampleRunFixture.h"
#include "ui/results/TestSample.h"

#include <QFile>

namespace {

const QString kAsk = QStringLiteral("提示");
const QString kNoTitle = QStringLiteral("Vyrwork");
const QString kNoId = QStringLiteral("请先输入“样品标识”等信息再进行测量！");
const QString kFurnace = QStringLiteral("石英炉尚未点火,要继续测量吗?");
const QString kStatus = QStringLiteral("正在进行未知样品测量");

// Answers the run's question: sequentially (0) or only the chosen rows (1),
// after checking that the form opens on the sequential option.
std::function<void(QDialog&)> Choose(int option, bool* openedSequential = nullptr)
{
    return [option, openedSequential](QDialog& d) {
        auto& t = static_cast<TestSample&>(d);
        if (openedSequential) *openedSequential = t.Option1[0]->Value() && !t.Option1[1]->Value();
        t.Option1[option]->setValue(true);
        t.Command1->click();
    };
}

class SampleRunTest : public SampleRowsTest {};

} // namespace

TEST_F(SampleRunTest, NoSampleIdInTheCurrentRowRefusesTheRun)
{
    Rows({"", "S2"});
    f().FullAutoSampleRun = vbTrue;
    PromptScript s;
    s.ExpectMsgBox(kNoId, kNoTitle, vbOKOnly, vbOK);
    f().MeasureSamples();
    s.Verify();
    EXPECT_EQ(vm.RunCancelled, vbTrue);
    EXPECT_EQ(f().FullAutoPending, 0);
    EXPECT_EQ(engine().LogSize(), 0u);
    EXPECT_FALSE(IsMeasuring());
}

TEST_F(SampleRunTest, CancelInTheQuestionEndsBeforeTheLockAndEachShowingOffersSequential)
{
    Rows({"S1"});
    bool sequential[2] = {false, false};
    PromptScript s;
    s.ExpectForm(QStringLiteral("TestSample"), [&](QDialog& d) {
        auto& t = static_cast<TestSample&>(d);
        sequential[0] = t.Option1[0]->Value();
        t.Option1[1]->setValue(true);
        t.Command2->click();
    });
    f().MeasureSamples();
    EXPECT_EQ(vm.TestSampleMode, 2);
    EXPECT_EQ(vm.RunCancelled, 0);
    EXPECT_EQ(f().SSTab1->Tab(), 1);
    EXPECT_EQ(f().SSTab2->Tab(), 2);
    EXPECT_EQ(f().StatusBar1->PanelText(8), "");
    EXPECT_EQ(engine().LogSize(), 0u);

    // Closed through its frame: sequential, as the form loads.
    s.ExpectForm(QStringLiteral("TestSample"), [&](QDialog& d) {
        sequential[1] = static_cast<TestSample&>(d).Option1[0]->Value();
        d.close();
    });
    QueueA({50});
    f().MeasureSamples();
    s.Verify();
    EXPECT_TRUE(sequential[0]);
    EXPECT_TRUE(sequential[1]);
    EXPECT_EQ(vm.TestSampleMode, 1);
    EXPECT_EQ(Positions(), QList<int>({1}));
}

// Rows 2 (cyan) and 4 to 5 (the mouse range) are chosen; row 6 is chosen
// but has no sample ID; the run starts at row 1.
TEST_F(SampleRunTest, OnlyTheChosenRowsAreMeasured)
{
    Rows({"S1", "S2", "S3", "S4", "S5", ""});
    f().MarkSampleRow(2, true);
    f().MarkSampleRow(6, true);
    f().SelStartRow = 4;
    f().SelEndRow = 5;
    QueueA({20, 40, 50});
    f().SSTab1->setTab(1);
    f().SSTab2->setTab(2);
    PromptScript s;
    s.ExpectForm(QStringLiteral("TestSample"), Choose(1));
    f().btMeasure_Click(0);   // the sample page's measure button
    s.Verify();
    EXPECT_EQ(vm.TestSampleMode, 0);
    EXPECT_EQ(Positions(), QList<int>({2, 4, 5}));
    EXPECT_EQ(Sample(1, SampleCol::Intensity(0)), "");
    EXPECT_EQ(Sample(2, SampleCol::Intensity(0)), "20.000");
    EXPECT_EQ(Sample(2, SampleCol::Conc(0)), "2.000000");
    EXPECT_EQ(Sample(3, SampleCol::Intensity(0)), "");
    EXPECT_EQ(Sample(5, SampleCol::Intensity(0)), "50.000");
    EXPECT_EQ(f().MSFlexGrid1[0]->BackColorAt(4, 0), 0xFFFF00);   // the range gets the chosen colour
    EXPECT_EQ(vm.GridCount[0], 5);
    EXPECT_EQ(Records(QStringLiteral("SamplesMeasure")), 3);
    EXPECT_FLOAT_EQ(Stored(QStringLiteral("SamplesMeasure"), 4, QStringLiteral("aConc")).toFloat(), 4.0f);
    EXPECT_EQ(f().StatusBar1->PanelText(8), kStatus);
    EXPECT_FALSE(IsMeasuring());
}

// S1 twice (positions 11, 12), S2 once, S3 above the highest standard.
TEST_F(SampleRunTest, ReplicatesAreTakenAtTheirPositionsAndTheirMeanIsTheResult)
{
    Rows({"S1", "S2", "S3"});
    vm.RepeatCount[0] = 2;
    vm.SamplePo[0] = 11;
    vm.RepeatPos[0][0] = 11;
    vm.RepeatPos[0][1] = 12;
    vm.StdMaxIF[0] = 250;
    QueueA({100, 140, 200, 300});
    StripWatch strip(f().Label8[0]);
    PromptScript s;
    s.ExpectForm(QStringLiteral("TestSample"), Choose(0));
    f().MeasureSamples();
    s.Verify();
    EXPECT_EQ(Positions(), QList<int>({11, 12, 2, 3}));
    EXPECT_TRUE(strip.seen.contains("S1重复1"));
    EXPECT_TRUE(strip.seen.contains("S1重复2"));
    EXPECT_TRUE(strip.seen.contains("S2"));
    EXPECT_EQ(Sample(1, SampleCol::Intensity(0)), "120.000");
    EXPECT_EQ(Sample(1, SampleCol::Conc(0)), "12.000000");
    EXPECT_EQ(Sample(1, SampleCol::Blank(0)), "0.000");
    EXPECT_FLOAT_EQ(vm.SampleIF[0][0], 120.0f);
    EXPECT_FLOAT_EQ(Stored(QStringLiteral("RepeatSample"), 1, QStringLiteral("aIF"), 0).toFloat(), 100.0f);
    EXPECT_FLOAT_EQ(Stored(QStringLiteral("RepeatSample"), 1, QStringLiteral("aIF"), 1).toFloat(), 140.0f);
    EXPECT_FLOAT_EQ(Stored(QStringLiteral("SamplesMeasure"), 1, QStringLiteral("aIF")).toFloat(), 120.0f);
    EXPECT_EQ(Sample(1, 0), "1");
    EXPECT_EQ(Sample(2, 0), "2");
    EXPECT_EQ(Sample(3, 0), "* 3");
    EXPECT_EQ(Sample(3, SampleCol::Conc(0)), "30.000000");
    EXPECT_EQ(vm.GridCount[0], 3);
    EXPECT_EQ(vm.GridRow[0], 3);
    EXPECT_FALSE(IsMeasuring());
}

// An error frame in the reading of a row whose earlier result was over the
// linear range: the run ends with the row, nothing is washed or measured
// again and the row's result is not stored.
TEST_F(SampleRunTest, AnInstrumentErrorEndsTheRunWithItsRow)
{
    struct Case {
        uint8_t type;
    };
    const Case cases[] = {
        {1},    // at a step reply
        {15},   // in a data frame of the sequential cycle (ReadErrorFlag)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Rows({"S1", "S2"}, c.type);
        Earlier(1, 5000);
        vm.StdMaxIF[0] = 100;
        vm.QcEnabled[1] = 1;
        vm.QcLimit[1] = 1;
        vm.DilutionFactor = 4;
        if (c.type == 1) {
            stream().ErrorAtStep(2, 22);
        } else {
            QByteArray err;
            err.append(char(75)).append(char(22)).append(char(0));
            stream().ReplaceFrame(10, 0, err);
        }
        PromptScript s;
        s.ExpectForm(QStringLiteral("TestSample"), Choose(0));
        s.ExpectMsgBox(QStringLiteral("自动进样器X向/Try转 回零错误！"), kNoTitle, vbOKOnly, vbOK);
        f().MeasureSamples();
        s.Verify();
        stream().ClearRequests();
        if (c.type == 15) {
            EXPECT_EQ(vm.ReadErrorFlag, vbTrue);
        }
        EXPECT_EQ(Positions().size(), 1);
        EXPECT_EQ(Cell(5, 1, 1), "");   // no washing
        EXPECT_EQ(Records(QStringLiteral("SamplesMeasure")), 0);
        EXPECT_EQ(Sample(1, SampleCol::Intensity(0)), "5000.000");
        EXPECT_FLOAT_EQ(vm.AutoXSrate[0], 1.0f);
        EXPECT_FALSE(IsMeasuring());
    }
}

// S1 at exactly twice the highest standard does nothing; S2 at three times
// is washed out, measured again at a quarter of the pump speeds and washed
// again. Accepted with the mark "X", or refused.
TEST_F(SampleRunTest, OverTheLinearRangeTheRowIsMeasuredAgainDiluted)
{
    struct Case {
        int answer;
        uint8_t action;
        const char* number;
        float rate;
        const char* factor;
        const char* intensity;
    };
    const Case cases[] = {
        {vbOK, 1, "*X 2", 4.0f, "0.5000/100.0000", "80.000"},
        {vbCancel, 0, "* 2", 1.0f, "0.5000/25.0000", "300.000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        Rows({"S1", "S2"});
        vm.SampleCy[1] = 0.5f;
        vm.SampleVolume[1] = 25;
        vm.StdMaxIF[0] = 100;
        vm.QcEnabled[1] = 1;
        vm.QcLimit[1] = 2;
        vm.QcAction[1] = c.action;
        vm.DilutionFactor = 4;
        vm.BlankLimit[0] = 100000;
        vm.SamplerPos[1] = 200;
        f().Label40[0]->setText(QStringLiteral("0.000"));
        QueueA({200, 300, 0, 0, 0, 0, 80, 0, 0, 0, 0});
        PromptScript s;
        s.ExpectForm(QStringLiteral("TestSample"), Choose(0));
        s.ExpectMsgBox(QStringLiteral("A道强度=80   A道浓度=32.000000    是否覆盖原来数据?"), kAsk, vbOKCancel, c.answer);
        f().MeasureSamples();
        s.Verify();
        EXPECT_EQ(Positions(), QList<int>({1, 2, 0, 0, 200, 200, 2, 0, 0, 200, 200}));
        const QList<int> normal{90, 50}, wash{150, 150}, diluted{22, 12};
        EXPECT_EQ(Speeds(), QList<QList<int>>({normal, normal, wash, wash, normal, normal, diluted, wash, wash, normal, normal}));
        EXPECT_EQ(vm.StepSpeed[0][0], 90);
        EXPECT_EQ(vm.StepSpeed[1][0], 50);
        EXPECT_EQ(vm.RepeatCount[1], 1);
        EXPECT_EQ(f().StatusBar1->PanelText(8), kStatus);   // back after the washing's blank
        EXPECT_EQ(Sample(1, 0), "* 1");
        EXPECT_EQ(Sample(2, 0), QString::fromUtf8(c.number));
        EXPECT_FLOAT_EQ(vm.AutoXSrate[1], c.rate);
        EXPECT_EQ(Sample(2, SampleCol::Factor), QString::fromUtf8(c.factor));
        EXPECT_EQ(Sample(2, SampleCol::Intensity(0)), QString::fromUtf8(c.intensity));
        EXPECT_FLOAT_EQ(Stored(QStringLiteral("SamplePara"), 2, QStringLiteral("AutoXSrate")).toFloat(), c.rate);
        EXPECT_FLOAT_EQ(Stored(QStringLiteral("SamplesMeasure"), 2, QStringLiteral("aIF")).toFloat(),
                        float(Val(QString::fromUtf8(c.intensity))));
        EXPECT_FALSE(IsMeasuring());
    }
}

TEST_F(SampleRunTest, AnIntensityAtTheLimitIsWashedOut)
{
    Rows({"S1", "S2"});
    vm.QcEnabled[2] = 1;
    vm.QcLimit[2] = 150;
    vm.BlankLimit[0] = 100000;
    vm.SamplerPos[1] = 200;
    f().Label40[0]->setText(QStringLiteral("0.000"));
    QueueA({150, 0, 0, 0, 0, 149.99});
    PromptScript s;
    s.ExpectForm(QStringLiteral("TestSample"), Choose(0));
    f().MeasureSamples();
    s.Verify();
    EXPECT_EQ(Positions(), QList<int>({1, 0, 0, 200, 200, 2}));
    EXPECT_EQ(Cell(5, 2, 1), " Clear2");
    EXPECT_EQ(Sample(2, SampleCol::Intensity(0)), "149.990");
    EXPECT_EQ(f().SSTab2->Tab(), 2);
    EXPECT_FALSE(IsMeasuring());
}

// Every third measured row the standard blank, the recalibration standard
// (point 3) and the blanks again; row 3 has no ID and does not count.
TEST_F(SampleRunTest, RecalibrationBeforeEveryFurtherThreeRows)
{
    Rows({"S1", "S2", "", "S4", "S5", "S6", "S7", "S8"});
    vm.ReCurveOn = 1;
    vm.ReStdInterval = QVariant::fromValue<int16_t>(3);
    vm.ReStdPoint = 2;
    vm.BlankLimit[0] = 100000;
    vm.SamplerPos[1] = 200;
    vm.SamplerPos[2] = 210;
    f().MSFlexGrid1[1]->setTextMatrix(3, StdCol::Conc(0), QStringLiteral("5"));
    vm.StdConc[0][2] = 5;
    for (int k = 0; k < 36; ++k) f().Check2[k]->setValue(k == 2 ? 1 : 0);
    PromptScript s;
    s.ExpectForm(QStringLiteral("TestSample"), Choose(0));
    f().MeasureSamples();
    s.Verify();
    const QList<int> recal{200, 200, 212, 200, 200};
    EXPECT_EQ(Positions(), QList<int>({1, 2, 4}) + recal + QList<int>({5, 6, 7}) + recal + QList<int>({8}));
    EXPECT_TRUE(f().Label41[0]->text().startsWith(QStringLiteral("STD3：")));
    EXPECT_EQ(vm.StdCheckOn, 0);
    EXPECT_EQ(f().StatusBar1->PanelText(8), kStatus);
    EXPECT_EQ(vm.GridCount[0], 8);
    EXPECT_FALSE(IsMeasuring());
}

TEST_F(SampleRunTest, ARecalibrationStandardWithoutConcentrationEndsTheRun)
{
    Rows({"S1"});
    vm.ReCurveOn = 1;
    vm.ReStdInterval = QVariant::fromValue<int16_t>(0);
    vm.ReStdPoint = 1;
    f().MSFlexGrid1[1]->setTextMatrix(2, StdCol::Conc(0), QString());
    PromptScript s;
    s.ExpectForm(QStringLiteral("TestSample"), Choose(0));
    s.ExpectMsgBox(QStringLiteral("请输入该标准点的浓度！"), kNoTitle, vbOKOnly, vbOK);
    f().MeasureSamples();
    s.Verify();
    EXPECT_EQ(vm.AbortFlag, vbTrue);
    EXPECT_EQ(Positions(), QList<int>());
    EXPECT_FALSE(IsMeasuring());
}

// The full automatic run's mark skips the question once; a run that ends
// at its furnace question clears it too, so the next run asks again.
TEST_F(SampleRunTest, TheFullAutomaticMarkHoldsForOneRunHoweverItEnds)
{
    Rows({"S1"});
    vm.FurnaceLit = 0;
    f().FullAutoSampleRun = vbTrue;
    PromptScript s;
    s.ExpectMsgBox(kFurnace, kAsk, vbOKCancel | vbCritical, vbCancel);
    f().MeasureSamples();
    EXPECT_EQ(f().FullAutoPending, 0);
    EXPECT_EQ(vm.RunCancelled, vbTrue);

    vm.FurnaceLit = vbTrue;
    s.ExpectForm(QStringLiteral("TestSample"), [](QDialog& d) { static_cast<TestSample&>(d).Command2->click(); });
    f().MeasureSamples();
    s.Verify();

    f().FullAutoSampleRun = vbTrue;
    QueueA({30});
    f().MeasureSamples();
    s.Verify();   // no question
    EXPECT_EQ(Positions(), QList<int>({1}));
    EXPECT_EQ(f().FullAutoPending, 0);
    EXPECT_EQ(vm.TestSampleMode, 1);
}

TEST_F(SampleRunTest, AFileThatCannotBeWrittenEndsTheRunWithOneMessage)
{
    Rows({"S1", "S2"});
    // The operator is on the sample page when the file is damaged.
    f().SSTab1->setTab(1);
    f().SSTab2->setTab(2);
    {
        QFile damaged(file);
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
        damaged.write("no sample file");
    }
    PromptScript s;
    s.ExpectForm(QStringLiteral("TestSample"), Choose(0));
    s.ExpectMsgBox(QStringLiteral("数据文件已损坏或不是本软件的数据文件，无法读取，操作没有完成：\n") +
                       QDir::toNativeSeparators(file),
                   QStringLiteral("操作提示"), vbOKOnly | vbExclamation, vbOK);
    f().MeasureSamples();
    s.Verify();
    EXPECT_EQ(Positions(), QList<int>());
    EXPECT_EQ(vm.AbortFlag, vbTrue);
    EXPECT_FALSE(IsMeasuring());
}

// Type 9 washes by its own command, not in the quality check; its pump B
// keeps its speed; "自动稀释，不提示" takes the new result unasked.
TEST_F(SampleRunTest, OverTheRangeOnAModelWithItsOwnWashingCommand)
{
    Rows({"S1"}, 9);
    vm.StdMaxIF[0] = 100;
    vm.QcEnabled[1] = 1;
    vm.QcLimit[1] = 1;
    vm.QcAction[1] = 2;
    vm.AutoDiluteRunning = vbTrue;
    vm.DilutionFactor = 4;
    QueueA({300, 80});
    PromptScript s;
    s.ExpectForm(QStringLiteral("TestSample"), Choose(0));
    f().MeasureSamples();
    s.Verify();
    EXPECT_EQ(Positions(), QList<int>({1, 1}));
    EXPECT_EQ(Speeds(), QList<QList<int>>({{90, 50}, {22, 50}}));
    EXPECT_EQ(Cell(5, 1, 1), "");
    EXPECT_EQ(Sample(1, 0), "* 1");
    EXPECT_EQ(Sample(1, SampleCol::Intensity(0)), "80.000");
    EXPECT_EQ(Sample(1, SampleCol::Conc(0)), "32.000000");
    EXPECT_FLOAT_EQ(vm.AutoXSrate[0], 4.0f);
    EXPECT_FALSE(IsMeasuring());
}

// "急停" in the diluted re-measurement: no new result, so the row keeps
// its rate; the pump speeds are back and the run ends.
TEST_F(SampleRunTest, AnAbortedReMeasurementKeepsTheRowsRate)
{
    Rows({"S1", "S2"});
    vm.SampleCy[0] = 0.5f;
    vm.SampleVolume[0] = 25;
    vm.StdMaxIF[0] = 100;
    vm.QcEnabled[1] = 1;
    vm.QcLimit[1] = 1;
    vm.DilutionFactor = 4;
    vm.AutoDiluteRunning = vbTrue;   // an earlier overwrite was accepted
    vm.BlankLimit[0] = 100000;
    f().Label40[0]->setText(QStringLiteral("0.000"));
    QueueA({300, 0, 0, 0, 0});
    QTimer press;
    press.setInterval(1);
    const int before = stream().Started();
    QObject::connect(&press, &QTimer::timeout, [&] {
        if (stream().Started() >= before + 6) {   // the reading, two passes, two blanks, then this one
            press.stop();
            EmergencyStopPressed();
        }
    });
    press.start();
    PromptScript s;
    s.ExpectForm(QStringLiteral("TestSample"), Choose(0));
    f().MeasureSamples();
    s.Verify();
    EXPECT_EQ(Positions().size(), 6);
    EXPECT_FLOAT_EQ(vm.AutoXSrate[0], 1.0f);
    EXPECT_EQ(Sample(1, SampleCol::Factor), "0.5000/25.0000");
    EXPECT_FLOAT_EQ(Stored(QStringLiteral("SamplePara"), 1, QStringLiteral("AutoXSrate")).toFloat(), 1.0f);
    EXPECT_EQ(Sample(1, SampleCol::Intensity(0)), "300.000");
    EXPECT_EQ(vm.StepSpeed[0][0], 90);
    EXPECT_EQ(vm.StepSpeed[1][0], 50);
    EXPECT_FALSE(IsMeasuring());
}

// A re-dilution factor below 1 cannot slow the pumps: the row stays as
// measured, not washed and not measured again.
TEST_F(SampleRunTest, AFactorBelowOneLeavesTheRowAsMeasured)
{
    Rows({"S1"});
    vm.StdMaxIF[0] = 100;
    vm.QcEnabled[1] = 1;
    vm.QcLimit[1] = 1;
    vm.DilutionFactor = 0;
    QueueA({300});
    PromptScript s;
    s.ExpectForm(QStringLiteral("TestSample"), Choose(0));
    f().MeasureSamples();
    s.Verify();
    EXPECT_EQ(Positions(), QList<int>({1}));
    EXPECT_FLOAT_EQ(vm.AutoXSrate[0], 1.0f);
    EXPECT_EQ(Sample(1, SampleCol::Intensity(0)), "300.000");
    EXPECT_FALSE(IsMeasuring());
}

// Esc is the question's "取消".
TEST_F(SampleRunTest, EscapeInTheQuestionCancels)
{
    Rows({"S1"});
    PromptScript s;
    s.ExpectForm(QStringLiteral("TestSample"), [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); });
    f().MeasureSamples();
    s.Verify();
    EXPECT_EQ(vm.TestSampleMode, 2);
    EXPECT_EQ(engine().LogSize(), 0u);
}
