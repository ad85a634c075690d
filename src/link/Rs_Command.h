#pragma once
// Service console: sends one command frame typed as three numbers and shows
// the bytes of the reply.
#include <QDialog>
#include <cstdint>

#include "platform/FormInstance.h"
#include "platform/VbControls.h"

class QPushButton;
class QGroupBox;

class Rs_Command : public QDialog, public FormInstance<Rs_Command> {
    Q_OBJECT
public:

    QGroupBox* Frame1 = nullptr;        // "输入"
    VbOptionButton* Option1[2];         // "10进制数", "16进制数"
    VbTextBox* Text1[3];                // command number, group, data
    VbTextBox* Text2[8];                // reply bytes
    QPushButton* OKButton = nullptr;    // "发送"
    QPushButton* CancelButton = nullptr;// "关闭"

    int16_t HexEntryMode = 0;           // 0 decimal, 1 hexadecimal

    void Form_Load();
    void Option1_Click(int16_t Index);
    void Text1_KeyPress(int16_t Index, int16_t& KeyAscii);
    void OKButton_Click();
    void CancelButton_Click();

private:
    friend class FormInstance<Rs_Command>;
    Rs_Command();
    int16_t EntryValue(int index) const;
};
