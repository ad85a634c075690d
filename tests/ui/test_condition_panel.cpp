// The condition panel of the main window: what the boxes store, what reaches
// the simulated instrument, and the pump-time bound of reading and delay.
#include "LampFixture.h"

#include <QLabel>

#include "platform/Prompt.h"
#include "platform/Canvas.h"
#include "platform/VbControls.h"
#include "storage/SampleFile.h"

namespace {

const char* const kBadParameter = "您输入的参数不正确，请重新输入！";
const char* const kReadTooLong = "您输入的读数时间加上延迟时间的和超出了泵转时间，请重新输入！ ";
const char* const kDelayTooLong = "您输入的延迟时间加上读数时间的和超出了泵转时间，请重新输入！ ";

// Type 3, last pump step at 20 s, delay 2 s, reading 10 s.
class PanelTest : public LampTest {
protected:
    frmMain& Panel(uint8_t id = 3)
    {
        frmMain& f = Open(id);
        vm.StepCount = 4;
        vm.StepTime[3] = 20;
        vm.DelaySeconds = 2.0f;
        vm.ReadSeconds = 10;
        engine().ClearLog();
        return f;
    }
    // Types the text key by key after the box was emptied.
    static void Type(VbTextBox* box, const QString& text)
    {
        for (QChar c : text) box->TypeKey(c.unicode());
    }
    QList<QByteArray> Pmt() { return HeardWith({22}); }
};

TEST_F(PanelTest, VoltageIsSentOnlyWhenInRangeAndHeldToTheMaximum)
{
    frmMain& f = Panel();
    f.Text8[0]->setText("");
    Type(f.Text8[0], "450");
    EXPECT_EQ(Pmt(), QList<QByteArray>({Frame({22, 194, 1})}));
    EXPECT_EQ(vm.PmtVoltage[0], 450);
    EXPECT_EQ(f.UpDown4[0]->Value(), 450);

    engine().ClearLog();
    f.Text8[0]->setText("");
    Type(f.Text8[0], "620");
    EXPECT_EQ(f.Text8[0]->Text(), "500");
    EXPECT_EQ(Pmt(), QList<QByteArray>({Frame({22, 244, 1})}));

    f.Text8[0]->TypeKey(13);  // Enter sends the same voltage again
    EXPECT_EQ(Pmt(), QList<QByteArray>({Frame({22, 244, 1}), Frame({22, 244, 1})}));
    EXPECT_EQ(script.Beeps(), 0);
}

TEST_F(PanelTest, EnterHoldsTheVoltageToItsMinimumAndArrowsSendIt)
{
    frmMain& f = Panel();
    f.Text8[0]->setText("");
    Type(f.Text8[0], "150");
    EXPECT_TRUE(Pmt().isEmpty());
    f.Text8[0]->TypeKey(13);
    EXPECT_EQ(f.Text8[0]->Text(), "200");
    EXPECT_EQ(vm.PmtVoltage[0], 200);
    EXPECT_EQ(f.UpDown4[0]->Value(), 200);
    ASSERT_FALSE(Pmt().isEmpty());
    EXPECT_EQ(Pmt().last(), Frame({22, 200, 0}));

    engine().ClearLog();
    f.UpDown4[0]->ClickUp();
    EXPECT_EQ(f.Text8[0]->Text(), "201");
    EXPECT_EQ(Pmt(), QList<QByteArray>({Frame({22, 201, 0})}));
}

TEST_F(PanelTest, KeysOtherThanDigitsPointBackspaceAndEnterAreDroppedWithABeep)
{
    frmMain& f = Panel();
    f.Text8[3]->setText("8");
    for (int key : {int('a'), int('-'), 22 /* Ctrl+V */}) f.Text8[3]->TypeKey(key);
    EXPECT_EQ(f.Text8[3]->Text(), "8");
    EXPECT_EQ(script.Beeps(), 3);
    f.Text8[3]->TypeKey('.');
    f.Text8[3]->TypeKey('5');  // 8.5 rounds to the even 8: the up-down stays
    EXPECT_EQ(f.Text8[3]->Text(), "8.5");
    EXPECT_FLOAT_EQ(vm.AtomizerHeight, 8.5f);
    f.Text8[3]->TypeKey(8);
    EXPECT_EQ(f.Text8[3]->Text(), "8.");
    EXPECT_EQ(script.Beeps(), 3);
}

TEST_F(PanelTest, GasFlowsAreStoredWhileTypingAndSentAtEnterAndArrowClicks)
{
    frmMain& f = Panel();
    f.Text8[1]->setText("300");
    f.UpDown4[1]->setValue(300);
    f.Text8[2]->setText("800");
    engine().ClearLog();

    f.UpDown4[1]->ClickUp();
    EXPECT_EQ(f.Text8[1]->Text(), "400");
    EXPECT_EQ(vm.CarrierGas, 400);
    EXPECT_EQ(HeardWith({29, 30}), QList<QByteArray>({Frame({29, 144, 1}), Frame({30, 32, 3})}));

    engine().ClearLog();
    f.Text8[2]->setText("");
    Type(f.Text8[2], "9");
    EXPECT_EQ(vm.ShieldGas, 800);  // below the minimum: nothing stored
    f.Text8[1]->setText("700");
    EXPECT_EQ(f.Text8[1]->Text(), "600");
    EXPECT_EQ(vm.CarrierGas, 600);
    EXPECT_TRUE(HeardWith({29, 30}).isEmpty());

    f.Text8[2]->TypeKey(13);
    EXPECT_EQ(f.Text8[2]->Text(), "800");
    EXPECT_EQ(vm.ShieldGas, 800);
    EXPECT_EQ(HeardWith({29, 30}), QList<QByteArray>({Frame({29, 88, 2}), Frame({30, 32, 3})}));
}

TEST_F(PanelTest, HeightTakesDecimalsAndTheUpDownRoundsToEven)
{
    struct Case {
        int upDown;
        QString typed, shown;
        float stored;
    };
    const Case cases[] = {
        {7, "7.5", "8", 8.0f},
        {8, "8.5", "8.5", 8.5f},
        {9, "25", "20", 20.0f},
        {5, "", "0", 0.0f},
    };
    for (const Case& c : cases) {
        frmMain& f = Panel();
        f.UpDown4[3]->setValue(c.upDown);
        f.Text8[3]->setText(c.typed);
        EXPECT_EQ(f.Text8[3]->Text(), c.shown) << c.typed.toStdString();
        EXPECT_FLOAT_EQ(vm.AtomizerHeight, c.stored) << c.typed.toStdString();
    }
    EXPECT_TRUE(Heard().isEmpty());
}

TEST_F(PanelTest, ReadingAndDelayStayInsideThePumpTime)
{
    frmMain& f = Panel();
    f.Text8[5]->setText("17");  // 17 + 2 = 19, not above 20 - 1
    EXPECT_EQ(vm.ReadSeconds, 17);
    EXPECT_EQ(f.UpDown4[5]->Value(), 17);
    EXPECT_EQ(f.Label15[0]->text(), "2");
    EXPECT_EQ(f.Label9[0]->text(), "19");

    script.ExpectMsgBox(QString::fromUtf8(kReadTooLong), "Vyrwork", vbOKOnly, vbOK);
    f.Text8[5]->setText("18");
    script.Verify();
    EXPECT_EQ(f.Text8[5]->Text(), "17");
    EXPECT_EQ(vm.ReadSeconds, 17);

    script.ExpectMsgBox(QString::fromUtf8(kDelayTooLong), "Vyrwork", vbOKOnly, vbOK);
    f.Text8[6]->setText("2.5");
    script.Verify();
    EXPECT_EQ(f.Text8[6]->Text(), "2");
    EXPECT_FLOAT_EQ(vm.DelaySeconds, 2.0f);

    f.Text8[6]->setText("1.5");
    EXPECT_FLOAT_EQ(vm.DelaySeconds, 1.5f);
    EXPECT_EQ(f.Label15[0]->text(), "1.5");
    EXPECT_EQ(f.Label9[0]->text(), "18.5");

    for (const char* bad : {"", ".", "1.2.3"}) {
        script.ExpectMsgBox(QString::fromUtf8(kBadParameter), "Vyrwork", vbOKOnly, vbOK);
        f.Text8[5]->setText(bad);
        script.Verify();
        EXPECT_EQ(vm.ReadSeconds, 17) << bad;
    }
    EXPECT_TRUE(Heard().isEmpty());
}

// A time stored beyond the box's maximum (the mercury trap reads up to 150 s)
// is held to the maximum, refused by the pump time and put back once.
TEST_F(PanelTest, AStoredTimeAboveTheMaximumIsPutBackOnce)
{
    frmMain& f = Panel();
    vm.ReadSeconds = 150;
    script.ExpectMsgBox(QString::fromUtf8(kReadTooLong), "Vyrwork", vbOKOnly, vbOK);
    f.Text8[5]->setText("150");
    script.Verify();
    EXPECT_EQ(f.Text8[5]->Text(), "150");
    EXPECT_EQ(vm.ReadSeconds, 150);

    vm.ReadSeconds = 10;
    vm.DelaySeconds = 45.0f;
    script.ExpectMsgBox(QString::fromUtf8(kDelayTooLong), "Vyrwork", vbOKOnly, vbOK);
    f.Text8[6]->setText("45");
    script.Verify();
    EXPECT_EQ(f.Text8[6]->Text(), "45");
    EXPECT_FLOAT_EQ(vm.DelaySeconds, 45.0f);
}

// The signal chart's drawing area keeps its 7215 by 2415 twips and the
// calibration chart's its 6015; the colour squares and letters of the legend
// stand right of the drawing area, inside the chart's frame.
TEST_F(PanelTest, ChartsKeepTheirSizesWithTheLegendInsideTheFrame)
{
    frmMain& f = Panel();
    const int pixel = 16;  // one pixel in twips, give or take
    EXPECT_NEAR(WidthTw(f.Picture2[0]), 7215, pixel);
    EXPECT_NEAR(HeightTw(f.Picture2[0]), 2415, pixel);
    EXPECT_NEAR(WidthTw(f.Picture2[1]), 6015, pixel);
    EXPECT_NEAR(WidthTw(f.Picture3[0]), 8220, pixel);
    const QRect chart = f.Picture2[0]->geometry();
    const QRect inside = f.Picture3[0]->contentsRect();
    for (int i = 0; i < 4; ++i) {
        const QRect square = f.Picture4[i]->geometry();
        QLabel* letter = f.Label27[4 + i];
        EXPECT_GT(square.left(), chart.right()) << i;
        EXPECT_GT(letter->geometry().left(), square.right()) << i;
        EXPECT_LE(letter->geometry().right(), inside.right()) << i;
        EXPECT_LE(letter->fontMetrics().horizontalAdvance(letter->text()), letter->width()) << i;
    }
}

TEST_F(PanelTest, OwnCycleTypesHaveNoPumpTimeBound)
{
    frmMain& f = Panel(15);
    f.Text8[5]->setText("18");
    EXPECT_EQ(vm.ReadSeconds, 18);
    EXPECT_EQ(f.Text8[5]->Text(), "18");
}

TEST_F(PanelTest, FillsByTheProgramStoreButSendAndAskNothing)
{
    frmMain& f = Panel();
    vm.StepCount = 0;  // a bound test would fail as a bad parameter
    {
        FileFillScope filling;
        f.Text8[0]->setText("470");
        f.Text8[5]->setText("40");
        f.Text8[6]->setText("");
    }
    EXPECT_EQ(vm.PmtVoltage[0], 470);
    EXPECT_EQ(vm.ReadSeconds, 40);
    EXPECT_TRUE(Heard().isEmpty());

    // The reset of a new file puts the start values in without a word.
    f.Form_Load();
    EXPECT_NE(vm.PmtVoltage[0], 470);
    EXPECT_EQ(f.Text8[0]->Text(), QString::number(vm.PmtVoltage[0]));
    EXPECT_TRUE(Heard().isEmpty());
    script.Verify();
}

} // namespace
