// Copying a chart panel through its popup, and the channel colour squares.
#include "../storage/StorageFixture.h"

#include "platform/Values.h"
#include "platform/VbControls.h"
#include "support/PromptScript.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>

namespace {

// Each test starts from an unloaded form and a reset module and unloads again afterwards, so a
// form left behind by one test cannot serve the next one's popup or clipboard checks.
class ChartCopyTest : public StorageTest {
protected:
    void SetUp() override
    {
        frmMain::Unload();
        ResetModule();
        StorageTest::SetUp();
        // A skipped storage test returns before the form is shown, so the test body never drives a
        // hidden form.
        if (IsSkipped()) return;
        form->show();
    }
    void TearDown() override
    {
        frmMain::Unload();
        StorageTest::TearDown();
    }
    // The clipboard holds exactly the panel's picture at its inner size.
    void ExpectPanelOnClipboard(QWidget* panel)
    {
        const QMimeData* data = QApplication::clipboard()->mimeData();
        ASSERT_NE(data, nullptr);
        // The tests seed the clipboard with text first, so this check shows that the copy replaced
        // that text with a picture.
        EXPECT_FALSE(data->hasText());
        const QImage image = QApplication::clipboard()->image();
        ASSERT_FALSE(image.isNull());
        // The reference is grabbed from contentsRect, so the panel's frame is not part of the
        // expected picture; both images go to RGB32 so that a difference in pixel format alone
        // does not fail the comparison.
        EXPECT_EQ(image.size(), panel->contentsRect().size());
        const QImage expected = panel->grab(panel->contentsRect()).toImage();
        EXPECT_EQ(image.convertToFormat(QImage::Format_RGB32), expected.convertToFormat(QImage::Format_RGB32));
    }
    // The chart's popup as the operator sees it; "" dismisses it (Escape).
    void ExpectChartPopup(const QString& answer)
    {
        // The popup is named PictureCopys and offers exactly this one item; the script answers
        // with the given text.
        script.ExpectPopup(QStringLiteral("PictureCopys"), QStringList{QStringLiteral("复制谱图")}, answer);
    }
    PromptScript script;
};

TEST_F(ChartCopyTest, TheLastPressedChartIsCopied)
{
    QApplication::clipboard()->setText("old text");
    ExpectChartPopup(QStringLiteral("复制谱图"));
    // Chart index 1 with button 2 opens the popup, and the copy then comes from Picture5.
    form->Picture2_MouseDown(1, 2, 0, 100, 100);
    script.Verify();
    EXPECT_EQ(form->CopyChartIndex, 1);
    ExpectPanelOnClipboard(form->Picture5);
    // The two panels differ in size, so the size check in ExpectPanelOnClipboard tells a copy of
    // Picture5 from a copy of Picture3[0].
    EXPECT_NE(form->Picture5->size(), form->Picture3[0]->size());

    form->Picture2_MouseDown(1, 1, 0, 100, 100);  // a left click only records the chart
    // The left click raised no popup, so the script has still seen only the first one.
    EXPECT_EQ(script.Seen().size(), 1);
    ExpectChartPopup(QStringLiteral("复制谱图"));
    // A right click on chart index 0 makes the copy come from Picture3[0], although chart 1 was
    // pressed before it.
    form->Picture2_MouseDown(0, 2, 0, 100, 100);
    script.Verify();
    ExpectPanelOnClipboard(form->Picture3[0]);
}

TEST_F(ChartCopyTest, ADismissedPopupLeavesTheClipboardAlone)
{
    QApplication::clipboard()->setText("old text");
    // An empty answer dismisses the popup, so no menu item is chosen.
    ExpectChartPopup(QString());
    form->Picture2_MouseDown(1, 2, 0, 100, 100);
    script.Verify();
    EXPECT_EQ(form->CopyChartIndex, 1);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("old text"));
    // Dismissing keeps the seeded text, and no image is put on the clipboard.
    EXPECT_TRUE(QApplication::clipboard()->image().isNull());
}

TEST_F(ChartCopyTest, ChannelColourChosenOrCancelled)
{
    // CancelError is set before the dialog runs, and returning false cancels it, so the colour
    // must stay at channel C's default.
    script.ExpectFileDialog(CommonDialogKind::Color, [](CommonDialog& d) {
        EXPECT_EQ(d.DialogTitle, "通道颜色设置");
        EXPECT_TRUE(d.CancelError);
        return false;
    });
    form->Picture4_Click(2);
    EXPECT_EQ(vm.ChannelColor[2], 0x004000);
    EXPECT_EQ(form->Picture4[2]->BackColor(), 0x004000);

    script.ExpectFileDialog(CommonDialogKind::Color, [](CommonDialog& d) {
        // The colour is stored blue-first: 0x0080FF is red FF, green 80 and blue 00, which is the
        // QColor built a few lines below.
        d.Color = 0x0080FF;  // orange
        return true;
    });
    form->Picture4_Click(2);
    script.Verify();
    const QColor orange(0xFF, 0x80, 0x00);
    EXPECT_EQ(vm.ChannelColor[2], 0x0080FF);
    EXPECT_EQ(form->Picture4[2]->BackColor(), 0x0080FF);
    // The two name labels and both Label21 entries, 2 and 6, take the new colour of channel index
    // 2.
    for (QWidget* w : {static_cast<QWidget*>(form->Label27[2]), static_cast<QWidget*>(form->Label28[2]),
                       static_cast<QWidget*>(form->Label21[2]), static_cast<QWidget*>(form->Label21[6])})
        EXPECT_EQ(w->palette().color(QPalette::WindowText), orange) << w->objectName().toStdString();
    // Channel B's label keeps its colour, so only the chosen channel is recoloured.
    EXPECT_NE(form->Label27[1]->palette().color(QPalette::WindowText), orange);
    // A channel C reading written after the change takes the new colour.
    vm.ChannelCount = 4;
    vm.ChannelOn[2] = vbTrue;
    vm.ReadingIF[2] = 1.5f;
    // Grid 6, row 1 and channel index 2; the reading lands in column 5 with three decimals and
    // takes the channel's colour at the moment it is written.
    form->ShowReading(6, 1, 2);
    EXPECT_EQ(form->MSFlexGrid1[6]->TextMatrix(1, 5), "1.500");
    EXPECT_EQ(form->MSFlexGrid1[6]->ForeColorAt(1, 5), 0x0080FF);

    // The next start begins with the defaults again.
    frmMain::Unload();
    // Reset and defaults stand for a new start: the chosen colour does not survive them, and the
    // square of a newly built form shows the default again.
    ResetModule();
    InitModuleDefaults();
    EXPECT_EQ(vm.ChannelColor[2], 0x004000);
    EXPECT_EQ(frmMain::Get().Picture4[2]->BackColor(), 0x004000);
}

} // namespace
