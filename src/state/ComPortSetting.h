#pragma once
// The serial port setting: comport.txt in the program folder and the port dialog.
#include <QDialog>

#include "platform/FormInstance.h"

class QRadioButton;
class QPushButton;
class QGroupBox;

// Reads vm.ComPort from the last line of comport.txt (its leading number).
// A missing or unreadable file, or a number that is no byte, gives port 1.
void LoadComPortSetting();

// The port dialog "通讯串行口设置".
class SetupCom : public QDialog, public FormInstance<SetupCom> {
    Q_OBJECT
public:
    QGroupBox* Frame1 = nullptr;
    QRadioButton* Option1[4] = {};
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

    void Form_Load();
    void OKButton_Click();
    void CancelButton_Click();

private:
    friend class FormInstance<SetupCom>;
    SetupCom();
};
