#pragma once
// The numbered sample copies "样品批量输入": the current sample row becomes
// ID-1 and the rows after it copies ID-2, ID-3, ... with its parameters.
#include <QDialog>
#include <cstdint>

#include "platform/FormInstance.h"

class QLabel;
class QPushButton;
class VbTextBox;

class frmAutoID : public QDialog, public FormInstance<frmAutoID> {
    Q_OBJECT
public:
    QLabel* Label1 = nullptr;
    VbTextBox* Text1 = nullptr;           // the number of rows N
    QPushButton* Command1 = nullptr;      // "确定"

    void Form_Load() {}
    void Text1_KeyPress(int16_t& KeyAscii);
    void Command1_Click();

private:
    friend class FormInstance<frmAutoID>;
    frmAutoID();
};
