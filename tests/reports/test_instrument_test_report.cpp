// The instrument test report: paging by 25 rows, the two forms' column
// places, and drift and noise on the last page only, clear of each other
// and of the page number.
#include "ReportFixture.h"

#include "reports/print/PrintReports.h"

#include <set>

namespace {

class TestReportTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        if (IsSkipped())
            return;
        for (int c = 0; c < 4; ++c) {
            for (int t = 0; t < 500; ++t) {
                vm.TestIF[c][t] = 100.0f * (c + 1) + t;
                vm.TestRSD[c][t] = 0.5f + c;
            }
            vm.DriftPct[c] = 1.25f + c;
            vm.NoisePct[c] = 0.5f + c;
        }
    }

    void Use(std::initializer_list<int> channels)
    {
        for (int c = 0; c < 4; ++c)
            vm.ChannelOn[c] = vbFalse;
        for (int c : channels)
            vm.ChannelOn[c] = vbTrue;
    }

    // Drift and noise texts ("道漂移：" / "道噪声：") of a page.
    std::vector<CanvasOp> DriftNoise(int page) const
    {
        std::vector<CanvasOp> out;
        for (const CanvasOp& op : TextsOn(page))
            if (op.text.contains(QStringLiteral("道漂移：")) || op.text.contains(QStringLiteral("道噪声：")))
                out.push_back(op);
        return out;
    }

    static bool Overlap(const CanvasOp& a, const CanvasOp& b)
    {
        return a.x1 < b.x2 && b.x1 < a.x2 && a.y1 < b.y2 && b.y1 < a.y2;
    }

    int Pages() const
    {
        int n = 0;
        for (const CanvasOp& op : rec->Ops())
            n = std::max(n, op.page);
        return n;
    }
};

// GridCount[4] sets the row count, and the cases pin 25 rows to a page: 0 rows still give one
// page, 25 fit on one, and 26 spill one row onto a second page.
TEST_F(TestReportTest, RowsPageByTwentyFive)
{
    Use({0, 1});
    struct Case {
        int rows, pages;
    };
    for (const Case& k : {Case{0, 1}, Case{25, 1}, Case{26, 2}, Case{50, 2}}) {
        vm.GridCount[4] = int16_t(k.rows);
        // A fresh recorder for each case means Pages() and EndDocCount() count only this print,
        // not the earlier cases.
        NewRecorder();
        PrintTestReport();
        ASSERT_EQ(Pages(), k.pages) << k.rows;
        EXPECT_EQ(rec->EndDocCount(), 1);
        for (int p = 1; p <= k.pages; ++p) {
            // Each page prints its own page number at (160, 270). That is the spot the drift and
            // noise lines must keep clear of.
            const CanvasOp* num = Find(QStringLiteral("第 %1页").arg(p), p);
            ASSERT_NE(num, nullptr);
            EXPECT_EQ(num->x1, 160);
            EXPECT_EQ(num->y1, 270);
            EXPECT_NE(Find(QStringLiteral("Vyrwork原子荧光光度计测试报告"), p), nullptr);
            // Drift and noise of both channels, on the last page only.
            EXPECT_EQ(DriftNoise(p).size(), p == k.pages ? 4u : 0u) << k.rows << " p" << p;
        }
    }
    // 50 rows: page 2 holds Test26 to Test50.
    QStringList labels = Column(30, 2, 65);
    EXPECT_EQ(labels.first(), QStringLiteral("Test26"));
    EXPECT_EQ(labels.last(), QStringLiteral("Test50"));
    EXPECT_EQ(labels.size(), 25);
    // With 25 rows starting at y 65 and 8 units between rows, the last row lands at 65 + 24 * 8 =
    // 257.
    EXPECT_EQ(ColumnY(30, 2, 65).back(), 257);

    vm.GridCount[4] = 26;
    NewRecorder();
    PrintTestReport();
    const CanvasOp* t26 = Find(QStringLiteral("Test26"), 2);
    ASSERT_NE(t26, nullptr);
    EXPECT_EQ(t26->x1, 30);
    EXPECT_EQ(t26->y1, 65);
    // Row Test26 reads index 25 of channel A. SetUp makes that 100 * 1 + 25 = 125, and its RSD 0.5
    // + 0 prints as 0.50.
    EXPECT_EQ(Column(68, 2, 65), (QStringList{"125.000"}));
    EXPECT_EQ(Column(100, 2, 65), (QStringList{"0.50"}));
}

// InstrID picks the form. In each case, heads48 and heads57 are the x places of the two heading
// rows, and values are the x places of the first data row.
TEST_F(TestReportTest, ColumnPlacesOfBothForms)
{
    // One row is enough, since only the y 65 line of values is checked.
    vm.GridCount[4] = 1;
    const struct {
        int type;
        std::initializer_list<int> on;
        std::vector<double> heads48, heads57, values;
    } cases[] = {
        {3, {0, 1, 2, 3}, {68, 98, 128, 158}, {68, 85, 98, 115, 128, 145, 158, 175},
         {68, 85, 98, 115, 128, 145, 158, 175}},
        {3, {0}, {68}, {68, 130}, {68, 130}},
        {18, {0, 1, 2, 3}, {48, 80.5, 113, 145.5},
         {48, 66.25, 80.5, 98.75, 113, 131.25, 145.5, 163.75}, {52, 70, 82, 100, 112, 130, 142, 160}},
        {17, {0, 2}, {48, 113}, {48, 82.5, 113, 147.5}, {52, 85, 112, 145}},
    };
    for (const auto& k : cases) {
        vm.InstrID = uint8_t(k.type);
        Use(k.on);
        NewRecorder();
        PrintTestReport();
        std::vector<double> h48, h57, v65;
        for (const CanvasOp& op : TextsOn(1)) {
            // Texts left of x 45 are skipped, which drops the row label at x 30 so that only
            // channel columns are collected.
            if (op.x1 < 45)
                continue;
            if (op.y1 == 48)
                h48.push_back(op.x1);
            if (op.y1 == 57)
                h57.push_back(op.x1);
            if (op.y1 == 65)
                v65.push_back(op.x1);
        }
        EXPECT_EQ(h48, k.heads48) << k.type;
        EXPECT_EQ(h57, k.heads57) << k.type;
        EXPECT_EQ(v65, k.values) << k.type;
        // Types 17 and 18 are the ruled forms. Every line they draw must be horizontal, and the
        // lines sit only at y 35, 45 and 55.
        if (k.type == 17 || k.type == 18) {
            std::set<double> ys;
            for (const CanvasOp& op : rec->Ops())
                if (op.kind == CanvasOp::Line) {
                    EXPECT_EQ(op.y1, op.y2);
                    ys.insert(op.y1);
                }
            EXPECT_EQ(ys, (std::set<double>{35, 45, 55}));
        }
    }
    // Unruled: drift and noise at 40 + 40k on y 260 and 265.
    const CanvasOp* c = Find(QStringLiteral("C道漂移：3.250"));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->x1, 80);
    EXPECT_EQ(c->y1, 260);
    EXPECT_EQ(Find(QStringLiteral("A道噪声：0.500"))->y1, 265);
}

TEST_F(TestReportTest, RuledDriftAndNoiseStayClearOfEachOther)
{
    Use({0, 1, 2, 3});
    // Thirty rows put the drift and noise block on page 2, the last page.
    vm.GridCount[4] = 30;
    PrintTestReport();
    std::vector<CanvasOp> lines = DriftNoise(2);
    // Four channels, each with a drift line and a noise line, give 8 texts. They are ordered A
    // drift, A noise and so on through D noise.
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0].text, QStringLiteral("A道漂移：1.250"));
    EXPECT_EQ(lines[0].x1, 40);
    EXPECT_EQ(lines[0].y1, 270);
    EXPECT_EQ(lines[1].text, QStringLiteral("A道噪声：0.500"));
    EXPECT_EQ(lines[1].y1, 278);
    EXPECT_EQ(lines[7].text, QStringLiteral("D道噪声：3.500"));
    const CanvasOp* num = Find(QStringLiteral("第 2页"), 2);
    ASSERT_NE(num, nullptr);
    for (size_t i = 0; i < lines.size(); ++i) {
        // Drift and noise sit on y 270, the same line as the page number. That is why each text is
        // checked against the page number's box as well as against every other drift or noise
        // text.
        EXPECT_TRUE(lines[i].y1 == 270 || lines[i].y1 == 278);
        EXPECT_LE(lines[i].x2, 200) << lines[i].text.toStdString();
        EXPECT_FALSE(Overlap(lines[i], *num)) << lines[i].text.toStdString();
        for (size_t j = i + 1; j < lines.size(); ++j)
            EXPECT_FALSE(Overlap(lines[i], lines[j]))
                << lines[i].text.toStdString() << " / " << lines[j].text.toStdString();
    }
}

TEST_F(TestReportTest, NoChannelInUsePrintsOnlyTheRowLabels)
{
    // An empty list switches every channel off.
    Use({});
    vm.GridCount[4] = 2;
    PrintTestReport();
    EXPECT_EQ(Column(30, 1, 65), (QStringList{"Test1", "Test2"}));
    EXPECT_TRUE(DriftNoise(1).empty());
    for (const CanvasOp& op : TextsOn(1))
        EXPECT_FALSE(op.y1 == 65 && op.x1 > 30) << op.text.toStdString();
    EXPECT_EQ(rec->EndDocCount(), 1);
}

} // namespace
