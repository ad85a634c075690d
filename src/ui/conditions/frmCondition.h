#pragma once
// The measurement conditions dialog "测量条件设置": seven tabs that show and
// edit the measurement conditions of the shared state.
//
// One instance, created hidden at first use (Get()). Showing it runs
// Form_Activate, which fills every control from the shared state and adapts
// the tabs to the instrument model; a caller that opens the dialog through a
// scripted ShowModalForm, where no real show happens, calls Form_Activate
// itself first. Closing unloads it (the next Get() builds it afresh).

#include <QDialog>
#include <QString>
#include <cstdint>

#include "platform/VbControls.h"

class QPushButton;
class QGroupBox;
class FlexGrid;

class frmCondition : public QDialog {
    Q_OBJECT
public:
    static frmCondition& Get();
    static bool Loaded();
    static void Unload();

    // Tab indices of SSTab1.
    enum Tab {
        tabConditions = 0, tabCurve = 1, tabPump = 2, tabSampler = 3,
        tabLimits = 4, tabFlowInjection = 5, tabSequential = 6
    };

    // ---- Form ----
    SSTab* SSTab1 = nullptr;
    QPushButton* cmdSave = nullptr;       // "保存设置"
    QPushButton* cmdOK = nullptr;         // "关  闭"
    QLabel* Image1 = nullptr;             // application icon

    // ---- Tab 0 " 测量条件 " ----
    QGroupBox* fraBlankLimit = nullptr;   // "空白判别值"
    QLabel* Label13[4] = {};              // "A道：" .. "D道："
    VbTextBox* Text8[4] = {};             // blank thresholds A..D
    VbCheckBox* Check3 = nullptr;          // auto blank before every solution
    QGroupBox* fraStdCurve = nullptr;     // "标准曲线测量"
    VbTextBox* Text7 = nullptr;           // standard repeats
    UpDown* UpDown5 = nullptr;          // 1..20, coupled to Text7
    VbOptionButton* Option10[2] = {};       // "YES" / "NO" automatic standards
    QGroupBox* fraReadMode = nullptr;     // "读数方式"
    VbOptionButton* Option6[2] = {};        // peak area / peak height
    QGroupBox* fraWash = nullptr;         // "清洗设置", never shown
    VbTextBox* Text5 = nullptr;           // washing count
    UpDown* UpDown2 = nullptr;          // 0..60, coupled to Text5
    QGroupBox* fraHgTrap = nullptr;       // "测量间隔时间设置（Hg捕集装置选用）"
    VbTextBox* Text3 = nullptr;           // interval (s)
    VbOptionButton* Option3[2] = {};        // (0) "NO", (1) "YES"

    // Option1: (0) washing on tab 0, (1)..(4) over-range dilution on tab 5.
    VbOptionButton* Option1[5] = {};

    // ---- Tab 1 " 曲线校正参数设置 " ----
    QGroupBox* fraStdCheck = nullptr;     // "标准曲线重校"
    VbComboBox* Combo3[2] = {};            // (0) check point, (1) slope-reset point
    VbOptionButton* Option2[2] = {};        // (0) "开" (1) "关" recalibration
    QGroupBox* fraReStd = nullptr;        // "重置斜率（样品测量过程中）"
    VbTextBox* Text12 = nullptr;          // slope-reset interval
    VbOptionButton* Option11[2] = {};       // (0) "开" (1) "关" slope reset
    QGroupBox* fraValidRange = nullptr;   // "曲线校正有效范围", never shown
    VbTextBox* Text2[2] = {};             // recalibration range low/high
    VbTextBox* Text4[2] = {};             // slope-reset range low/high

    // ---- Tab 2 " 进样泵设置 " ----
    FlexGrid* MSFlexGrid1 = nullptr;      // pump programme, 11 x 5
    VbTextBox* Text1 = nullptr;           // cell editor (numbers)
    VbComboBox* Combo1 = nullptr;          // cell editor ("No"/"Yes")
    QLabel* Label1[15] = {};              // (13) push, (14) suction speed captions
    // Text20: (0)..(5) injection parameters on tab 5; (6) push pump speed,
    // (7) suction pump speed on tab 2 (always hidden).
    VbTextBox* Text20[8] = {};

    // ---- Tab 3 " 自动进样器设置 " ----
    QGroupBox* fraPositions = nullptr;    // "设置默认位置"
    QLabel* lblPosition[7] = {};          // row captions
    VbTextBox* Text9[7] = {};
    UpDown* UpDown7[7] = {};
    VbCheckBox* Check5[7] = {};
    VbComboBox* Combo4[7] = {};            // "blank1", "blank2"
    QLabel* Label12 = nullptr;            // note
    QPushButton* Command6 = nullptr;      // "恢复默认设置"
    QLabel* Image2 = nullptr;             // circular tray
    QLabel* Image3 = nullptr;             // rectangular tray of 129 tubes
    QLabel* Image4 = nullptr;             // large circular tray
    QLabel* Label7 = nullptr;             // tray size

    // ---- Tab 4 " 样品测量设置 " ----
    QGroupBox* fraLimits = nullptr;       // "样品测量限定"
    VbCheckBox* Check1[5] = {};            // "启用"
    VbComboBox* Combo5[5] = {};            // actions beyond a limit
    VbTextBox* Text13[7] = {};            // limits
    QWidget* rowSampleRsd = nullptr;      // hidden row of Text13(3)
    QWidget* rowControlSample = nullptr;  // hidden row of Text13(4), Text13(5)
    VbCheckBox* Check2 = nullptr;          // mark beyond the curve, always on

    // ---- Tab 5 "注射进样断续流动程序" ----
    QGroupBox* fraFlowParams = nullptr;   // "参数设定"
    QGroupBox* Frame1[2] = {};            // (1) "手动方式等待时间(1-30s)"
    QGroupBox* fraOverRange = nullptr;    // "样品浓度超过标准样品最高浓度2倍时"
    VbTextBox* Text22 = nullptr;          // agreed dilution factor

    // ---- Tab 6 "顺序注射程序设置" ----
    QGroupBox* fraSeqParams = nullptr;    // "参数设定"
    VbTextBox* Text25[8] = {};            // (0)..(3), (6), (7) used
    VbCheckBox* Check4 = nullptr;          // bubble gap
    QPushButton* Command1 = nullptr;      // "恢复默认设置"

    // ---- Form-level state ----
    int16_t PumpEditOpen = 0;      // a pump cell editor holds an uncommitted value
    int16_t PumpEditRow = 0;
    int16_t PumpEditCol = 0;
    bool ParamCheckFailed = false; // an injection-parameter check refused a value
    // True while Form_Activate fills the controls: selecting an option button
    // then shows the stored state and does not run the option's switch
    // handler (the fill writes no shared variable).
    bool Filling = false;
    // True while an injection-parameter check runs (its message may be up):
    // a lost focus then starts no second check.
    bool ParamCheckRunning = false;

    // ---- Procedures ----
    // Fills every control from the shared state and adapts the tabs.
    void Form_Activate();
    // The dialog's part of the main window's layout for the instrument model.
    void LayoutForInstrument();

    // ---- Event handlers ----
    void CmdSave_Click();
    void cmdOK_Click();
    void Command1_Click();
    void Command6_Click();
    void Form_Unload(int16_t& Cancel);
    void Option1_Click(int Index);
    void Option2_Click(int Index);
    void Option3_Click(int Index);
    void Option6_Click(int Index);
    void Option10_Click(int Index);
    void Option11_Click(int Index);
    void Text5_Change();
    void Text7_Change();
    void Text9_Change(int Index);
    void UpDown2_Change();
    void UpDown5_Change();
    void UpDown7_Change(int Index);
    void MSFlexGrid1_Click();
    void BeginPumpCellEdit();
    void CommitPumpCellEdit();
    void ValidateFlowInjectionParam(int16_t Index);
    void ValidateSequentialInjectionParam(int16_t Index);
    void ValidateTransferPumpSpeed(int16_t Index);
    // Key handlers: KeyAscii set to 0 drops the key.
    void Text1_KeyPress(int16_t& KeyAscii);
    void Combo1_KeyPress(int16_t& KeyAscii);
    void Combo5_KeyPress(int Index, int16_t& KeyAscii);
    void Text2_KeyPress(int Index, int16_t& KeyAscii);
    void Text3_KeyPress(int16_t& KeyAscii);
    void Text4_KeyPress(int Index, int16_t& KeyAscii);
    void Text5_KeyPress(int16_t& KeyAscii);
    void Text7_KeyPress(int16_t& KeyAscii);
    void Text8_KeyPress(int Index, int16_t& KeyAscii);
    void Text9_KeyPress(int Index, int16_t& KeyAscii);
    void Text12_KeyPress(int16_t& KeyAscii);
    void Text13_KeyPress(int Index, int16_t& KeyAscii);
    void Text20_KeyPress(int Index, int16_t& KeyAscii);
    void Text22_KeyPress(int16_t& KeyAscii);
    void Text25_KeyPress(int Index, int16_t& KeyAscii);
    void Text20_LostFocus(int Index);
    void Text22_LostFocus();
    void Text25_LostFocus(int Index);

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    explicit frmCondition(QWidget* parent = nullptr);
    ~frmCondition() override;
    void buildForm();
    QWidget* buildTabConditions();
    QWidget* buildTabCurve();
    QWidget* buildTabPump();
    QWidget* buildTabSampler();
    QWidget* buildTabLimits();
    QWidget* buildTabFlowInjection();
    QWidget* buildTabSequential();
    void connectHandlers();
    void fillPumpGrid();
    void setTrayPictures();
    // Shows the seven default positions of the shared state (fill step 2).
    void showPositionRows();
    // The position row i stands for: from sampler type 5 on, a ticked row
    // stores its blank cup (254 "blank1", 255 "blank2"), else the number in
    // its box.
    int16_t positionOfRow(int i) const;
    // Shows the refusal of a typed parameter: its tab, the message, the
    // stored value back in the box and the focus in it.
    void refuseParam(VbTextBox* box, int tab, const QString& message, const QString& shown);
    // The pump-time rule of the injection checks; returns the whole number
    // to take (the box may have been corrected).
    int16_t pumpTimeRule(VbTextBox* box, int tab);
    // The injection boxes limit typing only: a value set from code (a
    // corrected pump time) may be longer. True when a typed character is
    // over the box's limit.
    void keepTypingLimits();
    static bool overTypingLimit(const VbTextBox* box, int16_t KeyAscii);
    // Runs a check raised by a lost focus, unless the focus left the dialog
    // (a message box, closing) or a check is already running.
    bool lostFocusMayCheck() const;
    static frmCondition* instance_;
};
