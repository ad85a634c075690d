// The step strip names the solution of each reading as the instrument takes
// it: a standard's label with its replicate, a sample blank's name with its
// repeat, a washing pass with its number.
#include "RunFixture.h"

#include <QTimer>

namespace {

// Every text starting with `prefix` that the strip shows during a run, in
// order, each once (the strip is emptied and set again between the
// sampling steps).
class StripWatch {
public:
    explicit StripWatch(const QString& prefix = QStringLiteral("自动进样: "))
    {
        QObject::connect(&timer_, &QTimer::timeout, [this, prefix] {
            const QString t = frmMain::Get().Label8[0]->text();
            if (t.startsWith(prefix) && (seen.isEmpty() || seen.last() != t)) seen << t;
        });
        timer_.start(0);
    }
    QStringList seen;

private:
    QTimer timer_;
};

class StripTest : public RunTest {
protected:
    void Blanks(const QStringList& names, int repeats)
    {
        Online();
        CommitWorkingLamps(1);
        vm.AutoSampling = vbTrue;
        vm.BlankRepeat = int16_t(repeats);
        vm.GridCount[6] = 0;
        for (QString& id : vm.BlankID) id.clear();
        for (int i = 0; i < names.size(); ++i) vm.BlankID[i] = names[i];
    }
};

} // namespace

TEST_F(StripTest, StandardReplicatesAreNumbered)
{
    struct Case {
        int repeats;
        QStringList strip;
    };
    const Case cases[] = {
        {3, {"自动进样: Std1重复1", "自动进样: Std1重复2", "自动进样: Std1重复3", "自动进样: Std2重复1",
             "自动进样: Std2重复2", "自动进样: Std2重复3"}},
        {1, {"自动进样: Std1", "自动进样: Std2"}},
    };
    for (const Case& c : cases) {
        Online();
        CommitWorkingLamps(1);
        vm.AutoSampling = vbTrue;
        vm.AutoBlankOn = 0;
        vm.AutoCurveOn = 0;
        vm.StdCheckOn = 0;
        vm.StdRepeatCount = int16_t(c.repeats);
        vm.GridCount[1] = 0;
        vm.GridRow[1] = 1;
        for (int k = 0; k < 10; ++k) vm.StdMeasured[k] = 0;
        for (int k = 0; k < 36; ++k) f().Check2[k]->setValue(0);
        for (int k = 0; k < 2; ++k) {
            vm.StdConc[0][k] = float(k + 1);
            f().MSFlexGrid1[1]->setTextMatrix(k + 1, 0, QStringLiteral("Std%1").arg(k + 1));
            f().MSFlexGrid1[1]->setTextMatrix(k + 1, 2, QString::number(k + 1));
            f().Check2[k]->setValue(1);
        }
        QueueAreas({{100, 0}, {110, 0}, {120, 0}, {200, 0}, {220, 0}, {240, 0}});
        PromptScript s;
        StripWatch strip;
        f().MeasureStdCurve();
        s.Verify();
        EXPECT_EQ(strip.seen, c.strip) << c.repeats;
        EXPECT_EQ(f().Label8[0]->text(), "") << "the strip is emptied after the run";
        EXPECT_EQ(Cell(1, 1, f().MSFlexGrid1[1]->Cols() - 1), QString::number(c.repeats));
        EXPECT_EQ(Cell(1, 2, 3), c.repeats == 3 ? "220.000" : "110.000");
    }
}

TEST_F(StripTest, SampleBlankRepeatsFollowTheNames)
{
    struct Case {
        int repeats;
        QStringList strip;
    };
    const Case cases[] = {
        {2, {"自动进样: 平行1Re1", "自动进样: 平行1Re2", "自动进样: XRe1", "自动进样: XRe2", "自动进样: 平行2Re1",
             "自动进样: 平行2Re2"}},
        {1, {"自动进样: 平行1", "自动进样: X", "自动进样: 平行2"}},
    };
    for (const Case& c : cases) {
        Blanks({QStringLiteral("平行1"), QStringLiteral("X"), QStringLiteral("平行2")}, c.repeats);
        PromptScript s;
        StripWatch strip;
        f().MeasureSampleBlank();
        s.Verify();
        EXPECT_EQ(strip.seen, c.strip) << c.repeats;
        EXPECT_EQ(vm.GridCount[6], 4);
    }
}

TEST_F(StripTest, TheInstrumentsOwnWashingCountsItsPasses)
{
    Online(11);
    CommitWorkingLamps(1);
    for (QLabel* l : f().Label40) l->setText(QStringLiteral("0.000"));
    engine().SetWashMs(400);
    PromptScript s;
    // The blank after the washing is far from the 0 shown before it.
    s.ExpectMsgBox(QString::fromUtf8("在正常清洗流程后，没有达到清洗合格标准，是否继续下面的操作？"),
                   QStringLiteral("提示"), vbOKCancel | vbExclamation, vbOK);
    StripWatch strip(QStringLiteral("正在清洗"));
    f().RunWashing(0);
    s.Verify();
    EXPECT_EQ(strip.seen, QStringList({QStringLiteral("正在清洗  第1次"), QStringLiteral("正在清洗  第2次")}));
}
