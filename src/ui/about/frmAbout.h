#pragma once
// The about box: program title and version, and a button that starts the
// operating system's system-information tool when the registry names one.
#include <QDialog>
#include <QString>
#include <cstdint>

#include "platform/FormInstance.h"

class QLabel;
class QPushButton;

class frmAbout : public QDialog, public FormInstance<frmAbout> {
    Q_OBJECT
    friend class FormInstance<frmAbout>;
public:
    QLabel* lblTitle = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblDisclaimer = nullptr;
    QLabel* lblContact[6]{};
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdSysInfo = nullptr;

    void Form_Load();
    void cmdOK_Click();
    void cmdSysInfo_Click();
    void StartSysInfo();
    // Reads a text value of the machine's registry (Windows only; elsewhere
    // the value counts as missing). False, with KeyVal "", when not found.
    static bool GetKeyValue(intptr_t KeyRoot, const QString& KeyName, const QString& SubKeyRef, QString& KeyVal);

private:
    frmAbout();
};

inline constexpr intptr_t kHKeyLocalMachine = intptr_t(0x80000002);
