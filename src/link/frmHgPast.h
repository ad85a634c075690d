#pragma once
// The mercury-trap settings dialog "汞捕集装置设定": the trap switch, the
// pump speeds and times, the release stage's reading and delay time, the
// sampling mode, the cooling and manual waiting times and one carrier-gas
// flow for each stage. Opening reads the settings file into the shared
// settings; "确定" checks, stores and writes them back.
#include <QDialog>

#include "platform/FormInstance.h"

class QGroupBox;
class QLabel;
class QPushButton;
class UpDown;
class VbOptionButton;
class VbTextBox;

class frmHgPast : public QDialog, public FormInstance<frmHgPast> {
    Q_OBJECT
public:
    QGroupBox* Frame1 = nullptr;   // "汞捕集装置选择"
    QGroupBox* Frame2 = nullptr;   // "时间设置"
    QGroupBox* Frame3 = nullptr;   // pump speeds
    QGroupBox* Frame4 = nullptr;   // gas flows
    VbOptionButton* Option1[2];    // 0 "关", 1 "开"
    VbOptionButton* Option2[2];    // 0 "自动方式", 1 "手动方式"
    VbTextBox* Text1[8];           // speeds and times, in the file's order
    VbTextBox* Text2[3];           // gas flows of the capture, release and cooling stage
    UpDown* UpDown1[3];
    QLabel* Picture1 = nullptr;
    QPushButton* Command1 = nullptr;  // "确定"
    QPushButton* Command2 = nullptr;  // "取消"

    void Form_Load();
    void Command1_Click();
    void Command2_Click();
    void Option1_Click(int16_t Index);
    void Option2_Click(int16_t Index);
    void Text1_KeyPress(int16_t Index, int16_t& KeyAscii);
    void Text2_Change(int16_t Index);
    void Text2_KeyPress(int16_t Index, int16_t& KeyAscii);
    void UpDown1_Change(int16_t Index);

private:
    friend class FormInstance<frmHgPast>;
    frmHgPast();
};

inline const char* const kTrapRangeText = "参数设置超出限定范围，请重新输入！";
