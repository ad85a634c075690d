#pragma once
// The serial port setting: comport.txt in the program folder and the port dialog.
#include <QDialog>

class QRadioButton;
class QPushButton;
class QGroupBox;

// Reads vm.ComPort from the last line of comport.txt (its leading number).
// A missing or unreadable file, or a number that is no byte, gives port 1.
void LoadComPortSetting();

// Creates or empties comport.txt, leaving one empty line. False when the
// file cannot be written.
bool ClearComPortFile();

// The port dialog "通讯串行口设置".
class SetupCom : public QDialog {
    Q_OBJECT
public:
    static SetupCom& Get();     // created and loaded at first use
    static bool Loaded();
    static void Unload();
    // Loads the dialog, shows it modally and unloads it.
    static void ShowModal();

    QGroupBox* Frame1 = nullptr;
    QRadioButton* Option1[4] = {};
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

    void Form_Load();
    void OKButton_Click();
    void CancelButton_Click();

private:
    SetupCom();
    static SetupCom* instance_;
};
