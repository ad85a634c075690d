#pragma once
// The instrument self test: gas valves, sample pumps, autosampler and lamp
// energy, on both frame families. Each test runs inside its handler and
// waits for the instrument with window events running.
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <cstdint>

#include "platform/Clock.h"
#include "platform/FormInstance.h"
#include "platform/VbControls.h"

class PictureBox;

class frmSelfTest : public QDialog, public FormInstance<frmSelfTest> {
    Q_OBJECT
public:
    // Gas valves.
    QGroupBox* Frame1 = nullptr;
    VbOptionButton* Option1[7];       // 0..5 valves, 6 the hidden "none selected"
    QLabel* Label2[7];                // 0..5 verdicts, 6 the lamp axis title
    QLabel* Image1 = nullptr;         // marker over the valve under test
    QPushButton* cmdGasTest = nullptr;
    // Sample pumps.
    QGroupBox* Frame3 = nullptr;
    VbOptionButton* Option3[2];
    QLabel* Label3[2];
    QPushButton* cmdPumpTest = nullptr;
    // Autosampler.
    QGroupBox* Frame4 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    VbTextBox* Text1 = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* cmdAutoTest = nullptr;
    // Lamp energy.
    QGroupBox* Frame2 = nullptr;
    QWidget* Panel = nullptr;         // the white panel holding plot and buttons
    PictureBox* Plot = nullptr;       // the plot area with the bars
    QLabel* Label6[4];                // numbers over the bars
    QLabel* Label7[4];                // channel letters
    QLabel* Label21[2];               // 0 "0", 1 full scale
    QPushButton* cmdHCLtest = nullptr;
    QPushButton* Command1 = nullptr;  // "停止"
    VbTimer Timer1;                   // pause clock of the valve tests

    int16_t PauseElapsed = 0;
    int16_t LampLoopStop = 0;
    int32_t LampReading[4] = {};
    int32_t LampReadingCount = 0;
    // Bars as drawn (twips in the plot): shown, height.
    bool BarShown[4] = {};
    int BarHeight[4] = {};

    void Form_Load();
    void Form_Unload(int16_t& Cancel);
    void cmdGasTest_Click();
    void Option1_Click(int16_t Index);
    void cmdPumpTest_Click();
    void Option3_Click(int16_t Index);
    void cmdAutoTest_Click();
    void Text1_KeyPress(int16_t& KeyAscii);
    void Timer1_Timer();
    void cmdHCLtest_Click();
    void Command1_Click();

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    friend class FormInstance<frmSelfTest>;
    frmSelfTest();
    void Lock();
    void Unlock();
    void Pause(int ms);
    void SetValveControls(int16_t except, bool on);
    void PlaceNumber(int ch);
    void DrawBars();
    void ShowBar(int ch, int value, double twipsPerCount);
    bool ThreeBytePass();
    bool FourBytePass();
    // Handlers running (nested); a close asked meanwhile waits for them.
    int handlerDepth_ = 0;
    bool closePending_ = false;
    bool unloaded_ = false;
public:
    // Keeps the window alive while a handler runs and closes it afterwards
    // when the operator asked for that meanwhile.
    class Scope {
    public:
        explicit Scope(frmSelfTest& f);
        ~Scope();
    private:
        frmSelfTest& f_;
    };
};
