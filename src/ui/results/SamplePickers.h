#pragma once
// Two pickers that nothing in the program opens: the solution type
// "溶液类型" for the sample grid's cell editor and the dilution factor
// "稀释".
#include <QDialog>

#include "platform/FormInstance.h"

class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class VbTextBox;

class frmSampleType : public QDialog, public FormInstance<frmSampleType> {
    Q_OBJECT
public:
    QListWidget* List1 = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    void Form_Load();
    void cmdOK_Click();
    void cmdCancel_Click();

private:
    friend class FormInstance<frmSampleType>;
    frmSampleType();
};

class XiShiForm : public QDialog, public FormInstance<XiShiForm> {
    Q_OBJECT
public:
    QGroupBox* Frame1 = nullptr;
    QLabel* Label2 = nullptr;
    VbTextBox* Text2 = nullptr;
    QPushButton* Command1 = nullptr;      // "确定"

    void Form_Load();
    void Text2_KeyPress(int16_t& KeyAscii);
    void Command1_Click();
    void CancelInput();
    void Form_Unload() {}

private:
    friend class FormInstance<XiShiForm>;
    XiShiForm();
};
