// A new sample blank for measured samples: the blank chosen for one
// selected sample, and a sample blank measured again against the
// simulated instrument and given to the samples that used it.
#include "SampleRunFixture.h"
#include "ui/results/UnBlankSelect.h"

namespace {

// Title expected on each prompt shown after a blank is read again.
const QString kAsk = QStringLiteral("提示");
// Question asked once per channel after a re-measured blank: OK gives that channel the new mean
// and recomputes the samples, Cancel leaves the channel as it was.
const QString kUse = QStringLiteral("是否用重测后强度值作为样品空白值，且如果已有扣除该样品空白的样品，是否样品结果重新计算？");

// Sample rows with sample blanks in grid 6, for the commands that pick a blank for a sample or
// read a blank again.
class BlankChoiceTest : public SampleRowsTest {
protected:
    // A measured sample row: blank and intensity of channel ch as shown.
    void Measured(int r, int ch, const char* blank, const char* intensity)
    {
        // Intensity is shown net of the blank, so a new blank B turns a shown pair (blank b,
        // intensity i) into intensity i + b − B.
        FlexGrid* g = f().MSFlexGrid1[0];
        g->setTextMatrix(r, SampleCol::Blank(ch), QString::fromUtf8(blank));
        g->setTextMatrix(r, SampleCol::Intensity(ch), QString::fromUtf8(intensity));
        // The concentration is a placeholder; the tests only check it after it has been
        // recomputed.
        g->setTextMatrix(r, SampleCol::Conc(ch), QStringLiteral("1.000000"));
        // Raised, never lowered, so the row counts as measured however the rows are filled.
        if (vm.GridCount[0] < r) vm.GridCount[0] = int16_t(r);
    }
    // Blank row k (1..10) named `name` with its shown values per channel.
    void Blank(int k, const char* name, std::initializer_list<float> values)
    {
        // Slot k − 1 of the shared state is row k of grid 6.
        vm.BlankID[k - 1] = QString::fromUtf8(name);
        FlexGrid* g = f().MSFlexGrid1[6];
        g->setTextMatrix(k, 1, vm.BlankID[k - 1]);
        // Column 2 is the blank's sampler position, which is why a re-measurement starts sampling
        // at 40.
        g->setTextMatrix(k, 2, QStringLiteral("40"));
        int ch = 0;
        // Values fill channels from column 3 in order: one value sets channel A only, two set A
        // and B.
        for (float v : values) {
            vm.BlankIF[ch][k - 1] = v;
            g->setTextMatrix(k, 3 + ch, Format(v, QStringLiteral("0.000")));
            ++ch;
        }
    }
    void NoBlanks()
    {
        // Clears all ten blank names and values of every channel, so only the blanks a test names
        // exist.
        for (QString& id : vm.BlankID) id.clear();
        for (auto& ch : vm.BlankIF)
            for (float& v : ch) v = 0;
    }
    QString Blank6(int r, int c) { return Cell(6, r, c); }
};

// Form handler that ticks the blank's box and confirms, so the blank in that box is applied to the
// selected rows.
std::function<void(QDialog&)> Pick(int box)
{
    return [box](QDialog& d) {
        auto& u = static_cast<UnBlankSelect&>(d);
        u.Check1[box]->setValue(1);
        u.Command1->click();
    };
}

} // namespace

TEST_F(BlankChoiceTest, TheChosenBlankRecomputesTheSelectedSample)
{
    Rows({"S1"});
    NoBlanks();
    Blank(1, "B6", {6});
    Blank(2, "B100", {100});
    Measured(1, 0, "4.000", "90.000");
    FlexGrid* g = f().MSFlexGrid1[0];
    g->setRow(1);
    PromptScript s;
    // The script expects no form, so this call must show none while no row is marked.
    f().unBlankOne_Click();   // not selected: nothing
    EXPECT_EQ(Sample(1, SampleCol::Intensity(0)), "90.000");

    f().MarkSampleRow(1, true);
    // Command2 closes the form without a choice, so the shown blank stays 4.000.
    s.ExpectForm(QStringLiteral("UnBlankSelect"), [](QDialog& d) { static_cast<UnBlankSelect&>(d).Command2->click(); });
    f().unBlankOne_Click();
    EXPECT_EQ(Sample(1, SampleCol::Blank(0)), "4.000");

    s.ExpectForm(QStringLiteral("UnBlankSelect"), Pick(0));
    f().unBlankOne->trigger();   // "选择样品空白…" of the sample grid's menu
    // B6 replaces 4: 90 + 4 − 6 = 88, and 88 / 10 gives 8.8 on the fixture's slope-10 line.
    EXPECT_EQ(Sample(1, SampleCol::Blank(0)), "6.000");
    EXPECT_EQ(Sample(1, SampleCol::Intensity(0)), "88.000");
    EXPECT_EQ(Sample(1, SampleCol::Conc(0)), "8.800000");
    EXPECT_EQ(g->ForeColorAt(1, SampleCol::Intensity(0)), 0xC0);
    EXPECT_FLOAT_EQ(vm.SampleBlankIF[0], 6.0f);
    // The new blank and intensity are written to the sample file as well as the grid.
    EXPECT_FLOAT_EQ(Stored(QStringLiteral("SamplesMeasure"), 1, QStringLiteral("ablank")).toFloat(), 6.0f);
    EXPECT_FLOAT_EQ(Stored(QStringLiteral("SamplesMeasure"), 1, QStringLiteral("aIF")).toFloat(), 88.0f);

    s.ExpectForm(QStringLiteral("UnBlankSelect"), Pick(1));
    // B100 is larger than the raw 94, so intensity and concentration show zero rather than a
    // negative value.
    f().unBlankOne_Click();
    s.Verify();
    EXPECT_EQ(Sample(1, SampleCol::Intensity(0)), "0.000");
    EXPECT_EQ(Sample(1, SampleCol::Conc(0)), "0.000000");
    EXPECT_FLOAT_EQ(Stored(QStringLiteral("SamplesMeasure"), 1, QStringLiteral("aConc")).toFloat(), 0.0f);
    // Choosing a blank recomputes from stored values and sends nothing to the instrument.
    EXPECT_EQ(engine().LogSize(), 0u);
}

// Blank B1 read twice (A 10 and 14, B 20 and 30); channel A's mean is
// taken, channel B's is not. Only the samples that used B1 change.
TEST_F(BlankChoiceTest, ARemeasuredBlankIsGivenPerChannelToTheSamplesThatUsedIt)
{
    Rows({"S1", "S2"});
    CommitWorkingLamps(2);
    NoBlanks();
    Blank(1, "B1", {4, 7});
    vm.BlankRepeat = 2;
    // Grid 6 row 1, blank B1, is the one read again.
    vm.GridRow[6] = 1;
    vm.SampleBlankIF[0] = 4;
    vm.SampleBlankIF[1] = 7;
    Measured(1, 0, "4.000", "90.000");
    Measured(1, 1, "7.000", "33.000");
    Measured(2, 0, "5.000", "50.000");
    // Two readings per channel, as BlankRepeat is 2: A's mean is (10 + 14) / 2 = 12, B's would be
    // 25.
    QueueAreas({{10, 20}, {14, 30}});
    StripWatch strip(f().Label8[0]);
    PromptScript s;
    // The first prompt is for channel A and is accepted; the second, for channel B, is refused.
    s.ExpectMsgBox(kUse, kAsk, vbOKCancel | vbExclamation, vbOK);
    s.ExpectMsgBox(kUse, kAsk, vbOKCancel | vbExclamation, vbCancel);
    f().unblkReTest->trigger();   // "重测样品空白" of the blank grid's menu
    s.Verify();
    EXPECT_EQ(strip.seen.indexOf("B1.Re1"), 0);
    EXPECT_GT(strip.seen.indexOf("B1.Re2"), 0);
    // Both readings sample at B1's position 40.
    EXPECT_EQ(Positions(), QList<int>({40, 40}));
    EXPECT_EQ(Blank6(1, 3), "12.000");
    EXPECT_EQ(Blank6(1, 4), "7.000");
    EXPECT_FLOAT_EQ(vm.BlankIF[0][0], 12.0f);
    EXPECT_FLOAT_EQ(vm.BlankIF[1][0], 7.0f);
    EXPECT_FLOAT_EQ(vm.SampleBlankIF[1], 7.0f);
    EXPECT_EQ(Sample(1, SampleCol::Blank(0)), "12.000");
    // Raw 94 less the new blank 12 gives 82 and concentration 8.2; channel B keeps 33.
    EXPECT_EQ(Sample(1, SampleCol::Intensity(0)), "82.000");
    EXPECT_EQ(Sample(1, SampleCol::Conc(0)), "8.200000");
    EXPECT_EQ(Sample(1, SampleCol::Intensity(1)), "33.000");
    // Row 2 used blank 5, not B1's 4, so it is left as it was.
    EXPECT_EQ(Sample(2, SampleCol::Blank(0)), "5.000");
    EXPECT_EQ(Sample(2, SampleCol::Intensity(0)), "50.000");
    // One record for B1, with A's new mean and B's unchanged value.
    EXPECT_EQ(Records(QStringLiteral("BlankData")), 1);
    EXPECT_FLOAT_EQ(Stored(QStringLiteral("BlankData"), 1, QStringLiteral("aIF")).toFloat(), 12.0f);
    EXPECT_FLOAT_EQ(Stored(QStringLiteral("BlankData"), 1, QStringLiteral("bIF")).toFloat(), 7.0f);
    EXPECT_FLOAT_EQ(Stored(QStringLiteral("SamplesMeasure"), 1, QStringLiteral("aIF")).toFloat(), 82.0f);
    EXPECT_EQ(f().StatusBar1->PanelText(8), "正在进行样品空白测量");
    EXPECT_EQ(f().SSTab2->Tab(), 0);
    EXPECT_FALSE(IsMeasuring());
}

// A parallel blank: the new mean of all parallel blanks for every sample.
TEST_F(BlankChoiceTest, ARemeasuredParallelBlankGivesEverySampleTheNewMean)
{
    Rows({"S1", "S2", "S3", "S4"});
    NoBlanks();
    // Both names start with 平行, and the mean of all such blanks is given to every measured sample.
    Blank(1, "平行1", {10});
    Blank(2, "平行2", {20});
    vm.BlankRepeat = 1;
    vm.GridRow[6] = 1;
    Measured(1, 0, "15.000", "50.000");
    Measured(2, 0, "3.000", "10.000");
    Measured(4, 0, "3.000", "10.000");   // row 3 was never measured
    // One reading, as BlankRepeat is 1: row 1 becomes 30, and the new mean is (30 + 20) / 2 = 25.
    QueueA({30});
    PromptScript s;
    s.ExpectMsgBox(kUse, kAsk, vbOKCancel | vbExclamation, vbOK);
    f().unblkReTest_Click();
    s.Verify();
    EXPECT_FLOAT_EQ(vm.SampleBlankIF[0], 25.0f);
    EXPECT_EQ(f().Label34[4]->text(), "25.000");
    // Row 1: 50 + 15 − 25 = 40. Row 2: 10 + 3 − 25 is below zero and shows 0.000.
    EXPECT_EQ(Sample(1, SampleCol::Intensity(0)), "40.000");
    EXPECT_EQ(Sample(2, SampleCol::Intensity(0)), "0.000");
    EXPECT_EQ(Sample(2, SampleCol::Conc(0)), "0.000000");
    EXPECT_FLOAT_EQ(Stored(QStringLiteral("BlankData"), 1, QStringLiteral("aIF")).toFloat(), 30.0f);
    EXPECT_EQ(Sample(3, SampleCol::Blank(0)), "");
    EXPECT_EQ(Sample(3, SampleCol::Conc(0)), "");
    // Only rows 1, 2 and 4 were measured, so three records are stored.
    EXPECT_EQ(Records(QStringLiteral("SamplesMeasure")), 3);
}

// "停止" during the second reading: that reading is the blank, nothing is
// asked, recomputed or stored, and the lock is free.
TEST_F(BlankChoiceTest, StopInTheSecondReadingKeepsThatReadingAndStoresNothing)
{
    Rows({"S1"});
    NoBlanks();
    Blank(1, "B1", {4});
    vm.BlankRepeat = 2;
    vm.GridRow[6] = 1;
    Measured(1, 0, "4.000", "90.000");
    QueueA({10, 14});
    // Sets the flag as the second reading starts, so that reading completes and becomes the blank
    // value.
    StripWatch strip(f().Label8[0], [](const QString& t) {
        if (t == "B1.Re2") vm.StopAfterPoint = vbTrue;
    });
    PromptScript s;
    f().unblkReTest_Click();
    s.Verify();
    EXPECT_EQ(Positions().size(), 2);
    // The last reading, 14, is kept; the mean 12 is never taken.
    EXPECT_FLOAT_EQ(vm.BlankIF[0][0], 14.0f);
    EXPECT_EQ(Records(QStringLiteral("BlankData")), 0);
    EXPECT_EQ(Sample(1, SampleCol::Intensity(0)), "90.000");
    EXPECT_FALSE(IsMeasuring());
}

TEST_F(BlankChoiceTest, ARowWithoutBlankOrBeyondTheTenMeasuresNothing)
{
    Rows({"S1"});
    NoBlanks();
    Blank(1, "B1", {4});
    PromptScript s;
    // Row 2 has no blank name, 11 lies past the ten blank rows and 0 is the header row.
    for (int k : {2, 11, 0}) {
        vm.GridRow[6] = int16_t(k);
        f().unblkReTest_Click();
    }
    s.Verify();
    EXPECT_EQ(engine().LogSize(), 0u);
    EXPECT_EQ(f().StatusBar1->PanelText(8), "");
}
