#pragma once
// The digestion parameters "样品溶样参数设置": weight, volume and
// re-dilution of a range of sample rows, their coefficient and the
// concentrations recomputed from the stored intensities.
#include <QDialog>
#include <cstdint>

#include "platform/FormInstance.h"

class QGroupBox;
class QLabel;
class QPushButton;
class UpDown;
class VbTextBox;

class frmSampleRo : public QDialog, public FormInstance<frmSampleRo> {
    Q_OBJECT
public:
    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    // 0 weight, 1 re-dilution, 2 volume, 3 correction (hidden), 4 automatic rate.
    VbTextBox* Text1[5] = {};
    QLabel* Label1[6] = {};
    VbTextBox* Text2[2] = {};             // range: first and last row
    UpDown* UpDown1[2] = {};
    QPushButton* Command1 = nullptr;      // "确定"
    QPushButton* Command2 = nullptr;      // "取消"

    void Form_Load();
    void Text1_KeyPress(int16_t Index, int16_t& KeyAscii);
    void Text2_KeyPress(int16_t Index, int16_t& KeyAscii);
    void Text2_Change(int16_t Index);
    void Command1_Click();
    void Command2_Click();

private:
    friend class FormInstance<frmSampleRo>;
    frmSampleRo();
};
