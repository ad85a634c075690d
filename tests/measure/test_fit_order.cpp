// The fit-order dialog: its lists, confirming (refit and redraw, no file
// written) and cancelling.
#include "MeasureFixture.h"
#include "measure/Calibration.h"
#include "measure/CurveDisplay.h"
#include "measure/StdNhset.h"
#include "platform/Canvas.h"
#include "platform/Files.h"
#include "platform/VbControls.h"
#include "storage/SampleFile.h"
#include "support/PromptScript.h"

#include <QFile>
#include <QPushButton>

// Fixture with channel A's standards on the parabola 2c² + 10c and channel B's on 50c. Each
// channel gets its own fit order, and a copy of the sample template becomes the current file so a
// test can compare its bytes.
class FitOrderTest : public MeasureTest {
protected:
    void SetUp() override
    {
        MeasureTest::SetUp();
        if (IsSkipped()) return;
        // Channel A on a parabola: intensity = 2 c^2 + 10 c.
        const float conc[4] = {1, 2, 3, 4};
        for (int k = 0; k < 4; ++k) {
            // For c = 1 to 4, A reads 12, 28, 48 and 72 and B reads 50, 100, 150 and 200.
            Std(0, k, conc[k], 2 * conc[k] * conc[k] + 10 * conc[k]);
            Std(1, k, conc[k], 50 * conc[k]);
        }
        vm.GridCount[1] = 4;
        // The channel's CurveType is the list index shown in its combo: 0 is the first-order fit,
        // 1 the second-order fit, and 2 has no list entry.
        vm.CurveType[0] = 0;
        vm.CurveType[1] = 1;
        vm.CurveType[2] = 2;
        vm.CurveType[3] = 0;
        ShowCurveResults();
        file = folder->File(QStringLiteral("Sample/fit.sam"));
        ASSERT_TRUE(CopyFileOver(SampleTemplatePath(), file));
        vm.SampleFilePath = file;
    }
    // Reads the whole copied file, so a confirmed dialog can be shown to leave it byte for byte
    // unchanged.
    QByteArray FileBytes() const
    {
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
    QString file;
};

TEST_F(FitOrderTest, ListsShowTheOrdersAndOnlyChannelsInUseCanChange)
{
    PromptScript script;
    script.ExpectForm(QStringLiteral("StdNhset"), [](QDialog& d) {
        auto& dlg = static_cast<StdNhset&>(d);
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("曲线拟合次数设定"));
        EXPECT_EQ(dlg.Combo1[0]->ListCount(), 2);
        EXPECT_EQ(dlg.Combo1[0]->List(0), QStringLiteral("一次拟合"));
        EXPECT_EQ(dlg.Combo1[0]->List(1), QStringLiteral("二次拟合"));
        EXPECT_EQ(dlg.Combo1[0]->ListIndex(), 0);
        EXPECT_EQ(dlg.Combo1[1]->ListIndex(), 1);
        EXPECT_EQ(dlg.Combo1[2]->ListIndex(), -1);   // cubic has no entry
        EXPECT_FALSE(dlg.Combo1[0]->isEditable());
        EXPECT_TRUE(dlg.Combo1[1]->isEnabled());
        EXPECT_FALSE(dlg.Combo1[2]->isEnabled());
        EXPECT_FALSE(dlg.Combo1[3]->isEnabled());
        EXPECT_EQ(dlg.Label1[3]->text(), QStringLiteral("D道 拟合次数："));
        // Command2 closes the dialog as Cancel.
        dlg.Command2->click();
    });
    form->CmdStdNh_Click();
    script.Verify();
}

TEST_F(FitOrderTest, ConfirmStoresAllFourRefitsAndRedrawsWithoutWritingTheFile)
{
    // A straight-line fit of 12, 28, 48 and 72 has slope 20, not 2.
    EXPECT_NE(vm.CoefA[0], 2.0f);   // the straight line so far
    const QByteArray before = FileBytes();
    // Clears the picture so that drawing operations found afterwards can only come from the
    // redraw.
    form->Picture2[1]->Cls();
    PromptScript script;
    script.ExpectForm(QStringLiteral("StdNhset"), [](QDialog& d) {
        auto& dlg = static_cast<StdNhset&>(d);
        dlg.Combo1[0]->setListIndex(1);
        dlg.Combo1[1]->setListIndex(0);
        dlg.Command1->click();
    });
    form->CmdStdNh_Click();
    script.Verify();
    EXPECT_EQ(vm.CurveType[0], 1);
    EXPECT_EQ(vm.CurveType[1], 0);
    EXPECT_EQ(vm.CurveType[2], 2);   // kept: nothing was picked for it
    EXPECT_EQ(vm.CurveType[3], 0);
    // A second-order fit through exact parabola points gives back 2 and 10, and B's straight line
    // gives back 50.
    EXPECT_NEAR(vm.CoefA[0], 2.0f, 1e-4);
    EXPECT_NEAR(vm.CoefB[0], 10.0f, 1e-3);
    EXPECT_NEAR(vm.CoefA[1], 50.0f, 1e-4);
    EXPECT_FALSE(form->Picture2[1]->Ops().empty());
    EXPECT_EQ(FileBytes(), before);
}

TEST_F(FitOrderTest, CancelChangesNothing)
{
    const float a = vm.CoefA[0];
    PromptScript script;
    script.ExpectForm(QStringLiteral("StdNhset"), [](QDialog& d) {
        auto& dlg = static_cast<StdNhset&>(d);
        dlg.Combo1[0]->setListIndex(1);
        dlg.Command2->click();
    });
    form->CmdStdNh_Click();
    script.Verify();
    // Cancel keeps the index that was picked in the dialog from reaching CurveType or the
    // coefficients.
    EXPECT_EQ(vm.CurveType[0], 0);
    EXPECT_EQ(vm.CoefA[0], a);
}
