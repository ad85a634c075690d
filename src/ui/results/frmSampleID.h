#pragma once
// The batch sample parameters "样品参数设置": a run of consecutive rows of
// the sample table gets one name (with a running number), unit, replicate
// count, digestion coefficient and positions counting up from a start.
#include <QDialog>
#include <cstdint>

#include "platform/FormInstance.h"

class QCheckBox;
class QLabel;
class QPushButton;
class UpDown;
class VbCheckBox;
class VbComboBox;
class VbTextBox;

class frmSampleID : public QDialog, public FormInstance<frmSampleID> {
    Q_OBJECT
public:
    // 7 start row, 0 count, 1 start number, 2 width, 4 position,
    // 3 replicates, 5 weight, 6 volume.
    VbTextBox* Text4[8] = {};
    UpDown* UpDown2[5] = {};
    VbTextBox* Text3 = nullptr;           // sample name
    VbCheckBox* Check1[2] = {};           // 0 "自动编号", 1 "顺序排列" (display only)
    VbComboBox* Combo1 = nullptr;         // unit
    QLabel* Label1 = nullptr;
    QPushButton* Command1 = nullptr;      // "确定(&E)"
    QPushButton* Command2 = nullptr;      // "取消(&C)"

    void Form_Load();
    void Text4_KeyPress(int16_t Index, int16_t& KeyAscii);
    void Text4_Change(int16_t Index);
    void UpDown2_Change(int16_t Index);
    void Command1_Click();
    void Command2_Click();

private:
    friend class FormInstance<frmSampleID>;
    frmSampleID();
    bool checkEntries();
    bool ruling_ = false;
};
