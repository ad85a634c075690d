// The analysis-menu items and the blank buttons that start runs, against the
// simulated instrument. With the furnace out every run first asks; Cancel
// shows that the run was started and measures nothing.
#include "RunFixture.h"

#include <QAction>
#include <QPushButton>

namespace {

const QString kFurnace = QStringLiteral("石英炉尚未点火,要继续测量吗?");
const QString kAsk = QStringLiteral("提示");

class RunCommandTest : public RunTest {
protected:
    void FurnaceOut()
    {
        Online();
        CommitWorkingLamps(1);
        SetLinkState(0);
        vm.FurnaceLit = 0;
        vm.GridCount[6] = 0;
        for (QString& id : vm.BlankID) id.clear();
    }
    // Runs one command and answers the furnace question with Cancel.
    void Refused(const std::function<void()>& command)
    {
        PromptScript s;
        s.ExpectMsgBox(kFurnace, kAsk, vbOKCancel | vbCritical, vbCancel);
        command();
        s.Verify();
        EXPECT_EQ(vm.RunCancelled, vbTrue);
        EXPECT_EQ(engine().LogSize(), 0u);
    }
    void BlankRow(const QString& name)
    {
        vm.BlankID[0] = name;
        f().MSFlexGrid1[6]->setTextMatrix(1, 1, name);
    }
};

TEST_F(RunCommandTest, StandardBlankFromTheMenuAfterTheSampleBlankEmptiesTheBlankGrid)
{
    FurnaceOut();
    BlankRow(QStringLiteral("river blank"));
    Refused([this] { f().menuUnBlank->trigger(); });
    EXPECT_TRUE(f().Option2[1]->Value());
    EXPECT_EQ(f().SSTab2->Tab(), 0);
    EXPECT_EQ(Cell(6, 1, 1), "river blank");

    Refused([this] { f().menuStdBlank->trigger(); });
    EXPECT_TRUE(f().Option2[0]->Value());
    EXPECT_EQ(Cell(6, 1, 1), "");
    EXPECT_EQ(vm.BlankID[0], "");

    // Only the change of kind empties it: a second standard blank keeps the grid.
    BlankRow(QStringLiteral("river blank"));
    Refused([this] { f().menuStdBlank->trigger(); });
    EXPECT_EQ(Cell(6, 1, 1), "river blank");
}

TEST_F(RunCommandTest, BlankButtonsStartTheirRuns)
{
    FurnaceOut();
    BlankRow(QStringLiteral("river blank"));
    f().SSTab2->setTab(2);
    Refused([this] { f().Command4->click(); });   // the sample blank: its page first
    EXPECT_EQ(f().SSTab1->Tab(), 1);
    EXPECT_EQ(f().SSTab2->Tab(), 0);
    Refused([this] { f().Command3->click(); });   // the standard blank
    EXPECT_EQ(Cell(6, 1, 1), "river blank");      // the buttons choose no blank kind
}

} // namespace
