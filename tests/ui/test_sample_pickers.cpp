// The solution type and dilution pickers, driven directly.
#include "../storage/StorageFixture.h"

#include "platform/VbControls.h"
#include "support/PromptScript.h"
#include "ui/results/SamplePickers.h"

#include <QListWidget>
#include <QPushButton>

namespace {

class PickersTest : public StorageTest {
protected:
    PromptScript script;
};

TEST_F(PickersTest, SolutionTypeListsFourteenKindsAndFillsTheEditor)
{
    form->Text9->setText("before");
    script.ExpectForm("frmSampleType", [](QDialog& d) {
        auto& f = static_cast<frmSampleType&>(d);
        EXPECT_EQ(f.windowTitle(), "溶液类型");
        ASSERT_EQ(f.List1->count(), 14);
        EXPECT_EQ(f.List1->item(0)->text(), "None");
        EXPECT_EQ(f.List1->item(13)->text(), "曲线重校点溶液");
        // Pressing OK with no row chosen leaves the editor text unchanged.
        f.cmdOK->click();  // nothing chosen
    });
    frmSampleType::ShowModal();
    EXPECT_EQ(form->Text9->Text(), "before");
    script.ExpectForm("frmSampleType", [](QDialog& d) {
        auto& f = static_cast<frmSampleType&>(d);
        // Choosing item 6 fills the editor with that item's text.
        f.List1->setCurrentRow(6);
        f.cmdOK->click();
    });
    frmSampleType::ShowModal();
    EXPECT_EQ(form->Text9->Text(), "标准点3");
    script.ExpectForm("frmSampleType", [](QDialog& d) {
        auto& f = static_cast<frmSampleType&>(d);
        f.List1->setCurrentRow(1);
        // Cancel drops the chosen item and keeps the earlier text.
        f.cmdCancel->click();
    });
    frmSampleType::ShowModal();
    script.Verify();
    EXPECT_EQ(form->Text9->Text(), "标准点3");
}

TEST_F(PickersTest, DilutionTakesWholeFactorsFromOneToTen)
{
    struct Case { const char* typed; const char* message; int16_t factor; };
    // Halves round to the even whole number, so 4.5 and 3.5 both give 4. Zero, an empty box and
    // anything above 10 are refused and leave the factor at 3.
    const Case cases[] = {
        {"4.5", nullptr, 4}, {"3.5", nullptr, 4}, {"10", nullptr, 10},
        {"0", "请输入稀释倍数！", 3}, {"", "请输入稀释倍数！", 3},
        {"11", "稀释倍数只能在1到10倍之间！", 3}, {"99999", "稀释倍数只能在1到10倍之间！", 3},
    };
    for (const Case& c : cases) {
        // Both values are reset before each case so the factor shown on load and the cancel flag
        // start out known.
        vm.DilutionFactor = 3;
        vm.DilutionCancelled = -1;
        script.ExpectForm("XiShiForm", [&](QDialog& d) {
            auto& f = static_cast<XiShiForm&>(d);
            EXPECT_EQ(f.Text2->Text(), "3");
            f.Text2->setText(c.typed);
            f.Command1->click();
            // The dialog closes only when the entry is accepted.
            EXPECT_EQ(f.isVisible(), c.message != nullptr);
        });
        if (c.message) script.ExpectMsgBox(QString::fromUtf8(c.message), "Vyrwork", vbOKOnly, vbOK);
        XiShiForm::ShowModal();
        script.Verify();
        EXPECT_EQ(vm.DilutionFactor, c.factor) << c.typed;
        EXPECT_EQ(vm.DilutionCancelled, 0) << "the load sets it to 0";
    }
    script.ExpectForm("XiShiForm", [](QDialog& d) {
        auto& f = static_cast<XiShiForm&>(d);
        // A minus key is refused with a beep, and the box keeps "3".
        f.Text2->TypeKey('-');
        EXPECT_EQ(f.Text2->Text(), "3");
        // Cancelling sets the flag to -1 and keeps the factor.
        f.CancelInput();
    });
    XiShiForm::ShowModal();
    script.Verify();
    EXPECT_EQ(vm.DilutionCancelled, -1);
    EXPECT_EQ(vm.DilutionFactor, 3);
    // Only the refused minus key beeps; the refusal messages add no beeps.
    EXPECT_EQ(script.Beeps(), 1);
}

} // namespace
